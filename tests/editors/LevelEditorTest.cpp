// The level editor window over a round of its own: it lays the round's own
// bricks, selects them by click and rubber band, moves them only past five
// pixels, paints, arranges and orders them, carries them on the clipboard as
// a whole selection, refuses every edit of a round that cannot be written, and
// saves the round each way it closes.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickPlugInMovement.h"
#include "bricks/ScriptPosition.h"
#include "framework/Polygon2D.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "editors/ObjectEditor.h"
#include "editors/SelectedBricks.h"
#include "framework/Clipboard.h"
#include "framework/EventPump.h"
#include "framework/Mouse.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/PlayfieldServices.h"
#include "tests/editors/LevelEditorFixture.h"
#include "tests/foundation/ChildProcess.h"

namespace {

using namespace LevelEditorTests;
using LevelEditor = LevelEditorFixture;

// Lays two bricks before opening, so the editor has to give sprites to bricks already in the
// round; closing must take those sprites away but leave both bricks, in their order, in the round.
TEST_F(LevelEditor, OpensOnTheRoundsOwnBricksAndLetsThemGoWhenItCloses) {
    CBrickBase* gate = Lay("Gate", 100);
    CBrickBase* door = Lay("Door", 300);
    ASSERT_NE(Open(), nullptr);
    EXPECT_TRUE(IsLevelEditorActive());
    // The playfield draws the editor's marks while the window exists, and only then.
    EXPECT_TRUE(CPlayfieldEditorServices::Get()->HasLevelEditorWindow());
    EXPECT_EQ(m_pEditor->GetParent(), Screen());
    EXPECT_NE(m_pEditor->GetPalette(), nullptr);
    EXPECT_EQ(m_pEditor->GetPalette()->GetParent(), m_pEditor);
    EXPECT_EQ(m_pEditor->GetFirstChild(), m_pEditor->GetPalette());
    EXPECT_EQ(m_Tutorials.m_Shown, std::vector<std::string>{"Editor"});
    // One sprite per brick of the round, carrying the round's own brick.
    ASSERT_NE(gate->GetOwnerSprite(), nullptr);
    ASSERT_NE(door->GetOwnerSprite(), nullptr);
    // The playfield's first entry carries the very gate pointer laid above, so the editor works on
    // the round's own bricks and not on copies.
    EXPECT_EQ(m_World.m_Playfield.GetBrickList()->GetFirst()->GetFirstAI(), gate);
    EXPECT_EQ(m_pEditor->GetNumSelectedBricks(), 0u);

    // Activate is called while the editor is already open; the static window pointer must still
    // name the first window.
    CBrickLayoutEditorWindow::Activate();               // a second call makes no second window
    EXPECT_EQ(CBrickLayoutEditorWindow::pBrickLayoutEditorWindow, m_pEditor);

    CBrickLayoutEditorWindow::Deactivate();
    EXPECT_FALSE(IsLevelEditorActive());
    EXPECT_FALSE(CPlayfieldEditorServices::Get()->HasLevelEditorWindow());
    // Both sprite pointers are null after closing while RoundBricks still lists gate and door, so
    // closing detaches the bricks without deleting them.
    EXPECT_EQ(gate->GetOwnerSprite(), nullptr);
    EXPECT_EQ(door->GetOwnerSprite(), nullptr);
    EXPECT_EQ(RoundBricks(), (std::vector<CBrickBase*>{gate, door}));
    // The window is looked up by name only after a tick, so the check sees the screen once the
    // close has been carried through.
    Tick();
    EXPECT_EQ(Screen()->FindChildNamed("Editor"), nullptr);
}

// Lay puts a brick at y 200 when no y is given, which the expected positions below rely on: gate
// starts at (100, 200).
TEST_F(LevelEditor, APressSelectsABrickAndADragMovesItOnlyPastFivePixels) {
    CBrickBase* gate = Lay("Gate", 100);
    CBrickBase* door = Lay("Door", 300);
    Open();
    const CPoint at = Middle(gate);
    Click(kMouseButtonLeft, at.x, at.y);
    EXPECT_EQ(Selection(), std::vector<CBrickBase*>{gate});

    // A 4-pixel drag stays under the five-pixel threshold, so the press only selects.
    Drag(kMouseButtonLeft, at, CPoint(at.x, at.y + 4));
    EXPECT_EQ(At(gate), CFPoint(100.0f, 200.0f)) << "4 pixels of travel move nothing";

    // 40 pixels down puts gate at (100, 240); door is not selected and must stay put.
    Drag(kMouseButtonLeft, at, CPoint(at.x, at.y + 40));
    EXPECT_EQ(At(gate), CFPoint(100.0f, 240.0f)) << "the first step covers the whole distance";
    EXPECT_EQ(At(door), CFPoint(300.0f, 200.0f));
    EXPECT_EQ(Selection(), std::vector<CBrickBase*>{gate});

    // A press on a selected brick keeps the selection and the drag moves all of it.
    Click(kMouseButtonLeft, Middle(door).x, Middle(door).y);
    // The click on door has just replaced the selection with door alone; adding gate makes the
    // 60-pixel drag on door carry gate from 240 to 300 and door from 200 to 260.
    m_pEditor->SelectBrick(gate, kSelectBrickAdd);
    Drag(kMouseButtonLeft, Middle(door), CPoint(Middle(door).x, Middle(door).y + 60));
    EXPECT_EQ(At(gate), CFPoint(100.0f, 300.0f));
    EXPECT_EQ(At(door), CFPoint(300.0f, 260.0f));
}

// Far sits at (100, 450), well below the row at y 200, so the bands drawn below never meet it.
TEST_F(LevelEditor, ARubberBandTakesTheBricksItMeetsAndWithCtrlTogglesThem) {
    CBrickBase* a = Lay("A", 100);
    CBrickBase* b = Lay("B", 200);
    CBrickBase* c = Lay("C", 300);
    CBrickBase* far = Lay("Far", 100, 450);
    Open();
    // Far is selected first so the band must replace that selection, not extend it; y 150 lies
    // above the row at y 200, so the band's press starts on empty space instead of on a brick.
    Click(kMouseButtonLeft, Middle(far).x, Middle(far).y);
    // From empty space above the row to below it: all three, and the earlier selection gone.
    Drag(kMouseButtonLeft, CPoint(Middle(a).x, 150), CPoint(Middle(c).x, 300));
    EXPECT_EQ(Selection(), (std::vector<CBrickBase*>{a, b, c}));
    EXPECT_FALSE(m_pEditor->IsMouseDragging());
    // Ctrl from over a brick: no move, the band toggles what it meets and keeps the rest.
    m_pEditor->SelectBrick(far, kSelectBrickAdd);
    // Pressing on a with Ctrl starts a band rather than a move; the band from a to just below b
    // meets a and b, both selected, so both drop out while c and far stay.
    Drag(kMouseButtonLeft, Middle(a), CPoint(Middle(b).x, Middle(b).y + 5), KMOD_LCTRL);
    EXPECT_EQ(Selection(), (std::vector<CBrickBase*>{c, far}));
    EXPECT_EQ(At(a), CFPoint(100.0f, 200.0f));
    // The same two bricks, met again with Ctrl from empty space, are toggled back on and appended
    // after the kept ones, giving c, far, a, b.
    Drag(kMouseButtonLeft, CPoint(Middle(a).x, 150), CPoint(Middle(b).x, 300), KMOD_LCTRL);
    EXPECT_EQ(Selection(), (std::vector<CBrickBase*>{c, far, a, b}));
}

// Worked values: left takes the least x, 10; right the greatest, 30; top the least y, 20; bottom
// the greatest, 50; the centre of 10 and 21 is 15.5, rounded to 16; the middle of 50, 20 and 21 is
// 30.33, rounded to 30.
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
    // Three bricks at x 0, 100 and 200; each case overwrites their positions, so where they are
    // laid does not matter.
    for (int i = 0; i < 3; ++i)
        bricks.push_back(Lay("B", 100.0f * float(i)));
    Open();
    for (const Case& c : cases) {
        CArrayPOD<CBrickBase*> chosen;
        for (size_t i = 0; i < c.before.size(); ++i) {
            bricks[i]->SetBrickPosition(c.before[i]);
            chosen.Add(bricks[i]);
        }
        // Only the bricks the case lists are selected, so a two-brick case leaves the third out of
        // the alignment.
        m_pEditor->SelectAllFromArray(chosen);
        (m_pEditor->*c.align)();
        for (size_t i = 0; i < c.after.size(); ++i)
            EXPECT_EQ(At(bricks[i]), c.after[i]) << c.name << ", brick " << i;
        EXPECT_EQ(m_pEditor->GetNumSelectedBricks(), c.before.size()) << c.name << " keeps the selection";
    }
}

