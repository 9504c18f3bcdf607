/*
 * Builds and runs the object-editor row for a list-index property. AddControls creates a combo box
 * over the property's list and, depending on the list and on feature access, Edit, preview, Browse
 * and two kinds of New buttons. ParentNotify routes each control's notifications to the action it
 * triggers. A combo-box change writes the chosen item index into the instance data. Browse opens a
 * modal image browser whose Select command is tied to this row by CListBrowseSelectCommand, so
 * whichever of the two is destroyed first clears the other's pointer. The new-file dialog's save
 * command adds the item, selects it and opens it in the object editor. MakeList is registered as
 * the maker for list rows at start-up.
 */
#include "editors/ListPropertyEditor.h"

#include "editors/ImageBrowser.h"
#include "editors/ImageBrowserFrameWindow.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "foundation/VirtualTree.h"
#include "framework/Command.h"
#include "framework/GameBase.h"
#include "objects/FileListList.h"
#include "objects/ListProperty.h"
#include "objects/NewFileOptions.h"
#include "objects/ObjectFileArray.h"
#include "objects/PropertyEditorMakers.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"

namespace {

CTranslatedJString EditLabel("Edit");
CTranslatedJString BrowseLabel("Browse");
CTranslatedJString NewLabel("New");
CTranslatedJString SelectLabel("Select");
CTranslatedJString BrowserTitlePattern("%s Browser", "the title of a list's image browser; %s is the list's name");

const char kEditAssetFeature[] = "Edit Asset";
const char kCreateNewAssetFeature[] = "Create New Asset";

bool FeatureAccessible(const char* feature) {
    // With no game object, every feature counts as accessible.
    return !pTheGame || pTheGame->GetIsEditorFeatureAccessible(feature);
}

// The registry record of the list when it has a bridge factory; null otherwise.
const CFileListInfo* BrowsableRecord(CVirtualArray* list) {
    // Only lists with a folder tree can be browsed.
    if (!list || !list->GetVirtualTree())
        return nullptr;
    CFileListList& registry = CFileListList::Instance();
    const int index = registry.GetListIndexOfArray(list);
    const CFileListInfo* info = index >= 0 ? registry.GetListInfoAt(uint32_t(index)) : nullptr;
    // The record must name both a list and a factory; otherwise Browse is not offered.
    return info && info->m_pList && info->m_Factory ? info : nullptr;
}

} // namespace

// The browser's "Select": owned by the browser, it tells the row when the
// browser deletes it, and the row disarms it when the row goes first.
class CListBrowseSelectCommand : public CCommand {
public:
    explicit                CListBrowseSelectCommand(CListPropertyEditor* editor) : m_pEditor(editor) {}
                            // The browser owns this command, so its destruction means the browser
                            // is gone; the row is told by clearing its browser and command
                            // pointers.
                            ~CListBrowseSelectCommand() override {
                                if (m_pEditor) {
                                    m_pEditor->m_pBrowser = nullptr;
                                    m_pEditor->m_pSelectCommand = nullptr;
                                }
                            }

    // After Disarm, Execute does nothing.
    void                    Execute() override          { if (m_pEditor) m_pEditor->BrowserSelectedAndDone(); }
    // Called by the row's destructor so a browser that is still open no longer reaches a deleted
    // row.
    void                    Disarm()                    { m_pEditor = nullptr; }

private:
    CListPropertyEditor*    m_pEditor;                  // null once the row is gone
};

