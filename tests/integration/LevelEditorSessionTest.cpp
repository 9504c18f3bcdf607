// The level editor in the whole game, on a copy of a sample round in a
// program folder of the test's own, driven through the event pump: F6 from a
// game opens it; a click selects a brick; a short drag moves nothing and a
// long one moves it; a rubber band takes three bricks and Ctrl toggles them;
// Ctrl+C and Ctrl+V paste the group in its shape at the pointer; Return opens
// the object editor, where a name and a place are typed into its rows; Escape
// leaves; a double click on a brick opens the object editor in front, whole.
// The round's file then reads back as the edited round, and a session that
// changes nothing leaves its bytes alone. F6 and F7 test-play the round, the
// palette's round buttons switch rounds, and each saves the edited round.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/RoundList.h"
#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "editors/TextPropertyEditors.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "framework/EventPump.h"
#include "framework/LayeredSprite.h"
#include "framework/Mouse.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "shell/BackgroundDetail.h"
#include "shell/Brixelon.h"
#include "shell/PauseMenu.h"
#include "shell/RoundSet.h"
#include "shell/Stats.h"
#include "shell/Tutorial.h"
#include "shell/TutorialArray.h"
#include "shell/TutorialWindow.h"
#include "tests/common/FrameClock.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/KilledSave.h"
#include "tests/common/PngWriter.h"
#include "tests/common/PushedEvents.h"
#include "tests/common/XvfbWindow.h"
#include "tests/common/ProcessWindowPlaces.h"
#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/ChildProcess.h"
#include "tests/integration/GameBufferPicture.h"
#include "tests/integration/ShippedGame.h"
#include "windows/Button.h"
#include "windows/Edit.h"
#include "windows/Menu.h"
#include "windows/OverlayText.h"
#include "windows/Spin.h"
#include "windows/Static.h"
#include "windows/TabControl.h"

using namespace Integration;

