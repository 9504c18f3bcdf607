/*
 * Pairs a folder tree with the thumbnail grid in one frame window, adding a list-choosing pop-up
 * when every asset list may be browsed and a status line with an action button when an action
 * title is given. SetDataSource wraps the chosen list's tree in a CPrunedTree for the folder list
 * and hands the tree's flat array to the grid. Picking a folder refills the grid through
 * ShowFolder, and a grid selection updates the status text and the button. FixControlLayout places
 * the controls in one of two forms: a one-line folder row, or a full tree beside a draggable split
 * bar. The split bar position, the tree form and auto loading are kept in the settings file under
 * the window's position section.
 */
#include "editors/ImageBrowserFrameWindow.h"

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "editors/LevelEditor.h"
#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "foundation/VirtualArray.h"
#include "framework/Command.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "objects/ImageBrowserItemBridge.h"
#include "objects/Object.h"
#include "objects/ObjectFileArray.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/Static.h"

namespace {

CTranslatedJString AutoLoadLabel("Auto Load", "the image browser's switch for loading thumbnails in the background");
CTranslatedJString LoadNowLabel("Load Now", "the image browser's button that loads every thumbnail at once");

const char kSplitBarPosKey[] = "Split Bar Pos";
const char kPopupTreeKey[] = "Popup Tree";
const char kAutoLoadKey[] = "Auto Load";

// Passed as the width limit of the folder list and the list pop-up.
const unsigned int kAsWideAsPossible = 999999;
const int kSplitBarSize = 8;
const int kTreeToggleWidth = 8;
const int kStartVirtualHeight = 2001;
const unsigned int kOneLineTreeGlyph = 0x25BC;      // a triangle pointing down
const unsigned int kFullTreeGlyph = 0x25C4;         // a triangle pointing left

// Every line of the folder list is a folder, so a folder without sub-folders
// is drawn closed rather than as a leaf.
class CFolderListBox : public CJListBox {
public:
    explicit CFolderListBox(const CJWindow* parent)
        : CJListBox(parent, static_cast<CVirtualTree*>(nullptr), nullptr, kAsWideAsPossible, kSorted) {}

    void DrawLeafIcon(COffsetClippedProxyFrame* frame, int x, int y) override { DrawClosedIcon(frame, x, y); }
};

// True when either the left or the right variant of a modifier is held, read in engine key codes.
bool EitherKeyIsDown(unsigned int left, unsigned int right) {
    return CKeyboard::ModifierKeyIsDown(left, kEngineKeyCodes) || CKeyboard::ModifierKeyIsDown(right, kEngineKeyCodes);
}

CJString FileNamePart(const CJString& name) {
    CJString file;
    CJString::SplitPathName(name, nullptr, &file);
    return file;
}

// Keeps sizes given to SetPosAndSize positive when the window is too small: a computed width of -5
// becomes 1.
int AtLeastOne(int pixels) { return pixels > 1 ? pixels : 1; }

// The title-bar controls are as high as its buttons and stay clear of a wide
// heading: they print in the small font when the data has one.
CFont* TitleBarFont() {
    // Find gives a negative index when no font has that name; the null result then leaves the
    // controls in their own font.
    const int index = FontList.Find("Small");
    return index >= 0 ? FontList.GetObject(uint32_t(index)) : nullptr;
}

} // namespace

// ---- The folders-only tree ------------------------------------------------------------------------------

void* CPrunedTree::GetRootNode() { return m_pTree->GetRootNode(); }
void* CPrunedTree::GetParentNode(void* node) { return m_pTree->GetParentNode(node); }
CJString CPrunedTree::GetNodeText(void* node) { return m_pTree->GetNodeText(node); }
CVirtualArray* CPrunedTree::GetVirtualArray() { return m_pTree->GetVirtualArray(); }
bool CPrunedTree::IsSelectable(void* node) { return m_pTree->IsSelectable(node); }
bool CPrunedTree::IsVisible(void* node) { return m_pTree->IsVisible(node); }

