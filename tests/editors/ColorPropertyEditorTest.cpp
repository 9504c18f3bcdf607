// The bit-vector row: a column of boxes named by the list, only the clicked
// flag written, "Edit" buttons only for object lists of editable sets, and
// the boxes enabled by a mask of at most 32 bits.

#include "tests/editors/ObjectEditorFixture.h"

#include "editors/ColorPickerWindow.h"
#include "editors/ColorPropertyEditors.h"
#include "images/ColorProperty.h"
#include "windows/Spin.h"
#include "foundation/TypedDynamicList.h"
#include "objects/BitVectorProperty.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"

namespace {

// Builds a plain list of `count` names "Flag 0", "Flag 1" and so on, each stored with its own
// index as its value; the lists below are built once when the file loads, and every test shares
// them.
CDynamicList* Names(unsigned int count) {
    CDynamicList* list = new CDynamicList;
    for (unsigned int i = 0; i < count; ++i) {
        char name[16];
        snprintf(name, sizeof name, "Flag %u", i);
        list->Add(name, i);
    }
    return list;
}

// A list whose items stand for objects, as a list of brick kinds does.
class CObjectNames : public CDynamicList {
public:
    // Claiming object items is what gives the "Metals" rows their Edit buttons; GetCObject answers
    // null for every item, so pressing one of those buttons has no object to open, which the
    // Edit-button test relies on.
    bool     ContainsCObjects() const override          { return true; }
    CObject* GetCObject(uint32_t) const override        { return nullptr; }
};

// Three flags give a short column to check layout and writes; forty flags are more than a 32-bit
// enable mask can cover, which the mask test needs.
CDynamicList* s_Three = Names(3);
CDynamicList* s_Forty = Names(40);
// The lambda runs once during static initialisation, so both items are in place before any
// property is built over the list.
CObjectNames* s_Objects = [] {
    CObjectNames* list = new CObjectNames;
    list->Add("Gold", 0u);
    list->Add("Silver", 1u);
    return list;
}();

} // namespace

// One unsigned field per bit-vector property; the constructor's InitProperties and the
// destructor's FreeProperties pair up around the object's life.
class CBitsTestThing : public CObject {
    DECLARE_CLASS_INFO(CBitsTestThing)
public:
                CBitsTestThing()            { InitProperties(); }
                ~CBitsTestThing() override  { FreeProperties(); }
    unsigned    m_Colours;
    unsigned    m_Many;
    unsigned    m_Metals;
    unsigned    m_ReadOnlyMetals;
};

