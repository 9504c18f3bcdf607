/*
 * Shows a list's images as a scrolling grid of cells, each cell holding a bridge that draws one
 * node of the data source's tree. Cells come from AddItem and the AddAll calls. An object that is
 * not loaded yet gets a "Not Loaded" text placeholder, which Update later swaps, one at a time,
 * for a real bridge made by the remembered factory, with a delay that grows with how long the last
 * load took. CalculateLayout places the cells in wrapping rows only after something has
 * invalidated it. Selection is kept as a cell position; changes go to the parent as notifications,
 * and a context menu offers opening, dependency browsing and creating new assets.
 */
#include "editors/ImageBrowser.h"

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "drawing/ImageBrowserItemBridges.h"
#include "drawing/ProxyFrame.h"
#include "editors/AssetDependencyBrowser.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "foundation/VirtualTree.h"
#include "framework/EventPump.h"
#include "framework/GameBase.h"
#include "framework/Mouse.h"
#include "images/FrameList.h"
#include "objects/ImageBrowserItemBridge.h"
#include "objects/NewFileOptions.h"
#include "windows/Menu.h"
#include "windows/WindowCommands.h"

namespace {

const char kWindowTitle[] = "Image Browser Window";
const int kSlimCell = 80;                               // narrower bridges are widened to about this
const int kCellFrame = 2;                               // pixels round every cell
const int kUnwrappedCaptionWidth = 999;                 // wider cells print their caption on one line

// Node handles are kept as integers here and turned back into the tree's void* handles only at its
// calls.
void* Handle(uintptr_t node) { return reinterpret_cast<void*>(node); }

// The text after the last folder separator.
CJString FileNamePart(const CJString& text) {
    const char* start = text.GetCharPtr();
    const char* part = start;
    for (const char* c = start; *c; ++c)
        if (*c == '/' || *c == '\\')
            part = c + 1;
    return part == start ? text : CJString(part);
}

CFont* FontNamed(const char* name) {
    const int index = FontList.Find(name);
    // A negative index from Find means no such font.
    return index >= 0 ? FontList.GetObject(uint32_t(index)) : nullptr;
}

// The placeholders' font: "Character Dialog", else "Med Gold", else the list's second font.
CFont* PlaceholderFont() {
    if (CFont* font = FontNamed("Character Dialog"))
        return font;
    if (CFont* font = FontNamed("Med Gold"))
        return font;
    return FontList.GetNumItems() > 1 ? FontList.GetObject(1u) : nullptr;
}

CFrame* FolderFrame(const char* name) {
    return DefaultFrameList.GetObject(uint32_t(DefaultFrameList.FindNoFail(name)));
}

bool FeatureAccessible(const char* feature) {
    // With no game object, every feature counts as accessible.
    return !pTheGame || pTheGame->GetIsEditorFeatureAccessible(feature);
}

} // namespace

// ---------------------------------------------------------------------------
// CImageBrowserItem

CImageBrowserItem::CImageBrowserItem(CFont* captionFont, CImageBrowserItemBridge* bridge)
    : m_pBridge(bridge), m_NotLoaded(0), m_Width(0), m_Height(0), m_HotSpotX(0), m_HotSpotY(0),
      m_Rect(0, 0, 0, 0), m_ExtraHeight(0), m_CaptionLines(0) {
    CRect rect(0, 0, 0, 0);
    if (bridge)
        bridge->GetBoundingRect(&rect);
    // An empty or inverted rectangle is treated as zero-sized, so the cell ends up 84 by 4 before
    // its caption is added.
    if (rect.left >= rect.right)
        rect.SetRect(0, 0, 0, 0);
    if (rect.Width() < kSlimCell) {
        // Half the shortfall either side, rounded down: an odd one leaves the cell a pixel short.
        const int half = int((uint32_t(kSlimCell) - uint32_t(rect.Width())) / 2);
        // Example: a bridge rect of (-15, -20, 15, 10) is 30 wide, so 25 is added on each side,
        // giving (-40, -20, 40, 10); the frame then makes it (-42, -22, 42, 12), 84 by 34, with
        // the hot spot at (42, 22).
        rect.left -= half;
        rect.right += half;
    }
    rect.left -= kCellFrame;
    rect.top -= kCellFrame;
    rect.right += kCellFrame;
    rect.bottom += kCellFrame;
    m_Width = uint32_t(rect.Width());
    m_HotSpotX = -rect.left;
    m_HotSpotY = -rect.top;
    CVirtualTree* tree = bridge ? bridge->GetTree() : nullptr;
    if (tree)
        m_Caption = FileNamePart(tree->GetNodeText(bridge->GetNodeHandle()));
    if (captionFont && !m_Caption.IsEmpty())
        m_CaptionLines = captionFont->NumStringsIfWrapped(m_Caption.GetCharPtr(), m_Width);
    const uint32_t captionHeight = captionFont ? captionFont->GetHeight() * m_CaptionLines : 0;
    // The caption's lines go under the image, so they add to the cell's height but not its width.
    m_Height = uint32_t(rect.Height()) + captionHeight;
}

