/*
 * Keeps the shared game palette and the lookup tables built from it. BuildRoundingTables fills the
 * 8-to-5 and 8-to-6 bit rounding tables. SetGamePalette copies a palette, builds the 8-bit-to-15
 * and 8-bit-to-16 bit lookups, and then builds the inverse, translucency and component tables. The
 * conversions use the rounding tables once they are filled and fall back to shifting before that,
 * so the 16-bit lookups depend on the order of these calls.
 */
#include "images/GamePalette.h"

#include <cstring>

uint32_t        CGamePaletteTables::RoundingTable8To5Bit[256];
uint32_t        CGamePaletteTables::RoundingTable8To5BitShift5[256];
uint32_t        CGamePaletteTables::RoundingTable8To5BitShift10[256];
uint32_t        CGamePaletteTables::RoundingTable8To5BitShift11[256];
uint32_t        CGamePaletteTables::RoundingTable8To6BitShift5[256];
uint32_t        CGamePaletteTables::p15BitGamePaletteLookup[256];
uint32_t        CGamePaletteTables::p16BitGamePaletteLookup[256];
CPalette        CGamePaletteTables::InvGamePalette15;
CPalette        CGamePaletteTables::InvGamePalette16;
CPalette        CGamePaletteTables::Alpha20_80;
CPalette        CGamePaletteTables::Alpha40_60;
uint32_t        CGamePaletteTables::TransMul80Shift8[256];
uint32_t        CGamePaletteTables::TransMul60Shift8[256];
uint32_t        CGamePaletteTables::TransMul40Shift8[256];
uint32_t        CGamePaletteTables::TransMul20Shift8[256];
uint32_t        CGamePaletteTables::GamePalettIndexRedComponent[256];
uint32_t        CGamePaletteTables::GamePalettIndexGreenComponent[256];
uint32_t        CGamePaletteTables::GamePalettIndexBlueComponent[256];
CPalette        GamePalette;

void CGamePaletteTables::BuildRoundingTables() {
    for (uint32_t i = 0; i < 256; ++i) {
        // Multiplying by 31/255 and adding one half rounds to nearest. For example, 128 gives 16
        // and 255 gives 31.
        const uint32_t five = uint32_t(float(i) * 0.12156863f + 0.5f);
        RoundingTable8To5Bit[i] = five;
        RoundingTable8To5BitShift5[i] = five << 5;
        RoundingTable8To5BitShift10[i] = five << 10;
        RoundingTable8To5BitShift11[i] = five << 11;
        // Green has six bits in 5:6:5, so it uses 63/255. For example, 255 gives 63, shifted into
        // bits 5 to 10.
        RoundingTable8To6BitShift5[i] = uint32_t(float(i) * 0.24705884f + 0.5f) << 5;
    }
}

// The last two arguments are ignored.
void CGamePaletteTables::SetGamePalette(CPalette* palette, unsigned, char*) {
    GamePalette.Set(palette);
    // The lookups are built from the copy just stored in GamePalette, not from the caller's
    // palette.
    Set8To16BitLookups(&GamePalette);
    BuildGamePaletteTables();
}

void CGamePaletteTables::BuildGamePaletteTables() {
    // Without colours there is nothing to invert or mix: the 8-bit strips find no
    // table and draw nothing, rather than reading tables of another palette.
    if (!GamePalette.HasData() || GetPaletteSize(GamePalette.GetKind()) < 768) {
        InvGamePalette15.Deallocate();
        InvGamePalette16.Deallocate();
        Alpha20_80.Deallocate();
        Alpha40_60.Deallocate();
        memset(TransMul80Shift8, 0, sizeof(TransMul80Shift8));
        memset(TransMul60Shift8, 0, sizeof(TransMul60Shift8));
        memset(TransMul40Shift8, 0, sizeof(TransMul40Shift8));
        memset(TransMul20Shift8, 0, sizeof(TransMul20Shift8));
        memset(GamePalettIndexRedComponent, 0, sizeof(GamePalettIndexRedComponent));
        memset(GamePalettIndexGreenComponent, 0, sizeof(GamePalettIndexGreenComponent));
        memset(GamePalettIndexBlueComponent, 0, sizeof(GamePalettIndexBlueComponent));
        return;
    }
    // Index 0 is transparent, so converted colours never land on it.
    InvGamePalette15.InitializeInverseColorLookup(&GamePalette, kPaletteInverse15, 1, 256);
    InvGamePalette16.InitializeInverseColorLookup(&GamePalette, kPaletteInverse16, 1, 256);
    Alpha20_80.InitializeTranslucentLookup(&GamePalette, 0.2f);
    Alpha40_60.InitializeTranslucentLookup(&GamePalette, 0.4f);
    for (uint32_t i = 0; i < 256; ++i) {
        // A mixed run lights (or biases) by its share of the source: the lookup row of that scaled index.
        TransMul80Shift8[i] = ((i * 80 + 50) / 100) << 8;
        TransMul60Shift8[i] = ((i * 60 + 50) / 100) << 8;
        TransMul40Shift8[i] = ((i * 40 + 50) / 100) << 8;
        TransMul20Shift8[i] = ((i * 20 + 50) / 100) << 8;
        GamePalette.GetRGB(i, &GamePalettIndexRedComponent[i], &GamePalettIndexGreenComponent[i],
                           &GamePalettIndexBlueComponent[i]);
    }
}

CPalette* CGamePaletteTables::GetGamePalette() {
    return &GamePalette;
}

void CGamePaletteTables::Set8To16BitLookups(CPalette* palette) {
    // Entry 0 stays 0, the transparent value. The loop starts at 1, so no other entry is written
    // as transparent.
    p15BitGamePaletteLookup[0] = 0;
    p16BitGamePaletteLookup[0] = 0;
    for (uint32_t i = 1; i < 256; ++i) {
        uint32_t red, green, blue;
        palette->GetRGB(i, &red, &green, &blue);
        // Black must stay drawable: 0 is the transparent 16-bit value.
        if (red == 0 && green == 0 && blue == 0)
            blue = 8;
        p15BitGamePaletteLookup[i] = RGBTo15Bit(red, green, blue) & 0xFFFF;
        p16BitGamePaletteLookup[i] = RGBTo16Bit(red, green, blue) & 0xFFFF;
    }
}

uint32_t CGamePaletteTables::RGBTo15Bit(uint32_t red, uint32_t green, uint32_t blue) {
    // Entry 128 is 16 once the tables are built and 0 before, so it tells whether they are ready.
    if (RoundingTable8To5Bit[128])
        return RoundingTable8To5BitShift10[red] + RoundingTable8To5BitShift5[green] + RoundingTable8To5Bit[blue];
    // Rounding by shift can reach 32 (255 + 4 = 259, shifted right by 3), so each field is clamped
    // to 31.
    const uint32_t r = (red + 4) >> 3, g = (green + 4) >> 3, b = (blue + 4) >> 3;
    return ((r < 31 ? r : 31) << 10) + ((g < 31 ? g : 31) << 5) + (b < 31 ? b : 31);
}

