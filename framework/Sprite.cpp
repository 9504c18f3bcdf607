/*
 * Gives CSprite its life, its fixed-step update, drawing, demo draw blocks, its AI chain and its
 * sync checks. Update checks the timeout, runs the AI chain, integrates damped motion and refiles
 * the sprite in its list's grid. g_pSpriteBeingUpdated marks the sprite under update, and the
 * destructor clears it, so Update can tell that an AI deleted its own sprite. Draw blits the
 * current sequence frame at the integer position. While the installed demo host gives a recording
 * stream, Draw also writes a block that DrawFromStream reads back onto the host's playback
 * surface. The AIs form a singly linked chain owned by the sprite; its first AI answers for the
 * outline and for passability.
 */
#include "framework/Sprite.h"

#include <cmath>

#include "drawing/BlitTypes.h"
#include "foundation/TableMath.h"
#include "framework/DemoStreamHost.h"
#include "framework/Sequence.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteGrid.h"
#include "framework/SpriteList.h"
#include "framework/SyncCheck.h"
#include "images/Frame.h"
#include "objects/NetworkMessageStream.h"

// Set during Update, and cleared there or by the sprite's destructor.
CSprite*    g_pSpriteBeingUpdated = nullptr;
CPoint      CSprite::s_GlobalShadowOffset(10, 10);
float       CSprite::CollideCircleWithRectRadiusHack = 8.0f;

namespace {

// Draw blocks carry positions in this range; a sprite further out is clamped to it.
constexpr int32_t kStreamMin = -190;
constexpr int32_t kStreamMax = 830;

// Registers DrawFromStream as the reader of the blocks that DrawToStream begins with this reader.
CBlockReaderFunction SpriteBlockReader("!CSprite::DrawFromStream", 3, &CSprite::DrawFromStream);

// The offset every layer reports, since a plain sprite has one layer drawn at its position.
const CPoint kNoLayerOffset(0, 0);

} // namespace

// ---- Demo stream host ------------------------------------------------------------

CDemoStreamHost* CDemoStreamHost::s_pInstalled = nullptr;

// Returns the host it replaces, so a caller can restore it later.
CDemoStreamHost* CDemoStreamHost::Install(CDemoStreamHost* host) {
    CDemoStreamHost* previous = s_pInstalled;
    s_pInstalled = host;
    return previous;
}

// Null when no host is installed, which turns recording off in Draw.
CNetworkMessageStream* GetDemoRecordingStream() {
    return CDemoStreamHost::Get() ? CDemoStreamHost::Get()->GetRecordingStream() : nullptr;
}

CFrameInterface* GetDemoPlaybackSurface() {
    return CDemoStreamHost::Get() ? CDemoStreamHost::Get()->GetPlaybackSurface() : nullptr;
}

// ---- Life --------------------------------------------------------------------------

CSprite::CSprite()
    : m_pFirstAI(nullptr), m_pBlitType(&BlitTrans), m_pNext(nullptr), m_pPrev(nullptr), m_pSequence(nullptr),
      m_Damping(0.95f), m_Flags(kSpriteDefaultFlags), m_TimeOut(0), m_TimeOutCounter(0) {
    // m_pGrid is still null here, so the Moved call inside Reset refiles nothing.
    Reset();
}

CSprite::~CSprite() {
    // Lets Update see that an AI deleted the sprite mid-update.
    if (g_pSpriteBeingUpdated == this)
        g_pSpriteBeingUpdated = nullptr;
    if (m_pGrid)
        m_pGrid->Unfile(this);                      // deleted without leaving its list first
    delete m_pFirstAI;
}

void CSprite::Reset() {
    m_Position.Set(0.0f, 0.0f);
    m_IntPosition.Set(0, 0);
    m_Velocity.Set(0.0f, 0.0f);
    m_Acceleration.Set(0.0f, 0.0f);
    m_FramePosition = 0.0f;
    m_FrameIndex = 0;
    Moved();
}

// Example: (2.5, -2.5) is stored as the integer position (3, -3).
void CSprite::SetPosition(float x, float y) {
    m_Position.Set(x, y);
    m_IntPosition.Set(RoundSpriteCoordinate(x), RoundSpriteCoordinate(y));
    Moved();
}

void CSprite::RefileInGrid() {
    m_pGrid->Refile(this);
}

// With a null list, only the timeout is set.
void CSprite::SetTimeOut(CSpriteList* list, uint32_t updates) {
    m_TimeOut = updates;
    if (list)
        list->Add(this);
}

