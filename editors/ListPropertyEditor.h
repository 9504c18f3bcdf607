#pragma once
// The row of a list index property: a combo box over the property's list
// (by folders when the list has a folder tree, through the property's
// filter) and, as the list and the editor features allow, "Edit" (the chosen
// item's object in the object editor), the list's preview button, "Browse"
// (the list in an image browser frame window whose "Select" sets the
// property), the file "New" (the list's new-file dialog) and the blank "New"
// (a blank item added to the list). A choice is written as soon as it is
// made, through the property's setter when it has one; choosing the item the
// property holds already writes nothing.

#include <cstdint>

#include "editors/PropertyEditor.h"

class CImageBrowserFrameWindow;
class CJButton;
class CListBrowseSelectCommand;
class CJComboBox;
class CJWindow;
class CListPropertyABC;
class CNewFileOptions;
class CVirtualArray;

class CListPropertyEditor : public CPropertyEditor {
public:
    enum : unsigned int { kComboWidth = 75 };           // fifths of the font height

                            CListPropertyEditor(const CListPropertyABC* listProperty, const CProperty* property,
                                                CObjectEditor* editor, CInstanceData* data);
                            ~CListPropertyEditor() override;   // the options; a browser still open selects nothing

    void                    AddControls(bool enabled) override;
    bool                    ParentNotify(CJWindow* window, unsigned int code) override;
    void                    SetEnabled(bool enabled) override;  // the combo box and "Browse"
    void                    Refresh() override;                 // the current item in the combo box

    void                    SetRebuildDialogWhenValueChanges(bool rebuild)  { m_RebuildDialogWhenValueChanges = rebuild; }
    void                    SetShowEdit(bool show)      { m_ShowEdit = show; }
    void                    SetShowNew(bool show)       { m_ShowNew = show; }
    unsigned int            GetIndexValue() const;      // the item index the data holds
    void                    DoCreateNewFromOptions();   // the new-file dialog's save command
    void                    BrowserSelectedAndDone();   // the browser's "Select"

    CVirtualArray*          GetList() const;
    CJComboBox*             GetComboBox() const         { return m_pComboBox; }
    CJButton*               GetEditButton() const       { return m_pEditButton; }
    CJButton*               GetPreviewButton() const    { return m_pPreviewButton; }
    CJButton*               GetNewBlankButton() const   { return m_pNewBlankButton; }
    CJButton*               GetNewFileButton() const    { return m_pNewFileButton; }
    CJButton*               GetBrowseButton() const     { return m_pBrowseButton; }
    CImageBrowserFrameWindow* GetBrowser() const        { return m_pBrowser; }
    CNewFileOptions*        GetNewFileOptions() const   { return m_pNewFileOptions; }
    bool                    GetRebuildDialogWhenValueChanges() const        { return m_RebuildDialogWhenValueChanges; }

private:
    friend class CListBrowseSelectCommand;             // tells the row when the browser goes

    void                    ChooseFromComboBox();       // code 1: the chosen item into the property
    void                    OpenBrowser();
    void                    OpenNewFileDialog();
    void                    AddBlankItem();
    void                    EditObject(unsigned int index, bool rootParentAsFile);  // last: this row may go with it

    const CListPropertyABC* m_pListProperty;
    CJComboBox*             m_pComboBox;
    CJButton*               m_pEditButton;
    CJButton*               m_pPreviewButton;
    CJButton*               m_pNewBlankButton;
    CJButton*               m_pNewFileButton;
    CJButton*               m_pBrowseButton;
    CImageBrowserFrameWindow* m_pBrowser;               // the one "Browse" opened, while it is open
    CListBrowseSelectCommand* m_pSelectCommand;         // owned by that browser; null once it is gone
    bool                    m_RebuildDialogWhenValueChanges;
    bool                    m_ShowEdit;
    bool                    m_ShowNew;
    CNewFileOptions*        m_pNewFileOptions;          // owned; null when the list makes no files
};

// Installs the list rows' maker; done at start-up.
void InstallListPropertyEditor();
