/*
 * Runs the level editor as one window over the playfield and routes the lower layers to it through
 * hooks: whether it is active, how brick sprites are marked, and what the playfield draws for it.
 * Activate creates the window, and the static pointer to it marks the editor as open. The
 * constructor restarts the edited round and lays that round's own bricks for editing. Keys and
 * mouse drags then select, move, snap, paint and restyle those bricks. Deactivate calls CloseDown,
 * which saves the round's file object, releases the bricks and clears the pointer before the
 * window closes.
 */
#include "editors/LevelEditor.h"

#include <climits>
#include <cmath>

#include "backgrounds/BackgroundDefinition.h"
#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickBase.h"
#include "bricks/BrickLayout.h"
#include "bricks/BrickServices.h"
#include "bricks/BrickSplitChange.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/ScriptPosition.h"
#include "drawing/FontList.h"
#include "editors/BrickOutlineLayer.h"
#include "editors/BrickPolygonEditor.h"
#include "editors/BrickToolPalette.h"
#include "editors/EditorTool.h"
#include "editors/ObjectEditor.h"
#include "editors/RoundSetEditor.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/CheatManager.h"
#include "framework/Command.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/LayeredSprite.h"
#include "framework/Mouse.h"
#include "framework/Polygon2D.h"
#include "framework/SpriteList.h"
#include "images/FrameInterface.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ProgramInfo.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldServices.h"
#include "shell/Brixelon.h"
#include "shell/EditorHooks.h"
#include "shell/RoundSet.h"
#include "shell/RoundSetMenu.h"
#include "drawing/ProxyFrame.h"
#include "windows/ScreenWindow.h"

// Advanced by Update by one to five steps per call and handed to each brick's editor drawing as
// its animation tick.
uint32_t EditorDrawFrameNumber = 0;

// Always false here.
bool EditingGameInProgress() { return false; }

// True exactly while the static window pointer is set. The constructor sets it first thing, and
// CloseDown clears it only if it still points at the window closing down.
bool IsLevelEditorActive() {
    return CBrickLayoutEditorWindow::pBrickLayoutEditorWindow != nullptr;
}

// Empty: sprites get no underlay from the editor.
void LevelEditorDrawSpriteUnderlay(CFrameInterface*, CSprite*) {}

void LevelEditorDrawSpriteOverlay(CFrameInterface* frame, CSprite* sprite) {
    CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow;
    // The editor may be absent. A brick is then drawn unselected and with no outline keeper.
    if (!sprite)
        return;
    CSpriteAI* ai = sprite->GetFirstAI();
    // Only the sprite's first AI is tested. A sprite led by a brick gets the brick's own editor
    // look and never its collision polygon.
    if (ai && ai->IsA(CBrickBase::SGetClassInfo())) {
        CBrickBase* brick = static_cast<CBrickBase*>(ai);
        const bool selected = editor && editor->IsBrickSelected(brick);
        CBrickBaseEditorDrawParams params;
        params.m_pFrame = frame;
        params.m_pSprite = static_cast<CLayeredSprite*>(sprite);
        params.m_AnimationTick = EditorDrawFrameNumber;
        params.m_Selected = selected ? 1 : 0;
        params.m_Flag = 1;
        // A selected brick gets a full overlay alpha of 255, any other brick 0.
        params.m_OverlayAlpha = selected ? 255 : 0;
        params.m_pOutlineKeeper = editor ? editor->GetOutlineLayer() : nullptr;
        brick->EditorDraw(&params);
        return;
    }
    // A sprite that is not a brick shows its collision polygon, if it has one, in dark green at
    // the sprite's position.
    if (const CPolygon2D* polygon = sprite->GetCollisionPolygon())
        polygon->Draw(frame, sprite->m_Position.x, sprite->m_Position.y, CColor(0, 128, 0, 255), false, 0);
}

// Draws the layer of the background theme found by the current round's background type. Without a
// playfield, a round or a matching theme, nothing is drawn.
void EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer) {
    CPlayfield* playfield = CPlayfield::Instance();
    const CBrickLayout* round = playfield ? playfield->GetBrickLayout() : nullptr;
    if (!round)
        return;
    if (const CBackgroundDefinition* theme = CBackgroundDefinitionList::Instance().GetObject(round->GetBackgroundType()))
        theme->EditorDraw(frame, layer);
}

void LevelEditorDrawUnderlay(CFrameInterface*) {}

void LevelEditorDrawOverlay(CFrameInterface*) {}

namespace {

// Closes the open object editor and opens a new one on the object in front of
// the same parent (the screen window when none was open).
void ReopenObjectEditor(CObject* object, CObject* fileObject) {
    // The parent defaults to the screen window, but an open object editor's parent takes
    // precedence. The old editor is destroyed before the new one is made, even when the new one
    // then cannot be made.
    CJWindow* parent = CScreenWindow::Active();
    if (CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor) {
        if (open->GetParent())
            parent = open->GetParent();
        open->Destroy();
    }
    // A null object or no parent leaves no editor open at all: the old one is already gone.
    if (!parent || !object)
        return;
    CObjectEditor* editor = new CObjectEditor(parent, object, fileObject, true);
    parent->AddChildAsFirst(editor);
    editor->MoveWholeIntoParent();
}

} // namespace

// An object editor opened outside the level editor (an asset browser's) is
// reopened where it stands.
void ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject) {
    // With the editor window open, it takes the request. Otherwise the object editor is reopened
    // in place.
    if (CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow)
        editor->OPESelectObect(object, fileObject);
    else
        ReopenObjectEditor(object, fileObject);
}

void ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject) {
    if (CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow)
        editor->OPERefreshObjectEditorDialog(object, fileObject);
    else
        ReopenObjectEditor(object, fileObject);
}

// Without the editor window, a value change is dropped: nothing else reacts to it here.
void ObjectEditorSaysAValueChanged(CObject* object) {
    if (CBrickLayoutEditorWindow* editor = CBrickLayoutEditorWindow::pBrickLayoutEditorWindow)
        editor->ObjectEdited(object);
}

