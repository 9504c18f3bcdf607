// The text, check box and point rows: the edit's sizing and immediate
// writes, a bit sharing its word, a refusing setter rebuilding the window,
// and points written as a pair.

#include "tests/editors/ObjectEditorFixture.h"

#include "bricks/ScriptReferenceToTarget.h"
#include "editors/LevelEditor.h"
#include "tests/editors/PickerWorld.h"
#include "editors/PickLayerPartWindow.h"
#include "editors/TextPropertyEditors.h"
#include "windows/Button.h"
#include "foundation/LocalizedText.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"
#include "windows/CheckBox.h"
#include "windows/Edit.h"
#include "windows/Spin.h"

// Holds one field for each kind of row under test. The constructor's InitProperties and the
// destructor's FreeProperties bracket the table that AddProperties builds.
class CTextTestThing : public CObject {
    DECLARE_CLASS_INFO(CTextTestThing)
public:
                CTextTestThing()                { InitProperties(); }
                ~CTextTestThing() override      { FreeProperties(); }
    CJString    m_Name;
    char*       m_pTitle;
    bool        m_Active;
    unsigned    m_Flags;                // bits 2 and 4 have rows; the others are kept
    bool        m_Stubborn;             // its setter refuses true
    CPoint      m_Where;
    CFPoint     m_Aim;
    CJString    m_Target;
    // Ignores the value passed in: it stores false, counts the call and reports failure, which is
    // what makes the editor rebuild its window.
    bool        StubbornSetter(bool) { m_Stubborn = false; ++m_Refusals; return false; }
    int         m_Refusals = 0;
};

