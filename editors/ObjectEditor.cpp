/*
 * Builds and runs the property window for one object: a menu bar, a tab control with one page per
 * category, and one row for each editable property, made of a right-justified label and the
 * controls its property editor adds. The constructor works in a fixed order: history entry,
 * writability, menu, rows and labels, label widths, controls, custom panes, pages, and finally the
 * done-attaching calls. Notifications pass through ParentNotify, which publishes the object in
 * s_ObjectBeingEdited and offers each message to custom editors before property rows. The current
 * row is found from focus by walking a page's children back to a known label. CloseDown saves
 * once, records the page and scroll in the shared History, and clears the global editor pointer.
 */
#include "editors/ObjectEditor.h"

#include <cstring>
#include <strings.h>

#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectEditorHistory.h"
#include "editors/PropertyEditor.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "objects/DynamicProperty.h"
#include "objects/FileListList.h"
#include "objects/Object.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/Property.h"
#include "windows/MessageBox.h"
#include "windows/Button.h"
#include "windows/Menu.h"
#include "windows/ScreenWindow.h"
#include "windows/Static.h"
#include "windows/TabControl.h"
#include "windows/WindowCommands.h"

// The most recently built editor. The static FindEditor, SVSSRefresh and SVSSSave all act on it,
// and CloseDown clears it only while it still points at that editor.
CObjectEditor*          CObjectEditor::m_pGlobalObjectEditor = nullptr;
// Non-null only for the length of one ParentNotify call.
CObject*                CObjectEditor::s_ObjectBeingEdited = nullptr;
// True only while RebuildDialog runs, so that Save then skips EditorDoneEditing.
bool                    CObjectEditor::sm_RebuildingObjectEditorOnly = false;
// Never freed: objects deleted while the program ends still ask it.
CObjectEditorHistory&   CObjectEditor::History = *new CObjectEditorHistory(100);

namespace {

// Rows with no category go here; GetCatagory compares names case-insensitively, so "general" joins
// this page too.
const char kGeneralCatagory[] = "General";
const char kWindowSettings[] = "Property Window";
const int  kScreenMargin = 40;                          // pages are cut to the screen height less this
const unsigned short kLeftPointer = 0x25C4;

// Adds one dynamic property to the edited object.
class CInsertPropertyCommand : public CCommand {
public:
                        // Holds a registry index rather than a property, and AddDynamicProperty
                        // checks that index against the registry again when the command runs.
                        CInsertPropertyCommand(CObjectEditor* editor, unsigned int index)
                            : m_pEditor(editor), m_Index(index) {}
    void                Execute() override          { m_pEditor->AddDynamicProperty(m_Index); }

private:
    CObjectEditor*      m_pEditor;
    unsigned int        m_Index;
};

// Either shift key counts; the constructor asks once, when it decides whether the window is
// writable.
bool ShiftIsDown() {
    return CKeyboard::ModifierKeyIsDown(kKeyLeftShift, kEngineKeyCodes) ||
           CKeyboard::ModifierKeyIsDown(kKeyRightShift, kEngineKeyCodes);
}

// The object's file as the title names it: the file name less its extension,
// or for an object kept as a folder ("Properties") that folder's name. The
// extension is what follows the name's last point, however long it is
// (".BrixelonDR"): a fixed count of characters would cut the name instead.
CJString TitleNameOfPath(const CJString& path) {
    const char* text = path.GetCharPtr();
    const char* slash = strrchr(text, '/');
    const char* name = slash ? slash + 1 : text;
    const char* point = strrchr(name, '.');
    // When the last point is the name's first character (".cfg"), the whole name is kept instead
    // of an empty one.
    const size_t length = point && point != name ? size_t(point - name) : strlen(name);
    CJString result(name, uint32_t(length));
    // For "/a/-Lamp/Properties.txt" the name "Properties" gives way to the folder: folder walks
    // back to the '-', skips it, and the result is "Lamp". A bare "Properties" with no slash stays
    // as it is.
    if (strcasecmp(result.GetCharPtr(), "Properties") == 0 && slash) {
        const char* folderEnd = slash;
        const char* folder = folderEnd;
        while (folder > text && folder[-1] != '/')
            --folder;
        if (*folder == '-')
            ++folder;
        result = CJString(folder, uint32_t(folderEnd - folder));
    }
    return result;
}

} // namespace

