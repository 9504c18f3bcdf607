// The level editor's polygon tool on the bricks of a test playfield: switched
// on it edits the single selected brick's outline in the brick's own
// coordinates; switched off it saves an ordinary brick's style sheet, while a
// path brick's outline waits for the round's save; a selection moving away
// switches it off; the clipboard keys act on the points. The style sheets
// are a scratch copy, so saving never touches the repository's data.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bricks/BrickPathPolygon.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "drawing/ProxyFrame.h"
#include "editors/BrickPolygonEditor.h"
#include "editors/BrickToolPalette.h"
#include "editors/ObjectClipboard.h"
#include "framework/SpriteList.h"
#include "framework/PolygonPoints.h"
#include "objects/FileListList.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/Playfield.h"
#include "tests/common/BallFixtures.h"
#include "tests/editors/PolygonEditorWorld.h"
#include "windows/CheckBox.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BrickPolygonTool : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        MakeScratchData();
        if (HasFatalFailure())
            return;
        m_pWorld = new CPickerWorld;
        RestoreDataEnvironment();
        // The sheets' list names their files, as the game's registered list does.
        CJString path;
        const uint32_t normal = m_pWorld->m_Data.Style("Common/Normal");
        m_pNormalSheet = CBrickStyleSheetArray::Instance().GetObject(normal);
        if (!GetObjectPathName(m_pNormalSheet, &path)) {
            CFileListList::Instance().AddList("Brick Style Sheets", "", &CBrickStyleSheetArray::Instance(), nullptr,
                                              false);
            m_Registered = true;
        }
        ASSERT_TRUE(GetObjectPathName(m_pNormalSheet, &path));
        m_SheetPath = m_Scratch + "/" + path.GetCharPtr();  // named from the data folder
        ASSERT_TRUE(fs::exists(m_SheetPath)) << m_SheetPath;

        m_pEditor = new CBrickLayoutEditorWindow(Screen());
        Screen()->AddChild(m_pEditor, kWinPosKeep);
        Screen()->ActivateChild(m_pEditor);
        // Laid once the editor is open, which starts its playfield afresh; each
        // shows its first frame, as the editor's bricks do.
        const int32_t randomFrames = CSpriteLayer::s_RandomFrameSelectionDisabled;
        CSpriteLayer::s_RandomFrameSelectionDisabled = 1;
        m_pA = m_pWorld->Lay("A", 100);
        m_pB = m_pWorld->Lay("B", 300);
        m_pPath = LayPath(500);
        CSpriteLayer::s_RandomFrameSelectionDisabled = randomFrames;
        if (CJBrickToolPalette* palette = m_pEditor->GetPalette())
            palette->SetXYPos(560, 380);
        m_pTool = new CBrickPolygonEditor(m_pEditor);
        Tick();
    }
    void TearDown() override {
        if (m_pEditor)
            m_pEditor->SelectCustomTool(nullptr);
        delete m_pTool;
        Screen()->CloseAllChildren();
        Tick();
        if (m_Registered)
            CFileListList::Instance().RemoveList(&CBrickStyleSheetArray::Instance());
        delete m_pWorld;
        Hold(KMOD_NONE);
        std::error_code ignored;
        if (!m_Scratch.empty())
            fs::remove_all(m_Scratch, ignored);
        ScreenFixture::TearDown();
    }

    // The data folder linked entry by entry, with the style sheets copied.
    void MakeScratchData() {
        const char* data = getenv("BRIX_DATA_DIR");
        ASSERT_NE(data, nullptr);
        m_SavedDataEnvironment = data;
        std::string pattern = std::string(getenv("HOME")) + "/brick-polygon-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_Scratch = pattern;
        for (const auto& entry : fs::directory_iterator(data))
            if (entry.path().filename() != "Resources")
                fs::create_symlink(entry.path(), m_Scratch + "/" + entry.path().filename().string());
        fs::create_directory(m_Scratch + "/Resources");
        for (const auto& entry : fs::directory_iterator(std::string(data) + "/Resources")) {
            const std::string to = m_Scratch + "/Resources/" + entry.path().filename().string();
            if (entry.path().filename() == "Brick Style Sheets")
                fs::copy(entry.path(), to, fs::copy_options::recursive);
            else
                fs::create_symlink(entry.path(), to);
        }
        setenv("BRIX_DATA_DIR", m_Scratch.c_str(), 1);
    }
    void RestoreDataEnvironment() { setenv("BRIX_DATA_DIR", m_SavedDataEnvironment.c_str(), 1); }

    CBrickBase* LayPath(float x) {
        CBrickPathPolygon* brick = new CBrickPathPolygon;
        EXPECT_TRUE(brick->UseThisStyleSheet(m_pWorld->m_Data.Style("Path Polygon")));
        brick->SetBrickPosition(CFPoint(x, 250.0f));
        brick->SetCollisionPolygon(&m_PathShape);
        brick->SetScriptingName("Path");
        m_pWorld->m_Game.m_Round.AddBrick(brick);       // the round's, as the editor's bricks are
        CLayeredSprite* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        m_pWorld->m_Playfield.GetBrickList()->Add(sprite);
        return brick;
    }

    void Select(CBrickBase* brick) { m_pEditor->SelectBrick(brick, kSelectBrickReplace); }
    void SwitchOn(CBrickBase* brick) {
        Select(brick);
        m_pEditor->SelectCustomTool(m_pTool);
    }
    // A point of the brick's own coordinates on the screen.
    static CPoint OnScreen(const CBrickBase* brick, float x, float y) {
        const CFPoint& at = brick->GetOwnerSprite()->m_Position;
        return CPoint(int(at.x + x), int(at.y + y));
    }
    void Drag(const CPoint& from, const CPoint& to) {
        Wait(350);
        Press(kMouseButtonLeft, from.x, from.y);
        Tick();
        for (int step = 1; step <= 4; ++step) {
            MoveTo(from.x + (to.x - from.x) * step / 4, from.y + (to.y - from.y) * step / 4);
            Tick();
        }
        Release(kMouseButtonLeft, to.x, to.y);
        Tick();
    }

    CPolygon2D                  m_PathShape = MakePolygon({{0, 0}, {60, 0}, {60, 40}}, false);
    std::string                 m_Scratch;
    std::string                 m_SavedDataEnvironment;
    std::string                 m_SheetPath;
    bool                        m_Registered = false;
    CPickerWorld*               m_pWorld = nullptr;
    CBrickStyleSheet*           m_pNormalSheet = nullptr;
    CBrickBase*                 m_pA = nullptr;
    CBrickBase*                 m_pB = nullptr;
    CBrickBase*                 m_pPath = nullptr;
    CBrickLayoutEditorWindow*   m_pEditor = nullptr;
    CBrickPolygonEditor*        m_pTool = nullptr;
};

