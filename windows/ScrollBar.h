#pragma once
// The toolkit's scroll bar: one window holding a float value within a range,
// drawn as two arrow buttons, a track and a thumb (rectangles, not child
// windows). Standing alone a caller reads its value; as the automatic scroll
// bar of a scrollable window it is linked to that window, follows its scroll
// offset (SetFromWindow) and scrolls it when its value changes.
//
// The left button on an arrow steps by the small step, on the track pages
// toward the pointer (held, both repeat until the thumb reaches the pointer),
// and on the thumb drags it, the value keeping its fraction. The wheel moves
// 12 small steps a notch, up toward the start. An empty range (minimum equal
// to maximum, or reversed) fills the track with the thumb and holds the value
// at the minimum: there is nothing to drag.
//
// CJImageScrollBar draws the arrows and the thumb from images (the arrows'
// sizes give the layout) and a plain border round the track.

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
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;   // left: a part
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) override;  // thumb drag
    bool                    MouseWheelMoved(int delta, CPoint* position) override;  // 12 small steps a notch
    void                    SetPos(const CRect* rect) override;                 // the layout; kept on a linked parent
    void                    SetSize(int width, int height) override;
    CSequence*              GetMouseCursor(const CPoint* position) override;   // by part and orientation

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
    // Cuts rect (in coordinates from origin) so that it no longer overlaps
    // the bar across it; false when they do not touch or nothing was cut.
    bool                    ClipScrollBarFromRect(CRect& rect, const CPoint& origin) const;

    void                    SetLinkedWindow(CJWindow* window)   { m_pLinkedWindow = window; }
    CJWindow*               GetLinkedWindow() const             { return m_pLinkedWindow; }
    void                    SetAutoShow(bool on);       // and shown or hidden by the range at once
    bool                    GetAutoShow() const                 { return m_AutoShow != 0; }
    uint32_t                GetPressedPart() const              { return m_PressedPart; }
    float                   GetPixelsPerUnit() const            { return m_PixelsPerUnit; }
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
    // The part under a screen point (local plus the bar's scroll offset).
    uint32_t                GetPartAtScreenPos(const CPoint* position) const;
    void                    KeepOnLinkedParent();
    void                    EmptyAndTell();             // SetFromWindow's window without anything to scroll       // a bar linked to its parent stays on its client area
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

class CJImageScrollBar : public CJScrollBar {
public:
                            CJImageScrollBar(const CJWindow* parent, COrientation orientation);
                            ~CJImageScrollBar() override;

    void                    DrawBackground(COffsetClippedProxyFrame* frame, CRect* rect, const CColor& color1,
                                           const CColor& color2, CBox3DShadeDirection direction) override;
    void                    DrawUpButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                         CBox3DShadeDirection direction) override;
    void                    DrawDownButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& text,
                                           CBox3DShadeDirection direction) override;
    void                    DrawThumbButton(COffsetClippedProxyFrame* frame, CRect* rect) override;
    void                    CalculateAllPositionRects() override;   // the arrow images' sizes when both are set
    void                    CalculateThumbPositionRects() override;

    // Not owned; a missing pressed image shows the normal one.
    void                    SetUpButtonFrames(CFrame* normal, CFrame* pressed);
    void                    SetDownButtonFrames(CFrame* normal, CFrame* pressed);
    void                    SetThumbFrame(CFrame* frame);
    void                    SetDrawBoarder(const CColor& color);    // a border of that colour round the track
    bool                    GetDrawBoarder() const              { return m_DrawBorder != 0; }

protected:
    // The arrow's image for the look, null when there is none to draw.
    static CFrame*          ArrowImage(CFrame* normal, CFrame* pressed, CBox3DShadeDirection direction);

    CFrame*                 m_pUpArrow;
    CFrame*                 m_pDownArrow;
    CFrame*                 m_pUpArrowPressed;
    CFrame*                 m_pDownArrowPressed;
    CFrame*                 m_pThumb;
    uint32_t                m_DrawBorder;
    CColor                  m_BorderColor;
};
