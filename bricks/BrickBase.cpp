/*
 * Implements the behaviour every brick shares: its editable properties, its update, style sheet
 * lookup, hits, destruction, fuses and blasts, layout checksums, editor outlines, and a table of
 * each kind's traits. Initialize ties the brick to its layered sprite and has to run before
 * Update. Update starts the plug-ins once, runs them only while the round is live, then runs the
 * kind's UpdateBrick, its motion and the fuse count-down. WasHit and Destroy act on what the
 * virtual WasHitByHitter and DoDestroy return: 2 from a hit destroys the brick, while 2 from
 * DoDestroy refuses destruction. Style sheets are reached by index into a global array, with a
 * per-brick cache.
 */
#include "bricks/BrickBase.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <strings.h>

#include "bricks/BrickNameCache.h"
#include "bricks/ObjectDefaults.h"
#include "bricks/BrickServices.h"
#include "bricks/BrickStyleSheet.h"
#include "bricks/BrickStyleSheetArray.h"
#include "foundation/ByteOrder.h"
#include "foundation/FileBuf.h"
#include "foundation/TableMath.h"
#include "framework/LayeredSprite.h"
#include "framework/Polygon2D.h"
#include "framework/GeometryProperty.h"
#include "framework/Sprite.h"
#include "framework/SpriteGrid.h"
#include "framework/SpriteList.h"
#include "images/Color.h"
#include "images/FrameInterface.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"
#include "objects/StringProperty.h"
#include "playfield/HitterOfBricks.h"
#include "playfield/Playfield.h"

const char BrickString[] = "Brick";

// NaN gives 0, because both comparisons are false for it.
int sign(float value) {
    return value > 0.0f ? 1 : value < 0.0f ? -1 : 0;
}

namespace {
// The fixed step handed to plug-ins, so each Update is taken as one sixtieth of a second.
const float kStepSeconds        = 1.0f / 60.0f;
const float kExplosionRadiusX   = 40.0f;            // an explosive hitter's blast at scale 1
const float kExplosionRadiusY   = 24.0f;
// SetFuse uses this as the cap for any count of 100 frames or more.
const uint32_t kLongestFuse     = 99;               // steps
}

DEFINE_CLASS_INFO(CBrickBase, CSpriteAI, 0.0f, true)
void CBrickBase::AddProperties() {
    // Each property binds a name to a member through its offset, so moving or retyping a member
    // also means changing its entry here.
    AddProperty2(new CJStringProperty("Name", offsetof(CBrickBase, m_ScriptingName), sizeof(CJString),
                                      static_cast<CJString*>(nullptr), CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Spawned by Brick Layer", offsetof(CBrickBase, m_SpawnedByBrickLayer), sizeof(bool),
                                   nullptr, CProperty::kEditable, true, nullptr),
                 __FILE__, __LINE__);
    // This applies to the most recently added property, so it has to stay right after the "Spawned
    // by Brick Layer" entry.
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
    AddProperty2(new CPointPropertyTemplate<float>("Debug/Brick Position", offsetof(CBrickBase, m_BrickPosition),
                                                   sizeof(CFPoint), nullptr, CProperty::kEditable, 0.0f, 0.0f, nullptr),
                 __FILE__, __LINE__);
    // Read-only in the editor. UseThisStyleSheet is the checked way to change the index.
    AddProperty2(new CListProperty("Debug/Style Sheet", offsetof(CBrickBase, m_StyleSheetIndex), sizeof(uint32_t),
                                   nullptr, &CBrickStyleSheetArray::Instance(), CProperty::kReadOnly, nullptr, nullptr,
                                   false),
                 __FILE__, __LINE__);
    AddProperty2(new CObjectProperty("PlugIns", offsetof(CBrickBase, m_PlugIns), sizeof(CBrickPlugInSimultaneous),
                                     nullptr, CBrickPlugInSimultaneous::SGetClassInfo(), CProperty::kEditable),
                 __FILE__, __LINE__);
    GetLastProperty()->SetOmmitFromAsciiFileIfDefaultValue(true);
}