CListPropertyEditor::CListPropertyEditor(const CListPropertyABC* listProperty, const CProperty* property,
                                         CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(listProperty, property, editor, data),
      m_pListProperty(listProperty),
      m_pComboBox(nullptr),
      m_pEditButton(nullptr),
      m_pPreviewButton(nullptr),
      m_pNewBlankButton(nullptr),
      m_pNewFileButton(nullptr),
      m_pBrowseButton(nullptr),
      m_pBrowser(nullptr),
      m_pSelectCommand(nullptr),
      m_RebuildDialogWhenValueChanges(false),
      m_ShowEdit(true),
      m_ShowNew(true),
      m_pNewFileOptions(nullptr) {}

CListPropertyEditor::~CListPropertyEditor() {
    if (m_pSelectCommand)
        m_pSelectCommand->Disarm();
    delete m_pNewFileOptions;
}

CVirtualArray* CListPropertyEditor::GetList() const { return m_pListProperty->GetList(m_pData); }

unsigned int CListPropertyEditor::GetIndexValue() const { return m_pListProperty->Member<unsigned int>(m_pData); }

void CListPropertyEditor::AddControls(bool enabled) {
    CVirtualArray* list = GetList();
    if (!list)
        return;
    CJWindow* pane = GetWindow();
    const CListFilter* filter = m_pListProperty->GetListFilter();
    // The combo box shows folders when the list has a tree; both forms pass through the property's
    // filter.
    if (CVirtualTree* tree = list->GetVirtualTree())
        m_pComboBox = new CJComboBox(pane, tree, kComboWidth, filter);
    else
        m_pComboBox = new CJComboBox(pane, list, kComboWidth, filter);
    // -1 means the property keeps the default kComboWidth.
    if (m_pListProperty->m_EditorComboWidth != -1)
        m_pComboBox->SetWidth(m_pListProperty->m_EditorComboWidth);
    pane->AddChild(m_pComboBox, kWinPosRightOfPrevious);
    // The current value is shown before the enabled state is applied.
    Refresh();
    m_pComboBox->SetEnabled(enabled);
    // A choice from the pop-up reports activation; so does Return on the row.
    if (m_RebuildDialogWhenValueChanges)
        m_pComboBox->SetReturnActivates(true);

    // Edit needs objects in the list, the row's ShowEdit setting and access to the Edit Asset
    // feature.
    if (list->ContainsCObjects() && m_ShowEdit && FeatureAccessible(kEditAssetFeature)) {
        m_pEditButton = new CJButton(pane, EditLabel, nullptr);
        pane->AddChild(m_pEditButton, kWinPosRightOfPrevious);
    }
    if (list->CanPreview()) {
        m_pPreviewButton = new CJButton(pane, list->GetPreviewButtonName(), nullptr);
        pane->AddChild(m_pPreviewButton, kWinPosRightOfPrevious);
    }
    if (BrowsableRecord(list)) {
        m_pBrowseButton = new CJButton(pane, BrowseLabel, nullptr);
        m_pBrowseButton->SetEnabled(enabled);
        pane->AddChild(m_pBrowseButton, kWinPosRightOfPrevious);
    }
    // AddControls may run again on the same row, so the previous options are freed before the list
    // allocates new ones.
    delete m_pNewFileOptions;
    m_pNewFileOptions = list->AlocateAndSetNewFileOptions();
    if (m_pNewFileOptions && m_ShowNew && FeatureAccessible(kCreateNewAssetFeature)) {
        m_pNewFileButton = new CJButton(pane, NewLabel, nullptr);
        m_pNewFileButton->SetEnabled(enabled);
        pane->AddChild(m_pNewFileButton, kWinPosRightOfPrevious);
    }
    bool blankAllowed = false;
    // CanAddBlank decides whether the button exists; blankAllowed decides whether it is enabled.
    if (list->CanAddBlank(&blankAllowed) && FeatureAccessible(kCreateNewAssetFeature)) {
        m_pNewBlankButton = new CJButton(pane, NewLabel, nullptr);
        m_pNewBlankButton->SetEnabled(enabled && blankAllowed);
        pane->AddChild(m_pNewBlankButton, kWinPosRightOfPrevious);
    }
}

void CListPropertyEditor::SetEnabled(bool enabled) {
    if (m_pComboBox)
        m_pComboBox->SetEnabled(enabled);
    if (m_pBrowseButton)
        m_pBrowseButton->SetEnabled(enabled);
}

void CListPropertyEditor::Refresh() {
    CVirtualArray* list = GetList();
    if (!m_pComboBox || !list)
        return;
    const unsigned int value = GetIndexValue();
    // An index outside the list, for example 5 in a list of 3 items, selects nothing (all bits
    // set) instead of a wrong item.
    m_pComboBox->SetCurSel(value < list->GetNumItems() ? uintptr_t(value) : ~uintptr_t(0), kDoNotNotifyParent);
}

bool CListPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    if (!window)
        return false;
    if (m_pComboBox && window == m_pComboBox) {
        if (code == kNotifyValueChanged) {
            ChooseFromComboBox();
            return true;
        }
        if (code == kNotifyActivated) {
            if (m_RebuildDialogWhenValueChanges)
                RebuildPropertyEditorDialog();
            return true;
        }
        // Other notifications from the combo box are left unhandled.
        return false;
    }
    // Each button acts only on activation.
    if (code != kNotifyActivated)
        return false;
    if (m_pEditButton && window == m_pEditButton) {
        EditObject(GetIndexValue(), false);
        return true;
    }
    if (m_pBrowseButton && window == m_pBrowseButton) {
        OpenBrowser();
        return true;
    }
    if (m_pPreviewButton && window == m_pPreviewButton) {
        CVirtualArray* list = GetList();
        const unsigned int value = GetIndexValue();
        if (list && value < list->GetNumItems())
            list->Preview(value);
        return true;
    }
    if (m_pNewFileButton && window == m_pNewFileButton) {
        OpenNewFileDialog();
        return true;
    }
    if (m_pNewBlankButton && window == m_pNewBlankButton) {
        AddBlankItem();
        return true;
    }
    return false;
}

