/*
 * Menu items and the menus that hold them: items run their command or open a sub-menu, menus lay
 * items out, place sub-menus and close the chain of open menus. Opening an item moves its sub-menu
 * from the closed slot (m_pSubMenu) to the open one (m_pOpenSubMenu) and links the sub-menu back
 * through m_pOpeningItem. Closing reverses this through ReSetSubMenu, so a sub-menu is either
 * owned by its item or living in the window tree, never both. Pull-down menus stack items
 * vertically and are modal, while a bar lays them out horizontally and refuses to close, which
 * stops CloseAll there.
 */
#include "windows/Menu.h"

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "framework/Command.h"
#include "images/Frame.h"
#include "windows/ScreenWindow.h"
#include "windows/WindowCommands.h"

namespace {

enum : unsigned int { kUpKey = 6, kDownKey = 10, kLeftKey = 11, kRightKey = 12, kReturnKey = 13, kEscapeKey = 27 };
enum : unsigned short { kRightPointer = 0x25BA };

// The height of a line of text in the window's font; 0 without one.
int LineHeight(const CJWindow* window) {
    CFont* const font = window->GetFont();
    return font ? font->GetHeightBetweenBottomAndTopLine() : 0;
}

// The title's width in the window's font, or 0 when the window has no font.
int TitleWidth(const CJWindow* window) {
    CFont* const font = window->GetFont();
    return font ? int(font->GetWidth(window->GetTitleJ())) : 0;
}

// Left and right buttons both work items; any other button is passed over.
bool IsPressButton(CMouseButtonNumber button) {
    return button == kMouseButtonLeft || button == kMouseButtonRight;
}

} // namespace

// ---- Items ------------------------------------------------------------------------------------------

CJMenuItem::CJMenuItem(const CJWindow* menu, CCommand* command)
    : CJWindow(menu), m_Hovered(0), m_pOpenSubMenu(nullptr), m_pCommand(command), m_pSubMenu(nullptr),
      m_SubMenuArrow(0) {
    SetTargetable(true);
    SetWantMouseMoveWhenDisabled(true);
}

// A closed sub-menu is unlinked from this item before Destroy, so ~CJMenu finds no opening item to
// reach back into while this item is being torn down.
CJMenuItem::~CJMenuItem() {
    if (m_pCommand) {
        delete m_pCommand;
        m_pCommand = nullptr;
    }
    if (m_pSubMenu) {
        CJMenu* const closed = m_pSubMenu;
        m_pSubMenu = nullptr;
        closed->m_pOpeningItem = nullptr;
        closed->Destroy();
    }
    if (m_pOpenSubMenu) {                               // stays in the tree, on its own from now on
        m_pOpenSubMenu->m_pOpeningItem = nullptr;
        m_pOpenSubMenu = nullptr;
    }
}

// A null parent gives a null menu, which the callers check.
CJMenu* CJMenuItem::GetMenu() const {
    // Items are made for menus and added to them only.
    return static_cast<CJMenu*>(m_pParent);
}

void CJMenuItem::SetSubMenu(CJMenu* menu, bool arrow) {
    ReSetSubMenu(menu);
    m_SubMenuArrow = arrow ? 1 : 0;
}

// Passing the held menu again keeps it; only a different one destroys the old. When Close hands an
// open sub-menu back, m_pSubMenu is null, the menu becomes the held one and the open slot is
// cleared.
void CJMenuItem::ReSetSubMenu(CJMenu* menu) {
    if (m_pSubMenu && m_pSubMenu != menu) {
        CJMenu* const old = m_pSubMenu;
        m_pSubMenu = nullptr;
        old->m_pOpeningItem = nullptr;
        old->Destroy();
    }
    m_pSubMenu = menu;
    if (m_pOpenSubMenu == menu)
        m_pOpenSubMenu = nullptr;
}

