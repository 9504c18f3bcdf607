#pragma once
// The run-length scan-line stream: each row a short program of skip, copy and
// fill operations over the frame's width. A stream block starts with a u32 of
// its own total length; each layer has a table of row offsets into its block.
// Here: the compressors that build streams from plain frames, the converters
// that shrink a stream's payload in place, the pixel readers and the checks a
// stream from outside (a file) must pass before anything walks it.

#include <cstdint>

#include "images/Color.h"
#include "images/FrameFilter.h"                 // the run-length settings the compressors read

class CFrame;
class CFrameInterface;
class CPalette;
class CErrorDifuseDither;

// Op bytes: 0x80 + n skips n (1..127), 0x40 + n copies n pixels (1..63), n fills n with one pixel (1..63).
enum : uint32_t {
    kRLESkipOp          = 0x80,
    kRLECopyOp          = 0x40,
    kRLEMaxSkip         = 127,
    kRLEMaxRun          = 63,
    kRLEHeaderSize      = 4                             // the block's length word
};

// Transparency tests.
struct IsTotalyTransparent32 { static bool Test(const Pixel32& p) { return p.alpha == 0; } };
struct IsTotalyTransparent16 { static bool Test(uint16_t p)       { return p == 0; } };
struct IsTotalyTransparent8  { static bool Test(uint8_t p)        { return p == 0; } };

// Sameness tests: two pixels a fill may merge.
struct IsSame32As8NoAlpha    { static bool Test(const Pixel32& a, const Pixel32& b); };  // one game-palette index
struct IsSame32As16NoAlpha   { static bool Test(const Pixel32& a, const Pixel32& b); };  // one 5:6:5 value
struct IsSame32As8Alpha      { static bool Test(const Pixel32&, const Pixel32&) { return false; } };
struct IsSame32As16Alpha     { static bool Test(const Pixel32& a, const Pixel32& b); };  // 5:6:5 and alpha
template <class T> struct IsSame { static bool Test(const T& a, const T& b) { return a == b; } };

// Encodes a plain frame of Pixel in place as a run-length frame of kind Flag
// (0x2 five-level, 0x4 8-bit alpha). The depth bits are kept.
template <class Pixel, class Transparent, class Same, uint32_t Flag>
class CompressFuncTemplate {
public:
    static int              Compress(CFrame* frame);    // 1; 0 for a frame without plain pixels of this size
    // The row from x to the copy frame's width; out must hold the worst case.
    static void             CompressRLE(const Pixel* row, uint32_t& x, uint8_t* out, uint32_t& outLength,
                                        uint32_t outCapacity);
};

typedef CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 2>  CCompress32Five;
typedef CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 4>  CCompress32As8;
typedef CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16NoAlpha, 4> CCompress32As16;
typedef CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8Alpha, 4>    CCompress32As8Alpha;
typedef CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16Alpha, 4>   CCompress32As16Alpha;
typedef CompressFuncTemplate<uint8_t, IsTotalyTransparent8, IsSame<uint8_t>, 2>      CCompress8;
typedef CompressFuncTemplate<uint16_t, IsTotalyTransparent16, IsSame<uint16_t>, 4>   CCompress16;

extern template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 2>;
extern template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8NoAlpha, 4>;
extern template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16NoAlpha, 4>;
extern template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As8Alpha, 4>;
extern template class CompressFuncTemplate<Pixel32, IsTotalyTransparent32, IsSame32As16Alpha, 4>;
extern template class CompressFuncTemplate<uint8_t, IsTotalyTransparent8, IsSame<uint8_t>, 2>;
extern template class CompressFuncTemplate<uint16_t, IsTotalyTransparent16, IsSame<uint16_t>, 4>;

// The 8-bit alpha kind of a plain 32-bit frame for an 8- or 16-bit target in
// one pass: pixels with alpha above opaque become the main stream (kind 0x4),
// those in (dead, opaque] layer 80 and its copy layer 60, as splitting with
// SetAlphaBits and encoding each part would make them (no layers without
// partial pixels). The depth bits stay 32. False, the frame untouched: no
// pixels, not a plain 32-bit frame, or no memory.
bool                        EncodeAlphaSplit32(CFrame* frame, uint32_t target, uint32_t dead, uint32_t opaque);
// The same at a 16-bit target, written as an undithered depth change to 16
// bits then leaves it: 5:6:5 payloads, layer 60 the partial alphas alone.
bool                        EncodeAlphaSplit32To16(CFrame* frame, uint32_t dead, uint32_t opaque);

// The compressors' working storage: a plain copy of the frame being encoded.
CFrame&                     GetRLECopyFrame();
extern uint32_t             s_RLECopyFrameWidth;