namespace {

// What the playfield draws of the editor while its window exists.
class CLevelEditorPlayfieldServices : public CPlayfieldEditorServices {
public:
    // Each override forwards to the free function of the same name above, so the playfield draws
    // the editor's parts only through these services.
    bool HasLevelEditorWindow() override                            { return IsLevelEditorActive(); }
    void EditorDrawBackgroundSprites(CFrameInterface* frame, uint32_t layer) override {
        ::EditorDrawBackgroundSprites(frame, layer);
    }
    void LevelEditorDrawUnderlay(CFrameInterface* frame) override   { ::LevelEditorDrawUnderlay(frame); }
    void LevelEditorDrawOverlay(CFrameInterface* frame) override    { ::LevelEditorDrawOverlay(frame); }
};

// A static instance, so the pointer installed below stays valid for as long as the program runs.
CLevelEditorPlayfieldServices s_PlayfieldServices;

// The layers below ask through their hooks.
CKickStart s_InstallLevelEditorHook([] {
    // Once run, the lambda registers the activity test, the sprite mark hooks (an empty underlay
    // and the brick overlay above) and the playfield services.
    SetLevelEditorActiveHook(&IsLevelEditorActive);
    SetLevelEditorSpriteMarkHooks(&LevelEditorDrawSpriteUnderlay, &LevelEditorDrawSpriteOverlay);
    CPlayfieldEditorServices::Install(&s_PlayfieldServices);
});

// Mouse button masks of a drag.
enum : unsigned int { kLeftMask = 1u, kRightMask = 2u, kMiddleMask = 4u };

// The drag motion, in squared pixels, before a press on a brick moves it.
const unsigned int kDragThreshold = 25;

// Where a painted or pasted brick lands, from the pointer: its layout position
// is the sprite's less the picture's offset.
const int kPaintOffsetX = 34;
// For example, a pointer at (100, 50) places a new brick at (66, 27).
const int kPaintOffsetY = 23;

// A painted brick closer than this to another brick's position is taken back.
const float kTooCloseToPaint = 5.0f;
// The snap reach in pixels for a freshly painted brick, used instead of the palette's snap size.
// Vertices within 20 pixels snap, compared as a squared distance of 400.
const int kPaintSnapDistance = 20;

// Either Shift key counts. While Shift is held, snapping is off, and Shift+Delete and Shift+Insert
// are left to the cut and paste keys.
bool ShiftIsDown() {
    return CKeyboard::ModifierKeyIsDown(kKeyLeftShift, kEngineKeyCodes) ||
           CKeyboard::ModifierKeyIsDown(kKeyRightShift, kEngineKeyCodes);
}
bool ControlIsDown() {
    return CKeyboard::ModifierKeyIsDown(kKeyLeftControl, kEngineKeyCodes) ||
           CKeyboard::ModifierKeyIsDown(kKeyRightControl, kEngineKeyCodes);
}
// Ctrl has jobs of its own here, so the command key is Alt.
bool CommandIsDown() {
    // While Alt is held, moving bricks keeps the script positions under them in place.
    return CKeyboard::ModifierKeyIsDown(kKeyLeftAlt, kEngineKeyCodes) ||
           CKeyboard::ModifierKeyIsDown(kKeyRightAlt, kEngineKeyCodes);
}

// A closed polygon repeats its first point at the end.
uint32_t VertexCount(const CPolygon2D* polygon) {
    // A closed square stored with five points counts four. An empty closed polygon counts zero
    // rather than wrapping below zero.
    const uint32_t count = polygon->GetNumPoints();
    return polygon->IsClosed() && count ? count - 1 : count;
}

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Vertices on either
// side of the origin round alike.
int RoundHalfAway(float value) {
    return int(std::lround(value));
}

// A tutorial page of the game's list by name, shown once per player or forced.
void ShowTutorial(const char* name, bool force) {
    CVirtualArray* tutorials = CBrickGameServices::Get()->GetTutorialList();
    // Without a tutorial list, or when the name is not found, nothing is shown.
    const int index = tutorials ? tutorials->Find(name) : -1;
    if (index > 0)
        CBrickGameServices::Get()->DisplayTutorial(uint32_t(index), force);
}

// The object whose file holds the round: the round itself or its set.
CObject* ParentObjectForRound(uint32_t index, CBrickLayout* round) {
    // The active round set's parent for this index comes first, then the round's root parent
    // object. The result is null when neither exists.
    if (CRoundSet* set = CRoundSet::Active())
        if (CObject* parent = set->GetParentObjectForRound(index))
            return parent;
    return round ? round->GetRootParentObject() : nullptr;
}

// Every script position under a moved brick keeps its place on the playfield.
class CAdjustScriptPositions : public CPropertyTreeSearchCallBack {
public:
    // Holds the negated motion: a brick moved by (3, -2) shifts each script position under it by
    // (-3, 2).
    explicit CAdjustScriptPositions(const CFPoint& moved) : m_Back(-moved.x, -moved.y) {}
    void ProcessObject(CObject* object) override {
        // Only objects of the script position type in the brick's property tree are adjusted.
        // Everything else in the tree is passed over.
        if (CScriptPosition* position = TemplateSafeCast<CScriptPosition>(object))
            position->AdjustRelativePosition(&m_Back);
    }
    CFPoint m_Back;
};

// Sprites of the brick list that carry one of the round's own bricks let go of it.
void LetGoOfRoundBricks(CBrickLayout* round) {
    // Each sprite whose first AI is one of the round's own bricks detaches that AI, and the
    // brick's owner sprite is cleared. The brick then no longer refers to a sprite that the new
    // game's reset of the brick list may remove.
    CPlayfield* playfield = CPlayfield::Instance();
    if (!round || !playfield)
        return;
    CArrayPOD<CBrickBase*>& bricks = round->GetBrickArray();
    for (CSprite* sprite = playfield->GetBrickList()->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CSpriteAI* ai = sprite->GetFirstAI();
        // Sprites carrying bricks that are not in the round's array keep them.
        if (ai && ai->IsA(CBrickBase::SGetClassInfo()) && bricks.IsInArray(static_cast<CBrickBase*>(ai))) {
            sprite->DetachAIOfType(CBrickBase::SGetClassInfo());
            static_cast<CBrickBase*>(ai)->SetOwnerSprite(nullptr);
        }
    }
}

// Null when the font list has no font of that name.
CFont* FontNamed(const char* name) {
    const int index = FontList.Find(name);
    return index >= 0 ? FontList.GetObject(uint32_t(index)) : nullptr;
}

} // namespace

// ---- The level editor window ---------------------------------------------------------------------

CBrickLayoutEditorWindow* CBrickLayoutEditorWindow::pBrickLayoutEditorWindow = nullptr;

// The edited round is whatever brick layout the playfield holds now. The window keeps no copy or
// pointer of its own.
CBrickLayout* CBrickLayoutEditorWindow::GetEditedRound() {
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? playfield->GetBrickLayout() : nullptr;
}

// The count comes from the active round set if there is one, otherwise from the playfield's total.
// An out-of-range round number gives 0: a set of 3 rounds with round number 5 yields 0.
uint32_t CBrickLayoutEditorWindow::GetEditedRoundIndex() {
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return 0;
    CRoundSet* set = CRoundSet::Active();
    const uint32_t count = set ? set->GetNumItems() : playfield->GetTotalNumberOfRounds();
    const uint32_t round = playfield->GetRoundNumber();
    return round < count ? round : 0;
}

