// The ship's electric arcs: the links between hull and shield, the catcher's
// field and the arcs' own demo block.

#include "playfield/PlayerAI.h"

#include <cmath>

#include "foundation/Rand.h"
#include "foundation/TableMath.h"
#include "framework/DemoStreamHost.h"
#include "framework/LayeredSprite.h"
#include "framework/SpriteList.h"
#include "images/Color.h"
#include "images/FrameInterface.h"
#include "objects/NetworkMessageStream.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "playfield/BallAI.h"
#include "playfield/BallPlugInKinds.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpBombBall.h"
#include "sound/Sound.h"

namespace {

const float kTwoPi              = 6.2831855f;
const float kHalfPi             = 1.5707964f;
const float kCatcherReachSqrd   = 8100.0f;      // 90 pixels from the ship
const float kAnchorRise         = 16.0f;        // the shield's anchors sit this far above its centre
const float kSegmentMin         = 5.0f;         // a segment shorter than 5 to 9 pixels is drawn straight
const int kStreamMin            = -110;         // recorded points, a margin around the screen
const int kStreamMax            = 910;

const CColor& ElectricColour() {
    static const CColor colour(140, 140, 255, 255);
    return colour;
}

CBlockReaderFunction ElectricityBlockReader("!DrawElecticityFromStream", 3, &DrawElecticityFromStream);

// The arcs' own generator. A demo's recording and its replay draw the same arcs
// in the same order, so seeded alike at both starts they flicker alike, however
// the rest of the drawing has used LocalRand in between.
CRand& ArcRand() {
    static CRand rand;
    return rand;
}

// As the block keeps a point: each coordinate rounded half away from zero into the range.
float AsRecorded(float value) {
    const float rounded = value < 0.0f ? -std::floor(0.5f - value) : std::floor(value + 0.5f);
    return rounded < float(kStreamMin) ? float(kStreamMin) : rounded > float(kStreamMax) ? float(kStreamMax) : rounded;
}

}  // namespace

void SeedElectricityArcs(uint32_t seed) {
    ArcRand().Seed(seed);
}

