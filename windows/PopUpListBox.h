#pragma once
// The drop-down of a combo box: a modal list box added in front of the root
// window, below the combo box or above it when it does not fit. Its notices go
// to the combo box. Choosing a line (a click on a leaf, Return or F4) closes
// it keeping the choice; Escape, a press outside it or losing the activation
// closes it too, the first two bringing the old choice back (losing the
// activation only hides it: it leaves the tree at the root's next update).
// Opening a folder widens it to its widest line, kept inside the screen.

#include <cstdint>

#include "windows/ListBox.h"

class CJComboBox;

class CJPopUpListBox : public CJListBox {
public:
    enum : uint32_t { kTreeRows = 20, kArrayRows = 14, kFolderRowsBonus = 30 };

                            CJPopUpListBox(const CJWindow* parent, CJComboBox* combo, CVirtualTree* items,
                                           const CListFilter* filter);
                            CJPopUpListBox(const CJWindow* parent, CJComboBox* combo, CVirtualArray* items,
                                           const CListFilter* filter);
                            ~CJPopUpListBox() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    void                    ActiveMessage(unsigned int active) override;
    bool                    NotifyParent(CNotifyMessage message) override;
    void                    Expand(unsigned int line) override;

    void                    JPopUpListBoxCommonConstructor();
    CJComboBox*             GetComboBox() const                 { return m_pComboBox; }
    void                    ForgetComboBox()                    { m_pComboBox = nullptr; }

protected:
    void                    PlaceUnderCombo(bool checkTop);
    void                    Choose();                   // the selection kept, the combo box told
    void                    Cancel();                   // the old selection back

    CJComboBox*             m_pComboBox;                // not owned
    uint32_t                m_Expanding;
};