DEFINE_CLASS_INFO(CBitsTestThing, CObject, 1.0f, false)
void CBitsTestThing::AddProperties() {
    // Each property finds its field by offsetof and size; "Metals" and "Read Only Metals" share
    // the object list and differ only in kEditable against kReadOnly, so the Edit-button test can
    // compare them.
    AddProperty2(new CBitVectorProperty("Colours", offsetof(CBitsTestThing, m_Colours), sizeof(unsigned), nullptr,
                                        s_Three, CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBitVectorProperty("Many", offsetof(CBitsTestThing, m_Many), sizeof(unsigned), nullptr, s_Forty,
                                        CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBitVectorProperty("Metals", offsetof(CBitsTestThing, m_Metals), sizeof(unsigned), nullptr,
                                        s_Objects, CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBitVectorProperty("Read Only Metals", offsetof(CBitsTestThing, m_ReadOnlyMetals),
                                        sizeof(unsigned), nullptr, s_Objects, CProperty::kReadOnly, nullptr, nullptr),
                 __FILE__, __LINE__);
}

namespace {

class BitVectorEditors : public ObjectEditorFixture {
protected:
    // Finds the row editor for a property of `thing` by name; the static_cast assumes that
    // property is a bit vector.
    CBitVectorPropertyEditor* Row(const char* name) {
        return static_cast<CBitVectorPropertyEditor*>(CObjectEditor::FindEditor(&thing, name, 0));
    }
    CBitsTestThing thing;
};

TEST_F(BitVectorEditors, BoxesStandInAColumnShowTheBitsAndWriteOnlyTheirOwn) {
    // Bits 0xABCD0000 lie outside the three flags, and every press below must leave them as they
    // are.
    thing.m_Colours = 0xABCD0000u | 2u;                 // the high half belongs to the class
    Open(&thing, &thing);
    CBitVectorPropertyEditor* row = Row("Colours");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetNumFlags(), 3u);
    EXPECT_STREQ(row->GetBox(1)->GetTitleASCII(), "Flag 1");
    EXPECT_EQ(row->GetBox(0)->GetPos().left, row->GetBox(2)->GetPos().left);
    EXPECT_LT(row->GetBox(0)->GetPos().top, row->GetBox(1)->GetPos().top);
    EXPECT_EQ(row->GetEditButton(0), nullptr);
    // Each step presses one box and gives the low three bits expected afterwards, each step
    // building on the last: from 2 (binary 010), box 0 sets bit 0 to give 3, box 1 clears bit 1 to
    // give 1, box 2 sets bit 2 to give 5, and box 0 clears bit 0 to give 4.
    struct { unsigned box; unsigned value; } steps[] = {
        {0, 3u}, {1, 1u}, {2, 5u}, {0, 4u},
    };
    for (const auto& s : steps) {
        // Before each press the box must show its own bit of the current value, so display and
        // stored value stay in step.
        EXPECT_EQ(row->GetBox(s.box)->GetValue(), (thing.m_Colours >> s.box) & 1u);
        row->GetBox(s.box)->Pressed();
        EXPECT_EQ(thing.m_Colours, 0xABCD0000u | s.value);
    }
    // A value written straight into the field shows up once Refresh reads it back: 1 sets box 0
    // and clears box 2.
    thing.m_Colours = 1u;
    row->Refresh();
    EXPECT_EQ(row->GetBox(0)->GetValue(), 1u);
    EXPECT_EQ(row->GetBox(2)->GetValue(), 0u);
}

TEST_F(BitVectorEditors, EditButtonsOnlyForObjectListsOfEditableSets) {
    Open(&thing, &thing);
    CBitVectorPropertyEditor* metals = Row("Metals");
    // The button's left edge is at or right of its box's right edge, so it sits beside the box.
    ASSERT_NE(metals->GetEditButton(1), nullptr);
    EXPECT_STREQ(metals->GetEditButton(1)->GetTitleASCII(), "Edit");
    EXPECT_GT(metals->GetEditButton(1)->GetPos().left, metals->GetBox(1)->GetPos().right - 1);
    // A list item without an object opens nothing.
    metals->GetEditButton(0)->Pressed();
    // The global editor still shows `thing`, so the press on an item whose GetCObject is null
    // opened nothing else.
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), &thing);
    ASSERT_NE(Row("Read Only Metals"), nullptr);
    // A read-only set gets no Edit button even though its list holds objects.
    EXPECT_EQ(Row("Read Only Metals")->GetEditButton(0), nullptr);
}

TEST_F(BitVectorEditors, AMaskEnablesOnlyTheFirstThirtyTwoBoxes) {
    Open(&thing, &thing);
    CBitVectorPropertyEditor* many = Row("Many");
    ASSERT_EQ(many->GetNumFlags(), 40u);
    // Every bit set still reaches only boxes 0 to 31; boxes 32 to 39 have no bit in the mask and
    // come out disabled.
    many->SetBitsEnabled(0xFFFFFFFFu);
    for (unsigned i = 0; i < 40; ++i)
        EXPECT_EQ(many->GetBox(i)->IsEnabled(), i < 32) << i;
    // 0x5 is binary 101: boxes 0 and 2 enabled, box 1 disabled.
    many->SetBitsEnabled(0x5u);
    EXPECT_TRUE(many->GetBox(0)->IsEnabled());
    EXPECT_FALSE(many->GetBox(1)->IsEnabled());
    EXPECT_TRUE(many->GetBox(2)->IsEnabled());
    // After SetEnabled(true) on the whole row, box 39, which no mask bit reaches, is enabled as
    // well.
    many->SetEnabled(true);
    EXPECT_TRUE(many->GetBox(39)->IsEnabled());
}

} // namespace

// ---- Colours --------------------------------------------------------------------------------------

class CColourTestThing : public CObject {
    // Three colours bound to colour properties, one without alpha, one with alpha and one
    // read-only.
    DECLARE_CLASS_INFO(CColourTestThing)
public:
                CColourTestThing()          { InitProperties(); }
                ~CColourTestThing() override { FreeProperties(); }
    CColor      m_Tint;                     // no alpha
    CColor      m_Glass;                    // with alpha
    CColor      m_Fixed;                    // read-only
};

DEFINE_CLASS_INFO(CColourTestThing, CObject, 1.0f, false)
void CColourTestThing::AddProperties() {
    // The four numbers after the flag are the default red, green, blue and alpha; the fixture's
    // ResetToDefault puts them into the field, so Tint starts at 10, 20, 30, 40.
    AddProperty2(new CColorProperty("Tint", offsetof(CColourTestThing, m_Tint), sizeof(CColor), nullptr,
                                    CProperty::kEditable, 10, 20, 30, 40, nullptr), __FILE__, __LINE__);
    CColorProperty* glass = new CColorProperty("Glass", offsetof(CColourTestThing, m_Glass), sizeof(CColor), nullptr,
                                               CProperty::kEditable, 1, 2, 3, 128, nullptr);
    // Only Glass includes alpha, so only its row gets a fourth spin.
    glass->SetIncludeAlpha(true);
    AddProperty2(glass, __FILE__, __LINE__);
    AddProperty2(new CColorProperty("Fixed", offsetof(CColourTestThing, m_Fixed), sizeof(CColor), nullptr,
                                    CProperty::kReadOnly, 5, 6, 7, 255, nullptr), __FILE__, __LINE__);
}