// The style cache starts empty, so the first GetBaseStyleSheet fetches the style from the array.
CBrickBase::CBrickBase()
    : CSpriteAI(1, 1), m_pOwnerSprite(nullptr), m_Velocity(0.0f, 0.0f), m_Fuse(0), m_Moving(false),
      m_PlugInsStarted(false), m_pStyleCache(nullptr), m_StyleCacheIndex(0), m_StyleCacheGeneration(0) {
    InitProperties();
    ResetThisLevelsProperties(this);
    // The name cache is emptied whenever a brick is made, and again in the destructor.
    BrickNameCache.Flush();
}

CBrickBase::~CBrickBase() {
    FreeProperties();
    BrickNameCache.Flush();
}

CClassInfo* CBrickBase::GetClassInfoForStyleSheet() const {
    return CBrickStyleSheet::SGetClassInfo();
}

// ---- Life --------------------------------------------------------------------------

void CBrickBase::Initialize(CLayeredSprite* sprite) {
    // Everything else reaches the sprite through this pointer, so it is set first.
    m_pOwnerSprite = sprite;
    m_Velocity = CFPoint(0.0f, 0.0f);
    m_Fuse = 0;
    m_Moving = false;
    sprite->SetAcceleration(0.0f, 0.0f);
    sprite->m_Velocity = CFPoint(0.0f, 0.0f);
    const CFPoint at = GetStartPositionInScreenSpace();
    sprite->SetPosition(at.x, at.y);
    // The brick is attached as the sprite's AI before InitializeBrick runs, so the kind sees a
    // placed and attached sprite. The plug-ins are attached last.
    sprite->AttachAI(this);
    // A style of the wrong class is tolerated here; rounds mend it when they are read.
    InitializeBrick();
    m_PlugIns.AttachToBrick(this);
}

// A brick that has no sprite counts as destroyed, so Destroy on a brick that was never initialized
// returns true and does nothing.
bool CBrickBase::IsDestroyed() const {
    return !m_pOwnerSprite || m_pOwnerSprite->IsDead();
}

CLayeredSprite* CBrickBase::GetLayeredSprite() const {
    return static_cast<CLayeredSprite*>(m_pOwnerSprite);
}

void CBrickBase::Update(CSprite* sprite, unsigned int time) {
    m_pOwnerSprite = sprite;
    // The plug-ins restart on the first Update, not in Initialize, and only once.
    if (!m_PlugInsStarted) {
        CBrickPlugIn::CRestartParams restart;
        m_PlugIns.RestartFromBegining(&restart);
        m_PlugInsStarted = true;
    }
    CPlayfield* playfield = CPlayfield::Instance();
    // Plug-ins and self-destruction run only when there is a playfield, the brick layer has
    // finished and the round is not over. Otherwise only UpdateBrick, the motion and the fuse run.
    if (playfield && !playfield->IsBrickLayerStillLaying() && !playfield->IsRoundComplete()) {
        CBrickPlugIn::CUpdateParams update = {kStepSeconds, 0};
        m_PlugIns.Update(&update);
        // A brick that was not laid is made visible on its first live update. The flag is then
        // set, so this happens only once.
        if (!m_SpawnedByBrickLayer) {
            m_SpawnedByBrickLayer = true;
            sprite->SetVisible(true);
        }
        CBrickPlugIn::CSelfDestructiveParams self = {0};
        m_PlugIns.DoSelfDestructiveBehavior(&self);
        // A plug-in that destroyed the brick ends the update here, before UpdateBrick or the fuse
        // can act on a dead brick.
        if (self.m_Destroyed)
            return;
    }
    UpdateBrick();
    ApplyVelocityAndApplyDrag(&m_Velocity);
    // A fuse of 0 means none. For example, SetFuse(0.5) gives 30, and the brick is destroyed on
    // the 30th Update after that.
    if (m_Fuse > 0 && --m_Fuse == 0)
        FuseExpired();
    UpdateNext(m_pOwnerSprite, time);
}