namespace {

const float kStep = 1.0f / 60.0f;
const char kCopy[] = "Rounds/Edit Set/First Light";
const char kSecondCopy[] = "Rounds/Edit Set/Gold Reserve";

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LevelEditorSession : public ::testing::Test {
protected:
    void SetUp() override {
        m_pFolder.reset(new CCaseProgramFolder("level-editor-session", {"Rounds", "Round Sets"}));
        m_pFolder->CopyResource("Rounds/Sample Set/01 First Light.Brixelon", std::string(kCopy) + ".Brixelon");
        std::vector<std::string> copies = {kCopy};
        if (m_TwoRounds) {
            m_pFolder->CopyResource("Rounds/Sample Set/02 Gold Reserve.Brixelon", std::string(kSecondCopy) + ".Brixelon");
            copies.push_back(kSecondCopy);
        }
        m_pFolder->WriteStandardRoundSet(copies);
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Editor");
        m_pGame.reset(new CProgramGame(m_pFolder->Folder()));
        // The editor's tutorial page opens on a player's first visit; these cases
        // are about what comes after it, which it has already shown the player.
        const int editorPage = CTutorialArray::Instance().Find("Editor");
        if (editorPage > 0)
            CTutorialHistory::GetHistory(m_Stats.GetCurrentPlayer())->AddToHistory(uint32_t(editorPage));
        // Window places of this process's own: the palette stands where it is built, never
        // where another test's saved place would put it.
        m_pPlaces.reset(new CProcessWindowPlaces("Level Editor Session"));
        const int index = CRoundList::Instance().Find(kCopy);
        ASSERT_GE(index, 0);
        m_pRound = CRoundList::Instance().GetObject(uint32_t(index));
        m_Set.AddRound(m_pRound);
        if (m_TwoRounds) {
            const int second = CRoundList::Instance().Find(kSecondCopy);
            ASSERT_GE(second, 0);
            m_Set.AddRound(CRoundList::Instance().GetObject(uint32_t(second)));
        }
        m_pPreviousSet = CRoundSet::Active();
        CRoundSet::SetActive(&m_Set);
        SDL_SetModState(KMOD_NONE);
        m_SavedDetail = GetBackgroundDetailLevel();
    }
    void TearDown() override {
        CBrickLayoutEditorWindow::Deactivate();
        SetBackgroundDetailLevel(m_SavedDetail);
        m_pGame.reset();
        m_pPlaces.reset();
        CRoundSet::SetActive(m_pPreviousSet);
        CStats::Replace(m_pPreviousStats);
        m_pFolder.reset();
        SDL_SetModState(KMOD_NONE);
    }

    std::filesystem::path File(const char* copy = kCopy) const {
        return m_pFolder->Resources() / (std::string(copy) + ".Brixelon");
    }

    // One frame as the program runs it.
    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) {
            CFrameClock::Advance();
            ProcessSystemEvents();
            m_pGame->Update(kStep);
            m_pGame->Draw();
        }
    }
    void Key(SDLKey sym, uint16_t unicode = 0, SDLMod mod = KMOD_NONE) {
        SDL_SetModState(mod);
        PushTyped(sym, unicode, mod);
        Frame(2);
        SDL_SetModState(KMOD_NONE);
    }
    void Drag(CPoint from, CPoint to, SDLMod mod = KMOD_NONE) {
        SDL_SetModState(mod);
        CFrameClock::AdvanceMilliseconds(400);
        PushMotion(uint16_t(from.x), uint16_t(from.y));
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, uint16_t(from.x), uint16_t(from.y));
        Frame();
        PushMotion(uint16_t((from.x + to.x) / 2), uint16_t((from.y + to.y) / 2));
        Frame();
        PushMotion(uint16_t(to.x), uint16_t(to.y));
        Frame();
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, uint16_t(to.x), uint16_t(to.y));
        Frame();
        SDL_SetModState(KMOD_NONE);
    }
    void Click(CPoint at, SDLMod mod = KMOD_NONE) { Drag(at, at, mod); }
    // Escape typed, as the player types it.
    void Escape() {
        Key(SDLK_ESCAPE, 27);
        Frame(2);
    }
    // Typed as the player types: a click in the box, Home and Shift+End over what it holds, the text
    // (capitals with Shift), then the key that leaves it.
    void TypeInto(CJWindow* box, const std::string& text, SDLKey leave, uint16_t leaveCharacter) {
        ASSERT_NE(box, nullptr);
        const CRect& at = box->GetVisibleScreenRect();
        ASSERT_TRUE(at.Width() > 0 && at.Height() > 0) << "the box shows";
        Click(CPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2));
        Key(SDLK_HOME);
        Key(SDLK_END, 0, KMOD_LSHIFT);
        for (char c : text) {
            const bool upper = c >= 'A' && c <= 'Z';
            SDL_SetModState(upper ? KMOD_LSHIFT : KMOD_NONE);
            PushTyped(SDLKey(upper ? c + 32 : c), uint16_t(c), upper ? KMOD_LSHIFT : KMOD_NONE);
            Frame();
        }
        SDL_SetModState(KMOD_NONE);
        Key(leave, leaveCharacter);
    }
    // The object editor's page of that name brought to the front by a click on its tab.
    bool ShowPage(const char* title) {
        CJTabControl* tabs = CObjectEditor::m_pGlobalObjectEditor->GetTabControl();
        for (uint32_t i = 0; i < tabs->GetPageCount(); ++i)
            if (strcmp(tabs->GetPage(i)->GetTitleASCII(), title) == 0) {
                const CRect& tab = tabs->GetTabRect(i);
                const CRect& whole = tabs->GetScreenRect();
                Click(CPoint(whole.left + (tab.left + tab.right) / 2 - tabs->GetScrollX(),
                             whole.top + (tab.top + tab.bottom) / 2 - tabs->GetScrollY()));
                return tabs->GetCurrentPage() == i;
            }
        return false;
    }
    static CPoint Middle(const CBrickBase* brick) {
        const CSprite* sprite = brick->GetOwnerSprite();
        CRect box;
        sprite->GetBoundingRect(&box);
        return CPoint(sprite->m_IntPosition.x + (box.left + box.right) / 2,
                      sprite->m_IntPosition.y + (box.top + box.bottom) / 2);
    }
    CBrickLayoutEditorWindow* Editor() const { return CBrickLayoutEditorWindow::pBrickLayoutEditorWindow; }
    CJWindow* Front() const { return m_pGame->GetRootJWindow()->GetFirstChild(); }
    // The visible window below the given one (the root's when none) titled so, '&' marks left out.
    CJWindow* FindControl(const std::string& title, CJWindow* below = nullptr) const {
        for (CJWindow* child = (below ? below : m_pGame->GetRootJWindow())->GetFirstChild(); child;
             child = child->GetNextSibling()) {
            if (!child->IsVisible())
                continue;
            std::string shown;
            for (const char* c = child->GetTitleJ().GetCharPtr(); c && *c; ++c)
                if (*c != '&')
                    shown += *c;
            if (shown == title)
                return child;
            if (CJWindow* deeper = FindControl(title, child))
                return deeper;
        }
        return nullptr;
    }
    static CPoint Middle(const CJWindow* window) {
        const CRect& at = window->GetVisibleScreenRect();
        return CPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    std::vector<CBrickBase*> Selection() const {
        std::vector<CBrickBase*> bricks;
        for (uint32_t i = 0; Editor() && i < Editor()->GetNumSelectedBricks(); ++i)
            bricks.push_back(Editor()->GetSelectedBrick(i));
        return bricks;
    }
    // F6 from a game of the round.
    // The editor opened from a game as every picture of it is taken: the still
    // background, the ship's and the ball's start seeded as every run, and the
    // ship and its ball, which stand where timing left them, not pictured.
    void OpenForAPicture() {
        SetBackgroundDetailLevel(1);
        NetRand.Seed(57);
        LocalRand.Seed(57);
        CRand::GetLocalRand().Seed(57);
        OpenFromAGame();
        CPlayfield* playfield = m_pGame->GetPlayfield();
        for (CSpriteList* list : {playfield->GetShipList(), playfield->GetBallList(), playfield->GetTrappedBallList()})
            for (CSprite* sprite = list->GetFirst(); sprite; sprite = sprite->m_pNext)
                sprite->SetVisible(false);
    }
    void OpenFromAGame() {
        m_pGame->StartNewGame(1, 0);
        Frame(3);
        Key(SDLK_F6);
        ASSERT_NE(Editor(), nullptr) << "F6 from a game opens the level editor";
        Frame(2);
    }

    CFrameClock                         m_Clock;        // presses far apart are never double clicks
    std::unique_ptr<CCaseProgramFolder> m_pFolder;
    std::unique_ptr<CProgramGame>       m_pGame;
    CStats                              m_Stats;
    CStats*                             m_pPreviousStats = nullptr;
    CRoundSetSeparateFiles              m_Set;
    CRoundSet*                          m_pPreviousSet = nullptr;
    CBrickLayout*                       m_pRound = nullptr;
    uint32_t                            m_SavedDetail = 1;
    std::unique_ptr<CProcessWindowPlaces> m_pPlaces;
    bool                                m_TwoRounds = false;    // the set holds a second round after the first
};

