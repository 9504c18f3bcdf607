/*
 * Finds and shows the asset dependencies of one item chosen from the registered file lists. The
 * backward finder walks the objects of every registered list and collects those whose list-index
 * properties name the target item. The forward finder walks a single object and collects each
 * registered-list item it names. Both keep reference items and tab-separated display lines in
 * parallel, so line n of a table describes reference n; the tables keep source order so a selected
 * line's number picks its reference. The browser window ties a list choice, the list's items and
 * the two tables together. Choosing an item reruns both finders, and activating a table line makes
 * that line's asset the new target.
 */
#include "editors/AssetDependencyBrowser.h"

#include <cstring>
#include <initializer_list>

#include "drawing/Font.h"
#include "editors/LevelEditor.h"
#include "foundation/LocalizedText.h"
#include "foundation/Settings.h"
#include "foundation/VirtualTree.h"
#include "framework/EventPump.h"
#include "objects/FileListList.h"
#include "objects/ListProperty.h"
#include "objects/ObjectFileArray.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/ListHeader.h"

namespace {

CTranslatedJString BrowserTitle("Asset Dependency Browser");
CTranslatedJString TypeColumn("Type", "a column of the asset dependency browser: the asset's list");
CTranslatedJString NameColumn("Name", "a column of the asset dependency browser: the asset's file name");
CTranslatedJString PropertyColumn("Property", "a column of the asset dependency browser");
CTranslatedJString PathColumn("Path", "a column of the asset dependency browser: the asset's full name");
CTranslatedJString EditLabel("Edit");

const char kSelectedListKey[] = "Selected List";
// The saved list name is cut to this many characters, matching the buffer read back in the
// constructor.
const uint32_t kSelectedListLength = 100;               // characters kept of the list's name
const int kTableWidth = 500;
const int kTableHeight = 100;
const unsigned kTableLines = 9;
const unsigned kItemLines = 7;

enum : unsigned int { kReturnKey = 13, kEscapeKey = 27 };

// The part after the last folder separator.
CJString FileNamePart(const CJString& name) {
    CJString file;
    CJString::SplitPathName(name, nullptr, &file);
    return file;
}

} // namespace

// Builds one four-column line to match the headers: list name, file name, category and property
// name, full name. For example, list "Sounds", name "fx/boom.wav" and property "Hit" in category
// "Audio" give "Sounds\tboom.wav\tAudio/Hit\tfx/boom.wav".
CJString MakeAssetDependencyLine(CObjectFileArray* list, uint32_t index, const CListPropertyABC* property) {
    const CJString name = list->GetJString(index);
    CJString line = list->GetListName();
    line += "\t";
    line += FileNamePart(name);
    line += "\t";
    // An empty category adds no slash, so the column shows just the property name.
    if (!property->GetCatagory().IsEmpty()) {
        line += property->GetCatagory();
        line += "/";
    }
    line += property->GetNameJ();
    line += "\t";
    line += name;
    return line;
}

// ---- Who refers to the target ---------------------------------------------------------------------

CAssetDependencyFinder::CAssetDependencyFinder()
    : m_pTargetList(nullptr), m_TargetIndex(0), m_CurrentIndex(~0u), m_pCurrentList(nullptr) {}

void CAssetDependencyFinder::Clear() {
    // References and lines are cleared together to keep them parallel.
    m_References.RemoveAll();
    m_Lines.RemoveAll();
}

void CAssetDependencyFinder::FindAllReferencesTo(CObjectFileArray* list, unsigned int index) {
    Clear();
    m_pTargetList = list;
    m_TargetIndex = index;
    CFileListList& registry = CFileListList::Instance();
    for (uint32_t r = 0; r < registry.GetNumItems(); ++r) {
        // Pending system events are handled between lists while a full search runs.
        ProcessSystemEvents();
        CObjectFileArray* searched = registry.GetListAt(r);
        if (!searched || !searched->ContainsCObjects())
            continue;
        // A list registered under two names is searched once: its hits are the same.
        bool seen = false;
        // Compares with every earlier slot, so each distinct list is searched at its first
        // registration.
        for (uint32_t earlier = 0; earlier < r && !seen; ++earlier)
            seen = registry.GetListAt(earlier) == searched;
        if (seen)
            continue;
        for (uint32_t i = 0; i < searched->GetNumItems(); ++i) {
            // The object's list and index are set before its tree is searched, so the callback can
            // record where a hit came from.
            m_CurrentIndex = i;
            m_pCurrentList = searched;
            if (CObject* object = searched->GetCObject(i))
                object->SearchPropertyTree(this);
        }
    }
    // Reset to no current object, so callbacks that arrive outside a search add nothing.
    m_CurrentIndex = ~0u;
    m_pCurrentList = nullptr;
}