void CListPropertyEditor::ChooseFromComboBox() {
    CVirtualArray* list = GetList();
    if (!list)
        return;
    // GetCurSelItem gives an item number; values at or above the item count are treated as no
    // item.
    const uintptr_t chosen = m_pComboBox->GetCurSelItem();
    if (chosen >= list->GetNumItems() || chosen == GetIndexValue())
        return;                                         // none, a folder, or the item held already
    // Previews are told of the new index after the property is written.
    m_pListProperty->SetIndexValue(m_pData, unsigned(chosen));
    list->NotifyPreviewValueChanged(uint32_t(chosen));
}

void CListPropertyEditor::EditObject(unsigned int index, bool rootParentAsFile) {
    CVirtualArray* list = GetList();
    if (!list || !list->ContainsCObjects() || index >= list->GetNumItems())
        return;
    CObject* object = list->GetCObject(index);
    if (!object)
        return;
    // Newly made items are opened with their root parent as the file object; when that parent is
    // null, the item itself is used.
    CObject* fileObject = rootParentAsFile ? list->GetRootParentCObject(index) : object;
    // The object editor is made anew: this row goes with the old one.
    ObjectEditorSaysToSelectObect(object, fileObject ? fileObject : object);
}

void CListPropertyEditor::OpenBrowser() {
    CVirtualArray* list = GetList();
    const CFileListInfo* record = BrowsableRecord(list);
    // Only one browser per row may be open at a time.
    if (!record || m_pBrowser)
        return;
    // The name goes in place of "%s" as text: a translated pattern is no format.
    CJString title(BrowserTitlePattern);
    if (!title.ReplaceString("%s", record->m_Name))
        title = record->m_Name;
    // Created before the browser, which takes it as its Select command.
    m_pSelectCommand = new CListBrowseSelectCommand(this);
    m_pBrowser = new CImageBrowserFrameWindow(m_pObjectEditor, title, CImageBrowserFrameWindow::kBrowseOneList,
                                              SelectLabel.GetCharPtr(), m_pSelectCommand, record->m_pList);
    const unsigned int value = GetIndexValue();
    // The browser starts on the property's current item when that index is valid.
    if (value < list->GetNumItems())
        m_pBrowser->SetCurSel(uintptr_t(value));
    m_pObjectEditor->GetRootParent()->OpenModalWindow(m_pBrowser, kWinPosKeep);
}

