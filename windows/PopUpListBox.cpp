/*
 * The drop-down list of a combo box. Each constructor builds the list box, makes it modal and
 * opaque, and sizes it in rows. It then calls PlaceUnderCombo, which adds the list to the root
 * window, places it below or above the combo box and activates it. Clicks, keys and a loss of
 * activation end in Choose, Cancel or a marked close, and each path has the combo box drop its
 * link to this list.
 */
#include "windows/PopUpListBox.h"

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "foundation/VirtualArray.h"
#include "framework/EventPump.h"
#include "images/Frame.h"
#include "windows/ComboBox.h"

CJPopUpListBox::CJPopUpListBox(const CJWindow* parent, CJComboBox* combo, CVirtualTree* items,
                               const CListFilter* filter)
    : CJListBox(parent, items, filter, 999999, kSorted), m_pComboBox(combo), m_Expanding(0) {
    JPopUpListBoxCommonConstructor();
    uint32_t rows = GetNumLines();
    // With folders, and an item array that is missing or longer than kAutoExpandItems, 30 more
    // rows are asked for; the cap below still applies. Example: 5 lines become 35, capped at 20.
    if (GetHasFolders()) {
        CVirtualArray* const array = items ? items->GetVirtualArray() : nullptr;
        if (!array || array->GetNumItems() > kAutoExpandItems)
            rows = GetNumLines() + kFolderRowsBonus;
    }
    SetHeightInItems(rows < kTreeRows ? rows : kTreeRows);
    PlaceUnderCombo(true);
}

CJPopUpListBox::CJPopUpListBox(const CJWindow* parent, CJComboBox* combo, CVirtualArray* items,
                               const CListFilter* filter)
    : CJListBox(parent, items, filter, 999999, kSorted), m_pComboBox(combo), m_Expanding(0) {
    JPopUpListBoxCommonConstructor();
    const uint32_t rows = GetNumLines();
    // Example: 30 lines show 14 rows; 6 lines show 6.
    SetHeightInItems(rows < kArrayRows ? rows : kArrayRows);
    PlaceUnderCombo(false);
}

void CJPopUpListBox::JPopUpListBoxCommonConstructor() {
    SetTransparentBackgroundFlag(false);
    SetModalFlag(true);
    m_Expanding = 0;
}

CJPopUpListBox::~CJPopUpListBox() {
    if (m_pComboBox)
        m_pComboBox->ForgetPopUp(this);
}

void CJPopUpListBox::PlaceUnderCombo(bool checkTop) {
    // The scroll bar takes its room beside the lines, not from them.
    if (m_pScrollBar && !m_ExternalScrollBar)
        SetWidth(GetWidth() + m_pScrollBar->GetWidth());
    CJWindow* const root = m_pComboBox ? m_pComboBox->GetRootParent() : GetRootParent();
    root->AddChild(this, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, 0);
    if (m_pComboBox) {
        const CRect& combo = m_pComboBox->GetScreenRect();
        const CRect& rootRect = root->GetScreenRect();
        int x = combo.left - rootRect.left;
        int y = combo.bottom - rootRect.top;
        // Example: root 480 high, combo from 430 to 450, list 100 high: 450 plus 100 overruns, so
        // the list opens above at 330. Only the tree list is pinned to the root's bottom when even
        // that lies above the top.
        if (y + GetHeight() > root->GetHeight()) {
            y = combo.top - rootRect.top - GetHeight();
            if (checkTop && y < 0)
                y = root->GetHeight() - GetHeight();
        }
        // Kept inside the root horizontally: pulled left from the right edge first, then never
        // past the left edge.
        if (x + GetWidth() > root->GetWidth())
            x = root->GetWidth() - GetWidth();
        if (x < 0)
            x = 0;
        SetXYPos(x, y);
    }
    root->ActivateChild(this);
}