// The cell owns its bridge, so dropping a cell frees the bridge too.
CImageBrowserItem::~CImageBrowserItem() { delete m_pBridge; }

// ---------------------------------------------------------------------------
// CImageBrowser: the grid's contents

CImageBrowser::CImageBrowser(const CJWindow* parent)
    : CJWindow(parent, kWindowTitle), m_pNewFileOptions(nullptr), m_LayoutInvalid(1), m_SelectedPosition(kArrayAbsent),
      m_pDataSource(nullptr), m_NextLoadTime(0), m_Factory(nullptr), m_HoveredPosition(kArrayAbsent), m_AutoLoad(1),
      m_pCaptionFont(nullptr), m_pOwner(nullptr) {
    m_pCaptionFont = FontNamed("Small Gold");
    if (!m_pCaptionFont)
        m_pCaptionFont = GetFont();
    SetTargetable(true);
    SetSelectColor(101, 91, 85);
    SetAutoScrollBarsEnabled(true);
}

CImageBrowser::~CImageBrowser() {
    delete m_pNewFileOptions;
    m_Items.DestroyAll();
}

void CImageBrowser::SetDataSource(CVirtualArray* list) {
    // Cells of the old list are dropped before the data source changes, and its new-file options
    // are replaced by the new list's.
    RemoveAll();
    m_pDataSource = list;
    delete m_pNewFileOptions;
    m_pNewFileOptions = list ? list->AlocateAndSetNewFileOptions() : nullptr;
}

void CImageBrowser::RemoveAll() {
    m_HoveredPosition = kArrayAbsent;
    m_NextLoadTime = 0;
    // Clearing the pending load time as well keeps Update from loading into a grid that has just
    // been emptied.
    m_Items.DestroyAll();
    SetScrollOffset(0, 0);
    m_SelectedPosition = kArrayAbsent;
    InvalidateLayout();
}

CVirtualTree* CImageBrowser::DataSourceTree() const {
    return m_pDataSource ? m_pDataSource->GetVirtualTree() : nullptr;
}

void CImageBrowser::AddCell(CImageBrowserItemBridge* bridge, bool notLoaded) {
    CImageBrowserItem* cell = new CImageBrowserItem(m_pCaptionFont, bridge);
    cell->m_NotLoaded = notLoaded ? 1 : 0;
    m_Items.Add(cell);
    InvalidateLayout();
}

void CImageBrowser::AddItem(CImageBrowserItemBridgeFactory factory, uintptr_t node) {
    // Remembered so LoadItem can build the real bridge for a placeholder later; the factory of the
    // last call is the one used.
    m_Factory = factory;
    CVirtualTree* tree = DataSourceTree();
    CVirtualArray* array = tree ? tree->GetVirtualArray() : nullptr;
    // Nothing is deferred for NoImageBrowserBridgeFactory; otherwise an unloaded object shows the
    // placeholder, and the first real load is due after kFirstLoadDelay ticks.
    if (array && factory != &NoImageBrowserBridgeFactory && !array->ObjectIsLoaded(uint32_t(node))) {
        CImageBrowserItemBridge* placeholder =
            new CTextImageBrowserItemBridge(tree, 0, CJString("Not Loaded"), PlaceholderFont());
        placeholder->SetNodeHandle(Handle(node));
        AddCell(placeholder, true);
        m_NextLoadTime = GetSystemTickCount() + kFirstLoadDelay;
        return;
    }
    CImageBrowserItemBridge* bridge = factory ? factory(tree, uint32_t(node)) : nullptr;
    if (!bridge)
        bridge = new CNoImageBrowserItemBridge(tree, uint32_t(node));  // a list whose factory made nothing
    bridge->SetNodeHandle(Handle(node));
    AddCell(bridge, false);
}

