// The object rows: the classes offered in "/" groups with their tips, a narrow
// choice widened by "more"; a class chosen makes an object (the same class
// keeps the very object); the object button, "Delete" and the conversions;
// the comment above the button; whole objects through the clipboard; the
// reference row, which never creates, deletes or converts what another owns;
// and the inline object whose rows follow its class row.

#include "tests/editors/ObjectEditorFixture.h"

#include "editors/DirectoryTree.h"
#include "editors/NumberPropertyEditors.h"
#include "editors/ObjectClipboard.h"
#include "editors/ReferencePropertyEditors.h"
#include "framework/Clipboard.h"
#include "objects/DynamicProperty.h"
#include "objects/ObjectReference.h"
#include "objects/StringProperty.h"
#include "objects/Translator.h"
#include "windows/ComboBox.h"
#include "windows/ListBox.h"
#include "windows/PopUpListBox.h"

// Tests the editor rows for owned object pointers and for a reference pointer, using a small class
// family registered here: an abstract part with a Size, wheel and gear parts, a small gear under
// the gear, a rock that is no part, and a machine that holds one member per kind of row. Each test
// opens the machine in the fixture's editor and finds a row with CObjectEditor::FindEditor by
// object and property name. It then drives the row by choosing combo entries, pressing buttons or
// calling Copy, Paste, Cut and Delete, and checks the machine's members and the row's controls.
// SetUp empties the Gear member after the reset, and TearDown clears the shared clipboard text, so
// no test sees another's clipboard. Notifications are sent inside a CDeferredFreeScope because a
// handler may rebuild the row and free its own windows.
class CObjTestPart : public CObject {
    DECLARE_CLASS_INFO(CObjTestPart)
public:
                CObjTestPart()              { InitProperties(); }
                ~CObjTestPart() override    { FreeProperties(); }
    // Registered below with 4 as the value a freshly made part gets; the made-wheel test expects
    // exactly 4.
    int         m_Size;
};
class CObjTestWheel : public CObjTestPart {
    DECLARE_CLASS_INFO(CObjTestWheel)
public:
                CObjTestWheel()             { InitProperties(); }
                ~CObjTestWheel() override   { FreeProperties(); }
};
class CObjTestGear : public CObjTestPart {
    DECLARE_CLASS_INFO(CObjTestGear)
public:
                CObjTestGear()              { InitProperties(); }
                ~CObjTestGear() override    { FreeProperties(); }
};
class CObjTestSmallGear : public CObjTestGear {
    DECLARE_CLASS_INFO(CObjTestSmallGear)
public:
                CObjTestSmallGear()         { InitProperties(); }
                ~CObjTestSmallGear() override { FreeProperties(); }
};
class CObjTestRock : public CObject {                   // no part at all
    DECLARE_CLASS_INFO(CObjTestRock)
public:
                CObjTestRock()              { InitProperties(); }
                ~CObjTestRock() override    { FreeProperties(); }
};
// Holds one member for each kind of row under test: a plain owned row, a narrowed one, an inline
// one, a reference, and an int row after them.
class CObjTestMachine : public CObject {
    DECLARE_CLASS_INFO(CObjTestMachine)
public:
                CObjTestMachine()           { InitProperties(); }
                ~CObjTestMachine() override { FreeProperties(); }
    // Owned object of any concrete part class; with no narrow class given, its row has no "more"
    // button.
    CObject*    m_pPart;
    CObject*    m_pGear;                    // narrowed to gears
    CObject*    m_pInline;                  // its rows follow its class row
    CObject*    m_pLink;                    // a reference
    int         m_Speed;
};