// Counts only the children that have children of their own, so items and empty folders are hidden:
// of three children where one has sub-children, it reports 1.
uint32_t CPrunedTree::GetNumChildren(void* node) {
    const uint32_t count = m_pTree->GetNumChildren(node);
    uint32_t folders = 0;
    for (uint32_t i = 0; i < count; ++i)
        if (m_pTree->GetNumChildren(m_pTree->GetChild(node, i)) > 0)
            ++folders;
    return folders;
}

// Returns the i-th child that has children, or null when there are not that many. The decrement
// runs only for qualifying children because && stops early. For children A (leaf), B and C
// (folders) and i = 1: A is skipped with i unchanged, B turns i to 0, and C is returned.
void* CPrunedTree::GetChild(void* node, uint32_t i) {
    const uint32_t count = m_pTree->GetNumChildren(node);
    for (uint32_t c = 0; c < count; ++c) {
        void* child = m_pTree->GetChild(node, c);
        if (m_pTree->GetNumChildren(child) > 0 && i-- == 0)
            return child;
    }
    return nullptr;
}

// ---- The split bar ----------------------------------------------------------------------------------------

CSplitBarVertical::CSplitBarVertical(const CJWindow* parent)
    : CJWindow(parent, "Split Bar"), m_Minimum(0), m_Maximum(0) {
    SetSize(kSplitBarSize, kSplitBarSize);
}

void CSplitBarVertical::SetRange(int minimum, int maximum) {
    m_Minimum = minimum;
    m_Maximum = maximum;
}

bool CSplitBarVertical::MouseDragged(CPoint*, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    // Only a drag with the first button moves the bar.
    if (!(buttons & 1u))
        return false;
    if (cursor)
        *cursor = GetStandardCursor(kCursorMovingX);
    const int left = GetPos().left;
    // The new left is clamped to the range the layout set: at left 200 with delta 50 and maximum
    // 220 the bar stops at 220. The parent is told only when the bar really moved, and the drag is
    // consumed even when it did not.
    int wanted = left + delta->x;
    if (wanted > m_Maximum)
        wanted = m_Maximum;
    if (wanted < m_Minimum)
        wanted = m_Minimum;
    if (wanted != left) {
        SetXPos(wanted);
        NotifyParent(kNotifyValueChanged);
    }
    return true;
}

CSequence* CSplitBarVertical::GetMouseCursor(const CPoint*) { return GetStandardCursor(kCursorCanMoveX); }

// ---- The frame window: construction -------------------------------------------------------------------------

