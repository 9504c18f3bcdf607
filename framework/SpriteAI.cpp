/*
 * Forwards the AI chain's base calls to m_pNextAI, giving a neutral answer at the end of the chain
 * (not passable, no polygon). The two animation AIs step a sprite's frame, then UpdateNext passes
 * the same update on down the chain. Their sync checks feed m_Speed to CheckSyncFunc and then walk
 * the rest of the chain.
 */
#include "framework/SpriteAI.h"

#include "foundation/TableMath.h"
#include "framework/Sequence.h"
#include "framework/Sprite.h"
#include "framework/SyncCheck.h"

DEFINE_CLASS_INFO(CSpriteAI, CObject, 1.0f, true)

void CSpriteAI::AddProperties() {}

CSpriteAI::CSpriteAI(unsigned int, unsigned int) : m_pNextAI(nullptr) {
    InitProperties();
}

CSpriteAI::~CSpriteAI() {
    // Each next AI's destructor deletes its own successor in turn, so the whole tail of the chain
    // is deleted.
    delete m_pNextAI;
    FreeProperties();
}

bool CSpriteAI::GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs) const {
    return m_pNextAI ? m_pNextAI->GetIsPassable(self, other, inputs) : false;
}

void CSpriteAI::CheckSync2() {
    if (m_pNextAI)
        m_pNextAI->CheckSync2();
}

CPolygon2D* CSpriteAI::GetCollisionPolygon(CSprite* sprite) {
    return m_pNextAI ? m_pNextAI->GetCollisionPolygon(sprite) : nullptr;
}

// ---- Looping animation -------------------------------------------------------------

CSpriteAIPlayAnimation::CSpriteAIPlayAnimation(float speed)
    : CSpriteAI(1, 1), m_Speed(speed), m_WholeFrames(speed == 1.0f ? 1 : 0) {}

// In whole-frame mode, 4 frames at index 3 gives 4, so the frame goes back to 0. With no frames
// nothing moves, but the next AI still updates.
void CSpriteAIPlayAnimation::Update(CSprite* sprite, unsigned int a) {
    const int32_t frames = int32_t(sprite->GetTotalFrames());
    if (frames > 0) {
        if (m_WholeFrames) {
            sprite->m_FrameIndex += 1;
            sprite->m_FramePosition = float(sprite->m_FrameIndex);
            if (int32_t(sprite->m_FrameIndex) >= frames) {
                sprite->m_FrameIndex = 0;
                sprite->m_FramePosition = 0.0f;
            }
        } else {
            // At most one sequence length is taken off per update: with 4 frames and speed 0.5,
            // position 3.75 becomes 4.25, which is index 4, so the position becomes 0.25 and the
            // index 0.
            sprite->m_FramePosition += m_Speed;
            int32_t index = MMFloorFloatToLong(sprite->m_FramePosition);
            if (index >= frames) {
                sprite->m_FramePosition -= float(frames);
                index = MMFloorFloatToLong(sprite->m_FramePosition);
            }
            // A negative speed comes back in from the end of the sequence.
            if (index < 0) {
                sprite->m_FramePosition += float(frames);
                index = MMFloorFloatToLong(sprite->m_FramePosition);
            }
            sprite->m_FrameIndex = uint32_t(index);
        }
    }
    UpdateNext(sprite, a);
}

void CSpriteAIPlayAnimation::CheckSync2() {
    CheckSyncFunc<float>(m_Speed);
    CSpriteAI::CheckSync2();
}

// ---- Play once ---------------------------------------------------------------------

CSpriteAIPlayAnimationOnce::CSpriteAIPlayAnimationOnce(float speed)
    : CSpriteAI(1, 1), m_Speed(speed), m_WholeFrames(speed == 1.0f ? 1 : 0) {}

// Past the end the frame resets to 0 and kSpriteDestroy is set instead of wrapping: 3 frames at
// index 2 reaches 3 and ends the sprite. Later AIs still update in the same call.
void CSpriteAIPlayAnimationOnce::Update(CSprite* sprite, unsigned int a) {
    const int32_t frames = int32_t(sprite->GetTotalFrames());
    if (frames > 0) {
        int32_t index;
        if (m_WholeFrames) {
            index = int32_t(sprite->m_FrameIndex) + 1;
            sprite->m_FramePosition = float(index);
        } else {
            sprite->m_FramePosition += m_Speed;
            index = MMFloorFloatToLong(sprite->m_FramePosition);
            // Backward play ends once the position drops below zero.
            if (sprite->m_FramePosition < 0.0f) {
                index = 0;
                sprite->m_FramePosition = 0.0f;
                sprite->m_Flags |= kSpriteDestroy;
            }
        }
        if (index >= frames) {
            index = 0;
            sprite->m_FramePosition = 0.0f;
            sprite->m_Flags |= kSpriteDestroy;
        }
        sprite->m_FrameIndex = uint32_t(index);
    }
    UpdateNext(sprite, a);
}

void CSpriteAIPlayAnimationOnce::CheckSync2() {
    CheckSyncFunc<float>(m_Speed);
    CSpriteAI::CheckSync2();
}
