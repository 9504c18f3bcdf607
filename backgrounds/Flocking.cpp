/*
 * Steps and draws a flock of boids for a background theme. CFlockingSimulationAI owns one
 * CFlockingSimulation and decides once, when attached, whether it runs. After that, each game
 * update steps the flock by a fixed time and draws it, while the editor steps and draws it in any
 * case. CFlockingSimulation holds the boids and the editable settings, and its Num Boids and
 * Velocity setters rebuild the flock from local randomness. Each boid's Update gathers its visible
 * neighbours into one shared scratch array, builds a desired heading from them and from the centre
 * and bottom limits, turns toward it by at most the turning rate, and moves at its own speed.
 */
#include "backgrounds/Flocking.h"

#include <cmath>
#include <cstddef>

#include "drawing/ScreenFrame.h"
#include "foundation/Rand.h"
#include "foundation/TableMath.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"
#include "objects/FloatProperty.h"
#include "objects/Formula.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/PointProperty.h"

// The fixed perception reach and half cone used by IsWithinPerception and FindCloseBoids. They do
// not depend on the editable Boid Perception Distance, which only sizes the too-close distance.
const float m_MaxPerceptionSquared   = 2500.0f;
const float m_MaxPerceptoinHalfAngle = 1.832596f;

namespace {

// A full turn, used for random headings and to keep m_Heading in [0, 2 pi).
constexpr float kTwoPi      = 6.2831855f;
constexpr float kWrapTwoPi  = 6.2831860f;           // the bearings' wrap, a hair over 2 pi
constexpr float kWrapPi     = 3.1415930f;
// 1/(2 pi): turns a heading in radians into a fraction of a turn when picking a rotation frame.
constexpr float kTurnsPerRadian = 0.15915494f;
// What ScreenHeight answers until a video mode exists.
constexpr uint32_t kDefaultScreenHeight = 600;
// cos(1.832596)^2: a boid behind the heading is seen while the squared cosine
// of its bearing is under this; near it the arc tangent decides.
constexpr float kConeEdgeCosineSquared = 0.066987298f;
// The band around the cone's edge, relative to the squared distance: an excess inside 1% of it is
// tested again with the arc tangent.
constexpr float kConeEdgeMargin = 0.01f;

// Into [-pi, pi] for bearings and turns.
float WrapAngle(float a) {
    // Adds or subtracts one wrap only, so the input must be within one extra turn of the range. A
    // difference of two headings in [0, 2 pi) always is; for example, 5.0 becomes 5.0 - 6.283186 =
    // -1.283186.
    if (a > kWrapPi)
        a -= kWrapTwoPi;
    else if (a < -kWrapPi)
        a += kWrapTwoPi;
    return a;
}

// A zero vector stays zero.
CFPoint Unit(CFPoint v) {
    // Scales to length 1 so each steering rule weighs the same in the sum Update builds; for
    // example, (3, 4) becomes (0.6, 0.8).
    const float length = sqrtf(v.x * v.x + v.y * v.y);
    if (length > 0.0f)
        v.Set(v.x / length, v.y / length);
    return v;
}

// The neighbours of the boid being stepped. One array serves every flock for
// the whole run, so a step allocates nothing once it has grown to the largest
// neighbourhood; flocks step one after another on the game thread only.
CArrayPOD<const CBoid*>& Neighbours() {
    // Allocated on first use and never freed, so it outlives every flock.
    static CArrayPOD<const CBoid*>* s_pNeighbours = new CArrayPOD<const CBoid*>;
    return *s_pNeighbours;
}

// The screen height, read once a video mode exists; the game's 600 before.
uint32_t ScreenHeight() {
    // Zero means not read yet. Once a nonzero height has been read it is kept, so a later change
    // of video mode is not seen.
    static uint32_t s_Height = 0;
    if (!s_Height && CScreenFrame::IsInitialized())
        s_Height = CScreenFrame::Instance()->GetHeight();
    return s_Height ? s_Height : kDefaultScreenHeight;
}

}  // namespace

// ---------------------------------------------------------------------------
// CBoid

bool CBoid::IsWithinPerception(const CBoid& other) const {
    // The distance is tested first, so the arc tangent is paid only for boids in reach. With
    // heading 0, a boid straight behind has a bearing of about pi, which is over 1.832596, so it
    // is unseen.
    const float dx = other.x - x, dy = other.y - y;
    if (dx * dx + dy * dy >= m_MaxPerceptionSquared)
        return false;
    const float bearing = WrapAngle(MMATan2(dy, dx) - m_Heading);
    return fabsf(bearing) < m_MaxPerceptoinHalfAngle;
}