DEFINE_CLASS_INFO(CTextTestThing, CObject, 1.0f, false)
void CTextTestThing::AddProperties() {
    // Each property takes its field's offset and size within CTextTestThing, a default and
    // kEditable. Name's default is "Door", which the first test also sets by hand.
    AddProperty2(new CJStringProperty("Name", offsetof(CTextTestThing, m_Name), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "Door", nullptr), __FILE__, __LINE__);
    AddProperty2(new CPStringProperty("Title", offsetof(CTextTestThing, m_pTitle), sizeof(char*), nullptr,
                                      CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Active", offsetof(CTextTestThing, m_Active), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    // Two bit properties share the word m_Flags with masks 2u and 4u. Each row must read and write
    // only its own bit, and bits 0 and 31 carry no row.
    AddProperty2(new CBitProperty("Two", offsetof(CTextTestThing, m_Flags), sizeof(unsigned), nullptr, 2u,
                                  CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBitProperty("Four", offsetof(CTextTestThing, m_Flags), sizeof(unsigned), nullptr, 4u,
                                  CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
    // Casting the member function to CBoolProperty::CSetter makes every write of this row go
    // through StubbornSetter instead of storing directly.
    AddProperty2(new CBoolProperty("Stubborn", offsetof(CTextTestThing, m_Stubborn), sizeof(bool), nullptr,
                                   CProperty::kEditable, false,
                                   static_cast<CBoolProperty::CSetter>(&CTextTestThing::StubbornSetter)),
                 __FILE__, __LINE__);
    // The defaults (10, 20) and (0.5, -1.5) are the values the point test also assigns.
    AddProperty2(new CPointProperty("Where", offsetof(CTextTestThing, m_Where), sizeof(CPoint), nullptr,
                                    CProperty::kEditable, 10, 20, nullptr), __FILE__, __LINE__);
    AddProperty2(new CFPointProperty("Aim", offsetof(CTextTestThing, m_Aim), sizeof(CFPoint), nullptr,
                                     CProperty::kEditable, 0.5f, -1.5f, nullptr), __FILE__, __LINE__);
    AddProperty2(new CScriptTargetProperty("Target", offsetof(CTextTestThing, m_Target), sizeof(CJString),
                                           CProperty::kEditable, ""), __FILE__, __LINE__);
}

namespace {

class TextEditors : public ObjectEditorFixture {
protected:
    template <class E>
    E* Row(const char* name) {
        // Returns the row that FindEditor finds for the property name on thing, cast to E, or null
        // if there is none.
        return static_cast<E*>(CObjectEditor::FindEditor(&thing, name, 0));
    }
    // Does what typing does: sets the control's title and sends kNotifyValueChanged. The row then
    // writes the field at once, with no separate commit step.
    static void Type(CJWindow* control, const char* text) {
        control->SetTitle(CJString(text));
        control->NotifyParent(kNotifyValueChanged);
    }
    CTextTestThing thing;
};

TEST_F(TextEditors, FilledEditsTakeTheExampleWidthEmptyOnesTheRoomTextAndEveryChangeIsWritten) {
    thing.m_Name = "Door";
    Open(&thing, &thing);
    CTextPropertyEditor* name = Row<CTextPropertyEditor>("Name");
    CTextPropertyEditor* title = Row<CTextPropertyEditor>("Title");
    ASSERT_NE(name, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(name->GetEdit()->GetTitleASCII(), "Door");
    EXPECT_STREQ(title->GetEdit()->GetTitleASCII(), "");
    // The widths are those of the example texts, whatever the value.
    CJEdit* wide = new CJEdit(Screen(), CJString(CTextPropertyEditor::sm_WidthExample));
    CJEdit* room = new CJEdit(Screen(), CJString(CTextPropertyEditor::sm_EmptyExample));
    EXPECT_EQ(name->GetEdit()->GetPos().Width(), wide->GetPos().Width());
    EXPECT_EQ(title->GetEdit()->GetPos().Width(), room->GetPos().Width());
    EXPECT_LT(room->GetPos().Width(), wide->GetPos().Width());
    delete wide;
    delete room;

    // The cases include emptying Name and then lengthening Title. Each is read back through the
    // property's ASCII form.
    struct { CTextPropertyEditor* row; const char* typed; } cases[] = {
        {name, "Gate"}, {name, ""}, {title, "Hello"}, {title, "Hello world"},
    };
    for (const auto& c : cases) {
        Type(c.row->GetEdit(), c.typed);
        CJString stored;
        thing.GetPropertyAsAscii(c.row->GetProperty(), stored);
        EXPECT_STREQ(stored.GetCharPtr(), c.typed);
    }
    EXPECT_STREQ(thing.m_pTitle, "Hello world");
    // Refresh reads the field again, so a change made directly to thing shows in the edit.
    thing.m_Name = "Refreshed";
    name->Refresh();
    EXPECT_STREQ(name->GetEdit()->GetTitleASCII(), "Refreshed");
}

TEST_F(TextEditors, TheWriteRunsWithTranslatedTextValidationOffAndRestoresIt) {
    Open(&thing, &thing);
    // The flag is saved and forced to 1. Text containing "%s" must still be stored verbatim, and
    // the flag must be 1 again afterward.
    const int32_t before = CLocalizedText::s_ValidationEnabled;
    CLocalizedText::s_ValidationEnabled = 1;
    Type(Row<CTextPropertyEditor>("Name")->GetEdit(), "Gate %s");
    EXPECT_STREQ(thing.m_Name.GetCharPtr(), "Gate %s");
    EXPECT_EQ(CLocalizedText::s_ValidationEnabled, 1);
    CLocalizedText::s_ValidationEnabled = before;
}

TEST_F(TextEditors, CheckBoxesWriteBooleansAndOnlyTheirOwnBits) {
    // 0x80000001 | 4 sets bits 0, 31 and 2 (the 4u mask). Only the 4u mask has its box checked, as
    // the next lines verify.
    thing.m_Flags = 0x80000001u | 4u;                   // bits of no row, and Four set
    Open(&thing, &thing);
    CCheckBoxPropertyEditor* two = Row<CCheckBoxPropertyEditor>("Two");
    CCheckBoxPropertyEditor* four = Row<CCheckBoxPropertyEditor>("Four");
    CCheckBoxPropertyEditor* active = Row<CCheckBoxPropertyEditor>("Active");
    EXPECT_EQ(two->GetBox()->GetValue(), 0u);
    EXPECT_EQ(four->GetBox()->GetValue(), 1u);
    EXPECT_STREQ(two->GetBox()->GetTitleASCII(), "");

    // Pressing Two adds 2 (giving | 6), Four removes 4 (giving | 2), and Two then removes 2.
    // Active toggles true, then false. Bits 0 and 31 survive every step.
    struct { CCheckBoxPropertyEditor* row; unsigned flags; bool active; } steps[] = {
        {two, 0x80000001u | 6u, false},
        {four, 0x80000001u | 2u, false},
        {two, 0x80000001u, false},
        {active, 0x80000001u, true},
        {active, 0x80000001u, false},
    };
    for (const auto& s : steps) {
        s.row->GetBox()->Pressed();
        EXPECT_EQ(thing.m_Flags, s.flags);
        EXPECT_EQ(thing.m_Active, s.active);
    }
    // Disabling the row must also disable its label, not only the box.
    active->SetEnabled(false);
    EXPECT_FALSE(active->GetBox()->IsEnabled());
    ASSERT_NE(active->GetLabel(), nullptr);
    EXPECT_FALSE(active->GetLabel()->IsEnabled());
}

TEST_F(TextEditors, ASetterThatRefusesRebuildsTheWindowShowingTheStoredValue) {
    CObjectEditor* editor = Open(&thing, &thing);
    CCheckBoxPropertyEditor* stubborn = Row<CCheckBoxPropertyEditor>("Stubborn");
    // After the press only thing's fields can be checked, because the old row no longer exists.
    stubborn->GetBox()->Pressed();                      // the row is gone after this
    EXPECT_EQ(thing.m_Refusals, 1);
    EXPECT_FALSE(thing.m_Stubborn);
    // The rebuild happens on the next tick, so the editor and row are looked up again afterward.
    Tick();
    CObjectEditor* now = CObjectEditor::m_pGlobalObjectEditor;
    ASSERT_NE(now, nullptr);
    (void)editor;
    CCheckBoxPropertyEditor* rebuilt = static_cast<CCheckBoxPropertyEditor*>(
        CObjectEditor::FindEditor(&thing, "Stubborn", 0));
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->GetBox()->GetValue(), 0u);
}

TEST_F(TextEditors, PointsShowBothSpinsAndStoreTheChangedCoordinateWithTheOther) {
    thing.m_Where.x = 10;
    thing.m_Where.y = 20;
    thing.m_Aim.x = 0.5f;
    thing.m_Aim.y = -1.5f;
    Open(&thing, &thing);
    CPointPropertyEditor* where = Row<CPointPropertyEditor>("Where");
    CFPointPropertyEditor* aim = Row<CFPointPropertyEditor>("Aim");
    EXPECT_STREQ(where->GetXSpin()->GetTitleASCII(), "10");
    EXPECT_STREQ(where->GetYSpin()->GetTitleASCII(), "20");
    EXPECT_STREQ(aim->GetYSpin()->GetTitleASCII(), "-1.5");
    // The X spin lies wholly left of the Y spin.
    EXPECT_LT(where->GetXSpin()->GetPos().right, where->GetYSpin()->GetPos().left);

    // Typing one coordinate stores it together with the other's current value, so Y stays 20 after
    // X becomes 35.
    Type(where->GetXSpin(), "35");
    EXPECT_EQ(thing.m_Where.x, 35);
    EXPECT_EQ(thing.m_Where.y, 20);
    Type(where->GetYSpin(), "-7");
    EXPECT_EQ(thing.m_Where.x, 35);
    EXPECT_EQ(thing.m_Where.y, -7);
    Type(aim->GetXSpin(), "2.25");
    EXPECT_FLOAT_EQ(thing.m_Aim.x, 2.25f);
    EXPECT_FLOAT_EQ(thing.m_Aim.y, -1.5f);

    // The clipboard moves the point's text form.
    EXPECT_TRUE(where->UseAsciiForClipboard());
    // Both Copy and Delete must report success for the point row.
    EXPECT_TRUE(where->Copy(true));
    EXPECT_TRUE(where->Delete(true));
}

TEST_F(TextEditors, AScriptTargetRowCountsItsBricksAndTheCountClosesTheEditor) {
    thing.m_Target = "Gate";
    Open(&thing, &thing);
    CScriptTargetPropertyEditor* target = Row<CScriptTargetPropertyEditor>("Target");
    ASSERT_NE(target, nullptr);
    ASSERT_NE(target->GetPickButton(), nullptr);
    EXPECT_STREQ(target->GetPickButton()->GetTitleASCII(), "Pick");
    // No brick carries the name (no round is laid out): the count is 0 and disabled.
    EXPECT_STREQ(target->GetQuantityButton()->GetTitleASCII(), "(Qty 0)");
    EXPECT_FALSE(target->GetQuantityButton()->IsEnabled());
    // The edit, Pick and quantity buttons run left to right, and the + 1 allows their edges to
    // touch.
    EXPECT_LT(target->GetEdit()->GetPos().right, target->GetPickButton()->GetPos().left + 1);
    EXPECT_LT(target->GetPickButton()->GetPos().right, target->GetQuantityButton()->GetPos().left + 1);

    Type(target->GetEdit(), "Door");
    EXPECT_STREQ(thing.m_Target.GetCharPtr(), "Door");
    EXPECT_STREQ(target->GetQuantityButton()->GetTitleASCII(), "(Qty 0)");

    // Pick with no level editor open does nothing.
    target->GetPickButton()->Pressed();
    // Without a level editor the Pick press opens nothing, and the object editor stays open.
    Tick();
    EXPECT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    // Over a level editor it opens the brick picker there, writing into this row's field.
    // The level editor closes the object editor it finds as it opens: the row is opened again.
    CBrickLayoutEditorWindow* level = new CBrickLayoutEditorWindow(Screen());
    Screen()->AddChild(level, kWinPosKeep);
    Tick();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    Open(&thing, &thing);
    target = Row<CScriptTargetPropertyEditor>("Target");
    ASSERT_NE(target, nullptr);
    target->GetPickButton()->Pressed();
    Tick();
    // The picker opens as the level editor's first child and remembers thing as the object it
    // edits.
    CJPickLayerPartWindow* picker = static_cast<CJPickLayerPartWindow*>(level->GetFirstChild());
    ASSERT_NE(picker, nullptr);
    EXPECT_STREQ(picker->GetTitleASCII(), "Select Layer Part");
    EXPECT_EQ(level->GetPicker(), picker);
    EXPECT_EQ(picker->GetEditedObject(), &thing);
    // OK writes the picker's text into this row's field, "Gate" here.
    picker->GetEdit()->SetTitle(CJString("Gate"));
    picker->DoOk();
    EXPECT_STREQ(thing.m_Target.GetCharPtr(), "Gate");
    picker->Close();
    Tick();
    level->Destroy();
    Tick();
    // Chosen, the count closes the object editor first.
    target->ParentNotify(target->GetQuantityButton(), kNotifyActivated);
    Tick();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);
}

// With a round laid out, the count names the bricks of the name, and choosing
// it closes the object editor before the level editor selects them.
TEST_F(TextEditors, TheCountOfNamedBricksSelectsThemInTheLevelEditorAfterTheEditorCloses) {
    // Two "Gate" bricks and one "Door" brick, so the row's count for "Gate" is 2 and the button is
    // enabled.
    CPickerWorld world;
    CBrickBase* gate1 = world.Lay("Gate", 100);
    CBrickBase* gate2 = world.Lay("Gate", 200);
    world.Lay("Door", 300);
    CBrickLayoutEditorWindow* level = new CBrickLayoutEditorWindow(Screen());
    Screen()->AddChild(level, kWinPosKeep);
    thing.m_Target = "Gate";
    Open(&thing, &thing);
    CScriptTargetPropertyEditor* target = Row<CScriptTargetPropertyEditor>("Target");
    EXPECT_STREQ(target->GetQuantityButton()->GetTitleASCII(), "(Qty 2)");
    ASSERT_TRUE(target->GetQuantityButton()->IsEnabled());
    ClickOn(target->GetQuantityButton());
    Tick();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    // The selection holds the two gates in the order they were laid.
    ASSERT_EQ(level->GetNumSelectedBricks(), 2u);
    EXPECT_EQ(level->GetSelectedBrick(0u), gate1);
    EXPECT_EQ(level->GetSelectedBrick(1u), gate2);
    // Closing every child and ticking removes the level editor before the next test.
    Screen()->CloseAllChildren();
    Tick();
}

} // namespace