TEST_F(BrickPolygonTool, SwitchedOnItEditsTheSelectedBricksOutlineInTheBricksCoordinates) {
    SwitchOn(m_pA);
    EXPECT_TRUE(m_pTool->IsSwitchedOn());
    EXPECT_EQ(m_pTool->GetEditedBrick(), m_pA);
    EXPECT_EQ(m_pTool->GetStyleSheetToSave(), m_pNormalSheet);
    EXPECT_TRUE(m_pTool->GetPolygon() == m_pNormalSheet->GetCollisionPolygon());
    const CFPoint& sprite = m_pA->GetOwnerSprite()->m_Position;
    CPoint mouse(int(sprite.x) + 7, int(sprite.y) - 3);
    CFPoint local;
    m_pTool->GetMousePosRelPolygon(&local, &mouse);
    EXPECT_EQ(local.x, float(mouse.x) - sprite.x);
    EXPECT_EQ(local.y, float(mouse.y) - sprite.y);
}

// A vertex dragged 10 units: every brick of the sheet takes the shape, and the
// sheet's file, rewritten when the tool goes off, reads back the same outline.
TEST_F(BrickPolygonTool, ADraggedVertexReshapesTheSheetAndIsSavedWhenSwitchedOff) {
    const std::string before = ReadText(m_SheetPath);
    SwitchOn(m_pA);
    const CFPoint corner = m_pTool->GetPolygon().GetPoint(1);     // (19.75, -11)
    Drag(OnScreen(m_pA, corner.x, corner.y), OnScreen(m_pA, corner.x + 10, corner.y));
    const CPolygon2D edited = m_pTool->GetPolygon();
    EXPECT_EQ(edited.GetPoint(1).x, corner.x + 10);
    EXPECT_TRUE(*m_pB->GetCollisionPolygon(m_pB->GetOwnerSprite()) == edited);
    EXPECT_EQ(ReadText(m_SheetPath), before);           // nothing written while the tool is on

    m_pEditor->SelectCustomTool(nullptr);
    EXPECT_FALSE(m_pTool->IsSwitchedOn());
    EXPECT_EQ(m_pTool->GetPolygon().GetNumPoints(), 0u);
    const std::string after = ReadText(m_SheetPath);
    EXPECT_NE(after, before);
    CObject* object = CObject::NewFromFlatMemoryBlock(reinterpret_cast<const unsigned char*>(after.data()),
                                                      uint32_t(after.size()));
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsA(CBrickStyleSheet::SGetClassInfo()));
    CBrickStyleSheet* read = static_cast<CBrickStyleSheet*>(object);
    EXPECT_TRUE(ThroughPoly2D(read->GetCollisionPolygon()) == edited);
    delete read;
    // Switched on and off again without an edit, the file is not rewritten.
    struct stat first;
    ASSERT_EQ(stat(m_SheetPath.c_str(), &first), 0);
    SwitchOn(m_pB);
    m_pEditor->SelectCustomTool(nullptr);
    struct stat second;
    ASSERT_EQ(stat(m_SheetPath.c_str(), &second), 0);
    EXPECT_EQ(first.st_ino, second.st_ino);
    EXPECT_EQ(ReadText(m_SheetPath), after);
}

