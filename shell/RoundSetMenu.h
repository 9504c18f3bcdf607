#pragma once
// The round-set menu: every round set with its rounds and how far the current
// player got, the player's choice made the active set; a player's own set can
// be deleted, more sets fetched from the channel's web page, and, from the
// level editor, a new set made with the new-set dialog.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/TypedDynamicList.h"
#include "windows/FrameWindow.h"
#include "windows/MenuWindow.h"

class CCommand;
class CJButton;
class CJEdit;
class CJHeader;
class CJListBox;
class CJStatic;
class CVirtualTree;

// The list's order: lower sort rank first in either direction, then the column.
int ListItemCompare(int column, const CJString& a, const CJString& b, CVirtualTree* source, void* nodeA,
                    void* nodeB);

class CSelectRoundSetMenu : public CMenuWindow {
public:
    // The pages a choice goes on to; the menus that own them install them.
    typedef CMenuWindow* (*CPageMaker)(const CJWindow* parent);
    // Each answers the maker it replaces.
    static CPageMaker   SetNewGameMenuMaker(CPageMaker maker)       { return Swap(s_NewGameMenu, maker); }
    static CPageMaker   SetResumeGameMenuMaker(CPageMaker maker)    { return Swap(s_ResumeGameMenu, maker); }

                        CSelectRoundSetMenu(const CJWindow* parent, bool withNewButton);
                        ~CSelectRoundSetMenu() override;

    void                SetRoundChangedCommand(CCommand* command);  // owned; runs in place of the next page
    bool                ParentNotify(CJWindow* child, CNotifyMessage message) override;

    void                FillList();
    void                SelectionMade();
    void                DoShowNewRoundSetOptions();
    void                NewRoundSetWasAdded();
    void                ConfirmDeleteRoundSet();
    void                DeleteRoundSet();
    void                DoGoOnLine();

    CJListBox*          GetList() const                 { return m_pList; }
    CJHeader*           GetHeader() const               { return m_pHeader; }
    const CTypedDynamicList<unsigned>& GetItems() const { return m_Items; }
    CJButton*           GetSelectButton() const         { return m_pSelect; }
    CJButton*           GetNewButton() const            { return m_pNew; }
    CJButton*           GetDeleteButton() const         { return m_pDelete; }
    CJButton*           GetWebButton() const            { return m_pWeb; }
    const CJString&     GetWebAddress() const           { return m_WebAddress; }
    int                 GetSelectedSet() const;         // the selected line's set; -1 none

private:
    void                SelectLineOfSet(uint32_t set);  // the last line when no line holds it

    CTypedDynamicList<unsigned> m_Items;                // the lines; data: round-set list index
    CJHeader*           m_pHeader;
    CJListBox*          m_pList;
    CJString            m_WebButtonText;
    CJString            m_WebToolTip;
    CJString            m_WebAddress;
    CJButton*           m_pSelect;
    CJButton*           m_pNew;                         // null unless asked for
    CJButton*           m_pDelete;
    CJButton*           m_pWeb;
    CCommand*           m_pRoundChangedCommand;         // owned; null by default

    static CPageMaker   Swap(CPageMaker& slot, CPageMaker maker)    { CPageMaker was = slot; slot = maker; return was; }
    static CPageMaker   s_NewGameMenu;
    static CPageMaker   s_ResumeGameMenu;
};

// Names and makes a player's own round set of ten "Template" rounds.
class CNewRoundSetDialog : public CJFrameWindow {
public:
    static constexpr const char* kRefusedCharacters = "/\\:;*?\"><|";

                        CNewRoundSetDialog(const CJWindow* parent, CCommand* command);  // the command owned
                        ~CNewRoundSetDialog() override;

    bool                KeyDown(unsigned int key) override;
    bool                ParentNotify(CJWindow* child, CNotifyMessage message) override;
    bool                DoSave();                       // the name checked; false: the dialog stays
    bool                DoSave(const CJString& path);   // makes, lists and saves the set

    CJEdit*             GetNameEdit() const             { return m_pName; }
    CJButton*           GetSaveButton() const           { return m_pSave; }
    CJButton*           GetCancelButton() const         { return m_pCancel; }

private:
    CJStatic*           m_pLabel;
    CJEdit*             m_pName;
    CJButton*           m_pSave;
    CJButton*           m_pCancel;
    CCommand*           m_pCommand;                     // owned
};