// Only the part is registered with true as the last argument, and it is the one class left out of
// the offered list, as the abstract check expects.
DEFINE_CLASS_INFO(CObjTestPart, CObject, 1.0f, true)
void CObjTestPart::AddProperties() {
    AddProperty2(new CIntProperty("Size", offsetof(CObjTestPart, m_Size), sizeof(int), nullptr, CProperty::kEditable,
                                  4, nullptr, 0, 100), __FILE__, __LINE__);
}
DEFINE_CLASS_INFO(CObjTestWheel, CObjTestPart, 1.0f, false)
void CObjTestWheel::AddProperties() {
    // The group and description give the wheel the display text "Round/Obj Test Wheel" and the tip
    // "ObjTestWheel: Rolls along"; the gear sets neither, so it falls under "Miscellaneous" with
    // an empty tip.
    SGetClassInfo()->SetGroupToPutThisIn("Round");
    SGetClassInfo()->SetClassDescription("Rolls along");
}
DEFINE_CLASS_INFO(CObjTestGear, CObjTestPart, 1.0f, false)
void CObjTestGear::AddProperties() {}
DEFINE_CLASS_INFO(CObjTestSmallGear, CObjTestGear, 1.0f, false)
void CObjTestSmallGear::AddProperties() {}
DEFINE_CLASS_INFO(CObjTestRock, CObject, 1.0f, false)
void CObjTestRock::AddProperties() {}
DEFINE_CLASS_INFO(CObjTestMachine, CObject, 1.0f, false)
void CObjTestMachine::AddProperties() {
    AddProperty2(new CPObjectProperty("Part", offsetof(CObjTestMachine, m_pPart), sizeof(CObject*), nullptr,
                                      CObjTestPart::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    // Same base class as Part, but the gear class passed as narrow choice: the row first offers
    // (none), gear and small gear (3 entries), and "more" adds the wheel (4).
    AddProperty2(new CPObjectProperty("Gear", offsetof(CObjTestMachine, m_pGear), sizeof(CObject*), nullptr,
                                      CObjTestPart::SGetClassInfo(), CProperty::kEditable,
                                      CObjTestGear::SGetClassInfo(), nullptr), __FILE__, __LINE__);
    // The text before "/" becomes the category: the row's label reads "Inline Type:" and the
    // editor files the object's rows under "Gears".
    CPObjectProperty* inlined = new CPObjectProperty("Gears/Inline", offsetof(CObjTestMachine, m_pInline), sizeof(CObject*),
                                                     nullptr, CObjTestPart::SGetClassInfo(), CProperty::kEditable,
                                                     nullptr, nullptr);
    inlined->SetShowEditorInline(true);
    AddProperty2(inlined, __FILE__, __LINE__);
    // A reference row: it may show and clear the pointer but neither makes nor frees the object
    // behind it.
    AddProperty2(new CPObjectReferenceProperty("Link", offsetof(CObjTestMachine, m_pLink), sizeof(CObject*), nullptr,
                                               CObjTestPart::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Speed", offsetof(CObjTestMachine, m_Speed), sizeof(int), nullptr,
                                  CProperty::kEditable, 1, nullptr, 0, 9), __FILE__, __LINE__);
}

namespace {

// Wheels become gears.
CGenericTranslator<CObjTestWheel, CObjTestGear> s_WheelToGear("Gear it");

// Both row kinds share one editor template and differ only in the property type it is given.
typedef CPObjectPropertyEditor<CPObjectProperty> COwnedRow;
typedef CPObjectPropertyEditor<CPObjectReferenceProperty> CLinkRow;

class ObjectRows : public ObjectEditorFixture {
protected:
    void SetUp() override {
        ObjectEditorFixture::SetUp();
        InstallNumberPropertyEditors();                 // the fixture put its own row in
        // Reset first, then free the default gear the reset made, so Gear starts null like the
        // rows the tests expect to show a combo box.
        machine.ResetToDefault();
        delete machine.m_pGear;                         // its default is a gear; the tests start empty
        machine.m_pGear = nullptr;
    }
    void TearDown() override {
        ObjectEditorFixture::TearDown();
        // The clipboard is a process-wide instance, so an object copied here would otherwise still
        // be there for the next test.
        CClipboard::Instance()->SetText(CJString(""));
    }
    template <class R = COwnedRow>
    static R* Row(const CObject* object, const char* name) {
        // Index 0 is the first editor found for that property; the caller picks the row type,
        // CLinkRow for the reference row.
        return static_cast<R*>(CObjectEditor::FindEditor(object, name, 0));
    }
    static std::string Display(const COwnedRow* row, const char* className) {
        const int i = row->GetClassNames().Find(className);
        // An empty string for a class not on offer lets the comparison fail plainly instead of
        // reading past the list.
        return i < 0 ? std::string() : row->GetDisplayTexts().GetString(uint32_t(i));
    }
    // The entry of that class chosen in the row's combo box, as the pop-up's choice tells.
    static void Choose(COwnedRow* row, const char* className) {
        const int i = row->GetClassNames().Find(className);
        ASSERT_GE(i, 0) << className;
        ASSERT_NE(row->GetComboBox(), nullptr) << className;
        // SelectOffered only marks the entry; nothing changes the member until the combo box
        // reports its activation below.
        ASSERT_TRUE(row->SelectOffered(i)) << className;
        CJWindow::CDeferredFreeScope scope;
        row->GetComboBox()->NotifyParent(kNotifyActivated);
    }
    static void Press(CJButton* button) {
        ASSERT_NE(button, nullptr);
        // The press may rebuild the row and free this very button, so freeing is held back until
        // the scope ends.
        CJWindow::CDeferredFreeScope scope;
        button->NotifyParent(kNotifyActivated);
    }
    CObjTestMachine machine;
};

TEST_F(ObjectRows, OffersConcreteClassesInGroupsWithTipsAndMoreWidensANarrowChoice) {
    Open(&machine, &machine);
    COwnedRow* part = Row(&machine, "Part");
    ASSERT_NE(part, nullptr);
    const CDynamicList& names = part->GetClassNames();
    EXPECT_STREQ(names.GetString(0), "(none)");
    EXPECT_EQ(names.Find("CObjTestPart"), -1);          // abstract
    EXPECT_EQ(names.Find("CObjTestRock"), -1);          // not a part
    EXPECT_EQ(names.GetNumItems(), 4u);                 // none, wheel, gear, small gear
    EXPECT_EQ(Display(part, "CObjTestWheel"), "Round/Obj Test Wheel");
    EXPECT_EQ(Display(part, "CObjTestGear"), "Miscellaneous/Obj Test Gear");
    const int wheel = names.Find("CObjTestWheel");
    EXPECT_STREQ(part->GetDisplayTexts().GetToolTip(uint32_t(wheel)).GetCharPtr(), "ObjTestWheel: Rolls along");
    EXPECT_TRUE(part->GetDisplayTexts().GetToolTip(uint32_t(names.Find("CObjTestGear"))).IsEmpty());
    // The combo box browses the groups as folders.
    ASSERT_NE(part->GetClassTree(), nullptr);
    EXPECT_EQ(part->GetComboBox()->GetDataSource(), part->GetClassTree());
    EXPECT_EQ(part->GetMoreButton(), nullptr);          // no narrow class
    EXPECT_TRUE(part->GetComboBox()->IsEnabled());

    COwnedRow* gear = Row(&machine, "Gear");
    // From the narrow start, "more" adds the wheel and relabels the button "less", and "less"
    // returns to 3; the small gear stays because it is a gear.
    struct { const char* pressed; unsigned offered; bool wheel; } steps[] = {
        {nullptr, 3u, false}, {"more", 4u, true}, {"less", 3u, false},
    };
    for (const auto& step : steps) {
        if (step.pressed) {
            EXPECT_STREQ(gear->GetMoreButton()->GetTitleASCII(), step.pressed);
            Press(gear->GetMoreButton());
        }
        EXPECT_EQ(gear->GetClassNames().GetNumItems(), step.offered) << (step.pressed ? step.pressed : "start");
        EXPECT_EQ(gear->GetClassNames().Find("CObjTestWheel") >= 0, step.wheel);
        EXPECT_GE(gear->GetClassNames().Find("CObjTestSmallGear"), 0);
        ASSERT_NE(gear->GetComboBox(), nullptr);
        EXPECT_EQ(gear->GetComboBox()->GetDataSource(), gear->GetClassTree());
    }
}

TEST_F(ObjectRows, AChosenClassMakesADefaultObjectAndTheSameClassAgainKeepsTheVeryObject) {
    Open(&machine, &machine);
    Choose(Row(&machine, "Part"), "CObjTestWheel");
    CObject* made = machine.m_pPart;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassInfo(), CObjTestWheel::SGetClassInfo());
    EXPECT_EQ(static_cast<CObjTestPart*>(made)->m_Size, 4);
    COwnedRow* part = Row(&machine, "Part");
    ASSERT_NE(part->GetObjectButton(), nullptr);        // the row now shows the object
    EXPECT_EQ(part->GetComboBox(), nullptr);
    EXPECT_NE(std::string(part->GetObjectButton()->GetTitleASCII()).find("Wheel"), std::string::npos);
    ASSERT_NE(part->GetDeleteButton(), nullptr);

    // The member's class offered again, (none), and an entry whose class went away: nothing changes.
    machine.m_pPart = nullptr;                          // shown empty for a moment, the wheel kept aside
    // Rebuilds the row's controls for the now null member, bringing the combo box back without
    // touching the wheel.
    part->FixDObjectProprtyControls(false);
    ASSERT_NE(part->GetComboBox(), nullptr);
    machine.m_pPart = made;
    // The member again holds the wheel, so choosing its own class must keep that pointer rather
    // than replace it.
    Choose(part, "CObjTestWheel");
    EXPECT_EQ(machine.m_pPart, made);
    machine.m_pPart = nullptr;
    part->FixDObjectProprtyControls(false);
    Choose(part, "(none)");
    EXPECT_EQ(machine.m_pPart, nullptr);
    const int gear = part->GetClassNames().Find("CObjTestGear");
    *const_cast<CDynamicList&>(part->GetClassNames()).GetpJString(uint32_t(gear)) = "CObjTestNoLongerThere";
    ASSERT_TRUE(part->SelectOffered(gear));
    {
        CJWindow::CDeferredFreeScope scope;
        part->GetComboBox()->NotifyParent(kNotifyActivated);
    }
    EXPECT_EQ(machine.m_pPart, nullptr);
    // Gives the set-aside wheel back to the member it came from.
    machine.m_pPart = made;
}

TEST_F(ObjectRows, DeleteAndTheConversionsReplaceTheHeldObjectAndEmptyTheHistoryNamingIt) {
    machine.m_pPart = new CObjTestWheel;
    Open(&machine, &machine);
    COwnedRow* part = Row(&machine, "Part");
    ASSERT_NE(part->GetConvertMenu(), nullptr);
    const CDynamicList& texts = part->GetConversionTexts();
    // Entry 0 is the menu's heading; entry 1 is the one translator declared above that starts from
    // a wheel.
    ASSERT_EQ(texts.GetNumItems(), 2u);
    EXPECT_STREQ(texts.GetString(0), ".Convert to...");
    EXPECT_STREQ(texts.GetString(1), "Gear it");
    static_cast<CObjTestPart*>(machine.m_pPart)->m_Size = 9;
    // Selects without notifying so the conversion runs only once, on the activation sent next.
    part->GetConvertMenu()->SetCurSel(1, kDoNotNotifyParent);
    {
        CJWindow::CDeferredFreeScope scope;
        part->GetConvertMenu()->NotifyParent(kNotifyActivated);
    }
    ASSERT_NE(machine.m_pPart, nullptr);
    EXPECT_EQ(machine.m_pPart->GetClassInfo(), CObjTestGear::SGetClassInfo());
    EXPECT_EQ(static_cast<CObjTestPart*>(machine.m_pPart)->m_Size, 9);  // the shared part copied
    EXPECT_EQ(part->GetConvertMenu(), nullptr);         // nothing turns a gear into anything

    // Delete: the object goes, and so does a history naming it.
    CObjectEditor::History.Push(machine.m_pPart, &machine, 0, 0);
    Press(part->GetDeleteButton());
    EXPECT_EQ(machine.m_pPart, nullptr);
    EXPECT_EQ(CObjectEditor::History.GetCount(), 0u);
    ASSERT_NE(part->GetComboBox(), nullptr);
    EXPECT_FALSE(part->Delete(true));                   // nothing left to delete
    // With true the call only asks whether it could act; on an empty member there is nothing to
    // copy either.
    EXPECT_FALSE(part->Copy(true));
}

TEST_F(ObjectRows, TheObjectButtonOpensTheObjectWithTheWayBack) {
    machine.m_pPart = new CObjTestGear;
    Open(&machine, &machine);
    CObjectEditor* first = Open();
    // A click on the object button must open a new editor on the held gear, keeping the machine as
    // its file object and a back button to return.
    ClickOn(Row(&machine, "Part")->GetObjectButton());
    Tick();
    CObjectEditor* second = Open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->GetObject(), machine.m_pPart);
    EXPECT_EQ(second->GetFileObject(), &machine);
    ASSERT_NE(second->GetBackButton(), nullptr);
    ClickOn(second->GetBackButton());
    Tick();
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Open()->GetObject(), &machine);
}

