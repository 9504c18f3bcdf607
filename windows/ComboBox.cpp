/*
 * Shows a one-line list box with a down button at its right and opens a pop-up list box over it
 * for choosing. Every constructor runs CommonStart, creates the display list, then runs
 * CommonFinish, in that order, because the list's width is worked out from the button that
 * CommonStart makes. The down button, F4, the arrow keys or, for a pop-up menu, a click on the
 * list open the pop-up, which copies the display list's source, filter, sort and selection. A
 * choice in the pop-up comes back through ParentNotify. The selection saved when the pop-up opened
 * is put back if it closes without keeping its own.
 */
#include "windows/ComboBox.h"

#include "drawing/Font.h"
#include "foundation/VirtualArray.h"
#include "framework/EventPump.h"
#include "windows/Button.h"
#include "windows/PopUpListBox.h"

namespace {

// The down button's title, as a null-terminated UTF-16 string of one character.
const unsigned short kDownTriangle[2] = {0x25BC, 0};

} // namespace

CJComboBox::CJComboBox(const CJWindow* parent, CVirtualArray* items, unsigned int width, const CListFilter* filter)
    : CJWindow(parent) {
    InitializeComboBox(nullptr, items, width, filter);
}

CJComboBox::CJComboBox(const CJWindow* parent, CJButton* downButton, CVirtualArray* items, unsigned int width,
                       const CListFilter* filter)
    : CJWindow(parent) {
    InitializeComboBox(downButton, items, width, filter);
}

CJComboBox::CJComboBox(const CJWindow* parent, CVirtualTree* items, unsigned int width, const CListFilter* filter)
    : CJWindow(parent) {
    CommonStart(nullptr, width);
    // A font unit of zero or less would divide by zero, so 1 is used instead; the list is given at
    // least one unit. Example: width 20 with an 8-pixel unit is 160 pixels, and the default button
    // still has width 0 here, so listWidth is 20.
    const int unit = GetFontUnit() > 0 ? GetFontUnit() : 1;
    const int listWidth = (int(m_RequestedWidth) - m_pDownButton->GetWidth()) / unit;
    m_pDisplayList = new CJListBox(this, items, filter, unsigned(listWidth > 0 ? listWidth : 1), CJListBox::kSorted);
    CommonFinish();
}

void CJComboBox::InitializeComboBox(CJButton* button, CVirtualArray* items, unsigned int width,
                                    const CListFilter* filter) {
    CommonStart(button, width);
    const int unit = GetFontUnit() > 0 ? GetFontUnit() : 1;
    const int listWidth = (int(m_RequestedWidth) - m_pDownButton->GetWidth()) / unit;
    m_pDisplayList = new CJListBox(this, items, filter, unsigned(listWidth > 0 ? listWidth : 1), CJListBox::kSorted);
    CommonFinish();
}

// Tree and array constructors share this. The button is made untargetable, so only the list takes
// the focus.
void CJComboBox::CommonStart(CJButton* button, unsigned int width) {
    m_pDisplayList = nullptr;
    m_pPopUpList = nullptr;
    m_IsAPopUpMenu = 0;
    m_ReturnActivates = 0;
    m_SelectionBeforePopUp = 0;
    SetMargin(0);
    SetTargetable(true);
    SetAlwaysFramed(true);
    m_RequestedWidth = width * uint32_t(GetFontUnit());
    m_pDownButton = button ? button : CreateDownButton(this);
    m_pDownButton->SetTargetable(false);
    m_pDownButton->SetAlwaysFramed(false);
}