// ---- Custom editors, panes and categories ----------------------------------------------------

void CCustomEditor::TellEditorToSelectObect(CObject* object, CObject* fileObject, CObject*) {
    ObjectEditorSaysToSelectObect(object, fileObject);
}

CPropertyPane::CPropertyPane(CObjectEditor* editor, const CJString& title)
    : CJSolidWindow(editor, title), m_pObjectEditor(editor) {}

// The base class gets the click first. A left click it leaves unhandled selects the row whose band
// holds the point, and it is consumed even when no row is hit.
bool CPropertyPane::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (CJSolidWindow::MouseDown(button, position))
        return true;
    if (button != kMouseButtonLeft)
        return false;
    // Screen position to pane content coordinates; adding the scroll lets rows below the visible
    // part match the label positions that GetPropetyEditorRect uses.
    CPoint local(position->x - GetScreenRect().left + GetScrollX(), position->y - GetScreenRect().top + GetScrollY());
    for (uint32_t i = 0; i < m_pObjectEditor->GetNumPropertyEditors(); ++i) {
        CPropertyEditor* editor = m_pObjectEditor->GetPropertyEditor(i);
        CJStatic* label = editor->GetLabel();
        // Rows without a label, and rows on other pages, are skipped.
        if (!label || label->GetParent() != this)
            continue;
        CRect row;
        m_pObjectEditor->GetPropetyEditorRect(editor, &row);
        if (!row.PtInRect(&local))
            continue;
        m_pObjectEditor->SetCurPropertyEditor(editor);
        break;
    }
    return true;
}

void CPropertyPane::Draw(COffsetClippedProxyFrame* frame) {
    // Only the active pane highlights its current row.
    CPropertyEditor* current = IsActive() ? m_pObjectEditor->GetCurPropertyEditor() : nullptr;
    if (current && current->GetLabel() && current->GetLabel()->GetParent() == this) {
        CRect row;
        m_pObjectEditor->GetPropetyEditorRect(current, &row);
        CRect bar(2, row.top, GetWidth() - 2, row.bottom);
        // An 8-bit frame darkens the band through a colour table; other depths fill it with
        // DarkenColor.
        if (frame->GetBitDepth() == 8)
            frame->TransBox(&bar, &DarkenTable);
        else
            frame->FillBox(&bar, DarkenColor);
    }
    // Drawn after the band, so labels and controls appear on top of it.
    CJSolidWindow::Draw(frame);
}

CObjectEditorCatagory::CObjectEditorCatagory(CObjectEditor* editor, const char* name)
    : m_Name(name), m_pFirstLabel(nullptr), m_pLastLabel(nullptr),
      m_pWindow(new CPropertyPane(editor, CJString(name))) {}

CObjectEditorCatagory::~CObjectEditorCatagory() {}

// ---- Building -----------------------------------------------------------------------------------