void CJMenuItem::Execute() {
    // The command may close or destroy these menus: nothing is freed before
    // this item is done with it.
    const CDeferredFreeScope scope;
    // Opening a sub-menu: it leaves the closed slot before OpenSubMenu adds it to the tree, so the
    // item never owns a menu that is also a child elsewhere.
    CJMenu* const menu = GetMenu();
    if (m_pSubMenu) {
        CJMenu* const subMenu = m_pSubMenu;
        m_pSubMenu = nullptr;
        m_pOpenSubMenu = subMenu;
        subMenu->m_pOpeningItem = this;
        subMenu->ShowWindow(1, kKeepActivation);
        if (menu)
            menu->OpenSubMenu(this, subMenu);
        // OpenSubMenu adds nothing when the menu has no parent (or there is no menu), so the
        // sub-menu goes back to the closed slot.
        if (!subMenu->GetParent()) {                    // a closed menu has nowhere to open it: kept
            subMenu->m_pOpeningItem = nullptr;
            m_pOpenSubMenu = nullptr;
            m_pSubMenu = subMenu;
        }
        return;
    }
    // A pull-down hides itself here before the command runs.
    if (menu)
        menu->ExecuteItemPreMessage();
    // A command that cannot run is skipped, but the menus still close.
    if (m_pCommand && m_pCommand->GetCanExecute())
        m_pCommand->Execute();
    CloseAll();
}

bool CJMenuItem::CloseAll() {
    CJMenu* const menu = GetMenu();
    return menu ? menu->CloseAll() : false;
}

void CJMenuItem::AutoSetEnabled() {
    AutoSetEnabledFromCommand(this, m_pCommand);
}

bool CJMenuItem::ActivatedByShortcutMessage() {
    Execute();
    return true;
}

// The item's own shortcut first, then the items of its closed sub-menu, whose enabled state is
// refreshed first so a disabled command is not reached.
bool CJMenuItem::ShortcutKeyDown(unsigned int key) {
    if (CJWindow::ShortcutKeyDown(key))
        return true;
    if (!m_pSubMenu)
        return false;
    m_pSubMenu->AutoSetEnabled();
    return m_pSubMenu->ShortcutKeyDown(key);
}

// A null delta counts as a move.
bool CJMenuItem::MouseMoved(CPoint* position, CPoint* delta, CSequence**) {
    if (m_Targetable && m_VisibleScreenRect.PtInRect(position)) {
        // The screen window asks again after every key with the pointer
        // where it was: a pointer resting on an item leaves the keyboard's
        // choice alone.
        const bool moved = !m_Hovered || !delta || delta->x != 0 || delta->y != 0;
        m_Hovered = 1;
        // ActivateChild makes this the active item, which DrawHighlight needs alongside m_Hovered.
        if (moved && m_pParent)
            m_pParent->ActivateChild(this);
        return true;
    }
    m_Hovered = 0;
    return false;
}

// Only an item with a sub-menu acts on the press; a command item waits for MouseUp. Any left or
// right press is claimed, even off the item.
bool CJMenuItem::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (CJWindow::MouseDown(button, position))
        return true;
    if (!IsPressButton(button))
        return false;
    if (m_pSubMenu && m_Active && m_Targetable && m_Enabled && m_VisibleScreenRect.PtInRect(position))
        Execute();                                      // a sub-menu opens on the press
    return true;
}

bool CJMenuItem::MouseUp(CMouseButtonNumber button, CPoint* position) {
    if (CJWindow::MouseUp(button, position))
        return true;
    if (!IsPressButton(button) || !m_Active || !m_Targetable || !m_Enabled || !m_VisibleScreenRect.PtInRect(position))
        return false;
    Execute();
    return true;
}

// 8-bit frames are darkened through a lookup table, deeper frames filled with a colour.
void CJMenuItem::DrawHighlight(COffsetClippedProxyFrame* frame) {
    if (!m_Active || !m_Hovered)
        return;
    const CRect whole(0, 0, GetVirtualWidth(), GetVirtualHeight());
    if (frame->GetBitDepth() == 8)
        frame->TransBox(&whole, &DarkenTable);
    else
        frame->FillBox(&whole, DarkenColor);
}

void CJMenuItem::Draw(COffsetClippedProxyFrame* frame) {
    CJWindow::Draw(frame);
    if (!m_SubMenuArrow || !m_pFont)
        return;
    CJString arrow;
    arrow << static_cast<unsigned short>(kRightPointer);
    // Right-aligned inside the space around the text: width 100, space 2, arrow 8 wide gives x =
    // 90.
    const int x = GetVirtualWidth() - m_SpaceAroundText - int(m_pFont->GetWidth(arrow));
    m_pFont->Print(frame, x, m_SpaceAroundText, arrow);
}

