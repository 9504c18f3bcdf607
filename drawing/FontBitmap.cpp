/*
 * Builds a bitmap font's glyphs from one frame strip, found in the default frame list by the font
 * object's own path, the first time any glyph is asked for. BuildFromFrame cuts the strip into one
 * glyph per code from the first to the last character, in equal cells or at marker pixels on the
 * bottom row. It converts each glyph to the default depth with run-length encoding and stores it
 * through SetGlyph, so CFont's lookup, measuring and printing work on it unchanged.
 */
#include "drawing/FontBitmap.h"

#include <cstddef>

#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "objects/IntProperty.h"
#include "objects/ObjectSaveHooks.h"

namespace {

const uint32_t kLastStripCharacter = 255;       // "Bitmap/Last ASCII" at most

// A strip pixel counts as drawn when it is not transparent, whatever form the
// frame list left the strip in (plain 32-bit, run-length with alpha layers).
bool IsDrawn(const CFrameInterface* strip, int32_t x, int32_t y) {
    const int32_t sx = x + strip->GetUpperLeftOffsetX(), sy = y + strip->GetUpperLeftOffsetY();
    // A plain 32-bit frame is judged by its alpha; any other form by a non-zero pixel value.
    if ((strip->GetFlags() & kFrameRLEMask) == 0 && strip->GetBitDepth() == 32) {
        CColor colour(0, 0, 0, 0);
        return strip->PPoint(sx, sy, &colour) && colour.GetAlpha() != 0;
    }
    return strip->PPoint(sx, sy) != 0;
}

// Columns [left, right) of the strip's top rows as a 32-bit glyph, alpha kept.
CFrame* CutGlyph(const CFrameInterface* strip, int32_t left, int32_t right, uint32_t height) {
    CFrame* glyph = new CFrame;
    glyph->Initialize(uint32_t(right - left), height, 32);
    glyph->Erase();
    // With no buffer the empty frame is returned as is, so the caller still gets one glyph for its
    // code.
    if (!glyph->GetBuffer())
        return glyph;
    for (uint32_t y = 0; y < height; ++y) {
        Pixel32* row = reinterpret_cast<Pixel32*>(glyph->GetBuffer()) + glyph->GetYTable()[y];
        for (int32_t x = left; x < right; ++x) {
            CColor colour(0, 0, 0, 0);
            if (!strip->PPoint(x + strip->GetUpperLeftOffsetX(), int32_t(y) + strip->GetUpperLeftOffsetY(), &colour))
                continue;
            // Pixel32 takes blue, green, red, alpha in that order; pixels the strip cannot read
            // stay erased.
            row[x - left] = Pixel32{ uint8_t(colour.GetBlue()), uint8_t(colour.GetGreen()), uint8_t(colour.GetRed()),
                                     uint8_t(colour.GetAlpha()) };
        }
    }
    return glyph;
}

} // namespace

DEFINE_CLASS_INFO(CFontBitmap, CFont, 3.0f, false)
void CFontBitmap::AddProperties() {
    AddProperty2(new CUintProperty("Bitmap/First ASCII", offsetof(CFontBitmap, m_FirstCharacter), sizeof(unsigned int),
                                   nullptr, CProperty::kEditable, 32, nullptr, 0, 255), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Bitmap/Last ASCII", offsetof(CFontBitmap, m_LastCharacter), sizeof(unsigned int),
                                   nullptr, CProperty::kEditable, 125, nullptr, 0, 255), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Load/Fixed Width", offsetof(CFontBitmap, m_FixedWidth), sizeof(bool), nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    // Not editable, with a range of 0 to 0: BuildFromFrame fills it from the strip.
    AddProperty2(new CUintProperty("Height Without Decenders", offsetof(CFontBitmap, m_HeightWithoutDecenders),
                                   sizeof(unsigned int), nullptr, CProperty::kNotEditable, 0, nullptr, 0, 0),
                 __FILE__, __LINE__);
}

CFontBitmap::CFontBitmap() : m_FirstCharacter(32), m_LastCharacter(125), m_FixedWidth(false), m_Built(0) {
    InitProperties();
    m_FixedWidth = false;
    m_Built = 0;
}