CObjectEditor::CObjectEditor(const CJWindow* parent, CObject* object, CObject* fileObject, bool keepHistory)
    : CJFrameWindow(parent, CJString(object->GetClassInfo()->GetName())), m_pMenuBar(nullptr), m_PendingGap(0),
      m_pObject(object), m_pFileObject(fileObject), m_Writable(false), m_pLastCurPropertyEditor(nullptr),
      m_pBackButton(nullptr), m_pTabControl(nullptr), m_ClosedDown(false) {
    // 1. The history: a fresh selection starts it over; a reopened object keeps its page.
    if (!keepHistory)
        History.Reset();
    // page and scroll stay 0 unless the history's top entry is this same object.
    uint32_t page = 0, scroll = 0;
    const CObjectEditorHistory::CEntry* top = History.GetTop();
    if (top && top->m_pObject == object) {
        page = top->m_Page;
        scroll = top->m_Scroll;
    } else {
        History.Push(object, fileObject, 0, 0);
    }

    // 2. Looks, place and the title bar's buttons.
    SetTransparentBackgroundFlag(false);
    LoadPosition(kWindowSettings, true);
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();
    // From here on, the static lookups such as FindEditor and SVSSSave reach this editor.
    m_pGlobalObjectEditor = this;

    // 3. Writable: the file may be written, or Shift held while opening.
    m_Writable = ShiftIsDown() || IsObjectPropertiesWritable(fileObject);

    // 4. The spacing: two font units.
    SetSpacing(2 * GetFontUnit());

    // 5. The menu bar.
    BuildEditMenu();

    // 6. The pages' control.
    m_pTabControl = new CJTabControl(this);

    // 7. One row per shown property; their labels go down each category's pane.
    CClassInfo* classInfo = object->GetClassInfo();
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        // Rows are made for every property except kNotEditable ones; read-only rows are still
        // built, and EditableRow disables them later.
        if (property->GetEditable() != CProperty::kNotEditable)
            property->CreateEditor(this, InstanceDataOf(object), property, property->GetName());
    }
    // The dynamic properties the object carries, each on its own value.
    if (CDynamicPropertyManager* manager = object->GetDynamicPropertyManager()) {
        for (uint32_t i = 0; i < manager->GetCount(); ++i) {
            const CProperty* property = manager->GetPropertyInfo(i);
            if (property->GetEditable() != CProperty::kNotEditable)
                property->CreateEditor(this, manager->GetPropertyInstanceData(i), property, property->GetName());
        }
    }

    // 8. Each category's labels as wide as its widest.
    for (CObjectEditorCatagory* catagory : m_Catagories)
        if (catagory->m_pFirstLabel)
            catagory->m_pFirstLabel->StretchAllToWidestWidth(catagory->m_pLastLabel, kJustifyLeft);
    AutoAssignHotKeys();

    // 9. The controls, right of their labels.
    for (CPropertyEditor* editor : m_PropertyEditors) {
        const bool enabled = EditableRow(editor);
        if (CJStatic* label = editor->GetLabel()) {
            // The label is re-added at its kept position just before its row's controls are added.
            // The row lookups walk the pane's child order expecting each label to be followed by
            // its own controls.
            CJWindow* pane = label->GetParent();
            pane->RemoveChild(label);
            pane->AddChild(label, kWinPosKeep);
            label->SetEnabled(enabled);
        }
        editor->AddControls(enabled);
    }

    // 10. Hot keys again, and the class's own panes.
    AutoAssignHotKeys();
    object->NewCustomEditor(this);

    // 11. Tall pages scroll; every pane becomes a page.
    CScreenWindow* screen = CScreenWindow::Active();
    // Without an active screen a height of 600 is assumed; a 768-high screen gives a limit of 728.
    const int limit = (screen ? screen->GetHeight() : 600) - kScreenMargin;
    for (CObjectEditorCatagory* catagory : m_Catagories) {
        CPropertyPane* pane = catagory->m_pWindow;
        // A taller pane keeps its full height as its virtual size and scrolls inside the limit.
        if (pane->GetHeight() > limit) {
            pane->SetVirtualSize(pane->GetWidth(), pane->GetHeight());
            pane->SetHeight(limit);
            pane->SetAutoScrollBarsEnabled(true);
        }
        m_pTabControl->AddPage(pane);
    }

    // 12. The remembered page, below the menu bar.
    m_pTabControl->GrowUp();
    if (m_pTabControl->GetPageCount()) {
        // A remembered page past the current count, for example when there are fewer categories
        // now, falls back to the first page.
        if (page >= m_pTabControl->GetPageCount())
            page = 0;
        m_pTabControl->ActivatePage(page, true);
    }
    if (m_pMenuBar)
        AddChild(m_pTabControl, kWinPosBelow, m_pMenuBar, 0, kNoCoordinate);
    else
        AddChild(m_pTabControl, kWinPosTopLeft, nullptr, 0, 0);
    // The remembered scroll is applied only after the tab control has been placed, and only to the
    // page that is shown.
    if (CJWindow* shown = m_pTabControl->GetPage(m_pTabControl->GetCurrentPage()))
        shown->SetYScrollOffset(int(scroll));

    // 13. Back, when there is somewhere to go back to.
    if (History.GetCount() > 1) {
        CJString title("&");
        title << kLeftPointer << " Back";
        m_pBackButton = new CJButton(this, title, nullptr);
        // The Left key also triggers Back, and mouse button 4 reaches DoBackButton through
        // MouseDown.
        m_pBackButton->SetHotKey(int(kKeyLeft));
        AddChild(m_pBackButton, kWinPosTopLeft, nullptr, 2, 2, kPlacePixels | kPlaceNoGrow);
        // The menu bar moves aside so that the button does not hide "Edit".
        if (m_pMenuBar)
            m_pMenuBar->SetXPos(m_pBackButton->GetPos().right + GetSpacing());
    }

    // 14. Shown, the pages focused; the object and its properties hear that the editor stands.
    ShowWindow(true, kKeepActivation);
    ActivateChild(m_pTabControl);
    // EditorDoneAttaching and DoneCreatingEditors run only once every row and custom pane exists
    // and the window is shown.
    object->EditorDoneAttaching(this);
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i) {
        const CProperty* property = classInfo->GetProperty(i);
        if (property->GetEditable() != CProperty::kNotEditable)
            property->DoneCreatingEditors(this, InstanceDataOf(object));
    }
    if (CDynamicPropertyManager* manager = object->GetDynamicPropertyManager()) {
        for (uint32_t i = 0; i < manager->GetCount(); ++i) {
            const CProperty* property = manager->GetPropertyInfo(i);
            if (property->GetEditable() != CProperty::kNotEditable)
                property->DoneCreatingEditors(this, manager->GetPropertyInstanceData(i));
        }
    }

    // 15. The title names the file and the class; never taller than a page may be.
    CJString path;
    // The object's own path comes first, and the file object's path is the fallback. With neither,
    // the title keeps the class name set by the base constructor.
    if (GetObjectPathName(object, &path) || GetObjectPathName(fileObject, &path)) {
        CJString title = TitleNameOfPath(path);
        title << " : " << classInfo->GetName();
        SetTitleJ(title);
    }
    FitWidthToHeading();
    // The limit from step 11 caps the whole window as well as each page.
    if (GetHeight() > limit)
        SetHeight(limit);
}

