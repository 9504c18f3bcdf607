#pragma once
// The horizontal slider of the option windows: a sunken groove with a raised
// thumb choosing one of a fixed number of positions (0 ... count - 1), moved
// by dragging or clicking, by Left, Right, Home and End and by the wheel. The
// parent hears kNotifyValueChanged on each change.

#include <cstdint>

#include "windows/JWindow.h"
#include "windows/ScrollBar.h"

class CJSlider : public CJWindow {
public:
                            CJSlider(const CJWindow* parent, unsigned int count, unsigned int keyStep);
                            ~CJSlider() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // groove, line, thumb; no children
    bool                    GetLooksDisabled() const override   { return m_LooksDisabled != 0; }
    void                    DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& color) override;  // round the thumb
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;  // left: the nearest position
    bool                    MouseWheelMoved(int delta, CPoint* position) override;  // below 1: Left, else Right
    bool                    KeyDown(unsigned int key) override;
    CSequence*              GetMouseCursor(const CPoint* position) override;

    using CJWindow::SetValue;
    virtual void            SetValue(unsigned int value, CNotifyParentOption option);  // not clamped
    virtual unsigned int    GetValue() const                    { return m_Value; }

    // keyStep 0: (count + 10) / 20, at least 1.
    void                    SetRange(unsigned int count, unsigned int keyStep);
    unsigned int            GetCount() const                    { return m_Count; }
    unsigned int            GetKeyStep() const                  { return m_KeyStep; }
    void                    SetLooksDisabled(bool looks)        { m_LooksDisabled = looks ? 1 : 0; }
    // The thumb within area (local coordinates): the line's height + 1 wide, area's full height.
    void                    GetThumbRect(CRect* out, const CRect* area) const;

protected:
    int                     GetThumbWidth() const;              // the font's line height + 1

    int32_t                 m_LooksDisabled;
    uint32_t                m_Value;                    // 0 ... count - 1
    uint32_t                m_Count;
    uint32_t                m_KeyStep;                  // positions a Left or Right key moves
};