void CAssetDependencyFinder::ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                                      const CInstanceData* data) {
    // A hit needs a search in progress, the target's index, and the target's own list; the same
    // index in another list does not count.
    if (!m_pCurrentList || !m_pTargetList || index != m_TargetIndex)
        return;
    if (property->GetList(data) != static_cast<CVirtualArray*>(m_pTargetList))
        return;
    m_References.Add(CItem{m_CurrentIndex, m_pCurrentList});
    // The line goes at the current end, keeping line n beside reference n.
    m_Lines.Add(MakeAssetDependencyLine(m_pCurrentList, m_CurrentIndex, property), m_Lines.GetNumItems());
}

// ---- What an object refers to ----------------------------------------------------------------------

void CAssetForwardDependencyFinder::Clear() {
    m_References.RemoveAll();
    m_Lines.RemoveAll();
}

void CAssetForwardDependencyFinder::FindAllAssetReferencesIn(CObject* object) {
    Clear();
    if (object)
        object->SearchPropertyTree(this);
}

void CAssetForwardDependencyFinder::ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                                             const CInstanceData* data) {
    CFileListList& registry = CFileListList::Instance();
    // Properties that name a list not in the registry are ignored.
    const int registered = registry.GetListIndexOfArray(property->GetList(data));
    if (registered < 0)
        return;
    CObjectFileArray* list = registry.GetListAt(uint32_t(registered));
    if (index >= list->GetNumItems())
        return;                                         // none, or a name the list no longer holds
    if (index == 0) {
        const char* first = list->GetString(0);
        if (first && first[0] == '!')
            return;                                     // the list's placeholder entry
    }
    m_References.Add(CItem{index, list});
    m_Lines.Add(MakeAssetDependencyLine(list, index, property), m_Lines.GetNumItems());
}

// ---- The browser ------------------------------------------------------------------------------------

CAssetDependencyBrowserWindow::CAssetDependencyBrowserWindow(const CJWindow* parent)
    : CJFrameWindow(parent, BrowserTitle), m_pUpperHeader(nullptr), m_pUpperList(nullptr), m_pLowerHeader(nullptr),
      m_pLowerList(nullptr), m_pListChoice(nullptr), m_pItemList(nullptr), m_pEditButton(nullptr), m_BottomGap(0),
      m_ButtonGap(0), m_pCurrentList(nullptr) {
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();

    m_pUpperHeader = NewHeader();
    AddChild(m_pUpperHeader, kWinPosTopLeft);
    m_pUpperList = NewTable(m_pUpperHeader, &m_Backward.GetLines());
    AddChild(m_pUpperList, kWinPosBelow, m_pUpperHeader, kNoCoordinate, 0);

    CFileListList& registry = CFileListList::Instance();
    // One character more than the kept length, for the terminator.
    char chosen[kSelectedListLength + 1] = "";
    ReadINIString(INIFileName, SettingsSection(), kSelectedListKey, chosen, sizeof(chosen));
    m_pListChoice = new CJComboBox(this, &registry, unsigned(kTableWidth), nullptr);
    AddChild(m_pListChoice, kWinPosBelow, m_pUpperList);
    // An empty or unknown saved name falls back to the first list.
    const int named = chosen[0] ? registry.Find(chosen) : -1;
    // The parent is not notified here; SetDataSource runs explicitly once every control exists.
    m_pListChoice->SetCurSel(uintptr_t(named >= 0 ? named : 0), kDoNotNotifyParent);

    m_pItemList = new CJListBox(this, static_cast<CVirtualArray*>(nullptr), nullptr, unsigned(kTableWidth),
                                CJListBox::kSorted);
    m_pItemList->SetSize(m_pListChoice->GetWidth(), m_pItemList->GetHeight());
    m_pItemList->SetHeightInItems(kItemLines);
    AddChild(m_pItemList, kWinPosBelow, m_pListChoice);

    m_pLowerHeader = NewHeader();
    AddChild(m_pLowerHeader, kWinPosBelow, m_pItemList);
    m_pLowerList = NewTable(m_pLowerHeader, &m_Forward.GetLines());
    AddChild(m_pLowerList, kWinPosBelow, m_pLowerHeader, kNoCoordinate, 0);

    m_pEditButton = new CJButton(this, EditLabel, nullptr);
    AddChild(m_pEditButton, kWinPosBelow, m_pLowerList);
    ArrangeDialogButtons(m_pEditButton, m_pEditButton, 0, true, false, -999);
    // The gaps below the lower table are measured once, so SetPos can keep them as the window is
    // resized.
    m_BottomGap = GetHeight() - m_pLowerList->GetPos().bottom;
    m_ButtonGap = m_pEditButton->GetPos().top - m_pLowerList->GetPos().bottom;
    // SetPos returns early while this gap is 0, so it is forced to at least 1 to let later resizes
    // lay out.
    if (m_ButtonGap <= 0)
        m_ButtonGap = 1;                                // construction is complete

    SetDataSource();
    ActivateChild(m_pItemList);
    LoadPosition(SettingsSection(), true);
    // Column widths are loaded after the saved window position.
    m_pUpperHeader->LoadColumnWidths();
    m_pLowerHeader->LoadColumnWidths();
}