CBrickLayoutEditorWindow::CBrickLayoutEditorWindow(const CJWindow* parent)
    : CJWindow(parent, "Editor"), m_pPalette(nullptr), m_pCurrentBrick(nullptr), m_BandStart(-1, -1),
      m_BandEnd(-1, -1), m_SnapRemainder(0, 0), m_pPicker(nullptr), m_pCustomTool(nullptr),
      m_pBrickPolygonEditor(nullptr), m_pOutlines(new CBrickOutlineLayer), m_Writeable(true),
      m_CannotModifyPending(false), m_ClosedDown(false) {
    // Set before anything else, so the editor already counts as active during the rest of
    // construction and during the new game started below.
    pBrickLayoutEditorWindow = this;
    // Cheats stay off for as long as the editor is open. CloseDown turns them back on.
    CCheatManager::Instance()->DisableCheats();
    // Created with the window but released in CloseDown, not as a child of the window.
    m_pBrickPolygonEditor = new CBrickPolygonEditor(this);
    // The window keeps the screen's skin, which its palette and dialogs wear.
    if (CFont* font = FontNamed("Med Gold"))
        SetFont(font);
    // Over the whole screen, which is its parent: the palette stands at its top right.
    if (parent)
        SetPosAndSize(0, 0, parent->GetWidth(), parent->GetHeight());
    else
        SetPosAndSize(0, 0, 9999, 9999);
    // The selection starts empty.
    SelectBrick(nullptr, kSelectBrickReplace);

    CPlayfield* playfield = CPlayfield::Instance();
    if (playfield) {
        // The new game empties the brick list: the round's own bricks, where sprites carry them, stay the round's.
        LetGoOfRoundBricks(GetEditedRound());
        // Restarts play on the edited round, clamped by GetEditedRoundIndex, at the last chosen
        // difficulty, with every game flag off.
        playfield->StartNewGame(GetEditedRoundIndex(), CPlayfieldGameServices::Get()->GetLastSelectedDifficulty(),
                                false, false, false, false);
    }

    m_pPalette = new CJBrickToolPalette(this);
    // The editor covers the screen and no more: the palette at its right edge
    // must not grow it past the screen by the palette's margin.
    AddChild(m_pPalette, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    ActivateChild(m_pPalette);

    CBrickLayout* round = GetEditedRound();
    // With no round the window is not writeable. Every edit path that tests this flag then
    // refuses.
    m_Writeable = round && round->GetIsWriteable();
    // The editor tutorial, not forced, so it is shown only as often as the tutorial services
    // allow.
    ShowTutorial("Editor", false);

    // The bricks the new game laid go; the round's own take their place.
    if (playfield) {
        // The order matters. The round's bricks are detached from every sprite, the brick list is
        // destroyed, and then Refresh spawns the round's bricks anew for editing with an empty
        // selection.
        if (round)
            round->DetachBrickBaseAIFromAllSprites();
        playfield->GetBrickList()->Destroy();
    }
    Refresh(kRefreshClearSelection);
}

CBrickLayoutEditorWindow::~CBrickLayoutEditorWindow() {
    // CloseDown runs only once. After Deactivate has already called it, only the outline layer is
    // left to free here.
    CloseDown();
    delete m_pOutlines;
}

void CBrickLayoutEditorWindow::CloseDown() {
    if (m_ClosedDown)
        return;
    // Set first, so every later call returns at once. Deactivate calls this before Close, and the
    // destructor calls it again.
    m_ClosedDown = true;
    CCheatManager::Instance()->EnableCheats();
    // Dropping the custom tool first sends it ActiveMessage(0) while the rest of the window is
    // still intact.
    SelectCustomTool(nullptr);
    m_pPicker = nullptr;
    if (CBrickPolygonEditor* tool = m_pBrickPolygonEditor) {
        // The pointer is cleared before Destroy, so nothing reached from Destroy sees a tool that
        // is going away.
        m_pBrickPolygonEditor = nullptr;
        tool->Destroy();                                // never one of the window's children
    }

    CPlayfield* playfield = CPlayfield::Instance();
    CBrickLayout* round = GetEditedRound();
    CRoundSet* set = CRoundSet::Active();
    const uint32_t count = set ? set->GetNumItems() : (playfield ? playfield->GetTotalNumberOfRounds() : 0);
    // The save runs only when the round number is within the same count GetEditedRoundIndex uses.
    // Here an out-of-range number skips the save rather than falling back to round 0.
    if (playfield && round && playfield->GetRoundNumber() < count) {
        // Off-screen bricks are fixed before the file object is written.
        round->FixOffScreenBricks();
        CObject* parent = ParentObjectForRound(playfield->GetRoundNumber(), round);
        // The failure message appears only for a writeable round, and only when both the file path
        // and the screen window are available. A read-only round's failed save passes silently.
        if (parent && !SaveObjectProperties(parent) && m_Writeable) {
            // Nothing was written: the file keeps its old text, and the designer must hear so.
            CJString path;
            CScreenWindow* screen = CScreenWindow::Active();
            if (GetObjectPathName(parent, &path) && screen) {
                CJString text("The changes could not be saved to \"");
                text << path << "\"; the file keeps its old contents.";
                screen->MessageBox(CJString("Save Failed"), text);
            }
        }
    }
    // Whatever sprites still carry the round's bricks let go, and the selection is emptied so it
    // holds no brick pointers past closing.
    if (round)
        round->DetachBrickBaseAIFromAllSprites();
    m_Selection.RemoveAll();
    m_pCurrentBrick = nullptr;
    // The pointer is cleared only if it still names this window, so a newer editor's pointer is
    // never cleared.
    if (pBrickLayoutEditorWindow == this)
        pBrickLayoutEditorWindow = nullptr;
}

// ---- Opening, closing and the statics ---------------------------------------------------------------

void CBrickLayoutEditorWindow::Activate() {
    // One editor at a time: while one exists, or without a screen window, this does nothing.
    if (pBrickLayoutEditorWindow)
        return;
    CScreenWindow* screen = CScreenWindow::Active();
    if (!screen)
        return;
    CBrickLayoutEditorWindow* editor = new CBrickLayoutEditorWindow(screen);
    screen->AddChild(editor, kWinPosKeep);
}

void CBrickLayoutEditorWindow::Deactivate() {
    CBrickLayoutEditorWindow* editor = pBrickLayoutEditorWindow;
    if (!editor)
        return;
    // The selection is cleared, and the round is saved and released now rather than whenever the
    // window itself is freed.
    editor->SelectBrick(nullptr, kSelectBrickReplace);
    // Saved and let go at once, whenever the window itself is freed.
    editor->CloseDown();
    editor->Close();
}

void CBrickLayoutEditorWindow::EditRound(unsigned int round) {
    CPlayfield* playfield = CPlayfield::Instance();
    // A round number at or past the playfield's total does nothing. Otherwise the open editor
    // closes (saving its round), the master round changes, and a fresh editor opens on it.
    if (!playfield || round >= playfield->GetTotalNumberOfRounds())
        return;
    Deactivate();
    playfield->EditorSetMasterRoundNumber(round, false);
    Activate();
}

void CBrickLayoutEditorWindow::SRefresh() {
    // Each static forwarder does nothing while no editor window exists.
    if (pBrickLayoutEditorWindow)
        pBrickLayoutEditorWindow->Refresh(kRefreshClearSelection);
}

void CBrickLayoutEditorWindow::SFixSelectedFloat() {
    if (pBrickLayoutEditorWindow)
        pBrickLayoutEditorWindow->FixSelectedFloat();
}

void CBrickLayoutEditorWindow::SCloseObjectPropertyEditor() {
    if (pBrickLayoutEditorWindow)
        pBrickLayoutEditorWindow->CloseObjectPropertyEditor();
}

void CBrickLayoutEditorWindow::SRefreshObjectPropertyEditor() {
    if (pBrickLayoutEditorWindow)
        pBrickLayoutEditorWindow->UpdateObjectPropertyEditorToNewSelection();
}

// ---- Refreshing and updating ---------------------------------------------------------------------------

void CBrickLayoutEditorWindow::Refresh(CRefreshOptions option) {
    // Random frame choice is off while the bricks spawn, so a refresh does not change how they
    // look. The saved value is put back afterwards, so a caller that had already turned it off
    // keeps it off.
    const int32_t savedRandom = CSpriteLayer::s_RandomFrameSelectionDisabled;
    CSpriteLayer::s_RandomFrameSelectionDisabled = 1;
    if (option == kRefreshClearSelection)
        SelectBrick(nullptr, kSelectBrickReplace);
    if (CBrickLayout* round = GetEditedRound())
        round->SpawnAllBricksForEditing(false);
    CSpriteLayer::s_RandomFrameSelectionDisabled = savedRandom;
    // The palette's validation report is renewed after every refresh.
    if (m_pPalette)
        m_pPalette->UpdateValidationReport();
}

void CBrickLayoutEditorWindow::Update(float seconds) {
    // For example, 1/60 s gives 1 step, 0.005 s gives 0 and is raised to 1, and 0.2 s gives 12 and
    // is capped at 5.
    int steps = int(seconds * 60.0f);
    steps = steps < 1 ? 1 : (steps > 5 ? 5 : steps);
    EditorDrawFrameNumber += uint32_t(steps);
    CJWindow::Update(seconds);
    // A pending notice that the round cannot be modified waits until no mouse button is down. It
    // is then shown forced, once, and cleared.
    if (m_CannotModifyPending && CMouse::Instance()->ReadButtons() == 0) {
        m_CannotModifyPending = false;
        ShowTutorial("Editor Cannot Modify", true);
    }
}

// ---- Keys ---------------------------------------------------------------------------------------------------

bool CBrickLayoutEditorWindow::KeyDown(unsigned int key) {
    // Keys go to the custom tool first, then to the children, then to the selection's arrow and
    // Return keys, and last to the keys below.
    if (m_pCustomTool && m_pCustomTool->KeyDown(key))
        return true;
    if (CJWindow::KeyDown(key))
        return true;
    if (AtLeastOneBrickSelected()) {
        switch (key) {
        // With a selection, each arrow moves it by one pixel and refreshes keeping the selection.
        // With no selection, arrows reach the second switch and return false.
        case kKeyUp:    MoveSelectedBricks(0, -1); Refresh(kRefreshKeepSelection); return true;
        case kKeyDown:  MoveSelectedBricks(0, 1);  Refresh(kRefreshKeepSelection); return true;
        case kKeyLeft:  MoveSelectedBricks(-1, 0); Refresh(kRefreshKeepSelection); return true;
        case kKeyRight: MoveSelectedBricks(1, 0);  Refresh(kRefreshKeepSelection); return true;
        case kKeyReturn: EditBrickProperties(); return true;
        default: break;
        }
    }
    switch (key) {
    // Both keys return false even after deleting, so they still count as unhandled.
    case kKeyBackspace:
    case kKeyDelete:
        // Shift+Delete is the cut key: the bricks go onto the clipboard
        // through the cut request, not deleted here first.
        if (key == kKeyDelete && ShiftIsDown())
            return false;
        // With nothing selected, this only refreshes and clears the (empty) selection.
        Delete();
        return false;
    case kKeyInsert:
        // Shift+Insert and Ctrl+Insert are the paste and copy keys: no new brick.
        if (ShiftIsDown() || ControlIsDown())
            return false;
        // A round that cannot be written takes no new brick: it would be dropped at closing.
        if (m_Writeable)
            Insert();
        else
            RefuseEdit();
        return false;
    case kKeyF6:
        // F6 test-plays without markers, F7 with them.
        TestPlayCurrentRound(false);
        return true;
    case kKeyF7:
        TestPlayCurrentRound(true);
        return true;
    case kKeyEscape:
        DoExit();
        return true;
    default:
        return false;
    }
}

// ---- The mouse ----------------------------------------------------------------------------------------------

bool CBrickLayoutEditorWindow::MouseDown(CMouseButtonNumber button, CPoint* position) {
    // Children come first, then the custom tool. Without a tool the event is not handled.
    if (CJWindow::MouseDown(button, position))
        return true;
    return m_pCustomTool && m_pCustomTool->MouseDown(button, position);
}

bool CBrickLayoutEditorWindow::MouseUp(CMouseButtonNumber button, CPoint* position) {
    if (CJWindow::MouseUp(button, position))
        return true;
    return m_pCustomTool && m_pCustomTool->MouseUp(button, position);
}

bool CBrickLayoutEditorWindow::MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) {
    if (CJWindow::MouseMoved(position, delta, cursor))
        return true;
    return m_pCustomTool && m_pCustomTool->MouseMoved(position, delta, cursor);
}