void CJPopUpListBox::Draw(COffsetClippedProxyFrame* frame) {
    if (!GetTransparentBackgroundFlag()) {
        CRect area;
        frame->GetClippingRect(&area);
        TileCurrentBackground(frame, area, area, true);     // nothing under the list shows through
    }
    DrawList(frame, kShadeRaised);
}

bool CJPopUpListBox::NotifyParent(CNotifyMessage message) {
    return m_pComboBox ? m_pComboBox->ParentNotify(this, message) : false;
}

void CJPopUpListBox::ActiveMessage(unsigned int active) {
    CJWindow::ActiveMessage(active);
    // While Expand runs, losing the activation does not close the list.
    if (active || m_Expanding || !m_pComboBox)
        return;
    // Losing the activation keeps the choice. The root is in the middle of
    // reordering its children, so the window only leaves the tree at its
    // next update; until then it neither shows nor holds the input.
    m_pComboBox->ForgetPopUp(this);
    m_pComboBox = nullptr;
    m_Visible = false;
    SetModalFlag(false);
    MarkForClose();
}

void CJPopUpListBox::Choose() {
    // The combo box is held in a local, and after ClosePopUp nothing of this list is read.
    CJComboBox* const combo = m_pComboBox;
    if (!combo)
        return;
    combo->ClosePopUp(true);
    if (CJWindow* parent = combo->GetParent())
        parent->ActivateChild(combo);
    // Only a choice sends this notice to the combo box; Cancel does the rest without it.
    combo->NotifyParent(kNotifyActivated);
}

void CJPopUpListBox::Cancel() {
    CJComboBox* const combo = m_pComboBox;
    if (!combo)
        return;
    combo->ClosePopUp(false);
    if (CJWindow* parent = combo->GetParent())
        parent->ActivateChild(combo);
}

bool CJPopUpListBox::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (m_VisibleScreenRect.PtInRect(position))
        return CJListBox::MouseDown(button, position);
    Cancel();
    return true;
}

bool CJPopUpListBox::MouseUp(CMouseButtonNumber button, CPoint* position) {
    // Read before CJWindow::MouseUp runs, so it shows whether the left press was captured by this
    // list.
    const bool pressedHere = (m_CapturedButtons & (1u << kMouseButtonLeft)) != 0;
    const bool taken = CJWindow::MouseUp(button, position);
    if (button != kMouseButtonLeft || !pressedHere || !m_VisibleScreenRect.PtInRect(position) ||
        m_Selection >= m_Lines.GetCount())
        return taken;
    // A folder line opens or closes on release; only a leaf is chosen.
    if (m_Lines[m_Selection].m_HasChildren) {
        if (m_Lines[m_Selection].m_Expanded)
            Collapse(m_Selection);
        else
            Expand(m_Selection);
        return true;
    }
    Choose();
    return true;
}

bool CJPopUpListBox::KeyDown(unsigned int key) {
    // Without a valid selection, Return and F4 go on to the list box.
    if ((key == kKeyF4 || key == kKeyReturn) && m_Selection < m_Lines.GetCount()) {
        Choose();
        return true;
    }
    if (key == kKeyEscape) {
        Cancel();
        return true;
    }
    return CJListBox::KeyDown(key);
}

void CJPopUpListBox::Expand(unsigned int line) {
    // The old flag is put back at the end, so a nested call leaves the outer call's guard in
    // place.
    const uint32_t expanding = m_Expanding;
    m_Expanding = 1;
    CJListBox::Expand(line);
    CalculateMaxItemWidth();
    FixWidth();
    if (m_pScrollBar && !m_ExternalScrollBar)
        SetWidth(GetWidth() + m_pScrollBar->GetWidth());
    if (CJWindow* root = GetParent()) {
        // Example: root 640 wide, list from 400 to 700: the overrun of 60 moves it to 340; it
        // never moves left of 0.
        const int overrun = m_Pos.right - root->GetWidth();
        if (overrun > 0)
            SetXPos(m_Pos.left - overrun > 0 ? m_Pos.left - overrun : 0);
    }
    m_Expanding = expanding;
}
