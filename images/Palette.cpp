/*
 * A CPalette owns one byte table whose size and meaning come from its kind. The kinds are a
 * 256-colour RGB palette stored blue-green-red, a 256-entry index lookup, a 256 x 256 pair lookup
 * addressed as first * 256 + second, and 15- or 16-bit inverse tables that map a colour straight
 * to an index. Allocate gives a new table a byte ramp. The lookup builders then fill it by
 * converting colours of a source RGB palette and asking GetColorIndex for the nearest entry. The
 * lazy inverse table instead fills each cell on first use from the palette kept in m_pSource. Free
 * functions convert between RGB, HSV and HSL and undo premultiplied alpha.
 */
#include "images/Palette.h"

#include <cmath>
#include <cstring>

#include "foundation/File.h"
#include "foundation/Point.h"
#include "images/Color.h"
#include "images/ColorQuantizer.h"
#include "images/GamePalette.h"

namespace {

// This is the distance between two unsigned values with no wraparound; it indexes the square
// table, so the result must stay within 0..255.
inline uint32_t AbsDiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// The hue circle of AverageHue is not 360 degrees; palettes built with it rely on that.
const float kHueCircle     = 342.128f;
// Two hues further apart than this are treated as meeting across the wrap point of the circle.
const float kHalfHueCircle = 171.064f;
// Multiplying by this stands in for dividing by the 60 degrees of one hue sector.
const float kOneSixtieth   = 0.016666668f;

// A channel 0..1 as a byte, rounded.
inline uint32_t ChannelToByteRounded(float x) {
    // Adding 0.5 before truncation rounds halves up for inputs in range: 0.5 * 255 + 0.5 = 128.0,
    // which gives 128.
    return uint32_t(fmaf(x, 255.0f, 0.5f));
}

// A channel 0..1 as 0..255, truncated and clamped.
inline uint32_t ChannelToByteTruncated(float x) {
    // NaN and negative values fail the test and give 0. Otherwise the value is truncated, so 0.999
    // gives 254.7 and then 254.
    const float scaled = x * 255.0f;
    if (!(scaled > 0.0f))
        return 0;
    return scaled >= 255.0f ? 255 : uint32_t(scaled);
}

// A palette that is not of the RGB kind reads as black here, because GetRGB zeroes its outputs for
// such palettes.
inline void GetRGBFloats(const CPalette* palette, uint32_t index, float* red, float* green, float* blue) {
    uint32_t r, g, b;
    palette->GetRGB(index, &r, &g, &b);
    *red = float(r) / 255.0f;
    *green = float(g) / 255.0f;
    *blue = float(b) / 255.0f;
}

// The hue of a colour with a spread d between its extremes; HSV and HSL share it.
inline float HueOf(float red, float green, float blue, float max, float d) {
    // The colour's largest channel picks one of three 120-degree ranges, and the other two place
    // it within that range. For (1, 0, 1), red is the maximum, which gives (0 - 1) / 1 = -1, then
    // -60, wrapped to 300. The spread d must be non-zero; both callers test for grey first.
    float hue;
    if (red == max)
        hue = (green - blue) / d;
    else if (green == max)
        hue = 2.0f + (blue - red) / d;
    else
        hue = 4.0f + (red - green) / d;
    hue *= 60.0f;
    if (hue < 0.0f)
        hue += 360.0f;
    return hue;
}

} // namespace

// The table holds the squares of 0..255, from 0 to 65025, so colour distances need no
// multiplication per channel.
const uint32_t pByteSquareTable[256] = {
#define S4(i) (i) * (i), (i + 1) * (i + 1), (i + 2) * (i + 2), (i + 3) * (i + 3)
#define S16(i) S4(i), S4(i + 4), S4(i + 8), S4(i + 12)
#define S64(i) S16(i), S16(i + 16), S16(i + 32), S16(i + 48)
    S64(0u), S64(64u), S64(128u), S64(192u)
#undef S64
#undef S16
#undef S4
};