// Worked: in the first case x spans 100 against y's 50, so the bricks go by x, (0,0), (10,40),
// (100,50), and the middle one lands halfway at (50, 25). In the last, x spans 5 against y's 1;
// the middle gets 2.5 and 0.5, rounded away from zero to (3, 1).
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
    // In every case only the third brick, the one lying between the other two, is moved; the ends
    // keep their places.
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

// Five bricks a to e are laid left to right; their scripting names are single letters, read back
// to spell the round's order from back to front.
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
        // The round's array is rewritten to a, b, c, d, e before every case, so each case starts
        // from the same order whatever the previous one did.
        CArrayPOD<CBrickBase*>& list = Round().GetBrickArray();
        for (size_t i = 0; i < bricks.size(); ++i)
            list[uint32_t(i)] = bricks[i];
        CArrayPOD<CBrickBase*> chosen;
        // Letters map to bricks by their distance from 'a', so "bc" selects the second and third
        // bricks.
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


// At least three sheets are needed since index 0 is never a candidate; the fitting list is built
// here apart from the editor: a sheet fits when its background set is "Common" or the round's own
// and the brick accepts it.
TEST_F(LevelEditor, TheWheelCyclesTheStylesThatFitTheRoundNeverIndexZeroAndWrapsAround) {
    CBrickBase* a = Lay("A", 100);
    CBrickBase* b = Lay("B", 300);
    Open();
    CBrickStyleSheetArray& sheets = CBrickStyleSheetArray::Instance();
    const int count = int(sheets.GetNumItems());
    ASSERT_GT(count, 2);
    // Every style the first brick may take, in list order.
    std::vector<uint32_t> fitting;
    const int common = CBackgroundDefinitionList::Instance().Find("Common");
    for (int i = 1; i < count; ++i) {
        const CBrickStyleSheet* sheet = sheets.GetObject(uint32_t(i));
        const bool theme = int(sheet->GetBackgroundSet()) == common ||
                           sheet->GetBackgroundSet() == Round().GetBackgroundType();
        if (theme && a->CanUseThisStyleSheet(sheet))
            fitting.push_back(uint32_t(i));
    }
    ASSERT_GE(fitting.size(), 2u);
    std::vector<uint32_t> visited;
    // An empty array clears any selection before the two bricks are chosen.
    m_pEditor->SelectAllFromArray(CArrayPOD<CBrickBase*>());
    m_pEditor->SelectBrick(a, kSelectBrickReplace);
    m_pEditor->SelectBrick(b, kSelectBrickAdd);
    const CPoint at = Middle(a);
    // Runs one wheel step more than there are fitting styles, so a full cycle has to pass the end
    // of the list.
    for (size_t i = 0; i <= fitting.size(); ++i) {
        MoveTo(at.x, at.y);
        Wheel(false);
        Tick();
        visited.push_back(a->GetStyleSheetIndex());
        EXPECT_EQ(b->GetStyleSheetIndex(), a->GetStyleSheetIndex()) << "every selected brick takes the style";
    }
    for (uint32_t style : visited) {
        EXPECT_NE(style, 0u);
        EXPECT_NE(std::find(fitting.begin(), fitting.end(), style), fitting.end()) << style;
    }
    // Stepping up from the last fitting style wraps to the first one from index 1.
    a->UseThisStyleSheet(fitting.back());
    // From the last fitting style, +1 wraps to the first fitting one and -1 gives the one before
    // the last; the -1 lookup relies on the two or more fitting styles asserted above.
    EXPECT_EQ(m_pEditor->FindNextCompatibleStyleSheet(a, 1), fitting.front());
    EXPECT_EQ(m_pEditor->FindNextCompatibleStyleSheet(a, -1), fitting[fitting.size() - 2]);
    EXPECT_EQ(m_pEditor->GetNumSelectedBricks(), 2u) << "the wheel keeps the selection";
}