TEST_F(ObjectRows, ACommentStandsAboveTheButtonAndPutsTheRowALineLower) {
    machine.m_pPart = new CObjTestWheel;
    Open(&machine, &machine);
    const int plainPart = Row(&machine, "Part")->GetLabel()->GetPos().top;
    const int plainGear = Row(&machine, "Gear")->GetLabel()->GetPos().top;
    EXPECT_EQ(Row(&machine, "Part")->GetCommentText(), nullptr);
    // The comment is a dynamic property registered on CObject, so any object, the wheel here
    // included, can be given one.
    CDynamicPropertyRegistry* registry = CObject::SGetClassInfo()->GetDynamicPropertyRegistry();
    const CProperty* comment = registry->FindPropertyByName("Comment");
    ASSERT_NE(comment, nullptr);
    // AddWithDefaultValue adds the property's storage to the wheel, and the text is then written
    // into it.
    comment->SetValueFromAscii(machine.m_pPart->AddWithDefaultValue(comment), "Turns slowly", nullptr);
    EXPECT_STREQ(ObjectComment(machine.m_pPart).GetCharPtr(), "Turns slowly");
    {
        CJWindow::CDeferredFreeScope scope;
        // The editor lays out its rows only when built, so it is rebuilt to make room for the
        // comment.
        Open()->RebuildDialog();
    }
    COwnedRow* part = Row(&machine, "Part");
    const int line = int(Open()->GetFont()->GetHeight());
    // Exactly one font line is inserted: the part row and the gear row below it both move down by
    // that height.
    EXPECT_EQ(part->GetLabel()->GetPos().top, plainPart + line);
    EXPECT_EQ(Row(&machine, "Gear")->GetLabel()->GetPos().top, plainGear + line);
    CJStatic* text = part->GetCommentText();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetTitleASCII(), "Turns slowly");
    EXPECT_EQ(text->GetPos().left, part->GetObjectButton()->GetPos().left);
    // The comment sits directly on top of the button, left edges aligned.
    EXPECT_EQ(text->GetPos().bottom, part->GetObjectButton()->GetPos().top);
}

