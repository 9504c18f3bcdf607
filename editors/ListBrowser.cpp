/*
 * Shows the items of one registered asset list, chosen in a combo box, in a sorted list box with
 * Edit and New buttons below. The constructor restores the remembered list choice and builds the
 * layout. SetDataSource then rebinds the list box, the buttons and the owned new-file options
 * whenever the choice changes. New opens the list's new-file dialog, whose save command runs
 * DoCreateNewFromOptions; that call rebinds while m_Creating is set, so the options the dialog
 * still uses are retired rather than deleted. SetPos resizes the lists only after the constructor
 * has set m_ButtonGap.
 */
#include "editors/ListBrowser.h"

#include "drawing/Font.h"
#include "editors/LevelEditor.h"
#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "foundation/VirtualTree.h"
#include "objects/FileListList.h"
#include "objects/NewFileOptions.h"
#include "objects/ObjectFileArray.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/WindowCommands.h"

namespace {

CTranslatedJString BrowserTitle("List Browser");
CTranslatedJString EditLabel("Edit");
CTranslatedJString NewLabel("New");

const char kSelectedListKey[] = "Selected List";
const uint32_t kSelectedListLength = 100;               // characters kept of the list's name
const unsigned int kAsWideAsPossible = 999999;
const unsigned long kItemLines = 15;

enum : unsigned int { kReturnKey = 13, kEscapeKey = 27 };

} // namespace

CListBrowserWindow::CListBrowserWindow(const CJWindow* parent)
    : CJFrameWindow(parent, BrowserTitle), m_pListChoice(nullptr), m_pItemList(nullptr), m_pEditButton(nullptr),
      m_pNewButton(nullptr), m_BottomGap(0), m_ButtonGap(0), m_pNewFileOptions(nullptr), m_pRetiredOptions(nullptr),
      m_Creating(false), m_pCurrentList(nullptr) {
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();

    CFileListList& registry = CFileListList::Instance();
    char chosen[kSelectedListLength + 1] = "";
    // The buffer holds kSelectedListLength characters plus the terminator, matching the truncation
    // applied when the choice is saved in ParentNotify.
    ReadINIString(INIFileName, SettingsSection(), kSelectedListKey, chosen, sizeof(chosen));
    m_pListChoice = new CJComboBox(this, &registry, kAsWideAsPossible, nullptr);
    AddChild(m_pListChoice, kWinPosTopLeft);
    // An empty or unknown saved name gives -1, and the first list (index 0) is selected instead;
    // the parent is not notified because SetDataSource is called explicitly below.
    const int named = chosen[0] ? registry.Find(chosen) : -1;
    m_pListChoice->SetCurSel(uintptr_t(named >= 0 ? named : 0), kDoNotNotifyParent);

    m_pItemList = new CJListBox(this, &registry, nullptr, kAsWideAsPossible, CJListBox::kSorted);
    // The item list takes the combo box's width so both columns line up before SetPos takes over
    // sizing.
    m_pItemList->SetSize(m_pListChoice->GetWidth(), m_pItemList->GetHeight());
    m_pItemList->SetHeightInItems(kItemLines);
    AddChild(m_pItemList, kWinPosBelow, m_pListChoice);

    m_pEditButton = new CJButton(this, EditLabel, nullptr);
    AddChild(m_pEditButton, kWinPosBelow, m_pItemList);
    m_pNewButton = new CJButton(this, NewLabel, nullptr);
    AddChild(m_pNewButton, kWinPosRightOfPrevious);
    ArrangeDialogButtons(m_pEditButton, m_pNewButton, 0, true, false, -999);
    // Measured after the buttons are arranged, this is the space from the item list's bottom to
    // the window's bottom; SetPos keeps it when the height changes.
    m_BottomGap = GetHeight() - m_pItemList->GetPos().bottom;
    m_ButtonGap = m_pEditButton->GetPos().top - m_pItemList->GetPos().bottom;
    // A nonzero gap is what lets SetPos start resizing, so a gap of zero or less is forced to 1.
    if (m_ButtonGap <= 0)
        m_ButtonGap = 1;                                // construction is complete

    FitWidthToHeading();
    SetDataSource();
    ActivateChild(m_pItemList);
    LoadPosition(SettingsSection(), true);
}