void CImageBrowser::AddAllItemsInTreeNode(CImageBrowserItemBridgeFactory factory, CVirtualTree* tree, void* node,
                                          bool recursive) {
    if (!tree)
        return;
    const uint32_t count = tree->GetNumChildren(node);
    for (uint32_t i = 0; i < count; ++i) {
        void* child = tree->GetChild(node, i);
        // A child with no children becomes a cell; one with children is entered only when
        // recursive.
        if (!tree->GetNumChildren(child))
            AddItem(factory, reinterpret_cast<uintptr_t>(child));
        else if (recursive)
            AddAllItemsInTreeNode(factory, tree, child, true);
    }
}

void CImageBrowser::AddAllFoldersInTreeNode(CVirtualTree* tree, void* node) {
    if (!tree)
        return;
    // Kept as the location given to new files by DoOpenNewDialog.
    m_CurrentFolder = tree->GetNodeFullTextWithParentText(node);
    if (node != tree->GetRootNode()) {
        // Only below the root: an "up" cell whose handle is the parent folder.
        CImageBrowserItemBridge* up = new CFrameImageBrowserItemBridge(tree, 0, FolderFrame("Parent Folder"));
        up->SetNodeHandle(tree->GetParentNode(node));
        AddCell(up, false);
    }
    const uint32_t count = tree->GetNumChildren(node);
    for (uint32_t i = 0; i < count; ++i) {
        void* child = tree->GetChild(node, i);
        // Only children that have children get folder cells; the others are left to
        // AddAllItemsInTreeNode.
        if (!tree->GetNumChildren(child))
            continue;
        CImageBrowserItemBridge* folder = new CFrameImageBrowserItemBridge(tree, 0, FolderFrame("Large Folder"));
        folder->SetNodeHandle(child);
        AddCell(folder, false);
    }
}

// ---------------------------------------------------------------------------
// Selection

uintptr_t CImageBrowser::GetCurSel() const {
    // No selection, or a position past the end, reads as kNoNode.
    if (m_SelectedPosition >= m_Items.GetCount())
        return kNoNode;
    return reinterpret_cast<uintptr_t>(m_Items[m_SelectedPosition]->m_pBridge->GetNodeHandle());
}

void CImageBrowser::SetCurSel(uintptr_t node) {
    const int position = GetListPositionIndexFromNode(node);
    SelectItemByListPosition(position < 0 ? kArrayAbsent : uint32_t(position));
}

CJString CImageBrowser::GetSelectionName() const {
    if (m_SelectedPosition >= m_Items.GetCount())
        return CJString();
    CImageBrowserItemBridge* bridge = m_Items[m_SelectedPosition]->m_pBridge;
    return bridge->GetTree() ? bridge->GetTree()->GetNodeText(bridge->GetNodeHandle()) : CJString();
}

int CImageBrowser::GetListPositionIndexFromNode(uintptr_t node) const {
    if (node == kNoNode)
        return -1;
    // A linear search that returns the first cell holding this handle.
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (reinterpret_cast<uintptr_t>(m_Items[i]->m_pBridge->GetNodeHandle()) == node)
            return int(i);
    return -1;
}

void CImageBrowser::SelectItemByListPosition(uint32_t position) {
    // Any position out of range clears the selection; the parent is told in every case, even when
    // nothing changed.
    m_SelectedPosition = position < m_Items.GetCount() ? position : kArrayAbsent;
    if (m_SelectedPosition != kArrayAbsent) {
        BringSelectedItemIntoView();
        // Selecting a placeholder loads it at once instead of waiting for the timer.
        if (m_Items[m_SelectedPosition]->m_NotLoaded)
            LoadItem(m_SelectedPosition);
    }
    NotifyParent(kNotifyValueChanged);
}

void CImageBrowser::BringSelectedItemIntoView() {
    if (m_SelectedPosition >= m_Items.GetCount())
        return;
    CalculateLayout();
    const CRect& cell = m_Items[m_SelectedPosition]->m_Rect;
    // Scrolls vertically only, and only as far as needed. Example: with a 300-pixel client height
    // and a scroll of 100, a cell running 380 to 500 scrolls to 200; a cell at 40 scrolls to 40.
    if (cell.top < GetScrollY())
        SetYScrollOffset(cell.top);
    if (cell.bottom - GetScrollY() > GetClientHeight())
        SetYScrollOffset(cell.bottom - GetClientHeight());
}