// The byte sizes are: 256 * 3 for RGB, 256 * 256 for pair lookups, 32 * 32 * 32 for 15-bit tables
// and 32 * 64 * 32 for 16-bit tables. Any other kind gives 0, which means no data.
uint32_t GetPaletteSize(PaletteOperation_t kind) {
    switch (kind) {
    case kPaletteRGB:           return 768;
    case kPaletteIndexLookup:   return 256;
    case kPalette1024:          return 1024;
    case kPalettePairLookup:    return 65536;
    case kPaletteInverse15:
    case kPaletteInverse15Lazy: return 32768;
    case kPaletteInverse16:     return 65536;
    default:                    return 0;
    }
}

CPalette::~CPalette() {
    Deallocate();
}

void CPalette::Allocate(PaletteOperation_t kind) {
    // The buffer is kept when the kind is unchanged, so asking for the same kind again leaves its
    // contents alone. Asking for no kind always frees it.
    if (kind != m_Kind || kind == kPaletteNone)
        Deallocate();
    m_Kind = kind;
    if (!m_pData) {
        const uint32_t size = GetPaletteSize(kind);
        if (size) {
            m_pData = new uint8_t[size];
            // A fresh table holds i mod 256 in each byte, which for an index lookup is the
            // identity.
            for (uint32_t i = 0; i < size; ++i)
                m_pData[i] = uint8_t(i);
        }
    }
}

void CPalette::Deallocate() {
    delete[] m_pData;
    m_pData = nullptr;
}

void CPalette::Set(const CPalette* other) {
    // Copying from itself, from nothing or from a palette with no data does nothing and leaves
    // this palette as it was.
    if (!other || other == this || !other->m_pData)
        return;
    Allocate(other->m_Kind);
    if (m_pData)
        memcpy(m_pData, other->m_pData, GetPaletteSize(m_Kind));
}

// Palettes of different kinds always differ. Two of a kind with no size, or sharing one buffer,
// are equal. Otherwise the bytes decide, and a missing buffer on only one side counts as a
// difference.
bool CPalette::operator!=(const CPalette& other) const {
    if (m_Kind != other.m_Kind)
        return true;
    const uint32_t size = GetPaletteSize(m_Kind);
    if (!size || m_pData == other.m_pData)
        return false;
    if (!m_pData || !other.m_pData)
        return true;
    return memcmp(m_pData, other.m_pData, size) != 0;
}

void CPalette::SetColorIndex(uint32_t index, uint32_t red, uint32_t green, uint32_t blue) {
    // Only an RGB palette is written, and only at indices 0..255; channels are cut to their low
    // byte.
    if (m_Kind != kPaletteRGB || !m_pData || index > 255)
        return;
    uint8_t* entry = m_pData + index * 3;
    entry[0] = uint8_t(blue);
    entry[1] = uint8_t(green);
    entry[2] = uint8_t(red);
}

void CPalette::GetRGB(uint32_t index, uint32_t* red, uint32_t* green, uint32_t* blue) const {
    if (m_Kind != kPaletteRGB || !m_pData || index > 255) {
        *red = *green = *blue = 0;
        return;
    }
    const uint8_t* entry = m_pData + index * 3;
    *blue = entry[0];
    *green = entry[1];
    *red = entry[2];
}

// Each channel is masked to a byte first. An RGB palette is searched over first..end-1, while the
// table kinds ignore the range and index directly.
uint32_t CPalette::GetColorIndex(uint32_t red, uint32_t green, uint32_t blue, uint32_t first, uint32_t end) const {
    if (!m_pData)
        return 0;
    red &= 255;
    green &= 255;
    blue &= 255;
    switch (m_Kind) {
    case kPaletteRGB: {
        if (end > 256)
            end = 256;
        uint32_t best = 0xFFFFFFFF;
        uint32_t bestIndex = 0;
        for (uint32_t i = first; i < end; ++i) {
            const uint8_t* entry = m_pData + i * 3;
            // The distance weights the squared differences 30, 59 and 11 for red, green and blue.
            // The largest possible sum, 100 * 65025, fits in 32 bits.
            const uint32_t distance = 30 * pByteSquareTable[AbsDiff(red, entry[2])]
                                    + 59 * pByteSquareTable[AbsDiff(green, entry[1])]
                                    + 11 * pByteSquareTable[AbsDiff(blue, entry[0])];
            // A strict comparison keeps the lowest index among equal distances, and an exact match
            // ends the search. An empty range returns 0.
            if (distance < best) {
                best = distance;
                bestIndex = i;
                if (distance == 0)
                    break;
            }
        }
        return uint8_t(bestIndex);
    }
    case kPaletteInverse15:
        return m_pData[CGamePaletteTables::RGBTo15Bit(red, green, blue)];
    case kPaletteInverse15Lazy: {
        uint8_t& cell = m_pData[CGamePaletteTables::RGBTo15Bit(red, green, blue)];
        // A zero cell means not yet filled. Searching the source over 1..254 gives a non-zero
        // answer whenever the source is a filled RGB palette, so a filled cell is never taken for
        // an empty one.
        if (!cell && m_pSource)
            cell = uint8_t(m_pSource->GetColorIndex(red, green, blue, 1, 255));
        return cell;
    }
    case kPaletteInverse16:
        return m_pData[CGamePaletteTables::RGBTo16Bit(red, green, blue)];
    default:
        return 0;
    }
}

