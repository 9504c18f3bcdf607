#pragma once
// A block of colour data of a declared kind: a 256-colour palette (entries
// stored blue, green, red) or a byte table derived from one (fades, index-pair
// lookups, 15- and 16-bit inverse lookups). Index 0 is the transparent index.
// Also the colour-space helpers the table builders rest on.

#include <cstdint>

class CColorHistogram;
class CFile;
struct Pixel32;

enum PaletteOperation_t : uint32_t {
    kPaletteNone          = 0,
    kPaletteRGB           = 1,                          // 768 bytes: blue, green, red per entry
    kPaletteIndexLookup   = 2,                          // 256 bytes: index to index
    kPalette1024          = 3,                          // 1024 bytes
    kPalettePairLookup    = 4,                          // 65,536 bytes: [a * 256 + b]
    kPaletteInverse15     = 5,                          // 32,768 bytes, filled when built
    kPaletteInverse15Lazy = 6,                          // 32,768 bytes, filled on demand (0: not yet)
    kPaletteInverse16     = 7                           // 65,536 bytes
};

uint32_t            GetPaletteSize(PaletteOperation_t kind);    // 0 for unknown kinds

class CPalette {
public:
    constexpr               CPalette() : m_pData(nullptr), m_Kind(kPaletteNone), m_pSource(nullptr) {}
                            ~CPalette();
                            CPalette(const CPalette&) = delete;     // copy with Set
    CPalette&               operator=(const CPalette&) = delete;

    void                    Allocate(PaletteOperation_t kind);  // another kind starts from the identity ramp
    void                    Deallocate();                       // the kind stays
    void                    Set(const CPalette* other);         // nothing when other holds no data
    bool                    operator!=(const CPalette& other) const;

    void                    SetColorIndex(uint32_t index, uint32_t red, uint32_t green, uint32_t blue);
    void                    GetRGB(uint32_t index, uint32_t* red, uint32_t* green, uint32_t* blue) const;  // black without RGB data
    // The nearest entry of first .. end - 1 (RGB kind), or the lookup's answer;
    // 0 for any other kind.
    uint32_t                GetColorIndex(uint32_t red, uint32_t green, uint32_t blue,
                                          uint32_t first, uint32_t end) const;

    // Headerless files: the table bytes of the kind the caller names. A file too
    // short for its tables is refused (false) and leaves identity ramps.
    bool                    Load(const char* name, PaletteOperation_t kind);    // false: missing or short
    bool                    Save(const char* name, uint32_t flags);             // flags plus write and create
    // This palette is the first of count contiguous palettes.
    bool                    LoadArray(uint32_t count, CFile* file, PaletteOperation_t kind);
    bool                    LoadArray(uint32_t count, const char* name, PaletteOperation_t kind);
    bool                    LoadArray(uint32_t count, unsigned char** cursor, PaletteOperation_t kind);  // cursor advanced
    bool                    SaveArray(uint32_t count, CFile* file);             // each with its own kind's size
    bool                    SaveArray(uint32_t count, const char* name);

    // Table builders: each allocates its kind here, then fills it from palette.
    // Only the first level argument of the fade counts; 128 is the identity.
    void                    InitializeFadeLookup(CPalette* palette, uint32_t level, uint32_t level2, uint32_t level3,
                                                 uint32_t first, uint32_t end, uint32_t searchFirst,
                                                 uint32_t searchEnd, CPalette* searchPalette);  // null: palette
    void                    InitializeTranslucentLookup(CPalette* palette, float opacity);  // 0: light mode
    void                    InitializeAmplifyLightLookup(CPalette* palette);
    void                    InitializeTestLightLookup(CPalette* palette);
    void                    InitializeInverseColorLookup(CPalette* palette, PaletteOperation_t kind,
                                                         uint32_t first, uint32_t end);   // kinds 5, 6, 7
    int                     GenerateFromColorHistogram(CColorHistogram* histogram, uint32_t first,
                                                       uint32_t count);   // 0, or 1 without memory
    // When the colour's hue lies within tolerance of hue, its index in palette
    // after turning it to newHue; this palette plays no part.
    bool                    HueCorrectColor(uint32_t red, uint32_t green, uint32_t blue, float hue, float newHue,
                                            float tolerance, const CPalette* palette, uint32_t* index) const;

    uint8_t*                GetData() const                     { return m_pData; }
    PaletteOperation_t      GetKind() const                     { return m_Kind; }
    bool                    HasData() const                     { return m_pData != nullptr; }
    void                    SetSource(CPalette* source)         { m_pSource = source; }   // for the lazy inverse lookup
    CPalette*               GetSource() const                   { return m_pSource; }

private:
    uint8_t*                m_pData;                            // GetPaletteSize(m_Kind) bytes, owned
    PaletteOperation_t      m_Kind;
    CPalette*               m_pSource;                          // not owned
};

extern const uint32_t       pByteSquareTable[256];             // entry i = i * i

// Fills a 65,536-byte index-pair table: [source * 256 + dest] mixes source over
// dest at the opacity; opacity 0 mixes each colour by its own brightness.
void                        MakeTranslucentLookup(unsigned char* table, CPalette* palette, float opacity);

// Colour spaces: channels 0..1, hue in degrees. A hue outside 0..360 leaves
// HSV_to_RGB's outputs unwritten.
void                        RGB_to_HSV(float red, float green, float blue, float* hue, float* saturation, float* value);
void                        HSV_to_RGB(float hue, float saturation, float value, float* red, float* green, float* blue);
void                        RGB_to_HSL(float red, float green, float blue, float* hue, float* saturation,
                                       float* lightness);
void                        HSL_to_RGB(float hue, float saturation, float lightness, float* red, float* green,
                                       float* blue);
float                       HSLSubValue(float m1, float m2, float hue);
void                        ColorPinFunctionTruncate(float* red, float* green, float* blue);   // each to 0..1
float                       AverageHue(float hue1, float weight1, float hue2, float weight2);

// Un-premultiplying. FixAlpha32 never answers pure black for alpha above 0;
// RemoveBlackBlending lowers the alpha as far as the brightest channel needs.
Pixel32                     FixAlpha32(const Pixel32* pixel, float alpha);
void                        RemoveBlackBlending(unsigned char* red, unsigned char* green, unsigned char* blue,
                                                float alpha);