TEST_F(LevelEditorSession, EditsTheRoundThroughTheEventPumpAndItsFileReadsBackTheSame) {
    OpenFromAGame();
    ASSERT_GE(m_pRound->GetNumBricks(), 4u);
    CBrickBase* first = m_pRound->GetBrick(0);
    ASSERT_NE(first->GetOwnerSprite(), nullptr) << "the editor lays the round's own bricks";

    Click(Middle(first));
    EXPECT_EQ(Selection(), std::vector<CBrickBase*>{first});
    const CFPoint start = first->GetBrickPosition();
    const CPoint grip = Middle(first);
    Drag(grip, CPoint(grip.x, grip.y + 4), KMOD_LSHIFT);
    EXPECT_EQ(first->GetBrickPosition(), start) << "4 pixels move nothing";
    Drag(grip, CPoint(grip.x, grip.y + 40), KMOD_LSHIFT);   // Shift: no snapping
    EXPECT_EQ(first->GetBrickPosition(), CFPoint(start.x, start.y + 40.0f));

    // A band from the empty space above the row down into the middles of the next three bricks.
    const std::vector<CBrickBase*> three = {m_pRound->GetBrick(1), m_pRound->GetBrick(2), m_pRound->GetBrick(3)};
    const CPoint from(Middle(three[0]).x, Middle(three[0]).y - 40);
    const CPoint to(Middle(three[2]).x, Middle(three[2]).y);
    Drag(from, to);
    EXPECT_EQ(Selection(), three);
    Drag(CPoint(from.x, from.y), CPoint(Middle(three[1]).x, to.y), KMOD_LCTRL);
    EXPECT_EQ(Selection(), std::vector<CBrickBase*>{three[2]}) << "Ctrl and a band over two toggle them off";
    Drag(CPoint(from.x, from.y), CPoint(Middle(three[1]).x, to.y), KMOD_LCTRL);
    const std::vector<CBrickBase*> inside = {three[2], three[0], three[1]};
    EXPECT_EQ(Selection(), inside) << "and on again, after the one kept";
    EXPECT_EQ(first->GetBrickPosition(), CFPoint(start.x, start.y + 40.0f)) << "a band moves nothing";

    // Copied, the pointer moved to an empty place, pasted: the group in its shape, selected.
    const uint32_t before = m_pRound->GetNumBricks();
    std::vector<CFPoint> shape;
    for (CBrickBase* brick : inside)
        shape.push_back(brick->GetBrickPosition());
    Key(SDLK_c, 'c', KMOD_LCTRL);
    PushMotion(200, 470);
    Frame();
    Key(SDLK_v, 'v', SDLMod(KMOD_LCTRL | KMOD_LSHIFT));
    ASSERT_EQ(m_pRound->GetNumBricks(), before + inside.size());
    const std::vector<CBrickBase*> pasted = Selection();
    ASSERT_EQ(pasted.size(), inside.size());
    const CFPoint offset(200.0f - 34.0f - shape[0].x, 470.0f - 23.0f - shape[0].y);
    for (size_t i = 0; i < pasted.size(); ++i) {
        EXPECT_EQ(pasted[i], m_pRound->GetBrick(before + uint32_t(i)));
        EXPECT_EQ(pasted[i]->GetBrickPosition(), CFPoint(shape[i].x + offset.x, shape[i].y + offset.y)) << i;
    }

    // Return opens the object editor on the single selected brick; "Gate" typed into its
    // name and 300 into the x of its place, as the player types them.
    Click(Middle(first));
    Key(SDLK_RETURN, '\r');
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), first);
    CTextPropertyEditor* name = static_cast<CTextPropertyEditor*>(CObjectEditor::FindEditor(first, "Name", 0));
    ASSERT_NE(name, nullptr);
    TypeInto(name->GetEdit(), "Gate", SDLK_TAB, '\t');
    EXPECT_STREQ(first->GetScriptingName().GetCharPtr(), "Gate");
    ASSERT_TRUE(ShowPage("Debug"));
    CFPointPropertyEditor* place =
        static_cast<CFPointPropertyEditor*>(CObjectEditor::FindEditor(first, "Brick Position", 0));
    ASSERT_NE(place, nullptr);
    TypeInto(place->GetXSpin()->GetEdit(), "300", SDLK_RETURN, '\r');
    EXPECT_EQ(first->GetBrickPosition(), CFPoint(300.0f, start.y + 40.0f));
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    // Escape closes the object editor, a second leaves the level editor for the main menu.
    Escape();
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr) << "Escape closes the object editor";
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(CBrixelonPauseMenu::GetNumOpen(), 0u) << "Escape in the editor opens no pause page";
    Escape();
    EXPECT_EQ(Editor(), nullptr) << "Escape leaves the editor";
    EXPECT_TRUE(m_pGame->IsInMainMenuMode());

    CObject* reread = nullptr;
    const CJString path(File().string().c_str());
    CObject* loaded = CObject::NewAndLoad(&path, 0, false, &reread, false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(loaded->IsSame(m_pRound)) << "the file holds the edited round";
    CBrickLayout* round = TemplateSafeCast<CBrickLayout>(loaded);
    ASSERT_NE(round, nullptr);
    const CBrickBase* gate = nullptr;
    for (uint32_t i = 0; i < round->GetNumBricks(); ++i)
        if (strcmp(round->GetBrick(i)->GetScriptingName().GetCharPtr(), "Gate") == 0)
            gate = round->GetBrick(i);
    ASSERT_NE(gate, nullptr) << "the file holds the brick named Gate";
    EXPECT_EQ(gate->GetBrickPosition().x, 300.0f);
    delete loaded;

    // A visit from the main menu that changes nothing leaves the bytes as they are.
    const std::string bytes = ReadAll(File());
    Key(SDLK_F6);
    ASSERT_NE(Editor(), nullptr);
    Frame(3);
    Escape();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(ReadAll(File()), bytes);
}

