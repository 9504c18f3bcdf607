// Quitting the whole game with the level editor's polygon tool on over a
// brick and the round-set editor open, in a program folder of the test's own
// whose style sheets and round set are real files: the close-the-editors
// hook switches the tool off, saving the reshaped style sheet, then closes
// the round-set editor, saving the reordered set. Those closing saves killed
// at any moment leave each file as it was before or after, never cut.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheet.h"
#include "editors/BrickPolygonEditor.h"
#include "editors/LevelEditor.h"
#include "editors/RoundSetEditor.h"
#include "framework/EventPump.h"
#include "framework/Polygon2D.h"
#include "shell/EditorHooks.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/Stats.h"
#include "tests/common/FrameClock.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/ProcessWindowPlaces.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/ChildProcess.h"
#include "tests/integration/ShippedGame.h"
#include "windows/ListBox.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;
const int kChildSeconds = 120;                          // a child's game takes a few seconds under ASan
const char kSheet[] = "Brick Style Sheets/Common/Normal.BrickStyleSheet";
const char kSetFile[] = "Round Sets/Brixelon Deep Realms Standard.BrixelonDR";
const std::vector<std::string> kRounds = {"Rounds/Quit Set/First Light", "Rounds/Quit Set/Gold Reserve",
                                          "Rounds/Quit Set/Steel Rows"};

class PolygonToolAndRoundSetQuit : public ::testing::Test {
protected:
    [[noreturn]] void QuitWithTheEditorsOpen();