// Builds the Edit menu; its Insert Property submenu lists the registry's dynamic properties that
// the object does not have yet.
void CObjectEditor::BuildEditMenu() {
    m_pMenuBar = new CJMenuBar(this);
    CJTextMenuItem* edit = new CJTextMenuItem(m_pMenuBar, "Edit", nullptr, 0);
    CJPullDownMenu* pullDown = new CJPullDownMenu(this);

    // Disabled until the asset dependency browser exists.
    CJTextMenuItem* browse = new CJTextMenuItem(pullDown, "Browse Asset Dependencies",
                                                new CJWindowFunctionCommand(this, &CObjectEditor::DoBrowsAssetDependencies),
                                                0);
    browse->SetEnabled(false);
    pullDown->AddItem(browse);

    CJTextMenuItem* insert = new CJTextMenuItem(pullDown, "Insert Property   ", nullptr, 0);
    CJPullDownMenu* properties = new CJPullDownMenu(this);
    // A class's registry holds its bases' registrations too.
    if (CDynamicPropertyRegistry* registry = m_pObject->GetDynamicPropertyRegistry()) {
        for (uint32_t i = 0; i < registry->GetNumItems(); ++i) {
            const CDynamicPropertyOptions option = registry->GetOptions(i);
            const CProperty* property = registry->GetPropertyDescriptor(i);
            // Options above 1 and properties the object already has are left out. Option 1 is
            // listed but disabled, so only option 0 can be chosen.
            if (option > 1 || m_pObject->HasA(property))
                continue;
            CJTextMenuItem* item = new CJTextMenuItem(properties, registry->GetString(i),
                                                      new CInsertPropertyCommand(this, i), 0);
            item->SetEnabled(option == 0);
            properties->AddItem(item);
        }
    }
    insert->SetSubMenu(properties, true);
    // An empty submenu leaves Insert Property disabled.
    insert->SetEnabled(properties->GetNumItems() != 0);
    pullDown->AddItem(insert);

    edit->SetSubMenu(pullDown, false);
    m_pMenuBar->AddItem(edit);
    AddChild(m_pMenuBar, kWinPosTopLeft, nullptr, 0, 0);
}

CObjectEditor::~CObjectEditor() {
    // CloseDown runs first, so saving and the history update happen while the rows still exist; it
    // does nothing if Destroy has already run it.
    CloseDown();
    m_PropertyEditors.DestroyAll();
    m_CustomEditors.DestroyAll();
    m_Catagories.DestroyAll();
}

void CObjectEditor::Destroy() {
    CloseDown();
    CJFrameWindow::Destroy();
}

