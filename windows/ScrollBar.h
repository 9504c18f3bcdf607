#pragma once
// The toolkit's scroll bar: one window holding a float value within a range,
// drawn as two arrow buttons, a track and a thumb (rectangles, not child
// windows). Standing alone a caller reads its value; as the automatic scroll
// bar of a scrollable window it is linked to that window, follows its scroll
// offset (SetFromWindow) and scrolls it when its value changes.

#include <cstdint>

#include "windows/JWindow.h"

// SetValue: whether the parent and a linked window hear of the change.
enum CNotifyParentOption : uint32_t { kNotifyParentOfChange = 0, kDoNotNotifyParent = 1 };

class CJScrollBar : public CJWindow {
public:
    enum COrientation : uint32_t { kHorizontal = 0, kVertical = 1 };   // any value but 1 is horizontal

    // Parts of the bar, as GetPartAtLocalPos answers them.
    enum : uint32_t { kPartNone = 0, kPartThumb = 1, kPartUp = 2, kPartDown = 3, kPartPageUp = 4, kPartPageDown = 5 };

    enum : int { kThickness = 15 };                     // pixels across the bar

                            CJScrollBar(const CJWindow* parent, COrientation orientation);  // 15 x 415 or 415 x 15
                            ~CJScrollBar() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;     // track, arrows, thumb; no children
    bool                    MouseWheelMoved(int delta, CPoint* position) override;  // 12 small steps a notch
    void                    SetPos(const CRect* rect) override;                 // and the parts' layout

    virtual void            DrawBackground(COffsetClippedProxyFrame* frame, CRect* rect, const CColor& color1,
                                           const CColor& color2, CBox3DShadeDirection direction);
    virtual void            DrawUpButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                         CBox3DShadeDirection direction);
    virtual void            DrawDownButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                           CBox3DShadeDirection direction);
    virtual void            DrawThumbButton(COffsetClippedProxyFrame* frame, CRect* rect);
    virtual void            CalculateAllPositionRects();    // track and arrows, then the thumb
    virtual void            CalculateThumbPositionRects();

    void                    SetRange(float minValue, float maxValue);  // the value pinned into it
    void                    SetValue(float value, CNotifyParentOption option);
    void                    PinCurValue();              // above max: max, then below min: min
    void                    SetFromWindow(CJWindow* window);   // range, value and steps from its scroll data
    uint32_t                GetPartAtLocalPos(const CPoint* point) const;

    void                    SetLinkedWindow(CJWindow* window)   { m_pLinkedWindow = window; }
    CJWindow*               GetLinkedWindow() const             { return m_pLinkedWindow; }
    void                    SetAutoShow(bool on)                { m_AutoShow = on ? 1 : 0; }
    COrientation            GetOrientation() const              { return m_Orientation; }
    bool                    IsVertical() const                  { return m_Orientation == kVertical; }
    float                   GetValue() const                    { return m_Value; }
    float                   GetMinValue() const                 { return m_MinValue; }
    float                   GetMaxValue() const                 { return m_MaxValue; }
    float                   GetSmallStep() const                { return m_SmallStep; }
    float                   GetPageStep() const                 { return m_PageStep; }
    void                    SetSmallStep(float step)            { m_SmallStep = step; }
    void                    SetPageStep(float step)             { m_PageStep = step; }
    const CRect&            GetTrackRect() const                { return m_TrackRect; }
    const CRect&            GetThumbRect() const                { return m_ThumbRect; }
    const CRect&            GetUpButtonRect() const             { return m_UpButtonRect; }
    const CRect&            GetDownButtonRect() const           { return m_DownButtonRect; }

protected:
    // A plain button: the background tiled, a bevel, the text centred 2 pixels below the top.
    void                    DrawButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                       CBox3DShadeDirection direction);

    CRect                   m_TrackRect;                // local coordinates
    CRect                   m_UpButtonRect;
    CRect                   m_DownButtonRect;
    CRect                   m_ThumbRect;
    COrientation            m_Orientation;
    float                   m_MinValue;
    float                   m_MaxValue;
    float                   m_Value;
    float                   m_SmallStep;
    float                   m_PageStep;
    float                   m_PixelsPerUnit;            // thumb travel per value unit; 0 for an empty range
    uint32_t                m_PressedPart;
    CJWindow*               m_pLinkedWindow;            // not owned; null for a free-standing bar
    uint32_t                m_AutoShow;                 // shown only while the range is at least 1
};