// Files

bool CPalette::Load(const char* name, PaletteOperation_t kind) {
    // The table is allocated before the file is opened, so a failed open still leaves a table of
    // the requested kind.
    Allocate(kind);
    CFile file;
    if (!file.Open(name, kFileRead))
        return false;
    const uint32_t size = GetPaletteSize(m_Kind);
    if (!size)
        return true;
    if (file.Read(m_pData, size) == size)
        return true;
    // A short file is refused whole: half a table would answer wrong indices.
    Deallocate();
    // Deallocate comes first because Allocate of the same kind would otherwise keep the half-read
    // bytes rather than make a fresh ramp.
    Allocate(kind);
    return false;
}

bool CPalette::Save(const char* name, uint32_t flags) {
    CFile file;
    if (!file.Open(name, flags | kFileWrite | kFileCreate))
        return false;
    // A palette with no data writes nothing; the file is still created and success depends on
    // Close.
    const uint32_t size = m_pData ? GetPaletteSize(m_Kind) : 0;
    const bool written = !size || file.Write(m_pData, size) == size;
    return file.Close() && written;
}

// The palette must be the first of count palettes laid out one after another, and each one reads
// its own table size in turn.
bool CPalette::LoadArray(uint32_t count, CFile* file, PaletteOperation_t kind) {
    uint32_t i = 0;
    for (; i < count; ++i) {
        CPalette& palette = this[i];
        palette.Allocate(kind);
        const uint32_t size = GetPaletteSize(palette.m_Kind);
        if (size && file->Read(palette.m_pData, size) != size)
            break;
    }
    if (i == count)
        return true;
    // The palette the file ran short in and all after it keep fresh ramps.
    for (; i < count; ++i) {
        this[i].Deallocate();
        this[i].Allocate(kind);
    }
    return false;
}

bool CPalette::LoadArray(uint32_t count, const char* name, PaletteOperation_t kind) {
    CFile file;
    if (!file.Open(name, kFileRead))
        return false;
    return LoadArray(count, &file, kind);
}

// Nothing bounds the cursor: the caller must provide every palette's bytes. The cursor ends just
// past the last table.
bool CPalette::LoadArray(uint32_t count, unsigned char** cursor, PaletteOperation_t kind) {
    for (uint32_t i = 0; i < count; ++i) {
        CPalette& palette = this[i];
        palette.Allocate(kind);
        const uint32_t size = GetPaletteSize(palette.m_Kind);
        if (size)
            memcpy(palette.m_pData, *cursor, size);
        *cursor += size;
    }
    return true;
}

bool CPalette::SaveArray(uint32_t count, CFile* file) {
    // A failed write does not stop the loop; the remaining palettes are still written and the
    // result reports false.
    bool written = true;
    for (uint32_t i = 0; i < count; ++i) {
        const CPalette& palette = this[i];
        const uint32_t size = palette.m_pData ? GetPaletteSize(palette.m_Kind) : 0;
        if (size && file->Write(palette.m_pData, size) != size)
            written = false;
    }
    return written;
}

bool CPalette::SaveArray(uint32_t count, const char* name) {
    CFile file;
    if (!file.Open(name, kFileWrite | kFileCreate))
        return false;
    const bool written = SaveArray(count, &file);
    return file.Close() && written;
}

// Lookup builders