void CBoid::FindCloseBoids(const CArrayPOD<CBoid>& boids, CArrayPOD<const CBoid*>* close) const {
    // The view cone by the cosine of the bearing, from one sine and cosine of
    // the heading instead of an arc tangent per boid in reach; only a bearing
    // within about a degree of the cone's edge, where the tables' rounding
    // could decide, is measured as IsWithinPerception measures it.
    const float hx = MMCos(m_Heading), hy = MMSin(m_Heading);
    // Cleared first so the scratch array never carries the previous boid's neighbours.
    close->SetNumItems(0);
    close->GrowToSize(boids.GetCount());                // room for all: no growth check per boid
    const CBoid** out = close->GetItems();
    uint32_t count = 0;
    // Whether a boid is in reach is a coin toss to the processor: the tests are
    // combined without branches, and every boid is written, counted only when seen.
    for (const CBoid& other : boids) {
        const float dx = other.x - x, dy = other.y - y;
        const float squared = dx * dx + dy * dy;
        // along is the distance times the cosine of the bearing. Comparing its square with the
        // edge's cosine squared times the squared distance tests the cone without a square root.
        // With heading 0 and the other boid at (-10, 1): along is -10 and excess is 100 - 0.067 *
        // 101, about 93.2, so the boid is unseen.
        const float along = dx * hx + dy * hy;
        const float excess = along * along - kConeEdgeCosineSquared * squared;   // behind: seen while below 0
        const uint32_t elsewhere = uint32_t(dx != 0.0f) | uint32_t(dy != 0.0f);   // the same point is unseen
        const uint32_t inReach = uint32_t(squared < m_MaxPerceptionSquared) & elsewhere;
        const uint32_t ahead = uint32_t(along >= 0.0f);
        // Ahead means a bearing within 90 degrees, which is always inside the 105-degree cone.
        // Behind, the cosine squared must stay under the edge value.
        uint32_t seen = ahead | uint32_t(excess < 0.0f);
        if (inReach & ~ahead & uint32_t(fabsf(excess) < kConeEdgeMargin * squared))
            seen = IsWithinPerception(other);           // near the cone's edge: as the tables measure it
        // Each boid's pointer is written, but the count advances only for a boid in reach and
        // seen, so an unseen one is overwritten by the next.
        out[count] = &other;
        count += inReach & seen;
    }
    close->SetNumItems(count);
}

// Update calls this only with a non-empty list, because the count is the divisor.
CFPoint CBoid::GetAveragePositionOfOthers(const CArrayPOD<const CBoid*>& close) const {
    CFPoint sum(0.0f, 0.0f);
    for (const CBoid* other : close)
        sum += CFPoint(other->x, other->y);
    const float n = float(close.GetCount());
    return CFPoint(sum.x / n, sum.y / n);
}

// Starting best at the limit means only boids strictly closer than the too-close distance qualify,
// and a tie keeps the earlier boid. With a limit of 100 (10 px) and boids at squared distances 64
// and 36, the one at 36 is chosen.
bool CBoid::GetDelteToClosestBoid(const CArrayPOD<const CBoid*>& close, float limitSquared, CFPoint* delta) const {
    float best = limitSquared;
    const CBoid* nearest = nullptr;
    for (const CBoid* other : close) {
        const float dx = other->x - x, dy = other->y - y;
        const float squared = dx * dx + dy * dy;
        if (squared < best) {
            best = squared;
            nearest = other;
        }
    }
    if (nearest)
        delta->Set(nearest->x - x, nearest->y - y);
    return nearest != nullptr;
}

// Update calls this only when there are neighbours. The headings are averaged as plain numbers in
// [0, 2 pi).
float CBoid::GetAverageAngleOfCloseBoids(const CArrayPOD<const CBoid*>& close) const {
    float sum = 0.0f;
    for (const CBoid* other : close)
        sum += other->m_Heading;
    return sum / float(close.GetCount());
}

// When the boid is strictly farther than the reach, this replaces the flock rules' heading with
// one pointing straight at the centre. Update calls it after those rules so that it wins.
void CBoid::StayNearCenter(const CFlockingSimulation& sim) {
    const float dx = float(sim.GetCenterPosition().x) - x, dy = float(sim.GetCenterPosition().y) - y;
    const float reach = sim.GetMaxDistFromCenter();
    if (dx * dx + dy * dy > reach * reach)
        m_DesiredHeading = MMATan2(dy, dx);
}

