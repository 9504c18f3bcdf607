#pragma once
// The combo box: the current choice of a list shown in one line (a one-line
// list box without icons, with a blinking caret after the typed text) and a
// down button at its right. The button, F4 or an arrow key opens a
// CJPopUpListBox below it (above when it does not fit), floating in front of
// the whole window tree; moving in the pop-up changes the choice at once,
// Escape or a press outside it brings the old choice back. CJPopUpMenu is a
// combo box whose one-line display itself opens the list when pressed.

#include <cstdint>

#include "windows/JWindow.h"
#include "windows/ListBox.h"

class CJButton;
class CJPopUpListBox;
class CListFilter;
class CVirtualArray;
class CVirtualTree;

class CJComboBox : public CJWindow {
public:
                            CJComboBox(const CJWindow* parent, CVirtualArray* items, unsigned int width,
                                       const CListFilter* filter);
                            CJComboBox(const CJWindow* parent, CJButton* downButton, CVirtualArray* items,
                                       unsigned int width, const CListFilter* filter);
                            CJComboBox(const CJWindow* parent, CVirtualTree* items, unsigned int width,
                                       const CListFilter* filter);
                            ~CJComboBox() override;    // the display list first, then the pop-up

    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    void                    ActivateChild(CJWindow* child) override;   // always the display list
    void                    SetTitle(const CJString& title) override;  // these three: the display list's
    const char*             GetTitleASCII() const override;
    const CJString&         GetTitleJ() const override;
    void                    SetPos(const CRect* rect) override;
    using CJWindow::SetTitle;

    virtual int             GetCurSel() const;
    // The selected item as the list knows it: an index for a flat list, the
    // node of a tree (which an int cannot hold); all bits set for none.
    uintptr_t               GetCurSelItem() const;
    virtual CJString        GetCurSelString() const;
    virtual CJButton*       CreateDownButton(const CJWindow* parent);  // labelled with U+25BC
    virtual CJButton*       CreateDownButton(const CJWindow* parent, const char* title);
    // Hooks for subclasses; nothing here.
    virtual void*           PrintText(COffsetClippedProxyFrame*, int, int, const char*)    { return nullptr; }
    virtual void*           FindPrintedItem(const char*) const  { return nullptr; }
    virtual void*           FindPrintedItemContaining(const char*, unsigned int*) const    { return nullptr; }
    virtual void*           FindPrintedItemContaining(const char*, unsigned int*, bool) const  { return nullptr; }

    void                    InitializeComboBox(CJButton* button, CVirtualArray* items, unsigned int width,
                                               const CListFilter* filter);
    void                    PopUp();
    void                    ClosePopUp(bool keepSelection);
    void                    SetDataSource(CVirtualTree* items, const CListFilter* filter);
    void                    SetDataSource(CVirtualArray* items, const CListFilter* filter);
    CVirtualTree*           GetDataSource() const;
    void                    SetCurSel(uintptr_t item, CNotifyParentOption option);
    void                    Refresh();
    void                    FixWidth();
    void                    SetIsAPopUpMenu(bool menu);
    bool                    GetIsAPopUpMenu() const             { return m_IsAPopUpMenu != 0; }
    void                    SetSortOption(CJListBox::CSortOption sort);
    void                    SetReturnActivates(bool on)         { m_ReturnActivates = on ? 1 : 0; }

    CJListBox*              GetDisplayList() const              { return m_pDisplayList; }
    CJPopUpListBox*         GetPopUpList() const                { return m_pPopUpList; }
    CJButton*               GetDownButton() const               { return m_pDownButton; }
    int                     GetSelectionBeforePopUp() const     { return int(intptr_t(m_SelectionBeforePopUp)); }
    void                    ForgetPopUp(const CJPopUpListBox* popUp);  // the pop-up going away by itself

protected:
    void                    CommonStart(CJButton* button, unsigned int width);
    void                    CommonFinish();

    CJListBox*              m_pDisplayList;             // owned (a child)
    CJPopUpListBox*         m_pPopUpList;               // owned; a child of the root while open
    CJButton*               m_pDownButton;              // a child
    uint32_t                m_RequestedWidth;           // pixels
    uint32_t                m_IsAPopUpMenu;
    uint32_t                m_ReturnActivates;
    uintptr_t               m_SelectionBeforePopUp;     // an item or a tree's node
};

// A combo box whose one-line display opens the list when pressed.
class CJPopUpMenu : public CJComboBox {
public:
                            CJPopUpMenu(const CJWindow* parent, CVirtualArray* items, unsigned int width,
                                        const CListFilter* filter);
                            CJPopUpMenu(const CJWindow* parent, CVirtualTree* items, unsigned int width,
                                        const CListFilter* filter);
};