// Of the sprites whose collision takes in the point, the one whose position lies nearest it is
// chosen by squared distance, and ties keep the earlier sprite. The result is null when that
// sprite's first AI is not a brick, even if another hit sprite carries one.
CBrickBase* CBrickLayoutEditorWindow::GetBrickAtPos(const CPoint* position) const {
    const CPlayfield* playfield = CPlayfield::Instance();
    const CSpriteList* bricks = playfield ? playfield->GetBrickList() : nullptr;
    if (!bricks)
        return nullptr;
    // The window lies over the playfield, so its own coordinates are the playfield's.
    const int x = position->x - GetScreenRect().left;
    const int y = position->y - GetScreenRect().top;
    CSprite* nearest = nullptr;
    float nearestDistance = 0.0f;
    for (CSprite* sprite = bricks->GetFirst(); sprite; sprite = sprite->m_pNext) {
        if (!sprite->Collide(int32_t(x), int32_t(y)))
            continue;
        const float dx = sprite->m_Position.x - float(x);
        const float dy = sprite->m_Position.y - float(y);
        const float distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = sprite;
            nearestDistance = distance;
        }
    }
    CSpriteAI* ai = nearest ? nearest->GetFirstAI() : nullptr;
    return ai && ai->IsA(CBrickBase::SGetClassInfo()) ? static_cast<CBrickBase*>(ai) : nullptr;
}

