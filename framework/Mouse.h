#pragma once
// The pointer's state for the whole engine: position, buttons, double clicks,
// a fractional wheel, a grab inside the window with the movement since the
// grab, and whose cursor shows. While the system owns the pointer (the
// application is in the background) its own cursor is shown; otherwise the
// game draws a software cursor and the system's stays hidden.

#include <cstdint>

class CMouse {
public:
    static CMouse*      Instance();                     // made on first use; applies "hide"

    // Position in window pixels.
    void                Read(int* x, int* y) const      { *x = m_X; *y = m_Y; }
    void                SetPosition(unsigned int x, unsigned int y);   // also warps the system pointer
    void                SystemReportCurrentXY(int x, int y);           // while grabbed, adds to the delta

    // Buttons: bit 1 left, 2 right, 4 middle.
    uint32_t            ReadButtons() const             { return m_Buttons; }
    void                SetButtons(uint32_t buttons)    { m_Buttons = buttons; }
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
    void                GetDeltaSinceLock(int* dx, int* dy) const { *dx = m_DeltaX; *dy = m_DeltaY; }

    // Who owns the pointer, and the software cursor's visibility.
    void                LockSystemUse();                // the system's cursor, no grab
    void                UnlockSystemUse();              // back to the game
    bool                GetSystemUse() const            { return m_SystemUse; }
    bool                Show();                         // the previous visibility
    bool                Hide();
    bool                SetIsVisible(bool visible);     // only on a change; the previous visibility
    bool                GetIsVisible() const            { return m_Visible; }
    void                Reset();                        // applies show or hide again
    void                SetHasCursor(bool hasCursor)    { m_HasCursor = hasCursor; }  // a software cursor is set

private:
                        CMouse();
    void                DoShow();
    void                DoHide();

    bool                m_HasCursor;
    bool                m_SystemUse;
    bool                m_Visible;
    int32_t             m_X;
    int32_t             m_Y;
    uint32_t            m_Buttons;
    uint32_t            m_DoubleClicks;
    float               m_Wheel;
    bool                m_LockedToWindow;
    int32_t             m_LastX;
    int32_t             m_LastY;
    int32_t             m_DeltaX;
    int32_t             m_DeltaY;
};
