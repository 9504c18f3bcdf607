#pragma once
// The engine's one colour type. A colour holds its value at once in every pixel
// form the engine draws into (32-, 24- and 16-bit, kept up to date by every
// setter), and caches the 8-bit palette index on first demand.

#include <cstdint>

// Pixels as they lie in memory: blue first.
struct Pixel24 {
    uint8_t     blue;
    uint8_t     green;
    uint8_t     red;
};

struct Pixel32 {
    uint8_t     blue;
    uint8_t     green;
    uint8_t     red;
    uint8_t     alpha;
};

static_assert(sizeof(Pixel24) == 3 && sizeof(Pixel32) == 4, "pixels are packed bytes");

class CColor {
public:
    enum : uint32_t {
        kIndexKnown = 1,                                // the 8-bit form is valid
        kFast       = 2                                 // the index comes from the 15-bit inverse lookup
    };

                CColor();                               // a varying colour from the millisecond clock
                CColor(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);   // fast

    void        Init()                                  { m_Flags = 0; }
    void        Zero();                                 // opaque black; the flags stay
    void        ZeroToIndex0();                         // opaque black known as index 0
    void        SetBlackIndex1();                       // the black an 8-bit surface can draw

    // Every channel keeps its low 8 bits. A change of channels forgets a cached index.
    void        SetCommon(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    void        SetFast(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);
    void        SetAccurate(uint32_t red, uint32_t green, uint32_t blue, uint32_t alpha);  // exact palette search later
    void        SetFromFloats(float red, float green, float blue, float alpha);    // 0..1, not clamped
    void        SetFrom16Bit(unsigned short value);     // 5:6:5, alpha 255
    void        SetFromIndex(uint32_t index);           // an entry of the game palette, index known

    uint32_t    CalculateColor8() const;                // the palette index, found once and cached

    uint32_t    GetRed() const                          { return m_Color32.red; }
    uint32_t    GetGreen() const                        { return m_Color32.green; }
    uint32_t    GetBlue() const                         { return m_Color32.blue; }
    uint32_t    GetAlpha() const                        { return m_Color32.alpha; }
    const Pixel32& Get32() const                        { return m_Color32; }
    const Pixel24& Get24() const                        { return m_Color24; }
    uint16_t    Get16() const                           { return m_Color16; }
    uint8_t     Get8() const                            { return m_Color8; }    // valid while IsIndexKnown
    uint32_t    GetFlags() const                        { return m_Flags; }
    bool        IsIndexKnown() const                    { return (m_Flags & kIndexKnown) != 0; }
    bool        IsFast() const                          { return (m_Flags & kFast) != 0; }

private:
    Pixel32     m_Color32;
    Pixel24     m_Color24;                              // the first three bytes of m_Color32
    uint16_t    m_Color16;                              // RGBTo16Bit of the channels
    mutable uint8_t  m_Color8;                          // the cached palette index
    mutable uint32_t m_Flags;
};

// Linear mix of two channel values, halves rounded away from zero.
int         Blend(int from, int to, float t);
void        BlendColors(const Pixel24& from, const Pixel24& to, float t, Pixel24* out);

// Widening of 5- and 6-bit channels to 8 bits, shared with the 16-bit blitters.
extern const uint32_t pTable5BitTo8Bit[32];            // (i * 255 + 16) / 31
extern const uint32_t pTable6BitTo8Bit[64];            // (i * 255 + 32) / 63
