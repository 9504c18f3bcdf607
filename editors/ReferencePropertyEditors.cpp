/*
 * Holds the object editor rows for owned objects and object references, which share one template,
 * and for class-info values; a kick-start registers makers for all three. With no object held, an
 * object row shows a combo box of the concrete classes under the offered class, grouped into
 * folders unless shown inline, and choosing one stores a fresh default object. With an object
 * held, it shows a button naming the object, and may add a Delete button, a comment above the
 * button and a Convert menu of translators. FillList must run before FixDObjectProprtyControls,
 * because the combo box is built from the lists and the class tree it fills. Each list pairs with
 * a twin at the same indexes: display texts with class names, and conversion texts with
 * translators.
 */
#include "editors/ReferencePropertyEditors.h"

#include "drawing/Font.h"
#include "editors/DirectoryTree.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectClipboard.h"
#include "editors/ObjectEditor.h"
#include "editors/ObjectEditorHistory.h"
#include "foundation/Platform.h"
#include "framework/Clipboard.h"
#include "objects/ClassInfo.h"
#include "objects/DynamicProperty.h"
#include "objects/ListProperty.h"
#include "objects/Object.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectReference.h"
#include "objects/Translator.h"
#include "windows/Button.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/ScrollBar.h"
#include "windows/Static.h"

namespace {

// When offered, this is the first entry of both the display list and the class-name list, which
// keeps the two lists on the same indexes.
const char* const kNone = "(none)";

// The base class's name without its leading "C", the word friendly names drop.
CJString BaseWord(const CClassInfo* base) {
    // For example, a base named "CShape" gives "Shape", a name without a leading 'C' is kept
    // whole, and a null base gives the empty word.
    const char* name = base ? base->GetName() : "";
    return CJString(name[0] == 'C' ? name + 1 : name);
}

// The Convert menu's first entry, paired with a null translator, so choosing it converts nothing.
const char* const kConvertHeader = ".Convert to...";
// These sample strings only fix the widths of the object button and the comment text.
const char* const kObjectButtonWidth = "Max Button Width Example Text. Testing, testing, 123";
const char* const kCommentWidth = "Max Button Width Example Text";
const unsigned int kComboWidth = 75;                   // fifths of the font height

// What differs between owned objects and references.
CClassInfo* BaseClassOf(const CPObjectProperty* p)              { return p->GetBaseClass(); }
// A reference uses its referenced class as both its base and its narrow class, so its row never
// gets the "more" button, which needs the two to differ.
CClassInfo* BaseClassOf(const CPObjectReferenceProperty* p)     { return p->GetReferencedClassInfo(); }
CClassInfo* NarrowClassOf(const CPObjectProperty* p)            { return p->GetDefaultClass(); }
CClassInfo* NarrowClassOf(const CPObjectReferenceProperty* p)   { return p->GetReferencedClassInfo(); }
// Only an owned row may offer "(none)" and a Delete button, and only when its property asks for
// it.
bool OfferNoneOf(const CPObjectProperty* p)                     { return p->GetShowDelete(); }
bool OfferNoneOf(const CPObjectReferenceProperty*)              { return false; }
bool MayCreateOf(const CPObjectProperty* p)                     { return p->GetAllowClassChange(); }
// MayCreate is true for references, but RowEnabled is false for them, so a reference's combo box
// still ends up disabled.
bool MayCreateOf(const CPObjectReferenceProperty*)              { return true; }
bool ShownInline(const CPObjectProperty* p)                     { return p->GetShowEditorInline(); }
// An inline object gets flat class names with no folders, and storing into it rebuilds the whole
// dialog.
bool ShownInline(const CPObjectReferenceProperty*)              { return false; }
// A reference row is never enabled: what it points to belongs to another object.
bool RowEnabled(const CPObjectProperty*, bool enabled)          { return enabled; }
bool RowEnabled(const CPObjectReferenceProperty*, bool)         { return false; }
// Only an owner may take a new object in or hand its old one to a translator,
// which deletes it: a reference would leak the one and leave its owner
// holding a freed object with the other.
bool Owns(const CPObjectProperty*)                              { return true; }
bool Owns(const CPObjectReferenceProperty*)                     { return false; }

// The tree node that files the item, found by walking the tree (a node
// handle may be any value, null included).
bool FindNodeOfItem(CDirectoryTree* tree, void* node, uint32_t item, void** found) {
    // The root is never taken as a match. Children are searched depth first, and the first node
    // whose item index equals item wins.
    if (node != tree->GetRootNode() && tree->GetItemIndex(node) == item) {
        *found = node;
        return true;
    }
    for (uint32_t i = 0; i < tree->GetNumChildren(node); ++i)
        if (FindNodeOfItem(tree, tree->GetChild(node, i), item, found))
            return true;
    return false;
}

} // namespace