void CImageBrowser::ScreenToScrollArea(const CPoint* screen, CPoint* out) const {
    // Screen coordinates become coordinates within the scrolled content, which is what cell rects
    // use.
    out->x = screen->x - GetScreenRect().left + GetScrollX();
    out->y = screen->y - GetScreenRect().top + GetScrollY();
}

bool CImageBrowser::SelectItemAtScreenPosition(const CPoint* point) {
    CalculateLayout();
    CPoint at;
    ScreenToScrollArea(point, &at);
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
        if (m_Items[i]->m_Rect.PtInRect(&at)) {
            SelectItemByListPosition(i);
            return true;
        }
    }
    // A press on a gap between cells clears the selection and returns false.
    SelectItemByListPosition(kArrayAbsent);
    return false;
}

// ---------------------------------------------------------------------------
// Layout

void CImageBrowser::CalculateLayout() {
    // The whole layout is recomputed only after InvalidateLayout; otherwise the cell rects stay as
    // they are.
    if (!m_LayoutInvalid)
        return;
    const int margin = GetMargin() > 0 ? GetMargin() : 0;
    const int rightLimit = GetClientWidth() - margin;
    int x = margin, y = margin;
    uint32_t rowHeight = 0, rowStart = 0;
    int widest = 0;
    const uint32_t count = m_Items.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        CImageBrowserItem* cell = m_Items[i];
        // Wraps when the cell would cross the right limit, but never before a row's first cell, so
        // a cell wider than the window sits alone. Example: margin 4 and a 300-pixel client give
        // 84-pixel cells at x = 4, 88 and 172; the next would end at 340, past 296, so it starts a
        // new row.
        if (x > margin && x + int(cell->m_Width) > rightLimit) {
            // The finished row's cells are all stretched to its tallest cell.
            FixRowHeight(rowStart, i - 1, rowHeight);
            y += int(rowHeight);
            x = margin;
            rowHeight = 0;
            rowStart = i;
        }
        cell->m_Rect.SetRect(x, y, x + int(cell->m_Width), y + int(cell->m_Height));
        if (cell->m_Height > rowHeight)
            rowHeight = cell->m_Height;
        if (cell->m_Rect.right > widest)
            widest = cell->m_Rect.right;
        x += int(cell->m_Width);
    }
    // An empty grid is only as tall as one margin.
    int contentHeight = margin;
    if (count) {
        FixRowHeight(rowStart, count - 1, rowHeight);
        contentHeight = y + int(rowHeight) + margin;
    }
    const CScrollableWindowData* data = GetScrollData();
    const int virtualWidth = data ? data->m_VirtualWidth : 0;
    if ((data ? data->m_VirtualHeight : 0) != contentHeight)
        SetVirtualSize(virtualWidth, contentHeight);
    data = GetScrollData();
    if ((data ? data->m_VirtualWidth : 0) != widest)
        SetVirtualSize(widest, data ? data->m_VirtualHeight : 0);
    m_LayoutInvalid = 0;
}

void CImageBrowser::FixRowHeight(uint32_t first, uint32_t last, uint32_t rowHeight) {
    for (uint32_t i = first; i <= last && i < m_Items.GetCount(); ++i) {
        CImageBrowserItem* cell = m_Items[i];
        // Example: in a 100-pixel row an 84-pixel cell gets 16 extra; Draw moves its image down by
        // that, so it sits on the same caption line as its neighbours.
        cell->m_ExtraHeight = rowHeight - cell->m_Height;
        cell->m_Rect.bottom += int(cell->m_ExtraHeight);
    }
}

// ---------------------------------------------------------------------------
// Lazy loading

void CImageBrowser::SetAutoLoad(bool on) {
    // Turning auto-load off drops any pending load; turning it on makes one due at once if some
    // placeholder is waiting and nothing is scheduled.
    m_AutoLoad = on ? 1 : 0;
    if (!on)
        m_NextLoadTime = 0;
    else if (SomeItemsNotLoaded() && !m_NextLoadTime)
        m_NextLoadTime = GetSystemTickCount();         // due at the next update
}

bool CImageBrowser::SomeItemsNotLoaded() const {
    for (const CImageBrowserItem* cell : m_Items)
        if (cell->m_NotLoaded)
            return true;
    return false;
}

