#pragma once
// Pixel-pair strips: one row of plain pixels converted or blended into a plain
// destination row, pixel i from source pixel i, left to right. lookup, x and y
// are the blitter's colour table and the row's position; these strips read none.
// 16-bit rows may start at any address.

struct Pixel24;
struct Pixel32;

#define BRIX_PIXEL_STRIP(Name, Dest, Source) \
    class Name { public: static void DoStrip(Dest* destination, const Source* source, unsigned int count, \
                                             const unsigned char* lookup, int x, int y); }

BRIX_PIXEL_STRIP(C16To15Strip, unsigned short, unsigned short);     // 5:6:5 to 5:5:5
BRIX_PIXEL_STRIP(CNoBlend32To16Strip, unsigned short, Pixel32);     // truncated, alpha ignored
BRIX_PIXEL_STRIP(CNoBlend32To15Strip, unsigned short, Pixel32);
BRIX_PIXEL_STRIP(C32To24Strip, Pixel24, Pixel32);                   // blend by the source alpha
BRIX_PIXEL_STRIP(C32To16Strip, unsigned short, Pixel32);            // blend by the source alpha, every pixel
BRIX_PIXEL_STRIP(CSingleAlpha32To32Strip, Pixel32, Pixel32);        // source alpha through the opacity row
BRIX_PIXEL_STRIP(C32To32StripMultBlend, Pixel32, Pixel32);          // tinted by g_BlitTransColorBlend

#undef BRIX_PIXEL_STRIP