// The margin is unsigned, so a margin larger than the height falls back to the full height. With
// height 600 and margin 100 the limit is 500, and a boid at y 520 turns to face straight up (y
// runs downward). This runs last, so it overrides the centre rule.
void CBoid::StayAboveBottom(const CFlockingSimulation& sim) {
    const uint32_t height = ScreenHeight();
    const uint32_t margin = sim.GetMinDistanceFromBottom();
    const float limit = float(margin > height ? height : height - margin);
    if (y > limit)
        m_DesiredHeading = MMATan2(-1.0f, 0.0f);       // straight up
}

void CBoid::Update(float seconds, const CArrayPOD<CBoid>& boids, const CFlockingSimulation& sim) {
    // The pointers in this scratch array point into boids and are used only within this call.
    CArrayPOD<const CBoid*>& close = Neighbours();
    FindCloseBoids(boids, &close);
    // With neighbours, steer is the unit vector toward their mean position, or the unit vector
    // away from the nearest when one is too close, plus the unit vector of their mean heading.
    if (close.GetCount()) {
        const CFPoint mean = GetAveragePositionOfOthers(close);
        CFPoint steer = Unit(CFPoint(mean.x - x, mean.y - y));
        // For example, perception 20 and ratio 0.5 give 10 pixels, compared squared as 100.
        const float tooClose = sim.GetBoidPerceptionDistance() * sim.GetTooCloseRatio();
        CFPoint toNearest;
        if (GetDelteToClosestBoid(close, tooClose * tooClose, &toNearest))
            steer = Unit(CFPoint(-toNearest.x, -toNearest.y));
        const float heading = GetAverageAngleOfCloseBoids(close);
        steer += CFPoint(MMCos(heading), MMSin(heading));
        // A zero sum, with opposite units cancelling, leaves the desired heading equal to the
        // current heading, because the previous step reset it.
        if (steer.x != 0.0f || steer.y != 0.0f)
            m_DesiredHeading = MMATan2(steer.y, steer.x);
    } else {
        // Alone, the boid picks a fresh random heading every step, and the turning limit keeps it
        // from snapping there.
        m_DesiredHeading = CRand::GetLocalRand().Rand(0.0f, kTwoPi);
    }
    StayNearCenter(sim);
    StayAboveBottom(sim);

    // For example, a rate of 2 pi with 1/90 s allows about 0.0698 radians, or 4 degrees, per step.
    const float most = sim.GetTurningRate() * seconds;
    float turn = WrapAngle(m_DesiredHeading - m_Heading);
    if (turn > most)
        turn = most;
    else if (turn < -most)
        turn = -most;
    m_Heading += turn;
    // Keeps the heading in [0, 2 pi) for GetFrameIndexForHeading and for the next WrapAngle.
    if (m_Heading < 0.0f)
        m_Heading += kTwoPi;
    else if (m_Heading >= kTwoPi)
        m_Heading -= kTwoPi;
    // Reset so that a step which sets no desired heading goes straight on.
    m_DesiredHeading = m_Heading;

    // Each boid keeps the speed drawn in Initialize; only its direction changes.
    const float step = m_Speed * seconds;
    x += MMCos(m_Heading) * step;
    y += MMSin(m_Heading) * step;
}

// ---------------------------------------------------------------------------
// CFlockingSimulation

