#pragma once
// The round-set editor: the rounds of the active round set listed with their
// number, checkpoint mark, name, environment and validation errors, for the
// level designer to open, reorder, insert, delete, copy and paste. The level
// editor opens it, modal, after saving the round it edits; the set is saved
// when the window closes.

#include <cstdint>

#include "foundation/TypedDynamicList.h"
#include "windows/FrameWindow.h"

class CBrickLayout;
class CJButton;
class CJHeader;
class CJListBox;
class CRoundSet;

class CRoundSetEditorWindow : public CJFrameWindow {
public:
    explicit                CRoundSetEditorWindow(const CJWindow* parent);     // "Rounds"
                            ~CRoundSetEditorWindow() override;                  // saves the active set

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    bool                    KeyDown(unsigned int key) override;     // Escape closes the window

    void                    AddColumns();
    void                    FillList();
    void                    Swap(unsigned int a, unsigned int b);
    void                    DoEdit();
    void                    DoMoveUp();
    void                    DoMoveDown();
    void                    DoNew();
    void                    DoDelete();
    void                    DoCopy();
    void                    DoCopyAll();
    void                    DoPaste();

    // One row's text: number, checkpoint mark, name, environment and, with
    // the errors shown, what the round's validation finds ("none" for nothing).
    static CJString         RowText(CRoundSet* set, uint32_t index, bool showErrors);
    static CJString         ErrorText(CRoundSet* set, uint32_t index);

    CJListBox*              GetList() const             { return m_pList; }
    CJHeader*               GetHeader() const           { return m_pHeader; }
    const CTypedDynamicList<unsigned int>& GetRows() const  { return m_Rows; }
    CJButton*               GetButton(uint32_t i) const { return i < kButtonCount ? m_pButtons[i] : nullptr; }
    bool                    IsWriteable() const         { return m_Writeable; }
    int                     GetSelectedRound() const;   // -1: no row selected

    static CRoundSetEditorWindow* GetOpen()             { return sm_pOpen; }    // null: none open

    enum : uint32_t { kNameColumn = 2 };
    enum : uint32_t { kEdit, kMoveUp, kMoveDown, kInsert, kDelete, kCopy, kCopyAll, kPaste, kButtonCount };

private:
    void                    SelectRound(uint32_t index);    // notifies the parent

    CTypedDynamicList<unsigned int> m_Rows;             // the row texts; data: round index
    CJHeader*               m_pHeader;
    CJListBox*              m_pList;
    CJButton*               m_pButtons[kButtonCount];
    bool                    m_Writeable;
    bool                    m_ShowErrors;

    static CRoundSetEditorWindow* sm_pOpen;             // the latest one opened that still lives
};
