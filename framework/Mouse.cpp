#include "framework/Mouse.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>

#include "drawing/BlitTypes.h"
#include "framework/Sequence.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"

namespace {

const float kTwoPi = 6.2831855f;

} // namespace

CMouse::CMouse()
    : m_pCursor(nullptr), m_pExtraFrame(nullptr), m_ExtraFrameOpacity(1.0f), m_CurFrame(0.0f), m_SystemUse(false),
      m_Visible(false), m_X(0), m_Y(0), m_Buttons(0), m_Presses(0), m_DoubleClicks(0), m_Wheel(0.0f), m_Loop(true),
      m_Finished(false), m_Reverse(false), m_LockedToWindow(false), m_LastX(0), m_LastY(0), m_DeltaX(0),
      m_DeltaY(0), m_SeenPosition(0, 0) {
    // With its cursor hidden and the input grabbed (in full screen, or while
    // a round is played) SDL's X11 driver would report the pointer by its
    // movements, from a pointer it warps back to the window's centre: a
    // pointer taken off the picture and brought back, or put somewhere at
    // once as a tablet puts it, would then be read away from where it shows
    // and every later click would land elsewhere. The pointer is read where
    // the system has it; a setting of the player's own is left as it is.
    setenv("SDL_MOUSE_RELATIVE", "0", 0);
    DoHide();
}

CMouse* CMouse::Instance() {
    static CMouse s_Mouse;
    return &s_Mouse;
}

namespace {

// Every pointer motion applies "hide" again; SDL takes a lock for each change
// it is asked to make, so only a real change is asked for.
void ShowSystemCursor(int show) {
    if (SDL_ShowCursor(SDL_QUERY) != show)
        SDL_ShowCursor(show);
}

} // namespace

// The system's cursor shows while the system owns the pointer or the game has
// no cursor of its own to draw.
void CMouse::DoShow() {
    ShowSystemCursor(m_SystemUse || !m_pCursor ? SDL_ENABLE : SDL_DISABLE);
}

void CMouse::DoHide() {
    ShowSystemCursor(m_SystemUse ? SDL_ENABLE : SDL_DISABLE);
}

void CMouse::SetPosition(unsigned int x, unsigned int y) {
    m_X = int32_t(x);
    m_Y = int32_t(y);
    SDL_WarpMouse(uint16_t(x), uint16_t(y));
}

void CMouse::SystemReportCurrentXY(int x, int y) {
    if (m_LockedToWindow) {
        m_DeltaX += x - m_LastX;
        m_DeltaY += y - m_LastY;
        m_LastX = x;
        m_LastY = y;
    }
    m_X = x;
    m_Y = y;
}

bool CMouse::HasChanged() {
    const CPoint now(m_X, m_Y);
    const bool changed = now != m_SeenPosition;
    m_SeenPosition = now;
    return changed;
}

uint32_t CMouse::TakeButtonPresses() {
    const uint32_t presses = m_Presses;
    m_Presses = 0;
    return presses;
}

bool CMouse::CheckAndClearDoubleClick(unsigned int bit) {
    if (!(m_DoubleClicks & bit))
        return false;
    m_DoubleClicks &= ~bit;
    m_Buttons &= ~bit;
    return true;
}

int CMouse::ReadZDelta() {
    const int steps = int(m_Wheel);
    m_Wheel -= float(steps);
    return steps;
}

void CMouse::LockToWindow() {
    m_LastX = m_X;
    m_LastY = m_Y;
    m_DeltaX = 0;
    m_DeltaY = 0;
    m_LockedToWindow = true;
    SDL_WM_GrabInput(SDL_GRAB_ON);
}

void CMouse::UnlockFromWindow() {
    m_LockedToWindow = false;
    SDL_WM_GrabInput(SDL_GRAB_OFF);
}

void CMouse::LockSystemUse() {
    m_SystemUse = true;
    DoShow();
    UnlockFromWindow();
}

void CMouse::UnlockSystemUse() {
    m_SystemUse = false;
    DoHide();
}

bool CMouse::Show() {
    const bool previous = m_Visible;
    m_Visible = true;
    DoShow();
    return previous;
}

bool CMouse::Hide() {
    const bool previous = m_Visible;
    m_Visible = false;
    DoHide();
    return previous;
}

