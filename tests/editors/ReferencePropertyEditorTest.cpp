// The class rows: "(none)" and the admissible classes, abstract ones never
// offered; a choice stored at once; the class name through the clipboard.

#include "tests/editors/ObjectEditorFixture.h"

#include "editors/ReferencePropertyEditors.h"
#include "framework/Clipboard.h"
#include "objects/ListProperty.h"
#include "windows/ComboBox.h"
#include "windows/ScrollBar.h"

// Animal is the root of the classes offered; the true in its DEFINE_CLASS_INFO below is what keeps
// it out of the lists.
class CRefTestAnimal : public CObject {
    DECLARE_CLASS_INFO(CRefTestAnimal)
public:
                CRefTestAnimal()            { InitProperties(); }
                ~CRefTestAnimal() override  { FreeProperties(); }
};
// Dog and its child Puppy are the concrete classes under Animal; Wolf hangs from CObject, so it is
// never offered.
class CRefTestDog : public CRefTestAnimal {
    DECLARE_CLASS_INFO(CRefTestDog)
public:
                CRefTestDog()               { InitProperties(); }
                ~CRefTestDog() override     { FreeProperties(); }
};
class CRefTestPuppy : public CRefTestDog {
    DECLARE_CLASS_INFO(CRefTestPuppy)
public:
                CRefTestPuppy()             { InitProperties(); }
                ~CRefTestPuppy() override   { FreeProperties(); }
};
class CRefTestWolf : public CObject {                   // no animal at all
    DECLARE_CLASS_INFO(CRefTestWolf)
public:
                CRefTestWolf()              { InitProperties(); }
                ~CRefTestWolf() override    { FreeProperties(); }
};
// Two class fields: Kind is measured against the abstract Animal, and Breed against the concrete
// Dog.
class CRefTestKennel : public CObject {
    DECLARE_CLASS_INFO(CRefTestKennel)
public:
                CRefTestKennel()            { InitProperties(); }
                ~CRefTestKennel() override  { FreeProperties(); }
    CClassInfo* m_pKind;
    CClassInfo* m_pBreed;               // a concrete base: offered itself
};