// Loads one placeholder: the selected cell first, then the hovered one, then the first in list
// order.
void CImageBrowser::LoadNextItem() {
    const uint32_t count = m_Items.GetCount();
    if (m_SelectedPosition < count && m_Items[m_SelectedPosition]->m_NotLoaded) {
        LoadItem(m_SelectedPosition);
        return;
    }
    if (m_HoveredPosition < count && m_Items[m_HoveredPosition]->m_NotLoaded) {
        LoadItem(m_HoveredPosition);
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        if (m_Items[i]->m_NotLoaded) {
            LoadItem(i);
            return;
        }
    }
}

void CImageBrowser::LoadItem(uint32_t position) {
    if (position >= m_Items.GetCount())
        return;
    const uint32_t started = GetSystemTickCount();
    CImageBrowserItem* placeholder = m_Items[position];
    CVirtualTree* tree = placeholder->m_pBridge->GetTree();
    const uintptr_t node = reinterpret_cast<uintptr_t>(placeholder->m_pBridge->GetNodeHandle());
    CVirtualArray* array = tree ? tree->GetVirtualArray() : nullptr;
    // For lists of objects, the array is asked for the object before the factory builds its
    // bridge.
    if (array && array->ContainsCObjects())
        array->GetCObject(uint32_t(node));
    CImageBrowserItemBridge* bridge = m_Factory ? m_Factory(tree, uint32_t(node)) : nullptr;
    if (!bridge)
        bridge = new CNoImageBrowserItemBridge(tree, uint32_t(node));
    bridge->SetNodeHandle(Handle(node));
    // The new cell takes the placeholder's slot before the placeholder, and its bridge, are freed.
    m_Items[position] = new CImageBrowserItem(m_pCaptionFont, bridge);
    delete placeholder;
    InvalidateLayout();
    const uint32_t now = GetSystemTickCount();
    const uint32_t took = now - started;
    // The next load waits twice as long as this one took, capped at kLongestLoadSpacing. Example:
    // a 30-tick load makes the next due 60 ticks later.
    m_NextLoadTime = now + (took < kLongestLoadSpacing / 2 ? 2 * took : uint32_t(kLongestLoadSpacing));
    if (!m_NextLoadTime)
        m_NextLoadTime = 1;                             // 0 means none pending
}

void CImageBrowser::ForceLoadAllNow() {
    // Each pass replaces one placeholder with a loaded cell, so the loop ends once none are left.
    while (SomeItemsNotLoaded())
        LoadNextItem();
}

void CImageBrowser::Update(float seconds) {
    CJWindow::Update(seconds);
    // The signed difference keeps the due-time test right when the tick count wraps past its top.
    if (m_NextLoadTime && int32_t(GetSystemTickCount() - m_NextLoadTime) >= 0) {
        // Cleared before loading; LoadItem sets the next time itself, so with auto-load off the
        // pending load is simply dropped.
        m_NextLoadTime = 0;
        if (m_AutoLoad)
            LoadNextItem();
    }
    for (CImageBrowserItem* cell : m_Items)
        cell->m_pBridge->Update(seconds);
}

// ---------------------------------------------------------------------------
// Drawing