// The editor over the round under the shipped skin: the palette at the top
// right, three bricks selected (their marks), and a rubber band being drawn.
TEST_F(LevelEditorSession, TheEditorOverTheRoundWithASelectionAndARubberBandLooksRight) {
    OpenForAPicture();
    for (uint32_t i = 2; i < 5; ++i)
        Editor()->SelectBrick(m_pRound->GetBrick(i), kSelectBrickAdd);
    const CPoint from(Middle(m_pRound->GetBrick(6)).x, 90);
    CFrameClock::AdvanceMilliseconds(400);
    SDL_SetModState(KMOD_LCTRL);                        // the band keeps the selection
    PushMotion(uint16_t(from.x), uint16_t(from.y));
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, uint16_t(from.x), uint16_t(from.y));
    Frame();
    PushMotion(uint16_t(from.x + 120), uint16_t(from.y + 80));
    // The song's title shows over the round when its music starts, which timing decides: not pictured.
    COverlayText::Instance()->Clear();
    Frame(2);
    ASSERT_TRUE(Editor()->IsMouseDragging());
    EXPECT_EQ(Editor()->GetNumSelectedBricks(), 3u);
    CFrame picture;
    OpaqueCopy(*m_pGame->GetpGameBufferFrame(), &picture);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, uint16_t(from.x + 120), uint16_t(from.y + 80));
    Frame();
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/integration/golden/level-editor.png"), "");
}