TEST_F(BrickPolygonTool, APathBricksOutlineIsItsOwnAndWritesNoSheet) {
    const std::string pathSheet = m_Scratch + "/Resources/Brick Style Sheets/Path Polygon.BrickStyleSheet";
    const std::string before = ReadText(pathSheet);
    SwitchOn(m_pPath);
    EXPECT_EQ(m_pTool->GetStyleSheetToSave(), nullptr);
    EXPECT_TRUE(m_pTool->GetPolygon() == m_PathShape);
    Drag(OnScreen(m_pPath, 60, 40), OnScreen(m_pPath, 70, 50));
    m_pEditor->SelectCustomTool(nullptr);
    const CPolygon2D edited = MakePolygon({{0, 0}, {60, 0}, {70, 50}}, false);
    EXPECT_TRUE(*m_pPath->GetCollisionPolygon(nullptr) == edited);
    EXPECT_EQ(ReadText(pathSheet), before);             // the round's save keeps it, not the sheet

    // The round's file keeps the edited outline with its path brick.
    const std::string roundPath = m_Scratch + "/Path Round.Brixelon";
    ASSERT_TRUE(m_pWorld->m_Game.m_Round.WriteAscii(roundPath.c_str(), kFileNativePath));
    CBrickLayout read;
    ASSERT_TRUE(read.ReadAscii(roundPath.c_str(), kFileNativePath));
    CBrickBase* path = read.FindBrickWithScriptingName(CJString("Path"));
    ASSERT_NE(path, nullptr);
    ASSERT_TRUE(path->IsA(CBrickPathPolygon::SGetClassInfo()));
    EXPECT_TRUE(ThroughPoly2D(*path->GetCollisionPolygon(nullptr)) == edited);
}

TEST_F(BrickPolygonTool, SelectingAnotherBrickSwitchesTheToolOff) {
    SwitchOn(m_pA);
    ASSERT_EQ(m_pEditor->GetCustomTool(), m_pTool);
    Select(m_pA);                                       // the same brick: the tool stays
    EXPECT_EQ(m_pEditor->GetCustomTool(), m_pTool);
    EXPECT_TRUE(m_pTool->IsSwitchedOn());
    // The palette's box ticked, as it is while the tool is on.
    CJBrickToolPalette* palette = m_pEditor->GetPalette();
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->GetEdPolyBox(), nullptr);
    palette->GetEdPolyBox()->SetValue(1);
    Select(m_pB);
    EXPECT_EQ(m_pEditor->GetCustomTool(), nullptr);
    EXPECT_FALSE(m_pTool->IsSwitchedOn());
    EXPECT_EQ(m_pTool->GetEditedBrick(), nullptr);
    // The palette's box follows the editor's tool at its next update.
    Tick();
    EXPECT_FALSE(palette->GetEdPolyBox()->GetValue());
}

