#pragma once
// Lists of frames: the images below a root folder, each built from its source
// image (TGA, RLA) through the list's starting filter, or read from its built
// data, on first use. A reference list shares the items of another frame list.

#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "objects/ObjectArrayTemplate.h"

class CFrameList : public CObjectArrayTemplate<CFrame, CFrame> {
public:
    explicit            CFrameList(CClassInfo* frameClass = nullptr);   // null: CFrame
                        CFrameList(const char* listName, const char* autoBuildPath, CClassInfo* frameClass = nullptr);

    using CObjectArrayTemplate<CFrame, CFrame>::Load;
    CFrame*             Load(const char* folder, const char* file, CFrame** slot) override;
    void                SetStartingFrameFilter(const CFrameFilter* filter);    // a copy; null empties it
    CFrameFilter*       GetStartingFrameFilter()            { return &m_StartingFilter; }
    CClassInfo*         GetFrameClass() const               { return m_pFrameClass; }
    void                SetFrameClass(CClassInfo* frameClass);  // null: CFrame; a higher layer's own kind

private:
    CFrameFilter        m_StartingFilter;
    CClassInfo*         m_pFrameClass;
};

// The items of another frame list, shared: freeing this list forgets them.
class CReferenceFrameList : public CFrameList {
public:
                        CReferenceFrameList() {}
                        ~CReferenceFrameList() override;

    void                Set(const CFrameList* other);       // every item of other, each loaded first
    void                FreeList() override;                // forgets the items, destroys nothing
    void                UnloadItem(uint32_t) override       {}  // the owning list decides
};

extern CFrameList       DefaultFrameList;                   // "Frames" under "Resources"
extern CFrameList       UiTextureFrameList;                 // "User Interface Textures" under "Interface/Textures"