void CPalette::InitializeFadeLookup(CPalette* palette, uint32_t level, uint32_t, uint32_t, uint32_t first,
                                    uint32_t end, uint32_t searchFirst, uint32_t searchEnd,
                                    CPalette* searchPalette) {
    // Lightness is scaled by level / 128, so level 128 leaves every entry mapping to itself and 64
    // halves lightness. Entries outside first..end keep their own index. Each faded colour is
    // matched in searchFirst..searchEnd of searchPalette when one is given, otherwise of the faded
    // palette itself.
    Allocate(kPaletteIndexLookup);
    // A table kept from an earlier build would otherwise leak into the unfaded entries.
    for (uint32_t i = 0; i < 256; ++i)
        m_pData[i] = uint8_t(i);
    if (level == 128)
        return;
    const CPalette* search = searchPalette ? searchPalette : palette;
    for (uint32_t i = first; i < end && i < 256; ++i) {
        float red, green, blue, hue, saturation, lightness;
        GetRGBFloats(palette, i, &red, &green, &blue);
        RGB_to_HSL(red, green, blue, &hue, &saturation, &lightness);
        lightness = lightness * float(level) * (1.0f / 128.0f);
        HSL_to_RGB(hue, saturation, lightness, &red, &green, &blue);
        ColorPinFunctionTruncate(&red, &green, &blue);
        m_pData[i] = uint8_t(search->GetColorIndex(ChannelToByteRounded(red), ChannelToByteRounded(green),
                                                   ChannelToByteRounded(blue), searchFirst, searchEnd));
    }
}

void CPalette::InitializeTranslucentLookup(CPalette* palette, float opacity) {
    // The pair table is addressed as source * 256 + destination.
    Allocate(kPalettePairLookup);
    MakeTranslucentLookup(m_pData, palette, opacity);
}

void MakeTranslucentLookup(unsigned char* table, CPalette* palette, float opacity) {
    for (uint32_t s = 0; s < 256; ++s) {
        uint32_t r, g, b;
        palette->GetRGB(s, &r, &g, &b);
        float a = opacity;
        // An opacity of 0 means that each source colour sets its own opacity from its brightest
        // channel. For (128, 64, 0), a = 128 / 255 ≈ 0.502. Un-premultiplying then gives (255,
        // 128, 0), and a^1.5 ≈ 0.356 becomes the opacity used for the blend.
        if (opacity == 0.0f) {
            uint32_t brightest = r > g ? r : g;
            if (b > brightest)
                brightest = b;
            a = float(brightest) / 255.0f;
            unsigned char red = uint8_t(r), green = uint8_t(g), blue = uint8_t(b);
            RemoveBlackBlending(&red, &green, &blue, a);
            r = red;
            g = green;
            b = blue;
            a = float(pow(double(a), 1.5));
        }
        // Entry 0 is the transparent index: as a light it shines white.
        if (s == 0)
            r = g = b = 255;
        const float source[3] = {float(r), float(g), float(b)};
        const double keep = 1.0 - double(a);
        // Each destination keeps 1 - a of its own colour and adds a of the source. The mix is
        // truncated, and the nearest index is searched in 1..254.
        for (uint32_t d = 0; d < 256; ++d) {
            uint32_t dest[3];
            palette->GetRGB(d, &dest[0], &dest[1], &dest[2]);
            uint32_t mixed[3];
            for (int c = 0; c < 3; ++c) {
                const double v = double(dest[c]) * keep + double(source[c] * a);
                // An opacity outside 0..1 must not wrap a channel.
                mixed[c] = v <= 0.0 ? 0 : v >= 255.0 ? 255 : uint32_t(v);
            }
            table[s * 256 + d] = uint8_t(palette->GetColorIndex(mixed[0], mixed[1], mixed[2], 1, 255));
        }
    }
}

void CPalette::InitializeAmplifyLightLookup(CPalette* palette) {
    Allocate(kPalettePairLookup);
    for (uint32_t l = 0; l < 256; ++l) {
        uint32_t light[3];
        palette->GetRGB(l, &light[0], &light[1], &light[2]);
        float gain[3];
        for (int c = 0; c < 3; ++c)
            gain[c] = fmaf(float(light[c]), 1.0f / 255.0f, 1.0f);
        for (uint32_t d = 0; d < 256; ++d) {
            uint32_t dest[3];
            palette->GetRGB(d, &dest[0], &dest[1], &dest[2]);
            uint32_t lit[3];
            for (int c = 0; c < 3; ++c) {
                const uint32_t v = uint32_t(gain[c] * float(dest[c]));
                lit[c] = v > 255 ? 255 : v;
            }
            m_pData[l * 256 + d] = uint8_t(palette->GetColorIndex(lit[0], lit[1], lit[2], 1, 255));
        }
    }
}