namespace {

class ColourEditors : public ObjectEditorFixture {
protected:
    // Resetting after the fixture's own setup puts every field at its property's default before a
    // row opens, so the spins' first texts are known.
    void SetUp() override {
        ObjectEditorFixture::SetUp();
        thing.ResetToDefault();
    }
    CColorPropertyEditor* Row(const char* name) {
        return static_cast<CColorPropertyEditor*>(CObjectEditor::FindEditor(&thing, name, 0));
    }
    // Stands in for typing: the spin's text is set first, then ValueChanged fires, and the tests
    // expect the colour to be stored at that point.
    static void Type(CJSpin* spin, const char* text) {
        spin->SetTitle(CJString(text));
        spin->ValueChanged();
    }
    // Searches only the screen's direct children, and gives null when no picker is open.
    static CColorPickerWindow* FrontPicker(CJWindow* screen) {
        // The picker is the only window of its title.
        for (CJWindow* w = screen->GetFirstChild(); w; w = w->GetNextSibling())
            if (strcmp(w->GetTitleASCII(), "Color") == 0)
                return static_cast<CColorPickerWindow*>(w);
        return nullptr;
    }
    CColourTestThing thing;
};

TEST_F(ColourEditors, SpinsShowTheComponentsAndAnyChangeStoresTheColourWithAlpha255WhenThereIsNone) {
    Open(&thing, &thing);
    CColorPropertyEditor* tint = Row("Tint");
    CColorPropertyEditor* glass = Row("Glass");
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(glass, nullptr);
    // Tint, without alpha, has no fourth spin; Glass has one.
    EXPECT_EQ(tint->GetSpin(3), nullptr);
    ASSERT_NE(glass->GetSpin(3), nullptr);
    EXPECT_STREQ(glass->GetSpin(3)->GetTitleASCII(), "128");
    EXPECT_STREQ(tint->GetSpin(2)->GetTitleASCII(), "30");
    EXPECT_EQ(tint->GetSpin(0)->GetMaxValue(), 255.0f);
    EXPECT_EQ(tint->GetSpin(0)->GetStep(), 1.0f);

    // Cases run in order and each builds on the one before: Tint's green becomes 200 and its alpha
    // 40 turns to 255, then red goes to 0; Glass's blue becomes 77 with alpha kept at 128, then
    // alpha becomes 9.
    struct { CColorPropertyEditor* row; unsigned spin; const char* typed; CColor* colour; uint32_t rgba[4]; } cases[] = {
        {tint, 1, "200", &thing.m_Tint, {10, 200, 30, 255}},      // no alpha: opaque
        {tint, 0, "0", &thing.m_Tint, {0, 200, 30, 255}},
        {glass, 2, "77", &thing.m_Glass, {1, 2, 77, 128}},
        {glass, 3, "9", &thing.m_Glass, {1, 2, 77, 9}},
    };
    for (const auto& c : cases) {
        Type(c.row->GetSpin(c.spin), c.typed);
        EXPECT_EQ(c.colour->GetRed(), c.rgba[0]) << c.typed;
        EXPECT_EQ(c.colour->GetGreen(), c.rgba[1]) << c.typed;
        EXPECT_EQ(c.colour->GetBlue(), c.rgba[2]) << c.typed;
        EXPECT_EQ(c.colour->GetAlpha(), c.rgba[3]) << c.typed;
    }
    // The colour's text travels through the clipboard.
    EXPECT_TRUE(tint->Copy(true));
}

TEST_F(ColourEditors, TheSpotOpensABoundModalPickerOnlyOnAnEnabledRow) {
    CObjectEditor* editor = Open(&thing, &thing);
    // The spot is a 22 by 22 swatch, and only the editable row's spot carries a command.
    CColorSpot* spot = Row("Tint")->GetSpot();
    ASSERT_NE(spot, nullptr);
    EXPECT_STREQ(spot->GetTitleASCII(), "Color Spot");
    EXPECT_EQ(spot->GetWidth(), 22);
    EXPECT_EQ(spot->GetHeight(), 22);
    ASSERT_NE(spot->GetCommand(), nullptr);
    EXPECT_EQ(Row("Fixed")->GetSpot()->GetCommand(), nullptr);

    // With no command on the read-only spot, a click leaves the screen without a picker.
    ClickOn(Row("Fixed")->GetSpot());                   // read-only: nothing opens
    EXPECT_EQ(FrontPicker(Screen()), nullptr);
    ClickOn(spot);
    CColorPickerWindow* picker = FrontPicker(Screen());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->GetModalFlag());
    EXPECT_TRUE(picker->HasCloseButton());
    // The picker is bound to the field itself, and its swatch starts at the field's colour, green
    // 20.
    EXPECT_EQ(picker->GetBoundColor(), &thing.m_Tint);
    EXPECT_EQ(picker->GetSwatch()->GetColor().GetGreen(), 20u);
    const CRect& at = picker->GetPos();
    // Horizontally centred on the screen, within 2 pixels.
    EXPECT_NEAR((at.left + at.right) / 2, Screen()->GetWidth() / 2, 2);
    (void)editor;
    ClickOn(picker->GetCloseButton());
    // The closed picker is expected gone only after a Tick that follows the click.
    Tick();
    EXPECT_EQ(FrontPicker(Screen()), nullptr);
}

} // namespace