bool CMouse::SetIsVisible(bool visible) {
    if (visible == m_Visible)
        return m_Visible;
    return visible ? Show() : Hide();
}

void CMouse::Reset() {
    if (m_Visible)
        DoShow();
    else
        DoHide();
}

// ---------------------------------------------------------------------------
// The software cursor

CSequence* CMouse::SetSequence(CSequence* sequence, bool loop, bool reverse) {
    CSequence* previous = m_pCursor;
    m_pCursor = sequence;
    m_Loop = loop;
    m_Reverse = reverse;
    if (reverse)
        ResetCurFrame();
    else if (!sequence || m_CurFrame >= float(sequence->GetTotalFrames()))
        m_CurFrame = 0.0f;
    return previous;
}

void CMouse::ResetCurFrame() {
    const uint32_t frames = m_pCursor ? m_pCursor->GetTotalFrames() : 0;
    m_CurFrame = m_Reverse && frames ? float(frames - 1) : 0.0f;
}

void CMouse::SetAdditionalFrameToDraw(CFrameInterface* frame, float opacity) {
    m_pExtraFrame = frame;
    m_ExtraFrameOpacity = opacity;
}

CFrameInterface* CMouse::GetCurFrame() const {
    return m_pCursor ? m_pCursor->GetpFrame(uint32_t(m_CurFrame)) : nullptr;
}

void CMouse::Update(float seconds) {
    const uint32_t frames = m_pCursor ? m_pCursor->GetTotalFrames() : 0;
    if (frames < 2) {
        m_Finished = true;
        return;
    }
    const float last = float(frames - 1);
    const float rate = m_pCursor->GetFPS();
    if (!m_Reverse) {
        m_CurFrame = fmaf(rate, seconds, m_CurFrame);
        if (m_CurFrame < float(frames))
            return;
        m_Finished = true;
        m_CurFrame = m_Loop ? 0.0f : last;
    } else {
        m_CurFrame = fmaf(-rate, seconds, m_CurFrame);
        if (m_CurFrame >= 0.0f)
            return;
        m_Finished = true;
        m_CurFrame = m_Loop ? last : 0.0f;
    }
}

void CMouse::Draw(CFrameInterface* target) {
    if (!m_pCursor || !m_Visible)
        return;
    if (m_pExtraFrame) {
        const float opacity = BlitNormal.GetOpacity();
        BlitNormal.SetOpacity(m_ExtraFrameOpacity);
        target->Blit(m_pExtraFrame, m_X, m_Y, &BlitNormal);
        BlitNormal.SetOpacity(opacity);
    }
    if (const CFrameInterface* frame = GetCurFrame()) {
        const CBlitType* blitType = m_pCursor->GetBlitType();
        target->Blit(frame, m_X, m_Y, blitType ? blitType : &BlitNormal);
    }
}

bool CMouse::GetBoundingRect(CRect* out) const {
    const CFrameInterface* frame = m_Visible ? GetCurFrame() : nullptr;
    if (!frame)
        return false;
    frame->GetClippingRect(out);
    out->OffsetRect(m_X, m_Y);
    return true;
}

// ---------------------------------------------------------------------------
// The pointer as a stick

void CMouse::ReadAsJoyStick(CFPoint* out, float* angle, const CPoint* centre, unsigned int deadRadius,
                            unsigned int range) {
    if (m_X == centre->x && m_Y == centre->y) {
        out->Set(0.0f, 0.0f);
        if (angle)
            *angle = 0.0f;
        return;
    }
    CFPoint direction(float(m_X - centre->x), float(m_Y - centre->y));
    const float length = direction.NormalizeAndReturnLength();
    float excess = length - float(deadRadius);
    if (excess < 0.0f) {
        out->Set(0.0f, 0.0f);
    } else {
        if (excess > float(range)) {
            const float reach = float(range + deadRadius);
            SetPosition(unsigned(int32_t(roundf(fmaf(direction.x, reach, float(centre->x))))),
                        unsigned(int32_t(roundf(fmaf(direction.y, reach, float(centre->y))))));
            excess = float(range);
        }
        // A zero range has no travel: the stick reads as centred rather than as 0 / 0.
        *out = direction * (range ? excess / float(range) : 0.0f);
    }
    if (angle) {
        *angle = atan2f(direction.y, direction.x);
        if (*angle < 0.0f)
            *angle += kTwoPi;
    }
}