void CPalette::InitializeTestLightLookup(CPalette* palette) {
    Allocate(kPalettePairLookup);
    for (uint32_t l = 0; l < 256; ++l) {
        float red, green, blue, hueL, satL, lightL;
        GetRGBFloats(palette, l, &red, &green, &blue);
        RGB_to_HSL(red, green, blue, &hueL, &satL, &lightL);
        // Lights with lightness 0.25 or more pull the hue with their full saturation as weight;
        // darker ones pull less, so a lightness of 0.1 scales it by 0.4.
        const float w = PinValue(lightL * 4.0f, 0.0f, 1.0f);
        const float k = satL * w;
        for (uint32_t d = 0; d < 256; ++d) {
            float hueD, satD, lightD;
            GetRGBFloats(palette, d, &red, &green, &blue);
            RGB_to_HSL(red, green, blue, &hueD, &satD, &lightD);
            const float hue = AverageHue(hueL, k, hueD, 1.0f - k);
            // The result takes the larger saturation and the destination's lightness plus a third
            // of the light's, clamped to 0..1.
            const float saturation = satL > satD ? satL : satD;
            const float lightness = PinValue(lightL * 0.33333334f + lightD, 0.0f, 1.0f);
            HSL_to_RGB(hue, saturation, lightness, &red, &green, &blue);
            m_pData[l * 256 + d] = uint8_t(palette->GetColorIndex(ChannelToByteTruncated(red),
                                                                  ChannelToByteTruncated(green),
                                                                  ChannelToByteTruncated(blue), 1, 255));
        }
    }
}

void CPalette::InitializeInverseColorLookup(CPalette* palette, PaletteOperation_t kind, uint32_t first,
                                            uint32_t end) {
    Allocate(kind);
    // The source is kept for every kind, but only the lazy table reads it later.
    m_pSource = palette;
    switch (kind) {
    case kPaletteInverse15Lazy:
        // The lazy table starts all zero, meaning every cell is unfilled. Its cells are later
        // searched over 1..254, not over first..end.
        memset(m_pData, 0, GetPaletteSize(kind));
        break;
    case kPaletteInverse15: {
        // Each cell is probed at its lowest colour, not its centre.
        uint8_t* out = m_pData;
        // Cells run with red outermost and blue innermost in steps of 8. Cell (3, 0, 31), for
        // example, probes the colour (24, 0, 248).
        for (uint32_t r = 0; r < 32; ++r)
            for (uint32_t g = 0; g < 32; ++g)
                for (uint32_t b = 0; b < 32; ++b)
                    *out++ = uint8_t(palette->GetColorIndex(r * 8, g * 8, b * 8, first, end));
        break;
    }
    case kPaletteInverse16: {
        uint8_t* out = m_pData;
        // Green has 64 steps of 4 here, and red and blue 32 steps of 8.
        for (uint32_t r = 0; r < 32; ++r)
            for (uint32_t g = 0; g < 64; ++g)
                for (uint32_t b = 0; b < 32; ++b)
                    *out++ = uint8_t(palette->GetColorIndex(r * 8, g * 4, b * 8, first, end));
        break;
    }
    default:
        break;
    }
}

int CPalette::GenerateFromColorHistogram(CColorHistogram* histogram, uint32_t first, uint32_t count) {
    Allocate(kPaletteRGB);
    // The palette starts black, with entry 255 white. That white survives only when the quantised
    // range stops short of 255.
    memset(m_pData, 0, 768);
    SetColorIndex(255, 255, 255, 255);
    // The quantiser writes count entries from first on; never past the table.
    if (first > 256)
        first = 256;
    // The count is clamped so that first + count never exceeds 256: first 10 and count 300 become
    // 246 entries, 10..255. The result is whatever quantize returns.
    if (count > 256 - first)
        count = 256 - first;
    int written = 0;
    return quantize(histogram->GetCounts(), int(count), m_pData + first * 3, &written);
}