uint32_t CSprite::GetTotalFrames() const {
    return m_pSequence ? m_pSequence->GetTotalFrames() : 0;
}

void CSprite::SetAcceleration(float angle, float magnitude) {
    float sine, cosine;
    // Example: angle 0 with magnitude 2 gives (2, 0); angle pi/2 gives about (0, 2).
    MMSinCos(angle, &sine, &cosine);
    m_Acceleration.Set(cosine * magnitude, sine * magnitude);
}

// The same step Update takes: position plus (velocity + acceleration) * damping. For example, x 10
// with velocity 2 and damping 0.95 gives 11.9.
void CSprite::GetNextPosition(CFPoint* out) const {
    out->Set(fmaf(m_Velocity.x + m_Acceleration.x, m_Damping, m_Position.x),
             fmaf(m_Velocity.y + m_Acceleration.y, m_Damping, m_Position.y));
}

// Squared distance, so callers compare it with a squared radius and skip the square root.
float CSprite::GetDistSqrdTo(const CSprite* other) const {
    const float dx = other->m_Position.x - m_Position.x;
    const float dy = other->m_Position.y - m_Position.y;
    return dx * dx + dy * dy;
}

bool CSprite::GetRandomTouchingPos(CFPoint* out) const {
    const CFrame* frame = GetCurFrame();
    CPoint point;
    if (!frame || !frame->GetRandomTouchingPos(&point))
        return false;
    // The frame's point is relative to the hot spot, so it is offset by the float position, not
    // the integer one.
    out->Set(float(point.x) + m_Position.x, float(point.y) + m_Position.y);
    return true;
}

// ---- Update ------------------------------------------------------------------------

void CSprite::Update() {
    g_pSpriteBeingUpdated = this;
    // The counter rises before the test: with m_TimeOut 3, updates 1 to 3 run and the fourth only
    // marks the sprite dead.
    if (m_TimeOut && ++m_TimeOutCounter > m_TimeOut) {
        m_Flags |= kSpriteDestroy;
        g_pSpriteBeingUpdated = nullptr;
        return;
    }
    if (m_pFirstAI) {
        m_pFirstAI->Update(this, 0);
        // The AI deleted its own sprite: nothing of it may be touched any more.
        if (!g_pSpriteBeingUpdated)
            return;
    }
    // A frozen sprite keeps its velocity and position, but its AIs have already run.
    if (!(m_Flags & kSpriteFrozen)) {
        // Example: velocity 10 with no acceleration and damping 0.95 becomes 9.5, and the position
        // moves by 9.5.
        m_Velocity.x = (m_Velocity.x + m_Acceleration.x) * m_Damping;
        m_Velocity.y = (m_Velocity.y + m_Acceleration.y) * m_Damping;
        m_Position += m_Velocity;
        m_IntPosition.Set(RoundSpriteCoordinate(m_Position.x), RoundSpriteCoordinate(m_Position.y));
    }
    // Its AIs may have written its position directly, or changed its outline.
    if (m_pGrid)
        m_pGrid->RefileIfMoved(this);
    g_pSpriteBeingUpdated = nullptr;
}

// ---- Drawing -----------------------------------------------------------------------

CFrame* CSprite::GetSequenceFrame(CSequence* sequence, uint32_t index) {
    // Null for a missing sequence or an index at or past its frame count.
    return sequence && index < sequence->GetTotalFrames() ? sequence->GetpFrame(index) : nullptr;
}

CFrame* CSprite::GetCurFrame() const {
    return GetSequenceFrame(m_pSequence, m_FrameIndex);
}

// Every layer index answers the single frame.
CFrame* CSprite::GetCurFrame(uint32_t) const {
    return GetCurFrame();
}

const CPoint& CSprite::GetLayerPosOffset(uint32_t) const {
    return kNoLayerOffset;
}

bool CSprite::CheckFlag(uint32_t, uint32_t flags) const {
    // All requested bits must be set: kSpriteVisible | kSpriteSolid fails if either is clear.
    return (m_Flags & flags) == flags;
}

void CSprite::SetVisible(bool visible) {
    m_Flags = visible ? (m_Flags | kSpriteVisible) : (m_Flags & ~kSpriteVisible);
}

void CSprite::SetSuppressShadow(bool suppress) {
    m_Flags = suppress ? (m_Flags | kSpriteNoShadow) : (m_Flags & ~kSpriteNoShadow);
}

