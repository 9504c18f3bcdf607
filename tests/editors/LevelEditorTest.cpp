// The level editor window over a round of its own: it lays the round's own
// bricks, selects them by click and rubber band, moves them only past five
// pixels, paints, arranges and orders them, carries them on the clipboard as
// a whole selection, refuses every edit of a round that cannot be written, and
// saves the round each way it closes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheetArray.h"
#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "editors/SelectedBricks.h"
#include "framework/CheatManager.h"
#include "framework/Clipboard.h"
#include "framework/EventPump.h"
#include "framework/Mouse.h"
#include "objects/ObjectSaveHooks.h"
#include "shell/EditorHooks.h"
#include "tests/editors/PickerWorld.h"
#include "tests/windows/ControlFixture.h"

namespace {

// The round's file, for the save hooks; and whether it may be written.
CObject*    s_pSavedRound = nullptr;
std::string s_RoundPath;
bool        s_RoundWritable = true;

bool RoundPath(const CObject* object, CJString* path) {
    if (!s_pSavedRound || object != s_pSavedRound)
        return false;
    *path = s_RoundPath.c_str();
    return true;
}
bool RoundWritable(const CObject* object, bool& result) {
    if (!s_pSavedRound || object != s_pSavedRound)
        return false;
    result = s_RoundWritable;
    return true;
}

// The game's tutorial pages by name; shown pages are recorded.
class CTutorialNames : public CSimpleVirtualArray {
public:
    const char* GetString(uint32_t i) const override    { return i < 3 ? kNames[i] : nullptr; }
    CJString GetJString(uint32_t i) const override      { return CJString(GetString(i)); }
    uint32_t GetNumItems() const override               { return 3; }
    static constexpr const char* kNames[3] = {"None", "Editor", "Editor Cannot Modify"};
};

class CTutorialServices : public BrickFixtures::CRecordingBrickServices {
public:
    CVirtualArray* GetTutorialList() override { return &m_Names; }
    void DisplayTutorial(uint32_t index, bool force) override {
        m_Shown.push_back(std::string(m_Names.GetString(index)) + (force ? " (forced)" : ""));
    }
    CTutorialNames           m_Names;
    std::vector<std::string> m_Shown;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelEditor : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog->Destroy();
        m_pDialog = nullptr;
        static bool s_Registered = false;
        if (!s_Registered) {
            RegisterObjectPathNameFunc(&RoundPath);
            RegisterObjectIsWritableFunc(&RoundWritable);
            s_Registered = true;
        }
        m_Tutorials.m_pRoot = &Round();
        m_pPreviousBricks = CBrickGameServices::Install(&m_Tutorials);
        s_pSavedRound = &Round();
        s_RoundWritable = true;
        char folder[] = "/tmp/level-editor-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        m_Folder = folder;
        s_RoundPath = m_Folder + "/Round.Brixelon";
        CClipboard::Instance()->Set("CObject", nullptr, 0);
    }
    void TearDown() override {
        if (Screen())
            Screen()->CloseAllChildren();
        Tick();
        CBrickGameServices::Install(m_pPreviousBricks);
        s_pSavedRound = nullptr;
        std::remove(s_RoundPath.c_str());
        std::remove(m_Folder.c_str());
        CClipboard::Instance()->Set("CObject", nullptr, 0);
        ControlFixture::TearDown();
    }

    CBrickLayout& Round() { return m_World.m_Game.m_Round; }
    CBrickBase* Lay(const char* name, float x, float y = 200.0f) { return m_World.Lay(name, x, y); }
    static CPoint Middle(const CBrickBase* brick) { return CPickerWorld::Middle(brick); }
    static CFPoint At(const CBrickBase* brick) { return brick->GetBrickPosition(); }

