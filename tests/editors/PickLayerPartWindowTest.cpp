// The brick picker over the level editor: bricks clicked in the editor fill
// its field with their scripting names, a typed name selects its bricks, the
// count follows the text, OK, Return and a double click store the text in the
// scripting-name row's field, Escape leaves it, and the window comes back
// where it was closed.

#include <gtest/gtest.h>

#include <string>

#include "editors/LevelEditor.h"
#include "editors/PickLayerPartWindow.h"
#include "tests/editors/PickerWorld.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/Static.h"

namespace {

class BrickPicker : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Two gates, a door and a brick without a name, side by side.
        m_pGate1 = Lay("Gate", 100);
        m_pGate2 = Lay("Gate", 200);
        m_pDoor = Lay("Door", 300);
        m_pNameless = Lay("", 400);
        m_pEditor = new CBrickLayoutEditorWindow(Screen());
        Screen()->AddChild(m_pEditor, kWinPosKeep);
        // The row's field lives in a dialog that logs its notices; the dialog is the owner.
        m_pSource = Place(new CJEdit(m_pDialog, CJString("Gate")), 10, 10);
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        ControlFixture::TearDown();
    }

    CBrickBase* Lay(const char* name, float x)  { return m_World.Lay(name, x); }
    static CPoint Middle(const CBrickBase* brick) { return CPickerWorld::Middle(brick); }
    void ClickOn(const CBrickBase* brick, bool control = false) {
        const CPoint at = Middle(brick);
        Hold(control ? KMOD_LCTRL : KMOD_NONE);
        Click(kMouseButtonLeft, at.x, at.y);
        Hold(KMOD_NONE);
    }
    CJPickLayerPartWindow* OpenPicker() {
        CJPickLayerPartWindow* picker = CJPickLayerPartWindow::Open(m_pDialog, m_pSource, m_pDoor);
        Tick();
        return picker;
    }
    bool IsOpen(const CJPickLayerPartWindow* picker) const { return m_pEditor->GetPicker() == picker; }
    std::string Selection() const {
        std::string names;
        for (uint32_t i = 0; i < m_pEditor->GetNumSelectedBricks(); ++i)
            names += std::string(i ? "," : "") + m_pEditor->GetSelectedBrick(i)->GetScriptingName().GetCharPtr();
        return names;
    }

    CPickerWorld                m_World;
    CBrickBase*                 m_pGate1 = nullptr;
    CBrickBase*                 m_pGate2 = nullptr;
    CBrickBase*                 m_pDoor = nullptr;
    CBrickBase*                 m_pNameless = nullptr;
    CBrickLayoutEditorWindow*   m_pEditor = nullptr;
    CJEdit*                     m_pSource = nullptr;
};

TEST_F(BrickPicker, OpensOverTheEditorWithTheFieldsNameSelectedAndEscapeLeavesTheField) {
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetParent(), m_pEditor);
    EXPECT_STREQ(picker->GetTitleASCII(), "Select Layer Part");
    EXPECT_STREQ(picker->GetEdit()->GetTitleASCII(), "Gate");
    EXPECT_STREQ(picker->GetOkButton()->GetTitleASCII(), "OK");
    EXPECT_STREQ(picker->GetQuantityLabel()->GetTitleASCII(), "(Qty 2)");
    EXPECT_FALSE(m_pDialog->IsVisible());               // the row's editor is out of the way
    EXPECT_TRUE(IsOpen(picker));
    EXPECT_EQ(Selection(), "Gate,Gate");

    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(m_pEditor->GetPicker(), nullptr);
    EXPECT_TRUE(m_pDialog->IsVisible());
    EXPECT_STREQ(m_pSource->GetTitleASCII(), "Gate");
    EXPECT_TRUE(m_pDialog->m_Notices.empty());
}

