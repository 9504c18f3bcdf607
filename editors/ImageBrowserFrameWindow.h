#pragma once
// The image browser frame window: the movable, resizable window in which an
// asset list is browsed. The list's folders stand in a list box on the left,
// the selected folder's thumbnails in the grid on the right, a split bar
// between them; the all-lists scope adds a pop-up over every registered asset
// list, and an action title adds a status text and an action button (a
// property editor's "Select"). The title bar carries "Auto Load" and "Load
// Now" for the grid's background loading.
//
// Settings in the window's own section, each written as it changes: "Split
// Bar Pos" (130), "Popup Tree" (false), "Auto Load" (true).
//
// Modifiers on a folder choice: Ctrl adds the folder's contents to what the
// grid shows; Alt shows every item of the folder's whole sub-tree and no
// folder cells.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/VirtualTree.h"
#include "objects/FileListList.h"
#include "windows/FrameWindow.h"
#include "editors/ImageBrowser.h"

class CCommand;
class CJButton;
class CJCheckBox;
class CJListBox;
class CJPopUpMenu;
class CJStatic;
class CObjectFileArray;

// A folders-only view of another tree: every node without children is
// hidden. The viewed tree is not owned.
class CPrunedTree : public CVirtualTree {
public:
    explicit                CPrunedTree(CVirtualTree* tree) : m_pTree(tree) {}

    void*                   GetRootNode() override;
    void*                   GetParentNode(void* node) override;
    CJString                GetNodeText(void* node) override;
    uint32_t                GetNumChildren(void* node) override;    // the children that have children
    void*                   GetChild(void* node, uint32_t i) override;  // the i-th of those; null past the end
    CVirtualArray*          GetVirtualArray() override;
    bool                    IsSelectable(void* node) override;
    bool                    IsVisible(void* node) override;
    using CVirtualTree::IsSelectable;

    CVirtualTree*           GetViewedTree() const               { return m_pTree; }

private:
    CVirtualTree*           m_pTree;                    // not owned
};

// The vertical bar dragged left and right between two panes; it keeps its
// left edge within its range and tells its parent code 1 when it moved.
class CSplitBarVertical : public CJWindow {
public:
    explicit                CSplitBarVertical(const CJWindow* parent);    // "Split Bar", 8 x 8

    void                    SetRange(int minimum, int maximum);    // of the left edge
    int32_t                 GetRangeMinimum() const             { return m_Minimum; }
    int32_t                 GetRangeMaximum() const             { return m_Maximum; }

    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;  // left button only
    CSequence*              GetMouseCursor(const CPoint* position) override;   // "Can Move X"

private:
    int32_t                 m_Minimum;
    int32_t                 m_Maximum;
};

class CImageBrowserFrameWindow : public CJFrameWindow, public CImageBrowserOwner {
public:
    enum CBrowsScope : uint32_t {
        kBrowseOneList  = 0,                            // the given list only
        kBrowseAllLists = 1                             // with the pop-up over every registered asset list
    };
    enum : int32_t {
        kDefaultSplitBarPos = 130,
        kSplitBarMargin     = 20                        // the bar stops this far from either side
    };

    // Takes the command (may be null). A null title makes no status text and
    // no action button; a null list browses the first registered list.
                            CImageBrowserFrameWindow(CJWindow* parent, const CJString& title, CBrowsScope scope,
                                                     const char* actionButtonTitle, CCommand* actionCommand,
                                                     CObjectFileArray* list);
                            ~CImageBrowserFrameWindow() override;   // the command and the pruned tree

    // Browse another tree; a null factory shows no pictures.
    void                    SetDataSource(CVirtualTree* tree, CImageBrowserItemBridgeFactory factory);
    void                    RefreshDataSourceAndSetCurSel(uintptr_t node) override;
    uintptr_t               GetCurSel() const;          // the grid's selected node; kNoNode for none
    void                    SetCurSel(uintptr_t node);  // its folder in the folder list, then it in the grid
    void                    ForceLoadAllNow();
    void                    FixControlLayout();         // every control for the size and the tree form
    void                    Activate();                 // what a double click, Return or the action button does

    void                    Update(float seconds) override;
    bool                    KeyDown(unsigned int key) override;         // Backspace: up a folder; Escape closes
    bool                    MouseWheelMoved(int delta, CPoint* position) override;   // left to the grid over it
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    void                    SetPos(const CRect* rect) override;

    CJPopUpMenu*            GetListPopUp() const                { return m_pListPopUp; }
    CJListBox*              GetFolderList() const               { return m_pFolderList; }
    CSplitBarVertical*      GetSplitBar() const                 { return m_pSplitBar; }
    CImageBrowser*          GetGrid() const                     { return m_pGrid; }
    CJStatic*               GetStatusText() const               { return m_pStatusText; }
    CJButton*               GetActionButton() const             { return m_pActionButton; }
    CJButton*               GetTreeToggle() const               { return m_pTreeToggle; }
    CJCheckBox*             GetAutoLoadCheckBox() const         { return m_pAutoLoad; }
    CJButton*               GetLoadNowButton() const            { return m_pLoadNow; }
    CVirtualTree*           GetDataSourceTree() const           { return m_pDataSource; }
    CPrunedTree*            GetPrunedTree() const               { return m_pPrunedTree; }
    CBrowsScope             GetScope() const                    { return m_Scope; }
    bool                    GetPopupTree() const                { return m_PopupTree != 0; }

private:
    void                    FolderSelectionChanged();   // as the modifiers held say
    void                    ShowFolder(bool add, bool wholeSubTree);    // the folder list's selection
    void                    GridSelectionChanged();
    void                    SwitchList();               // to the pop-up's chosen list
    void                    ToggleTreeForm();
    void*                   SelectedFolder() const;     // the folder list's selected node; null for none
    const char*             Section() const;            // the window's own settings section (its title)

    CJPopUpMenu*            m_pListPopUp;               // all-lists scope only
    CJListBox*              m_pFolderList;              // over the pruned tree
    CSplitBarVertical*      m_pSplitBar;
    CImageBrowser*          m_pGrid;
    CJStatic*               m_pStatusText;              // with an action title only
    CJButton*               m_pActionButton;            // with an action title only
    CCommand*               m_pActionCommand;           // owned; may be null
    CJButton*               m_pTreeToggle;
    CJCheckBox*             m_pAutoLoad;
    CJButton*               m_pLoadNow;
    CVirtualTree*           m_pDataSource;              // not owned
    CImageBrowserItemBridgeFactory m_Factory;
    CPrunedTree*            m_pPrunedTree;              // owned
    uint32_t                m_LayoutReady;
    int32_t                 m_FirstControlTop;
    int32_t                 m_FirstControlLeft;
    CBrowsScope             m_Scope;
    uint32_t                m_PopupTree;
    uint32_t                m_FullTreeLineSpace;        // the folder list's own line spacing
    bool                    m_AutoLoadValue;            // bound to the check box
};