CImageBrowserFrameWindow::CImageBrowserFrameWindow(CJWindow* parent, const CJString& title, CBrowsScope scope,
                                                   const char* actionButtonTitle, CCommand* actionCommand,
                                                   CObjectFileArray* list)
    : CJFrameWindow(parent, title), m_pListPopUp(nullptr), m_pFolderList(nullptr), m_pSplitBar(nullptr),
      m_pGrid(nullptr), m_pStatusText(nullptr), m_pActionButton(nullptr), m_pActionCommand(actionCommand),
      m_pTreeToggle(nullptr), m_pAutoLoad(nullptr), m_pLoadNow(nullptr), m_pDataSource(nullptr),
      m_Factory(&NoImageBrowserBridgeFactory), m_pPrunedTree(nullptr), m_LayoutReady(0), m_FirstControlTop(0),
      m_FirstControlLeft(0), m_Scope(scope), m_PopupTree(0), m_FullTreeLineSpace(0), m_AutoLoadValue(true) {
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();
    SetPosAndSize(20, 20, 600, 400);

    CFileListList& registry = CFileListList::Instance();
    m_pFolderList = new CFolderListBox(this);
    // Kept so the full-tree form can restore the spacing that the one-line form overwrites.
    m_FullTreeLineSpace = uint32_t(m_pFolderList->GetSpaceBetweenLines());
    CJWindow* first = m_pFolderList;
    // Only when browsing all lists is there a list pop-up. The first control, pop-up or folder
    // list, gives the top-left corner FixControlLayout lays out from.
    if (m_Scope == kBrowseAllLists) {
        m_pListPopUp = new CJPopUpMenu(this, &registry, kAsWideAsPossible, nullptr);
        first = m_pListPopUp;
        AddChild(m_pListPopUp, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        AddChild(m_pFolderList, kWinPosBelow, m_pListPopUp, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    } else {
        AddChild(m_pFolderList, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    }
    m_FirstControlTop = first->GetPos().top;
    m_FirstControlLeft = first->GetPos().left;

    m_pAutoLoad = new CJCheckBox(this, AutoLoadLabel, &m_AutoLoadValue, nullptr);
    m_pAutoLoad->SetTargetable(false);
    // Without a font named "Small", the check box and the button keep their default font.
    if (CFont* small = TitleBarFont()) {
        m_pAutoLoad->SetFont(small);
        m_pAutoLoad->SetTitle(AutoLoadLabel);           // fitted to the new font
    }
    // Placed with kWinPosKeep here; FixControlLayout gives the final positions.
    AddChild(m_pAutoLoad, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pLoadNow = new CJButton(this, LoadNowLabel, nullptr);
    m_pLoadNow->SetTargetable(false);
    if (CFont* small = TitleBarFont()) {
        m_pLoadNow->SetFont(small);
        m_pLoadNow->FixSize();
    }
    AddChild(m_pLoadNow, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pSplitBar = new CSplitBarVertical(this);
    AddChild(m_pSplitBar, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pTreeToggle = new CJButton(this, "<", nullptr);
    m_pTreeToggle->SetTargetable(false);
    m_pTreeToggle->SetWidth(kTreeToggleWidth);
    AddChild(m_pTreeToggle, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pGrid = new CImageBrowser(this);
    // New items made by the grid come back to this window through RefreshDataSourceAndSetCurSel.
    m_pGrid->SetOwner(this);
    m_pGrid->SetAutoScrollBarsEnabled(true);
    m_pGrid->SetVirtualSize(0, kStartVirtualHeight);
    AddChild(m_pGrid, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);

    // The status text and the action button exist together or not at all. FixControlLayout relies
    // on this when it reads the button's width whenever the status text exists.
    if (actionButtonTitle) {
        m_pStatusText = new CJStatic(this, "");
        m_pStatusText->SetAutoSize(false);
        m_pStatusText->SetTitleAmpersands(false);      // file names are shown as they are
        AddChild(m_pStatusText, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
        m_pActionButton = new CJButton(this, actionButtonTitle, nullptr);
        // Enabled later by GridSelectionChanged, and only for a selected item that has no
        // children.
        m_pActionButton->SetEnabled(false);
        AddChild(m_pActionButton, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    }

    // m_LayoutReady is still 0 here, so SetPos does no layout before the split bar position and
    // the tree form are read. The single layout runs once both are set.
    LoadPosition(nullptr, true);
    const char* section = Section();
    m_pSplitBar->SetXPos(ReadINIInt(INIFileName, section, kSplitBarPosKey, kDefaultSplitBarPos));
    m_PopupTree = ReadINIBool(INIFileName, section, kPopupTreeKey, false) ? 1 : 0;
    m_LayoutReady = 1;
    m_AutoLoadValue = ReadINIBool(INIFileName, section, kAutoLoadKey, true);
    // The saved auto-load setting drives both the check box and the grid.
    m_pAutoLoad->SetValue(m_AutoLoadValue ? 1u : 0u);
    m_pGrid->SetAutoLoad(m_AutoLoadValue);
    FixControlLayout();

    // With no list given, the registry's first list is used. A list without registry info gets a
    // null factory, which SetDataSource replaces.
    if (!list)
        list = registry.GetListAt(0);
    CImageBrowserItemBridgeFactory factory = nullptr;
    if (list) {
        if (const CFileListInfo* info = registry.GetListInfo(list))
            factory = info->m_Factory;
        if (m_pListPopUp) {
            const int index = registry.GetListIndex(list);
            if (index >= 0)
                m_pListPopUp->SetCurSel(uintptr_t(index), kDoNotNotifyParent);
        }
    }
    SetDataSource(list ? list->GetVirtualTree() : nullptr, factory);
    // The grid is made active so keys reach it first.
    ActivateChild(m_pGrid);
}

CImageBrowserFrameWindow::~CImageBrowserFrameWindow() {
    // The folder list and the grid look at the pruned tree and the grid calls
    // back into this window: both go first.
    delete m_pFolderList;
    m_pFolderList = nullptr;
    delete m_pGrid;
    m_pGrid = nullptr;
    delete m_pActionCommand;
    delete m_pPrunedTree;
}

// The section name under which the split bar position, tree form and auto-load setting are saved.
const char* CImageBrowserFrameWindow::Section() const { return GetPositionSection().GetCharPtr(); }

// ---- Data source and selection ----------------------------------------------------------------------------------

void CImageBrowserFrameWindow::SetDataSource(CVirtualTree* tree, CImageBrowserItemBridgeFactory factory) {
    m_pDataSource = tree;
    // The grid always receives a callable factory, even when the list supplies none.
    m_Factory = factory ? factory : &NoImageBrowserBridgeFactory;
    // The folder list looks at the old pruned tree until it has the new one.
    CPrunedTree* old = m_pPrunedTree;
    m_pPrunedTree = tree ? new CPrunedTree(tree) : nullptr;
    m_pFolderList->SetDataSource(m_pPrunedTree, nullptr, true);
    delete old;
    // The grid receives the tree's flat array, and its SetDataSource empties it.
    m_pGrid->SetDataSource(tree ? tree->GetVirtualArray() : nullptr);
    // Clears the status text and disables the button, since the grid is now empty.
    GridSelectionChanged();
    if (!tree) {
        m_pGrid->CalculateLayout();
        return;
    }
    // The root is selected silently and shown without add or whole-sub-tree, so modifier keys held
    // at this moment do not change what the grid shows.
    m_pFolderList->SetCurSel(reinterpret_cast<uintptr_t>(tree->GetRootNode()), kDoNotNotifyParent);
    ShowFolder(false, false);
}

// Rebuilds everything from the same tree, which resets the folder list to the root. SetCurSel then
// moves to the new node's folder and selects it.
void CImageBrowserFrameWindow::RefreshDataSourceAndSetCurSel(uintptr_t node) {
    SetDataSource(m_pDataSource, m_Factory);
    SetCurSel(node);
}

uintptr_t CImageBrowserFrameWindow::GetCurSel() const { return m_pGrid->GetCurSel(); }

void CImageBrowserFrameWindow::SetCurSel(uintptr_t node) {
    // Ignored when there is no tree or no node.
    if (!m_pDataSource || node == CImageBrowser::kNoNode)
        return;
    void* folder = m_pDataSource->GetParentNode(reinterpret_cast<void*>(node));
    // A node without a parent, such as the root, leaves the folder and the grid's contents as they
    // are. The grid's SetCurSel selects nothing when no cell shows the node.
    if (folder) {
        m_pFolderList->SetCurSel(reinterpret_cast<uintptr_t>(folder), kDoNotNotifyParent);
        ShowFolder(false, false);
    }
    m_pGrid->SetCurSel(node);
}

void* CImageBrowserFrameWindow::SelectedFolder() const {
    if (!m_pFolderList)
        return nullptr;
    const uint32_t line = m_pFolderList->GetSelectedLine();
    // A selected line outside the list, or no selection, gives null.
    if (line >= m_pFolderList->GetNumLines())
        return nullptr;
    return m_pFolderList->GetLine(line).m_pNode;
}

// Control held keeps what the grid shows; Alt shows the folder's whole sub-tree without folder cells.
void CImageBrowserFrameWindow::FolderSelectionChanged() {
    ShowFolder(EitherKeyIsDown(kKeyLeftControl, kKeyRightControl), EitherKeyIsDown(kKeyLeftAlt, kKeyRightAlt));
}

void CImageBrowserFrameWindow::ShowFolder(bool add, bool wholeSubTree) {
    // Without add the grid is emptied first; with add, cells are appended to what it shows.
    if (!add)
        m_pGrid->RemoveAll();
    if (m_pDataSource && m_pFolderList->GetSelectedLine() != CJListBox::kNoLine) {
        void* folder = SelectedFolder();
        // The whole sub-tree adds every item below the folder and no folder cells. Otherwise the
        // sub-folder cells come first, followed by the folder's direct items.
        if (wholeSubTree) {
            m_pGrid->AddAllItemsInTreeNode(m_Factory, m_pDataSource, folder, true);
        } else {
            m_pGrid->AddAllFoldersInTreeNode(m_pDataSource, folder);
            m_pGrid->AddAllItemsInTreeNode(m_Factory, m_pDataSource, folder, false);
        }
    }
    // Layout and selection state are refreshed even when nothing was added.
    m_pGrid->CalculateLayout();
    GridSelectionChanged();
}

void CImageBrowserFrameWindow::GridSelectionChanged() {
    const uintptr_t node = m_pGrid->GetCurSel();
    const bool selected = node != CImageBrowser::kNoNode && m_pDataSource;
    // A node with children is a folder, so the action button is enabled only for leaf items.
    const bool allowed = selected && m_pDataSource->GetNumChildren(reinterpret_cast<void*>(node)) == 0;
    if (m_pStatusText)
        m_pStatusText->SetTitle(selected ? FileNamePart(m_pDataSource->GetNodeText(reinterpret_cast<void*>(node)))
                                         : CJString());
    if (m_pActionButton)
        m_pActionButton->SetEnabled(allowed);
}

void CImageBrowserFrameWindow::SwitchList() {
    // The pop-up's item is an index into the registry. A missing entry or list leaves the current
    // data in place.
    const uintptr_t chosen = m_pListPopUp->GetCurSelItem();
    const CFileListInfo* info = CFileListList::Instance().GetListInfoAt(uint32_t(chosen));
    if (!info || !info->m_pList)
        return;
    SetDataSource(info->m_pList->GetVirtualTree(), info->m_Factory);
}

void CImageBrowserFrameWindow::ToggleTreeForm() {
    m_PopupTree = m_PopupTree ? 0 : 1;
    // Saved at once, so the form persists without waiting for the window to close.
    WriteINIBool(INIFileName, Section(), kPopupTreeKey, m_PopupTree != 0);
    // The one-line form shows the down-pointing triangle and the full tree shows the left-pointing
    // one.
    m_pTreeToggle->SetTitleFromSingleChar(m_PopupTree ? kOneLineTreeGlyph : kFullTreeGlyph);
    FixControlLayout();
}

void CImageBrowserFrameWindow::ForceLoadAllNow() { m_pGrid->ForceLoadAllNow(); }

// A folder cell opens its folder; an item runs the action and closes the
// window, or without an action goes to the object editor.
void CImageBrowserFrameWindow::Activate() {
    const uintptr_t node = m_pGrid->GetCurSel();
    if (node == CImageBrowser::kNoNode || !m_pDataSource)
        return;
    void* handle = reinterpret_cast<void*>(node);
    if (m_pDataSource->GetNumChildren(handle) > 0) {
        // Grid nodes and folder-list nodes are the same tree handles, so a folder cell's node
        // selects its line directly.
        m_pFolderList->SetCurSel(node, kDoNotNotifyParent);
        ShowFolder(false, false);
        return;
    }
    if (m_pActionCommand) {
        // The command may close this window itself: the window stays readable until both are done.
        CDeferredFreeScope keepUntilDone;
        m_pActionCommand->Execute();
        Close();
        return;
    }
    // With no action, the node is an item index into the flat array. It is checked against the
    // count and against the array holding objects before the object is fetched.
    CVirtualArray* array = m_pDataSource->GetVirtualArray();
    if (!array || !array->ContainsCObjects() || node >= array->GetNumItems())
        return;
    if (CObject* object = array->GetCObject(uint32_t(node)))
        ObjectEditorSaysToSelectObect(object, object);
}

// ---- Layout ----------------------------------------------------------------------------------------------------

void CImageBrowserFrameWindow::FixControlLayout() {
    // SetPos can arrive before the grid exists.
    if (!m_pGrid)
        return;
    const int hm = GetMargin();
    const int vm = GetSpacing();
    const int height = GetClientHeight() - 2 * hm;
    // Room for the status row, plus spacing, is kept below the grid.
    const int statusHeight = m_pStatusText ? m_pStatusText->GetHeight() + vm : 0;
    const int rowTop = m_FirstControlTop;
    const int left = m_FirstControlLeft;

    // In the one-line form, the folder row sits right of the list pop-up, followed by a square
    // toggle as high as the toggle button. The split bar is hidden and the grid spans the full
    // width below.
    if (m_PopupTree) {
        const int toggleSide = m_pTreeToggle->GetHeight();
        const int listLeft = m_pListPopUp ? m_pListPopUp->GetPos().right + vm : left;
        // One line, the chosen folder's, centred in the row and without the tree's icons.
        m_pFolderList->SetSingleLineDisplay(true);
        m_pFolderList->SetSpaceBetweenLines(0);
        // The height the toggle has beyond the borders and one item goes into line spacing, so the
        // single line fills the row. Toggle 20, borders 2 each and item 14 give 2; a negative
        // result becomes 0.
        const int spare = toggleSide - 2 * m_pFolderList->GetTopBoarderHeight() - m_pFolderList->GetItemHeight();
        m_pFolderList->SetSpaceBetweenLines(uint32_t(spare > 0 ? spare : 0));
        m_pFolderList->SetPosAndSize(listLeft, rowTop, m_pFolderList->GetWidth(), toggleSide);
        m_pFolderList->CenterSelection();
        m_pTreeToggle->SetPosAndSize(m_pFolderList->GetPos().right + vm, rowTop, toggleSide, toggleSide);
        m_pSplitBar->ShowWindow(0, kKeepActivation);
        const int gridTop = m_pFolderList->GetPos().bottom + vm;
        m_pGrid->SetPosAndSize(left, gridTop, AtLeastOne(GetWidth() - 2 * hm),
                               AtLeastOne(height - (toggleSide + vm) - statusHeight));
    } else {
        // A saved position the window's width no longer allows is kept inside for the layout.
        int barLeft = m_pSplitBar->GetPos().left;
        // The bar is clamped between kSplitBarMargin and the width less kSplitBarMargin. The
        // folder column's width is the bar's left minus the first control's left.
        const int widest = GetWidth() - kSplitBarMargin;
        if (barLeft > widest)
            barLeft = widest;
        if (barLeft < kSplitBarMargin)
            barLeft = kSplitBarMargin;
        const int column = AtLeastOne(barLeft - left);
        m_pFolderList->SetSingleLineDisplay(false);
        m_pFolderList->SetSpaceBetweenLines(m_FullTreeLineSpace);
        int listTop = rowTop;
        int listHeight = height;
        // The list pop-up shares the column above the folder list, which is shortened by the
        // pop-up's height plus spacing.
        if (m_pListPopUp) {
            m_pListPopUp->SetPosAndSize(left, rowTop, column, m_pListPopUp->GetHeight());
            listTop = m_pListPopUp->GetPos().bottom + vm;
            listHeight -= m_pListPopUp->GetHeight() + vm;
        }
        m_pFolderList->SetPosAndSize(left, listTop, column, AtLeastOne(listHeight));
        const int toggleHeight = m_pTreeToggle->GetHeight();
        // The toggle sits on top of the split bar at the bar's width, and the bar runs from the
        // toggle's bottom down the full height.
        m_pTreeToggle->SetPosAndSize(barLeft, rowTop, m_pSplitBar->GetWidth(), toggleHeight);
        m_pSplitBar->ShowWindow(1, kKeepActivation);
        m_pSplitBar->SetPosAndSize(barLeft, m_pTreeToggle->GetPos().bottom, m_pSplitBar->GetWidth(),
                                   AtLeastOne(height - toggleHeight));
        const int gridLeft = m_pSplitBar->GetPos().right;
        m_pGrid->SetPosAndSize(gridLeft, rowTop, AtLeastOne(GetWidth() - gridLeft - hm),
                               AtLeastOne(height - statusHeight));
    }
    // CalculateLayout works only when the layout is invalid, so the grid is invalidated after
    // every resize.
    m_pGrid->InvalidateLayout();
    m_pGrid->CalculateLayout();

    // The status text goes under the grid, narrowed to leave room for the action button at its
    // right on the same top.
    if (m_pStatusText) {
        const CRect& grid = m_pGrid->GetPos();
        const int buttonWidth = m_pActionButton->GetWidth();
        m_pStatusText->SetPosAndSize(grid.left, grid.bottom + vm, AtLeastOne(grid.Width() - (buttonWidth + vm)),
                                     m_pStatusText->GetHeight());
        m_pActionButton->SetXYPos(m_pStatusText->GetPos().right + vm, m_pStatusText->GetPos().top);
    }

    // The drag range follows the current width and matches the clamp above.
    m_pSplitBar->SetRange(kSplitBarMargin, GetWidth() - kSplitBarMargin);

    // Load Now and Auto Load are placed right to left, just left of the transparent toggle and at
    // its top and height. Without that toggle they stay where they are.
    if (CJButton* toggle = GetTransparentToggleButton()) {
        const CRect& t = toggle->GetPos();
        m_pLoadNow->SetPosAndSize(t.left - vm - m_pLoadNow->GetWidth(), t.top, m_pLoadNow->GetWidth(), t.Height());
        m_pAutoLoad->SetPosAndSize(m_pLoadNow->GetPos().left - vm - m_pAutoLoad->GetWidth(), t.top,
                                   m_pAutoLoad->GetWidth(), t.Height());
    }
}

void CImageBrowserFrameWindow::SetPos(const CRect* rect) {
    CJFrameWindow::SetPos(rect);
    // Once construction is done, every move or resize lays the controls out again.
    if (m_LayoutReady)
        FixControlLayout();
}

// ---- Input ----------------------------------------------------------------------------------------------------

bool CImageBrowserFrameWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (child == m_pFolderList && message == kNotifyValueChanged) {
        // The folder list's change reads the modifier keys held now: Control adds to the grid, Alt
        // shows the whole sub-tree.
        FolderSelectionChanged();
        return true;
    }
    if (child == m_pSplitBar && message == kNotifyValueChanged) {
        // The split bar position is saved on each change, then the layout follows it.
        WriteINIInt(INIFileName, Section(), kSplitBarPosKey, m_pSplitBar->GetPos().left);
        FixControlLayout();
        return true;
    }
    if (child == m_pGrid && message == kNotifyValueChanged) {
        GridSelectionChanged();
        return true;
    }
    if (m_pListPopUp && child == m_pListPopUp && message == kNotifyValueChanged) {
        SwitchList();
        return true;
    }
    if (message == kNotifyActivated) {
        if (child == m_pTreeToggle) {
            ToggleTreeForm();
            return true;
        }
        if (child == m_pAutoLoad) {
            // m_AutoLoadValue is bound to the check box; its current value is saved and passed to
            // the grid.
            WriteINIBool(INIFileName, Section(), kAutoLoadKey, m_AutoLoadValue);
            m_pGrid->SetAutoLoad(m_AutoLoadValue);
            return true;
        }
        if (child == m_pLoadNow) {
            ForceLoadAllNow();
            return true;
        }
        // The grid reports activation on a double click, Return or "Open", and the action button
        // reports it when pressed; both lead to Activate.
        if (child == m_pGrid || (m_pActionButton && child == m_pActionButton)) {
            Activate();
            return true;
        }
    }
    return CJFrameWindow::ParentNotify(child, message);
}

void CImageBrowserFrameWindow::Update(float seconds) {
    // Load Now is enabled only while some grid cell is still a placeholder, checked on every
    // update.
    m_pLoadNow->SetEnabled(m_pGrid->SomeItemsNotLoaded());
    CJFrameWindow::Update(seconds);
}

bool CImageBrowserFrameWindow::KeyDown(unsigned int key) {
    // Children and the base frame see each key first.
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key == kKeyBackspace) {
        void* folder = SelectedFolder();
        // Backspace moves up one folder with notification, so the grid refills through
        // FolderSelectionChanged. At the root nothing moves, yet the key is still consumed.
        if (folder && m_pDataSource && folder != m_pDataSource->GetRootNode())
            m_pFolderList->SetCurSel(reinterpret_cast<uintptr_t>(m_pDataSource->GetParentNode(folder)),
                                     kNotifyParentOfChange);
        return true;
    }
    if (key == kKeyEscape) {
        Close();
        return true;
    }
    return false;
}

// Over the grid the wheel scrolls the grid, whichever control is active.
bool CImageBrowserFrameWindow::MouseWheelMoved(int delta, CPoint* position) {
    // The position is in screen coordinates, compared with the grid's screen rectangle.
    if (m_pGrid->GetScreenRect().PtInRect(position))
        return m_pGrid->MouseWheelMoved(delta, position);
    return CJFrameWindow::MouseWheelMoved(delta, position);
}