DEFINE_CLASS_INFO(CFlockingSimulation, CObject, 1.0f, false)
void CFlockingSimulation::AddProperties() {
    // Editing Num Boids or Velocity goes through setters that rebuild the flock, while Sequence's
    // setter only stores the index.
    typedef CFlockingSimulation C;
    typedef CTemplateValueProperty<float> CFloat;
    AddProperty2(new CListProperty("Sequence", offsetof(C, m_Sequence), sizeof(unsigned int), nullptr,
                                   &DefaultSequenceList, CProperty::kEditable, nullptr,
                                   static_cast<CListPropertyABC::CSetter>(&C::SetSequenceIndex), false),
                 __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Num Boids", offsetof(C, m_NumBoids), sizeof(unsigned int), nullptr,
                                   CProperty::kEditable, 20, static_cast<CUintProperty::CSetter>(&C::SetNumBoids), 0,
                                   0),
                 __FILE__, __LINE__);
    AddProperty2(new CPointProperty("Center Position", offsetof(C, m_CenterPosition), sizeof(CPoint), nullptr,
                                    CProperty::kEditable, 400, 300, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Max Dist From Center", "Pixels", offsetof(C, m_MaxDistFromCenter), sizeof(float), nullptr,
                            CProperty::kEditable, 300.0f, nullptr, 0.0f, 1000.0f, 10.0f),
                 __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Min Distance From Bottom", "Pixels", offsetof(C, m_MinDistanceFromBottom),
                                   sizeof(unsigned int), nullptr, CProperty::kEditable, 100, nullptr, 0, 0),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Velocity", "Pixels/Sec", offsetof(C, m_Velocity), sizeof(float), nullptr,
                            CProperty::kEditable, 125.0f, static_cast<CFloat::CSetter>(&C::SetBoidVelocity), 0.0f,
                            1000.0f, 1.0f),
                 __FILE__, __LINE__);
    AddProperty2(new CFloat("Boid Perception Distance", "Pixels", offsetof(C, m_BoidPerceptionDistance), sizeof(float),
                            nullptr, CProperty::kEditable, 20.0f, nullptr, 0.0f, 100.0f, 0.5f),
                 __FILE__, __LINE__);
    CFloat* ratio = new CFloat("Too Close Ratio", "Ratio", offsetof(C, m_TooCloseRatio), sizeof(float), nullptr,
                               CProperty::kEditable, 0.5f, nullptr, 0.0f, 0.8f, 1.0f);
    // Stored as a fraction and shown as a percentage in the editor.
    ratio->SetDisplayFormula(&WholesToPercentageFormula, "Percent");
    AddProperty2(ratio, __FILE__, __LINE__);
    CFloat* turning = new CFloat("Turning Rate", "Radians", offsetof(C, m_TurningRate), sizeof(float), nullptr,
                                 CProperty::kEditable, kTwoPi, nullptr, 0.0f, 31.415928f, 1.0f);
    // Stored in radians per second and shown in degrees.
    turning->SetDisplayFormula(&RadToDegFormula, "Degrees");
    AddProperty2(turning, __FILE__, __LINE__);
}

// After the properties are set up, Initialize builds the first flock from the member values, so a
// new simulation has boids before any setter runs.
CFlockingSimulation::CFlockingSimulation() : m_CenterPosition(400, 300) {
    InitProperties();
    ResetToDefault();
    Initialize(m_NumBoids, m_CenterPosition, m_MaxDistFromCenter, m_Velocity, m_BoidPerceptionDistance,
               m_TooCloseRatio, m_TurningRate);
}

void CFlockingSimulation::Initialize(unsigned int numBoids, const CPoint& centre, float maxDistFromCentre,
                                     float velocity, float perception, float tooCloseRatio, float turningRate) {
    // The count comes from theme files: a damaged one must not ask for gigabytes.
    if (numBoids > kMaxBoids)
        numBoids = kMaxBoids;
    m_NumBoids = numBoids;
    m_CenterPosition = centre;
    m_MaxDistFromCenter = maxDistFromCentre;
    m_Velocity = velocity;
    m_BoidPerceptionDistance = perception;
    m_TooCloseRatio = tooCloseRatio;
    m_TurningRate = turningRate;
    // Emptied and grown once to the full count, so the Adds below do not reallocate.
    m_Boids.SetNumItems(0);
    m_Boids.GrowToSize(numBoids);
    CRand& rand = CRand::GetLocalRand();
    for (unsigned int i = 0; i < numBoids; ++i) {
        // Each boid is placed at a random angle and radius around the centre. For example, a = 0
        // and r = 300 around (400, 300) place it at (700, 300).
        const float a = rand.Rand(0.0f, kTwoPi);
        const float r = rand.Rand(0.0f, maxDistFromCentre);
        CBoid boid;
        boid.x = float(centre.x) + r * MMCos(a);
        boid.y = float(centre.y) + r * MMSin(a);
        boid.m_Heading = rand.Rand(0.0f, kTwoPi);
        boid.m_DesiredHeading = boid.m_Heading;
        // Each boid's speed is 85% to 125% of the velocity; for example, 125 gives 106.25 to
        // 156.25 pixels per second.
        boid.m_Speed = velocity * rand.Rand(0.85f, 1.25f);
        m_Boids.Add(boid);
    }
}

// Returns the stored count, which is the clamped one, so asking for 5000 yields 1000.
unsigned int CFlockingSimulation::SetNumBoids(unsigned int count) {
    Initialize(count, m_CenterPosition, m_MaxDistFromCenter, m_Velocity, m_BoidPerceptionDistance, m_TooCloseRatio,
               m_TurningRate);
    return m_NumBoids;
}