CJTextMenuItem::CJTextMenuItem(const CJWindow* menu, const char* title, CCommand* command, unsigned int hotKey)
    : CJMenuItem(menu, command) {
    SetTitleASCII(title);
    if (hotKey == 0)
        return;
    // The title's length before the hot key may append its character, so an index past it shows
    // the character was added.
    const uint32_t length = m_Title.GetLen();
    SetHotKeyAddCharacterToTitleIfNotInTitleAlready(hotKey);
    // 255 marks an item without a hot key index.
    if (m_HotKeyIndex != 255 && m_HotKeyIndex > length) {
        // The key was named after the title: it is typed with the command key.
        const CJString name = m_Title.Mid(m_HotKeyIndex, m_HotKeyLength);
        const int key = GetHotKey();
        CJString shown = m_Title.Mid(0, length);
        shown << " (Ctrl+" << name << ")";
        m_Title = shown;
        // " (Ctrl+" is 7 characters, so the key's name starts at length + 7: "Save" (4) becomes
        // "Save (Ctrl+S)" with the name at index 11.
        SetHotKeyFields(length + 7, name.GetLen(), key);
    }
    FitToTitle();
}

// Title width plus space on both sides, one line high plus space above and below.
void CJTextMenuItem::FitToTitle() {
    SetSize(TitleWidth(this) + 2 * m_SpaceAroundText, LineHeight(this) + 2 * m_SpaceAroundText);
}

void CJTextMenuItem::SetTitle(const CJString& title) {
    CJWindow::SetTitle(title);
    FitToTitle();
}

void CJTextMenuItem::Draw(COffsetClippedProxyFrame* frame) {
    DrawHighlight(frame);
    DrawTitle(frame, m_SpaceAroundText, m_SpaceAroundText, kJustifyLeft);
    CJMenuItem::Draw(frame);
}

CJImageMenuItem::CJImageMenuItem(const CJWindow* menu, CFrame* image, const char* title, CCommand* command)
    : CJMenuItem(menu, command), m_pImage(image) {
    SetTitleASCII(title);
}

void CJImageMenuItem::SetTitle(const CJString& title) {
    CJWindow::SetTitle(title);
    const int space = m_SpaceAroundText;
    int width = TitleWidth(this) + 3 * space, height = LineHeight(this);
    if (m_pImage) {
        width += kImageSize;
        height = height > kImageSize ? height : kImageSize;
    }
    SetSize(width, height + 2 * space);
}

void CJImageMenuItem::Draw(COffsetClippedProxyFrame* frame) {
    DrawHighlight(frame);
    const int space = m_SpaceAroundText;
    if (m_pImage) {
        // The image is blitted at its own size while the layout reserves 32 x 32.
        CRect source(0, 0, int(m_pImage->GetWidth()), int(m_pImage->GetHeight()));
        CRect target(space, space, space + source.right, space + source.bottom);
        frame->Blit(m_pImage, &source, &target, &BlitTrans);
        DrawTitle(frame, kImageSize + 2 * space, space + (kImageSize - LineHeight(this)) / 2, kJustifyLeft);
    } else {
        DrawTitle(frame, 2 * space, space, kJustifyLeft);
    }
    CJMenuItem::Draw(frame);
}

// Made without a menu or command; the 1 pixel width is widened when a pull-down evens its items.
CSeparatorMenuItem::CSeparatorMenuItem() : CJMenuItem(nullptr, nullptr) {
    SetEnabled(false);
    SetTargetable(false);
    SetSize(1, 4);
}

void CSeparatorMenuItem::Draw(COffsetClippedProxyFrame* frame) {
    const CRect whole(0, 0, GetVirtualWidth(), GetVirtualHeight());
    Box3DShade(m_pFont, frame, &whole, m_HighlightColor, m_ShadowColor, kShadeSunk, 15, kShadeNormal);
}

// ---- Menus ------------------------------------------------------------------------------------------