// By eye: the object editor a double click on a brick opens, in front of the
// palette and whole on the screen, its title naming the round's file and the
// brick's class uncut, its tabs, its rows' labels whole and their values as
// typed (whole numbers without a tail of digits).
TEST_F(LevelEditorSession, ADoubleClickOnABrickOpensTheObjectEditorInFrontAndWhole) {
    OpenForAPicture();
    CBrickBase* brick = m_pRound->GetBrick(0);
    const CPoint at = Middle(brick);
    // The brick chosen by a click first, and a person's pause: the double
    // click's first press is never taken as the second of an earlier click's.
    Click(at);
    CFrameClock::AdvanceMilliseconds(400);
    for (int i = 0; i < 2; ++i) {
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, uint16_t(at.x), uint16_t(at.y));
        Frame();
        PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, uint16_t(at.x), uint16_t(at.y));
        Frame();
    }
    CObjectEditor* objects = CObjectEditor::m_pGlobalObjectEditor;
    ASSERT_NE(objects, nullptr) << "a double click on a brick opens the object editor";
    EXPECT_EQ(objects->GetObject(), brick);
    EXPECT_EQ(Editor()->GetFirstChild(), objects) << "in front of the palette";
    const CRect& shown = objects->GetScreenRect();
    const CRect whole(shown.left, shown.top - objects->GetTopOverhang(), shown.right, shown.bottom);
    EXPECT_TRUE(whole.left >= 0 && whole.top >= 0 && whole.right <= 800 && whole.bottom <= 600)
        << "whole on the screen: " << whole.left << "," << whole.top << " - " << whole.right << "," << whole.bottom;

    // The pointer moved off the window, to the screen's far corner.
    PushMotion(790, 590);
    COverlayText::Instance()->Clear();
    Frame(2);
    CFrame screen, picture;
    OpaqueCopy(*m_pGame->GetpGameBufferFrame(), &screen);
    WriteTestPicture(&screen, "integration-object-editor-on-a-brick-screen");
    // The window with its ornament, and a margin round it.
    const CRect margin(std::max(0, whole.left - 8), std::max(0, whole.top - 8), std::min(800, whole.right + 8),
                       std::min(600, whole.bottom + 8));
    OpaqueCopy(*m_pGame->GetpGameBufferFrame(), margin, &picture);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/integration/golden/object-editor-on-a-brick.png"), "");
}