void DrawElecticity(CFrameInterface* target, CFPoint* from, CFPoint* to, const CColor& colour, unsigned int bolts) {
    if (CNetworkMessageStream* stream = GetDemoRecordingStream()) {
        stream->WriteBlockBegin(&ElectricityBlockReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
        stream->WriteBits(colour.Get16(), 16);
        stream->WriteIntAsBits(int(bolts), 1, 5);
        stream->WriteAsIntigerBits(from, kStreamMin, kStreamMax, 0, 0);
        stream->WriteAsIntigerBits(to, kStreamMin, kStreamMax, 0, 0);
    }
    if (!target)
        return;
    // Drawn in the colour and between the points the block keeps, so that a replay draws what was seen.
    CColor drawn(0, 0, 0, 255);
    drawn.SetFrom16Bit(uint16_t(colour.Get16()));
    CFPoint start(AsRecorded(from->x), AsRecorded(from->y));
    CFPoint end(AsRecorded(to->x), AsRecorded(to->y));
    from = &start;
    to = &end;
    const CFPoint d = *to - *from;
    const float length = MMSqrt(d.x * d.x + d.y * d.y);
    float angle = d.GetAngle0To2PIFast() + kHalfPi;
    if (angle > kTwoPi)
        angle -= kTwoPi;
    CFPoint normal(MMCos(angle), MMSin(angle));
    for (unsigned int bolt = 0; bolt < bolts; ++bolt)
        DrawSegment(target, from, to, &normal, length, drawn);
}

void DrawSegment(CFrameInterface* target, CFPoint* from, CFPoint* to, CFPoint* normal, float length,
                 const CColor& colour) {
    const float threshold = kSegmentMin + float(ArcRand().Rand(5u));
    if (length < threshold) {
        target->LineFloat(from, to, colour, 1.0f);
        return;
    }
    // The midpoint moves along the whole arc's normal; halves inherit half the nominal length.
    CFPoint middle = *from + (*to - *from) * 0.5f;
    const uint32_t k = ArcRand().Rand(uint32_t(RoundSpriteCoordinate(length)));
    middle = middle + *normal * (0.5f * length - float(k));
    DrawSegment(target, from, &middle, normal, 0.5f * length, colour);
    DrawSegment(target, &middle, to, normal, 0.5f * length, colour);
}

void DrawElecticityFromStream(const CNetworkMessageStream* stream) {
    CColor colour(0, 0, 0, 255);
    colour.SetFrom16Bit(uint16_t(stream->ReadBits(16)));
    const unsigned int bolts = unsigned(stream->ReadIntAsBits(1, 5));
    CFPoint from, to;
    stream->ReadAsIntigerBits(&from, kStreamMin, kStreamMax, 0, 0);
    stream->ReadAsIntigerBits(&to, kStreamMin, kStreamMax, 0, 0);
    if (CFrameInterface* surface = GetDemoPlaybackSurface())
        DrawElecticity(surface, &from, &to, colour, bolts);
}

void CPlayerAI::Draw(CSprite* sprite, CFrameInterface* target) {
    CLayeredSprite* ship = static_cast<CLayeredSprite*>(sprite);
    DrawCatcher(ship, target);
    DrawBombBall(ship, target);
    DrawShieldLinkage(ship, target);
}

void CPlayerAI::DrawCatcher(CLayeredSprite* ship, CFrameInterface* target) {
    if (!m_BallCatcherOn) {
        if (m_pCanCatchLoop && m_pCanCatchLoop->GetPlaying())
            m_pCanCatchLoop->Stop();
        if (m_pHoldLoop && m_pHoldLoop->GetPlaying())
            m_pHoldLoop->Stop();
        return;
    }
    const CFPoint shield = GetShieldPosition(ship);
    const float a = float(ShieldLinkageAnchorX(m_ShieldSize));
    CFPoint left(shield.x - a, shield.y - kAnchorRise);
    CFPoint right(shield.x + a, shield.y - kAnchorRise);
    bool near = false;
    CPlayfield* playfield = CPlayfield::Instance();
    for (CSprite* ball = playfield ? playfield->GetBallList()->GetFirst() : nullptr; ball; ball = ball->m_pNext) {
        if (ball->GetDistSqrdTo(ship) >= kCatcherReachSqrd)
            continue;
        near = true;
        CFPoint at = ball->m_Position;
        DrawElecticity(target, &left, &at, ElectricColour(), 2);
        DrawElecticity(target, &right, &at, ElectricColour(), 2);
    }
    // The field hums while it waits and crackles while a ball is near.
    CSound* quiet = near ? m_pCanCatchLoop : m_pHoldLoop;
    CSound* loud = near ? m_pHoldLoop : m_pCanCatchLoop;
    if (quiet)
        quiet->Stop();
    if (loud && !loud->GetPlaying())
        loud->Play(0);
    if (!near)
        DrawElecticity(target, &left, &right, ElectricColour(), 4);
}

void CPlayerAI::DrawBombBall(CLayeredSprite* ship, CFrameInterface* target) {
    const CPowerUpBombBall* charger = GetBombBallCharger();
    CPlayfield* playfield = CPlayfield::Instance();
    if (!charger || !playfield)
        return;
    const CPoint& offset = charger->GetShipOverlayPosition();
    CFPoint at = (ship->GetNumLayers() > kShipShield ? GetShieldPosition(ship) : ship->m_Position) +
                 CFPoint(float(offset.x), float(offset.y));
    const uint32_t overlay = charger->GetChargerOverlayForShip();
    CSequence* sequence = overlay && overlay < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(overlay)
                                                                                 : nullptr;
    if (CFrame* frame = sequence ? sequence->GetpFrameAmbientAnimation() : nullptr)
        target->Blit(frame, RoundSpriteCoordinate(at.x), RoundSpriteCoordinate(at.y), sequence->GetBlitType());
    // Arcs reach out to the bomb balls near the ship that wait for a charge.
    const float reach = charger->GetChargingEffectLength();
    for (CSprite* ball = playfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext) {
        CBallAI* ai = TemplateSafeCast<CBallAI>(ball->GetFirstAI());
        const CBallPlugInBombBall* bomb =
            ai ? static_cast<const CBallPlugInBombBall*>(ai->HasPlugIn(CBallPlugInBombBall::SGetClassInfo())) : nullptr;
        if (!bomb || bomb->IsCharged() || ball->GetDistSqrdTo(ship) >= reach * reach)
            continue;
        CFPoint to = ball->m_Position;
        DrawElecticity(target, &at, &to, charger->GetChargingEffectColor(), charger->GetChargingEffectLines());
    }
}

void CPlayerAI::DrawShieldLinkage(CLayeredSprite* ship, CFrameInterface* target) {
    const CFPoint shield = GetShieldPosition(ship);
    const float a = float(ShieldLinkageAnchorX(m_ShieldSize));
    for (float side = -1.0f; side <= 1.0f; side += 2.0f) {
        CFPoint hull(ship->m_Position.x + 12.0f * side, ship->m_Position.y - 10.0f);
        CFPoint anchor(shield.x + side * a, shield.y - kAnchorRise);
        DrawElecticity(target, &hull, &anchor, ElectricColour(), 1);
    }
}