void CListPropertyEditor::BrowserSelectedAndDone() {
    // The pointer is cleared before any use, because the browser closes itself after this command.
    CImageBrowserFrameWindow* browser = m_pBrowser;
    // The browser closes itself after its command.
    m_pBrowser = nullptr;
    if (!browser || !m_pComboBox)
        return;
    const uintptr_t node = browser->GetCurSel();
    if (node != CImageBrowser::kNoNode)
        m_pComboBox->SetCurSel(node, kNotifyParentOfChange);
}

void CListPropertyEditor::OpenNewFileDialog() {
    CVirtualArray* list = GetList();
    if (!m_pNewFileOptions || !list || !m_pComboBox)
        return;
    const uintptr_t chosen = m_pComboBox->GetCurSelItem();
    // A real item proposes its folder as the location.
    if (chosen < list->GetNumItems()) {
        CJString folder;
        CJString::SplitPathName(list->GetJString(uint32_t(chosen)), &folder, nullptr);
        m_pNewFileOptions->m_Location = folder;
    } else if (chosen != ~uintptr_t(0)) {
        if (CVirtualTree* tree = m_pComboBox->GetDataSource())
            m_pNewFileOptions->m_Location = tree->GetNodeFullTextWithParentText(reinterpret_cast<void*>(chosen));
    }
    CJString title("Create new ");
    title += m_pNewFileOptions->m_Kind;
    m_pNewFileOptions->m_Title = title;
    m_pNewFileOptions->SetSaveCommand(
        new CObjectFunctionCommand<CListPropertyEditor>(this, &CListPropertyEditor::DoCreateNewFromOptions));
    if (CJWindow* dialog = m_pNewFileOptions->CreateNewFileDialog(m_pObjectEditor))
        m_pObjectEditor->GetRootParent()->OpenModalWindow(dialog, kWinPosCentered);
}

void CListPropertyEditor::DoCreateNewFromOptions() {
    CVirtualArray* list = GetList();
    if (!list || !m_pNewFileOptions)
        return;
    const int index = list->AddUsingNewFileOptions(m_pNewFileOptions);
    if (index < 0)
        return;
    if (m_pComboBox) {
        m_pComboBox->Refresh();                         // the list's folders were made anew
        // This notifying selection already writes the property through ChooseFromComboBox, so the
        // check below writes only if that did not happen.
        m_pComboBox->SetCurSel(uintptr_t(index), kNotifyParentOfChange);
    }
    if (GetIndexValue() != unsigned(index))
        m_pListProperty->SetIndexValue(m_pData, unsigned(index));
    // Called last, because reopening the object editor may destroy this row.
    EditObject(unsigned(index), true);
}

void CListPropertyEditor::AddBlankItem() {
    CVirtualArray* list = GetList();
    if (!list)
        return;
    // An empty name makes a blank item; a negative result means nothing was added.
    const int index = list->Add("");
    if (index < 0)
        return;
    m_pListProperty->SetIndexValue(m_pData, unsigned(index));
    if (m_pComboBox) {
        // The combo box reloads the list first so that the row's Refresh can select the new index.
        m_pComboBox->Refresh();
        Refresh();
    }
    // Called last for the same reason as in DoCreateNewFromOptions.
    EditObject(unsigned(index), true);
}

namespace {

void MakeList(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
              const char* label) {
    // Only the list index kinds name this editor kind.
    const CListPropertyABC* listProperty = static_cast<const CListPropertyABC*>(property);
    CListPropertyEditor* row = new CListPropertyEditor(listProperty, parent, editor, data);
    // The row takes its rebuild, Edit and New settings from the property before its controls are
    // added.
    row->SetRebuildDialogWhenValueChanges(listProperty->GetRebuildEditorOnChange());
    row->SetShowEdit(listProperty->m_ShowEditAsset);
    row->SetShowNew(listProperty->m_ShowCreateNewAsset);
    editor->AddPropertyEditor(row, label);
}

// Runs the installer once during static initialisation.
CKickStart s_InstallListEditor([] { InstallListPropertyEditor(); });

} // namespace

// List rows are built by MakeList whenever a property names the list editor kind.
void InstallListPropertyEditor() { SetPropertyEditorMaker(kPropertyEditorList, &MakeList); }
