// The level editor used as a person uses it, by the in-process session driver
// in a real window under Xvfb, over three starts of the program on one home:
//  1. main menu -> Level Editor (its tutorial page, compared with its golden
//     picture and closed by a click) -> File (the menu compared with its golden
//     picture) -> Select/Create Round Set -> New -> a
//     set named and saved -> its line chosen -> Select: the editor opens on the
//     new set's first round (never again on the round of the set it came
//     from); a palette style chosen and a brick painted with it; the window
//     compared with its golden picture; Escape (the round saves) -> main menu
//     -> Exit.
//  2. the editor opens with no tutorial page (the player has seen it); the
//     same set opened again from the round-set menu holds the brick; a
//     second brick painted and the window closed with the editor still open
//     (the window manager's close request).
//  3. the set's first round holds both bricks.
// Every click lands where the control it names is drawn, found in the window
// tree; the outer run checks each start ended by itself with 0.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <filesystem>
#include <sstream>
#include <string>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetList.h"
#include "shell/RoundSetMenu.h"
#include "shell/Stats.h"
#include "shell/Tutorial.h"
#include "shell/TutorialArray.h"
#include "shell/TutorialWindow.h"
#include "tests/integration/EditorSession.h"
#include "tests/integration/SessionDriver.h"
#include "windows/Button.h"
#include "windows/ListBox.h"
#include "windows/Menu.h"
#include "windows/Static.h"

using namespace EditorSession;
using namespace Integration;

namespace {

// The notes each start leaves for the next.
const char kFirstBrickNote[] = "first-brick.txt";
const char kSecondBrickNote[] = "second-brick.txt";
const char kPhaseVariable[] = "BRIX_EDITOR_SESSION_START";

// Where a brick painted with the palette's chosen style lies, as text: "<style> <x> <y>".
struct SBrickNote {
    std::string m_Style;
    float       m_X = 0.0f, m_Y = 0.0f;

    std::string Text() const {
        std::ostringstream text;
        text << m_Style << "\t" << m_X << "\t" << m_Y;
        return text.str();
    }
    static SBrickNote Read(const std::string& text) {
        SBrickNote note;
        std::istringstream in(text);
        std::getline(in, note.m_Style, '\t');
        in >> note.m_X >> note.m_Y;
        return note;
    }
};

// A note an earlier start wrote into the home (WriteSessionNote).
std::string ReadNote(const char* name) {
    std::ifstream in(std::string(getenv("HOME")) + "/" + name);
    std::string text;
    std::getline(in, text);
    return text;
}

CBrickLayoutEditorWindow* Editor() { return CBrickLayoutEditorWindow::pBrickLayoutEditorWindow; }

std::string StyleName(uint32_t style) {
    const CBrickStyleSheet* sheet = CBrickStyleSheetArray::Instance().GetObject(style);
    return sheet ? std::string(sheet->GetName().GetEnglishString().GetCharPtr()) : std::string();
}

// The edited round holds a brick of that style at that place.
bool RoundHolds(const CBrickLayout* round, const SBrickNote& note) {
    if (!round)
        return false;
    for (uint32_t i = 0; i < round->GetNumBricks(); ++i) {
        const CBrickBase* brick = round->GetBrick(i);
        if (StyleName(brick->GetStyleSheetIndex()) == note.m_Style && brick->GetBrickPosition().x == note.m_X &&
            brick->GetBrickPosition().y == note.m_Y)
            return true;
    }
    return false;
}

class CEditorSessionPlayer {
public:
    explicit CEditorSessionPlayer(CSessionDriver& driver) : m_Driver(driver) {}

    // The main menu after the start.
    bool Start() {
        return Check("Start", [] { return CSessionDriver::FrontTitle() == "Main Menu"; }, 600);
    }

    // A control found by its title (below the given window, or anywhere) and clicked at its place,
    // which must lie inside it.
    bool ClickControl(const char* step, const SPlace& place, CJWindow* below = nullptr) {
        CJWindow* control = nullptr;
        if (!Check(step, [&] { return (control = CSessionDriver::FindControl(place.m_Control, below)) != nullptr; },
                   60)) {
            ADD_FAILURE() << "step \"" << step << "\": no control \"" << place.m_Control << "\"";
            return false;
        }
        ExpectInside(step, control->GetVisibleScreenRect(), place.m_X, place.m_Y);
        Click(place.m_X, place.m_Y);
        return true;
    }
    static void ExpectInside(const char* step, const CRect& at, int16_t x, int16_t y) {
        EXPECT_TRUE(at.PtInRect(x, y)) << "step \"" << step << "\": " << x << "," << y << " is not inside " << at.left
                                       << "," << at.top << " - " << at.right << "," << at.bottom << ", centre "
                                       << (at.left + at.right) / 2 << "," << (at.top + at.bottom) / 2;
    }

