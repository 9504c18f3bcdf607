#pragma once
// A font whose glyphs are cut from one picture: a strip of characters drawn side
// by side, the frame of the default frame list named like the font's file. The
// strip is cut on the first glyph asked for and kept for the font's life;
// characters outside the strip's range come from the TrueType face.
//
// Marker layout: column 0 holds two markers, the top line and the baseline; the
// bottom row holds one marker right of each glyph; glyphs are one row less
// high than the strip. Fixed layout: equal cells of width / characters.

#include <cstdint>

#include "drawing/Font.h"

class CFrameInterface;

class CFontBitmap : public CFont {
    DECLARE_CLASS_INFO(CFontBitmap)
public:
                            CFontBitmap();
                            ~CFontBitmap() override;

    using CFont::GetFrame;
    CFrame*                 GetFrame(unsigned int c) override;  // cuts the strip first
    void                    FlushCachedData() override {}   // cut glyphs are never discarded
    int                     BuildFromFrame(const CFrameInterface* strip);   // 1

    uint32_t                GetFirstCharacter() const   { return m_FirstCharacter; }
    uint32_t                GetLastCharacter() const    { return m_LastCharacter; }
    void                    SetCharacterRange(uint32_t first, uint32_t last) { m_FirstCharacter = first; m_LastCharacter = last; }
    void                    SetFixedWidth(bool fixed)   { m_FixedWidth = fixed; }
    bool                    IsBuilt() const             { return m_Built != 0; }

private:
    uint32_t                m_FirstCharacter;           // "Bitmap/First ASCII"
    uint32_t                m_LastCharacter;            // "Bitmap/Last ASCII"
    bool                    m_FixedWidth;               // "Load/Fixed Width"
    uint32_t                m_Built;                    // the strip was looked for
};
