#pragma once
// The list browser ("List Browser"): any registered asset list chosen in a
// combo box, its items shown by folders in a list box below it. "Edit" (or a
// double click, or Return) opens the selected item's object in the object
// editor; "New" opens the list's new-file dialog, proposing the selected
// folder (or the selected item's folder) as the location, and selects the
// item it made. The chosen list is remembered as "Selected List" in the
// window's settings section.

#include <cstdint>

#include "windows/FrameWindow.h"

class CJButton;
class CJComboBox;
class CJListBox;
class CNewFileOptions;
class CVirtualArray;

class CListBrowserWindow : public CJFrameWindow {
public:
    explicit                CListBrowserWindow(const CJWindow* parent);
                            ~CListBrowserWindow() override;     // the new-file options

    bool                    KeyDown(unsigned int key) override;     // Return: Edit; Escape closes
    void                    SetPos(const CRect* rect) override;     // the lists follow the size
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    void                    SetDataSource();            // the list the list choice shows
    void                    Edit();                     // the selected item's object to the object editor
    bool                    CanANewItemBeAdded();       // the list makes new-file options
    void                    DoOpenNewItemOptionsDialog();
    void                    DoCreateNewFromOptions();   // the dialog's save command

    CJComboBox*             GetListChoice() const       { return m_pListChoice; }
    CJListBox*              GetItemList() const         { return m_pItemList; }
    CJButton*               GetEditButton() const       { return m_pEditButton; }
    CJButton*               GetNewButton() const        { return m_pNewButton; }
    CNewFileOptions*        GetNewFileOptions() const   { return m_pNewFileOptions; }
    CVirtualArray*          GetCurrentList() const      { return m_pCurrentList; }

    static const char*      SettingsSection()           { return "List Browser"; }

private:
    void                    ReplaceNewFileOptions(CNewFileOptions* options);

    CJComboBox*             m_pListChoice;              // over the registered asset lists
    CJListBox*              m_pItemList;                // the chosen list's items, by folders
    CJButton*               m_pEditButton;
    CJButton*               m_pNewButton;
    int32_t                 m_BottomGap;                // below the item list, kept on resizing
    int32_t                 m_ButtonGap;                // 0 until construction is complete
    CNewFileOptions*        m_pNewFileOptions;          // owned; null when the list makes no files
    CNewFileOptions*        m_pRetiredOptions;          // owned; replaced while their dialog ran their command
    bool                    m_Creating;                 // inside the dialog's save command
    CVirtualArray*          m_pCurrentList;             // not owned
};
