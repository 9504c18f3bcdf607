#pragma once
// A block of colour data of a declared kind: a 256-colour palette (entries
// stored blue, green, red) or a byte table derived from one (fades, index-pair
// lookups, 15- and 16-bit inverse lookups). Index 0 is the transparent index.

#include <cstdint>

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
