#pragma once
// A grey game palette for the tests that draw through it.

#include <gtest/gtest.h>

#include "images/GamePalette.h"
#include "images/Palette.h"

// Lends the game palette a grey ramp (entry i is (i, i, i)) for one test and
// empties it again afterwards, as the rest of the run expects.
class GreyGamePalette : public testing::Test {
protected:
    void SetUp() override {
        CPalette grey;
        grey.Allocate(kPaletteRGB);
        for (uint32_t i = 0; i < 256; ++i)
            grey.SetColorIndex(i, i, i, i);
        CGamePaletteTables::SetGamePalette(&grey, 0, nullptr);
    }
    void TearDown() override {
        CGamePaletteTables::GetGamePalette()->Deallocate();
        CGamePaletteTables::BuildGamePaletteTables();   // the inverse lookups go with the palette
        CGamePaletteTables::Set8To16BitLookups(CGamePaletteTables::GetGamePalette());
    }

    // An index lookup mapping mid grey (128) to the given index, identity elsewhere.
    static void MakeLookup(CPalette* lookup, uint32_t midGreyTo) {
        lookup->Allocate(kPaletteIndexLookup);
        lookup->GetData()[128] = uint8_t(midGreyTo);
    }
};