// The base brick draws only through its plug-ins.
void CBrickBase::Draw(CSprite*, CFrameInterface* frame) {
    CBrickPlugIn::CDrawParams params = {frame};
    m_PlugIns.Draw(&params);
}

// ---- Style -------------------------------------------------------------------------

CBrickStyleSheet* CBrickBase::GetBaseStyleSheet() const {
    // If the array is reloaded, its generation changes, so a stale pointer is fetched again even
    // when the index is unchanged. A null result is not kept as valid, so it is looked up again on
    // every call.
    const uint32_t generation = CBrickStyleSheetArray::GetGeneration();
    if (!m_pStyleCache || m_StyleCacheIndex != m_StyleSheetIndex || m_StyleCacheGeneration != generation) {
        m_pStyleCache = CBrickStyleSheetArray::Instance().GetObject(m_StyleSheetIndex);
        m_StyleCacheIndex = m_StyleSheetIndex;
        m_StyleCacheGeneration = generation;
    }
    return m_pStyleCache;
}

// A null style is rejected. The base brick accepts any CBrickStyleSheet, and kinds that override
// GetClassInfoForStyleSheet narrow this.
bool CBrickBase::CanUseThisStyleSheet(const CBrickStyleSheet* style) const {
    return style && style->IsA(GetClassInfoForStyleSheet());
}

bool CBrickBase::UseThisStyleSheet(uint32_t index) {
    // On rejection the current index is kept and false is returned.
    if (!CanUseThisStyleSheet(CBrickStyleSheetArray::Instance().GetObject(index)))
        return false;
    m_StyleSheetIndex = index;
    if (m_pOwnerSprite)
        m_pOwnerSprite->Moved();                    // the outline comes from the style
    return true;
}

CPolygon2D* CBrickBase::GetCollisionPolygon(CSprite*) {
    CBrickStyleSheet* style = GetBaseStyleSheet();
    return style ? &style->GetCollisionPolygon() : nullptr;
}

CPolygon2D* CBrickBase::GetGridPolygon() {
    CBrickStyleSheet* style = GetBaseStyleSheet();
    return style ? &style->GetGridPolygon() : nullptr;
}

// This edits the shared style sheet, not this brick alone.
void CBrickBase::SetCollisionPolygon(const CPolygon2D* polygon) {
    CBrickStyleSheet* style = GetBaseStyleSheet();
    if (!style || !polygon)
        return;
    style->GetCollisionPolygon() = *polygon;
    // The grid outline is a copy of the new outline, expanded by half a unit, so the collision
    // outline itself stays unexpanded.
    CPolygon2D grid(*polygon);
    grid.UniformExpand(0.5f);
    style->GetGridPolygon() = grid;
    // Every brick of the style now has this outline.
    if (CPlayfield* playfield = CPlayfield::Instance())
        if (CSpriteGrid* bricks = playfield->GetBrickList()->GetGrid())
            bricks->RefileAll();
}

// ---- Hits and destruction ----------------------------------------------------------

void CBrickBase::HitPaddle(CLayeredSprite*) {
    // SetFuse(0.01) yields 0 frames, which becomes a fuse of 1, so the brick is destroyed at the
    // end of its next Update. Obstacles ignore it.
    if (ShouldBeDestroyedIfHitByPlayerShip())
        SetFuse(0.01f);
}

namespace {
// Without a playfield this counts as not a menu round.
bool MenuRoundIsPlaying() {
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield && playfield->GetAMenuLevelIsPlaying();
}
}