    // A click at a person's pace: never within the double-click time of the one before.
    void Click(int16_t x, int16_t y, uint8_t button = SDL_BUTTON_LEFT) {
        m_Driver.Turn(kPause);
        m_Driver.Click(x, y, button);
    }

    // The front page when it is the editor's tutorial page; null otherwise.
    static CJWindow* EditorTutorialPage() {
        const int index = CTutorialArray::Instance().Find("Editor");
        CJWindow* front = CSessionDriver::Front();
        if (index <= 0 || !front)
            return nullptr;
        const CTutorial* page = CTutorialArray::Instance().GetObject(uint32_t(index));
        return CSessionDriver::FindControl(page->GetText().GetCharPtr(), front) ? front : nullptr;
    }

    // Level Editor from the main menu: the editor in front, with its palette. On
    // the player's first visit the editor's tutorial page opens over it: held
    // against its golden picture once its continue line shows, then closed by
    // a click as the player closes it. On a later visit no page opens.
    bool OpenTheEditor(bool firstVisit) {
        if (!ClickControl("Level Editor", kLevelEditor))
            return false;
        if (!Check("The editor opens", [] { return Editor() && Editor()->GetPalette(); }, 600))
            return false;
        if (firstVisit) {
            if (!Check("The editor's tutorial page opens", [] {
                    CJWindow* page = EditorTutorialPage();
                    return page && static_cast<CTutorialWindow*>(page)->GetContinueText()->IsVisible();
                }, 600))
                return false;
            m_Driver.ExpectWindowAsGolden(kEditorTutorialPicture, "session-editor-tutorial");
            Click(kTutorialClickX, kTutorialClickY);
            if (!Check("The click closes the page", [] { return !EditorTutorialPage(); }, 120))
                return false;
        }
        return Check("The editor in front", [] { return CSessionDriver::FrontTitle() == "Editor"; }, 60);
    }

    // File -> Select/Create Round Set: the round-set menu over the editor; the
    // File menu's picture held against its golden on the way when asked.
    CSelectRoundSetMenu* OpenTheRoundSetMenu(bool fileMenuPicture = false) {
        if (!ClickControl("File", kFileMenu, Editor()->GetPalette()->GetMenuBar()))
            return nullptr;
        if (fileMenuPicture) {
            CJWindow* menu = CSessionDriver::Front();
            EXPECT_TRUE(menu && menu->GetScreenRect() == CRect(kFileMenuLeft, kFileMenuTop, kFileMenuRight, kFileMenuBottom))
                << "the File menu stands at " << (menu ? menu->GetScreenRect().left : -1) << ","
                << (menu ? menu->GetScreenRect().top : -1) << " - " << (menu ? menu->GetScreenRect().right : -1) << ","
                << (menu ? menu->GetScreenRect().bottom : -1);
            m_Driver.ExpectWindowAsGolden(kFileMenuPicture, "session-file-menu");
        }
        if (!ClickControl("Select/Create Round Set", kSelectCreate))
            return nullptr;
        CSelectRoundSetMenu* menu = nullptr;
        Check("The round-set menu", [&] {
            return (menu = static_cast<CSelectRoundSetMenu*>(CSessionDriver::FindControl("Select Round Set"))) != nullptr;
        }, 120);
        return menu;
    }

    // The set's line of the menu's list clicked, then Select: the editor opens again on the set's first round.
    bool ChooseSet(CSelectRoundSetMenu* menu, const char* name) {
        CJListBox* list = menu->GetList();
        uint32_t line = CJListBox::kNoLine;
        for (uint32_t i = 0; i < list->GetNumLines() && line == CJListBox::kNoLine; ++i)
            if (std::string(list->GetItemText(i).GetCharPtr()).rfind(std::string(name) + "\t", 0) == 0)
                line = i;
        if (line == CJListBox::kNoLine) {
            ADD_FAILURE() << "the round-set menu lists no set \"" << name << "\"";
            return false;
        }
        CPoint item;
        list->GetItemPos(line, &item);
        const CRect& box = list->GetVisibleScreenRect();
        const int top = list->GetScreenRect().top + item.y;
        ExpectInside("The set's line", CRect(box.left, top, box.right, top + list->GetItemHeight()), kSetLineX,
                     kSetLineY);
        Click(kSetLineX, kSetLineY);
        EXPECT_EQ(list->GetSelectedLine(), line) << "the click chose the set's line";
        const int set = CRoundSetList::Instance()->FindByFileName(CJString(name));
        EXPECT_EQ(menu->GetSelectedSet(), set);
        if (!ClickControl("Select", kSelectSet, menu))
            return false;
        return Check("The editor opens on the set", [&] {
            return Editor() && Editor()->GetPalette() && CSessionDriver::FrontTitle() == "Editor" &&
                   CSessionDriver::FindControl("Select Round Set") == nullptr;
        }, 120);
    }