// Enabled with exactly one brick selected whose outline can be kept.
TEST_F(BrickPolygonTool, EnabledForOneBrickWhoseOutlineCanBeKept) {
    const struct {
        const char*                 name;
        std::vector<CBrickBase*>    selected;
        bool                        enabled;
    } cases[] = {
        {"no brick", {}, false},
        {"one ordinary brick", {m_pA}, true},
        {"a path brick", {m_pPath}, true},
        {"two bricks", {m_pA, m_pB}, false},
    };
    for (const auto& c : cases) {
        CArrayPOD<CBrickBase*> bricks;
        for (CBrickBase* brick : c.selected)
            bricks.Add(brick);
        m_pEditor->SelectAllFromArray(bricks);
        m_pTool->AutoSetEnabled();
        EXPECT_EQ(m_pTool->IsEnabled(), c.enabled) << c.name;
    }
    // A sheet whose file cannot be written keeps the tool off for its bricks.
    if (geteuid() != 0) {
        chmod(m_SheetPath.c_str(), 0444);
        Select(m_pA);
        m_pTool->AutoSetEnabled();
        EXPECT_FALSE(m_pTool->IsEnabled());
        chmod(m_SheetPath.c_str(), 0644);
    }
}

// Switched on with no brick, the tool edits an empty copy that goes nowhere.
TEST_F(BrickPolygonTool, WithoutABrickNothingIsReadOrStored) {
    const std::string before = ReadText(m_SheetPath);
    const CPolygon2D shape = m_pNormalSheet->GetCollisionPolygon();
    SwitchOn(nullptr);
    EXPECT_TRUE(m_pTool->IsSwitchedOn());
    EXPECT_EQ(m_pTool->GetHolder(), nullptr);
    EXPECT_EQ(m_pTool->GetPolygon().GetNumPoints(), 0u);
    Click(kMouseButtonLeft, 200, 400);
    Click(kMouseButtonLeft, 260, 400);
    EXPECT_EQ(m_pTool->GetPolygon().GetNumPoints(), 2u);
    m_pEditor->SelectCustomTool(nullptr);
    EXPECT_TRUE(m_pNormalSheet->GetCollisionPolygon() == shape);
    EXPECT_TRUE(*m_pPath->GetCollisionPolygon(nullptr) == m_PathShape);
    EXPECT_EQ(ReadText(m_SheetPath), before);

    CBrickPolygonHolder holder;
    EXPECT_EQ(holder.GetpPolygon(), nullptr);
    holder.SetPolygon(&m_PathShape);                    // no brick: nothing stored anywhere
    EXPECT_TRUE(m_pNormalSheet->GetCollisionPolygon() == shape);
}

// While the tool is on, Ctrl+C copies the outline's points, not the bricks.
TEST_F(BrickPolygonTool, TheClipboardKeysActOnThePoints) {
    SwitchOn(m_pA);
    Type(SDLK_c, 'c', KMOD_LCTRL);
    Tick();
    Hold(KMOD_NONE);
    CObject* copied = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    ASSERT_NE(copied, nullptr);
    ASSERT_TRUE(copied->IsA(CPolygonPoints::SGetClassInfo()));
    const CPolygonPoints* points = static_cast<const CPolygonPoints*>(copied);
    EXPECT_TRUE(points->GetIsWhole());
    EXPECT_EQ(points->GetNumPoints(), m_pNormalSheet->GetCollisionPolygon().GetNumPoints());
    delete copied;
}

// The tool over a brick under the shipped skin: the selected vertex boxed,
// the others as small squares, the outline the brick's own overlay.
TEST_F(BrickPolygonTool, DrawsItsPointsOverTheBrick) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    Screen()->SetSkinTheme(theme);
    SwitchOn(m_pA);
    const CFPoint corner = m_pTool->GetPolygon().GetPoint(2);
    Click(kMouseButtonLeft, OnScreen(m_pA, corner.x, corner.y).x, OnScreen(m_pA, corner.x, corner.y).y);
    ASSERT_EQ(m_pTool->GetNumSelected(), 1u);
    MoveTo(10, 590);
    Tick();
    // The playfield's bricks under the windows, as the game draws them; the
    // overlays' animation at its first frame, whatever ran before.
    EditorDrawFrameNumber = 0;
    CRect whole(0, 0, kWidth, kHeight);
    Frame()->FillBox(&whole, CColor(24, 28, 36, 255));
    m_pWorld->m_Playfield.GetBrickList()->Draw(Frame());
    Screen()->Draw();
    const CFPoint& at = m_pA->GetOwnerSprite()->m_Position;
    EXPECT_EQ(CompareWithGolden(Cut(int(at.x) - 60, int(at.y) - 40, 120, 80),
                                "tests/editors/golden/brick_polygon_editor.png"), "");
}

} // namespace