// The plug-ins hear of the hit before the kind's own handler. Only 1 or 2 count as a hit, so a
// kind that returns 0 reports false.
bool CBrickBase::WasHit(CHitterOfBricks* hitter, const CFPoint& point) {
    CBrickHitByBallOrShotMessage message(hitter);
    m_PlugIns.HandleMessage(&message);
    const int result = WasHitByHitter(hitter, point);
    if (!MenuRoundIsPlaying())
        if (CBrickStyleSheet* style = GetBaseStyleSheet())
            CBrickGameServices::Get()->DisplayTutorial(style->GetHitTutorial(), false);
    // Destruction from a hit carries the hitter, so DoDestroy can see what struck the brick.
    if (result == 2) {
        CDestroyParams params = {hitter, 0};
        Destroy(&params);
    }
    return result == 1 || result == 2;
}

// Hitter strength accumulates, and a null hitter counts as 1. For example, strength 0.4 gives 0.4,
// 0.8 and then 1.2, which returns true and keeps 0.2 for the next time.
bool CBrickBase::AddPartialHit(const CHitterOfBricks* hitter) {
    m_PartialHits += hitter ? hitter->GetHitterStrength() : 1.0f;
    if (m_PartialHits < 1.0f)
        return false;
    m_PartialHits -= 1.0f;
    return true;
}

bool CBrickBase::Destroy(CDestroyParams* params) {
    if (IsDestroyed())
        return true;
    const int result = DoDestroy(params);
    // A refusal leaves the sprite alive and returns false.
    if (result == 2)
        return false;
    // The brick is flagged before anyone hears of it, so the destruction is
    // announced once: a plug-in that destroys its own brick again finds it
    // gone, and a kind that refuses (above) never has its plug-ins told.
    m_pOwnerSprite->MarkDead();
    CMessage destroyed(s_BrickDestroyedMessageID);
    m_PlugIns.HandleMessage(&destroyed);
    // Menu rounds score nothing, count nothing and show no tutorial. A null style scores 0, and
    // without a playfield no score is added but the count still goes up.
    if (!MenuRoundIsPlaying()) {
        CBrickStyleSheet* style = GetBaseStyleSheet();
        if (CPlayfield* playfield = CPlayfield::Instance())
            playfield->AddToScore(style ? style->GetScore() : 0);
        CBrickGameServices::Get()->AddBrickDestroyed();
        if (style)
            CBrickGameServices::Get()->DisplayTutorial(style->GetDestroyedTutorial(), false);
    }
    return true;
}

// Unlike Destroy, this sends no message to the plug-ins and adds no score. With scale 2, the blast
// radii are 80 by 48.
bool CBrickBase::DestroyAndExplodeNeighbors(float scale, float fuseSeconds) {
    if (IsDestroyed())
        return true;
    CDestroyParams params = {nullptr, 0};
    const int result = DoDestroy(&params);
    if (result == 2)
        return false;
    // The brick is marked dead before the blast, so ExplodeNeighbors skips it as already destroyed
    // instead of destroying it again.
    m_pOwnerSprite->MarkDead();
    // A result of 1 destroys the brick without a blast.
    if (result != 1)
        ExplodeNeighbors(kExplosionRadiusX * scale, kExplosionRadiusY * scale, fuseSeconds);
    return true;
}

void CBrickBase::ExplodeNeighbors(float radiusX, float radiusY, float fuseSeconds) {
    ExplodeNeighbors(m_pOwnerSprite, radiusX, radiusY, fuseSeconds);
}