CListBrowserWindow::~CListBrowserWindow() {
    delete m_pNewFileOptions;
    delete m_pRetiredOptions;
}

// The dialog keeps a pointer to the options whose save command it runs: options
// replaced from inside that command live on until the next replacement.
void CListBrowserWindow::ReplaceNewFileOptions(CNewFileOptions* options) {
    if (m_Creating) {
        // Only the previous retired options are freed; the current ones move into the retired slot
        // because the running dialog still points at them.
        delete m_pRetiredOptions;
        m_pRetiredOptions = m_pNewFileOptions;
    } else {
        delete m_pNewFileOptions;
    }
    m_pNewFileOptions = options;
}

void CListBrowserWindow::SetDataSource() {
    const int chosen = m_pListChoice->GetCurSel();
    m_pCurrentList = chosen >= 0 ? CFileListList::Instance().GetListAt(uint32_t(chosen)) : nullptr;
    if (!m_pCurrentList) {
        // The explicit cast selects the flat-array overload of SetDataSource to clear the list
        // box.
        m_pItemList->SetDataSource(static_cast<CVirtualArray*>(nullptr), nullptr);
        ReplaceNewFileOptions(nullptr);
        m_pEditButton->SetEnabled(false);
        m_pNewButton->SetEnabled(false);
        return;
    }
    // Lists with a folder tree are shown by folders; others are shown as a flat array.
    if (CVirtualTree* tree = m_pCurrentList->GetVirtualTree())
        m_pItemList->SetDataSource(tree, nullptr, false);
    else
        m_pItemList->SetDataSource(m_pCurrentList, nullptr);
    // The list box would keep the old selection's number, an unrelated item of this list.
    m_pItemList->SetCurSelBySortedItemNumber(CJListBox::kNoLine, kDoNotNotifyParent);
    // Each rebind asks the list for fresh options; a list that makes no files gives null, which
    // disables New through CanANewItemBeAdded.
    ReplaceNewFileOptions(m_pCurrentList->AlocateAndSetNewFileOptions());
    m_pEditButton->SetEnabled(m_pCurrentList->ContainsCObjects());
    m_pNewButton->SetEnabled(CanANewItemBeAdded());
}

void CListBrowserWindow::Edit() {
    if (!m_pCurrentList || !m_pCurrentList->ContainsCObjects())
        return;
    // The selected line is mapped back to the list's own item number, because the list box is
    // sorted.
    const uintptr_t item = m_pItemList->GetItemsOriginalItemNumber(m_pItemList->GetSelectedLine());
    if (item >= m_pCurrentList->GetNumItems())
        return;                                         // none, or a folder
    // GetCObject may yield null for an item without an object, and then nothing is opened.
    if (CObject* object = m_pCurrentList->GetCObject(uint32_t(item)))
        ObjectEditorSaysToSelectObect(object, object);
}

bool CListBrowserWindow::CanANewItemBeAdded() { return m_pNewFileOptions != nullptr; }