CJMenu::CJMenu(const CJWindow* parent) : CJSolidWindow(parent, CJString("Menu")), m_pOpeningItem(nullptr) {
    m_Margin = 2;
    m_Spacing = 0;
    // Margin 2 keeps items off the raised border drawn in Draw.
    m_SpaceAroundText = 0;                              // this menu's own: later windows keep theirs
}

// Whichever slot of the opening item points here is cleared, open or closed, so the item holds no
// dangling pointer.
CJMenu::~CJMenu() {
    if (m_pOpeningItem) {
        if (m_pOpeningItem->m_pOpenSubMenu == this)
            m_pOpeningItem->m_pOpenSubMenu = nullptr;
        if (m_pOpeningItem->m_pSubMenu == this)
            m_pOpeningItem->m_pSubMenu = nullptr;
        m_pOpeningItem = nullptr;
    }
}

// Chosen by position, not child order: the lowest item, and on the same row the rightmost. Items
// at tops 0 and 20 give the one at 20; no children give null.
CJMenuItem* CJMenu::GetLastItem() const {
    CJWindow* last = nullptr;
    for (CJWindow* child = m_pFirstChild; child; child = child->GetNextSibling()) {
        const CRect& at = child->GetPos();
        if (!last || at.top > last->GetPos().top || (at.top == last->GetPos().top && at.left > last->GetPos().left))
            last = child;
    }
    return static_cast<CJMenuItem*>(last);
}

// A separator is added only after a real item, so none leads the menu or follows another.
void CJMenu::AddSeparator() {
    CJMenuItem* const last = GetLastItem();
    if (!last || last->IsSeparator())
        return;
    AddItem(new CSeparatorMenuItem());
}

void CJMenu::Execute() {
    // The first child is taken as the active item.
    CJMenuItem* const item = static_cast<CJMenuItem*>(m_pFirstChild);
    if (item && item->IsEnabled() && !item->IsSeparator())
        item->Execute();
}

void CJMenu::Draw(COffsetClippedProxyFrame* frame) {
    const CRect whole(0, 0, GetVirtualWidth(), GetVirtualHeight());
    if (!m_TransparentBackground)
        TileCurrentBackground(frame, whole, whole, true);   // a menu never lets what lies under it show
    Box3DShade(m_pFont, frame, &whole, m_HighlightColor, m_ShadowColor, kShadeRaised, 15, kShadeNormal);
    CJWindow::Draw(frame);
}

bool CJMenu::Close() {
    // A menu with no opening item closes the usual way; a sub-menu is detached and returned to its
    // item instead of destroyed.
    if (!m_pOpeningItem)
        return CJSolidWindow::Close();
    CJMenuItem* const item = m_pOpeningItem;
    // Must run while m_pOpeningItem is still set, since the item's slots are what make the menu
    // closed again.
    item->ReSetSubMenu(this);
    if (m_pParent)
        m_pParent->RemoveChild(this);
    m_pOpeningItem = nullptr;
    return true;
}

bool CJMenu::CloseAll() {
    // A menu outside the tree has nothing to close.
    if (!m_pParent)
        return false;
    // Read before Close, which clears it, so the climb can continue through the item's own menu; a
    // bar's Close returns false and ends it.
    CJMenuItem* const item = m_pOpeningItem;
    if (!Close())
        return false;
    return item ? item->CloseAll() : true;
}

bool CJMenu::KeyDown(unsigned int key) {
    if (key == kReturnKey) {
        Execute();
        return true;
    }
    return CJSolidWindow::KeyDown(key);
}

void CJMenu::ActiveMessage(unsigned int active) {
    // Items refresh their enabled state from their commands before the menu becomes active.
    AutoSetEnabled();
    CJSolidWindow::ActiveMessage(active);
}

void CJMenu::GetScreenSize(int* width, int* height) const {
    const CJWindow* screen = GetScreenWindow();
    if (!screen)
        screen = GetRootParent();
    *width = screen->GetWidth();
    *height = screen->GetHeight();
}

void CJMenu::AddSubMenuAt(CJWindow* parent, CJMenu* subMenu, int x, int y) {
    const CRect& origin = parent->GetScreenRect();
    // Screen to parent-client coordinates: parent at screen left 100, origin and scroll 0, x 250
    // becomes 150.
    x += parent->GetScrollX() - origin.left - parent->GetOrigonLeft();
    y += parent->GetScrollY() - origin.top - parent->GetOrigonTop();
    parent->AddChildAsFirst(subMenu, kWinPosClientOffset, nullptr, x, y, kPlacePixels | kPlaceKeepInside);
}