void CBrickBase::ExplodeNeighbors(CSprite* centre, float radiusX, float radiusY, float fuseSeconds) {
    CPlayfield* playfield = CPlayfield::Instance();
    // A zero radiusY would divide by zero below, so no blast happens.
    if (!playfield || !centre || radiusY == 0.0f)
        return;
    const float stretch = radiusX / radiusY;
    // Only bricks whose position lies inside the ellipse's box can be inside it.
    const float reachX = FAbs(radiusX) + 1.0f, reachY = FAbs(radiusY) + 1.0f;
    const CFPoint& at = centre->m_Position;
    CSpriteListQuery nearby(playfield->GetBrickList(), CFRect(at.x - reachX, at.y - reachY, at.x + reachX, at.y + reachY));
    while (CSprite* sprite = nearby.Next()) {
        CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->m_pFirstAI);
        if (!brick || brick->IsDestroyed())
            continue;
        const float dx = centre->m_Position.x - sprite->m_Position.x;
        // Scaling dy by radiusX/radiusY turns the ellipse into a circle of radiusX. With 40 by 24,
        // a brick 20 above has dy 33.3, which gives 1111 and is inside 1600. A brick 30 above
        // gives 2500 and is outside.
        const float dy = (centre->m_Position.y - sprite->m_Position.y) * stretch;
        if (dx * dx + dy * dy > radiusX * radiusX)
            continue;
        // A zero fuse destroys at once. Any other value replaces whatever fuse the brick already
        // had.
        if (fuseSeconds == 0.0f) {
            CDestroyParams params = {nullptr, 0};
            brick->Destroy(&params);
        } else {
            brick->SetFuse(fuseSeconds);
        }
    }
}

void CBrickBase::SetFuse(float seconds) {
    if (IsAnIndestructibleObstacle())
        return;
    // The seconds are truncated to frames. For example, 0.01 gives 0, which becomes 1; 0.5 gives
    // 30; 2.0 gives 120, which is capped to 99.
    const uint32_t frames = uint32_t(seconds * 60.0f);
    m_Fuse = frames == 0 ? 1 : frames >= 100 ? kLongestFuse : frames;
}

void CBrickBase::FuseExpired() {
    CDestroyParams params = {nullptr, 0};
    Destroy(&params);
}

// ---- Layout ------------------------------------------------------------------------

CFPoint CBrickBase::GetStartPositionInScreenSpace() const {
    // The stored brick position is offset by the sprite offset constants to place the sprite on
    // screen.
    return CFPoint(m_BrickPosition.x + kSpriteOffsetX, m_BrickPosition.y + kSpriteOffsetY);
}

uint32_t CBrickBase::UpdateCRCForBrick(uint32_t crc) const {
    // Most significant byte first, whatever the machine's order, so layouts agree everywhere.
    unsigned char bytes[12];
    uint32_t x, y;
    // The floats are hashed by their bit pattern, so 0.0 and -0.0 give different checksums.
    // Changing the field order changes every layout's CRC.
    memcpy(&x, &m_BrickPosition.x, 4);
    memcpy(&y, &m_BrickPosition.y, 4);
    StoreBE32(bytes, x);
    StoreBE32(bytes + 4, y);
    StoreBE32(bytes + 8, m_StyleSheetIndex);
    return UpdateCRC32(crc, bytes, sizeof(bytes));
}

// ---- Editor ------------------------------------------------------------------------

void CBrickBase::EditorDrawPlugIns(CBrickBaseEditorDrawParams* params) {
    // The plug-ins are attached again before each editor draw, so they refer to this brick even if
    // Initialize has not run.
    m_PlugIns.AttachToBrick(this);
    CBrickPlugIn::CEditorDrawParams plugInParams = {params};
    m_PlugIns.EditorDraw(&plugInParams);
}

void CBrickBase::EditorDraw(CBrickBaseEditorDrawParams* params) {
    EditorDrawPlugIns(params);
    // The plug-ins draw even without a frame or sprite, but the outlines need both. An outline
    // keeper, when given, replaces the default outlines.
    if (!params->m_pFrame || !params->m_pSprite)
        return;
    if (params->m_pOutlineKeeper)
        params->m_pOutlineKeeper->DrawOutlines(this, params);
    else
        DrawEditorOutlines(params);
}

