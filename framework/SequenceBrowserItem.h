#pragma once
// The browser item of a sequence: asset browsers and preview windows show and
// step a sequence through it, and per-frame coordinates are placed on it with
// the mouse while it is paused. Its position runs 0 <= position < frame count
// and is shown truncated; a sequence without frames stays at 0 and shows only
// the markers asked for. The sequence is not owned.

#include <cstdint>

#include "objects/ImageBrowserItemBridge.h"

class CSequence;
class CVirtualTree;

class CSequenceBrowserItem : public CImageBrowserItemBridge {
public:
                            CSequenceBrowserItem(CVirtualTree* tree, unsigned int index);  // the tree list's item
    explicit                CSequenceBrowserItem(CSequence* sequence);
                            ~CSequenceBrowserItem() override {}

    void                    Draw(CFrameInterface* target, CPoint* at) override;
    void                    Update(float seconds) override;     // only while playing
    bool                    MouseDown(unsigned int button, CPoint* point) override;  // places a coordinate
    void                    GetBoundingRect(CRect* out) override;

    void                    Play()                      { m_Playing = 1; }
    void                    Pause()                     { m_Playing = 0; }
    void                    SetShowHotSpot(bool show)   { m_ShowHotSpot = show ? 1 : 0; }
    void                    SetShowCoordinates(bool show)   { m_ShowCoordinates = show ? 1 : 0; }
    bool                    IsPlaying() const           { return m_Playing != 0; }

    unsigned int            GetCurFrame() const;        // the position truncated
    void                    SetCurFrame(unsigned int frame)     { m_Position = float(frame); }
    void                    NextFrame();                // wraps to 0
    void                    PreviousFrame();            // wraps to the last frame
    float                   GetPosition() const         { return m_Position; }
    void                    SetPosition(float position) { m_Position = position; }
    CSequence*              GetSequence() const         { return m_pSequence; }

    // The position moved on by frames and wrapped below the frame count; 0
    // for a sequence without frames.
    static float            Advance(float position, float frames, unsigned int frameCount);

private:
    int32_t                 m_Playing;
    int32_t                 m_ShowHotSpot;
    int32_t                 m_ShowCoordinates;
    CSequence*              m_pSequence;                // not owned
    float                   m_Position;
};

// The sequence list's browser factory, and the same for a given sequence; the caller owns the item.
CImageBrowserItemBridge*    SequenceToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
CImageBrowserItemBridge*    SequenceToImageBrowserBridgeFactory(CSequence* sequence);