void CObjectEditor::CloseDown() {
    // m_ClosedDown makes this run at most once, whether it is reached from Destroy or from the
    // destructor.
    if (m_ClosedDown)
        return;
    m_ClosedDown = true;
    // Save is always attempted, and so is EditorDoneEditing outside a rebuild. A failure is
    // reported only when the window was writable.
    if (!Save() && m_Writable) {
        // Nothing was written: the file keeps its old text, and the user must hear so.
        CJString path;
        // No message is shown without a path, or while the window has no parent.
        if (GetObjectPathName(m_pFileObject, &path) && GetParent()) {
            CJString text("The changes could not be saved to \"");
            text << path << "\"; the file keeps its old contents.";
            MessageBox(CJString("Save Failed"), text);
        }
    }
    const CObjectEditorHistory::CEntry* top = History.GetTop();
    // The page and scroll are written only into this object's own history entry, and only when
    // there are pages.
    if (top && top->m_pObject == m_pObject && m_pTabControl && m_pTabControl->GetPageCount()) {
        const uint32_t page = m_pTabControl->GetCurrentPage();
        CJWindow* shown = m_pTabControl->GetPage(page);
        History.SetCurPage(page, shown ? uint32_t(shown->GetScrollY()) : 0);
    }
    if (m_pGlobalObjectEditor == this)
        m_pGlobalObjectEditor = nullptr;
}

bool CObjectEditor::EditableRow(const CPropertyEditor* editor) const {
    // A row is enabled only when the whole window is writable and its property is not kReadOnly.
    return m_Writable && editor->GetProperty()->GetEditable() != CProperty::kReadOnly;
}

// ---- Rows -----------------------------------------------------------------------------------------

void CObjectEditor::AddPropertyEditor(CPropertyEditor* editor, const char* name) {
    // Every editor is kept, labelled or not. A null name adds no label, so that row cannot be
    // chosen by a click and gets no highlight band.
    m_PropertyEditors.Add(editor);
    if (!name)
        return;
    CObjectEditorCatagory* catagory = GetCatagory(editor);
    editor->SetLabel(AddStaticTextLabel(name, catagory, editor->GetProperty()->GetDescription()));
}

void CObjectEditor::AddCustomEditor(CCustomEditor* editor) {
    m_CustomEditors.Add(editor);
    CObjectEditorCatagory* catagory = GetCatagory(editor->GetCatagoryName().GetCharPtr());
    editor->Attatch(catagory->m_pWindow, catagory->m_pLastLabel, m_pObject, m_pFileObject);
}

CJStatic* CObjectEditor::AddStaticTextLabel(const char* name, CObjectEditorCatagory* catagory, const CJString& toolTip) {
    CJString text(name);
    // An empty name becomes a single space; any other name is followed by a colon, so "Speed"
    // becomes "Speed:".
    text << (text.IsEmpty() ? " " : ":");
    CJStatic* label = new CJStatic(catagory->m_pWindow, text);
    label->SetJustification(kJustifyRight);
    label->SetEnabled(m_Writable);
    if (toolTip.ContainsSomething())
        label->SetToolTip(toolTip, kToolTipToDisplayWindow, CJStatic::kToolTipWhereTheScreenChooses);
    // A label keeps its whole text, however long the name: narrowed, a
    // right-justified label would lose the name's beginning, and a person
    // could no longer tell the rows apart.
    CPropertyPane* pane = catagory->m_pWindow;
    // A category's first label goes top-left; later labels go below the pane's last child, which
    // can be a control of the previous row.
    if (!catagory->m_pLastLabel)
        pane->AddChild(label, kWinPosTopLeft, nullptr, 0, 0);
    else
        pane->AddChild(label, kWinPosBelow, pane->GetLastChild());
    // m_PendingGap is a one-shot extra offset: the next label takes it, the pane grows to fit, and
    // the gap goes back to 0.
    if (m_PendingGap) {
        label->SetYPos(label->GetPos().top + m_PendingGap);
        m_PendingGap = 0;
        pane->GrowToFit(label, kNoCoordinate);
    }
    catagory->m_pLastLabel = label;
    if (!catagory->m_pFirstLabel)
        catagory->m_pFirstLabel = label;
    return label;
}

CObjectEditorCatagory* CObjectEditor::GetCatagory(const char* name) {
    // Null and empty names go to General. An unknown name makes a new category at the end, so
    // pages appear in the order their categories are first used.
    if (!name || !*name)
        name = kGeneralCatagory;
    for (CObjectEditorCatagory* catagory : m_Catagories)
        if (strcasecmp(catagory->m_Name.GetCharPtr(), name) == 0)
            return catagory;
    CObjectEditorCatagory* catagory = new CObjectEditorCatagory(this, name);
    m_Catagories.Add(catagory);
    return catagory;
}

