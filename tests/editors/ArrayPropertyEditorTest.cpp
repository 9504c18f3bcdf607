// The array rows: the count row and its buttons, element rows by number or
// by item name, the append row, and the rebuilds after a change of the
// count with the focus put back by data and property.

#include "tests/editors/ObjectEditorFixture.h"

#include "editors/ArrayPropertyEditors.h"
#include "foundation/TypedDynamicList.h"
#include "objects/ArrayProperty.h"

// Element class for the object array. Width's default of 2 is what an inserted cell gets, and both
// fields are kept within 0 to 100.
class CArrayTestCell : public CObject {
    DECLARE_CLASS_INFO(CArrayTestCell)
public:
                CArrayTestCell()                { InitProperties(); }
                ~CArrayTestCell() override      { FreeProperties(); }
    int         m_Width;
    int         m_Height;
};

// m_pCells is indexed as a contiguous block of m_Count cells, which the object array property
// grows and shrinks.
class CArrayTestGrid : public CObject {
    DECLARE_CLASS_INFO(CArrayTestGrid)
public:
                CArrayTestGrid()                { InitProperties(); }
                ~CArrayTestGrid() override      { FreeProperties(); }
    unsigned        m_Count = 0;
    CArrayTestCell* m_pCells = nullptr;
};

// Holds two int arrays, each a count plus a pointer. "Values" is a plain numbered array, and
// "Named" takes its element names from s_Seasons.
class CArrayTestThing : public CObject {
    DECLARE_CLASS_INFO(CArrayTestThing)
public:
                CArrayTestThing()               { InitProperties(); }
                ~CArrayTestThing() override     { FreeProperties(); }
    unsigned    m_Count;
    int32_t*    m_pValues;
    unsigned    m_NamedCount;
    int32_t*    m_pNamed;
};

namespace {
// Built during static initialisation, so the list exists before the class's properties are added.
CDynamicList* s_Seasons = [] {
    CDynamicList* list = new CDynamicList;
    list->Add("Spring", 0u);
    list->Add("Autumn", 1u);
    return list;
}();
}

DEFINE_CLASS_INFO(CArrayTestCell, CObject, 1.0f, false)
void CArrayTestCell::AddProperties() {
    AddProperty2(new CIntProperty("Width", offsetof(CArrayTestCell, m_Width), sizeof(int), nullptr,
                                  CProperty::kEditable, 2, nullptr, 0, 100), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Height", offsetof(CArrayTestCell, m_Height), sizeof(int), nullptr,
                                  CProperty::kEditable, 3, nullptr, 0, 100), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CArrayTestGrid, CObject, 1.0f, false)