bool CBrickLayoutEditorWindow::MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons, CSequence** cursor) {
    if (CJWindow::MouseDragged(position, delta, buttons, cursor))
        return true;
    // While a custom tool is chosen, it takes every drag that no child took.
    if (m_pCustomTool)
        return m_pCustomTool->MouseDragged(position, delta, buttons, cursor);
    // None of the dragged buttons has been captured yet, so this is the drag's first call.
    const bool starting = (GetCapturedButtons() & buttons) == 0;
    if (buttons & kLeftMask) {
        // On the first left press: an empty spot starts a rubber band and clears the selection
        // unless Ctrl is held. Ctrl on a brick starts a band with the object editor closed. An
        // unselected brick becomes the only selection. A selected brick keeps the whole selection,
        // so the group moves.
        if (starting) {
            m_SnapRemainder = CPoint(0, 0);
            CBrickBase* brick = GetBrickAtPos(position);
            if (!brick) {
                BeginMouseDragging(position);
                if (!ControlIsDown())
                    SelectBrick(nullptr, kSelectBrickReplace);
            } else if (ControlIsDown()) {
                CloseObjectPropertyEditor();
                BeginMouseDragging(position);
            } else if (!IsBrickSelected(brick)) {
                SelectBrick(brick, kSelectBrickReplace);
            }
            return true;
        }
        if (IsMouseDragging()) {
            m_BandEnd = *position;                      // the band follows the pointer
            return true;
        }
        CPoint step(0, 0);
        // Nothing moves until the drag passes a squared threshold of 25, that is 5 pixels. After
        // that, step carries the motion to apply.
        if (!GetDragDeltaWithThreshold(position, delta, &step, kDragThreshold))
            return true;
        // Snapping, unless Shift is held, carries in m_SnapRemainder whatever motion the bricks
        // have not yet followed, from call to call. A distance of -1 means the palette's snap
        // size.
        if (GetShouldSnap())
            MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(step.x, step.y, &m_SnapRemainder, -1);
        else
            MoveSelectedBricks(step.x, step.y);
        Refresh(kRefreshKeepSelection);
        return true;
    }
    if (buttons & kRightMask) {
        // The first call of a right drag always paints. Later calls paint only when the pointer
        // moved.
        if (!starting && delta->x == 0 && delta->y == 0)
            return true;                                // the pointer stayed where it painted
        return PaintAt(position);
    }
    if (buttons & kMiddleMask) {
        // A middle press on a brick sets the palette to match that brick. On an empty spot the
        // event is left unhandled.
        CBrickBase* brick = GetBrickAtPos(position);
        if (!brick)
            return false;
        if (m_pPalette)
            m_pPalette->SelectBrickMatching(brick);
        return true;
    }
    return false;
}

bool CBrickLayoutEditorWindow::PaintAt(const CPoint* position) {
    // A read-only round refuses the edit but still reports the event as handled.
    if (!m_Writeable) {
        RefuseEdit();
        return true;
    }
    const int32_t style = m_pPalette ? m_pPalette->GetCurrentStyleSheet() : -1;
    CBrickBase* old = GetBrickAtPos(position);
    if (old) {
        // Painting over a brick that already has the palette's style, or with no palette style,
        // changes nothing.
        if (style < 0 || old->GetStyleSheetIndex() == uint32_t(style))
            return true;
        // To restyle, a new brick is inserted, copies the old one and takes the palette's style.
        // The old brick is selected alone and deleted, and the new one is selected. Insert's own
        // refresh has already cleared the selection.
        CBrickBase* brick = Insert();
        if (!brick)
            return true;
        brick->Copy(old);
        brick->UseThisStyleSheet(uint32_t(style));
        SelectBrick(old, kSelectBrickReplace);
        DeleteSelectedBricks();
        Refresh(kRefreshClearSelection);
        SelectBrick(brick, kSelectBrickReplace);
        return true;
    }
    CBrickBase* brick = Insert();
    if (!brick)
        return true;
    SelectBrick(brick, kSelectBrickReplace);
    // Without snapping, a painted brick stays where the pointer put it.
    if (!GetShouldSnap())
        return true;
    m_SnapRemainder = CPoint(0, 0);
    MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(0, 0, &m_SnapRemainder, kPaintSnapDistance);
    // The remainder is zeroed before and after, so painting leaves no motion pending for a later
    // left drag.
    m_SnapRemainder = CPoint(0, 0);
    // A painted brick whose position comes within 5 pixels of another brick's position after
    // snapping is deleted. Dragging paint over the same place therefore does not stack bricks.
    if (GetDistanceToNearestBrick(brick) < kTooCloseToPaint) {
        DeleteSelectedBricks();
        Refresh(kRefreshClearSelection);
    } else {
        Refresh(kRefreshKeepSelection);
    }
    return true;
}

void CBrickLayoutEditorWindow::MouseDoneDragging(CPoint* position, unsigned int buttons) {
    // Releasing the left button ends a rubber band. Releasing from a brick move needs nothing
    // here.
    if ((buttons & kLeftMask) && IsMouseDragging())
        EndRubberBand(position);
}

void CBrickLayoutEditorWindow::EndRubberBand(const CPoint*) {
    if (!ControlIsDown())
        SelectBrick(nullptr, kSelectBrickReplace);
    // The rectangle is formed from the two corners in either order: a start of (50, 40) and an end
    // of (10, 90) give left 10, top 40, right 50, bottom 90.
    CRect band(m_BandStart.x < m_BandEnd.x ? m_BandStart.x : m_BandEnd.x,
               m_BandStart.y < m_BandEnd.y ? m_BandStart.y : m_BandEnd.y,
               m_BandStart.x < m_BandEnd.x ? m_BandEnd.x : m_BandStart.x,
               m_BandStart.y < m_BandEnd.y ? m_BandEnd.y : m_BandStart.y);
    // A band narrower or shorter than 2 grows by one pixel, so a click without motion still hits
    // what lies under it.
    if (band.right - band.left < 2)
        ++band.right;
    if (band.bottom - band.top < 2)
        ++band.bottom;
    // The band is moved from screen to playfield coordinates, matching the sprites' collision
    // tests.
    band.OffsetRect(-GetScreenRect().left, -GetScreenRect().top);
    EndMouseDragging();
    const CPlayfield* playfield = CPlayfield::Instance();
    const CSpriteList* bricks = playfield ? playfield->GetBrickList() : nullptr;
    if (!bricks)
        return;
    for (CSprite* sprite = bricks->GetFirst(); sprite; sprite = sprite->m_pNext) {
        CSpriteAI* ai = sprite->GetFirstAI();
        if (!ai || !ai->IsA(CBrickBase::SGetClassInfo()) || !sprite->Collide(&band))
            continue;
        CBrickBase* brick = static_cast<CBrickBase*>(ai);
        // Each brick the band touches toggles. Without Ctrl the selection was emptied first, so
        // all of them become selected. With Ctrl they toggle against the earlier selection.
        if (IsBrickSelected(brick))
            DeSelectBrick(brick);
        else
            SelectBrick(brick, kSelectBrickAdd);
    }
}

bool CBrickLayoutEditorWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) {
    if (CJWindow::MouseDoubleClick(button, position, alsoPress))
        return true;
    if (m_pCustomTool && m_pCustomTool->MouseDoubleClick(button, position, alsoPress))
        return true;
    // The selection narrows to its first brick. Only a left double click with a current brick
    // afterwards goes on.
    SelectBrick(GetFirstSelectedBrick(), kSelectBrickReplace);
    if (button != kMouseButtonLeft || !m_pCurrentBrick)
        return false;
    // In select mode the picker hears of the activation. Otherwise the brick's properties open.
    if (m_pPicker)
        m_pPicker->ParentNotify(this, kNotifyActivated);
    else
        EditBrickProperties();
    return true;
}

bool CBrickLayoutEditorWindow::MouseWheelMoved(int delta, CPoint* position) {
    if (CJWindow::MouseWheelMoved(delta, position))
        return true;
    // The wheel restyles only outside select mode, on a writeable round, with a selection all of
    // one class.
    if (m_pPicker || !m_Writeable || !AtLeastOneBrickSelected() || !AllSelectedBricksAreSameClass())
        return false;
    // A delta of at least 1 steps forward. Any other delta, zero included, steps back. Every
    // selected brick takes the style found from the first one.
    const uint32_t style = FindNextCompatibleStyleSheet(GetFirstSelectedBrick(), delta >= 1 ? 1 : -1);
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i)
        m_Selection[i]->UseThisStyleSheet(style);
    Refresh(kRefreshKeepSelection);
    return true;
}