    void SetUp() override {
        namespace fs = std::filesystem;
        m_pFolder.reset(new CCaseProgramFolder("polygon-round-set-quit", {"Rounds", "Round Sets",
                                                                         "Brick Style Sheets"}));
        fs::copy(fs::path(BRIX_SOURCE_DIR) / "data" / "Resources" / "Brick Style Sheets",
                 m_pFolder->Resources() / "Brick Style Sheets", fs::copy_options::recursive);
        m_pFolder->CopyResource("Rounds/Sample Set/01 First Light.Brixelon", kRounds[0] + ".Brixelon");
        m_pFolder->CopyResource("Rounds/Sample Set/02 Gold Reserve.Brixelon", kRounds[1] + ".Brixelon");
        m_pFolder->CopyResource("Rounds/Sample Set/03 Steel Rows.Brixelon", kRounds[2] + ".Brixelon");
        m_pFolder->WriteStandardRoundSet(kRounds);
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Editor");
        m_pGame.reset(new CProgramGame(m_pFolder->Folder()));
        m_pPlaces.reset(new CProcessWindowPlaces("Polygon Round Set Quit"));
        CRoundSetList* sets = CRoundSetList::Instance();
        const int index = sets->FindByFileName(CJString("Brixelon Deep Realms Standard"));
        ASSERT_GE(index, 0);
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet* set = sets->GetObject(uint32_t(index));
        ASSERT_NE(set, nullptr);
        ASSERT_EQ(set->GetNumItems(), 3u);
        CRoundSet::SetActive(set);
        m_SheetBefore = SheetOutline();
        ASSERT_GE(m_SheetBefore.GetNumPoints(), 4u);
        ASSERT_EQ(SetOrder(), kRounds);
        SDL_SetModState(KMOD_NONE);
    }
    void TearDown() override {
        CBrickLayoutEditorWindow::Deactivate();
        m_pGame.reset();
        m_pPlaces.reset();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        m_pFolder.reset();
        SDL_SetModState(KMOD_NONE);
    }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CFrameClock::Advance();
            ProcessSystemEvents();
            m_pGame->Update(kStep);
            m_pGame->Draw();
        }
    }
    CBrickLayoutEditorWindow* Editor() const { return CBrickLayoutEditorWindow::pBrickLayoutEditorWindow; }

    // The style sheet's outline as its file holds it now; empty when the file does not read.
    CPolygon2D SheetOutline() const {
        const CJString path((m_pFolder->Resources() / kSheet).string().c_str());
        CObject* loaded = CObject::NewAndLoad(&path, 0, false, nullptr, false);
        CPolygon2D outline;
        if (CBrickStyleSheet* sheet = TemplateSafeCast<CBrickStyleSheet>(loaded))
            outline = sheet->GetCollisionPolygon();
        delete loaded;
        return outline;
    }
    // The set file's rounds in order; empty when the file does not read as a set of three.
    std::vector<std::string> SetOrder() const {
        const CJString path((m_pFolder->Resources() / kSetFile).string().c_str());
        CObject* loaded = CObject::NewAndLoad(&path, 0, false, nullptr, false);
        CRoundSetSeparateFiles* set = TemplateSafeCast<CRoundSetSeparateFiles>(loaded);
        const bool whole = set && set->GetNumItems() == 3;
        delete loaded;
        std::vector<std::string> order;
        if (!whole)
            return order;
        std::istringstream text(m_pFolder->ReadResource(kSetFile));
        for (std::string line; std::getline(text, line);) {
            const size_t at = line.find("Round=");
            if (at == std::string::npos)
                continue;
            std::string round = line.substr(at + 6);
            if (!round.empty() && round.back() == '\r')
                round.pop_back();
            order.push_back(round);
        }
        return order;
    }
    static CPolygon2D Shifted(const CPolygon2D& outline, float dx) {
        CPolygon2D shifted;
        for (uint32_t i = 0; i < outline.GetNumPoints(); ++i)
            shifted.AddPoint(outline.GetPoint(i).x + dx, outline.GetPoint(i).y, uint32_t(-1));
        return shifted;
    }
    static bool SameOutline(const CPolygon2D& a, const CPolygon2D& b) {
        if (a.GetNumPoints() != b.GetNumPoints())
            return false;
        for (uint32_t i = 0; i < a.GetNumPoints(); ++i)
            if (a.GetPoint(i).x != b.GetPoint(i).x || a.GetPoint(i).y != b.GetPoint(i).y)
                return false;
        return true;
    }

    // In the open editor: the polygon tool on over the edited round's first
    // brick, its outline moved, then the round-set editor opened and its
    // first row moved down. Returns 0, or what was missing.
    static int ReshapeAndReorder(float dx) {
        CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
        if (!editor || !editor->GetEditedRound() || !editor->GetEditedRound()->GetNumBricks())
            return 10;
        editor->SelectBrick(editor->GetEditedRound()->GetBrick(0), kSelectBrickReplace);
        CBrickPolygonEditor* tool = editor->GetBrickPolygonEditor();
        if (!tool)
            return 11;
        editor->SelectCustomTool(tool);
        if (!tool->IsSwitchedOn())
            return 12;
        tool->AdjustSelectedPoint(dx, 0.0f);            // no point selected: the whole outline
        editor->DoEditRoundSet();
        CRoundSetEditorWindow* sets = CRoundSetEditorWindow::GetOpen();
        if (!sets || !sets->IsWriteable())
            return 13;
        sets->GetList()->SetCurSel(0, kDoNotNotifyParent);
        sets->DoMoveDown();
        if (!tool->IsSwitchedOn() || editor->GetCustomTool() != tool)
            return 14;
        return 0;
    }

    CFrameClock                         m_Clock;
    std::unique_ptr<CCaseProgramFolder> m_pFolder;
    std::unique_ptr<CProgramGame>       m_pGame;
    CStats                              m_Stats;
    CStats*                             m_pPreviousStats = nullptr;
    CRoundSet*                          m_pPreviousSet = nullptr;
    CPolygon2D                          m_SheetBefore;
    std::unique_ptr<CProcessWindowPlaces> m_pPlaces;
};

TEST_F(PolygonToolAndRoundSetQuit, AQuitSavesTheReshapedSheetAndTheReorderedSet) {
    const int quitExit =
        RunGameChild("the quit with the editors open", [this]() { QuitWithTheEditorsOpen(); }, kChildSeconds);
    ASSERT_EQ(quitExit, 0) << "the quitting child";
    EXPECT_TRUE(SameOutline(SheetOutline(), Shifted(m_SheetBefore, 10.0f))) << "the reshaped sheet was saved";
    const std::vector<std::string> reordered = {kRounds[1], kRounds[0], kRounds[2]};
    EXPECT_EQ(SetOrder(), reordered) << "the reordered set was saved";
}

// The child of the case above: the editors opened over a game, then a quit.
void PolygonToolAndRoundSetQuit::QuitWithTheEditorsOpen() {
    m_pGame->StartNewGame(1, 0);
    Frame(3);
    PushTyped(SDLK_F6, 0, KMOD_NONE);
    Frame(2);
    if (!Editor())
        _exit(3);
    if (const int missing = ReshapeAndReorder(10.0f))
        _exit(missing);
    Frame();
    if (!CRoundSetEditorWindow::GetOpen() || !Editor()->GetBrickPolygonEditor()->IsSwitchedOn())
        _exit(15);
    PushQuit();
    Frame();
    _exit(4);                                           // the quit never came
}