// a at (100,100) and b at (160,140) give b an offset of (60, 40) from a, which the pasted pair
// must keep.
TEST_F(LevelEditor, CopyCarriesTheWholeSelectionAndPasteLaysItAtThePointerInItsShape) {
    CBrickBase* a = Lay("A", 100, 100);
    CBrickBase* b = Lay("B", 160, 140);
    Lay("Other", 400, 400);
    Open();
    m_pEditor->SelectBrick(a, kSelectBrickReplace);
    m_pEditor->SelectBrick(b, kSelectBrickAdd);
    Key(SDLK_c, 'c', KMOD_LCTRL);
    uint32_t size = 0;
    const unsigned char* data = CClipboard::Instance()->Get("CObject", &size);
    ASSERT_NE(data, nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // rfind from position 0 can only match at the start, so this checks that the block begins with
    // the selection's class name.
    EXPECT_EQ(text.rfind("CSelectedBricks", 0), 0u) << text;
    EXPECT_NE(text.find("CBrickNormal"), std::string::npos) << "complete bricks: " << text;
    EXPECT_NE(text.find("Name=B"), std::string::npos) << text;
    EXPECT_EQ(RoundBricks().size(), 3u) << "copying leaves the round alone";

    PointerAt(500, 300);
    Key(SDLK_v, 'v', KMOD_LCTRL);
    ASSERT_EQ(Round().GetNumBricks(), 5u);
    CBrickBase* pastedA = Round().GetBrick(3);
    CBrickBase* pastedB = Round().GetBrick(4);
    // With the pointer at (500, 300) the first brick lands at (466, 277), the pointer less (34,
    // 23) as for painting; b follows at 466 + 60, 277 + 40 = (526, 317).
    EXPECT_EQ(At(pastedA), CFPoint(466.0f, 277.0f)) << "the first lands where a painted brick would";
    EXPECT_EQ(At(pastedB), CFPoint(526.0f, 317.0f)) << "the others keep their offsets";
    EXPECT_STREQ(pastedB->GetScriptingName().GetCharPtr(), "B");
    EXPECT_EQ(Selection(), (std::vector<CBrickBase*>{pastedA, pastedB}));
    EXPECT_EQ(At(a), CFPoint(100.0f, 100.0f));

    // The text a copy leaves reads back as the same selection.
    CObject* read = CObject::NewFromFlatMemoryBlock(reinterpret_cast<const unsigned char*>(text.data()),
                                                    uint32_t(text.size()));
    CSelectedBricks* carried = TemplateSafeCast<CSelectedBricks>(read);
    ASSERT_NE(carried, nullptr);
    ASSERT_EQ(carried->GetNumBricks(), 2u);
    EXPECT_TRUE(carried->GetBrick(0)->IsSame(a));
    EXPECT_TRUE(carried->GetBrick(1)->IsSame(b));
    // The object built from the copied text belongs to the test, which deletes it here.
    delete read;
}

// The block is written by hand in the clipboard's text form, so paste receives bricks that never
// belonged to this round.
TEST_F(LevelEditor, BricksPastedFromFarOffLandOnThePlayAreasEdge) {
    Lay("Own", 100);
    Open();
    auto brick = [](const char* name, const char* position) {
        return std::string("\t\tBrick=CBrickNormal\r\n\t\t{\r\n\t\t\tName=") + name + "\r\n\t\t\tBrick Position=" +
               position + "\r\n\t\t\tStyle Sheet=Common/Normal\r\n\t\t}\r\n";
    };
    // A block from outside: the second brick lies further off than any screen.
    const std::string block = "CSelectedBricks\r\n{\r\n\tBricks=Array\r\n\t{\r\n\t\tItem Count=2\r\n" +
                              brick("A", "100,100") + brick("B", "199999996020,230") + "\t}\r\n}\r\n";
    // A lies at an ordinary place; B's x is far beyond any screen while its y, 230, is in range,
    // so only one axis has to be brought back.
    CClipboard::Instance()->Set("CObject", reinterpret_cast<const unsigned char*>(block.data()),
                                uint32_t(block.size()));
    PointerAt(500, 300);
    Key(SDLK_v, 'v', KMOD_LCTRL);
    ASSERT_EQ(Round().GetNumBricks(), 3u);
    // A lands at (466, 277) as pasted bricks do; B keeps its y offset of 130 from A, giving 277 +
    // 130 = 407, while its x is brought inside 0 to 800.
    EXPECT_EQ(At(Round().GetBrick(1)), CFPoint(466.0f, 277.0f)) << "the first lands at the pointer";
    CBrickBase* far = Round().GetBrick(2);
    EXPECT_STREQ(far->GetScriptingName().GetCharPtr(), "B");
    EXPECT_GT(At(far).x, 0.0f);
    EXPECT_LT(At(far).x, 800.0f) << "moved onto the play area's edge";
    EXPECT_EQ(At(far).y, 407.0f) << "an axis within the area keeps its place";
    EXPECT_EQ(Selection().size(), 2u);
}

// Delete and Cut are called directly with kClipboardPerform and must answer true even when the
// selection is empty.
TEST_F(LevelEditor, CutAndDeleteTakeTheSelectedBricksOutOfTheRoundAndAnswerHandled) {
    CBrickBase* a = Lay("A", 100);
    CBrickBase* b = Lay("B", 200);
    CBrickBase* c = Lay("C", 300);
    Open();
    ASSERT_EQ(m_pEditor->GetNumSelectedBricks(), 0u);
    EXPECT_TRUE(m_pEditor->Delete(CJWindow::kClipboardPerform)) << "handled, with nothing selected too";
    EXPECT_EQ(RoundBricks(), (std::vector<CBrickBase*>{a, b, c})) << "nothing selected: nothing goes";
    m_pEditor->SelectBrick(b, kSelectBrickReplace);
    EXPECT_TRUE(m_pEditor->Delete(CJWindow::kClipboardPerform)) << "a performed delete is handled";
    EXPECT_EQ(RoundBricks(), (std::vector<CBrickBase*>{a, c}));
    EXPECT_EQ(m_pEditor->GetNumSelectedBricks(), 0u);

    m_pEditor->SelectBrick(c, kSelectBrickReplace);
    // Cut removes c from the round and puts it on the clipboard, which the Paste query then
    // confirms without pasting anything.
    EXPECT_TRUE(m_pEditor->Cut(CJWindow::kClipboardPerform));
    EXPECT_EQ(RoundBricks(), std::vector<CBrickBase*>{a});
    EXPECT_TRUE(m_pEditor->Paste(CJWindow::kClipboardQuery)) << "the cut bricks are on the clipboard";
    // The cut leaves nothing selected, so the Delete key finds nothing to remove.
    Key(SDLK_DELETE);                                   // nothing selected: nothing goes
    EXPECT_EQ(RoundBricks(), std::vector<CBrickBase*>{a});
}

// The round is saved and its text kept before it is made read-only, so the final comparison shows
// the editor wrote nothing, even on closing.
TEST_F(LevelEditor, ARoundThatCannotBeWrittenRefusesEveryEditAndSaysSoOnceTheButtonIsUp) {
    CBrickBase* a = Lay("A", 100);
    CBrickBase* b = Lay("B", 300);
    ASSERT_TRUE(SaveRound());
    const std::string before = ReadAll(s_RoundPath);
    s_RoundWritable = false;
    Open();
    EXPECT_FALSE(m_pEditor->IsWriteable());
    // Put something on the clipboard to paste while writable bricks are selected.
    m_pEditor->SelectBrick(a, kSelectBrickReplace);
    // Copy still succeeds on a read-only round, since it does not change the round, and its
    // content lets the paste below be attempted.
    EXPECT_TRUE(m_pEditor->Copy(CJWindow::kClipboardPerform));
    m_Tutorials.m_Shown.clear();

    Wait(350);
    // Press, move and release are sent separately with ticks between, so the state while the
    // button is down can be checked before the release.
    Press(kMouseButtonLeft, Middle(a).x, Middle(a).y);
    Tick();
    MoveTo(Middle(a).x, Middle(a).y + 40);
    Tick();
    EXPECT_EQ(At(a), CFPoint(100.0f, 200.0f)) << "the move is refused";
    EXPECT_TRUE(m_Tutorials.m_Shown.empty()) << "nothing is said while the button is down";
    Release(kMouseButtonLeft, Middle(a).x, Middle(a).y + 40);
    // The refusal message is checked only after the release and two ticks; the whole refused drag
    // brings it exactly once.
    Tick(2);
    EXPECT_EQ(m_Tutorials.m_Shown, std::vector<std::string>{"Editor Cannot Modify (forced)"});

    m_Tutorials.m_Shown.clear();
    // A right-button drag paints; on a read-only round it brings the same single message.
    Drag(kMouseButtonRight, CPoint(500, 400), CPoint(520, 420));   // paint
    Tick();
    EXPECT_EQ(m_Tutorials.m_Shown, std::vector<std::string>{"Editor Cannot Modify (forced)"});
    PointerAt(600, 450);
    // Insert, paste, delete and an arrow move are each tried in turn; the unchanged brick list and
    // b's position show none took effect.
    Key(SDLK_INSERT);
    Key(SDLK_v, 'v', KMOD_LCTRL);
    m_pEditor->SelectBrick(b, kSelectBrickReplace);
    Key(SDLK_DELETE);
    Key(SDLK_UP);
    EXPECT_EQ(RoundBricks(), (std::vector<CBrickBase*>{a, b})) << "nothing inserted, pasted or deleted";
    EXPECT_EQ(At(b), CFPoint(300.0f, 200.0f));

    CBrickLayoutEditorWindow::Deactivate();
    Tick();
    EXPECT_EQ(ReadAll(s_RoundPath), before) << "the file is untouched";
    // No "Save Failed" box appears on closing because the round was known to be read-only from the
    // start.
    EXPECT_EQ(Screen()->FindChildNamed("Save Failed"), nullptr) << "a round known to be read-only is not news";
}

// Closing without edits must leave the text and the inode as they were; closing after a move must
// write a file that reads back equal to the round.
TEST_F(LevelEditor, EveryWayOutSavesTheRoundAndAnUnchangedRoundKeepsItsFile) {
    CBrickBase* a = Lay("A", 100);
    Lay("B", 300);
    ASSERT_TRUE(SaveRound());
    const std::string before = ReadAll(s_RoundPath);
    struct stat original;
    ASSERT_EQ(stat(s_RoundPath.c_str(), &original), 0);

    Open();
    CBrickLayoutEditorWindow::Deactivate();             // nothing edited
    EXPECT_EQ(ReadAll(s_RoundPath), before);
    struct stat after;
    ASSERT_EQ(stat(s_RoundPath.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, original.st_ino) << "an unchanged round is not rewritten";

    Open();
    m_pEditor->SelectBrick(a, kSelectBrickReplace);
    Key(SDLK_RIGHT);
    Key(SDLK_DOWN);
    // Each arrow key moves the selected brick one pixel: right then down take a from (100, 200) to
    // (101, 201).
    EXPECT_EQ(At(a), CFPoint(101.0f, 201.0f));
    CBrickLayoutEditorWindow::Deactivate();
    CBrickLayout reread;
    // ReadAscii parses the saved file again and IsSame compares it with the round in memory, so
    // the check covers the content, not only that the text changed.
    ASSERT_TRUE(reread.ReadAscii(s_RoundPath.c_str(), 0));
    EXPECT_TRUE(reread.IsSame(&Round())) << "the file holds the edited round";
    EXPECT_NE(ReadAll(s_RoundPath), before);
}

// LimitFileSize caps writes at half the saved text, so the closing save cannot be completed.
TEST_F(LevelEditor, ASaveThatFailsOnClosingIsReportedAndTheFileKeepsItsText) {
    CBrickBase* a = Lay("A", 100);
    Lay("B", 300);
    ASSERT_TRUE(SaveRound());
    const std::string before = ReadAll(s_RoundPath);
    ASSERT_FALSE(before.empty());
    // The disk fills halfway through the closing save of the moved brick.
    const int code = RunInChild([&] {
        LimitFileSize(before.size() / 2);
        Open();
        m_pEditor->SelectBrick(a, kSelectBrickReplace);
        Key(SDLK_RIGHT);
        CBrickLayoutEditorWindow::Deactivate();
        Tick();
        CJWindow* box = Screen()->GetFirstChild();
        return box && strcmp(box->GetTitleASCII(), "Save Failed") == 0 ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the failed save is reported";
    // The round file must still hold the text saved before, so a failed save leaves the old
    // contents whole.
    EXPECT_EQ(ReadAll(s_RoundPath), before) << "the file keeps its text";

    // A round whose folder has gone.
    Open();
    m_pEditor->SelectBrick(a, kSelectBrickReplace);
    Key(SDLK_RIGHT);
    // The round path is pointed into a folder that does not exist so the closing save cannot
    // create its file; it is set back afterwards for the final read.
    s_RoundPath = m_Folder + "/no such folder/Round.Brixelon";
    CBrickLayoutEditorWindow::Deactivate();
    Tick();
    CJWindow* box = Screen()->GetFirstChild();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleASCII(), "Save Failed");
    s_RoundPath = m_Folder + "/Round.Brixelon";
    // The real file is untouched, since the save was aimed at the other path.
    EXPECT_EQ(ReadAll(s_RoundPath), before);
}

// Snap size is 6. Moving starts 3 pixels short of flush with Still and steps left a pixel at a
// time: the first step pulls it flush, the next three hold it there, the fifth lands at flush - 8,
// its start less five steps, and the sixth moves one more.
TEST_F(LevelEditor, ASnappedBrickHoldsOnTheVertexUntilTheKeptMotionCarriesItOutOfReach) {
    CBrickBase* still = Lay("Still", 300);
    CBrickBase* moving = Lay("Moving", 0);
    Open();
    ASSERT_NE(moving->GetGridPolygon(), nullptr);
    const CRect& outline = moving->GetGridPolygon()->GetBoundsRect();
    // Flush: the moving brick's right edge on the still one's left edge; it starts 3 pixels short.
    const float flush = At(still).x + float(outline.left - outline.right);
    moving->SetBrickPosition(CFPoint(flush - 3.0f, 200.0f));
    // Refresh after setting the position directly, so the editor's view matches the new position
    // before the brick is selected.
    m_pEditor->Refresh(kRefreshClearSelection);
    m_pEditor->SelectBrick(moving, kSelectBrickReplace);
    ASSERT_EQ(m_pEditor->GetSnapSize(), 6);
    // Dragged left a pixel a step: pulled flush at once (3 pixels the other way), held while
    // the kept motion stays within 6 pixels, then the whole kept motion applied at once.
    const float expected[] = {flush, flush, flush, flush, flush - 8.0f, flush - 9.0f};
    CPoint remainder(0, 0);
    for (size_t step = 0; step < sizeof(expected) / sizeof(expected[0]); ++step) {
        // remainder carries the motion held back by snapping from one call to the next; it must be
        // back to zero once the brick is out of reach.
        m_pEditor->MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(-1, 0, &remainder, -1);
        m_pEditor->Refresh(kRefreshKeepSelection);
        EXPECT_EQ(At(moving).x, expected[step]) << "step " << step + 1 << ", kept " << remainder.x;
    }
    EXPECT_EQ(remainder, CPoint(0, 0));
    EXPECT_EQ(At(still), CFPoint(300.0f, 200.0f));
}

// The blend plug-in holds two points measured from the brick's starting position; the test follows
// the first, 50 pixels to its right.
TEST_F(LevelEditor, AnAltHeldMoveKeepsTheBricksRelativeScriptPositionsInPlace) {
    CBrickBase* brick = Lay("Mover", 100);
    CScriptPositionPointRelativeToBrickStartingPosition* point =
        new CScriptPositionPointRelativeToBrickStartingPosition(50.0f, 0.0f);
    CBrickPlugInBlendPositions* blend = new CBrickPlugInBlendPositions;
    blend->SetPoints(point, new CScriptPositionPointRelativeToBrickStartingPosition(0.0f, 0.0f));
    brick->GetPlugIns()->AddPlugIn(blend);
    Open();
    m_pEditor->SelectBrick(brick, kSelectBrickReplace);
    const CFPoint before = point->GetPosition(brick);
    Key(SDLK_RIGHT);                                    // without Alt the point moves with the brick
    // A plain arrow move shifts the point by the brick's one pixel.
    EXPECT_EQ(point->GetPosition(brick), CFPoint(before.x + 1.0f, before.y));
    // Hold sets the modifier state and the key events carry Alt as well; under Alt the brick
    // reaches (102, 201) while the point keeps its value from before.
    Hold(KMOD_LALT);
    Key(SDLK_RIGHT, 0, KMOD_LALT);
    Key(SDLK_DOWN, 0, KMOD_LALT);
    EXPECT_EQ(At(brick), CFPoint(102.0f, 201.0f));
    EXPECT_EQ(point->GetPosition(brick), CFPoint(before.x + 1.0f, before.y)) << "kept where it was";
}

} // namespace

// "Edit Round Set" saves the round, then opens the round-set editor modal in front.
TEST_F(LevelEditor, EditRoundSetSavesTheRoundAndOpensTheRoundSetEditorInFront) {
    Lay("Gate", 100);
    ASSERT_NE(Open(), nullptr);
    // The round file is removed first, so a non-empty file afterwards shows that DoEditRoundSet
    // saved it.
    std::remove(s_RoundPath.c_str());
    m_pEditor->DoEditRoundSet();
    Tick();
    EXPECT_FALSE(ReadAll(s_RoundPath).empty());
    // Windows open beside their opener, here over the whole screen.
    CJWindow* front = Screen()->GetFirstChild();
    ASSERT_NE(front, nullptr);
    // The front window is the modal "Rounds" editor, placed ahead of the level editor among the
    // screen's children.
    EXPECT_STREQ(front->GetTitleASCII(), "Rounds");
    EXPECT_TRUE(front->GetModalFlag());
    front->Close();
    Tick();
    // Closing it brings the level editor back to the front, with its palette still its first
    // child.
    EXPECT_EQ(Screen()->GetFirstChild(), m_pEditor);
    EXPECT_EQ(m_pEditor->GetFirstChild(), m_pEditor->GetPalette());
}