CSequence* CBrickLayoutEditorWindow::GetMouseCursor(const CPoint* position) {
    // A chosen custom tool supplies the cursor outright. For tooltips it only comes first, falling
    // back to the window's own.
    if (m_pCustomTool)
        return m_pCustomTool->GetMouseCursor(position);
    return CJWindow::GetMouseCursor(position);
}

bool CBrickLayoutEditorWindow::UpdateToolTip(const CPoint* position) {
    if (m_pCustomTool && m_pCustomTool->UpdateToolTip(position))
        return true;
    return CJWindow::UpdateToolTip(position);
}

// ---- Bricks under the pointer, distances, styles ------------------------------------------------------------

float CBrickLayoutEditorWindow::GetDistanceToNearestBrick(const CBrickBase* brick) const {
    // Squared distances are compared and the square root is taken once at the end. With no other
    // brick, or with no brick or round, the start value gives about 3162.3.
    float nearest = 9999999.0f;
    const CBrickLayout* round = GetEditedRound();
    if (!brick || !round)
        return std::sqrt(nearest);
    const CFPoint& at = brick->GetBrickPosition();
    for (uint32_t i = 0; i < round->GetNumBricks(); ++i) {
        const CBrickBase* other = round->GetBrick(i);
        if (!other || other == brick)
            continue;
        const float dx = other->GetBrickPosition().x - at.x;
        const float dy = other->GetBrickPosition().y - at.y;
        const float distance = dx * dx + dy * dy;
        if (distance < nearest)
            nearest = distance;
    }
    return std::sqrt(nearest);
}

uint32_t CBrickLayoutEditorWindow::FindNextCompatibleStyleSheet(const CBrickBase* brick, int step) const {
    CBrickStyleSheetArray& sheets = CBrickStyleSheetArray::Instance();
    const int count = int(sheets.GetNumItems());
    const int start = int(brick->GetStyleSheetIndex());
    const CBrickLayout* round = GetEditedRound();
    const int roundTheme = round ? int(round->GetBackgroundType()) : -1;
    const int common = CBackgroundDefinitionList::Instance().Find("Common");
    // Fewer than two style sheets leave the style unchanged.
    if (count < 2)
        return uint32_t(start);
    int i = start;
    for (;;) {
        // Indices cycle through 1 to count-1 and never land on 0. With 6 sheets, stepping +1 from
        // 5 gives 1, and stepping -1 from 1 gives 5.
        i += step;
        if (i <= 0)
            i = count - 1;
        else if (i > count - 1)
            i = 1;
        // Coming back around to the starting index returns it unchanged.
        if (i == start)
            return uint32_t(start);
        const CBrickStyleSheet* sheet = sheets.GetObject(uint32_t(i));
        if (!sheet)
            continue;
        const int theme = int(sheet->GetBackgroundSet());
        // A sheet is taken if it belongs to the round's theme or to the theme named "Common", and
        // the brick can use it.
        if ((theme == roundTheme || theme == common) && brick->CanUseThisStyleSheet(sheet))
            return uint32_t(i);
    }
}

bool CBrickLayoutEditorWindow::AllSelectedBricksAreSameClass() const {
    // An empty or one-brick selection counts as all the same class.
    for (uint32_t i = 1; i < m_Selection.GetCount(); ++i)
        if (m_Selection[i]->GetClassInfo() != m_Selection[0]->GetClassInfo())
            return false;
    return true;
}

// ---- Painting, moving, snapping, deleting -------------------------------------------------------------------

CBrickBase* CBrickLayoutEditorWindow::Insert() {
    CBrickLayout* round = GetEditedRound();
    const int32_t style = m_pPalette ? m_pPalette->GetCurrentStyleSheet() : -1;
    // A new brick needs a round and a palette style. Insert itself does not test writeability: its
    // callers here do that before calling it.
    if (!round || style < 0)
        return nullptr;
    CBrickStyleSheetArray& sheets = CBrickStyleSheetArray::Instance();
    CBrickStyleSheet* sheet = sheets.GetObject(uint32_t(style));
    CClassInfo* kind = sheet ? sheet->GetBrickClass() : nullptr;
    // The brick's class comes from the style sheet. A missing sheet, class or brick-typed object
    // returns null.
    CBrickBase* brick = kind ? TemplateSafeCast<CBrickBase>(kind->New(__FILE__, __LINE__)) : nullptr;
    if (!brick)
        return nullptr;
    brick->ResetToDefault();
    brick->UseThisStyleSheet(uint32_t(style));
    CPoint mouse;
    CMouse::Instance()->Read(&mouse);
    // The new brick lands at the mouse position less the paint offsets.
    brick->SetBrickPosition(CFPoint(float(mouse.x - kPaintOffsetX), float(mouse.y - kPaintOffsetY)));
    if (CBrickChangeArea* area = TemplateSafeCast<CBrickChangeArea>(brick)) {
        const int yellow = sheets.Find("PowerUpYellow");
        // A new change area whose target style is 0 is pointed at the "PowerUpYellow" style, when
        // that style exists.
        if (area->GetChangeToBrickStyle() == 0 && yellow >= 0)
            area->SetChangeToBrickStyle(uint32_t(yellow));
    }
    round->AddBrick(brick);
    // The refresh clears the selection, so callers select the returned brick themselves.
    Refresh(kRefreshClearSelection);
    return brick;
}

void CBrickLayoutEditorWindow::Delete() {
    // DeleteSelectedBricks does nothing on a read-only round, but the selection is cleared here
    // either way.
    DeleteSelectedBricks();
    Refresh(kRefreshClearSelection);
}

void CBrickLayoutEditorWindow::MoveSelectedBricks(int dx, int dy) {
    // A read-only round refuses the move. Nothing refreshes here: each caller refreshes after
    // moving.
    if (!m_Writeable) {
        RefuseEdit();
        return;
    }
    const CFPoint moved = CFPoint(float(dx), float(dy));
    const bool keepScriptPositions = CommandIsDown();
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
        CBrickBase* brick = m_Selection[i];
        const CFPoint& at = brick->GetBrickPosition();
        brick->SetBrickPosition(CFPoint(at.x + moved.x, at.y + moved.y));
        // With Alt held, each moved brick shifts its script positions back by the same motion, so
        // they keep their playfield places.
        if (keepScriptPositions) {
            CAdjustScriptPositions adjust(moved);
            brick->SearchPropertyTree(&adjust);
        }
    }
}