void CSprite::Draw(CFrameInterface* surface) {
    // An invisible sprite skips its AIs' drawing as well.
    if (!(m_Flags & kSpriteVisible))
        return;
    if (const CFrame* frame = GetSequenceFrame(m_pSequence, m_FrameIndex)) {
        // A block is written only when there is a frame to draw, the sprite is not flagged
        // unrecorded and a recording stream exists.
        if (!(m_Flags & kSpriteNotRecorded))
            if (CNetworkMessageStream* stream = GetDemoRecordingStream())
                DrawToStream(stream);
        surface->Blit(frame, m_IntPosition.x, m_IntPosition.y, m_pBlitType);
    }
    // AIs draw even when the sprite has no current frame.
    if (m_pFirstAI)
        m_pFirstAI->Draw(this, surface);
}

void CSprite::DrawShadow(CFrameInterface* surface) {
    // Example: kSpriteVisible | kSpriteNoShadow masks to 33, not 1, so no shadow is drawn.
    if ((m_Flags & (kSpriteVisible | kSpriteNoShadow)) != kSpriteVisible)
        return;
    if (const CFrame* frame = GetSequenceFrame(m_pSequence, m_FrameIndex))
        surface->Blit(frame, m_IntPosition.x + s_GlobalShadowOffset.x, m_IntPosition.y + s_GlobalShadowOffset.y,
                      &BlitAsShadowBlit);
    if (m_pFirstAI)
        m_pFirstAI->DrawShadow(this, surface);
}

void CSprite::EditorDraw(CFrameInterface* surface) {
    if (m_pFirstAI)
        m_pFirstAI->EditorDraw(this, surface);
}

void CSprite::GetBoundingRect(CRect* out) const {
    if (const CFrame* frame = GetCurFrame())
        frame->GetClippingRect(out);
    else
        out->SetRect(0, 0, 0, 0);
}

// ---- Demo blocks -------------------------------------------------------------------

void CSprite::DrawToStream(CNetworkMessageStream* stream) const {
    // Without a sequence, -1 becomes the largest uint32_t, which no item count reaches, so the
    // static version records nothing.
    const int index = m_pSequence ? DefaultSequenceList.GetObjectIndexU(m_pSequence) : -1;
    DrawToStream(stream, uint32_t(index), m_FrameIndex, m_IntPosition.x, m_IntPosition.y);
}

// A sequence that is not in the list cannot be named in the stream, and a
// frame past the sequence's end does not fit the frame field (its low bits
// would replay another frame): such draws are not recorded.
void CSprite::DrawToStream(CNetworkMessageStream* stream, uint32_t sequenceIndex, uint32_t frame, int32_t x,
                           int32_t y) {
    if (sequenceIndex >= DefaultSequenceList.GetNumItems())
        return;
    const uint32_t frames = DefaultSequenceList.GetObject(sequenceIndex)->GetTotalFrames();
    if (frame >= frames)
        return;
    stream->WriteBlockBegin(&SpriteBlockReader, CNetworkMessageStream::kDeliveryUnguaranteed);
    stream->WriteTranslatableListIndexBits(sequenceIndex, &DefaultSequenceList);
    stream->WriteIntAsBits(x, kStreamMin, kStreamMax);
    stream->WriteIntAsBits(y, kStreamMin, kStreamMax);
    // A one-frame sequence writes no frame field, and the reader then takes frame 0.
    if (frames >= 2)
        stream->WriteBits(frame, MMGetNumBitsUsed(frames - 1));
}

void CSprite::DrawFromStream(const CNetworkMessageStream* stream) {
    // Fields are read in the order they were written: sequence index, x, y, frame.
    const uint32_t index = stream->ReadAndTranslateListIndexBits(&DefaultSequenceList);
    // An all-ones or out-of-range index gives no sequence, but the remaining fields are still
    // read, so the stream stays in step.
    CSequence* sequence = index != 0xFFFFFFFFu && index < DefaultSequenceList.GetNumItems()
                              ? DefaultSequenceList.GetObject(index) : nullptr;
    const int32_t x = stream->ReadIntAsBits(kStreamMin, kStreamMax);
    const int32_t y = stream->ReadIntAsBits(kStreamMin, kStreamMax);
    uint32_t frame = 0;
    const uint32_t frames = sequence ? sequence->GetTotalFrames() : 0;
    if (frames > 1)
        frame = stream->ReadBits(MMGetNumBitsUsed(frames - 1));
    // No recording writes a frame past its sequence's end: the replay's
    // sequence of that name has fewer frames than the recording's had.
    if (frame >= frames && frames > 1) {
        stream->Refuse();
        return;
    }
    // With no sequence, or a sequence of zero frames, this is null and nothing is drawn.
    const CFrame* image = GetSequenceFrame(sequence, frame);
    CFrameInterface* surface = GetDemoPlaybackSurface();
    // The block does not carry the blit type: the one every sprite starts with
    // draws the replay as the live frame was drawn (the plain copy would lose
    // the frames' soft edges).
    if (image && surface)
        surface->Blit(image, x, y, &BlitTrans);
}