DEFINE_CLASS_INFO(CRefTestAnimal, CObject, 1.0f, true)
void CRefTestAnimal::AddProperties() {}
DEFINE_CLASS_INFO(CRefTestDog, CRefTestAnimal, 1.0f, false)
void CRefTestDog::AddProperties() {}
DEFINE_CLASS_INFO(CRefTestPuppy, CRefTestDog, 1.0f, false)
void CRefTestPuppy::AddProperties() {}
DEFINE_CLASS_INFO(CRefTestWolf, CObject, 1.0f, false)
void CRefTestWolf::AddProperties() {}
DEFINE_CLASS_INFO(CRefTestKennel, CObject, 1.0f, false)
void CRefTestKennel::AddProperties() {
    // Kind's list is "(none)", Dog and Puppy; Dog is passed as the last argument.
    AddProperty2(new CPClassInfoProperty("Kind", offsetof(CRefTestKennel, m_pKind), sizeof(CClassInfo*), nullptr,
                                         CRefTestAnimal::SGetClassInfo(), CProperty::kEditable,
                                         CRefTestDog::SGetClassInfo()), __FILE__, __LINE__);
    // Breed's base is concrete, so Dog itself is offered beside Puppy, which again makes three
    // names with "(none)".
    AddProperty2(new CPClassInfoProperty("Breed", offsetof(CRefTestKennel, m_pBreed), sizeof(CClassInfo*), nullptr,
                                         CRefTestDog::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

namespace {

class ClassEditors : public ObjectEditorFixture {
protected:
    // Looks up the Kind row of the open editor; the static_cast takes it as a class row without
    // checking.
    CPClassInfoPropertyEditor* Row() {
        return static_cast<CPClassInfoPropertyEditor*>(CObjectEditor::FindEditor(&kennel, "Kind", 0));
    }
    CRefTestKennel kennel;
};

TEST_F(ClassEditors, OffersNoneAndEveryConcreteDerivedClassAndShowsTheCurrentOne) {
    kennel.m_pKind = CRefTestPuppy::SGetClassInfo();
    Open(&kennel, &kennel);
    CPClassInfoPropertyEditor* row = Row();
    ASSERT_NE(row, nullptr);
    const CDynamicList& names = row->GetClassNames();
    // Three names: "(none)" plus Dog and Puppy, because Animal is abstract and Wolf is no animal.
    ASSERT_EQ(names.GetNumItems(), 3u);                 // the abstract animal is not offered
    EXPECT_STREQ(names.GetString(0), "(none)");
    EXPECT_STREQ(row->GetDisplayTexts().GetString(0), "(none)");
    EXPECT_EQ(names.Find("CRefTestAnimal"), -1);
    // At least 1, because index 0 is always "(none)".
    EXPECT_GE(names.Find("CRefTestDog"), 1);
    EXPECT_GE(names.Find("CRefTestPuppy"), 1);
    // Puppy was stored before Open, so the combo starts on Puppy's index.
    EXPECT_EQ(row->GetComboBox()->GetCurSel(), names.Find("CRefTestPuppy"));

    EXPECT_EQ(names.Find("CRefTestWolf"), -1);

    kennel.m_pKind = nullptr;
    // Refresh rereads the field; a null pointer selects index 0, "(none)".
    row->Refresh();
    EXPECT_EQ(row->GetComboBox()->GetCurSel(), 0);

    // A concrete base class is a value of its own.
    kennel.m_pBreed = CRefTestDog::SGetClassInfo();
    CPClassInfoPropertyEditor* breed = static_cast<CPClassInfoPropertyEditor*>(
        CObjectEditor::FindEditor(&kennel, "Breed", 0));
    // Breed was set after Open, so the row is refreshed before its selection is read.
    breed->Refresh();
    ASSERT_EQ(breed->GetClassNames().GetNumItems(), 3u);
    EXPECT_EQ(breed->GetComboBox()->GetCurSel(), breed->GetClassNames().Find("CRefTestDog"));
}

TEST_F(ClassEditors, AChoiceInTheComboIsStoredAndNoneStoresNull) {
    kennel.m_pKind = nullptr;
    Open(&kennel, &kennel);
    CPClassInfoPropertyEditor* row = Row();
    const int dog = row->GetClassNames().Find("CRefTestDog");
    // The change has to be notified to the parent; that notification is what makes the row write
    // the choice into the field at once.
    row->GetComboBox()->SetCurSel(uintptr_t(dog), kNotifyParentOfChange);
    EXPECT_EQ(kennel.m_pKind, CRefTestDog::SGetClassInfo());
    // Index 0 is "(none)" and stores null.
    row->GetComboBox()->SetCurSel(0, kNotifyParentOfChange);
    EXPECT_EQ(kennel.m_pKind, nullptr);
}

TEST_F(ClassEditors, TheClipboardCarriesTheClassNameAndRefusesUnknownNames) {
    kennel.m_pKind = CRefTestDog::SGetClassInfo();
    Open(&kennel, &kennel);
    CPClassInfoPropertyEditor* row = Row();
    CClipboard* clipboard = CClipboard::Instance();
    // A false argument performs the action and a true one only asks whether it could be done. Cut
    // puts the class name on the clipboard, clears the field and moves the combo back to "(none)".
    ASSERT_TRUE(row->Cut(false));
    CJString text;
    ASSERT_TRUE(clipboard->GetText(&text));
    EXPECT_STREQ(text.GetCharPtr(), "CRefTestDog");
    EXPECT_EQ(kennel.m_pKind, nullptr);
    EXPECT_EQ(row->GetComboBox()->GetCurSel(), 0);
    // With the field null there is nothing to copy or delete, so even asking fails.
    EXPECT_FALSE(row->Copy(true));                      // nothing set
    EXPECT_FALSE(row->Delete(true));

    // Asking succeeds for a known name but leaves the field null; only Paste(false) stores Dog.
    EXPECT_TRUE(row->Paste(true));
    EXPECT_EQ(kennel.m_pKind, nullptr);                 // only asked
    ASSERT_TRUE(row->Paste(false));
    EXPECT_EQ(kennel.m_pKind, CRefTestDog::SGetClassInfo());
    EXPECT_EQ(row->GetComboBox()->GetCurSel(), row->GetClassNames().Find("CRefTestDog"));

    clipboard->SetText(CJString("CNoSuchClassAnywhere"));
    // A name no class has is refused both when asked and when done, and the stored Dog stays.
    EXPECT_FALSE(row->Paste(true));
    EXPECT_FALSE(row->Paste(false));
    EXPECT_EQ(kennel.m_pKind, CRefTestDog::SGetClassInfo());
    clipboard->SetText(CJString(""));
    // Empty clipboard text is taken as "(none)" and stores null.
    ASSERT_TRUE(row->Paste(false));                     // empty text: none
    EXPECT_EQ(kennel.m_pKind, nullptr);
}

} // namespace
