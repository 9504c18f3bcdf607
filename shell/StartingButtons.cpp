/*
 * Builds the start pages' grid of round buttons and the coin pictures laid over those buttons. A
 * caller makes the box and its holder, then places each button in index order with
 * PlaceStartingButton while keeping track of the row's first button, and finally sizes the box
 * around the holder. Pictures are added over a button as disabled children of that button.
 */
#include "shell/StartingButtons.h"

#include "foundation/LocalizedText.h"
#include "framework/Sequence.h"
#include "windows/BrowsableImageFactory.h"
#include "windows/Button.h"
#include "windows/Static.h"

namespace {

const char kCoinSequence[] = "Coin";
const float kFaintCoin = 0.3f;
const char kRingsField[] = "%d[Rings]";

CTranslatedJString OneRingToolTip("Only 1 ring collected");
CTranslatedJString SomeRingsToolTip("Only %d[Rings] rings collected");

} // namespace

CJWindow* MakeStartingButtonHolder(CJWindow* page, CJStaticBox** box) {
    *box = new CJStaticBox(page, 1, 1);
    (*box)->SetMargin(2);
    CJWindow* holder = new CJWindow(*box, "~StartingLevelButtonHolder");
    holder->SetMargin(2);
    holder->SetSpacing(2);
    // Starts at 1 x 1; PutStartingButtonHolderInBox later sizes the box from whatever size the
    // holder has by then.
    holder->SetPosAndSize(0, 0, 1, 1);
    return holder;
}

void PlaceStartingButton(CJWindow* holder, CJButton* button, uint32_t index, uint32_t perRow, CJButton** rowStart) {
    // Example with perRow 4: indexes 0, 4 and 8 start rows, each placed below the previous row's
    // first button. *rowStart must be null before index 0, so that the first button goes at the
    // top left.
    if (index % perRow == 0) {
        holder->AddChild(button, *rowStart ? kWinPosBelow : kWinPosTopLeft, *rowStart, kNoCoordinate, kNoCoordinate,
                         kPlacePixels);
        *rowStart = button;
    } else {
        holder->AddChild(button, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, kPlacePixels);
    }
}

void PutStartingButtonHolderInBox(CJWindow* holder, CJStaticBox* box) {
    // Four pixels larger than the holder in each direction, which matches the box's 2-pixel margin
    // on each side.
    box->SetPosAndSize(0, 0, holder->GetWidth() + 4, holder->GetHeight() + 4);
    box->AddChild(holder, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
}

CJWindow* AddPictureOverButton(CJButton* button, const char* sequence, bool centred, const CBrowsableImageLook& look) {
    // An unknown sequence name passes null to MakeBrowsableImage.
    const int index = DefaultSequenceList.Find(sequence);
    CJWindow* picture =
        MakeBrowsableImage(button, index >= 0 ? DefaultSequenceList.GetObject(uint32_t(index)) : nullptr, look);
    if (!picture)
        return nullptr;
    // Disabled so that clicks reach the button underneath it.
    picture->SetEnabled(false);
    // Disabled, it hears the pointer only for its tool tip.
    picture->SetWantMouseMoveWhenDisabled(!look.m_ToolTip.IsEmpty());
    button->AddChild(picture, centred ? kWinPosCentered : kWinPosBottomLeft, nullptr, kNoCoordinate, kNoCoordinate,
                     kPlaceNoGrow);
    return picture;
}

void AddRingsCoin(CJButton* button, bool allRings, uint32_t rings, const CJString& allRingsToolTip) {
    CBrowsableImageLook look;
    if (allRings) {
        look.m_ToolTip = allRingsToolTip;
        AddPictureOverButton(button, kCoinSequence, false, look);
    } else if (rings > 0) {
        look.m_Still = true;
        if (rings == 1) {
            look.m_ToolTip = OneRingToolTip;
        } else {
            CJString count;
            count.Format("%u", rings);
            look.m_ToolTip = SomeRingsToolTip;
            // The count fills the %d[Rings] field of the translated text; for example, 3 gives
            // "Only 3 rings collected".
            look.m_ToolTip.ReplaceAllStrings(kRingsField, count);
        }
        if (CJWindow* coin = AddPictureOverButton(button, kCoinSequence, false, look))
            coin->SetOpacity(kFaintCoin);
    }
}