void CBrickBase::DrawEditorOutlines(CBrickBaseEditorDrawParams* params) {
    if (!params->m_pFrame || !params->m_pSprite)
        return;
    const CFPoint& at = params->m_pSprite->m_Position;
    if (const CPolygon2D* grid = GetGridPolygon()) {
        // An unselected brick shows only its dark green grid outline. A selected one also gets its
        // collision outline in red.
        const CColor colour = params->m_Selected ? CColor(0, 255, 0, 255) : CColor(0, 128, 0, 255);
        grid->Draw(params->m_pFrame, at.x, at.y, colour, false, 0);
        // A selected brick's outline is three pixels wide: the brighter green
        // alone is hard to tell from the dark one on a busy round.
        if (params->m_Selected) {
            static const float kBold[4][2] = {{-1.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, -1.0f}, {0.0f, 1.0f}};
            // Four one-pixel shifts plus the centred draw make five passes in all.
            for (const float* offset : kBold)
                grid->Draw(params->m_pFrame, at.x + offset[0], at.y + offset[1], colour, false, 0);
        }
    }
    if (params->m_Selected)
        if (const CPolygon2D* collision = GetCollisionPolygon(params->m_pSprite))
            collision->Draw(params->m_pFrame, at.x, at.y, CColor(155, 0, 0, 255), false, 0);
}

void CBrickBase::DrawArrow(CFrameInterface* frame, const CFPoint& from, const CFPoint& vector, const CColor& colour) {
    const CFPoint tip(from.x + vector.x, from.y + vector.y);
    frame->LineFloat(from.x, from.y, tip.x, tip.y, colour, 1.0f);
    // The two barbs are rotated by the vector's angle. For vector (10,0) the angle is 0, and they
    // end at the tip plus (-5,5) and plus (-5,-5), at 45 degrees back from the tip.
    float angle = std::atan2(vector.y, vector.x);
    if (angle < 0.0f)
        angle += 6.2831853f;
    const float c = std::cos(angle), s = std::sin(angle);
    const CFPoint strokes[2] = {{-5.0f, 5.0f}, {-5.0f, -5.0f}};
    for (const CFPoint& stroke : strokes)
        frame->LineFloat(tip.x, tip.y, tip.x + stroke.x * c - stroke.y * s, tip.y + stroke.x * s + stroke.y * c, colour,
                         1.0f);
}

// ---- The kinds' traits -------------------------------------------------------------