namespace {

// Closing the level editor (as quitting does, through the editors' hook) goes
// through the tool's switching off: the reshaped sheet is saved.
TEST_F(BrickPolygonTool, ClosingTheLevelEditorSavesTheReshapedSheet) {
    const std::string before = ReadText(m_SheetPath);
    SwitchOn(m_pA);
    const CFPoint corner = m_pTool->GetPolygon().GetPoint(2);
    Drag(OnScreen(m_pA, corner.x, corner.y), OnScreen(m_pA, corner.x + 6, corner.y + 4));
    const CPolygon2D edited = m_pTool->GetPolygon();
    m_pEditor->Close();
    Tick();
    m_pEditor = nullptr;
    EXPECT_FALSE(m_pTool->IsSwitchedOn());
    const std::string after = ReadText(m_SheetPath);
    ASSERT_NE(after, before);
    CObject* object = CObject::NewFromFlatMemoryBlock(reinterpret_cast<const unsigned char*>(after.data()),
                                                      uint32_t(after.size()));
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsA(CBrickStyleSheet::SGetClassInfo()));
    EXPECT_TRUE(ThroughPoly2D(static_cast<CBrickStyleSheet*>(object)->GetCollisionPolygon()) == edited);
    delete object;
}

} // namespace

namespace {

// A brick that changes its style while the tool is on (the wheel does that)
// never gets the old shape written into its new style.
TEST_F(BrickPolygonTool, ABrickThatChangedItsStyleKeepsItsNewStylesShape) {
    SwitchOn(m_pA);
    const uint32_t yellow = m_pWorld->m_Data.Style("Yellow/Normal");
    CBrickStyleSheet* yellowSheet = CBrickStyleSheetArray::Instance().GetObject(yellow);
    const CPolygon2D yellowShape = yellowSheet->GetCollisionPolygon();
    const CPolygon2D commonShape = m_pNormalSheet->GetCollisionPolygon();
    ASSERT_TRUE(m_pA->UseThisStyleSheet(yellow));
    m_pTool->AdjustSelectedPoint(5, 0);                 // the whole outline, written back
    EXPECT_TRUE(yellowSheet->GetCollisionPolygon() == yellowShape);
    EXPECT_TRUE(m_pNormalSheet->GetCollisionPolygon() == commonShape);
    // The next selection notice finds another outline object: the tool goes off.
    m_pTool->SelectionChangedMessage();
    EXPECT_FALSE(m_pTool->IsSwitchedOn());
}

} // namespace

namespace {

// The editor's own tool through the palette: "Ed.Poly" is enabled for one
// brick, checking it switches the tool on, and selecting another brick
// switches it off and unchecks the box.
TEST_F(BrickPolygonTool, EdPolySwitchesTheEditorsOwnToolOnAndAnotherBrickOff) {
    CBrickPolygonEditor* own = m_pEditor->GetBrickPolygonEditor();
    CJBrickToolPalette* palette = m_pEditor->GetPalette();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(palette->GetEdPolyBox(), nullptr);
    CJCheckBox* box = palette->GetEdPolyBox();
    palette->SetXYPos(560, 0);                          // the whole palette on the screen, clear of A and B
    Tick();
    EXPECT_FALSE(box->IsEnabled());                     // nothing selected
    Select(m_pA);
    Tick();
    ASSERT_TRUE(box->IsEnabled());
    const CRect at = box->GetScreenRect();
    Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    EXPECT_EQ(m_pEditor->GetCustomTool(), own);
    EXPECT_EQ(own->GetEditedBrick(), m_pA);
    Select(m_pB);
    Tick();
    EXPECT_EQ(m_pEditor->GetCustomTool(), nullptr);
    EXPECT_FALSE(box->GetValue());
}

} // namespace

