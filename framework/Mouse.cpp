#include "framework/Mouse.h"

#include <SDL.h>

CMouse::CMouse()
    : m_HasCursor(false), m_SystemUse(false), m_Visible(false), m_X(0), m_Y(0), m_Buttons(0),
      m_DoubleClicks(0), m_Wheel(0.0f), m_LockedToWindow(false), m_LastX(0), m_LastY(0), m_DeltaX(0), m_DeltaY(0) {
    DoHide();
}

CMouse* CMouse::Instance() {
    static CMouse s_Mouse;
    return &s_Mouse;
}

// The system's cursor shows while the system owns the pointer or the game has
// no cursor of its own to draw.
void CMouse::DoShow() {
    SDL_ShowCursor(m_SystemUse || !m_HasCursor ? SDL_ENABLE : SDL_DISABLE);
}

void CMouse::DoHide() {
    SDL_ShowCursor(m_SystemUse ? SDL_ENABLE : SDL_DISABLE);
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
