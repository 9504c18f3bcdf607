// The bit-vector row: a column of boxes named by the list, only the clicked
// flag written, "Edit" buttons only for object lists of editable sets, and
// the boxes enabled by a mask of at most 32 bits.

#include "tests/editors/ObjectEditorFixture.h"

#include "editors/ColorPropertyEditors.h"
#include "foundation/TypedDynamicList.h"
#include "objects/BitVectorProperty.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"

namespace {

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
    bool     ContainsCObjects() const override          { return true; }
    CObject* GetCObject(uint32_t) const override        { return nullptr; }
};

CDynamicList* s_Three = Names(3);
CDynamicList* s_Forty = Names(40);
CObjectNames* s_Objects = [] {
    CObjectNames* list = new CObjectNames;
    list->Add("Gold", 0u);
    list->Add("Silver", 1u);
    return list;
}();

} // namespace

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
    CBitVectorPropertyEditor* Row(const char* name) {
        return static_cast<CBitVectorPropertyEditor*>(CObjectEditor::FindEditor(&thing, name, 0));
    }
    CBitsTestThing thing;
};

TEST_F(BitVectorEditors, BoxesStandInAColumnShowTheBitsAndWriteOnlyTheirOwn) {
    thing.m_Colours = 0xABCD0000u | 2u;                 // the high half belongs to the class
    Open(&thing, &thing);
    CBitVectorPropertyEditor* row = Row("Colours");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->GetNumFlags(), 3u);
    EXPECT_STREQ(row->GetBox(1)->GetTitleASCII(), "Flag 1");
    EXPECT_EQ(row->GetBox(0)->GetPos().left, row->GetBox(2)->GetPos().left);
    EXPECT_LT(row->GetBox(0)->GetPos().top, row->GetBox(1)->GetPos().top);
    EXPECT_EQ(row->GetEditButton(0), nullptr);
    struct { unsigned box; unsigned value; } steps[] = {
        {0, 3u}, {1, 1u}, {2, 5u}, {0, 4u},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(row->GetBox(s.box)->GetValue(), (thing.m_Colours >> s.box) & 1u);
        row->GetBox(s.box)->Pressed();
        EXPECT_EQ(thing.m_Colours, 0xABCD0000u | s.value);
    }
    thing.m_Colours = 1u;
    row->Refresh();
    EXPECT_EQ(row->GetBox(0)->GetValue(), 1u);
    EXPECT_EQ(row->GetBox(2)->GetValue(), 0u);
}

TEST_F(BitVectorEditors, EditButtonsOnlyForObjectListsOfEditableSets) {
    Open(&thing, &thing);
    CBitVectorPropertyEditor* metals = Row("Metals");
    ASSERT_NE(metals->GetEditButton(1), nullptr);
    EXPECT_STREQ(metals->GetEditButton(1)->GetTitleASCII(), "Edit");
    EXPECT_GT(metals->GetEditButton(1)->GetPos().left, metals->GetBox(1)->GetPos().right - 1);
    // A list item without an object opens nothing.
    metals->GetEditButton(0)->Pressed();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), &thing);
    ASSERT_NE(Row("Read Only Metals"), nullptr);
    EXPECT_EQ(Row("Read Only Metals")->GetEditButton(0), nullptr);
}

TEST_F(BitVectorEditors, AMaskEnablesOnlyTheFirstThirtyTwoBoxes) {
    Open(&thing, &thing);
    CBitVectorPropertyEditor* many = Row("Many");
    ASSERT_EQ(many->GetNumFlags(), 40u);
    many->SetBitsEnabled(0xFFFFFFFFu);
    for (unsigned i = 0; i < 40; ++i)
        EXPECT_EQ(many->GetBox(i)->IsEnabled(), i < 32) << i;
    many->SetBitsEnabled(0x5u);
    EXPECT_TRUE(many->GetBox(0)->IsEnabled());
    EXPECT_FALSE(many->GetBox(1)->IsEnabled());
    EXPECT_TRUE(many->GetBox(2)->IsEnabled());
    many->SetEnabled(true);
    EXPECT_TRUE(many->GetBox(39)->IsEnabled());
}

} // namespace