TEST_F(ObjectRows, WholeObjectsTravelThroughTheClipboardAndAnUnfitOneIsRefusedWhenOnlyAsked) {
    machine.m_pPart = new CObjTestWheel;
    static_cast<CObjTestPart*>(machine.m_pPart)->m_Size = 7;
    Open(&machine, &machine);
    COwnedRow* part = Row(&machine, "Part");
    COwnedRow* gear = Row(&machine, "Gear");
    ASSERT_TRUE(part->Copy(false));
    EXPECT_EQ(CObjectClipboard::Instance()->GetClassInfoFromClipboardObject(), CObjTestWheel::SGetClassInfo());
    // Gear's base class is the part, so a wheel fits even though the row's first offer is gears
    // only.
    EXPECT_TRUE(gear->Paste(true));
    EXPECT_EQ(machine.m_pGear, nullptr);                // only asked
    ASSERT_TRUE(gear->Paste(false));
    ASSERT_NE(machine.m_pGear, nullptr);
    EXPECT_NE(machine.m_pGear, machine.m_pPart);        // a copy of its own
    // IsSame compares contents: the pasted wheel keeps Size 7 in an object of its own.
    EXPECT_TRUE(machine.m_pGear->IsSame(machine.m_pPart));
    ASSERT_NE(gear->GetObjectButton(), nullptr);

    CObjTestRock rock;
    // A rock is no part, so both the query and the real paste refuse it.
    CObjectClipboard::Instance()->CopyToClipboard(&rock);
    EXPECT_FALSE(part->Paste(true));
    EXPECT_FALSE(part->Paste(false));
    CClipboard::Instance()->SetText(CJString("CObjTestWheel"));
    EXPECT_FALSE(part->Paste(true));                    // plain text is no object

    // Cut empties the member and leaves the wheel's class on the clipboard.
    ASSERT_TRUE(gear->Cut(false));
    EXPECT_EQ(machine.m_pGear, nullptr);
    EXPECT_EQ(CObjectClipboard::Instance()->GetClassInfoFromClipboardObject(), CObjTestWheel::SGetClassInfo());
}