    // A palette style clicked (the n-th button, never the one chosen at the start, at its place) and a
    // brick painted with it by the right button at the given place: where it lies afterwards.
    SBrickNote PaintBrick(uint32_t button, int16_t styleX, int16_t styleY, int16_t x, int16_t y) {
        SBrickNote note;
        CJBrickToolPalette* palette = Editor()->GetPalette();
        if (button >= palette->GetNumStyleButtons()) {
            ADD_FAILURE() << "the palette has " << palette->GetNumStyleButtons() << " styles";
            return note;
        }
        ExpectInside("The style", palette->GetStyleButton(button)->GetVisibleScreenRect(), styleX, styleY);
        Click(styleX, styleY);
        EXPECT_EQ(palette->GetCheckedButton(), int32_t(button)) << "the click chose the style";
        const int32_t style = palette->GetCurrentStyleSheet();
        CBrickLayout* round = CBrickLayoutEditorWindow::GetEditedRound();
        const uint32_t before = round ? round->GetNumBricks() : 0;
        Click(x, y, SDL_BUTTON_RIGHT);
        round = CBrickLayoutEditorWindow::GetEditedRound();
        if (!round || round->GetNumBricks() != before + 1) {
            ADD_FAILURE() << "no brick was painted at " << x << "," << y;
            return note;
        }
        const CBrickBase* brick = round->GetBrick(before);
        EXPECT_EQ(brick->GetStyleSheetIndex(), uint32_t(style)) << "the brick wears the chosen style";
        note.m_Style = StyleName(brick->GetStyleSheetIndex());
        note.m_X = brick->GetBrickPosition().x;
        note.m_Y = brick->GetBrickPosition().y;
        return note;
    }

    // The round the editor shows is the first of the user's set of that name.
    static bool EditsFirstRoundOf(const char* name) {
        const int set = CRoundSetList::Instance()->FindByFileName(CJString(name));
        CRoundSet* active = CRoundSet::Active();
        return set >= 0 && active == CRoundSetList::Instance()->GetObject(uint32_t(set)) &&
               CBrickLayoutEditorWindow::GetEditedRoundIndex() == 0 &&
               CBrickLayoutEditorWindow::GetEditedRound() == active->GetRound(0);
    }

    // Escape: the editor closes (saving the round) into the main menu.
    bool LeaveTheEditor() {
        m_Driver.Key(SDLK_ESCAPE, 27);
        return Check("Escape leaves the editor", [] {
            return !Editor() && CSessionDriver::FrontTitle() == "Main Menu";
        }, 600);
    }

    // Exit from the main menu: the process ends with 0 and this never returns.
    void Exit() {
        if (::testing::Test::HasFailure())
            return;
        ClickControl("Exit", kExit, CSessionDriver::Front());
        m_Driver.Turn(600);
        ADD_FAILURE() << "the program did not end";
    }

    // The window manager's close request: the process ends with 0 and this never returns.
    void CloseTheWindow() {
        if (::testing::Test::HasFailure())
            return;
        PushQuit();
        m_Driver.Turn(600);
        ADD_FAILURE() << "the program did not end on the close request";
    }

    bool Check(const char* step, const std::function<bool()>& test, int turns) {
        if (m_Driver.TurnUntil(test, turns))
            return true;
        CFrame shown;
        std::string name = "failed-editor-session-";
        for (const char* c = step; *c; ++c)
            name += *c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(*c)));
        m_Driver.GrabWindow(&shown, name.c_str());
        ADD_FAILURE() << "step \"" << step << "\" did not come about; the front page is \""
                      << CSessionDriver::FrontTitle() << "\"";
        return false;
    }

private:
    // Turns between a person's clicks: half a second, past the double-click time.
    static constexpr int kPause = 30;
    // Where the player clicks to close the tutorial page: on its text.
    static constexpr int16_t kTutorialClickX = 300, kTutorialClickY = 300;

    CSessionDriver& m_Driver;
};