float CFlockingSimulation::SetBoidVelocity(float velocity) {
    Initialize(m_NumBoids, m_CenterPosition, m_MaxDistFromCenter, velocity, m_BoidPerceptionDistance, m_TooCloseRatio,
               m_TurningRate);
    return m_Velocity;
}

void CFlockingSimulation::Update(float seconds) {
    // In place and in order: later boids see the earlier ones already moved.
    for (uint32_t i = 0, n = m_Boids.GetCount(); i < n; ++i)
        m_Boids[i].Update(seconds, m_Boids, *this);
}

uint32_t CFlockingSimulation::GetFrameIndexForHeading(float heading, uint32_t frames) const {
    // Truncation rounds down: heading 1.0 with 16 frames gives 16 * 0.159, about 2.55, so frame 2.
    uint32_t index = uint32_t(heading * float(frames) * kTurnsPerRadian);
    // A heading that reaches a full turn through float rounding wraps back, and the final test
    // keeps any index in range.
    if (index >= frames)
        index -= frames;
    return index < frames ? index : frames - 1;
}

void CFlockingSimulation::Draw(CFrameInterface* frame) {
    // A zero m_Sequence means no sequence, and the boids are drawn as line markers instead.
    CSequence* sequence = m_Sequence ? DefaultSequenceList.GetObject(m_Sequence) : nullptr;
    const uint32_t frames = sequence ? sequence->GetTotalFrames() : 0;
    for (const CBoid& boid : m_Boids) {
        if (m_Sequence) {
            // A set but empty sequence draws nothing.
            if (!frames)
                continue;
            // A null frame skips this boid.
            if (CFrame* image = sequence->GetpFrame(GetFrameIndexForHeading(boid.m_Heading, frames)))
                frame->Blit(image, RoundSpriteCoordinate(boid.x), RoundSpriteCoordinate(boid.y),
                            sequence->GetBlitType());
            continue;
        }
        // The marker is a line from 5 px ahead to 10 px behind along the heading, with a 4 px
        // crossbar at right angles to it.
        const float c = MMCos(boid.m_Heading), s = MMSin(boid.m_Heading);
        frame->LineFloat(boid.x + 5.0f * c, boid.y + 5.0f * s, boid.x - 10.0f * c, boid.y - 10.0f * s,
                         CFrameInterface::WHITE, 1.0f);
        frame->LineFloat(boid.x + 2.0f * s, boid.y - 2.0f * c, boid.x - 2.0f * s, boid.y + 2.0f * c,
                         CFrameInterface::WHITE, 1.0f);
    }
}

// ---------------------------------------------------------------------------
// CFlockingSimulationAI

DEFINE_CLASS_INFO(CFlockingSimulationAI, CSpriteAIBackground, 1.0f, false)
void CFlockingSimulationAI::AddProperties() {
    AddProperty2(new CObjectProperty("Flacking Simulation Generator", offsetof(CFlockingSimulationAI, m_Simulation),
                                     sizeof(CFlockingSimulation), nullptr, CFlockingSimulation::SGetClassInfo(),
                                     CProperty::kEditable),
                 __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Is Active Probability",
                                                   offsetof(CFlockingSimulationAI, m_IsActiveProbability),
                                                   sizeof(float), nullptr, CProperty::kEditable, 1.0f, nullptr, 0.0f,
                                                   1.0f, 0.01f),
                 __FILE__, __LINE__);
}

// m_Active starts at zero, so Update and Draw do nothing until AttachedMessage decides.
CFlockingSimulationAI::CFlockingSimulationAI() : m_Active(0) {
    InitProperties();
}

void CFlockingSimulationAI::AttachedMessage(CSprite* sprite) {
    sprite->m_Damping = 1.0f;                           // the sprite itself never moves
    // One draw when attached: a probability of 0.3 activates the flock only when the draw falls
    // below 0.3.
    m_Active = LocalRand.Rand(0.0f, 1.0f) < m_IsActiveProbability ? 1 : 0;
}

void CFlockingSimulationAI::Update(CSprite*, unsigned int) {
    // A fixed 1/90 s per game update, whatever the real time.
    if (m_Active)
        m_Simulation.Update(kSecondsPerUpdate);
}

void CFlockingSimulationAI::Draw(CSprite*, CFrameInterface* frame) {
    if (m_Active)
        m_Simulation.Draw(frame);
}

void CFlockingSimulationAI::EditorDraw(CSprite*, CFrameInterface* frame) {
    // Steps even when inactive, so the editor always shows a moving flock.
    m_Simulation.Update(kSecondsPerUpdate);
    m_Simulation.Draw(frame);
}