// Payload converters: kIn bytes read, kOut bytes written (kOut <= kIn).
struct CPixel24To8       { enum { kIn = 3, kOut = 1 }; static void Convert(const uint8_t* in, uint8_t* out, const CPalette* palette); };
struct CPixel32To8       { enum { kIn = 4, kOut = 1 }; static void Convert(const uint8_t* in, uint8_t* out, const CPalette* palette); };
struct CPixel24To16      { enum { kIn = 3, kOut = 2 }; static void Convert(const uint8_t* in, uint8_t* out, const CPalette*); };
struct CPixel32To16Color { enum { kIn = 4, kOut = 2 }; static void Convert(const uint8_t* in, uint8_t* out, const CPalette*); };
struct CPixel32To24Color { enum { kIn = 4, kOut = 3 }; static void Convert(const uint8_t* in, uint8_t* out, const CPalette*); };
struct CPixel32ToAlpha   { enum { kIn = 4, kOut = 1 }; static void Convert(const uint8_t* in, uint8_t* out, const CPalette*); };

// The per-pixel hook after a conversion: nothing.
struct CSkipBlackDoNothing { static void Apply(uint8_t*) {} };

// Rewrites a stream block in place with a smaller payload; the table follows
// the new offsets and the length word the new length (the block is not shrunk).
// Without keepOps only the payload is kept (a bare alpha layer).
template <class Converter, class Hook>
class CRLEChangeBitDepth {
public:
    static void             Compress(uint8_t* block, uint32_t* table, uint32_t width, uint32_t height, bool keepOps,
                                     CErrorDifuseDither* dither, CPalette* palette);   // dither unused
};

extern template class CRLEChangeBitDepth<CPixel24To8, CSkipBlackDoNothing>;
extern template class CRLEChangeBitDepth<CPixel32To8, CSkipBlackDoNothing>;
extern template class CRLEChangeBitDepth<CPixel24To16, CSkipBlackDoNothing>;
extern template class CRLEChangeBitDepth<CPixel32To16Color, CSkipBlackDoNothing>;
extern template class CRLEChangeBitDepth<CPixel32To24Color, CSkipBlackDoNothing>;
extern template class CRLEChangeBitDepth<CPixel32ToAlpha, CSkipBlackDoNothing>;

// What a reader answers for a found pixel.
template <class T> struct CPixelIsSet { static uint32_t Found(const uint8_t*) { return 0xFFFFFFFF; } };
struct GetPixel8  { static uint32_t Found(const uint8_t* p) { return *p; } };
struct GetPixel16 { static uint32_t Found(const uint8_t* p); };

// One pixel of a stream: 0 when transparent, x past the width included. The
// stream must be valid (IsValidRLEStream) and y below the height.
template <class Pixel, class Result>
class CGetRLEPixel {
public:
    static uint32_t         GetPixel(const uint8_t* block, const uint32_t* table, uint32_t width, uint32_t x, uint32_t y);
};

extern template class CGetRLEPixel<uint8_t, CPixelIsSet<uint8_t>>;
extern template class CGetRLEPixel<uint16_t, CPixelIsSet<uint16_t>>;
extern template class CGetRLEPixel<Pixel24, CPixelIsSet<Pixel24>>;
extern template class CGetRLEPixel<uint8_t, GetPixel8>;
extern template class CGetRLEPixel<uint16_t, GetPixel16>;

// The alpha of pixel (x, y) of an 8-bit alpha frame's partial layer, 0 when
// the pixel is not in it.
template <class Pixel>
class CGetRLEAlphaPixel {
public:
    static uint32_t         GetPixel(const uint8_t* colourBlock, const uint32_t* colourTable, const uint8_t* alphaBlock,
                                     const uint32_t* alphaTable, uint32_t width, uint32_t x, uint32_t y);
};

extern template class CGetRLEAlphaPixel<uint16_t>;

// Checks for streams from outside: every row's operations stay inside the
// block of the given length and cover exactly the width.
bool                        IsValidRLEStream(const uint8_t* block, uint32_t length, const uint32_t* table,
                                             uint32_t width, uint32_t height, uint32_t pixelSize);
// A bare alpha layer holds, from each row's offset, the bytes its colour stream (already valid) calls for.
bool                        IsValidRLEAlphaLayer(const uint8_t* colourBlock, const uint32_t* colourTable,
                                                 uint32_t colourPixelSize, const uint32_t* alphaTable,
                                                 uint32_t alphaLength, uint32_t width, uint32_t height);
// Every block and table of a run-length frame: blocks and tables in the order
// main, 20, 40, 60, 80, with their lengths (0 for a missing block).
bool                        IsValidRunLengthData(uint32_t flags, uint32_t width, uint32_t height,
                                                 const uint8_t* const blocks[5], const uint32_t* const tables[5],
                                                 const uint32_t lengths[5]);
bool                        IsValidRunLengthFrame(const CFrameInterface* frame);  // lengths from the length words