void CListBrowserWindow::DoOpenNewItemOptionsDialog() {
    if (!m_pNewFileOptions || !m_pCurrentList)
        return;
    const uint32_t line = m_pItemList->GetSelectedLine();
    // With no selected line, the options keep whatever location they already had.
    if (line < m_pItemList->GetNumLines()) {
        void* node = m_pItemList->GetLine(line).m_pNode;
        const uintptr_t item = m_pItemList->GetItemsOriginalItemNumber(line);
        if (item < m_pCurrentList->GetNumItems()) {
            CJString folder;
            // For an item, the location is the folder part of its path.
            CJString::SplitPathName(m_pCurrentList->GetJString(uint32_t(item)), &folder, nullptr);
            m_pNewFileOptions->m_Location = folder;
        } else if (CVirtualTree* tree = m_pItemList->GetDataSource()) {
            // For a folder line, the location is the node's full path built from its parents'
            // text.
            m_pNewFileOptions->m_Location = tree->GetNodeFullTextWithParentText(node);
        }
    }
    CJString title("Create new ");
    title += m_pNewFileOptions->m_Kind;
    m_pNewFileOptions->m_Title = title;
    // Each opening installs a new save command bound to this window, so saving runs
    // DoCreateNewFromOptions.
    m_pNewFileOptions->SetSaveCommand(
        new CJWindowFunctionCommand(this, &CListBrowserWindow::DoCreateNewFromOptions));
    if (CJWindow* dialog = m_pNewFileOptions->CreateNewFileDialog(this))
        GetRootParent()->OpenModalWindow(dialog, kWinPosCentered);
}

void CListBrowserWindow::DoCreateNewFromOptions() {
    if (!m_pCurrentList || !m_pNewFileOptions)
        return;
    // A negative index means nothing was added, and the list stays as it was.
    const int index = m_pCurrentList->AddUsingNewFileOptions(m_pNewFileOptions);
    if (index < 0)
        return;
    // Rebinding replaces the options, and those options are the ones whose dialog is running this
    // command; the flag makes ReplaceNewFileOptions retire them.
    m_Creating = true;
    SetDataSource();
    m_Creating = false;
    // The new item is selected after the rebind, which cleared the selection.
    m_pItemList->SetCurSel(uintptr_t(index), kNotifyParentOfChange);
}

bool CListBrowserWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Activation of the item list (a double click) behaves like the Edit button.
    if (message == kNotifyActivated && child && (child == m_pEditButton || child == m_pItemList)) {
        Edit();
        return true;
    }
    if (message == kNotifyActivated && child && child == m_pNewButton) {
        DoOpenNewItemOptionsDialog();
        return true;
    }
    if (message == kNotifyValueChanged && child && child == m_pListChoice) {
        CJString name = m_pListChoice->GetCurSelString();
        // The name is cut to the length the constructor's buffer can read back.
        if (name.GetLen() > kSelectedListLength)
            name = name.Mid(0, kSelectedListLength);
        WriteINIString(INIFileName, SettingsSection(), kSelectedListKey, name.GetCharPtr());
        SetDataSource();
        return true;
    }
    return CJFrameWindow::ParentNotify(child, message);
}

bool CListBrowserWindow::KeyDown(unsigned int key) {
    // The frame window gets the key first; Return and Escape are handled here only if it declines
    // them.
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key == kReturnKey) {
        Edit();
        return true;
    }
    if (key == kEscapeKey) {
        Close();
        return true;
    }
    return false;
}

// The item list and the list choice follow the window's width, the item list
// its height; the buttons stay at the bottom.
void CListBrowserWindow::SetPos(const CRect* rect) {
    CJFrameWindow::SetPos(rect);
    // Zero means the constructor has not finished laying out the children.
    if (m_ButtonGap == 0)
        return;
    // Leaves a right margin equal to GetMargin; for example, a client width of 400, a margin of 8
    // and a left edge of 8 give a width of 384.
    const int width = GetClientWidth() - GetMargin() - m_pItemList->GetPos().left;
    // The thresholds 10, 29 and 30 skip sizes too small to be usable.
    if (width > 10 && width != m_pItemList->GetWidth())
        m_pItemList->SetWidth(width);
    const int height = GetHeight() - m_pItemList->GetPos().top - m_BottomGap;
    if (height > 29 && height != m_pItemList->GetHeight())
        m_pItemList->SetHeight(height);
    if (width > 30 && width != m_pListChoice->GetWidth())
        m_pListChoice->SetWidth(width);
    // The buttons are re-placed under the resized item list.
    ArrangeDialogButtons(m_pEditButton, m_pNewButton, 0, true, false, -999);
}