CFontBitmap::~CFontBitmap() {
    FreeProperties();
}

CFrame* CFontBitmap::GetFrame(unsigned int c) {
    // m_Built is set before trying, so a missing or unnamed strip is looked for only once and
    // later calls fall straight through to CFont's glyphs.
    if (!m_Built) {
        m_Built = 1;
        // "Fonts/Pixel.FONT.TXT" names the strip "Fonts/Pixel".
        CJString path;
        if (GetObjectPathName(this, &path) && path.GetLen() > 9) {
            const CJString name = path.Mid(0, path.GetLen() - 9);
            const int index = DefaultFrameList.FindNoFail(name);
            if (const CFrame* strip = DefaultFrameList.GetObject(uint32_t(index)))
                BuildFromFrame(strip);
        }
    }
    return CFont::GetFrame(c);
}

int CFontBitmap::BuildFromFrame(const CFrameInterface* strip) {
    const int32_t H = int32_t(strip->GetHeight()), W = int32_t(strip->GetWidth());
    // The range is a byte's, as the properties say; a binary font object is
    // read without that check, so a wider range is cut to it here.
    if (m_LastCharacter > kLastStripCharacter)
        m_LastCharacter = kLastStripCharacter;
    // Last below first gives zero codes; then, as with an empty strip, no glyph is built, and the
    // result is 1 either way.
    const uint32_t count = m_LastCharacter >= m_FirstCharacter ? m_LastCharacter - m_FirstCharacter + 1 : 0;
    if (!count || H < 1)
        return 1;
    // The cell width serves fixed-width cuts and blank glyphs; a 950-wide strip for codes 32 to
    // 125 (94 codes) gives 10.
    const uint32_t cell = uint32_t(W) / count;
    uint32_t glyphHeight;
    int32_t top = 0, left;
    // In a proportional strip the bottom row holds markers and column 0 two marks: the first drawn
    // pixel in the upper half is the top line, and the next one below it is the baseline, whose
    // row becomes the height without descenders.
    if (!m_FixedWidth) {
        glyphHeight = uint32_t(H - 1);
        const int32_t half = (H - 1) / 2;
        bool found = false;
        for (int32_t y = 0; y <= half && !found; ++y)
            if (IsDrawn(strip, 0, y)) {
                top = y;
                found = true;
            }
        int32_t base = found ? top + 1 : half;
        while (base < H - 1 && !IsDrawn(strip, 0, base))
            ++base;
        m_HeightWithoutDecenders = uint32_t(base);
        // Column 0 holds those marks, so glyphs start at column 1; a fixed-width strip has no
        // marks and is cut from column 0.
        left = 1;
    } else {
        glyphHeight = uint32_t(H);
        m_HeightWithoutDecenders = uint32_t(H);
        left = 0;
    }
    CFrameFilter chain;
    chain.Add(CFrameFilter::kChangeBitDepth);
    chain.Add(CFrameFilter::kRLE);
    int32_t scan = left;
    for (uint32_t c = m_FirstCharacter; c <= m_LastCharacter; ++c) {
        CFrame* glyph;
        int32_t right = left;
        // Once left reaches the strip's last column, every remaining code gets a blank glyph.
        if (left < W - 1) {
            if (m_FixedWidth) {
                right = left + int32_t(cell);
            } else {
                // Each proportional glyph ends at the next drawn marker on the bottom row; with
                // markers at columns 5 and 9, the first glyph takes columns 1 to 4 and the second
                // 5 to 8.
                right = scan;
                while (right < W && !IsDrawn(strip, right, H - 1))
                    ++right;
            }
            glyph = CutGlyph(strip, left, right, glyphHeight);
            chain.Filter(glyph);
        } else {
            // The strip is used up: blank glyphs of one cell.
            glyph = new CFrame;
            glyph->Initialize(cell, glyphHeight, strip->GetBitDepth());
            glyph->Erase();
        }
        // The offset of minus top lifts the rows above the top line, so row top lands on the print
        // position.
        glyph->SetUpperLeftOffset(0, -top);
        SetGlyph(c, glyph);
        // Every later glyph begins with the marker column of the one before it.
        scan = right + 1;
        left = right;
    }
    return 1;
}