// Help > Quick Start - Editor Basics opens the editor's tutorial page over
// the editor, though the player has seen it; a click once its delay has
// passed closes it, and the editor is in front again.
TEST_F(LevelEditorSession, HelpQuickStartOpensTheEditorTutorialPageOverTheEditor) {
    OpenForAPicture();
    COverlayText::Instance()->Clear();
    const uint32_t windows = m_pGame->GetRootJWindow()->GetNumChildren();

    CJWindow* help = FindControl("Help", Editor()->GetPalette()->GetMenuBar());
    ASSERT_NE(help, nullptr) << "the palette's menu bar has a Help menu";
    Click(Middle(help));
    CJWindow* item = FindControl("Quick Start - Editor Basics");
    ASSERT_NE(item, nullptr) << "the Help menu offers the quick start";
    Click(Middle(item));

    ASSERT_EQ(m_pGame->GetRootJWindow()->GetNumChildren(), windows + 1) << "a page opens";
    const int editorPage = CTutorialArray::Instance().Find("Editor");
    ASSERT_GT(editorPage, 0) << "the editor's page is a page of the list, whose item 0 stands for none";
    const CTutorial* tutorial = CTutorialArray::Instance().GetObject(uint32_t(editorPage));
    CJWindow* front = Front();
    ASSERT_NE(front, nullptr);
    CJWindow* text = FindControl(tutorial->GetText().GetCharPtr(), front);
    ASSERT_NE(text, nullptr) << "the page in front shows the editor tutorial's text";
    CTutorialWindow* page = static_cast<CTutorialWindow*>(front);
    EXPECT_EQ(page->GetText(), text);
    EXPECT_NE(Editor(), nullptr) << "the editor stays open below the page";

    // Faded in, its delay over: the continue line shows.
    Frame(70);
    EXPECT_TRUE(page->GetContinueText()->IsVisible());
    CFrame picture;
    OpaqueCopy(*m_pGame->GetpGameBufferFrame(), &picture);
    EXPECT_EQ(CompareWithGolden(&picture, "tests/integration/golden/level-editor-quick-start.png"), "");

    Click(CPoint(300, 300));
    Frame(30);
    EXPECT_EQ(m_pGame->GetRootJWindow()->GetNumChildren(), windows) << "the click closed the page";
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Front(), static_cast<CJWindow*>(Editor())) << "the editor is in front again";
}

// F6 and F7 in the editor save the round and start a game of it (F7 with the
// markers shown) that goes back to the editor when it ends; the test game's
// points are kept nowhere.
TEST_F(LevelEditorSession, F6AndF7SaveTheRoundAndTestPlayItBackToTheEditorWithoutKeepingItsPoints) {
    OpenFromAGame();
    CPlayfield* playfield = m_pGame->GetPlayfield();
    CPlayerStatsForRoundSet* player = m_Stats.GetCurrentPlayerStats();
    ASSERT_NE(player, nullptr);
    const uint32_t games = player->GetNumGamesPlayed();
    const uint32_t allPoints = m_Stats.GetAllPlayersTotals().m_PointsScored;
    const struct { const char* name; SDLKey key; bool markers; } cases[] = {
        {"F6", SDLK_F6, false},
        {"F7", SDLK_F7, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Editor(), nullptr);
        const uint32_t round = CBrickLayoutEditorWindow::GetEditedRoundIndex();
        CBrickBase* brick = CBrickLayoutEditorWindow::GetEditedRound()->GetBrick(0);
        const float x = brick->GetBrickPosition().x;
        Editor()->SelectBrick(brick, kSelectBrickReplace);
        Key(SDLK_RIGHT);
        Key(c.key);
        ASSERT_EQ(Editor(), nullptr) << "the editor closes for the test game";
        {
            const CJString path(File().string().c_str());
            std::unique_ptr<CObject> loaded(CObject::NewAndLoad(&path, 0, false, nullptr, false));
            CBrickLayout* saved = TemplateSafeCast<CBrickLayout>(loaded.get());
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(saved->GetBrick(0)->GetBrickPosition().x, x + 1.0f) << "the round was saved first";
        }
        EXPECT_TRUE(m_pGame->IsGameMode());
        EXPECT_EQ(playfield->GetRoundNumber(), round) << "the edited round is played";
        EXPECT_TRUE(playfield->GetReturnToEditor());
        EXPECT_EQ(playfield->GetShowMarkers(), c.markers);
        EXPECT_EQ(playfield->GetScore(), 0);

        Frame(3);
        playfield->AddToScore(700);
        Frame();
        playfield->SetStateGameOver(CPlayfield::kEndAtOnce);
        Frame(3);
        ASSERT_NE(Editor(), nullptr) << "the ended test game goes back to the editor";
        EXPECT_EQ(CBrickLayoutEditorWindow::GetEditedRoundIndex(), round);
        Frame(30);
        EXPECT_NE(Editor(), nullptr) << "the editor stays";
        EXPECT_EQ(player->GetNumGamesPlayed(), games) << "the test game is no game of the player's";
        EXPECT_EQ(m_Stats.GetAllPlayersTotals().m_PointsScored, allPoints) << "its points are kept nowhere";
        EXPECT_EQ(player->GetNumberOfScoresBetterThan(699, playfield->GetDifficultyType()), 0u);
    }
}

