#pragma once
// The game palette: the one shared 8-bit palette, the colour tables made from
// it (16-bit lookups, inverse lookups, translucency mixes, components), and the
// 8-to-5/6-bit rounding every 16-bit colour conversion uses. Blit types reach
// all of them under the same names through CBlitType.

#include <cstdint>

#include "images/Palette.h"

class CGamePaletteTables {
public:
    // Built by BuildRoundingTables before any drawing; zero until then, when
    // the conversions round by shifting instead.
    static uint32_t         RoundingTable8To5Bit[256];          // round(i * 31 / 255)
    static uint32_t         RoundingTable8To5BitShift5[256];
    static uint32_t         RoundingTable8To5BitShift10[256];
    static uint32_t         RoundingTable8To5BitShift11[256];
    static uint32_t         RoundingTable8To6BitShift5[256];    // round(i * 63 / 255) << 5
    static uint32_t         p15BitGamePaletteLookup[256];       // 5:5:5 of the current 8-bit palette
    static uint32_t         p16BitGamePaletteLookup[256];       // 5:6:5 of the current 8-bit palette
    // The 8-bit tables below are built from the game palette when it is set;
    // with no game palette they are empty (or 0) and the 8-bit strips draw nothing.
    static CPalette         InvGamePalette15;                   // 5:5:5 value to index 1..255
    static CPalette         InvGamePalette16;                   // 5:6:5 value to index 1..255
    static CPalette         Alpha20_80;                         // [x * 256 + y]: 20 % of x with 80 % of y
    static CPalette         Alpha40_60;                         // the same at 40 % and 60 %
    static uint32_t         TransMul80Shift8[256];              // row offsets into the current 8-bit lookup:
    static uint32_t         TransMul60Shift8[256];              // round(i * share) << 8
    static uint32_t         TransMul40Shift8[256];
    static uint32_t         TransMul20Shift8[256];
    // Red, green and blue of each game palette index, for mixing into 8-bit pixels.
    static uint32_t         GamePalettIndexRedComponent[256];
    static uint32_t         GamePalettIndexGreenComponent[256];
    static uint32_t         GamePalettIndexBlueComponent[256];

    static void             BuildRoundingTables();
    static void             SetGamePalette(CPalette* palette, unsigned, char*);   // also builds the 8-bit tables
    static void             BuildGamePaletteTables();           // from GamePalette; none: emptied
    static CPalette*        GetGamePalette();
    static void             Set8To16BitLookups(CPalette* palette);  // entry 0 stays 0; black becomes 1
    static uint32_t         RGBTo15Bit(uint32_t red, uint32_t green, uint32_t blue);  // components 0..255
    static uint32_t         RGBTo16Bit(uint32_t red, uint32_t green, uint32_t blue);  // inline: every encoder's pixel
};

inline uint32_t CGamePaletteTables::RGBTo16Bit(uint32_t red, uint32_t green, uint32_t blue) {
    if (RoundingTable8To5Bit[128])
        return RoundingTable8To5BitShift11[red] + RoundingTable8To6BitShift5[green] + RoundingTable8To5Bit[blue];
    const uint32_t r = (red + 4) >> 3, g = (green + 2) >> 2, b = (blue + 4) >> 3;
    return ((r < 31 ? r : 31) << 11) + ((g < 63 ? g : 63) << 5) + (b < 31 ? b : 31);
}

// The shared game palette: empty unless SetGamePalette fills it.
extern CPalette             GamePalette;
