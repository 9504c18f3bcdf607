#pragma once
// A frame window with a grip strip along its left or its top edge: the base
// of the editors' tool palettes. Children placed by the placement rules start
// beside the strip.

#include <cstdint>

#include "windows/FrameWindow.h"

class CJToolPalette : public CJFrameWindow {
public:
    enum COrientation : uint32_t { kGripLeft = 0, kGripTop = 1 };

                            CJToolPalette(const CJWindow* parent, COrientation orientation);

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // background, children
    int                     GetOrigonTop() const override;     // 8 font units with the strip on top
    int                     GetOrigonLeft() const override;    // 8 font units with the strip on the left
    void                    DrawBackground(COffsetClippedProxyFrame* frame) override;  // the skin, two grip bars

    COrientation            GetOrientation() const      { return m_Orientation; }

private:
    COrientation            m_Orientation;
};