// A set of two rounds, the second one open to the player.
class LevelEditorSessionOfTwoRounds : public LevelEditorSession {
protected:
    LevelEditorSessionOfTwoRounds() { m_TwoRounds = true; }
    void SetUp() override {
        LevelEditorSession::SetUp();
        m_Stats.GetCurrentPlayerStats()->SetRoundWasCompleted(0);
    }
};

// An edit, then the palette's next-round button clicked: the edited round is in
// its file; an edit there, then the previous-round button: that one is too.
TEST_F(LevelEditorSessionOfTwoRounds, SwitchingRoundsOnThePaletteAfterAnEditSavesTheEditedRound) {
    OpenFromAGame();
    const struct { const char* name; const char* file; bool next; uint32_t after; } cases[] = {
        {"next", kCopy, true, 1},
        {"previous", kSecondCopy, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(Editor(), nullptr);
        CBrickLayout* round = CBrickLayoutEditorWindow::GetEditedRound();
        ASSERT_NE(round, nullptr);
        CBrickBase* brick = round->GetBrick(0);
        const float x = brick->GetBrickPosition().x;
        Click(Middle(brick));
        ASSERT_EQ(Selection(), std::vector<CBrickBase*>{brick});
        Key(SDLK_RIGHT);
        ASSERT_EQ(brick->GetBrickPosition().x, x + 1.0f) << "the arrow moved the brick";
        const std::string before = ReadAll(File(c.file));
        CJBrickToolPalette* palette = Editor()->GetPalette();
        ASSERT_NE(palette, nullptr);
        CJButton* button = c.next ? palette->GetNextRoundButton() : palette->GetPrevRoundButton();
        ASSERT_TRUE(button->IsEnabled());
        const CRect& at = button->GetVisibleScreenRect();
        ASSERT_GT(at.Width(), 0) << "the button shows";
        Click(CPoint((at.left + at.right) / 2, (at.top + at.bottom) / 2));
        EXPECT_EQ(CBrickLayoutEditorWindow::GetEditedRoundIndex(), c.after) << "the click switched rounds";
        EXPECT_NE(ReadAll(File(c.file)), before) << "the file was written";
        const CJString path(File(c.file).string().c_str());
        std::unique_ptr<CObject> loaded(CObject::NewAndLoad(&path, 0, false, nullptr, false));
        CBrickLayout* saved = TemplateSafeCast<CBrickLayout>(loaded.get());
        ASSERT_NE(saved, nullptr);
        ASSERT_EQ(saved->GetNumBricks(), round->GetNumBricks());
        EXPECT_EQ(saved->GetBrick(0)->GetBrickPosition().x, x + 1.0f) << "the edit is in the file";
    }
}

// Quitting the program with the level editor and an object editor open
// saves both before the process ends.
TEST_F(LevelEditorSession, AQuitWithTheEditorsOpenSavesTheRound) {
    const float x = m_pRound->GetBrick(0)->GetBrickPosition().x;
    const int ended = RunGameChild(
        "the quit with the editors open",
        [this]() {
            OpenFromAGame();
            Editor()->SelectBrick(m_pRound->GetBrick(0), kSelectBrickReplace);
            Key(SDLK_RIGHT);
            Key(SDLK_RETURN, '\r');
            if (!CObjectEditor::m_pGlobalObjectEditor)
                _exit(3);
            SDL_Event quit = {};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            Frame();
            _exit(5);                                   // the quit never came
        });
    ASSERT_EQ(ended, 0) << "the quitting child";
    const CJString path(File().string().c_str());
    CObject* loaded = CObject::NewAndLoad(&path, 0, false, nullptr, false);
    CBrickLayout* round = TemplateSafeCast<CBrickLayout>(loaded);
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->GetBrick(0)->GetBrickPosition().x, x + 1.0f) << "the moved brick was saved";
    delete loaded;
}

