/*
 * Moves an animator's parent window. The base reads the parent's top-left as floats and writes it
 * back rounded. The slide animator keeps a current and a target point; each Update moves current
 * toward target by up to speed x seconds on each axis and writes it to the parent. One of the
 * three slide calls must set both points before updates begin. On arrival the target is applied
 * exactly, a sound message goes to the plug-in manager and the animator closes itself.
 */
#include "windows/WindowAnimator.h"

#include <cmath>

#include "framework/EngineMessages.h"
#include "objects/GamePlugIn.h"

namespace {

const char* const kArrivalSound = "UI/Button Flip.wav";

float Limit(float value, float low, float high) {
    // Clamps value into low to high. Update always passes a non-negative step, so low never
    // exceeds high.
    return value < low ? low : value > high ? high : value;
}

} // namespace

// ---- CJWindowAnimator ------------------------------------------------------------------------------

CJWindowAnimator::CJWindowAnimator() : CJWindow(nullptr, "Animator") {}

void CJWindowAnimator::Done() {
    Close();
}

void CJWindowAnimator::GetActorPos(CFPoint* position) const {
    const CJWindow* actor = GetParent();
    if (!actor) {
        position->Set(0.0f, 0.0f);
        return;
    }
    position->Set(float(actor->GetPos().left), float(actor->GetPos().top));
}

void CJWindowAnimator::SetActorPos(const CFPoint* position) {
    if (CJWindow* actor = GetParent())
        actor->SetXYPos(int(std::lround(position->x)), int(std::lround(position->y)));
}

// ---- CJWindowSlideAnimator -------------------------------------------------------------------------

CJWindowSlideAnimator::CJWindowSlideAnimator() : m_Target(0.0f, 0.0f), m_Current(0.0f, 0.0f), m_Speed(400.0f) {}

void CJWindowSlideAnimator::SlideToHereFromDelta(int dx, int dy) {
    GetActorPos(&m_Target);
    // Example: with the parent at (100, 50) and a delta of (0, -40), the parent jumps to (100, 10)
    // and then slides back to (100, 50).
    const CFPoint jumped(m_Target.x + float(dx), m_Target.y + float(dy));
    SetActorPos(&jumped);
    // Current is read back after the jump, so it holds the rounded position that was actually set.
    GetActorPos(&m_Current);
}

void CJWindowSlideAnimator::SlideFromHereToDelta(int dx, int dy) {
    GetActorPos(&m_Current);
    m_Target.Set(m_Current.x + float(dx), m_Current.y + float(dy));
}

void CJWindowSlideAnimator::SlideFromHereTo(int x, int y) {
    GetActorPos(&m_Current);
    m_Target.Set(float(x), float(y));
}

void CJWindowSlideAnimator::Update(float seconds) {
    const CFPoint d = m_Target - m_Current;
    // The slide continues while the gap is at least one pixel (squared distance 1 or more).
    // Example: 400 pixels a second over 0.05 s gives a 20-pixel step, so a 30-pixel gap on x
    // closes by 20 now and by 10 on the next update.
    if (d.x * d.x + d.y * d.y >= 1.0f) {
        // Each axis is limited on its own, so a diagonal slide moves a whole
        // step on both. A step below zero (a negative speed) stands still.
        const float step = std::fmax(m_Speed * seconds, 0.0f);
        m_Current.x += Limit(d.x, -step, step);
        m_Current.y += Limit(d.y, -step, step);
        SetActorPos(&m_Current);
        CJWindowAnimator::Update(seconds);
        return;
    }
    // The sound is requested before the final placement and before the close.
    CPlaySoundMessage arrived(kArrivalSound);
    CGamePlugInManager::Instance()->HandleMessage(&arrived);
    SetActorPos(&m_Target);
    Done();                                             // this animator is gone from here on
}
