#include "shell/StartingButtons.h"

#include "framework/Sequence.h"
#include "windows/BrowsableImageFactory.h"
#include "windows/Button.h"
#include "windows/Static.h"

namespace {

const char kCoinSequence[] = "Coin";
const float kFaintCoin = 0.3f;

} // namespace

CJWindow* MakeStartingButtonHolder(CJWindow* page, CJStaticBox** box) {
    *box = new CJStaticBox(page, 1, 1);
    (*box)->SetMargin(2);
    CJWindow* holder = new CJWindow(*box, "~StartingLevelButtonHolder");
    holder->SetMargin(2);
    holder->SetSpacing(2);
    holder->SetPosAndSize(0, 0, 1, 1);
    return holder;
}

void PlaceStartingButton(CJWindow* holder, CJButton* button, uint32_t index, uint32_t perRow, CJButton** rowStart) {
    if (index % perRow == 0) {
        holder->AddChild(button, *rowStart ? kWinPosBelow : kWinPosTopLeft, *rowStart, kNoCoordinate, kNoCoordinate,
                         kPlacePixels);
        *rowStart = button;
    } else {
        holder->AddChild(button, kWinPosRightOfPrevious, nullptr, kNoCoordinate, kNoCoordinate, kPlacePixels);
    }
}

void PutStartingButtonHolderInBox(CJWindow* holder, CJStaticBox* box) {
    box->SetPosAndSize(0, 0, holder->GetWidth() + 4, holder->GetHeight() + 4);
    box->AddChild(holder, kWinPosTopLeft, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
}

CJWindow* AddPictureOverButton(CJButton* button, const char* sequence, bool centred) {
    const int index = DefaultSequenceList.Find(sequence);
    CJWindow* picture = MakeBrowsableImage(button, index >= 0 ? DefaultSequenceList.GetObject(uint32_t(index)) : nullptr);
    if (!picture)
        return nullptr;
    picture->SetEnabled(false);
    button->AddChild(picture, centred ? kWinPosCentered : kWinPosBottomLeft, nullptr, kNoCoordinate, kNoCoordinate,
                     kPlaceNoGrow);
    return picture;
}

void AddRingsCoin(CJButton* button, bool allRings, uint32_t rings) {
    if (allRings) {
        if (CJWindow* coin = AddPictureOverButton(button, kCoinSequence, false))
            coin->SetToolTipWithChildren(false);
    } else if (rings > 0) {
        if (CJWindow* coin = AddPictureOverButton(button, kCoinSequence, false))
            coin->SetOpacity(kFaintCoin);
    }
}