// A save on closing killed at any moment leaves the round of before or of after, never a cut file.
TEST_F(LevelEditorSession, AClosingSaveKilledAtAnyMomentLeavesTheOldOrTheNewRound) {
    const uint32_t bricks = m_pRound->GetNumBricks();
    const float x = m_pRound->GetBrick(0)->GetBrickPosition().x;
    unsigned int seed = 90;
    int inside = 0;
    KillFellInsideTheSave(File());                      // none left from before
    for (int kill = 0; kill < 50; ++kill) {
        const pid_t child = ForkGame();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A game of the round, as F6 finds it: the editor edits the round being played.
            m_pGame->StartNewGame(1, 0);
            Frame(3);
            for (int step = 1;; step = -step) {
                CBrickLayoutEditorWindow::Activate();
                if (!Editor() || CBrickLayoutEditorWindow::GetEditedRound() != m_pRound)
                    _exit(3);
                Editor()->SelectBrick(m_pRound->GetBrick(0), kSelectBrickReplace);
                Editor()->MoveSelectedBricks(step, 0);
                CBrickLayoutEditorWindow::Deactivate();     // saves the round
            }
        }
        // Every other kill is aimed at a save, the rest fall anywhere in the loop.
        if (kill % 2) {
            EXPECT_TRUE(WaitUntilASaveBegins(File())) << "no save began";
        }
        usleep(useconds_t(rand_r(&seed) % (kill % 2 ? 200 : 20000)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "kill " << kill << ": the child ended by itself, status " << status;
        inside += KillFellInsideTheSave(File());
        const CJString path(File().string().c_str());
        CObject* loaded = CObject::NewAndLoad(&path, 0, false, nullptr, false);
        CBrickLayout* round = TemplateSafeCast<CBrickLayout>(loaded);
        ASSERT_NE(round, nullptr) << "kill " << kill;
        EXPECT_EQ(round->GetNumBricks(), bricks) << "kill " << kill;
        const float at = round->GetNumBricks() ? round->GetBrick(0)->GetBrickPosition().x : 0.0f;
        EXPECT_TRUE(at == x || at == x + 1.0f) << "kill " << kill << ": " << at;
        delete loaded;
    }
    EXPECT_GT(inside, 0) << "no kill fell inside a save";
}

// The editor in a real window under Xvfb: a brick dragged 40 pixels by events
// pushed through the event pump, Escape, and the round's file holds the move.
// The game is made only in the run under Xvfb.
class LevelEditorSessionUnderXvfb : public CUnderXvfbOnly<LevelEditorSession> {};

TEST_F(LevelEditorSessionUnderXvfb, ABrickDraggedInARealWindowIsSavedWhereItWasDropped) {
    BRIX_RUN_UNDER_XVFB("LevelEditorSessionUnderXvfb.ABrickDraggedInARealWindowIsSavedWhereItWasDropped");
    ASSERT_TRUE(OpenRealScreen(32));
    for (int i = 0; i < 10; ++i)
        ProcessSystemEvents();
    m_pGame->ChangedResolution();
    OpenFromAGame();
    CBrickBase* brick = m_pRound->GetBrick(0);
    const CFPoint start = brick->GetBrickPosition();
    const CPoint grip = Middle(brick);
    Click(grip);
    ASSERT_EQ(Selection(), std::vector<CBrickBase*>{brick});
    Drag(grip, CPoint(grip.x, grip.y + 40), KMOD_LSHIFT);  // Shift: no snapping
    EXPECT_EQ(brick->GetBrickPosition(), CFPoint(start.x, start.y + 40.0f));
    CFrame shown;
    EXPECT_TRUE(GrabScreenWindow(&shown)) << "the editor runs in a real X window";
    Escape();
    EXPECT_EQ(Editor(), nullptr) << "Escape leaves the editor";

    const CJString path(File().string().c_str());
    CObject* loaded = CObject::NewAndLoad(&path, 0, false, nullptr, false);
    CBrickLayout* round = TemplateSafeCast<CBrickLayout>(loaded);
    ASSERT_NE(round, nullptr);
    ASSERT_GT(round->GetNumBricks(), 0u);
    EXPECT_EQ(round->GetBrick(0)->GetBrickPosition(), CFPoint(start.x, start.y + 40.0f)) << "the file holds the move";
    delete loaded;
}

} // namespace