void CJMenu::OpenSubMenu(CJMenuItem* item, CJMenu* subMenu) {
    if (!m_pParent)
        return;
    int screenWidth = 0, screenHeight = 0;
    GetScreenSize(&screenWidth, &screenHeight);
    const CRect& at = item->GetScreenRect();
    const int width = subMenu->GetWidth(), height = subMenu->GetHeight();
    int x = at.right, y = at.top;
    // Screen 640 wide, item right edge 600, sub-menu 120, this menu 100: 720 > 640, so x = 600 -
    // 220 = 380. A negative left keeps x and leaves the fit to the keep-inside placement.
    if (x + width > screenWidth) {                      // no room on the right: left of this menu
        const int left = at.right - (width + GetWidth());
        if (left >= 0)
            x = left;
    }
    // The sub-menu's bottom is aligned with the item's bottom when it would run off the screen.
    if (y + height > screenHeight) {                    // no room below: its bottom on the item's
        const int top = at.top - (height - at.Height());
        if (top >= 0)
            y = top;
    }
    AddSubMenuAt(m_pParent, subMenu, x, y);
}

// ---- The pull-down menu -------------------------------------------------------------------------------

CJPullDownMenu::CJPullDownMenu(const CJWindow* parent) : CJMenu(parent) {
    SetModalFlag(true);
}

void CJPullDownMenu::AddItem(CJMenuItem* item) {
    CJMenuItem* const last = GetLastItem();
    if (!last)
        AddChild(item, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    else
        AddChild(item, kWinPosBelow, last, kNoCoordinate, kNoCoordinate, 0);
    m_pFirstChild->StretchAllToWidestWidth(nullptr, CJustification(0));
}

void CJPullDownMenu::ExecuteItemPreMessage() {
    // Hidden before the command so the command does not act with the pop-up still showing.
    ShowWindow(0, kMoveActivation);
}

bool CJPullDownMenu::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (CJMenu::MouseDown(button, position))
        return true;
    // Being modal, it sees presses anywhere; one outside closes every open menu in the chain.
    if (!m_VisibleScreenRect.PtInRect(position))
        CloseAll();
    return true;                                        // modal: every press is this menu's
}

bool CJPullDownMenu::KeyDown(unsigned int key) {
    switch (key) {
    case kDownKey:      ActivateNextTargetableChild(); return true;
    case kUpKey:        ActivatePrevTargetableChild(); return true;
    case kEscapeKey:    Cancel(); return true;
    default:            return CJMenu::KeyDown(key);
    }
}

// ---- The menu bar -------------------------------------------------------------------------------------

void CJMenuBar::AddItem(CJMenuItem* item) {
    // Each item goes to the right of the last one laid out.
    CJMenuItem* const last = GetLastItem();
    if (!last)
        AddChild(item, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, 0);
    else
        AddChild(item, kWinPosRightOf, last, kNoCoordinate, kNoCoordinate, 0);
}

bool CJMenuBar::MouseDown(CMouseButtonNumber button, CPoint* position) {
    // Every press is claimed whatever the items did with it.
    CJMenu::MouseDown(button, position);
    return true;
}

bool CJMenuBar::KeyDown(unsigned int key) {
    switch (key) {
    case kLeftKey:      ActivatePrevTargetableChild(); return true;
    case kRightKey:     ActivateNextTargetableChild(); return true;
    default:            return CJMenu::KeyDown(key);
    }
}

void CJMenuBar::OpenSubMenu(CJMenuItem* item, CJMenu* subMenu) {
    CJWindow* const root = GetRootParent();
    const CRect& at = item->GetScreenRect();
    int y = at.bottom;
    // Below the item unless it would pass the root's bottom, then above: root 480 high, item 450
    // to 470, sub-menu 100 gives 570 > 480, so y = 350.
    if (y + subMenu->GetHeight() > root->GetHeight())
        y = at.top - subMenu->GetHeight();
    AddSubMenuAt(root, subMenu, at.left, y);
}