bool CPalette::HueCorrectColor(uint32_t red, uint32_t green, uint32_t blue, float hue, float newHue, float tolerance,
                               const CPalette* palette, uint32_t* index) const {
    // Only the colour's hue is compared, and the match is searched in the palette argument, not in
    // this one.
    float r = float(red & 255) / 255.0f, g = float(green & 255) / 255.0f, b = float(blue & 255) / 255.0f;
    float colourHue, saturation, lightness;
    RGB_to_HSL(r, g, b, &colourHue, &saturation, &lightness);
    // The hue is rounded up to a tenth of a degree, so 123.41 becomes 123.5, before the check
    // against hue plus or minus tolerance.
    colourHue = ceilf(colourHue * 10.0f) * 0.1f;
    if (colourHue < hue - tolerance || colourHue > hue + tolerance)
        return false;
    HSL_to_RGB(newHue, saturation, lightness, &r, &g, &b);
    *index = palette->GetColorIndex(uint32_t(int32_t(r * 255.0f)) & 255, uint32_t(int32_t(g * 255.0f)) & 255,
                                    uint32_t(int32_t(b * 255.0f)) & 255, 0, 256);
    return true;
}

// Colour spaces

void RGB_to_HSV(float red, float green, float blue, float* hue, float* saturation, float* value) {
    // Value is the largest channel and saturation the spread over it. Black gets saturation 0, and
    // any grey gets hue 0.
    float max = red > green ? red : green;
    if (blue > max)
        max = blue;
    float min = red < green ? red : green;
    if (blue < min)
        min = blue;
    *value = max;
    *saturation = max != 0.0f ? (max - min) / max : 0.0f;
    *hue = *saturation == 0.0f ? 0.0f : HueOf(red, green, blue, max, max - min);
}

void HSV_to_RGB(float hue, float saturation, float value, float* red, float* green, float* blue) {
    // Grey returns at once, with the hue unused.
    if (saturation == 0.0f) {
        *red = *green = *blue = value;
        return;
    }
    if (hue == 360.0f)
        hue = 0.0f;
    // The hue picks one of six 60-degree sectors, and f is the position within it. Hue 90 at full
    // saturation and value gives sector 1 and f 0.5, then q = 0.5, so the result is (0.5, 1, 0).
    const float h = hue * kOneSixtieth;
    float sector = floorf(h);
    float f = h - sector;
    // A hue just below 360 can round up to sector 6; it is the colour of hue 0.
    if (sector == 6.0f && hue < 360.0f) {
        sector = 0.0f;
        f = 0.0f;
    }
    const float p = value * (1.0f - saturation);
    const float q = value * (1.0f - saturation * f);
    const float t = value * (1.0f - saturation * (1.0f - f));
    // A hue below 0 or above 360 gives a sector outside 0..5, and the outputs are left unwritten.
    if (!(sector >= 0.0f && sector <= 5.0f))
        return;
    switch (int(sector)) {
    case 0: *red = value; *green = t; *blue = p; break;
    case 1: *red = q; *green = value; *blue = p; break;
    case 2: *red = p; *green = value; *blue = t; break;
    case 3: *red = p; *green = q; *blue = value; break;
    case 4: *red = t; *green = p; *blue = value; break;
    case 5: *red = value; *green = p; *blue = q; break;
    default: break;
    }
}

// For (1, 0, 0), lightness is 0.5, saturation is 1 / (1 + 0) = 1 and hue is 0. Equal channels give
// saturation and hue 0.
void RGB_to_HSL(float red, float green, float blue, float* hue, float* saturation, float* lightness) {
    float max = red > green ? red : green;
    if (blue > max)
        max = blue;
    float min = red < green ? red : green;
    if (blue < min)
        min = blue;
    *lightness = (max + min) * 0.5f;
    if (max == min) {
        *saturation = 0.0f;
        *hue = 0.0f;
        return;
    }
    const float d = max - min;
    *saturation = *lightness <= 0.5f ? d / (max + min) : d / (2.0f - max - min);
    *hue = HueOf(red, green, blue, max, d);
}

