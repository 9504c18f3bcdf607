#pragma once
// The round buttons of the two start pages (the new game page's checkpoints
// and the round-in-group page's rounds): their holder,
// "~StartingLevelButtonHolder" with a 2-pixel margin and spacing inside a
// static box, rows of a set length, and the pictures laid over a button.

#include <cstdint>

#include "windows/BrowsableImageFactory.h"

class CJButton;
class CJStaticBox;

// The box on the page and the holder in it, both still to be sized.
CJWindow*   MakeStartingButtonHolder(CJWindow* page, CJStaticBox** box);
// The button at its place: the first of a row under the previous row's first,
// the others right of the one before. rowStart holds the row's first button.
void        PlaceStartingButton(CJWindow* holder, CJButton* button, uint32_t index, uint32_t perRow,
                                CJButton** rowStart);
// The box sized round the holder as it stands, the holder placed in it.
void        PutStartingButtonHolderInBox(CJWindow* holder, CJStaticBox* box);
// A picture of the named sequence over the button, centred or at its bottom
// left, shown as the look asks; clicks pass to the button, the pointer reaches
// the picture for its tool tip. Null without a picture maker or sequence.
CJWindow*   AddPictureOverButton(CJButton* button, const char* sequence, bool centred,
                                 const CBrowsableImageLook& look = CBrowsableImageLook());
// The coin of the rings found in what the button starts: whole and turning,
// with the page's own tool tip, when every ring was found; faint and still,
// its tool tip counting them, when some were; none without any.
void        AddRingsCoin(CJButton* button, bool allRings, uint32_t rings, const CJString& allRingsToolTip);
