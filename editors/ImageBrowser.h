#pragma once
// The thumbnail grid through which the editors show the items of an asset
// list: one cell per item of the chosen folder (and one per sub-folder, with
// the way up first), each drawn by a bridge the list supplies, captioned with
// the item's file name. Items whose objects are not in memory show a "Not
// Loaded" placeholder and are loaded one at a time while the grid is open,
// each load spaced by twice its duration (at most 10 s) on the system tick;
// the selected and the hovered cell are loaded first, a selected placeholder
// at once. Cells flow left to right in rows, content at the bottom of its row;
// arrow keys move in list order. The parent hears code 1 when the selection is
// set and code 0 on a double click, Return or "Open".
//
// Node handles are the tree's (an item's index, or a folder's address), kept
// pointer-sized; kNoNode stands for none.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/JString.h"
#include "objects/FileListList.h"
#include "windows/JWindow.h"

class CFont;
class CImageBrowserItemBridge;
class CNewFileOptions;
class CVirtualArray;
class CVirtualTree;

// One grid cell: the bridge (owned) and where it sits.
class CImageBrowserItem {
public:
                            CImageBrowserItem(CFont* captionFont, CImageBrowserItemBridge* bridge);   // metrics at once
                            ~CImageBrowserItem();       // the bridge with it
                            CImageBrowserItem(const CImageBrowserItem&) = delete;
    CImageBrowserItem&      operator=(const CImageBrowserItem&) = delete;

    CImageBrowserItemBridge* m_pBridge;                 // owned
    uint32_t                m_NotLoaded;                // a placeholder whose object is still to be loaded
    uint32_t                m_Width;
    uint32_t                m_Height;                   // before the row's alignment
    int32_t                 m_HotSpotX;                 // the bridge's draw point inside the cell
    int32_t                 m_HotSpotY;
    CRect                   m_Rect;                     // in the scrollable area, set by the layout
    uint32_t                m_ExtraHeight;              // pushed down to the bottom of its row
    uint32_t                m_CaptionLines;
    CJString                m_Caption;                  // the node's file-name part
};

// What the grid asks of the window it sits in once it made a new item.
class CImageBrowserOwner {
public:
    virtual                 ~CImageBrowserOwner() {}
    virtual void            RefreshDataSourceAndSetCurSel(uintptr_t node) = 0;
};

class CImageBrowser : public CJWindow {
public:
    static constexpr uintptr_t kNoNode = ~uintptr_t(0);
    enum : unsigned int {
        kKeyContextMenu     = 18,                       // U+0012, typed as Ctrl+R
        kFirstLoadDelay     = 1500,                     // ms before a placeholder's first load
        kLongestLoadSpacing = 10000
    };

    explicit                CImageBrowser(const CJWindow* parent);
                            ~CImageBrowser() override;  // the new-file options and every cell

    void                    SetDataSource(CVirtualArray* list);     // empties the grid; new-file options anew
    CVirtualArray*          GetDataSource() const               { return m_pDataSource; }
    void                    SetOwner(CImageBrowserOwner* owner) { m_pOwner = owner; }
    void                    RemoveAll();

    void                    AddItem(CImageBrowserItemBridgeFactory factory, uintptr_t node);
    void                    AddAllItemsInTreeNode(CImageBrowserItemBridgeFactory factory, CVirtualTree* tree,
                                                  void* node, bool recursive);
    void                    AddAllFoldersInTreeNode(CVirtualTree* tree, void* node);
    const CJString&         GetCurrentFolder() const            { return m_CurrentFolder; }

    uintptr_t               GetCurSel() const;          // the selected cell's node; kNoNode for none
    void                    SetCurSel(uintptr_t node);  // none when no cell shows it
    CJString                GetSelectionName() const;   // the node's text; empty for none
    int                     GetListPositionIndexFromNode(uintptr_t node) const;  // first cell showing it; -1
    void                    SelectItemByListPosition(uint32_t position);   // -1 for none
    bool                    SelectItemAtScreenPosition(const CPoint* point);
    void                    BringSelectedItemIntoView();
    uint32_t                GetSelectedPosition() const         { return m_SelectedPosition; }
    uint32_t                GetHoveredPosition() const          { return m_HoveredPosition; }

    void                    InvalidateLayout()                  { m_LayoutInvalid = 1; }
    bool                    IsLayoutValid() const               { return m_LayoutInvalid == 0; }
    void                    CalculateLayout();          // only when invalid
    void                    FixRowHeight(uint32_t first, uint32_t last, uint32_t rowHeight);

    void                    SetAutoLoad(bool on);
    bool                    GetAutoLoad() const                 { return m_AutoLoad != 0; }
    bool                    SomeItemsNotLoaded() const;
    void                    LoadNextItem();
    void                    LoadItem(uint32_t position);
    void                    ForceLoadAllNow();
    uint32_t                GetNextLoadTime() const             { return m_NextLoadTime; }   // 0: none pending

    uint32_t                GetNumItems() const                 { return m_Items.GetCount(); }
    CImageBrowserItem*      GetItem(uint32_t position) const    { return m_Items[position]; }
    CFont*                  GetCaptionFont() const              { return m_pCaptionFont; }
    CNewFileOptions*        GetNewFileOptions() const           { return m_pNewFileOptions; }

    bool                    CanOpenNewDialog() const            { return m_pNewFileOptions != nullptr; }
    void                    DoOpenNewDialog();
    void                    DoCreateNewFromOptions();
    void                    DoBrowsAssetDependencies();
    void                    ShowContextMenu();

    void                    Update(float seconds) override;
    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) override;
    bool                    KeyDown(unsigned int key) override;

private:
    void                    AddCell(CImageBrowserItemBridge* bridge, bool notLoaded);
    CVirtualTree*           DataSourceTree() const;
    void                    ScreenToScrollArea(const CPoint* screen, CPoint* out) const;
    void                    RefreshAfterNewItem(uintptr_t node);   // without an owner: the grid itself

    CNewFileOptions*        m_pNewFileOptions;          // owned; null when the list makes no files
    CArrayPOD<CImageBrowserItem*> m_Items;              // owned, in display order
    uint32_t                m_LayoutInvalid;
    uint32_t                m_SelectedPosition;         // -1: none
    CVirtualArray*          m_pDataSource;              // not owned
    uint32_t                m_NextLoadTime;             // system ticks; 0: none pending
    CImageBrowserItemBridgeFactory m_Factory;           // the last one given to AddItem
    uint32_t                m_HoveredPosition;          // at the last drawing; -1: none
    uint32_t                m_AutoLoad;
    CFont*                  m_pCaptionFont;             // "Small Gold", else the window's font
    CJString                m_CurrentFolder;
    CImageBrowserOwner*     m_pOwner;                   // not owned; may be null
};
