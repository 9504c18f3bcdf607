#pragma once
// The pointer's state for the whole engine: position, buttons, double clicks,
// a fractional wheel, a grab inside the window with the movement since the
// grab, and the software cursor: an animation sequence the game draws at the
// pointer, with an optional extra frame behind it. While the system owns the
// pointer (the application is in the background) its own cursor is shown;
// otherwise the game draws the software cursor and the system's stays hidden.

#include <cstdint>

#include "foundation/Point.h"

class CFrameInterface;
class CSequence;

class CMouse {
public:
    static CMouse*      Instance();                     // made on first use; applies "hide"

    // Position in window pixels.
    void                Read(int* x, int* y) const      { *x = m_X; *y = m_Y; }
    void                Read(CPoint* out) const         { out->Set(m_X, m_Y); }
    void                Read(CFPoint* out) const        { out->Set(float(m_X), float(m_Y)); }
    CPoint              GetPosition() const             { return CPoint(m_X, m_Y); }
    void                SetPosition(unsigned int x, unsigned int y);   // also warps the system pointer
    void                SystemReportCurrentXY(int x, int y);           // while grabbed, adds to the delta
    bool                HasChanged();                   // moved since the previous call (first: since 0, 0)

    // Buttons: bit 1 left, 2 right, 4 middle.
    uint32_t            ReadButtons() const             { return m_Buttons; }
    void                SetButtons(uint32_t buttons)    { m_Buttons = buttons; }
    // Presses as the system reports them: the buttons go down and are kept
    // as pressed until taken, so that a reader looking once a frame still
    // sees a press let go before it looked.
    void                PressButtons(uint32_t buttons)  { m_Buttons |= buttons; m_Presses |= buttons; }
    uint32_t            TakeButtonPresses();            // pressed since the last call
    uint32_t            GetDoubleClicks() const         { return m_DoubleClicks; }
    void                SetDoubleClicks(uint32_t bits)  { m_DoubleClicks = bits; }
    bool                CheckAndClearDoubleClick(unsigned int bit);    // also clears the button's bit

    // Wheel steps, kept with their fraction.
    void                AddWheel(float steps)           { m_Wheel += steps; }
    int                 ReadZ() const                   { return int(m_Wheel); }
    int                 ReadZDelta();                   // whole steps, taken out; the fraction stays

    // Grab.
    void                LockToWindow();
    void                UnlockFromWindow();
    bool                IsLockedToWindow() const        { return m_LockedToWindow; }
    void                GetDeltaSinceLock(CPoint* out) const { out->Set(m_DeltaX, m_DeltaY); }

    // Who owns the pointer, and the software cursor's visibility.
    void                LockSystemUse();                // the system's cursor, no grab
    void                UnlockSystemUse();              // back to the game
    bool                GetSystemUse() const            { return m_SystemUse; }
    bool                Show();                         // the previous visibility
    bool                Hide();
    bool                SetIsVisible(bool visible);     // only on a change; the previous visibility
    bool                GetIsVisible() const            { return m_Visible; }
    void                Reset();                        // applies show or hide again

    // The software cursor. A null sequence means none: the system's cursor stands in.
    CSequence*          SetSequence(CSequence* sequence, bool loop = true, bool reverse = false);  // the previous one
    CSequence*          GetSequence() const             { return m_pCursor; }
    void                ResetCurFrame();                // the last frame in reverse, else 0
    void                SetAdditionalFrameToDraw(CFrameInterface* frame, float opacity);   // drawn under; not owned
    CFrameInterface*    GetCurFrame() const;            // null without a sequence
    float               GetCurFramePosition() const     { return m_CurFrame; }
    bool                GetFinished() const             { return m_Finished; }
    void                Update(float seconds);          // the animation
    void                Draw(CFrameInterface* target);  // hot spot on the pointer; only while visible
    bool                GetBoundingRect(CRect* out) const;  // the drawn frame's rectangle; false when none

    // The pointer as a stick around centre: out is (0, 0) inside the dead
    // radius and reaches length 1 at range beyond it; a pointer further out is
    // warped back onto that circle. The angle, when asked for, is in [0, 2 pi).
    void                ReadAsJoyStick(CFPoint* out, float* angle, const CPoint* centre, unsigned int deadRadius,
                                       unsigned int range);

private:
                        CMouse();
    void                DoShow();
    void                DoHide();

    CSequence*          m_pCursor;                      // not owned
    CFrameInterface*    m_pExtraFrame;                  // not owned
    float               m_ExtraFrameOpacity;
    float               m_CurFrame;
    bool                m_SystemUse;
    bool                m_Visible;
    int32_t             m_X;
    int32_t             m_Y;
    uint32_t            m_Buttons;
    uint32_t            m_Presses;                      // pressed, not yet taken
    uint32_t            m_DoubleClicks;
    float               m_Wheel;
    bool                m_Loop;
    bool                m_Finished;
    bool                m_Reverse;
    bool                m_LockedToWindow;
    int32_t             m_LastX;
    int32_t             m_LastY;
    int32_t             m_DeltaX;
    int32_t             m_DeltaY;
    CPoint              m_SeenPosition;                 // HasChanged's memory
};