class EditorSession : public ::testing::Test {
protected:
    // One start of the program on the session's home, played in a run under Xvfb;
    // the first start empties the home first. false when it did not run or failed.
    bool RunStart(int start) {
        setenv(kPhaseVariable, std::to_string(start).c_str(), 1);
        const int status = start == 1 ? m_Home.RunUnderXvfb(kTest)
                                      : RunTestUnderXvfb(kTest, nullptr, nullptr);
        unsetenv(kPhaseVariable);
        if (status == -1) {
            m_Skipped = true;
            return false;
        }
        EXPECT_EQ(status, 0) << "start " << start << " failed or the program did not end by itself";
        return status == 0;
    }
    static int Start() {
        const char* start = getenv(kPhaseVariable);
        return start ? atoi(start) : 0;
    }

    static constexpr const char* kTest =
        "EditorSession.ABrickPaintedInANewSetIsThereOnTheNextStartsAfterEscapeAndAfterTheWindowIsClosed";
    CSessionHome    m_Home;
    bool            m_Skipped = false;
};

TEST_F(EditorSession, ABrickPaintedInANewSetIsThereOnTheNextStartsAfterEscapeAndAfterTheWindowIsClosed) {
    if (!IsXvfbChild()) {
        for (int start = 1; start <= 3; ++start)
            if (!RunStart(start)) {
                if (m_Skipped)
                    GTEST_SKIP() << "xvfb-run is not installed: the session does not run";
                return;
            }
        const std::filesystem::path set = m_Home.Preferences() + "/Rounds/" + kSetName + ".BrixelonDR";
        EXPECT_TRUE(std::filesystem::is_regular_file(set)) << "the new set is a file of the preferences folder";
        return;
    }

    CSessionDriver driver;
    CEditorSessionPlayer player(driver);
    ASSERT_TRUE(player.Start());
    ASSERT_TRUE(player.OpenTheEditor(Start() == 1));
    CSelectRoundSetMenu* menu = player.OpenTheRoundSetMenu(Start() == 1);
    ASSERT_NE(menu, nullptr);

    if (Start() == 1) {
        driver.ExpectWindowAsGolden(kRoundSetMenuPicture, "session-editor-round-sets");
        // New: the set named and saved; its line chosen and Select.
        ASSERT_TRUE(player.ClickControl("New", kNewSet, menu));
        ASSERT_TRUE(player.Check("The new-set dialog", [] { return CSessionDriver::FindControl("New Round Set"); }, 60));
        driver.ExpectWindowAsGolden(kNewSetPicture, "session-new-round-set");
        driver.Type(kSetName);
        ASSERT_TRUE(player.ClickControl("Save the set", kSaveSet, CSessionDriver::FindControl("New Round Set")));
        ASSERT_TRUE(player.Check("The set is listed", [] { return !CSessionDriver::FindControl("New Round Set"); }, 60));
        ASSERT_TRUE(player.ChooseSet(menu, kSetName));
        ASSERT_TRUE(CEditorSessionPlayer::EditsFirstRoundOf(kSetName)) << "the editor shows the new set's first round";
        const SBrickNote brick = player.PaintBrick(kFirstStyle, kFirstStyleX, kFirstStyleY, kFirstX, kFirstY);
        ASSERT_FALSE(brick.m_Style.empty());
        WriteSessionNote(kFirstBrickNote, brick.Text());
        driver.ExpectWindowAsGolden(kEditorPicture, "session-level-editor");
        ASSERT_TRUE(player.LeaveTheEditor());
        player.Exit();
    } else if (Start() == 2) {
        ASSERT_TRUE(player.ChooseSet(menu, kSetName));
        ASSERT_TRUE(CEditorSessionPlayer::EditsFirstRoundOf(kSetName));
        const SBrickNote first = SBrickNote::Read(ReadNote(kFirstBrickNote));
        EXPECT_TRUE(RoundHolds(CBrickLayoutEditorWindow::GetEditedRound(), first))
            << "the brick saved by Escape is there: " << first.Text();
        const SBrickNote second = player.PaintBrick(kSecondStyle, kSecondStyleX, kSecondStyleY, kSecondX, kSecondY);
        ASSERT_FALSE(second.m_Style.empty());
        WriteSessionNote(kSecondBrickNote, second.Text());
        player.CloseTheWindow();
    } else {
        ASSERT_TRUE(player.ChooseSet(menu, kSetName));
        ASSERT_TRUE(CEditorSessionPlayer::EditsFirstRoundOf(kSetName));
        for (const char* name : {kFirstBrickNote, kSecondBrickNote}) {
            const SBrickNote brick = SBrickNote::Read(ReadNote(name));
            EXPECT_TRUE(RoundHolds(CBrickLayoutEditorWindow::GetEditedRound(), brick)) << brick.Text();
        }
        ASSERT_TRUE(player.LeaveTheEditor());
        player.Exit();
    }
}

} // namespace

