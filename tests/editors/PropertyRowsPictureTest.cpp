// The rows of every plain kind on one page under the shipped theme: numbers
// with units and with special values, text, a check box, a point, a class
// and a set of flags.

#include "tests/editors/ObjectEditorFixture.h"

#include "editors/NumberPropertyEditors.h"
#include "foundation/TypedDynamicList.h"
#include "objects/BitVectorProperty.h"
#include "objects/FloatProperty.h"
#include "objects/ListProperty.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"
#include "windows/SkinTheme.h"

// One field for each plain kind of row, each reached by its offset through the property added for
// it below, so a field's type must agree with the size given there.
class CRowsPictureThing : public CObject {
    DECLARE_CLASS_INFO(CRowsPictureThing)
public:
                // InitProperties here and FreeProperties in the destructor bracket the property
                // list that AddProperties builds.
                CRowsPictureThing()             { InitProperties(); }
                ~CRowsPictureThing() override   { FreeProperties(); }
    int         m_Lives;
    float       m_Delay;
    CJString    m_Name;
    bool        m_Active;
    CPoint      m_Where;
    CClassInfo* m_pKind;
    unsigned    m_Colours;
};

namespace {
// Names for the bits of the flags row, built once during static initialisation, before any test
// runs.
CDynamicList* s_PictureColours = [] {
    CDynamicList* list = new CDynamicList;
    list->Add("Red", 0u);
    list->Add("Green", 1u);
    list->Add("Blue", 2u);
    return list;
}();
}

DEFINE_CLASS_INFO(CRowsPictureThing, CObject, 1.0f, false)
void CRowsPictureThing::AddProperties() {
    // An integer row with the unit "balls"; with 3 set before the page opens, the value sits
    // inside the 1 to 9 that the constructor is given.
    AddProperty2(new CIntProperty("Lives", "balls", offsetof(CRowsPictureThing, m_Lives), sizeof(int), nullptr,
                                  CProperty::kEditable, 3, nullptr, 1, 9), __FILE__, __LINE__);
    // A float row whose range arguments are 0 to 5 in steps of 0.1.
    CTemplateValueProperty<float>* delay = new CTemplateValueProperty<float>(
        "Delay", offsetof(CRowsPictureThing, m_Delay), sizeof(float), nullptr, CProperty::kEditable, 0.5f, nullptr,
        0.0f, 5.0f, 0.1f);
    // -1 lies outside that range and is named instead, so the test's -1 shows as "Never" and not
    // as a number.
    delay->AddNamedSpecialValue(-1.0f, "Never");
    AddProperty2(delay, __FILE__, __LINE__);
    AddProperty2(new CJStringProperty("Name", offsetof(CRowsPictureThing, m_Name), sizeof(CJString),
                                      (CJString*)nullptr, CProperty::kEditable, "", nullptr), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Active", offsetof(CRowsPictureThing, m_Active), sizeof(bool), nullptr,
                                   CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
    AddProperty2(new CPointProperty("Where", offsetof(CRowsPictureThing, m_Where), sizeof(CPoint), nullptr,
                                    CProperty::kEditable, 10, 20, nullptr), __FILE__, __LINE__);
    // The class row offers classes measured against CEditorTestGadget, and the test stores that
    // class itself.
    AddProperty2(new CPClassInfoProperty("Kind", offsetof(CRowsPictureThing, m_pKind), sizeof(CClassInfo*), nullptr,
                                         CEditorTestGadget::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    // The flags row names its bits from s_PictureColours; the test's 5 is binary 101, so bits 0
    // and 2 are set and bit 1 is clear.
    AddProperty2(new CBitVectorProperty("Colours", offsetof(CRowsPictureThing, m_Colours), sizeof(unsigned), nullptr,
                                        s_PictureColours, CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
}

namespace {

class PropertyRowsPicture : public ObjectEditorFixture {
protected:
    // The number editors are installed after the base set-up, so the rows built by Open use them.
    void SetUp() override {
        ObjectEditorFixture::SetUp();
        InstallNumberPropertyEditors();
    }
    CRowsPictureThing thing;
};

// Each field is set before Open so that the rows show these values in the picture. The two asserts
// make a missing flags or class row fail at once, not only as a picture mismatch. The region cut
// is the editor's own position and size, and an empty string from CompareWithGolden means the
// picture matched.
TEST_F(PropertyRowsPicture, EveryPlainKindOnOnePageUnderTheShippedTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    Screen()->SetSkinTheme(theme);
    thing.m_Lives = 3;
    thing.m_Delay = -1.0f;
    thing.m_Name = "Gate";
    thing.m_Active = true;
    thing.m_Where.x = 10;
    thing.m_Where.y = 20;
    thing.m_pKind = CEditorTestGadget::SGetClassInfo();
    thing.m_Colours = 5u;
    CObjectEditor* editor = Open(&thing, &thing);
    editor->SetPosAndSize(20, 20, 520, 360);
    Screen()->ActivateChild(editor);
    Tick();
    ASSERT_NE(CObjectEditor::FindEditor(&thing, "Colours", 0), nullptr);
    ASSERT_NE(CObjectEditor::FindEditor(&thing, "Kind", 0), nullptr);
    Draw();
    EXPECT_EQ(CompareWithGolden(Cut(20, 20, 520, 360), "tests/editors/golden/property_rows_every_kind.png"), "");
}

} // namespace