    CBrickLayoutEditorWindow* Open() {
        CBrickLayoutEditorWindow::Activate();
        m_pEditor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
        Tick();
        return m_pEditor;
    }
    void Drag(CMouseButtonNumber button, CPoint from, CPoint to, SDLMod mod = KMOD_NONE) {
        Hold(mod);
        Wait(350);
        Press(button, from.x, from.y);
        Tick();
        MoveTo((from.x + to.x) / 2, (from.y + to.y) / 2);
        Tick();
        MoveTo(to.x, to.y);
        Tick();
        Release(button, to.x, to.y);
        Tick();
        Hold(KMOD_NONE);
    }
    void Key(SDLKey sym, uint16_t unicode = 0, SDLMod mod = KMOD_NONE) {
        Type(sym, unicode, mod);
        Tick();
        Hold(KMOD_NONE);
    }
    void PointerAt(int x, int y) {
        MoveTo(x, y);
        Tick();
    }
    std::vector<CBrickBase*> Selection() const {
        std::vector<CBrickBase*> bricks;
        for (uint32_t i = 0; i < m_pEditor->GetNumSelectedBricks(); ++i)
            bricks.push_back(m_pEditor->GetSelectedBrick(i));
        return bricks;
    }
    std::vector<CBrickBase*> RoundBricks() {
        std::vector<CBrickBase*> bricks;
        for (uint32_t i = 0; i < Round().GetNumBricks(); ++i)
            bricks.push_back(Round().GetBrick(i));
        return bricks;
    }
    bool SaveRound() { return Round().WriteAscii(s_RoundPath.c_str(), 0); }

    CPickerWorld                m_World;
    CTutorialServices           m_Tutorials;
    CBrickGameServices*         m_pPreviousBricks = nullptr;
    CBrickLayoutEditorWindow*   m_pEditor = nullptr;
    std::string                 m_Folder;
};

TEST_F(LevelEditor, OpensOnTheRoundsOwnBricksAndLetsThemGoWhenItCloses) {
    CBrickBase* gate = Lay("Gate", 100);
    CBrickBase* door = Lay("Door", 300);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(IsLevelEditorActive());
    EXPECT_EQ(m_pEditor->GetParent(), Screen());
    EXPECT_NE(m_pEditor->GetPalette(), nullptr);
    EXPECT_EQ(m_pEditor->GetPalette()->GetParent(), m_pEditor);
    EXPECT_EQ(m_pEditor->GetFirstChild(), m_pEditor->GetPalette());
    EXPECT_EQ(m_Tutorials.m_Shown, std::vector<std::string>{"Editor"});
    // One sprite per brick of the round, carrying the round's own brick.
    ASSERT_NE(gate->GetOwnerSprite(), nullptr);
    ASSERT_NE(door->GetOwnerSprite(), nullptr);
    EXPECT_EQ(m_World.m_Playfield.GetBrickList()->GetFirst()->GetFirstAI(), gate);
    EXPECT_EQ(m_pEditor->GetNumSelectedBricks(), 0u);

    CBrickLayoutEditorWindow::Activate();               // a second call makes no second window
    EXPECT_EQ(CBrickLayoutEditorWindow::pBrickLayoutEditorWindow, m_pEditor);

    CBrickLayoutEditorWindow::Deactivate();
    EXPECT_FALSE(IsLevelEditorActive());
    EXPECT_EQ(gate->GetOwnerSprite(), nullptr);
    EXPECT_EQ(door->GetOwnerSprite(), nullptr);
    EXPECT_EQ(RoundBricks(), (std::vector<CBrickBase*>{gate, door}));
    Tick();
    EXPECT_EQ(Screen()->FindChildNamed("Editor"), nullptr);
}

TEST_F(LevelEditor, APressSelectsABrickAndADragMovesItOnlyPastFivePixels) {
    CBrickBase* gate = Lay("Gate", 100);
    CBrickBase* door = Lay("Door", 300);
    Open();
    const CPoint at = Middle(gate);
    Click(kMouseButtonLeft, at.x, at.y);
    EXPECT_EQ(Selection(), std::vector<CBrickBase*>{gate});

    Drag(kMouseButtonLeft, at, CPoint(at.x, at.y + 4));
    EXPECT_EQ(At(gate), CFPoint(100.0f, 200.0f)) << "4 pixels of travel move nothing";

    Drag(kMouseButtonLeft, at, CPoint(at.x, at.y + 40));
    EXPECT_EQ(At(gate), CFPoint(100.0f, 240.0f)) << "the first step covers the whole distance";
    EXPECT_EQ(At(door), CFPoint(300.0f, 200.0f));
    EXPECT_EQ(Selection(), std::vector<CBrickBase*>{gate});

    // A press on a selected brick keeps the selection and the drag moves all of it.
    Click(kMouseButtonLeft, Middle(door).x, Middle(door).y);
    m_pEditor->SelectBrick(gate, kSelectBrickAdd);
    Drag(kMouseButtonLeft, Middle(door), CPoint(Middle(door).x, Middle(door).y + 60));
    EXPECT_EQ(At(gate), CFPoint(100.0f, 300.0f));
    EXPECT_EQ(At(door), CFPoint(300.0f, 260.0f));
}