CObjectEditorCatagory* CObjectEditor::GetCatagory(const CPropertyEditor* editor) {
    // A child row follows its parent property's category, so it stays on the same page as its
    // parent.
    const CProperty* parent = editor->GetParentProperty() ? editor->GetParentProperty() : editor->GetProperty();
    return GetCatagory(parent->GetCatagory().GetCharPtr());
}

CJWindow* CObjectEditor::GetCatagoryWindow(const CPropertyEditor* editor) { return GetCatagory(editor)->m_pWindow; }

// Returns the index of the row whose label is this window, or -1; it is a linear scan over all
// rows.
int CObjectEditor::IsThisPWindowAKnownStatic(const CJWindow* window) const {
    if (!window)
        return -1;
    for (uint32_t i = 0; i < m_PropertyEditors.GetCount(); ++i)
        if (m_PropertyEditors[i]->GetLabel() == window)
            return int(i);
    return -1;
}

CPropertyEditor* CObjectEditor::GetCurPropertyEditor() {
    if (!m_pTabControl || !m_PropertyEditors.GetCount())
        return nullptr;
    CJWindow* page = m_pTabControl->GetPage(m_pTabControl->GetCurrentPage());
    if (!page)
        return nullptr;
    // The focused control is the page's front-most child; activation keeps the
    // placing order cyclic, so walking back from it (wrapping round) meets the
    // controls before it in its row and then its label.
    CJWindow* focused = page->GetFirstChild();
    // There is no current row when nothing on the page is active or when the focus sits on a label
    // itself.
    if (!focused || !focused->IsActive() || IsThisPWindowAKnownStatic(focused) >= 0)
        return nullptr;
    // The walk ends on coming back round to focused, so a page with no labels gives null.
    for (CJWindow* w = focused->GetPrevSibling() ? focused->GetPrevSibling() : page->GetLastChild();
         w && w != focused; w = w->GetPrevSibling() ? w->GetPrevSibling() : page->GetLastChild()) {
        const int index = IsThisPWindowAKnownStatic(w);
        if (index >= 0)
            return m_PropertyEditors[uint32_t(index)];
    }
    return nullptr;
}

void CObjectEditor::SetCurPropertyEditor(CPropertyEditor* editor) {
    CJStatic* label = editor ? editor->GetLabel() : nullptr;
    if (!label)
        return;
    CJWindow* pane = label->GetParent();
    // The row's page is brought forward first; focus then goes to the first targetable window
    // after the label that is not a label. If there is none, nothing is focused.
    m_pTabControl->ActivatePageP(pane);
    // The first targetable window after the label, in placing order (wrapping round).
    for (CJWindow* w = label->GetNextSibling() ? label->GetNextSibling() : pane->GetFirstChild(); w && w != label;
         w = w->GetNextSibling() ? w->GetNextSibling() : pane->GetFirstChild()) {
        if (w->IsTargetable() && IsThisPWindowAKnownStatic(w) < 0) {
            pane->ActivateChild(w);
            return;
        }
    }
}

void CObjectEditor::GetPropetyEditorRect(const CPropertyEditor* editor, CRect* rect) {
    const CJStatic* label = editor->GetLabel();
    if (!label) {
        *rect = CRect(0, 0, 0, 0);
        return;
    }
    // The band reaches half the pane's spacing above and below the label: spacing 8 with a label
    // spanning 20 to 36 gives a band from 16 to 40.
    const int half = label->GetParent() ? label->GetParent()->GetSpacing() / 2 : GetSpacing() / 2;
    *rect = CRect(0, label->GetPos().top - half, 99999, label->GetPos().bottom + half);
}

// Matches are counted in row order, so index 1 is the second row on the same data and property.
// Only the global editor is searched.
CPropertyEditor* CObjectEditor::FindEditor(const CInstanceData* data, const CProperty* property, unsigned int index) {
    if (!m_pGlobalObjectEditor)
        return nullptr;
    for (CPropertyEditor* editor : m_pGlobalObjectEditor->m_PropertyEditors) {
        if (editor->GetData() == data && editor->GetProperty() == property) {
            if (index == 0)
                return editor;
            --index;
        }
    }
    return nullptr;
}