void CImageBrowser::Draw(COffsetClippedProxyFrame* frame) {
    CRect visible(GetScrollX(), GetScrollY(), GetScrollX() + GetWidth(), GetScrollY() + GetHeight());
    // The sunk border is drawn round the visible part of the scrolled content.
    Box3DShade(GetFont(), frame, &visible, GetHighlightColor(), GetShadowColor(), kShadeSunk, 15, kShadeNormal);
    CRect clip;
    // When the clip cannot be made 2 pixels smaller, only the children are drawn.
    if (!DeflateClipRect(2, 2, &clip, frame)) {
        CJWindow::Draw(frame);
        return;
    }
    CRect saved;
    frame->GetClippingRect(&saved);
    CRect inner = clip;
    CFrameInterface::ClipRect(&saved, &inner);
    frame->SetClippingRect(&inner);
    CalculateLayout();

    // Each cell's content is inset by a fifth of the font's height, for example 3 pixels for a
    // height of 15.
    const int inset = GetFont() ? int(GetFont()->GetHeightWithoutDecenders() / 5) : 0;
    CPoint mouse;
    const CPoint screenMouse = CMouse::Instance()->GetPosition();
    ScreenToScrollArea(&screenMouse, &mouse);
    const bool mayHover = IsEnabled() && CMouse::Instance()->ReadButtons() != 1 && inner.PtInRect(&mouse);
    // The hovered cell is worked out afresh on each draw; LoadNextItem relies on it.
    m_HoveredPosition = kArrayAbsent;
    CFont* captionFont = m_pCaptionFont;
    const int captionHeight = captionFont ? int(captionFont->GetHeight()) : 0;
    const uint32_t count = m_Items.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        CImageBrowserItem* cell = m_Items[i];
        const CRect& rect = cell->m_Rect;
        // Cells wholly outside the clip are neither drawn nor checked for hover.
        if (rect.bottom <= inner.top || rect.top >= inner.bottom || rect.right <= inner.left || rect.left >= inner.right)
            continue;                                   // wholly clipped: nothing of it would show
        CRect content = rect;
        content.InflateRect(-inset, -inset);
        if (i == m_SelectedPosition)
            frame->FillBox(&content, GetSelectColor());
        if (mayHover && rect.PtInRect(&mouse)) {
            Box3DShade(GetFont(), frame, &rect, GetHighlightColor(), GetShadowColor(), kShadeSunk, 15, kShadeNormal);
            Box3DShade(GetFont(), frame, &content, GetHighlightColor(), GetShadowColor(), kShadeRaised, 15,
                       kShadeNormal);
            m_HoveredPosition = i;
        }
        // The bridge draws at its hot spot, moved down by the extra height the row gave it.
        CPoint at(rect.left + cell->m_HotSpotX, rect.top + cell->m_HotSpotY + int(cell->m_ExtraHeight));
        cell->m_pBridge->Draw(frame, &at);
        if (!captionFont || cell->m_Caption.IsEmpty())
            continue;
        // Wide cells print the caption on one line at their left; the rest wrap it, centred, to
        // the cell's width, its last line ending at the cell's bottom.
        if (rect.Width() > kUnwrappedCaptionWidth)
            captionFont->Print(frame, rect.left, rect.bottom - captionHeight - 2, cell->m_Caption, kJustifyLeft);
        else
            captionFont->PrintWrap(frame, rect.left + rect.Width() / 2,
                                   rect.bottom - captionHeight * int(cell->m_CaptionLines) - 1, cell->m_Caption,
                                   unsigned(rect.Width()), 0, kJustifyCenter);
    }
    // The saved clip comes back before the children draw, so they are not cut by the grid's inset.
    frame->SetClippingRect(&saved);
    CJWindow::Draw(frame);
}

// ---------------------------------------------------------------------------
// Input

bool CImageBrowser::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (CJWindow::MouseDown(button, position))
        return true;
    if (button == kMouseButtonLeft) {
        SelectItemAtScreenPosition(position);
    } else if (button == kMouseButtonRight) {
        SelectItemAtScreenPosition(position);
        ShowContextMenu();
    }
    // Every press not taken by the base class is consumed, including those on gaps and with other
    // buttons.
    return true;
}

bool CImageBrowser::MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) {
    if (CJWindow::MouseDoubleClick(button, position, alsoPress))
        return true;
    // A double click with no selected cell is left for others to handle.
    if (button != kMouseButtonLeft || m_SelectedPosition >= m_Items.GetCount())
        return false;
    NotifyParent(kNotifyActivated);
    return true;
}