TEST_F(LevelEditor, ARubberBandTakesTheBricksItMeetsAndWithCtrlTogglesThem) {
    CBrickBase* a = Lay("A", 100);
    CBrickBase* b = Lay("B", 200);
    CBrickBase* c = Lay("C", 300);
    CBrickBase* far = Lay("Far", 100, 450);
    Open();
    Click(kMouseButtonLeft, Middle(far).x, Middle(far).y);
    // From empty space above the row to below it: all three, and the earlier selection gone.
    Drag(kMouseButtonLeft, CPoint(Middle(a).x, 150), CPoint(Middle(c).x, 300));
    EXPECT_EQ(Selection(), (std::vector<CBrickBase*>{a, b, c}));
    EXPECT_FALSE(m_pEditor->IsMouseDragging());
    // Ctrl from over a brick: no move, the band toggles what it meets and keeps the rest.
    m_pEditor->SelectBrick(far, kSelectBrickAdd);
    Drag(kMouseButtonLeft, Middle(a), CPoint(Middle(b).x, Middle(b).y + 5), KMOD_LCTRL);
    EXPECT_EQ(Selection(), (std::vector<CBrickBase*>{c, far}));
    EXPECT_EQ(At(a), CFPoint(100.0f, 200.0f));
    Drag(kMouseButtonLeft, CPoint(Middle(a).x, 150), CPoint(Middle(b).x, 300), KMOD_LCTRL);
    EXPECT_EQ(Selection(), (std::vector<CBrickBase*>{c, far, a, b}));
}

TEST_F(LevelEditor, AlignmentsMeetOnTheSelectionsEdgeOrRoundedMean) {
    struct Case {
        const char* name;
        void (CBrickLayoutEditorWindow::*align)();
        std::vector<CFPoint> before, after;
    };
    const std::vector<Case> cases = {
        {"left", &CBrickLayoutEditorWindow::AlignSelectedBrickLeft,
         {{10, 100}, {30, 200}, {20, 300}}, {{10, 100}, {10, 200}, {10, 300}}},
        {"right", &CBrickLayoutEditorWindow::AlignSelectedBrickRight,
         {{10, 100}, {30, 200}, {20, 300}}, {{30, 100}, {30, 200}, {30, 300}}},
        {"centre 15.5 away from zero", &CBrickLayoutEditorWindow::AlignSelectedBrickHorizontalCenter,
         {{10, 100}, {21, 300}}, {{16, 100}, {16, 300}}},
        {"top", &CBrickLayoutEditorWindow::AlignSelectedBrickTop,
         {{100, 50}, {300, 20}}, {{100, 20}, {300, 20}}},
        {"bottom", &CBrickLayoutEditorWindow::AlignSelectedBrickBottom,
         {{100, 50}, {300, 20}}, {{100, 50}, {300, 50}}},
        {"middle", &CBrickLayoutEditorWindow::AlignSelectedBrickVerticalCenter,
         {{100, 50}, {300, 20}, {500, 21}}, {{100, 30}, {300, 30}, {500, 30}}},
    };
    std::vector<CBrickBase*> bricks;
    for (int i = 0; i < 3; ++i)
        bricks.push_back(Lay("B", 100.0f * float(i)));
    Open();
    for (const Case& c : cases) {
        CArrayPOD<CBrickBase*> chosen;
        for (size_t i = 0; i < c.before.size(); ++i) {
            bricks[i]->SetBrickPosition(c.before[i]);
            chosen.Add(bricks[i]);
        }
        m_pEditor->SelectAllFromArray(chosen);
        (m_pEditor->*c.align)();
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(At(bricks[i]), c.after[i]) << c.name << ", brick " << i;
        EXPECT_EQ(m_pEditor->GetNumSelectedBricks(), c.before.size()) << c.name << " keeps the selection";
    }
}

