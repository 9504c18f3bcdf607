// Property kinds reach their editors only through the makers installed for
// their kind; with none installed no row is made.

#include <gtest/gtest.h>

#include "foundation/Point.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "objects/PropertyEditorMakers.h"
#include "objects/StringProperty.h"

namespace {

// Holds the arguments of the latest RecordingMaker call and how many calls happened since the last
// reset. The tests compare each field with what they handed to CreateEditor.
struct CMade {
    int                 calls = 0;
    CObjectEditor*      editor = nullptr;
    CInstanceData*      data = nullptr;
    const CProperty*    property = nullptr;
    const CProperty*    parent = nullptr;
    const char*         label = nullptr;
};
// One global record shared by every test, so SetUp resets it and each loop case resets it again
// before counting calls.
CMade s_Made;

// Overwrites every field rather than appending, so only the most recent call's arguments survive;
// calls is the only field that accumulates.
void RecordingMaker(CObjectEditor* editor, CInstanceData* data, const CProperty* property, const CProperty* parent,
                    const char* label) {
    ++s_Made.calls;
    s_Made.editor = editor;
    s_Made.data = data;
    s_Made.property = property;
    s_Made.parent = parent;
    s_Made.label = label;
}

// Every kind's maker taken out for the test and put back afterwards.
class PropertyEditorMakers : public testing::Test {
protected:
    // The loop starts at kind 1 because kind 0 is kPropertyEditorNone, which never holds a maker.
    // SetPropertyEditorMaker returns the maker it replaces, and that return value is what gets
    // saved here.
    void SetUp() override {
        s_Made = CMade();
        for (uint32_t kind = 1; kind < kPropertyEditorKindCount; ++kind)
            m_Saved[kind] = SetPropertyEditorMaker(CPropertyEditorKind(kind), nullptr);
    }
    // Puts every saved maker back, so makers installed outside this test stay in place for later
    // tests.
    void TearDown() override {
        for (uint32_t kind = 1; kind < kPropertyEditorKindCount; ++kind)
            SetPropertyEditorMaker(CPropertyEditorKind(kind), m_Saved[kind]);
    }
    // Indexed by kind; slot 0 is never written and stays null.
    CPropertyEditorMaker m_Saved[kPropertyEditorKindCount] = {};
};

// Each property must report its expected editor kind. CreateEditor must reach a maker only when
// one is installed for exactly that kind, and must then pass its arguments through unchanged.
TEST_F(PropertyEditorMakers, EachKindNamesItsEditorAndReachesOnlyThatMaker) {
    CIntProperty number("Speed", 0, sizeof(int), nullptr, CProperty::kEditable, 0, nullptr, 0, 10);
    CUintProperty count("Count", 0, sizeof(unsigned), nullptr, CProperty::kEditable, 0, nullptr, 0, 10);
    CBoolProperty check("On", 0, sizeof(bool), nullptr, CProperty::kEditable, false, nullptr);
    CJStringProperty text("Name", 0, sizeof(CJString), (CJString*)nullptr, CProperty::kEditable, "x", nullptr);
    CPointProperty point("At", 0, sizeof(CPoint), nullptr, CProperty::kEditable, 1, 2, nullptr);
    CFPointProperty fpoint("Where", 0, sizeof(CFPoint), nullptr, CProperty::kEditable, 1.0f, 2.0f, nullptr);
    const struct {
        const CProperty*    property;
        CPropertyEditorKind kind;
    } cases[] = {
        {&number, kPropertyEditorNumber}, {&count, kPropertyEditorNumber}, {&check, kPropertyEditorCheckBox},
        {&text, kPropertyEditorText},     {&point, kPropertyEditorPoint},  {&fpoint, kPropertyEditorFPoint},
    };
    // RecordingMaker only stores the pointers it gets, so the address of one local int serves as
    // both editor and instance data; the checks compare addresses only.
    int member = 0;
    CInstanceData* data = reinterpret_cast<CInstanceData*>(&member);
    CObjectEditor* editor = reinterpret_cast<CObjectEditor*>(&member);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property->GetName());
        // Both integer kinds, signed and unsigned, map to the same number editor.
        EXPECT_EQ(c.property->GetPropertyEditorKind(), c.kind);
        s_Made = CMade();
        c.property->CreateEditor(editor, data, c.property, "Label");
        EXPECT_EQ(s_Made.calls, 0);                     // nothing installed: no row
        // Installed for another kind only: still none.
        const CPropertyEditorKind other = c.kind == kPropertyEditorText ? kPropertyEditorNumber : kPropertyEditorText;
        SetPropertyEditorMaker(other, RecordingMaker);
        c.property->CreateEditor(editor, data, c.property, "Label");
        EXPECT_EQ(s_Made.calls, 0);
        // Removing it again keeps the next step's install check exact, since that check expects no
        // previous maker.
        SetPropertyEditorMaker(other, nullptr);

        // A null return confirms that nothing was installed for this kind, neither left from SetUp
        // nor from the step above.
        EXPECT_EQ(SetPropertyEditorMaker(c.kind, RecordingMaker), nullptr);
        // The parent argument is &number rather than c.property, so the parent check below can
        // tell the two apart for every case except the number one.
        c.property->CreateEditor(editor, data, &number, "Label");
        EXPECT_EQ(s_Made.calls, 1);
        EXPECT_EQ(s_Made.editor, editor);
        EXPECT_EQ(s_Made.data, data);
        EXPECT_EQ(s_Made.property, c.property);
        EXPECT_EQ(s_Made.parent, &number);
        EXPECT_STREQ(s_Made.label, "Label");
        // The returned previous maker proves RecordingMaker was the one installed, and the call
        // also clears the slot for the next case.
        EXPECT_EQ(SetPropertyEditorMaker(c.kind, nullptr), &RecordingMaker);
    }
}

TEST_F(PropertyEditorMakers, NoKindTakesNoMakerAndOutOfRangeKindsAnswerNone) {
    // Installing for kPropertyEditorNone is refused: the call reports no previous maker, and the
    // getter still answers null afterwards.
    EXPECT_EQ(SetPropertyEditorMaker(kPropertyEditorNone, RecordingMaker), nullptr);
    EXPECT_EQ(GetPropertyEditorMaker(kPropertyEditorNone), nullptr);
    // kPropertyEditorKindCount is one past the last real kind, so it is the first out-of-range
    // value.
    EXPECT_EQ(GetPropertyEditorMaker(kPropertyEditorKindCount), nullptr);
    // With no maker for the kind, MakePropertyEditor reports false; the zero call count below
    // shows nothing was invoked.
    EXPECT_FALSE(MakePropertyEditor(kPropertyEditorNone, nullptr, nullptr, nullptr, nullptr, "x"));
    EXPECT_EQ(s_Made.calls, 0);
}

} // namespace