CPropertyEditor* CObjectEditor::FindEditor(const CObject* object, const CProperty* property, unsigned int index) {
    return FindEditor(InstanceDataOf(object), property, index);
}

CPropertyEditor* CObjectEditor::FindEditor(const CObject* object, const char* propertyName, unsigned int index) {
    if (!object || !m_pGlobalObjectEditor)
        return nullptr;
    const CProperty* property = object->GetClassInfo()->FindProperty(propertyName);
    return property ? FindEditor(object, property, index) : nullptr;
}

// ---- The whole window -----------------------------------------------------------------------------

void CObjectEditor::RebuildDialog() {
    // The flag spans the rebuild, so the Save that it triggers skips EditorDoneEditing.
    sm_RebuildingObjectEditorOnly = true;
    ObjectEditorSaysToRefreshObjectEditorDialog(m_pObject, m_pFileObject);
    sm_RebuildingObjectEditorOnly = false;
}

bool CObjectEditor::Save() {
    if (!sm_RebuildingObjectEditorOnly)
        m_pObject->EditorDoneEditing();
    return SaveObjectProperties(m_pFileObject);
}

void CObjectEditor::SetPropertyEditorStates() {
    // Writability is worked out from the file alone; the Shift override used at opening does not
    // apply here.
    m_Writable = IsObjectPropertiesWritable(m_pFileObject);
    for (CPropertyEditor* editor : m_PropertyEditors) {
        const bool enabled = EditableRow(editor);
        if (CJStatic* label = editor->GetLabel())
            label->SetEnabled(enabled);
        editor->SetEnabled(enabled);
    }
}

void CObjectEditor::SVSSRefresh() {
    if (m_pGlobalObjectEditor)
        m_pGlobalObjectEditor->SetPropertyEditorStates();
}

void CObjectEditor::SVSSSave() {
    if (m_pGlobalObjectEditor)
        m_pGlobalObjectEditor->Save();
}

void CObjectEditor::AddDynamicProperty(unsigned int index) {
    CDynamicPropertyRegistry* registry = m_pObject->GetDynamicPropertyRegistry();
    if (!registry || index >= registry->GetNumItems())
        return;
    // The new property appears only after the rebuild, which builds the window again.
    m_pObject->AddWithDefaultValue(registry->GetPropertyDescriptor(index));
    RebuildDialog();
}

bool CObjectEditor::CanBrowsAssetDependencies() {
    unsigned int list = 0, item = 0;
    return CFileListList::Instance().FindAssetIndex(m_pObject, &list, &item);
}

void CObjectEditor::DoBrowsAssetDependencies() {
    unsigned int list = 0, item = 0;
    CJWindow* parent = GetParent();
    if (!parent || !CFileListList::Instance().FindAssetIndex(m_pObject, &list, &item))
        return;
    CAssetDependencyBrowserWindow* browser = new CAssetDependencyBrowserWindow(this);
    browser->SelectedNewTargetAsset(list, item);
    parent->AddChildAsFirst(browser);
    parent->ActivateChild(browser);
}

void CObjectEditor::DoBackButton() {
    // Needs an entry to go back to and a visible window.
    if (History.GetCount() < 2 || !IsVisible())
        return;
    History.Pop();
    const CObjectEditorHistory::CEntry* top = History.GetTop();
    if (!top) {
        if (m_pBackButton)
            m_pBackButton->SetEnabled(false);
        return;
    }
    // Selects the entry now on top. A new editor that keeps its history finds this entry on top
    // and restores its page and scroll.
    ObjectEditorSaysToSelectObect(top->m_pObject, top->m_pFileObject);
}

// ---- Routing ----------------------------------------------------------------------------------------

bool CObjectEditor::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // Rows and custom editors can read the edited object through s_ObjectBeingEdited during the
    // call; it is cleared before returning.
    s_ObjectBeingEdited = m_pObject;
    const bool handled = ParentNotifyPart2(child, message);
    s_ObjectBeingEdited = nullptr;
    return handled;
}