TEST_F(ObjectRows, AReferenceRowNeverCreatesDeletesOrConvertsWhatAnotherOwns) {
    Open(&machine, &machine);
    CLinkRow* link = Row<CLinkRow>(&machine, "Link");
    ASSERT_NE(link, nullptr);
    ASSERT_NE(link->GetComboBox(), nullptr);
    // Disabled with no (none) entry: a reference row can neither make an object nor choose to
    // empty itself from the combo box.
    EXPECT_FALSE(link->GetComboBox()->IsEnabled());
    EXPECT_EQ(link->GetClassNames().Find("(none)"), -1);

    CObjTestWheel owned;                                // held by someone else
    machine.m_pLink = &owned;
    // The member was set behind the row's back, so the row is refreshed to show the object button.
    link->Refresh();
    ASSERT_NE(link->GetObjectButton(), nullptr);
    EXPECT_EQ(link->GetDeleteButton(), nullptr);
    EXPECT_EQ(link->GetConvertMenu(), nullptr);         // converting would free the owner's wheel
    ASSERT_TRUE(link->Copy(false));
    EXPECT_FALSE(link->Paste(true));                    // nothing would own a pasted object
    ASSERT_TRUE(link->Delete(false));                   // the reference cleared, the wheel kept
    EXPECT_EQ(machine.m_pLink, nullptr);
    // The stack wheel keeps its default size, so the delete only cleared the pointer.
    EXPECT_EQ(owned.m_Size, 4);
    ASSERT_NE(link->GetComboBox(), nullptr);
}