bool CImageBrowser::KeyDown(unsigned int key) {
    if (CJWindow::KeyDown(key))
        return true;
    if (key == kKeyContextMenu) {
        ShowContextMenu();
        return true;
    }
    const uint32_t count = m_Items.GetCount();
    if (!count)
        return false;
    const bool selected = m_SelectedPosition < count;
    switch (key) {
    case kKeyUp:
    case kKeyLeft:
        // With no selection, Up or Left selects the first cell and Down or Right the last; at
        // either end the selection stays put.
        if (!selected)
            SelectItemByListPosition(0);
        else if (m_SelectedPosition > 0)
            SelectItemByListPosition(m_SelectedPosition - 1);
        return true;
    case kKeyDown:
    case kKeyRight:
        if (!selected)
            SelectItemByListPosition(count - 1);
        else if (m_SelectedPosition + 1 < count)
            SelectItemByListPosition(m_SelectedPosition + 1);
        return true;
    case kKeyReturn:
        if (!selected)
            return false;
        NotifyParent(kNotifyActivated);
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// The context menu and what it runs

void CImageBrowser::ShowContextMenu() {
    CJWindow* root = GetRootParent();
    const bool selected = m_SelectedPosition < m_Items.GetCount();
    // The menu opens on the root window so it can cover the whole screen.
    CJPullDownMenu* menu = new CJPullDownMenu(root);
    // The frame window hears "activated" as if the grid had sent it.
    CJTextMenuItem* open =
        new CJTextMenuItem(menu, "Open", new CParentNotifyCommand(GetParent(), this, kNotifyActivated), 0);
    // Open and the dependency browser are shown even without a selection, but disabled.
    open->SetEnabled(selected);
    menu->AddItem(open);
    if (FeatureAccessible("Brows Asset Dependencies")) {
        CJTextMenuItem* browse = new CJTextMenuItem(
            menu, "Brows Asset Dependencies",
            new CJWindowFunctionCommand(this, &CImageBrowser::DoBrowsAssetDependencies), 0);
        browse->SetEnabled(selected);
        menu->AddItem(browse);
    }
    if (CanOpenNewDialog() && FeatureAccessible("Create New Asset")) {
        CJString title("Create new ");
        title += m_pNewFileOptions->m_Kind;
        CJTextMenuItem* create = new CJTextMenuItem(
            menu, title.GetCharPtr(), new CJWindowFunctionCommand(this, &CImageBrowser::DoOpenNewDialog), 0);
        menu->AddItem(create);
    }
    root->OpenWindow(menu, kWinPosAtMouse);
}

void CImageBrowser::DoOpenNewDialog() {
    if (!m_pNewFileOptions)
        return;
    // New files go to the folder shown last by AddAllFoldersInTreeNode; saving runs
    // DoCreateNewFromOptions.
    m_pNewFileOptions->m_Location = m_CurrentFolder;
    CJString title("Create new ");
    title += m_pNewFileOptions->m_Kind;
    m_pNewFileOptions->m_Title = title;
    m_pNewFileOptions->SetSaveCommand(new CJWindowFunctionCommand(this, &CImageBrowser::DoCreateNewFromOptions));
    if (CJWindow* dialog = m_pNewFileOptions->CreateNewFileDialog(this))
        GetRootParent()->OpenModalWindow(dialog, kWinPosCentered);
}

void CImageBrowser::DoCreateNewFromOptions() {
    if (!m_pDataSource || !m_pNewFileOptions)
        return;
    const int index = m_pDataSource->AddUsingNewFileOptions(m_pNewFileOptions);
    // A negative index means the list added nothing.
    if (index < 0)
        return;
    RefreshAfterNewItem(uintptr_t(index));
}

void CImageBrowser::RefreshAfterNewItem(uintptr_t node) {
    // An owner, when set, handles the refresh and the selection itself.
    if (m_pOwner) {
        m_pOwner->RefreshDataSourceAndSetCurSel(node);
        return;
    }
    // On its own the grid shows the new item's folder afresh.
    CVirtualTree* tree = DataSourceTree();
    if (!tree)
        return;
    // The tree is rebuilt because the list now holds one more item.
    tree->ReBuild(m_pDataSource);
    const CImageBrowserItemBridgeFactory factory = m_Factory;
    // The new index serves as the item's node handle, as CDirectoryTree's item handles are item
    // indexes.
    void* folder = tree->GetParentNode(Handle(node));
    // The new item's folder is shown afresh: its up and folder cells, then its own items without
    // recursion, then the new one is selected.
    RemoveAll();
    AddAllFoldersInTreeNode(tree, folder);
    AddAllItemsInTreeNode(factory, tree, folder, false);
    SetCurSel(node);
}

void CImageBrowser::DoBrowsAssetDependencies() {
    const int listIndex = CFileListList::Instance().GetListIndexOfArray(m_pDataSource);
    const uintptr_t node = GetCurSel();
    // Needs both the list's place in the file-list list and a selected cell.
    if (listIndex < 0 || node == kNoNode)
        return;
    CAssetDependencyBrowserWindow* window = new CAssetDependencyBrowserWindow(this);
    window->SelectedNewTargetAsset(unsigned(listIndex), unsigned(node));
    CJWindow* frameWindow = GetParent() ? GetParent() : this;
    // The dependency window goes to the grid's grandparent, else its parent, else the grid itself,
    // as that window's first child.
    CJWindow* host = frameWindow->GetParent() ? frameWindow->GetParent() : frameWindow;
    host->AddChildAsFirst(window, kWinPosKeep);
}