// Clicking Gate, the other Gate, then Door with Ctrl gives "Gate, Door", which
// names no brick: the count is 0. Return stores it in the row's field.
TEST_F(BrickPicker, ClickedBricksFillTheFieldEachNameOnceAndReturnStoresIt) {
    m_pSource->SetTitle(CJString(""));
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_STREQ(picker->GetQuantityLabel()->GetTitleASCII(), "(Qty 0)");

    ClickOn(m_pGate1);
    EXPECT_STREQ(picker->GetEdit()->GetTitleASCII(), "Gate");
    EXPECT_STREQ(picker->GetQuantityLabel()->GetTitleASCII(), "(Qty 2)");
    EXPECT_EQ(Selection(), "Gate,Gate");                // the name's bricks, picked by the text
    ClickOn(m_pGate2);
    EXPECT_STREQ(picker->GetEdit()->GetTitleASCII(), "Gate");
    ClickOn(m_pDoor, true);
    EXPECT_STREQ(picker->GetEdit()->GetTitleASCII(), "Gate, Door");
    EXPECT_STREQ(picker->GetQuantityLabel()->GetTitleASCII(), "(Qty 0)");
    EXPECT_EQ(Selection(), "");
    EXPECT_TRUE(m_pDialog->m_Notices.empty());          // nothing stored yet

    Type(SDLK_RETURN, 13);
    Tick();
    EXPECT_EQ(m_pEditor->GetPicker(), nullptr);
    EXPECT_STREQ(m_pSource->GetTitleASCII(), "Gate, Door");
    ASSERT_EQ(m_pDialog->m_Notices.size(), 1u);         // the field reported its new value
    EXPECT_EQ(m_pDialog->m_Notices[0], "Gate, Door");
    EXPECT_TRUE(m_pDialog->IsVisible());
}

TEST_F(BrickPicker, ABrickWithoutANameGetsAUniqueOne) {
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    ClickOn(m_pNameless);
    const std::string name = m_pNameless->GetScriptingName().GetCharPtr();
    EXPECT_EQ(name.rfind("Brick#", 0), 0u) << name;
    EXPECT_EQ(picker->GetEdit()->GetTitleASCII(), name);
    EXPECT_STREQ(picker->GetQuantityLabel()->GetTitleASCII(), "(Qty 1)");
}

// Typing selects the bricks of the name without rewriting the text; OK stores it.
TEST_F(BrickPicker, TypingSelectsTheNamesBricksAndOkStoresTheText) {
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    picker->GetEdit()->SetTitle(CJString("door"));
    picker->GetEdit()->NotifyParent(kNotifyValueChanged);
    EXPECT_EQ(Selection(), "Door");
    EXPECT_STREQ(picker->GetEdit()->GetTitleASCII(), "door");
    EXPECT_STREQ(picker->GetQuantityLabel()->GetTitleASCII(), "(Qty 1)");

    const CRect ok = picker->GetOkButton()->GetScreenRect();
    Click(kMouseButtonLeft, (ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    Tick();
    EXPECT_EQ(m_pEditor->GetPicker(), nullptr);
    EXPECT_STREQ(m_pSource->GetTitleASCII(), "door");
    EXPECT_EQ(m_pDialog->m_Notices.size(), 1u);
}

// A double click on a brick in the editor takes that brick's name and stores it.
TEST_F(BrickPicker, ADoubleClickOnABrickStoresItsName) {
    CJPickLayerPartWindow* picker = OpenPicker();
    ASSERT_NE(picker, nullptr);
    const CPoint at = Middle(m_pDoor);
    Click(kMouseButtonLeft, at.x, at.y);
    Press(kMouseButtonLeft, at.x, at.y);                // the second press of a double click
    Tick();
    Release(kMouseButtonLeft, at.x, at.y);
    Tick();
    EXPECT_EQ(m_pEditor->GetPicker(), nullptr);
    EXPECT_STREQ(m_pSource->GetTitleASCII(), "Door");
}

// Closed at a place, the picker opens there again.
TEST_F(BrickPicker, ReopensWhereItWasClosed) {
    CJPickLayerPartWindow* first = OpenPicker();
    ASSERT_NE(first, nullptr);
    const int x = first->GetPos().left == 230 ? 260 : 230;  // somewhere it was not
    first->SetXYPos(x, 140);
    first->Close();
    Tick();
    CJPickLayerPartWindow* second = OpenPicker();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPos().left, x);
    EXPECT_EQ(second->GetPos().top, 140);
}

} // namespace