bool CObjectEditor::ParentNotifyPart2(CJWindow* child, CNotifyMessage message) {
    // The back button is handled before any row is asked.
    if (message == kNotifyActivated && child && child == m_pBackButton) {
        DoBackButton();
        return true;
    }
    bool handled = false;
    // Custom editors see each message before property rows, and the first one to handle it ends
    // the search.
    for (CCustomEditor* editor : m_CustomEditors)
        if ((handled = editor->ParentNotify(child, message)))
            break;
    if (!handled)
        for (CPropertyEditor* editor : m_PropertyEditors)
            if ((handled = editor->ParentNotify(child, message)))
                break;
    if (!handled)
        return CJFrameWindow::ParentNotify(child, message);
    // A row took it: whatever draws the object shows the change now, unless
    // the row closed this editor on its way.
    if (message == kNotifyValueChanged && !IsPendingFree() && !m_ClosedDown)
        ObjectEditorSaysAValueChanged(m_pObject);
    return true;
}

void CObjectEditor::Update(float seconds) {
    CJFrameWindow::Update(seconds);
    if (IsPendingFree() || m_ClosedDown)
        return;
    // Checked every frame, so the broadcast below happens once each time the current row changes.
    CPropertyEditor* current = GetCurPropertyEditor();
    if (current == m_pLastCurPropertyEditor)
        return;
    m_pLastCurPropertyEditor = current;
    // On a change, every row and custom editor is sent kNotifyValueChanged with this window as the
    // sender.
    for (CPropertyEditor* editor : m_PropertyEditors)
        editor->ParentNotify(this, kNotifyValueChanged);
    for (CCustomEditor* editor : m_CustomEditors)
        editor->ParentNotify(this, kNotifyValueChanged);
}

bool CObjectEditor::KeyDown(unsigned int key) {
    if (CJFrameWindow::KeyDown(key))
        return true;
    // Escape closes the window, which runs CloseDown and its save.
    if (key == kKeyEscape) {
        Close();
        return true;
    }
    // Return confirms the focused row: its value is stored as it is typed,
    // so the key stays here and no window behind rebuilds the editor.
    return key == kKeyReturn;
}

bool CObjectEditor::MouseDown(CMouseButtonNumber button, CPoint* position) {
    // Mouse button 4 is taken before the base class sees it.
    if (button == kMouseButton4) {
        DoBackButton();
        return true;
    }
    return CJFrameWindow::MouseDown(button, position);
}

bool CObjectEditor::Cut(CClipboardQueryType query) {
    if (CJFrameWindow::Cut(query))
        return true;
    CPropertyEditor* current = GetCurPropertyEditor();
    // The base class gets clipboard commands first, then the current row. A query only asks
    // whether the row could carry out the command.
    return current && current->Cut(query == kClipboardQuery);
}

bool CObjectEditor::Copy(CClipboardQueryType query) {
    if (CJFrameWindow::Copy(query))
        return true;
    CPropertyEditor* current = GetCurPropertyEditor();
    return current && current->Copy(query == kClipboardQuery);
}

bool CObjectEditor::Paste(CClipboardQueryType query) {
    if (CJFrameWindow::Paste(query))
        return true;
    CPropertyEditor* current = GetCurPropertyEditor();
    return current && current->Paste(query == kClipboardQuery);
}

bool CObjectEditor::Delete(CClipboardQueryType query) {
    if (CJFrameWindow::Delete(query))
        return true;
    CPropertyEditor* current = GetCurPropertyEditor();
    return current && current->Delete(query == kClipboardQuery);
}

void CObjectEditor::SetPos(const CRect* rect) {
    CJFrameWindow::SetPos(rect);
    // The bars span the width less one spacing on each side: a width of 400 with spacing 8 gives
    // 384.
    const int width = GetWidth() - 2 * GetSpacing();
    if (m_pMenuBar) {
        // Beside the back button the bar keeps the same right edge.
        const int barWidth = width - (m_pBackButton ? m_pMenuBar->GetPos().left - GetSpacing() : 0);
        if (barWidth > 0 && m_pMenuBar->GetWidth() != barWidth)
            m_pMenuBar->SetWidth(barWidth);
    }
    if (m_pTabControl && m_pTabControl->GetParent() == this) {
        // The tab control fills down to one spacing above the bottom, and is resized only when its
        // size differs.
        const int height = GetHeight() - m_pTabControl->GetPos().top - GetSpacing();
        if (m_pTabControl->GetWidth() != width || m_pTabControl->GetHeight() != height)
            m_pTabControl->SetSize(width, height);
    }
}
