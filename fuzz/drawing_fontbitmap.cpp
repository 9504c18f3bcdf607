// Bitmap fonts from outside. The first byte chooses: bit 1 clear, a
// "FONT.TXT"-style font object in the text (even) or binary (odd) form (see
// fuzz/FuzzObjectFile.h); bit 1 set, a strip picture cut into glyphs. A strip
// input is [first ASCII, last ASCII, fixed width, width] then 32-bit pixels,
// row after row. Every glyph cut lies within the strip's height and is walked,
// and the font prints text made of the input's first bytes.
// The data folder is the project's own, so "Font Family" names its faces.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drawing/FontBitmap.h"
#include "drawing/Font.h"
#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "fuzz/FuzzObjectFile.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"

namespace {

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// A font object read cuts a small fixed strip over whatever range it carries.
void CheckObject(CFontBitmap* font) {
    static CFrame* s_pStrip = nullptr;
    if (!s_pStrip) {
        s_pStrip = new CFrame;
        s_pStrip->Initialize(24, 5, 32);
        s_pStrip->Erase();
    }
    Require(font->BuildFromFrame(s_pStrip) == 1);
    Require(font->GetLastCharacter() <= 255);
    volatile uint32_t sum = 0;
    for (uint32_t c = font->GetFirstCharacter(); c <= font->GetLastCharacter(); ++c)
        if (const CFrame* glyph = font->GetFrame(c))
            sum = sum + glyph->GetHeight();
}

// Text made of the input's bytes (line breaks among them) printed onto 16- and 32-bit surfaces of exactly their size,
// inside and across each edge, in each justification; wrapped and erased across
// the left edge.
void PrintWith(CFontBitmap* font, const uint8_t* bytes, size_t size) {
    static CFrame* s_pSurfaces = nullptr;
    if (!s_pSurfaces) {
        s_pSurfaces = new CFrame[2];
        s_pSurfaces[0].Initialize(40, 20, 16);
        s_pSurfaces[1].Initialize(40, 20, 32);
    }
    // Characters of the font's own range: one outside it would open the fallback
    // TrueType face, a whole font file read again for every input.
    if (font->GetLastCharacter() < font->GetFirstCharacter())
        return;
    const uint32_t first = font->GetFirstCharacter(), count = font->GetLastCharacter() - first + 1;
    char text[33];
    const size_t length = size < 32 ? size : 32;
    for (size_t i = 0; i < length; ++i)
        text[i] = bytes[i] == 10 ? '\n' : char(first + bytes[i] % count);
    text[length] = 0;
    const CJString string(text);
    const int places[4][2] = {{2, 2}, {-7, 10}, {35, -4}, {20, 17}};
    const CJustification justifications[3] = {kJustifyLeft, kJustifyCenter, kJustifyRight};
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 4; ++k) {
            const int x = places[k][0], y = places[k][1];
            const CJustification justification = justifications[k % 3];
            font->Print(&s_pSurfaces[i], x, y, text, justification);
            if (k == 1) {
                font->PrintMultiLine(&s_pSurfaces[i], x, y, string, 1, justification);
                font->PrintWrap(&s_pSurfaces[i], x, y, string, 12, 0, justification);
                font->Erase(&s_pSurfaces[i], x, y, text, justification);
            }
        }
}

void CutStrip(const uint8_t* data, size_t size) {
    if (size < 4 || !data[3])
        return;
    const uint32_t width = data[3];
    const uint32_t height = uint32_t((size - 4) / (width * 4));
    if (!height || height > 256)
        return;
    CFrame strip;
    strip.Initialize(width, height, 32);
    if (!strip.GetBuffer())
        return;
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(strip.GetBuffer() + size_t(strip.GetYTable()[y]) * 4, data + 4 + size_t(y) * width * 4, width * 4);
    CFontBitmap font;
    font.SetCharacterRange(data[0], data[1]);
    font.SetFixedWidth(data[2] & 1);
    Require(font.BuildFromFrame(&strip) == 1);
    volatile uint32_t sum = 0;
    for (uint32_t c = data[0]; c <= data[1]; ++c) {
        const CFrame* glyph = font.GetFrame(c);
        Require(glyph != nullptr);
        Require(glyph->GetHeight() <= height);
        CRect clip;
        glyph->GetClippingRect(&clip);
        sum = sum + uint32_t(clip.Width()) + glyph->GetMemorySize();
    }
    PrintWith(&font, data + 4, size - 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* data = getenv("BRIX_DATA_DIR");
    const char* folder = data ? data : BRIX_SOURCE_DIR "/data";
    if (std::strlen(folder) < sizeof(pDataDir)) {
        std::strcpy(pDataDir, folder);
        ForgetFolderListings();
    }
    CFreeTypeFontFace::BuildTrueTypeFontList();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x10000u)
        return 0;
    if (data[0] & 2) {
        CutStrip(data + 1, size - 1);
        return 0;
    }
    return BrixFuzz::RunObjectFileHarness<CFontBitmap>(data, size, CheckObject);
}