void HSL_to_RGB(float hue, float saturation, float lightness, float* red, float* green, float* blue) {
    // The two bounds m1 and m2 span the colour's channel range. Red samples the hue 120 degrees
    // ahead and blue 120 behind.
    const float m2 = lightness <= 0.5f ? lightness * (1.0f + saturation)
                                       : lightness + saturation - lightness * saturation;
    const float m1 = 2.0f * lightness - m2;
    if (saturation == 0.0f) {
        *red = *green = *blue = lightness;
        return;
    }
    *red = HSLSubValue(m1, m2, hue + 120.0f);
    *green = HSLSubValue(m1, m2, hue);
    *blue = HSLSubValue(m1, m2, hue - 120.0f);
}

// The hue is wrapped once into 0..360, so inputs must lie within one turn of that range. The value
// ramps from m1 to m2 over 0..60, holds m2 to 180, ramps back by 240 and then stays m1. With m1 0
// and m2 1, hue 30 gives 0.5.
float HSLSubValue(float m1, float m2, float hue) {
    if (hue > 360.0f)
        hue -= 360.0f;
    else if (hue < 0.0f)
        hue += 360.0f;
    if (hue < 60.0f)
        return m1 + (m2 - m1) * hue * kOneSixtieth;
    if (hue < 180.0f)
        return m2;
    if (hue < 240.0f)
        return m1 + (m2 - m1) * (240.0f - hue) * kOneSixtieth;
    return m1;
}

// Each channel is clamped into 0..1 independently, so hue is not preserved when a channel is cut.
void ColorPinFunctionTruncate(float* red, float* green, float* blue) {
    *red = PinValue(*red, 0.0f, 1.0f);
    *green = PinValue(*green, 0.0f, 1.0f);
    *blue = PinValue(*blue, 0.0f, 1.0f);
}

// Hues more than half the circle apart are unwrapped before the weighted mean. For 10 and 300 with
// weights 0.5, 10 becomes 352.128 and the mean is 326.064. Only a result above the circle is
// wrapped back.
float AverageHue(float hue1, float weight1, float hue2, float weight2) {
    if (hue1 - hue2 > kHalfHueCircle)
        hue2 += kHueCircle;
    if (hue2 - hue1 > kHalfHueCircle)
        hue1 += kHueCircle;
    float result = hue1 * weight1 + hue2 * weight2;
    if (result > kHueCircle)
        result -= kHueCircle;
    return result;
}

// Un-premultiplying

Pixel32 FixAlpha32(const Pixel32* pixel, float alpha) {
    // Each channel is divided by alpha and rounded, clamped at 255, so 64 at alpha 0.5 gives 128.5
    // and then 128. The pixel's alpha field is copied unchanged.
    Pixel32 out = *pixel;
    // An alpha of zero, below zero or NaN gives pure black, and in that case blue is not raised to
    // 1.
    if (!(alpha > 0.0f)) {
        out.red = out.green = out.blue = 0;
        return out;
    }
    auto fix = [alpha](uint8_t channel) -> uint8_t {
        const float v = float(channel) / alpha + 0.5f;
        return v >= 255.0f ? 255 : uint8_t(uint32_t(v));
    };
    out.red = fix(pixel->red);
    out.green = fix(pixel->green);
    out.blue = fix(pixel->blue);
    // Pure black is the transparent colour of several formats.
    if (!out.red && !out.green && !out.blue)
        out.blue = 1;
    return out;
}

// For (200, 50, 0) at alpha 0.5, red would reach 400, so alpha drops to 200 / 255 ≈ 0.784 and the
// result is (255, 64, 0). A negative alpha is never lowered, and FixAlpha32 then returns black.
void RemoveBlackBlending(unsigned char* red, unsigned char* green, unsigned char* blue, float alpha) {
    float a = alpha;
    // No channel may come out above 255: the alpha drops until the brightest fits.
    // With alpha 0 any lit channel counts as over, as its quotient is infinite.
    auto lower = [&a](unsigned char channel) {
        const float c = float(channel);
        const bool over = a > 0.0f ? c / a > 255.0f : a == 0.0f && channel != 0;
        if (over)
            a = c / 255.0f;
    };
    lower(*red);
    lower(*green);
    lower(*blue);
    Pixel32 pixel;
    pixel.red = *red;
    pixel.green = *green;
    pixel.blue = *blue;
    pixel.alpha = 255;
    const Pixel32 fixed = FixAlpha32(&pixel, a);
    *red = fixed.red;
    *green = fixed.green;
    *blue = fixed.blue;
}