namespace {

// One ball shot at a brick: where it starts relative to the brick, its
// velocity, and how it must leave.
struct CShot {
    const char* name;
    float       dx, dy, vx, vy;
    int         newX, newY;                             // the sign of each velocity component off the new outline
    int         oldX, oldY;                             // ... and off the old one (a brick of the old shape)
};

int Sign(float v) { return v > 0.0f ? 1 : v < 0.0f ? -1 : 0; }

// "Ed.Poly" checked, a corner dragged 10 units out and the box unchecked: a
// ball bounces off every brick of the sheet, those laid before and after,
// by the new outline, while a brick of another sheet of the old outline
// lets the same shots by. The balls are trapped ones, which bounce off
// bricks without breaking them.
TEST_F(BrickPolygonTool, ABallBouncesOffEveryBrickOfTheSheetByTheEditedOutline) {
    CBrickPolygonEditor* own = m_pEditor->GetBrickPolygonEditor();
    CJBrickToolPalette* palette = m_pEditor->GetPalette();
    ASSERT_TRUE(own && palette && palette->GetEdPolyBox());
    CJCheckBox* box = palette->GetEdPolyBox();
    palette->SetXYPos(560, 0);
    const std::string before = ReadText(m_SheetPath);
    Select(m_pA);
    Tick();
    const CRect at = box->GetScreenRect();
    const CPoint boxMiddle((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    Click(kMouseButtonLeft, boxMiddle.x, boxMiddle.y);
    ASSERT_EQ(m_pEditor->GetCustomTool(), own);
    const CFPoint corner = own->GetPolygon().GetPoint(1);
    ASSERT_EQ(corner.x, 19.75f);
    ASSERT_EQ(corner.y, -11.0f);
    Drag(OnScreen(m_pA, corner.x, corner.y), OnScreen(m_pA, corner.x + 10, corner.y));
    ASSERT_EQ(own->GetPolygon().GetPoint(1).x, 29.75f);
    Click(kMouseButtonLeft, boxMiddle.x, boxMiddle.y);
    ASSERT_EQ(m_pEditor->GetCustomTool(), nullptr);
    EXPECT_FALSE(box->GetValue());
    EXPECT_NE(ReadText(m_SheetPath), before);

    // A brick of the sheet laid afresh, and one of the old outline's shape from another sheet.
    CBrickBase* fresh = m_pWorld->Lay("C", 200, 100);
    CBrickBase* old = m_pWorld->Lay("Y", 400, 100);
    ASSERT_TRUE(old->UseThisStyleSheet(m_pWorld->m_Data.Style("Yellow/Normal")));
    ASSERT_TRUE(*old->GetCollisionPolygon(old->GetOwnerSprite()) ==
                MakePolygon({{-19.75f, -11}, {19.75f, -11}, {19.75f, 11}, {-19.75f, 11}, {-19.75f, -11}}, false));

    // The new outline's top edge reaches x 29.75 and its right side slants
    // from there down to (19.75, 11); the ball is a circle of radius 9. Off
    // the new corner alone a falling ball leaves up and to the right.
    const CShot shots[] = {
        {"falling past the old corner onto the new one", 34, -50, 0, 4, 1, -1, 0, 1},
        {"level from the right onto the slanted side", 70, 5, -4, 0, 1, 1, 1, 0},
        {"falling clear of both outlines", 42, -50, 0, 4, 0, 1, 0, 1},
        {"falling onto the top, both outlines", 0, -50, 0, 4, 0, -1, 0, -1},
    };
    CPlayfield& playfield = m_pWorld->m_Playfield;
    for (CBrickBase* brick : {m_pA, m_pB, fresh, old}) {
        const bool edited = brick != old;
        const CFPoint& place = brick->GetOwnerSprite()->m_Position;
        for (const CShot& shot : shots) {
            BallFixtures::SeedWithoutRandomTurns(4);
            CLayeredSprite* ball = BallFixtures::NewBall(playfield.GetTrappedBallList(), place.x + shot.dx,
                                                         place.y + shot.dy, shot.vx, shot.vy);
            BallFixtures::BallOf(ball)->SetTrapped(true);
            for (int step = 0; step < 25; ++step)
                playfield.Update(1.0f / 60);
            const std::string what = std::string(brick->GetScriptingName().GetCharPtr()) + ": " + shot.name;
            EXPECT_EQ(Sign(ball->m_Velocity.x), edited ? shot.newX : shot.oldX) << what;
            EXPECT_EQ(Sign(ball->m_Velocity.y), edited ? shot.newY : shot.oldY) << what;
            EXPECT_FALSE(brick->GetOwnerSprite()->IsDead()) << what;
            playfield.GetTrappedBallList()->Destroy(ball);
        }
    }
}

} // namespace