void CArrayTestGrid::AddProperties() {
    // The cell class info makes each element a full object with its own property rows.
    AddProperty2(new CObjectArrayProperty("Cells", offsetof(CArrayTestGrid, m_Count), sizeof(unsigned int), nullptr,
                                          offsetof(CArrayTestGrid, m_pCells), sizeof(CArrayTestCell*), nullptr,
                                          CArrayTestCell::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CArrayTestThing, CObject, 1.0f, false)
void CArrayTestThing::AddProperties() {
    // The element property sits at offset 0 of each element, and its default of 7 is the value
    // that appending writes.
    AddProperty2(new CPropertyArrayProperty("Values", offsetof(CArrayTestThing, m_Count), sizeof(unsigned int), nullptr,
                                            offsetof(CArrayTestThing, m_pValues), sizeof(int32_t*), nullptr,
                                            new CIntProperty("Item", 0, sizeof(int32_t), nullptr, CProperty::kEditable,
                                                             7, nullptr, 0, 100),
                                            CProperty::kEditable, nullptr), __FILE__, __LINE__);
    // Passing the name list gives each element a season-named row ("Autumn Rain:") instead of a
    // count row and an append row.
    AddProperty2(new CPropertyArrayProperty("Named", offsetof(CArrayTestThing, m_NamedCount), sizeof(unsigned int),
                                            nullptr, offsetof(CArrayTestThing, m_pNamed), sizeof(int32_t*), nullptr,
                                            new CIntProperty("Rain", 0, sizeof(int32_t), nullptr, CProperty::kEditable,
                                                             1, nullptr, 0, 100),
                                            CProperty::kEditable, s_Seasons),
                 __FILE__, __LINE__);
}

namespace {

typedef CTopArrayPropertyEditor<CPropertyArrayProperty> CTop;
typedef CAddNewElementPropertyEditor<CPropertyArrayProperty> CAddNew;

class ArrayEditors : public ObjectEditorFixture {
protected:
    const CPropertyArrayProperty* Values() {
        return static_cast<const CPropertyArrayProperty*>(CArrayTestThing::SGetClassInfo()->FindProperty("Values"));
    }
    // Empties the array first, then writes each value into the storage returned by AddItem for the
    // new element.
    void Fill(std::initializer_list<int> values) {
        Values()->SetCount(InstanceDataOf(&thing), 0);
        for (int v : values)
            *reinterpret_cast<int32_t*>(Values()->AddItem(InstanceDataOf(&thing))) = v;
    }
    // For the same array property, index 0 finds the count row and index 1 the append row.
    CTop* Top() { return static_cast<CTop*>(CObjectEditor::FindEditor(&thing, "Values", 0)); }
    CAddNew* Append() { return static_cast<CAddNew*>(CObjectEditor::FindEditor(&thing, "Values", 1)); }
    // Element rows are keyed by the element's own data and the element property, not by the owning
    // object.
    CPropertyEditor* Element(uint32_t i) {
        return CObjectEditor::FindEditor(Values()->GetElement(InstanceDataOf(&thing), i),
                                         Values()->GetElementProperty(), 0);
    }
    std::string Label(CPropertyEditor* row) {
        return row && row->GetLabel() ? row->GetLabel()->GetTitleASCII() : "<none>";
    }
    void MakeCurrent(CPropertyEditor* row) {
        CObjectEditor::m_pGlobalObjectEditor->SetCurPropertyEditor(row);
        // The current-row change takes effect only after a tick.
        Tick();                                         // the editor notices the new current row
    }
    // Comma-separated values with no trailing comma, e.g. "1,7,2,3".
    std::string Contents() {
        std::string s;
        for (uint32_t i = 0; i < thing.m_Count; ++i)
            s += std::to_string(thing.m_pValues[i]) + (i + 1 < thing.m_Count ? "," : "");
        return s;
    }
    CArrayTestThing thing;
};

TEST_F(ArrayEditors, CountRowElementRowsByNumberAndTheAppendRowNamedInLowerCase) {
    Fill({1, 2, 3});
    Open(&thing, &thing);
    ASSERT_NE(Top(), nullptr);
    EXPECT_EQ(Label(Top()), "Values Count:");
    EXPECT_STREQ(Top()->GetCountText()->GetTitleASCII(), "3");
    // The title comes back with the "&" hot-key marks removed.
    EXPECT_STREQ(Top()->GetDeleteButton()->GetTitleASCII(), "Delete Slot");   // "&Del&ete Slot", hot key marks taken
    EXPECT_STREQ(Top()->GetInsertButton()->GetTitleASCII(), "Ins Slot Before");
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(Label(Element(i)), "Item " + std::to_string(i + 1) + ":");
    ASSERT_NE(Append(), nullptr);
    EXPECT_STREQ(Append()->GetAppendButton()->GetTitleASCII(), "<new item slot>");
    // The count's buttons wait for an element row.
    EXPECT_FALSE(Top()->GetDeleteButton()->IsEnabled());
    EXPECT_FALSE(Top()->GetInsertButton()->IsEnabled());
    MakeCurrent(Element(1));
    EXPECT_EQ(Top()->GetCurrentIndex(), 1);
    EXPECT_TRUE(Top()->GetDeleteButton()->IsEnabled());
    // Onto the count row's own buttons (a press on one): they still act on that element.
    MakeCurrent(Top());
    EXPECT_EQ(Top()->GetCurrentIndex(), 1);
    EXPECT_TRUE(Top()->GetInsertButton()->IsEnabled());
    // A row that is no element: nothing to act on.
    MakeCurrent(Append());
    EXPECT_EQ(Top()->GetCurrentIndex(), -1);
    EXPECT_FALSE(Top()->GetInsertButton()->IsEnabled());
}

TEST_F(ArrayEditors, InsertDeleteAndAppendRebuildAndFocusTheRightRow) {
    Fill({1, 2, 3});
    Open(&thing, &thing);
    // Each step sets the current element (-1 leaves focus as it is) and presses a button. It then
    // checks the contents and which row has focus afterwards, with -1 meaning the append row.
    // Insert puts a new 7 at the current index, and deleting the only element leaves focus on the
    // append row.
    struct Step { const char* action; int current; const char* contents; int focus; } steps[] = {
        {"insert", 1, "1,7,2,3", 1},                    // the new element, at the former index
        {"delete", 3, "1,7,2", 2},                      // the last of several: the new last
        {"delete", 0, "7,2", 0},
        {"append", -1, "7,2,7", 2},
        {"delete", 1, "7,7", 1},
        {"delete", 0, "7", 0},
        {"delete", 0, "", -1},                          // the only one: the append row
        {"append", -1, "7", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.action) + " at " + std::to_string(s.current));
        if (s.current >= 0) {
            ASSERT_NE(Element(uint32_t(s.current)), nullptr);
            MakeCurrent(Element(uint32_t(s.current)));
        }
        if (!strcmp(s.action, "insert"))
            Top()->GetInsertButton()->Pressed();
        else if (!strcmp(s.action, "delete"))
            Top()->GetDeleteButton()->Pressed();
        else
            Append()->GetAppendButton()->Pressed();
        // The rebuild after the count change runs on this tick, so the checks below see the new
        // rows.
        Tick();
        EXPECT_EQ(Contents(), s.contents);
        ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
        CPropertyEditor* current = CObjectEditor::m_pGlobalObjectEditor->GetCurPropertyEditor();
        if (s.focus < 0)
            EXPECT_EQ(current, Append());
        else
            EXPECT_EQ(current, Element(uint32_t(s.focus)));
        // The count text must track m_Count after every rebuild.
        EXPECT_EQ(Top()->GetCountText()->GetTitleASCII(), std::to_string(thing.m_Count));
    }
}

TEST_F(ArrayEditors, AnItemNameListGivesNamedRowsWithoutCountOrAppendRow) {
    Fill({4});
    const CProperty* named = CArrayTestThing::SGetClassInfo()->FindProperty("Named");
    // Resetting gives one element per name in s_Seasons, here 2.
    named->ResetToDefault(InstanceDataOf(&thing));      // one element per season
    Open(&thing, &thing);
    // No row with index 0 for the owning object means neither a count row nor an append row.
    EXPECT_EQ(CObjectEditor::FindEditor(&thing, named, 0), nullptr);    // neither count nor append row
    const CPropertyArrayProperty* array = static_cast<const CPropertyArrayProperty*>(named);
    ASSERT_EQ(array->GetCount(InstanceDataOf(&thing)), 2u);
    CPropertyEditor* autumn = CObjectEditor::FindEditor(array->GetElement(InstanceDataOf(&thing), 1),
                                                        array->GetElementProperty(), 0);
    EXPECT_EQ(Label(autumn), "Autumn Rain:");
}

TEST_F(ArrayEditors, AnObjectArrayGivesEveryElementItsPropertiesRowsAndInsertsBeforeTheCurrent) {
    CArrayTestGrid grid;
    const CObjectArrayProperty* cells =
        static_cast<const CObjectArrayProperty*>(CArrayTestGrid::SGetClassInfo()->FindProperty("Cells"));
    CInstanceData* data = InstanceDataOf(&grid);
    static_cast<CArrayTestCell*>(cells->AddItem(data, 0))->m_Width = 10;
    static_cast<CArrayTestCell*>(cells->AddItem(data, 1))->m_Width = 20;
    Open(&grid, &grid);
    const CProperty* height = CArrayTestCell::SGetClassInfo()->FindProperty("Height");
    // Rows of object elements carry the element's 1-based number after the property name.
    EXPECT_EQ(Label(CObjectEditor::FindEditor(cells->GetElement(data, 1), "Width", 0)), "Width 2:");
    EXPECT_EQ(Label(CObjectEditor::FindEditor(cells->GetElement(data, 0), height, 0)), "Height 1:");
    typedef CAddNewElementPropertyEditor<CObjectArrayProperty> CCellsAppend;
    CCellsAppend* append = static_cast<CCellsAppend*>(CObjectEditor::FindEditor(&grid, cells, 1));
    ASSERT_NE(append, nullptr);
    // The append title uses the element class name in lower case.
    EXPECT_STREQ(append->GetAppendButton()->GetTitleASCII(), "<new carraytestcell slot>");

    MakeCurrent(CObjectEditor::FindEditor(cells->GetElement(data, 1), height, 0));
    typedef CTopArrayPropertyEditor<CObjectArrayProperty> CCellsTop;
    CCellsTop* top = static_cast<CCellsTop*>(CObjectEditor::FindEditor(&grid, cells, 0));
    ASSERT_EQ(top->GetCurrentIndex(), 1);
    // Inserting at index 1 places a default cell (Width 2) before the cell with Width 20. Focus
    // goes to the new cell's Height row, the same property at the same index.
    top->GetInsertButton()->Pressed();
    Tick();
    ASSERT_EQ(grid.m_Count, 3u);
    EXPECT_EQ(grid.m_pCells[0].m_Width, 10);
    EXPECT_EQ(grid.m_pCells[1].m_Width, 2);             // the new one, with its defaults
    EXPECT_EQ(grid.m_pCells[2].m_Width, 20);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetCurPropertyEditor(),
              CObjectEditor::FindEditor(cells->GetElement(data, 1), height, 0));
    // The editor's rows refer to the grid's data, so they are closed and ticked away while the
    // grid still exists.
    Screen()->CloseAllChildren();                       // before the grid goes
    Tick();
}

} // namespace
