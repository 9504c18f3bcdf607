#pragma once
// Lists of frames: the images below a root folder, each built from its source
// image (TGA, RLA, BMP) through the list's starting filter, or read from its
// built data, on first use. A list whose starting filter was never set takes a
// copy of the default chain when it builds its first frame and keeps it. A
// reference list shares the items of another frame list.

#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "objects/ObjectArrayTemplate.h"

class CFrameList : public CObjectArrayTemplate<CFrame, CFrame> {
public:
    explicit            CFrameList(CClassInfo* frameClass = nullptr);   // null: CFrame
                        CFrameList(const char* listName, const char* autoBuildPath, CClassInfo* frameClass = nullptr);

    using CObjectArrayTemplate<CFrame, CFrame>::Load;
    CFrame*             Load(const char* folder, const char* file, CFrame** slot) override;
    void                SetStartingFrameFilter(const CFrameFilter* filter);    // a copy; null: unset again
    // Appends to out a clone of every filter of the starting chain, which
    // becomes a copy of the default chain first when it was never set.
    void                GetStartingFrameFilter(CFrameFilter* out);
    bool                GetStartingFrameFilterIsSet() const { return m_StartingFilterSet != 0; }
    CClassInfo*         GetFrameClass() const               { return m_pFrameClass; }
    void                SetFrameClass(CClassInfo* frameClass);  // null: CFrame; a higher layer's own kind
    CItem*              GetItemRecord(uint32_t i)           { return i < m_Items.GetCount() ? m_Items[i] : nullptr; }  // not loaded

    // The browser preview of a frame; the layer that draws it installs its
    // factory at start-up. Without one the lists offer none.
    CImageBrowserItemBridgeFactory GetImageBrowserBridgeFactory() override  { return sm_BrowserFactory; }
    CImageBrowserItemBridge* CreateImageBrowser(uint32_t index);   // of the list's tree; null without a factory
    static CImageBrowserItemBridgeFactory SetBrowserFactory(CImageBrowserItemBridgeFactory factory);  // the previous

private:
    CFrameFilter        m_StartingFilter;
    CClassInfo*         m_pFrameClass;
    uint32_t            m_StartingFilterSet;            // non-zero once the starting chain is the one to use

    static CImageBrowserItemBridgeFactory sm_BrowserFactory;
};

// The items of another frame list, shared: freeing this list forgets them.
class CReferenceFrameList : public CFrameList {
public:
                        CReferenceFrameList() {}
                        ~CReferenceFrameList() override;

    void                Set(const CFrameList* source);      // every item of source, each loaded first
    void                Set(uint32_t slot, const CFrameList* source, uint32_t item);   // slot refers to source's item
    void                SetSize(uint32_t count);            // truncates, or grows by slots still to be set
    void                FreeList() override;                // forgets the items, destroys nothing
    void                UnloadItem(uint32_t) override       {}  // the owning list decides
    void                PreloadAllItemNow() const;          // each referred item loaded in its source
    const CFrameList*   GetSourceList() const               { return m_pSource; }
    using CFrameList::Load;
    void                Load(uint32_t slot) override;       // in the source list, by the item's index there

private:
    const CFrameList*   m_pSource = nullptr;
    CArrayPOD<uint32_t> m_SourceIndices;                    // per slot, the item's index in the source
};

extern CFrameList       DefaultFrameList;                   // "Frames" under "Resources"
extern CFrameList       UiTextureFrameList;                 // "User Interface Textures" under "Interface/Textures"