TEST_F(ObjectRows, AnInlineObjectShowsATypeRowThenItsOwnRowsAndAClassChangeRebuildsThem) {
    machine.m_pInline = new CObjTestGear;
    Open(&machine, &machine);
    COwnedRow* type = Row(&machine, "Inline");
    ASSERT_NE(type, nullptr);
    EXPECT_STREQ(type->GetLabel()->GetTitleASCII(), "Inline Type:");
    EXPECT_EQ(type->GetClassTree(), nullptr);           // no folders inline
    CPropertyEditor* size = CObjectEditor::FindEditor(machine.m_pInline, "Size", 0);
    ASSERT_NE(size, nullptr);
    EXPECT_STREQ(size->GetLabel()->GetTitleASCII(), "Inline Size:");
    // On the page of the class row, though the object's own property has none.
    EXPECT_EQ(size->GetLabel()->GetParent(), type->GetLabel()->GetParent());
    // The category is taken from the "Gears/" prefix of the class row's property name.
    EXPECT_EQ(Open()->GetCatagory(size)->m_Name.CompareNoCase(CJString("Gears")), 0);

    // Deleted through the clipboard: the rows of the object go with it.
    CObjectEditor* before = Open();
    {
        CJWindow::CDeferredFreeScope scope;
        ASSERT_TRUE(type->Delete(false));               // the row and its window are gone from here on
    }
    EXPECT_EQ(machine.m_pInline, nullptr);
    // The editor was rebuilt and the old row freed, so the row is looked up again before use.
    EXPECT_NE(Open(), before);
    type = Row(&machine, "Inline");
    ASSERT_NE(type->GetComboBox(), nullptr);
    // Inline, the combo box lists the flat display texts instead of the folder tree.
    EXPECT_EQ(type->GetComboBox()->GetDataSource()->GetVirtualArray(), &type->GetDisplayTexts());
    Choose(type, "CObjTestWheel");
    ASSERT_NE(machine.m_pInline, nullptr);
    EXPECT_EQ(machine.m_pInline->GetClassInfo(), CObjTestWheel::SGetClassInfo());
    // Changing the class rebuilt the inline rows, so the new wheel has a Size row of its own.
    EXPECT_NE(CObjectEditor::FindEditor(machine.m_pInline, "Size", 0), nullptr);
}

} // namespace