CAssetDependencyBrowserWindow::~CAssetDependencyBrowserWindow() {
    if (m_pUpperHeader)
        m_pUpperHeader->SaveColumnWidths();
    // The tables show the finders' lines: they go before the finders do.
    delete m_pUpperList;
    delete m_pLowerList;
}

CJHeader* CAssetDependencyBrowserWindow::NewHeader() {
    // Both tables use the same four columns, in the order MakeAssetDependencyLine writes them.
    CJHeader* header = new CJHeader(this);
    header->SetWidth(kTableWidth);
    header->AddColumn(&TypeColumn, 120, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    header->AddColumn(&NameColumn, 120, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    header->AddColumn(&PropertyColumn, 90, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    header->AddColumn(&PathColumn, 190, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    // Hides the divider of column 3, the last one, Path.
    header->SetColumnVisibleDivider(3, false);
    header->RecalculateColumns();
    return header;
}

CJListBox* CAssetDependencyBrowserWindow::NewTable(CJHeader* header, CTypedDynamicList<unsigned int>* lines) {
    // Source order is kept so a selected line's number is also the index of its reference.
    CJListBox* table = new CJListBox(this, lines, nullptr, unsigned(kTableWidth), CJListBox::kKeepSourceOrder);
    table->SetHeader(header);
    table->SetSize(kTableWidth, kTableHeight);
    table->SetHeightInItems(kTableLines);
    return table;
}

void CAssetDependencyBrowserWindow::ShowLines(CJListBox* table, CTypedDynamicList<unsigned int>* lines) {
    // Setting the source again makes the table pick up the finder's rebuilt lines.
    table->SetDataSource(lines, nullptr);
}

void CAssetDependencyBrowserWindow::SetDataSource() {
    const int chosen = m_pListChoice->GetCurSel();
    m_pCurrentList = chosen >= 0 ? CFileListList::Instance().GetListAt(uint32_t(chosen)) : nullptr;
    if (!m_pCurrentList) {
        // With no list chosen the item list is emptied and editing is disabled.
        m_pItemList->SetDataSource(static_cast<CVirtualArray*>(nullptr), nullptr);
        m_pEditButton->SetEnabled(false);
        return;
    }
    // A list with a tree is shown as that tree; otherwise it is shown flat.
    if (CVirtualTree* tree = m_pCurrentList->GetVirtualTree())
        m_pItemList->SetDataSource(tree, nullptr, false);
    else
        m_pItemList->SetDataSource(m_pCurrentList, nullptr);
    // The list box would keep the old selection's number, an unrelated item of this list.
    m_pItemList->SetCurSelBySortedItemNumber(CJListBox::kNoLine, kDoNotNotifyParent);
    // Only lists that hold objects can be edited.
    m_pEditButton->SetEnabled(m_pCurrentList->ContainsCObjects());
}

void CAssetDependencyBrowserWindow::SelectedNewTargetAsset(unsigned int listIndex, unsigned int itemIndex) {
    // Each change notifies the parent, so ParentNotify saves the choice, resets the items and
    // reruns the searches. The list goes first so the item index applies to the new list.
    m_pListChoice->SetCurSel(uintptr_t(listIndex), kNotifyParentOfChange);
    m_pItemList->SetCurSel(uintptr_t(itemIndex), kNotifyParentOfChange);
}

void CAssetDependencyBrowserWindow::SelectedNewTargetAsset(CObjectFileArray* list, unsigned int itemIndex) {
    const int listIndex = CFileListList::Instance().GetListIndex(list);
    // A list not in the registry cannot be chosen, so the request is ignored.
    if (listIndex >= 0)
        SelectedNewTargetAsset(unsigned(listIndex), itemIndex);
}

void CAssetDependencyBrowserWindow::NewTargetAssetSelected() {
    const int selected = m_pItemList->GetCurSel();
    // With no valid selection both tables are emptied.
    if (!m_pCurrentList || selected < 0 || uint32_t(selected) >= m_pCurrentList->GetNumItems()) {
        m_Backward.Clear();
        m_Forward.Clear();
    } else {
        m_Backward.FindAllReferencesTo(m_pCurrentList, unsigned(selected));
        // The backward search runs for any list, since a name in a list without objects can still
        // be referred to. Only object lists have an object to search forward from.
        if (m_pCurrentList->ContainsCObjects())
            m_Forward.FindAllAssetReferencesIn(m_pCurrentList->GetCObject(uint32_t(selected)));
        else
            m_Forward.Clear();
    }
    ShowLines(m_pUpperList, &m_Backward.GetLines());
    ShowLines(m_pLowerList, &m_Forward.GetLines());
}

void CAssetDependencyBrowserWindow::Edit() {
    if (!m_pCurrentList || !m_pCurrentList->ContainsCObjects())
        return;
    const int selected = m_pItemList->GetCurSel();
    if (selected < 0 || uint32_t(selected) >= m_pCurrentList->GetNumItems())
        return;
    if (CObject* object = m_pCurrentList->GetCObject(uint32_t(selected)))
        ObjectEditorSaysToSelectObect(object, object);
}

bool CAssetDependencyBrowserWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Activating the item list does the same as the edit button.
    if (message == kNotifyActivated && (child == m_pEditButton || child == m_pItemList)) {
        Edit();
        return true;
    }
    // Activating a line of the upper table makes the referring object the new target.
    if (message == kNotifyActivated && child == m_pUpperList) {
        const int line = m_pUpperList->GetCurSel();
        if (line >= 0 && uint32_t(line) < m_Backward.GetNumReferences()) {
            const CAssetDependencyFinder::CItem target = m_Backward.GetReference(uint32_t(line));
            SelectedNewTargetAsset(target.m_pList, target.m_Index);
        }
        return true;
    }
    // Activating a line of the lower table makes the referred-to asset the new target.
    if (message == kNotifyActivated && child == m_pLowerList) {
        const int line = m_pLowerList->GetCurSel();
        if (line >= 0 && uint32_t(line) < m_Forward.GetNumReferences()) {
            const CAssetForwardDependencyFinder::CItem target = m_Forward.GetReference(uint32_t(line));
            SelectedNewTargetAsset(target.m_pList, target.m_Index);
        }
        return true;
    }
    if (message == kNotifyValueChanged && child == m_pListChoice) {
        CJString name = m_pListChoice->GetCurSelString();
        // A name longer than 100 characters is saved as its first 100, so it fits the buffer read
        // in the constructor; such a name may then not be found when read back.
        if (name.GetLen() > kSelectedListLength)
            name = name.Mid(0, kSelectedListLength);
        WriteINIString(INIFileName, SettingsSection(), kSelectedListKey, name.GetCharPtr());
        SetDataSource();
        return true;
    }
    // A new item selection reruns both searches.
    if (message == kNotifyValueChanged && child == m_pItemList) {
        NewTargetAssetSelected();
        return true;
    }
    return CJFrameWindow::ParentNotify(child, message);
}

bool CAssetDependencyBrowserWindow::KeyDown(unsigned int key) {
    // The frame window gets the key first; only keys it leaves unhandled reach Return and Escape.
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

// The item list, the headers, the tables and the list choice follow the
// window's width; the lower table takes the height below it.
void CAssetDependencyBrowserWindow::SetPos(const CRect* rect) {
    CJFrameWindow::SetPos(rect);
    // Ignored until the constructor has measured the gaps.
    if (m_ButtonGap == 0)
        return;
    const int width = GetClientWidth() - GetMargin() - m_pItemList->GetPos().left;
    // Widths of 10 or less are ignored; the item list, both headers and both tables share the
    // width.
    if (width > 10 && width != m_pItemList->GetWidth()) {
        m_pItemList->SetWidth(width);
        for (CJHeader* header : {m_pUpperHeader, m_pLowerHeader}) {
            header->SetWidth(width);
            header->SetFixedWidth(uint32_t(width));
        }
        m_pUpperList->SetWidth(width);
        m_pLowerList->SetWidth(width);
    }
    // The lower table takes what is left above the kept bottom gap: a 600-pixel window with the
    // table's top at 400 and a gap of 40 gives 160. Heights of 29 or less are ignored.
    const int height = GetHeight() - m_pLowerList->GetPos().top - m_BottomGap;
    if (height > 29 && height != m_pLowerList->GetHeight())
        m_pLowerList->SetHeight(height);
    if (width > 30 && width != m_pListChoice->GetWidth())
        m_pListChoice->SetWidth(width);
    // The edit button is placed again after the table has moved or grown.
    ArrangeDialogButtons(m_pEditButton, m_pEditButton, 0, true, false, -999);
}
