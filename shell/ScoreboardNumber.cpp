/*
 * Holds the four scoreboard numbers' change-effect and blink state and draws each number once per
 * frame. NumberChanged resets the blink counter and either starts the change effect or marks it
 * pending. Each Draw starts a pending effect once the running one has ended, then blits the
 * effect's frame and advances it. It then prints the text in the font IsHighlighted picks and
 * advances the counter until it passes the flash frame count, after which the number goes idle.
 */
#include "shell/ScoreboardNumber.h"

#include <cmath>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "shell/ScoreBoardLayout.h"

CScoreboardNumber TotalRings = {CScoreboardNumber::kIdle, -1.0f, false};
CScoreboardNumber ExtraLives = {CScoreboardNumber::kIdle, -1.0f, false};
CScoreboardNumber RingsOnLevel = {CScoreboardNumber::kIdle, -1.0f, false};
CScoreboardNumber BallSpeed = {CScoreboardNumber::kIdle, -1.0f, false};

namespace {

const float kFrameSeconds = 1.0f / 60.0f;
const uint32_t kBlinkBit = 16;

} // namespace

// Example: a 0.5 s duration gives round(30) = 30 frames; zero, negative or NaN seconds give 0, so
// the number goes idle after its first drawn frame.
uint32_t GetScoreboardNumberFlashFrames(float seconds) {
    const float frames = std::round(seconds * 60.0f);   // halves away from zero
    return frames > 0.0f ? uint32_t(frames) : 0u;
}

void CScoreboardNumber::NumberChanged() {
    m_Counter = 0;
    if (m_EffectFrame < 0.0f)
        m_EffectFrame = 0.0f;
    else
        m_Pending = true;
}

bool CScoreboardNumber::IsHighlighted() const {
    // Bit 16 makes the number alternate in 16-frame runs: counter 0–15 plain font, 16–31 highlight
    // font, 32–47 plain, and so on.
    return !IsIdle() && (m_Counter & kBlinkBit) && !IsEffectPlaying();
}

void CScoreboardNumber::Draw(CFrameInterface* target, const CPoint& position, const CJString& text) {
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    const uint32_t flashFrames = GetScoreboardNumberFlashFrames(layout.m_NumbersFlashDuration);
    if (!IsIdle() && !IsEffectPlaying() && m_Pending) {
        m_EffectFrame = 0.0f;
        m_Pending = false;
    }
    if (IsEffectPlaying()) {
        CSequence* effect = layout.GetNumberChangedEffect();
        // A missing effect, or one that has run past its last frame, ends here, and from then on
        // the number shows only the counter's blinking.
        if (!effect || uint32_t(m_EffectFrame) >= effect->GetTotalFrames()) {
            m_EffectFrame = -1.0f;
        } else {
            if (CFrame* frame = effect->GetpFrame(uint32_t(m_EffectFrame))) {
                const CBlitType* blit = effect->GetBlitType();
                target->Blit(frame, position.x + layout.m_ChangedEffectOffset.x,
                             position.y + layout.m_ChangedEffectOffset.y, blit ? blit : &BlitNormal);
            }
            // Advances by the sequence's frames per 1/60 s draw: a 30 FPS effect moves half a
            // frame each Draw, so each of its frames is shown twice.
            m_EffectFrame += effect->GetFPS() * kFrameSeconds;
        }
    }
    CFont* font = IsHighlighted() ? layout.GetHighlightedNumbersFont() : layout.GetNumbersFont();
    if (font)
        font->Print(target, position.x, position.y, text, kJustifyRight);
    // Counting comes after printing, so the frame that lifts the counter past flashFrames is still
    // drawn in its font before the number goes idle.
    if (!IsIdle() && ++m_Counter > flashFrames)
        m_Counter = kIdle;
}

void CScoreboardNumber::Draw(CFrameInterface* target, const CPoint& position, int value) {
    CJString text;
    text.Format("%d", value);
    Draw(target, position, text);
}
