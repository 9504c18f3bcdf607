/*
 * Each drawing operation that records turns its arguments into text with the Rect and Colour
 * helpers and passes it to Record, which appends it to m_Calls, so a test checks what was drawn by
 * comparing that list of strings in call order. BlitX, RenderShape2D, Fill8 and LineFloat record
 * nothing and do nothing. Every buffer and Y-table getter returns null, and PPoint reads zero, so
 * no pixels can be read or written. The using declarations keep the base class's other overloads
 * of Blit, Erase, FillBox, Line and TransBox visible beside the overrides.
 */
#pragma once
// Test helper: a drawing surface with no pixels whose kind (flags, depth, size,
// offset) is set by the test, and which records the calls that reach its
// virtual drawing operations as text ("Line 1,2-3,4 #rrggbb").

#include <cstdio>
#include <string>
#include <vector>

#include "images/FrameInterface.h"

class CFakeSurface : public CFrameInterface {
public:
    // With no arguments the surface is 16 bits deep and 8 by 8 pixels.
    CFakeSurface(uint32_t flags = 0x40, uint32_t depth = 16, uint32_t width = 8, uint32_t height = 8)
        : m_Flags(flags), m_Depth(depth), m_Width(width), m_Height(height) {}

    // Red, green and blue as two lowercase hex digits each, alpha dropped: red 255, green 0, blue
    // 16 gives "#ff0010".
    static std::string Colour(const CColor& c) {
        char text[16];
        snprintf(text, sizeof(text), "#%02x%02x%02x", c.GetRed(), c.GetGreen(), c.GetBlue());
        return text;
    }
    // The rectangle as left,top,right,bottom: CRect(1, 2, 3, 4) gives "1,2,3,4".
    static std::string Rect(const CRect& r) {
        char text[64];
        snprintf(text, sizeof(text), "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
        return text;
    }
    void Record(const std::string& call) { m_Calls.push_back(call); }

    uint32_t    GetMemorySize() const override                  { return 0; }
    // Records the source and destination rectangles, so both must be non-null; the source surface
    // and blit type are ignored, and it always returns 1.
    int         Blit(const CFrameInterface*, CRect* s, CRect* d, const CBlitType*) override
                                                                { Record("Blit " + Rect(*s) + " to " + Rect(*d)); return 1; }
    int         BlitX(const CBlitXParams&) override             { return 0; }
    int         RenderShape2D(Marvokine::CShape2D*, const CShape2DRenderParams&) override { return 0; }
    void        Erase() override                                { Record("Erase"); }
    void        Erase(const CRect* r) override                  { Record("Erase " + Rect(*r)); }
    void        Fill(const CColor& c) override                  { Record("Fill " + Colour(c)); }
    void        Fill8(uint32_t) override                        {}
    void        FillBox(const CRect* r, const CColor& c) override { Record("FillBox " + Rect(*r) + " " + Colour(c)); }
    // Counts every read in the mutable m_DepthReads, which a const method may change.
    uint32_t    GetBitDepth() const override                    { ++m_DepthReads; return m_Depth; }
    // The depth divided by 8: 16 bits gives 2, 32 gives 4.
    uint32_t    GetBytesPerPixel() const override               { return m_Depth / 8; }
    uint8_t*    GetBuffer(const CRect*) const override          { return nullptr; }
    uint8_t*    GetBuffer() const override                      { return nullptr; }
    uint8_t*    GetBuffer20() const override                    { return nullptr; }
    uint8_t*    GetBuffer40() const override                    { return nullptr; }
    uint8_t*    GetBuffer60() const override                    { return nullptr; }
    uint8_t*    GetBuffer80() const override                    { return nullptr; }
    // The whole surface moved by the offset: offset (2, 3) on an 8 by 8 surface gives 2,3,10,11.
    void        GetClippingRect(CRect* out) const override
                { out->SetRect(m_OffsetX, m_OffsetY, m_OffsetX + int32_t(m_Width), m_OffsetY + int32_t(m_Height)); }
    uint32_t    GetFlags() const override                       { return m_Flags; }
    uint32_t    GetHeight() const override                      { return m_Height; }
    uint32_t    GetScanWidth() const override                   { return m_Width; }
    uint8_t     GetShiftX() const override                      { return 0; }
    uint8_t     GetShiftY() const override                      { return 0; }
    int         GetUpperLeftOffsetX() const override            { return m_OffsetX; }
    int         GetUpperLeftOffsetY() const override            { return m_OffsetY; }
    uint32_t    GetWidth() const override                       { return m_Width; }
    uint32_t*   GetYTable() const override                      { return nullptr; }
    uint32_t*   GetYTable20() const override                    { return nullptr; }
    uint32_t*   GetYTable40() const override                    { return nullptr; }
    uint32_t*   GetYTable60() const override                    { return nullptr; }
    uint32_t*   GetYTable80() const override                    { return nullptr; }
    void        Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& c) override
                {
                    char text[64];
                    snprintf(text, sizeof(text), "Line %d,%d-%d,%d ", x1, y1, x2, y2);
                    Record(text + Colour(c));
                }
    void        LineFloat(float, float, float, float, const CColor&, float) override {}
    uint32_t    PPoint(int32_t, int32_t) const override         { return 0; }
    uint32_t    PPoint(int32_t, int32_t, CColor*) const override { return 0; }
    // PSet(5, 6) in black records "PSet 5,6 #000000".
    void        PSet(int32_t x, int32_t y, const CColor& c) override
                {
                    char text[48];
                    snprintf(text, sizeof(text), "PSet %d,%d ", x, y);
                    Record(text + Colour(c));
                }
    bool        Touching(int32_t, int32_t) const override       { return false; }
    void        TransBox(const CRect* r, CPalette*) override    { Record("TransBox " + Rect(*r)); }

    using CFrameInterface::Blit;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::Line;
    using CFrameInterface::TransBox;

    uint32_t                    m_Flags;
    uint32_t                    m_Depth;
    uint32_t                    m_Width;
    uint32_t                    m_Height;
    int                         m_OffsetX = 0;
    int                         m_OffsetY = 0;
    mutable int                 m_DepthReads = 0;       // how often a dispatch searched
    // Grows with each recorded call; nothing in the class clears it.
    std::vector<std::string>    m_Calls;
};