// ---- AI chain ----------------------------------------------------------------------

void CSprite::AttachAI(CSpriteAI* ai) {
    if (!m_pFirstAI) {
        m_pFirstAI = ai;
    } else {
        // Walks to the end, so AIs run in the order they were attached.
        CSpriteAI* last = m_pFirstAI;
        while (last->GetNextAI())
            last = last->GetNextAI();
        last->SetNextAI(ai);
    }
    // Sent after linking, so it runs with the AI already in the chain.
    ai->AttachedMessage(this);
    Moved();                                        // the outline is the first AI's
}

// The AIs behind the detached one stay with the sprite; the detached AI keeps
// no link to them, so deleting it deletes nothing the sprite still owns.
CSpriteAI* CSprite::DetachAIOfType(const CClassInfo* classInfo) {
    CSpriteAI* previous = nullptr;
    // Only the first AI matching by IsA is removed, so an AI of a derived class also matches.
    for (CSpriteAI* ai = m_pFirstAI; ai; previous = ai, ai = ai->GetNextAI()) {
        if (!ai->IsA(classInfo))
            continue;
        if (previous)
            previous->SetNextAI(ai->GetNextAI());
        else
            m_pFirstAI = ai->GetNextAI();
        // Cutting its link keeps the rest of the chain with the sprite.
        ai->SetNextAI(nullptr);
        Moved();
        return ai;
    }
    return nullptr;
}

// Returns the first AI in chain order for which IsA holds.
CSpriteAI* CSprite::FindAttachedAIOfType(const CClassInfo* classInfo) const {
    for (CSpriteAI* ai = m_pFirstAI; ai; ai = ai->GetNextAI())
        if (ai->IsA(classInfo))
            return ai;
    return nullptr;
}

bool CSprite::GetIsPassable(const CSprite* other, const CCollideInputs* inputs) const {
    // A non-solid sprite is always passable; a solid one without AIs never is.
    if (!(m_Flags & kSpriteSolid))
        return true;
    return m_pFirstAI ? m_pFirstAI->GetIsPassable(this, other, inputs) : false;
}

CPolygon2D* CSprite::GetCollisionPolygon() {
    return m_pFirstAI ? m_pFirstAI->GetCollisionPolygon(this) : nullptr;
}

// ---- Sync checks -------------------------------------------------------------------

void CSprite::CheckSync2() {
    // Values are checked in a fixed order, then the AI chain's, so both sides must check the same
    // list in the same order.
    CheckSyncFunc<float>(m_FramePosition);
    CheckSyncFunc<float>(m_Velocity.x);
    CheckSyncFunc<float>(m_Velocity.y);
    CheckSyncFunc<float>(m_Acceleration.x);
    CheckSyncFunc<float>(m_Acceleration.y);
    CheckSyncFunc<float>(m_Position.x);
    CheckSyncFunc<float>(m_Position.y);
    CheckSyncFunc<int>(m_IntPosition.x);
    CheckSyncFunc<int>(m_IntPosition.y);
    CheckSyncFunc<float>(m_Damping);
    CheckSyncFunc<unsigned int>(m_Flags);
    CheckSyncFunc<unsigned int>(m_TimeOut);
    CheckSyncFunc<unsigned int>(m_TimeOutCounter);
    if (m_pFirstAI)
        m_pFirstAI->CheckSync2();
}

float CSprite::QuickCheck() const {
    float sum = m_FramePosition;
    sum += m_Velocity.x;
    sum += m_Velocity.y;
    sum += m_Acceleration.x;
    sum += m_Acceleration.y;
    sum += m_Position.x;
    sum += m_Position.y;
    sum += float(m_IntPosition.x);
    sum += float(m_IntPosition.y);
    sum += m_Damping;
    // The frozen bit is masked out, so freezing does not change the sum: kSpriteVisible |
    // kSpriteSolid | kSpriteFrozen, which is 11, adds 3.
    sum += float(m_Flags & ~kSpriteFrozen);
    sum += float(m_TimeOut);
    sum += float(m_TimeOutCounter);
    return sum;
}
