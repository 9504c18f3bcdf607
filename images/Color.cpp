#include "images/Color.h"

#include <cmath>

#include "foundation/Platform.h"
#include "images/GamePalette.h"
#include "images/Palette.h"

#define W5(i) ((i) * 255 + 16) / 31
#define W5x4(i) W5(i), W5(i + 1), W5(i + 2), W5(i + 3)
#define W5x16(i) W5x4(i), W5x4(i + 4), W5x4(i + 8), W5x4(i + 12)
const uint32_t pTable5BitTo8Bit[32] = { W5x16(0u), W5x16(16u) };
#undef W5x16
#undef W5x4
#undef W5

#define W6(i) ((i) * 255 + 32) / 63
#define W6x4(i) W6(i), W6(i + 1), W6(i + 2), W6(i + 3)
#define W6x16(i) W6x4(i), W6x4(i + 4), W6x4(i + 8), W6x4(i + 12)
const uint32_t pTable6BitTo8Bit[64] = { W6x16(0u), W6x16(16u), W6x16(32u), W6x16(48u) };
#undef W6x16
#undef W6x4
#undef W6

namespace {

// Truncation toward zero into an unsigned value; out-of-range inputs (which
// callers never mean to pass) get a defined answer instead of undefined behaviour.
uint32_t TruncateToUnsigned(float value) {
    if (!(value >= 0.0f))
        return 0;
    if (value >= 4294967296.0f)
        return 0xFFFFFFFF;
    return uint32_t(value);
}

} // namespace

CColor::CColor() {
    Init();
    const uint32_t red = (ReadTick() >> 16) & 255;
    const uint32_t green = (ReadTick() >> 8) & 255;
    const uint32_t blue = ReadTick() & 255;
    SetCommon(red, green, blue, 255);
    m_Color8 = uint8_t(ReadTick());
}

CColor::CColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    Init();
    SetFast(red, green, blue, alpha);
}

void CColor::Zero() {
    m_Color32 = Pixel32{0, 0, 0, 255};
    m_Color24 = Pixel24{0, 0, 0};
    m_Color16 = 0;
    m_Color8 = 0;
}

void CColor::ZeroToIndex0() {
    Zero();
    m_Color8 = 0;
    m_Flags = kIndexKnown;
}

void CColor::SetBlackIndex1() {
    SetFast(0, 0, 0, 255);
    m_Color8 = 1;
    m_Flags = kIndexKnown;
}

void CColor::SetCommon(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    m_Color32.blue = uint8_t(blue);
    m_Color32.green = uint8_t(green);
    m_Color32.red = uint8_t(red);
    m_Color32.alpha = uint8_t(alpha);
    m_Color24.blue = m_Color32.blue;
    m_Color24.green = m_Color32.green;
    m_Color24.red = m_Color32.red;
    m_Color16 = uint16_t(CGamePaletteTables::RGBTo16Bit(m_Color32.red, m_Color32.green, m_Color32.blue));
    // An index cached for the old channels would draw the wrong colour.
    m_Flags &= ~uint32_t(kIndexKnown);
}

void CColor::SetFast(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    SetCommon(red, green, blue, alpha);
    m_Flags |= kFast;
}

void CColor::SetAccurate(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha) {
    SetCommon(red, green, blue, alpha);
    m_Flags &= ~uint32_t(kFast);
}

void CColor::SetFromFloats(float red, float green, float blue, float alpha) {
    SetFast(TruncateToUnsigned(fmaf(red, 255.0f, 0.5f)), TruncateToUnsigned(fmaf(green, 255.0f, 0.5f)),
            TruncateToUnsigned(fmaf(blue, 255.0f, 0.5f)), TruncateToUnsigned(fmaf(alpha, 255.0f, 0.5f)));
}

void CColor::SetFrom16Bit(unsigned short value) {
    SetFast(pTable5BitTo8Bit[value >> 11], pTable6BitTo8Bit[(value >> 5) & 63], pTable5BitTo8Bit[value & 31], 255);
}

void CColor::SetFromIndex(uint32_t index) {
    // Without a game palette the entry reads as black; the index is still kept,
    // so an 8-bit surface draws the index it was read from.
    uint32_t red, green, blue;
    CGamePaletteTables::GetGamePalette()->GetRGB(index & 255, &red, &green, &blue);
    SetFast(red, green, blue, 255);
    m_Color8 = uint8_t(index);
    m_Flags |= kIndexKnown;
}

uint32_t CColor::CalculateColor8() const {
    // A known index may have been chosen on purpose (index 1 black, index 0
    // transparent); searching again could turn it into another one.
    if (m_Flags & kIndexKnown)
        return m_Color8;
    const CPalette* game = CGamePaletteTables::GetGamePalette();
    uint32_t index;
    if (!(m_Flags & kFast) && game->HasData())
        index = game->GetColorIndex(m_Color32.red, m_Color32.green, m_Color32.blue, 1, 256);
    else
        index = CGamePaletteTables::InvGamePalette15.GetColorIndex(m_Color32.red, m_Color32.green, m_Color32.blue, 0, 256);
    m_Color8 = uint8_t(index);
    m_Flags |= kIndexKnown;
    return m_Color8;
}

int Blend(int from, int to, float t) {
    const float v = fmaf(t, float(to - from), float(from));
    return int(v >= 0.0f ? v + 0.5f : v - 0.5f);
}

void BlendColors(const Pixel24& from, const Pixel24& to, float t, Pixel24* out) {
    out->red = uint8_t(Blend(from.red, to.red, t));
    out->green = uint8_t(Blend(from.green, to.green, t));
    out->blue = uint8_t(Blend(from.blue, to.blue, t));
}