void CJComboBox::CommonFinish() {
    CJListBox* const list = m_pDisplayList;
    list->SetTargetable(false);
    list->SetAlwaysFramed(false);
    list->SetSingleLineDisplay(true);
    list->SetToolTipFollowsSelection(true);
    // The list is added first so that the button can then be placed right of it.
    CJWindow::AddChild(list, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // The button as tall as the one-line list, square.
    const int height = list->GetItemHeight() + 2 * list->GetTopBoarderHeight();
    // The button is made square at the list's one-line height. Example: items 14 high with 2-pixel
    // borders give 18, so a zero-width default button becomes 18 by 18, and a supplied button of
    // another height is resized too.
    if (m_pDownButton->GetWidth() <= 0 || m_pDownButton->GetHeight() != height)
        m_pDownButton->SetSize(height, height);
    CJWindow::AddChild(m_pDownButton, kWinPosRightOf, list, -1, 0, 0);
    FixWidth();
    CJWindow::ActivateChild(list);
}

// The pointer is cleared before the delete so the forwarders below skip the list. Keeping the
// selection means ClosePopUp makes no SetCurSel call on the deleted list.
CJComboBox::~CJComboBox() {
    CJListBox* const list = m_pDisplayList;
    m_pDisplayList = nullptr;
    delete list;
    ClosePopUp(true);
}

CJButton* CJComboBox::CreateDownButton(const CJWindow* parent) {
    CJString title;
    title.SetUnicode(kDownTriangle);
    CJButton* const button = new CJButton(parent, title, nullptr);
    // Zero size leaves the sizing to CommonFinish.
    button->SetSize(0, 0);
    return button;
}

CJButton* CJComboBox::CreateDownButton(const CJWindow* parent, const char* title) {
    return new CJButton(parent, title, nullptr);
}

// ---- Forwarded to the display list ------------------------------------------------------------------

void CJComboBox::SetTitle(const CJString& title) {
    // Before the list exists, the title belongs to the window itself.
    if (m_pDisplayList)
        m_pDisplayList->SetTitle(title);
    else
        CJWindow::SetTitle(title);
}

const char* CJComboBox::GetTitleASCII() const {
    return m_pDisplayList ? m_pDisplayList->GetTitleASCII() : CJWindow::GetTitleASCII();
}

const CJString& CJComboBox::GetTitleJ() const {
    return m_pDisplayList ? m_pDisplayList->GetTitleJ() : CJWindow::GetTitleJ();
}

// Whichever child is asked for, only the list is activated.
void CJComboBox::ActivateChild(CJWindow*) {
    if (m_pDisplayList)
        CJWindow::ActivateChild(m_pDisplayList);
}

int CJComboBox::GetCurSel() const { return m_pDisplayList ? m_pDisplayList->GetCurSel() : -1; }

uintptr_t CJComboBox::GetCurSelItem() const {
    // With no list, the answer has every bit set.
    return m_pDisplayList ? m_pDisplayList->GetItemsOriginalItemNumber(m_pDisplayList->GetSelectedLine())
                          : ~uintptr_t(0);
}

CJString CJComboBox::GetCurSelString() const {
    return m_pDisplayList ? m_pDisplayList->GetCurSelString() : CJString();
}

CVirtualTree* CJComboBox::GetDataSource() const {
    return m_pDisplayList ? m_pDisplayList->GetDataSource() : nullptr;
}

void CJComboBox::SetDataSource(CVirtualTree* items, const CListFilter* filter) {
    // If the pop-up is open, it gets the same source, so its original item numbers still match the
    // display list's.
    m_pDisplayList->SetDataSource(items, filter, false);
    if (m_pPopUpList)
        m_pPopUpList->SetDataSource(items, filter, false);
}

void CJComboBox::SetDataSource(CVirtualArray* items, const CListFilter* filter) {
    m_pDisplayList->SetDataSource(items, filter);
    if (m_pPopUpList)
        m_pPopUpList->SetDataSource(items, filter);
}

void CJComboBox::SetCurSel(uintptr_t item, CNotifyParentOption option) { m_pDisplayList->SetCurSel(item, option); }
void CJComboBox::Refresh() { m_pDisplayList->Refresh(); }

void CJComboBox::FixWidth() {
    // The list picks its width, and the button is placed beside it again.
    m_pDisplayList->FixWidth();
    m_pDownButton->Position(kWinPosRightOf, m_pDisplayList, -1, 0, 0);
}

void CJComboBox::SetIsAPopUpMenu(bool menu) {
    m_IsAPopUpMenu = menu ? 1 : 0;
    // A menu's list is not limited to a single line.
    m_pDisplayList->SetSingleLineDisplay(!menu);
}

void CJComboBox::SetSortOption(CJListBox::CSortOption sort) {
    m_pDisplayList->SetSortOption(sort);
    if (m_pPopUpList)
        m_pPopUpList->SetSortOption(sort);
}

void CJComboBox::SetPos(const CRect* rect) {
    CJWindow::SetPos(rect);
    if (!m_pDisplayList || !m_pDownButton)
        return;
    // The button is pinned to the right edge at full height, and the list fills the rest plus one
    // pixel, at one line's height. Example: width 120 with an 18-wide button puts the button at x
    // 102 and makes the list 103 wide; widths of 4 or less are left alone.
    const int buttonWidth = m_pDownButton->GetWidth();
    if (m_pDownButton->GetPos().left != GetWidth() - buttonWidth)
        m_pDownButton->SetXPos(GetWidth() - buttonWidth);
    const int width = GetWidth() - buttonWidth + 1;
    if (width > 4 && m_pDisplayList->GetWidth() != width)
        m_pDisplayList->SetSize(width, m_pDisplayList->GetItemHeight() + 2 * m_pDisplayList->GetTopBoarderHeight());
    if (m_pDownButton->GetPos().top != 0 || m_pDownButton->GetHeight() != GetHeight())
        m_pDownButton->SetPosAndSize(m_pDownButton->GetPos().left, 0, buttonWidth, GetHeight());
}

// ---- The pop-up -------------------------------------------------------------------------------------

void CJComboBox::PopUp() {
    // Only one pop-up is open at a time.
    if (m_pPopUpList || !m_pDisplayList)
        return;
    // This is saved so that ClosePopUp(false) can put it back.
    m_SelectionBeforePopUp = GetCurSelItem();
    CVirtualTree* const source = m_pDisplayList->GetDataSource();
    CVirtualArray* const array = source ? source->GetVirtualArray() : nullptr;
    // A flat list shown through the display list's own bridge opens as a flat list.
    const bool flat = array && m_pDisplayList->ShowsFlatList();
    CJPopUpListBox* popUp = flat ? new CJPopUpListBox(this, this, array, nullptr)
                                 : new CJPopUpListBox(this, this, source, nullptr);
    m_pPopUpList = popUp;
    popUp->SetSortOption(m_pDisplayList->GetSortOption());
    // Whichever constructor made it, the pop-up then takes the display list's tree and filter.
    popUp->SetDataSource(source, m_pDisplayList->GetFilter(), false);
    // The parent is not notified of this, since nothing has been chosen yet.
    popUp->SetCurSel(m_SelectionBeforePopUp, kDoNotNotifyParent);
    popUp->CenterSelection();
}

void CJComboBox::ClosePopUp(bool keepSelection) {
    if (!m_pPopUpList)
        return;
    // The pointer is cleared and the pop-up unlinked before Destroy, so the pop-up no longer
    // points back while it is destroyed.
    CJPopUpListBox* const popUp = m_pPopUpList;
    m_pPopUpList = nullptr;
    popUp->ForgetComboBox();
    popUp->Destroy();
    // On a cancel, the old selection is restored and the parent is told of the change.
    if (!keepSelection && m_pDisplayList)
        m_pDisplayList->SetCurSel(m_SelectionBeforePopUp, kNotifyParentOfChange);
}

// Only the current pop-up is forgotten; a call from another one is ignored.
void CJComboBox::ForgetPopUp(const CJPopUpListBox* popUp) {
    if (m_pPopUpList == popUp)
        m_pPopUpList = nullptr;
}

// ---- Input ------------------------------------------------------------------------------------------

bool CJComboBox::MouseDown(CMouseButtonNumber button, CPoint* position) {
    // A pop-up menu opens on a left click inside the list's visible area instead of passing the
    // click on.
    if (m_IsAPopUpMenu && button == kMouseButtonLeft && m_pDisplayList &&
        m_pDisplayList->GetVisibleScreenRect().PtInRect(position)) {
        PopUp();
        return true;
    }
    return CJWindow::MouseDown(button, position);
}

bool CJComboBox::MouseUp(CMouseButtonNumber button, CPoint* position) {
    // The base class runs first so that the button sees its release and latches WasPressed; that
    // call then consumes the latch.
    const bool taken = CJWindow::MouseUp(button, position);
    if (m_pDownButton && m_pDownButton->WasPressed()) {
        PopUp();
        return true;
    }
    return taken;
}

bool CJComboBox::KeyDown(unsigned int key) {
    if (!m_pPopUpList) {
        switch (key) {
        case kKeyF4:
            PopUp();
            return true;
        case kKeyUp:
        case kKeyDown:
            PopUp();
            // The key is passed to the new pop-up, so the first arrow press already moves its
            // selection.
            if (m_pPopUpList)
                m_pPopUpList->KeyDown(key);
            return true;
        case kKeyReturn:
            if (m_ReturnActivates) {
                NotifyParent(kNotifyActivated);
                return true;
            }
            break;
        default:
            break;
        }
        return CJWindow::KeyDown(key);
    }
    // Return accepts the pop-up's line and gives the focus back to the list.
    if (key == kKeyReturn) {
        ClosePopUp(true);
        CJWindow::ActivateChild(m_pDisplayList);
        return true;
    }
    return CJWindow::KeyDown(key);
}

bool CJComboBox::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (!child)
        return CJWindow::ParentNotify(child, message);
    // The list's messages go up as the combo box's own.
    if (child == m_pDisplayList)
        return NotifyParent(message);
    if (m_pPopUpList && child == m_pPopUpList) {
        // The pop-up's choice is copied to the display list, which notifies the parent; other
        // children's messages are swallowed.
        if (m_pDisplayList)
            m_pDisplayList->SetCurSel(
                m_pPopUpList->GetItemsOriginalItemNumber(m_pPopUpList->GetSelectedLine()), kNotifyParentOfChange);
        return true;
    }
    return false;
}

// ---- The pop-up menu --------------------------------------------------------------------------------

CJPopUpMenu::CJPopUpMenu(const CJWindow* parent, CVirtualArray* items, unsigned int width, const CListFilter* filter)
    : CJComboBox(parent, items, width, filter) {
    // This is set after the base constructor, because it needs the display list that constructor
    // makes.
    SetIsAPopUpMenu(true);
}

CJPopUpMenu::CJPopUpMenu(const CJWindow* parent, CVirtualTree* items, unsigned int width, const CListFilter* filter)
    : CJComboBox(parent, items, width, filter) {
    SetIsAPopUpMenu(true);
}