// Returns the object's dynamic "Comment" property as text. The result is empty for a null object,
// when the registry or the property is missing, or when the object does not carry the property.
CJString ObjectComment(const CObject* object) {
    CJString text;
    if (!object)
        return text;
    // The property is looked up once and cached for every later call; while the lookup fails, the
    // cache stays null and the lookup is tried again on the next call.
    static const CProperty* s_Comment = nullptr;
    if (!s_Comment)
        if (CDynamicPropertyRegistry* registry = CObject::SGetClassInfo()->GetDynamicPropertyRegistry())
            s_Comment = registry->FindPropertyByName("Comment");
    if (!s_Comment)
        return text;
    if (const CInstanceData* value = object->FindDynamicProperty(s_Comment))
        s_Comment->GetValueAsAscii(value, text);
    return text;
}

// ---- Object rows ----------------------------------------------------------------------------------

template <class P>
CPObjectPropertyEditor<P>::CPObjectPropertyEditor(const P* property, const CProperty* parent, CObjectEditor* editor,
                                                  CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pObjectProperty(property),
      m_pClassTree(nullptr),
      m_Enabled(false),
      m_pNarrowClass(NarrowClassOf(property)),
      m_pBaseClass(BaseClassOf(property)),
      m_pObjectButton(nullptr),
      m_pComboBox(nullptr),
      m_pDeleteButton(nullptr),
      m_pConvertMenu(nullptr),
      m_pMoreButton(nullptr),
      m_pCommentText(nullptr),
      m_ShowAll(false),
      m_CurrentIndex(-1),
      m_OfferNone(OfferNoneOf(property)),
      m_MayCreate(MayCreateOf(property)),
      m_GroupByFolders(!ShownInline(property)) {
    // The comment stands above the object's button: the row starts a line lower.
    if (ObjectComment(GetHeldObject()).ContainsSomething())
        if (CFont* font = editor->GetFont())
            editor->AddVerticalGap(int(font->GetHeight()));
}

template <class P>
CPObjectPropertyEditor<P>::~CPObjectPropertyEditor() {
    delete m_pClassTree;
}

template <class P>
CObject* CPObjectPropertyEditor<P>::GetHeldObject() const {
    // The property's member in the data is the object pointer itself; null means that no object is
    // held.
    return m_pObjectProperty->template Member<CObject*>(m_pData);
}

template <class P>
void CPObjectPropertyEditor<P>::FillList() {
    m_ClassNames.RemoveAll();
    m_DisplayTexts.RemoveAll();
    // m_CurrentIndex stays -1 unless the held object's exact class turns up among the offered
    // classes.
    m_CurrentIndex = -1;
    if (m_OfferNone) {
        m_ClassNames.Add(kNone);
        m_DisplayTexts.Add(kNone);
    }
    // For example, with a narrow class set and "more" not pressed, only descendants of the narrow
    // class are offered. After "more", or when there is no narrow class, descendants of the base
    // are offered. If both classes are null, every class is skipped.
    CClassInfo* offered = (m_ShowAll || !m_pNarrowClass) ? m_pBaseClass : m_pNarrowClass;
    const CJString word = BaseWord(m_pBaseClass);
    const CObject* held = GetHeldObject();
    CClassInfoList& classes = GetClassInfoList();
    for (uint32_t i = 0; i < classes.GetNumItems(); ++i) {
        CClassInfo* c = classes.GetClassInfo3(i);
        if (!c || c->IsAbstract() || !offered || !c->IsA(offered))
            continue;
        CJString display;
        // A "Group/Name" display text lets the directory tree file the entry under its folder.
        if (m_GroupByFolders && c->GetGroupToPutThisIn().ContainsSomething())
            display << c->GetGroupToPutThisIn() << "/";
        CJString friendly;
        c->GetFriendlyName(friendly, word.GetCharPtr());
        display << friendly;
        const int index = m_DisplayTexts.Add(display);
        if (c->GetClassDescription().ContainsSomething()) {
            CJString tip(c->GetNameNoC());
            tip << ": " << c->GetClassDescription();
            m_DisplayTexts.SetToolTip(uint32_t(index), tip);
        }
        // The class name is added at the same position as its display text, so index i names the
        // same class in both lists; with "(none)" at 0, both lists are shifted by one.
        m_ClassNames.Add(c->GetName());
        // The match is on the exact class, so a held object whose class is not offered leaves the
        // index at -1.
        if (held && held->GetClassInfo() == c)
            m_CurrentIndex = index;
    }
    if (!m_GroupByFolders)
        return;
    // The tree is created once and rebuilt in place afterwards, so later combo boxes always see
    // the current list.
    if (m_pClassTree)
        m_pClassTree->ReBuild(&m_DisplayTexts);
    else
        m_pClassTree = new CDirectoryTree(&m_DisplayTexts);
}

template <class P>
void CPObjectPropertyEditor<P>::AddControls(bool enabled) {
    // The enabled state is set before any control is built, because FixDObjectProprtyControls
    // reads it.
    m_Enabled = RowEnabled(m_pObjectProperty, enabled);
    FillList();
    FixDObjectProprtyControls(false);
}

template <class P>
void CPObjectPropertyEditor<P>::DestroyControls() {
    CJWindow* controls[] = {m_pObjectButton, m_pComboBox, m_pDeleteButton, m_pConvertMenu, m_pMoreButton,
                            m_pCommentText};
    // Every member is cleared before any control is destroyed, so later notifications and rebuilds
    // find no pointer to a destroyed control.
    m_pObjectButton = nullptr;
    m_pComboBox = nullptr;
    m_pDeleteButton = nullptr;
    m_pConvertMenu = nullptr;
    m_pMoreButton = nullptr;
    m_pCommentText = nullptr;
    for (CJWindow* control : controls)
        if (control)
            control->Destroy();
}

template <class P>
void CPObjectPropertyEditor<P>::FillConversions(CObject* held) {
    m_ConversionTexts.RemoveAll();
    m_Translators.RemoveAll();
    // Both lists are emptied first, so a reference row, or a row with no object, gets no Convert
    // menu at all.
    if (!held || !Owns(m_pObjectProperty))
        return;
    for (CTranslator* translator = CTranslator::GetpFirstTranslator(); translator;
         translator = translator->GetNextTranslator()) {
        CClassInfo* target = nullptr;
        const char* text = translator->CanTranslate(held, &target);
        // A translator is skipped unless its result would be a descendant of the base, since the
        // result must fit the property.
        if (!text || !target || !target->IsA(m_pBaseClass))
            continue;
        // The header is added with a null translator before the first usable translator. Two
        // translators A and B therefore give the entries header, A, B alongside the translators
        // null, A, B.
        if (!m_Translators.GetCount()) {
            m_ConversionTexts.Add(kConvertHeader);
            m_Translators.Add(nullptr);
        }
        m_ConversionTexts.Add(text);
        m_Translators.Add(translator);
    }
}

template <class P>
void CPObjectPropertyEditor<P>::FixDObjectProprtyControls(bool focus) {
    // The whole row is remade from the held object on every call, so the controls never go stale
    // after a store, a toggle or a change of enabled state.
    DestroyControls();
    CJWindow* pane = GetWindow();
    // Re-adding the label makes it the last child, so the control placed right of the previous one
    // lands beside the label.
    if (m_pLabel && m_pLabel->GetParent() == pane) {
        pane->RemoveChild(m_pLabel);
        pane->AddChild(m_pLabel, kWinPosKeep);
    }
    CObject* held = GetHeldObject();
    if (!held) {
        if (m_GroupByFolders && m_pClassTree)
            m_pComboBox = new CJComboBox(pane, m_pClassTree, kComboWidth, nullptr);
        else
            m_pComboBox = new CJComboBox(pane, &m_DisplayTexts, kComboWidth, nullptr);
        pane->AddChild(m_pComboBox, kWinPosRightOfPrevious);
        // The current class, else "(none)" when offered, else nothing (not the first folder).
        if (!SelectOffered(m_CurrentIndex >= 0 ? m_CurrentIndex : m_OfferNone ? 0 : -1))
            m_pComboBox->SetCurSel(~uintptr_t(0), kDoNotNotifyParent);
        m_pComboBox->SetEnabled(m_Enabled && m_MayCreate);
        // The "more" or "less" button toggles between the narrow and the base list, so it appears
        // only when those two classes differ.
        if (m_pNarrowClass && m_pNarrowClass != m_pBaseClass) {
            m_pMoreButton = new CJButton(pane, m_ShowAll ? "less" : "more", nullptr);
            m_pMoreButton->SetEnabled(m_Enabled && m_MayCreate);
            pane->AddChild(m_pMoreButton, kWinPosRightOfCentered, m_pComboBox);
        }
        if (focus && m_pComboBox->IsEnabled())
            pane->ActivateChild(m_pComboBox);
        return;
    }
    CJString title;
    held->GetDescription(title, BaseWord(m_pBaseClass).GetCharPtr());
    m_pObjectButton = new CJButton(pane, title, nullptr);
    m_pObjectButton->SetJustification(kJustifyLeft);
    m_pObjectButton->PinWidth(kObjectButtonWidth);
    pane->AddChild(m_pObjectButton, kWinPosRightOfPrevious);
    // Delete appears only where "(none)" is offered and creation is allowed, so clearing the
    // object stays possible to undo from the combo box.
    if (m_OfferNone && m_MayCreate) {
        m_pDeleteButton = new CJButton(pane, "Delete", nullptr);
        m_pDeleteButton->SetEnabled(m_Enabled);
        pane->AddChild(m_pDeleteButton, kWinPosRightOfPrevious);
    }
    const CJString comment = ObjectComment(held);
    if (comment.ContainsSomething()) {
        m_pCommentText = new CJStatic(pane, comment);
        m_pCommentText->PinWidth(kCommentWidth);
        pane->AddChild(m_pCommentText, kWinPosKeep);
        // The comment sits above the object button at the same x, its top at the button's top
        // minus the comment's height; the constructor's vertical gap leaves room for it.
        const CRect& button = m_pObjectButton->GetPos();
        m_pCommentText->SetXPos(button.left);
        m_pCommentText->SetYPos(button.top - m_pCommentText->GetHeight());
    }
    // Conversions are refilled on each rebuild, because the held object and its class may have
    // changed.
    FillConversions(held);
    if (m_Translators.GetCount()) {
        m_pConvertMenu = new CJPopUpMenu(pane, &m_ConversionTexts, 999999, nullptr);
        // The menu rests on the header entry, so picking any real conversion is a change the menu
        // reports.
        m_pConvertMenu->SetCurSel(0, kDoNotNotifyParent);
        pane->AddChild(m_pConvertMenu, kWinPosRightOfPrevious);
    }
    if (focus)
        pane->ActivateChild(m_pObjectButton);
}

template <class P>
bool CPObjectPropertyEditor<P>::SelectOffered(int index) {
    // An index outside the display list, or a missing combo box, gives false so the caller can
    // clear the selection instead.
    if (!m_pComboBox || index < 0 || uint32_t(index) >= m_DisplayTexts.GetNumItems())
        return false;
    // In folder mode the combo box selects a tree node handle rather than an index, so the item is
    // first mapped to the node that files it.
    if (m_GroupByFolders && m_pClassTree) {
        void* node = nullptr;
        if (!FindNodeOfItem(m_pClassTree, m_pClassTree->GetRootNode(), uint32_t(index), &node))
            return false;
        m_pComboBox->SetCurSel(uintptr_t(node), kDoNotNotifyParent);
    } else {
        m_pComboBox->SetCurSel(uintptr_t(index), kDoNotNotifyParent);
    }
    return true;
}

template <class P>
int CPObjectPropertyEditor<P>::ChosenIndex() const {
    if (!m_pComboBox)
        return -1;
    const uintptr_t item = m_pComboBox->GetCurSelItem();
    // A selection with all bits set means nothing is chosen.
    if (item == ~uintptr_t(0))
        return -1;
    if (m_GroupByFolders && m_pClassTree) {
        const uint32_t index = m_pClassTree->GetItemIndex(reinterpret_cast<void*>(item));
        // A node that files no item gives kArrayAbsent and therefore -1.
        return index == kArrayAbsent ? -1 : int(index);
    }
    return item < m_ClassNames.GetNumItems() ? int(item) : -1;
}

template <class P>
void CPObjectPropertyEditor<P>::Store(CObject* object) {
    m_pObjectProperty->SetInternalValue(m_pData, object);
    // Resetting the index means that, after Store(nullptr), the combo box shows "(none)" or
    // nothing instead of the old object's class.
    m_CurrentIndex = -1;
    // An inline object's rows follow it: the whole window is made anew, this row with it.
    if (ShownInline(m_pObjectProperty)) {
        RebuildPropertyEditorDialog();
        return;
    }
    FixDObjectProprtyControls(true);
}

template <class P>
void CPObjectPropertyEditor<P>::ChooseClass() {
    const int index = ChosenIndex();
    if (index < 0)
        return;
    const char* name = m_ClassNames.GetString(uint32_t(index));
    CClassInfo* chosen = name ? GetClassInfoList().Find(name, nullptr) : nullptr;
    if (!chosen || chosen->IsAbstract() || !chosen->IsA(m_pBaseClass))
        return;                                         // "(none)", or a class no longer there
    const CObject* held = GetHeldObject();
    if (held && held->GetClassInfo() == chosen)
        return;                                         // the very object stays
    CObject* made = chosen->New(__FILE__, __LINE__);
    if (!made)
        return;
    // The new object is reset to its defaults before the property takes it; a failed New leaves
    // the row unchanged.
    made->ResetToDefault();
    Store(made);
}

template <class P>
bool CPObjectPropertyEditor<P>::ParentNotify(CJWindow* window, unsigned int code) {
    if (!window)
        return false;
    if (m_pComboBox && window == m_pComboBox) {
        // Every combo box notification is claimed, but only an activation in an enabled row that
        // allows creation picks a class.
        if (code == kNotifyActivated && m_Enabled && m_MayCreate)
            ChooseClass();
        return true;
    }
    if (code != kNotifyActivated)
        return false;
    if (m_pObjectButton && window == m_pObjectButton) {
        // Another object editor takes this one's place: nothing of this editor afterwards.
        CObject* held = GetHeldObject();
        CObject* fileObject = m_pObjectEditor->GetFileObject();
        ObjectEditorSaysToSelectObect(held, fileObject);
        return true;
    }
    if (m_pMoreButton && window == m_pMoreButton) {
        // The toggle switches the offered class between narrow and base, and the rebuilt button's
        // label flips with it.
        m_ShowAll = !m_ShowAll;
        DestroyControls();                              // the combo box shows the tree FillList rebuilds
        FillList();
        FixDObjectProprtyControls(true);
        return true;
    }
    if (m_pDeleteButton && window == m_pDeleteButton) {
        Delete(false);
        return true;
    }
    if (m_pConvertMenu && window == m_pConvertMenu) {
        const int entry = m_pConvertMenu->GetCurSel();
        // Entry 0 is the header with its null translator, so it does nothing, as do out-of-range
        // entries; all of them still count as handled.
        if (entry <= 0 || uint32_t(entry) >= m_Translators.GetCount() || !m_Translators[uint32_t(entry)])
            return true;
        CTranslator* translator = m_Translators[uint32_t(entry)];
        CObject* old = GetHeldObject();
        // The object editor is told before the translator runs, because the translator frees the
        // old object.
        TellObjectEditorSomethingWasDeleted(old);
        m_pObjectProperty->Init(m_pData);               // the translator deletes the old object itself
        // A null result from the translator is stored as no object, and the row then shows the
        // combo box.
        Store(translator->DoTranslate(old));
        return true;
    }
    return false;
}

template <class P>
bool CPObjectPropertyEditor<P>::Copy(bool onlyAsk) {
    // References may be copied too; only pasting requires ownership.
    const CObject* held = GetHeldObject();
    if (!held)
        return false;
    if (!onlyAsk)
        CObjectClipboard::Instance()->CopyToClipboard(held);
    return true;
}

template <class P>
bool CPObjectPropertyEditor<P>::CanHoldPasted() const {
    // Only an owning row takes a paste, and only when the clipboard holds an object of the base
    // class.
    return Owns(m_pObjectProperty) && CObjectClipboard::Instance()->ObjectOnClipboardIsA(m_pBaseClass);
}

template <class P>
bool CPObjectPropertyEditor<P>::Paste(bool onlyAsk) {
    if (!CanHoldPasted())
        return false;
    if (onlyAsk)
        return true;
    CObject* pasted = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    if (!pasted)
        return false;
    // The pasted object is checked again and deleted when it does not fit; when it fits, Store
    // hands it to the property.
    if (!pasted->IsA(m_pBaseClass)) {
        delete pasted;
        return false;
    }
    Store(pasted);
    return true;
}

template <class P>
bool CPObjectPropertyEditor<P>::Delete(bool onlyAsk) {
    CObject* held = GetHeldObject();
    if (!held)
        return false;
    if (onlyAsk)
        return true;
    // The object editor hears of the deletion before the property lets go of the object.
    TellObjectEditorSomethingWasDeleted(held);
    Store(nullptr);
    return true;
}

template <class P>
bool CPObjectPropertyEditor<P>::Cut(bool onlyAsk) {
    if (!Copy(onlyAsk))
        return false;
    return Delete(onlyAsk);
}

template <class P>
void CPObjectPropertyEditor<P>::SetEnabled(bool enabled) {
    // Changing the enabled state rebuilds the row, because the combo box's enabled state also
    // depends on m_MayCreate.
    m_Enabled = RowEnabled(m_pObjectProperty, enabled);
    FixDObjectProprtyControls(false);
}

template <class P>
void CPObjectPropertyEditor<P>::Refresh() {
    FixDObjectProprtyControls(true);
}

// Explicit instantiations, since the template's members are defined only in this file.
template class CPObjectPropertyEditor<CPObjectProperty>;
template class CPObjectPropertyEditor<CPObjectReferenceProperty>;

// ---- Class rows -----------------------------------------------------------------------------------

CPClassInfoPropertyEditor::CPClassInfoPropertyEditor(const CPClassInfoProperty* property, const CProperty* parent,
                                                     CObjectEditor* editor, CInstanceData* data)
    : CPropertyEditor(property, parent, editor, data),
      m_pClassProperty(property),
      m_Enabled(true),
      m_pComboBox(nullptr) {}

CClassInfo* CPClassInfoPropertyEditor::Current() const {
    // The member holds the class pointer itself; null means none.
    return m_pClassProperty->Member<CClassInfo*>(m_pData);
}

void CPClassInfoPropertyEditor::AddControls(bool enabled) {
    m_Enabled = enabled;
    m_ClassNames.RemoveAll();
    m_DisplayTexts.RemoveAll();
    // "(none)" sits at index 0 of both lists, so every class entry is shifted by one.
    m_ClassNames.Add(kNone);
    m_DisplayTexts.Add(kNone);
    CClassInfo* base = m_pClassProperty->GetBaseClass();
    const CJString word = BaseWord(base);
    CClassInfoList& classes = GetClassInfoList();
    // The base class itself too: a concrete base is a value the member may hold.
    for (uint32_t i = 0; i < classes.GetNumItems(); ++i) {
        CClassInfo* c = classes.GetClassInfo3(i);
        if (!c || c->IsAbstract() || !c->IsA(base))
            continue;
        CJString friendly;
        c->GetFriendlyName(friendly, word.GetCharPtr());
        m_DisplayTexts.Add(friendly);
        m_ClassNames.Add(c->GetName());
    }
    CJWindow* pane = GetWindow();
    m_pComboBox = new CJComboBox(pane, &m_DisplayTexts, 999999, nullptr);
    m_pComboBox->SetEnabled(enabled);
    pane->AddChild(m_pComboBox, kWinPosRightOfPrevious);
    // Refresh runs once the combo box exists and selects the current class.
    Refresh();
}

void CPClassInfoPropertyEditor::Refresh() {
    if (!m_pComboBox)
        return;
    CClassInfo* current = Current();
    // For example, a current class listed at entry k selects k, and a null current class selects
    // 0. A current class whose name is not listed gives -1, which also shows "(none)" while the
    // member keeps its class.
    const int index = current ? m_ClassNames.Find(current->GetName()) : 0;
    m_pComboBox->SetCurSel(uintptr_t(index < 0 ? 0 : index), kDoNotNotifyParent);
}

void CPClassInfoPropertyEditor::Store(CClassInfo* classInfo) {
    m_pClassProperty->SetInternalValue(m_pData, classInfo);
    Refresh();
}

bool CPClassInfoPropertyEditor::ParentNotify(CJWindow* window, unsigned int code) {
    // Only value changes from this row's own combo box are handled.
    if (!m_pComboBox || window != m_pComboBox || code != kNotifyValueChanged)
        return false;
    const int chosen = m_pComboBox->GetCurSel();
    // Entry 0, or an out-of-range entry, stores null. Any other entry stores the class found by
    // name, which is null if that class is gone.
    if (chosen <= 0 || uint32_t(chosen) >= m_ClassNames.GetNumItems())
        m_pClassProperty->SetInternalValue(m_pData, nullptr);
    else
        m_pClassProperty->SetInternalValue(m_pData, GetClassInfoList().Find(m_ClassNames.GetString(uint32_t(chosen)),
                                                                            nullptr));
    return true;
}

bool CPClassInfoPropertyEditor::Copy(bool onlyAsk) {
    CClassInfo* current = Current();
    if (!current)
        return false;
    // The class is copied as its plain name text, the same form Paste reads back.
    if (!onlyAsk)
        CClipboard::Instance()->SetText(CJString(current->GetName()));
    return true;
}

bool CPClassInfoPropertyEditor::Paste(bool onlyAsk) {
    CJString text;
    if (!CClipboard::Instance()->GetText(&text))
        return false;
    CClassInfo* named = nullptr;
    // Empty clipboard text means "clear to none". Non-empty text must name a known class or the
    // paste is refused, and this check comes before onlyAsk so the question gets the same answer
    // as a real paste.
    if (!text.IsEmpty()) {
        named = GetClassInfoList().Find(text.GetCharPtr(), nullptr);
        if (!named)
            return false;
    }
    if (onlyAsk)
        return true;
    if (named)
        SetPropertyFromAscii(text.GetCharPtr());
    else
        m_pClassProperty->SetInternalValue(m_pData, nullptr);
    Refresh();
    return true;
}

bool CPClassInfoPropertyEditor::Delete(bool onlyAsk) {
    if (!Current())
        return false;
    // Store clears the member and also refreshes the combo box.
    if (!onlyAsk)
        Store(nullptr);
    return true;
}

bool CPClassInfoPropertyEditor::Cut(bool onlyAsk) {
    if (!Copy(onlyAsk))
        return false;
    return Delete(onlyAsk);
}

void CPClassInfoPropertyEditor::SetEnabled(bool enabled) {
    m_Enabled = enabled;
    // Before AddControls there is no combo box, and only the flag is kept.
    if (m_pComboBox)
        m_pComboBox->SetEnabled(enabled);
}

namespace {

void MakeClassInfo(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                   const char* label) {
    // Only the class-info kind names this editor kind.
    editor->AddPropertyEditor(new CPClassInfoPropertyEditor(static_cast<const CPClassInfoProperty*>(property),
                                                            parent, editor, data), label);
}

// An inline owned object's class row is named "<name> Type", its own rows following it.
void MakeObject(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                const char* label) {
    // Only the owned-object kind names this editor kind.
    const CPObjectProperty* owned = static_cast<const CPObjectProperty*>(property);
    CJString name(label ? label : "");
    if (owned->GetShowEditorInline() && label)
        name << " Type";
    // A null label stays null and is not replaced by the empty text.
    editor->AddPropertyEditor(new CPObjectPropertyEditor<CPObjectProperty>(owned, parent, editor, data),
                              label ? name.GetCharPtr() : nullptr);
}

void MakeObjectReference(CObjectEditor* editor, CInstanceData* data, const CProperty* property,
                         const CProperty* parent, const char* label) {
    editor->AddPropertyEditor(new CPObjectPropertyEditor<CPObjectReferenceProperty>(
                                  static_cast<const CPObjectReferenceProperty*>(property), parent, editor, data),
                              label);
}

CKickStart s_InstallReferenceEditors([] { InstallReferencePropertyEditors(); });

} // namespace

void InstallReferencePropertyEditors() {
    // Each maker static_casts the property it receives, so each relies on the kind it is
    // registered under here.
    SetPropertyEditorMaker(kPropertyEditorClassInfo, &MakeClassInfo);
    SetPropertyEditorMaker(kPropertyEditorObject, &MakeObject);
    SetPropertyEditorMaker(kPropertyEditorObjectReference, &MakeObjectReference);
}