// The child opens the editors and quits through the hook again and again,
// each time the other way; killed at a random moment, each file holds the
// one state or the other and reads whole.
TEST_F(PolygonToolAndRoundSetQuit, ClosingSavesKilledAtAnyMomentLeaveTheOldOrTheNewFiles) {
    const std::vector<std::string> reordered = {kRounds[1], kRounds[0], kRounds[2]};
    const CPolygon2D moved = Shifted(m_SheetBefore, 10.0f);
    // Each child runs the loop below; a first one runs it twice, undisturbed,
    // to time it (the two rounds leave both files as they were), so that the
    // kills fall over the first rounds whatever the build's speed.
    auto loop = [](int rounds) {
        float dx = 10.0f;
        for (int round = 0; rounds == 0 || round < rounds; ++round, dx = -dx) {
            CBrickLayoutEditorWindow::Activate();
            if (const int missing = ReshapeAndReorder(dx))
                _exit(missing);
            CEditorHooks::Get()->CloseAllEditors();    // tool off, set saved, round saved
        }
    };
    // The game reads a file changed on disk again, so every child starts from
    // the files as they are: each kill starts from the first state again.
    const std::string sheetText = m_pFolder->ReadResource(kSheet);
    const std::string setText = m_pFolder->ReadResource(kSetFile);
    // The child times its two rounds from the fork on and sends the time
    // through a pipe, so the wait's own steps do not lengthen it.
    int times[2];
    ASSERT_EQ(pipe(times), 0);
    const auto started = std::chrono::steady_clock::now();
    const pid_t timed = ForkGame();
    ASSERT_GE(timed, 0);
    if (timed == 0) {
        close(times[0]);
        loop(2);
        const int64_t took = std::chrono::duration_cast<std::chrono::microseconds>(
                                 std::chrono::steady_clock::now() - started).count();
        _exit(write(times[1], &took, sizeof took) == ssize_t(sizeof took) ? 0 : 6);
    }
    close(times[1]);
    const int timedExit = WaitForChild(timed, kChildSeconds);
    int64_t took = 0;
    if (timedExit == 0) {
        EXPECT_EQ(read(times[0], &took, sizeof took), ssize_t(sizeof took));
    }
    close(times[0]);
    const uint32_t roundMicroseconds = uint32_t(took / 2);
    ASSERT_NE(timedExit, kChildHung) << "the timing child hung (killed after " << kChildSeconds << " s)";
    ASSERT_EQ(timedExit, 0) << "the timing child";
    ASSERT_TRUE(SameOutline(SheetOutline(), m_SheetBefore));
    ASSERT_EQ(SetOrder(), kRounds);

    unsigned int seed = 91;
    int sheetsChanged = 0, setsChanged = 0;
    for (int kill = 0; kill < 50; ++kill) {
        m_pFolder->WriteResource(kSheet, sheetText);
        m_pFolder->WriteResource(kSetFile, setText);
        const pid_t child = ForkGame();
        ASSERT_GE(child, 0);
        if (child == 0) {
            loop(0);
            _exit(5);                                   // the loop never ends by itself
        }
        // Over four rounds of the timing: a machine busier than while it was
        // timed still lets some kills fall after a save.
        usleep(useconds_t(rand_r(&seed) % (4u * roundMicroseconds + 1u)));
        ::kill(child, SIGKILL);
        const int ended = WaitForChild(child, kChildSeconds);
        ASSERT_EQ(ended, -SIGKILL) << "kill " << kill << ": exit " << ended;
        const CPolygon2D outline = SheetOutline();
        const bool sheetMoved = SameOutline(outline, moved);
        EXPECT_TRUE(sheetMoved || SameOutline(outline, m_SheetBefore))
            << "kill " << kill << ": " << outline.GetNumPoints() << " points"
            << (outline.GetNumPoints() ? ", the first at x " + std::to_string(outline.GetPoint(0).x) : "");
        const std::vector<std::string> order = SetOrder();
        EXPECT_TRUE(order == kRounds || order == reordered) << "kill " << kill;
        sheetsChanged += sheetMoved;
        setsChanged += order == reordered;
    }
    // Some kills came after a save: the loop really saved both files.
    EXPECT_GT(sheetsChanged, 0);
    EXPECT_GT(setsChanged, 0);
}

} // namespace
