#pragma once
// The animated picture window of a sequence (the editors' windowed browsable
// image) as the lower layers make it: the editors install the maker at
// start-up; with nothing installed no picture is made and callers lay out
// without one.

#include "foundation/JString.h"

class CJWindow;
class CSequence;

// How a picture window shows its sequence; by default it plays, without a tool tip.
struct CBrowsableImageLook {
                            CBrowsableImageLook() : m_Still(false) {}

    bool                    m_Still;            // stands on the first frame instead of playing
    CJString                m_ToolTip;          // shown while the pointer rests on it; empty: none
};

typedef CJWindow*   (*CBrowsableImageFactory)(const CJWindow* parent, CSequence* sequence,
                                              const CBrowsableImageLook& look);

CBrowsableImageFactory SetBrowsableImageFactory(CBrowsableImageFactory factory);   // the previous one
// A new picture window of the sequence, a child of parent; null without a maker or a sequence.
CJWindow*           MakeBrowsableImage(const CJWindow* parent, CSequence* sequence,
                                       const CBrowsableImageLook& look = CBrowsableImageLook());