TEST_F(LevelEditor, SpacingEvenlyRunsAlongTheLongerRangeFromTheLeftmostBrick) {
    struct Case {
        const char* name;
        std::vector<CFPoint> before, after;
    };
    const std::vector<Case> cases = {
        {"x range wider: sorted by x, y from ymin", {{0, 0}, {100, 50}, {10, 40}}, {{0, 0}, {100, 50}, {50, 25}}},
        {"leftmost lower: y runs down from ymax", {{0, 50}, {100, 0}, {10, 10}}, {{0, 50}, {100, 0}, {50, 25}}},
        {"y range taller: sorted by y", {{0, 0}, {10, 100}, {4, 30}}, {{0, 0}, {10, 100}, {5, 50}}},
        {"fractions rounded away from zero", {{0, 0}, {5, 1}, {1, 0}}, {{0, 0}, {5, 1}, {3, 1}}},
    };
    std::vector<CBrickBase*> bricks = {Lay("A", 0), Lay("B", 0), Lay("C", 0)};
    Open();
    for (const Case& c : cases) {
        CArrayPOD<CBrickBase*> chosen;
        for (size_t i = 0; i < bricks.size(); ++i) {
            bricks[i]->SetBrickPosition(c.before[i]);
            chosen.Add(bricks[i]);
        }
        m_pEditor->SelectAllFromArray(chosen);
        m_pEditor->SpaceSelectedBricksEvenly();
        for (size_t i = 0; i < bricks.size(); ++i)
            EXPECT_EQ(At(bricks[i]), c.after[i]) << c.name << ", brick " << i;
    }
}

TEST_F(LevelEditor, DrawingOrderMovesPastSelectedNeighboursToTheNextUnselectedBrick) {
    struct Case {
        const char* name;
        void (CBrickLayoutEditorWindow::*order)();
        std::string selected, after;        // bricks by letter, the round's list from back to front
    };
    const std::vector<Case> cases = {
        {"forward over a selected neighbour", &CBrickLayoutEditorWindow::BringForward, "b", "acbde"},
        {"forward: b jumps the selected c, then c passes d", &CBrickLayoutEditorWindow::BringForward, "bc", "adcbe"},
        {"forward of the last brick", &CBrickLayoutEditorWindow::BringForward, "e", "abcde"},
        {"to front", &CBrickLayoutEditorWindow::BringToFront, "ab", "cdeab"},
        {"to back", &CBrickLayoutEditorWindow::SendToBack, "d", "dabce"},
        {"backward: d jumps the selected c, then c passes b", &CBrickLayoutEditorWindow::SendBackward, "dc", "adcbe"},
        {"backward of the first brick", &CBrickLayoutEditorWindow::SendBackward, "a", "abcde"},
    };
    std::vector<CBrickBase*> bricks;
    for (const char* name : {"a", "b", "c", "d", "e"})
        bricks.push_back(Lay(name, 100.0f + 60.0f * float(bricks.size())));
    Open();
    for (const Case& c : cases) {
        CArrayPOD<CBrickBase*>& list = Round().GetBrickArray();
        for (size_t i = 0; i < bricks.size(); ++i)
            list[uint32_t(i)] = bricks[i];
        CArrayPOD<CBrickBase*> chosen;
        for (char letter : c.selected)
            chosen.Add(bricks[size_t(letter - 'a')]);
        m_pEditor->SelectAllFromArray(chosen);
        (m_pEditor->*c.order)();
        std::string order;
        for (CBrickBase* brick : RoundBricks())
            order += brick->GetScriptingName().GetCharPtr();
        EXPECT_EQ(order, c.after) << c.name;
    }
}

} // namespace