void CBrickLayoutEditorWindow::MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int dx, int dy, CPoint* remainder,
                                                                                   int distance) {
    // A negative distance means the palette's snap size.
    if (distance < 0)
        distance = GetSnapSize();
    const int reach = distance * distance;
    const CPlayfield* playfield = CPlayfield::Instance();
    const CSpriteList* bricks = playfield ? playfield->GetBrickList() : nullptr;
    // The still bricks' vertices on the playfield, rounded once, each brick's run with its bounds;
    // the pairs are then tried in the same order as brick by brick.
    CArrayPOD<CPoint> still;
    CArrayPOD<CRect> runs;                              // left, top, right, bottom of the run's points
    CArrayPOD<uint32_t> starts;
    // Only unselected bricks with a grid polygon count as targets, so a selected brick never snaps
    // to itself or to another selected one. Their vertices are rounded to playfield pixels.
    for (CSprite* other = bricks ? bricks->GetFirst() : nullptr; other; other = other->m_pNext) {
        CSpriteAI* ai = other->GetFirstAI();
        if (!ai || !ai->IsA(CBrickBase::SGetClassInfo()) || IsBrickSelected(static_cast<CBrickBase*>(ai)))
            continue;
        const CPolygon2D* target = static_cast<CBrickBase*>(ai)->GetGridPolygon();
        if (!target || !VertexCount(target))
            continue;
        const CFPoint Q = other->m_Position;
        // starts records where each brick's vertices begin. The trailing entry added after the
        // loop closes the last run, so the vertices of run r are starts[r] up to starts[r+1].
        starts.Add(still.GetCount());
        CRect bounds(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (uint32_t b = 0; b < VertexCount(target); ++b) {
            const CPoint B(RoundHalfAway(Q.x + target->GetPoint(b).x), RoundHalfAway(Q.y + target->GetPoint(b).y));
            still.Add(B);
            bounds.left = B.x < bounds.left ? B.x : bounds.left;
            bounds.top = B.y < bounds.top ? B.y : bounds.top;
            bounds.right = B.x > bounds.right ? B.x : bounds.right;
            bounds.bottom = B.y > bounds.bottom ? B.y : bounds.bottom;
        }
        runs.Add(bounds);
    }
    starts.Add(still.GetCount());
    // With no target bricks, no pair is tried and the motion is applied whole below. A selected
    // brick without an owner sprite is skipped.
    for (uint32_t i = 0; runs.GetCount() && i < m_Selection.GetCount(); ++i) {
        CBrickBase* moving = m_Selection[i];
        const CSprite* sprite = moving->GetOwnerSprite();
        const CPolygon2D* shape = sprite ? moving->GetGridPolygon() : nullptr;
        if (!shape)
            continue;
        const CFPoint P = sprite->m_Position;
        CArrayPOD<CPoint> moved;                        // the moving brick's vertices with the kept motion
        CRect reachable(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
        for (uint32_t a = 0; a < VertexCount(shape); ++a) {
            const CPoint A(RoundHalfAway(P.x + shape->GetPoint(a).x), RoundHalfAway(P.y + shape->GetPoint(a).y));
            moved.Add(A);
            const int x = A.x + remainder->x;
            const int y = A.y + remainder->y;
            reachable.left = x < reachable.left ? x : reachable.left;
            reachable.top = y < reachable.top ? y : reachable.top;
            reachable.right = x > reachable.right ? x : reachable.right;
            reachable.bottom = y > reachable.bottom ? y : reachable.bottom;
        }
        // The moving vertices, shifted by the kept remainder and widened by the reach, bound a
        // box. Target bricks whose vertices all lie outside it are skipped without testing pairs.
        reachable.InflateRect(distance, distance);
        for (uint32_t run = 0; run < runs.GetCount(); ++run) {
            const CRect& bounds = runs[run];
            if (bounds.right < reachable.left || bounds.left > reachable.right || bounds.bottom < reachable.top ||
                bounds.top > reachable.bottom)
                continue;                               // no vertex of this brick is in reach
            for (uint32_t a = 0; a < moved.GetCount(); ++a) {
                const CPoint& A = moved[a];
                for (uint32_t b = starts[run]; b < starts[run + 1]; ++b) {
                    const CPoint& B = still[b];
                    const int ex = A.x + remainder->x - B.x;
                    const int ey = A.y + remainder->y - B.y;
                    // The first pair within reach wins. The test adds the remainder but not this
                    // call's (dx, dy), and the selection moves by exactly B-A, so A lands on B.
                    if (ex * ex + ey * ey <= reach) {
                        const int sx = B.x - A.x;
                        const int sy = B.y - A.y;
                        MoveSelectedBricks(sx, sy);
                        // Whatever this call's motion did not cover is kept. For example, with a
                        // remainder of 0, dx of 3 and a snap of 2, the remainder becomes 1. At
                        // most one snap happens per call.
                        remainder->x += dx - sx;
                        remainder->y += dy - sy;
                        return;
                    }
                }
            }
        }
    }
    // With no vertex in reach, the new and kept motion are applied together and the remainder
    // empties.
    MoveSelectedBricks(dx + remainder->x, dy + remainder->y);
    *remainder = CPoint(0, 0);
}

bool CBrickLayoutEditorWindow::GetShouldSnap() const {
    // Snapping needs the palette with snap on, and no Shift held.
    return m_pPalette && m_pPalette->GetSnap() && !ShiftIsDown();
}

int CBrickLayoutEditorWindow::GetSnapSize() const {
    // Without a palette, the palette class's default snap distance applies.
    return m_pPalette ? m_pPalette->GetSnapDistance() : CJBrickToolPalette::kSnapDistance;
}

void CBrickLayoutEditorWindow::DeleteSelectedBricks() {
    CBrickLayout* round = GetEditedRound();
    // Nothing is deleted on a read-only round or with no round.
    if (!m_Writeable || !round)
        return;
    // Every round brick is detached from its sprite first, so no sprite still carries a brick
    // about to be freed.
    round->DetachBrickBaseAIFromAllSprites();
    CArrayPOD<CBrickBase*>& list = round->GetBrickArray();
    for (uint32_t i = 0; i < m_Selection.GetCount(); ++i) {
        CBrickBase* brick = m_Selection[i];
        const uint32_t at = list.Find(brick);
        // A selected brick missing from the round's array is skipped and stays in the selection.
        if (at == kArrayAbsent)
            continue;
        list.RemoveByIndex(at);
        if (m_pCurrentBrick == brick)
            m_pCurrentBrick = nullptr;
        NotifyObjectDeleted(brick);
        // The selection still holds the freed pointers. Every caller here follows with a refresh
        // that clears it.
        delete brick;
    }
}

// ---- Drawing ------------------------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::Draw(COffsetClippedProxyFrame* frame) {
    // The playfield's bricks are drawn by now: what this frame drew no brick of goes.
    m_pOutlines->Sweep();
    // Children draw first, then the custom tool. The band is drawn only when it has both width and
    // height, so a purely straight drag shows no box.
    CJWindow::Draw(frame);
    if (m_pCustomTool)
        m_pCustomTool->Draw(frame);
    if (IsMouseDragging() && m_BandStart.x != m_BandEnd.x && m_BandStart.y != m_BandEnd.y) {
        SetupOffsetAndClipForDrawingThisWindow(frame);
        const CRect& at = GetScreenRect();
        frame->Box(m_BandStart.x - at.left, m_BandStart.y - at.top, m_BandEnd.x - at.left, m_BandEnd.y - at.top,
                   CColor(255, 255, 255, 255));
    }
    // The thumbnail capture area is drawn last, over everything else.
    if (const CBrickLayout* round = GetEditedRound())
        round->ShowThumbnailCaptureArea(frame);
}

// ---- Menu commands ------------------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::TestPlayCurrentRound(bool withMarkers) {
    SelectBrick(nullptr, kSelectBrickReplace);
    CloseObjectPropertyEditor();
    // The index is read before Deactivate, because from then on no member of this window may be
    // used.
    const uint32_t round = GetEditedRoundIndex();
    Deactivate();                                       // this window is gone from here on
    if (CPlayfield* playfield = CPlayfield::Instance()) {
        playfield->StartNewGame(round, CPlayfieldGameServices::Get()->GetLastSelectedDifficulty(), false, true,
                                withMarkers, false);
        // The new game starts in test play with or without markers, and the cheat-used mark is
        // cleared.
        playfield->CheatUsed(false);
    }
}

