#pragma once
// The animated picture window of a sequence (the editors' windowed browsable
// image) as the lower layers make it: the editors install the maker at
// start-up; with nothing installed no picture is made and callers lay out
// without one.

class CJWindow;
class CSequence;

typedef CJWindow*   (*CBrowsableImageFactory)(const CJWindow* parent, CSequence* sequence);

CBrowsableImageFactory SetBrowsableImageFactory(CBrowsableImageFactory factory);   // the previous one
// A new picture window of the sequence, a child of parent; null without a maker or a sequence.
CJWindow*           MakeBrowsableImage(const CJWindow* parent, CSequence* sequence);