namespace {
// Single-letter macros keep the table's columns narrow. They are undefined right after it.
#define N kTraitNo
#define Y kTraitYes
#define P kTraitProperty
#define W kTraitAsWin
// One row per kind, giving its class name, friendly name and base class, then its trait columns.
// It is looked up by class name.
const CBrickTraits kTraits[] = {
    // kind                          friendly name            base                         Obs PreS Chg Pass Movable        Win Ship Shoot          Coll
    {"CBrickNormal",                "Normal",                "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             Y,  P,   W,             Y},
    {"CBrickOptional",              "Optional",              "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             N,  N,   W,             Y},
    {"CBrickNearlyIndestructible",  "Indestructible",        "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             N,  P,   W,             Y},
    {"CBrickShredder",              "Shredder",              "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             N,  P,   W,             Y},
    {"CBrickBallFactory",           "Ball Factory",          "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             N,  P,   W,             Y},
    {"CBrickFloatingBall",          "Floating Ball",         "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             N,  P,   W,             Y},
    {"CBrickTrappedBall",           "Trapped Ball",          "CBrickBase",                 N,  N,   N,  Y,   Y,             N,  N,   W,             N},
    {"CBrickBallDeflector",         "Ball Deflector",        "CBrickBase",                 Y,  Y,   N,  N,   Y,             N,  N,   W,             Y},
    {"CBrickSpeedChange",           "Speed Changer",         "CBrickBase",                 N,  Y,   N,  Y,   Y,             N,  N,   W,             N},
    {"CBrickTeleporter",            "Teleporter",            "CBrickBase",                 N,  N,   N,  Y,   Y,             N,  N,   W,             N},
    {"CBrickNudge",                 "Nudge",                 "CBrickBasicDestructible",    N,  N,   Y,  N,   kTraitNoPush,  N,  P,   W,             Y},
    {"CBrickRail",                  "Rail Brick",            "CBrickBasicDestructible",    N,  N,   Y,  N,   kTraitByState, Y,  P,   W,             Y},
    {"CBrickMagnetic",              "Magnetic Brick",        "CBrickBasicDestructible",    N,  N,   Y,  N,   kTraitByState, Y,  P,   W,             Y},
    {"CBrickNHitSide",              "N Hit Side",            "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             Y,  P,   kTraitBySide,  Y},
    {"CBrickSwitch",                "Switch",                "CBrickBase",                 Y,  Y,   N,  N,   Y,             N,  N,   W,             Y},
    {"CBrickPowerup",               "Power-Up",              "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             Y,  P,   W,             Y},
    {"CBrickCoin",                  "Coin",                  "CBrickBase",                 N,  N,   N,  Y,   Y,             N,  N,   W,             N},
    {"CBrickExploder",              "Exploder",              "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             Y,  P,   W,             Y},
    {"CBrickConcussion",            "Concussion Wave Brick", "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             Y,  P,   W,             Y},
    {"CBrickOnOff",                 "On/Off Detonator",      "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             Y,  P,   W,             Y},
    {"CBrickFactory",               "Factory",               "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             N,  P,   W,             Y},
    {"CBrickFactoryShutdown",       "Factory Shutdown",      "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             N,  P,   W,             Y},
    {"CBrickSplitN",                "Splitter",              "CBrickBase",                 N,  N,   N,  N,   Y,             Y,  N,   W,             Y},
    {"CBrickChangeArea",            "Change Area",           "CBrickBasicDestructible",    N,  N,   Y,  N,   Y,             Y,  P,   W,             Y},
    {"CBrickStarfishGoal",          "Starfish Goal",         "CBrickBasicDestructible",    N,  Y,   Y,  N,   Y,             Y,  P,   N,             Y},
    {"CBrickPathPolygon",           "Path Polygon",          "CBrickBase",                 N,  Y,   N,  Y,   Y,             N,  N,   W,             N},
    {"CBrickPositionMarker",        "Position Marker",       "CBrickBase",                 N,  Y,   N,  Y,   Y,             N,  N,   W,             N},
};
#undef N
#undef Y
#undef P
#undef W
}

// The match ignores case and the first match wins. A null or unknown name returns null.
const CBrickTraits* FindBrickTraits(const char* className) {
    for (const CBrickTraits& traits : kTraits)
        if (className && strcasecmp(traits.m_pClassName, className) == 0)
            return &traits;
    return nullptr;
}

// The count comes from the array's size, so adding a row needs no other change.
uint32_t GetBrickTraitsCount()                  { return uint32_t(sizeof(kTraits) / sizeof(kTraits[0])); }
const CBrickTraits& GetBrickTraits(uint32_t i)  { return kTraits[i]; }

// ---- Missiles' claims --------------------------------------------------------------

CIntProperty* CBrickBase::GetTargetedByCountProperty() {
    // The property is created once, on the first call, and shared by every brick.
    static CIntProperty* s_pProperty = new CIntProperty("Targeted By Count", 0, sizeof(int), nullptr,
                                                        CProperty::kEditable, 0, nullptr, 0, 0);
    return s_pProperty;
}

// This static registration calls the getter at startup and attaches the property to CBrickBase's
// class info.
static CAutoRegisterDynamicProperty s_RegisterTargetedByCount(CBrickBase::GetTargetedByCountProperty(),
                                                              CBrickBase::SGetClassInfo(), 0,
                                                              "How many missiles aim at this brick");

// The count lives in the dynamic property, not in a member field.
int CBrickBase::GetTargetedByCount() const {
    return GetTargetedByCountProperty()->GetValue(this);
}

void CBrickBase::AddToTargetedByCount(int change) {
    CIntProperty* count = GetTargetedByCountProperty();
    // This is a read-modify-write of the stored count, so a negative change lowers it.
    count->SetValue(this, count->GetValue(this) + change);
}