void CBrickLayoutEditorWindow::DoExit() {
    SelectBrick(nullptr, kSelectBrickReplace);
    CloseObjectPropertyEditor();
    Deactivate();                                       // this window is gone from here on
    // The main menu opens only if the game object exists.
    if (pBrixelonTheGame)
        pBrixelonTheGame->ActivatMainMenu();
}

// The round is saved first: the round-set windows work on the files of the set.
void CBrickLayoutEditorWindow::DoEditRoundSet() {
    const uint32_t index = GetEditedRoundIndex();
    if (CObject* parent = ParentObjectForRound(index, GetEditedRound()))
        SaveObjectProperties(parent);
    OpenModalWindow(new CRoundSetEditorWindow(this), kWinPosCentered);
}

void CBrickLayoutEditorWindow::DoSelectRoundSet() {
    const uint32_t index = GetEditedRoundIndex();
    if (CObject* parent = ParentObjectForRound(index, GetEditedRound()))
        SaveObjectProperties(parent);
    CSelectRoundSetMenu* menu = new CSelectRoundSetMenu(this, true);
    // A set chosen: the editor opens again on its first round.
    menu->SetRoundChangedCommand(new CFunctionLParamCommand<unsigned int>(&CBrickLayoutEditorWindow::EditRound, 0u));
    OpenModalWindow(menu, kWinPosCentered);
}

void CBrickLayoutEditorWindow::DoLevelEditorQuickStart() {
    ShowTutorial("Editor", true);
}

void CBrickLayoutEditorWindow::DoLevelEditorDocumentation() {
    // The address comes from the channel configuration. An empty one opens nothing.
    CJString address;
    CChannelConfig::Instance().GetString("Level Editor Documentation URL", &address);
    if (!address.IsEmpty())
        OpenDocument(address.GetCharPtr());
}

void CBrickLayoutEditorWindow::DoGameDocumentation() {
    char folder[kMaxPathLength];
    if (!GetProgramPath(folder, sizeof(folder)))
        return;
    CJString path(folder);
    // A missing trailing slash is added, so "/games/brx" becomes "/games/brx/readme.htm". If the
    // program path cannot be read, nothing opens.
    if (path.IsEmpty() || path.GetCharPtr()[path.GetLen() - 1] != '/')
        path << "/";
    path << "readme.htm";
    OpenDocument(path.GetCharPtr());
}

// ---- The object editor link ---------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::CloseObjectPropertyEditor() {
    // Closing means destroying the one global object editor, if there is one.
    if (CObjectEditor* editor = CObjectEditor::m_pGlobalObjectEditor)
        editor->Destroy();
}

void CBrickLayoutEditorWindow::EditBrickProperties() {
    CloseObjectPropertyEditor();
    if (!m_pCurrentBrick)
        return;
    // The editor opens on the current brick, with the round's file object as its file object.
    CObjectEditor* editor =
        new CObjectEditor(this, m_pCurrentBrick, ParentObjectForRound(GetEditedRoundIndex(), GetEditedRound()), false);
    AddChild(editor, kWinPosKeep);
    ActivateChild(editor);
    editor->MoveWholeIntoParent();
}

void CBrickLayoutEditorWindow::UpdateObjectPropertyEditorToNewSelection() {
    // Only an open editor follows a new selection. Unlike EditBrickProperties, it reopens on the
    // selected brick with the round itself as the file object.
    if (!CObjectEditor::m_pGlobalObjectEditor)
        return;
    CloseObjectPropertyEditor();
    if (CBrickBase* brick = GetSelectedBrick()) {
        CObjectEditor* editor = new CObjectEditor(this, brick, GetEditedRound(), false);
        AddChild(editor, kWinPosKeep);
        ActivateChild(editor);
        editor->MoveWholeIntoParent();
    }
}

void CBrickLayoutEditorWindow::OPESelectObect(CObject* object, CObject* fileObject) {
    CloseObjectPropertyEditor();
    // The open editor always closes. A null object leaves none open.
    if (!object)
        return;
    CObjectEditor* editor = new CObjectEditor(this, object, fileObject, true);
    AddChildAsFirst(editor);
    editor->MoveWholeIntoParent();
}

void CBrickLayoutEditorWindow::OPERefreshObjectEditorDialog(CObject* object, CObject* fileObject) {
    // Refreshing is the same as selecting again: the editor is rebuilt on the object.
    OPESelectObect(object, fileObject);
}

// The bricks are laid again from their data, so a position or a look typed
// in shows at once; the round's name is shown again wherever it stands.
void CBrickLayoutEditorWindow::ObjectEdited(CObject* object) {
    Refresh(kRefreshKeepSelection);
    if (m_pPalette)
        m_pPalette->ShowRoundName();
    CPlayfield* playfield = CPlayfield::Instance();
    // The playfield shows the round's name again only when the edited object is the round itself.
    if (playfield && object && object == GetEditedRound())
        playfield->ShowRoundName();
}

// ---- Pickers and tools ----------------------------------------------------------------------------------------

void CBrickLayoutEditorWindow::EnterSelectMode(CJWindow* picker) {
    // In select mode the menu bar hides and the custom tool is dropped. A double click then goes
    // to the picker, and the wheel restyles nothing.
    HideMenu();
    SelectCustomTool(nullptr);
    m_pPicker = picker;
}

void CBrickLayoutEditorWindow::ExitSelectMode() {
    ShowMenu();
    m_pPicker = nullptr;
}

void CBrickLayoutEditorWindow::SelectCustomTool(CEditorTool* tool) {
    // Choosing the tool already active does nothing. The old tool is told 0 after the pointer is
    // cleared, and the new one is told 1 after it is set.
    if (tool == m_pCustomTool)
        return;
    if (CEditorTool* old = m_pCustomTool) {
        m_pCustomTool = nullptr;
        old->ActiveMessage(0);
    }
    m_pCustomTool = tool;
    if (tool)
        tool->ActiveMessage(1);
}

void CBrickLayoutEditorWindow::HideMenu() {
    if (m_pPalette)
        m_pPalette->HideMenuBar();
}

void CBrickLayoutEditorWindow::ShowMenu() {
    if (m_pPalette)
        m_pPalette->ShowMenuBar();
}

void CBrickLayoutEditorWindow::GenerateUniqueBrickName(CBrickBase* brick) {
    CBrickLayout* round = GetEditedRound();
    if (!brick || !round)
        return;
    // The round makes the name from the brick's prefix for automatic scripting names, unique
    // within the round. Without a brick or a round, nothing is named.
    const CJString name = round->GenerateUniqueBrickName(CJString(brick->GetPrefixForAutoScriptingName()));
    brick->SetScriptingName(name.GetCharPtr());
}
