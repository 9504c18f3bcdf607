#pragma once
// The image in memory: plain pixels at 8, 16 (5:6:5), 24 or 32 bits, or a
// run-length image of one main stream and up to four extra layers. It carries
// an upper-left offset (its hot spot negated), a flags word giving its depth
// and kind, and optionally a palette (the dynamic property "Palette").
// Pixel blocks, layer blocks and scan-line tables come from malloc and go to free.
// Sources: Frame.cpp; FrameDrawing.cpp (pixels and boxes), FrameCache.cpp (cache
// files), NativeFrameFile.cpp (frame files).

#include <cstdint>

#include "images/FrameInterface.h"
#include "images/Palette.h"

class CClassInfo;
class CFile;
class CFont;
class CFrameFilter;
class CJString;
class CPObjectProperty;

// Flags word of a frame.
enum : uint32_t {
    kFrameRLE5Level     = 0x2,                          // run-length, five alpha levels in layers
    kFrameRLEAlpha      = 0x4,                          // run-length, colour and 8-bit alpha layers
    kFrameRLEMask       = 0x6,
    kFrameDepth8        = 0x20,
    kFrameDepth16       = 0x40,
    kFrameDepth24       = 0x80,
    kFrameDepth32       = 0x100,
    kFrameDepthMask     = 0x1E0,
    kFrameUsesColor0    = 0x200,                        // valid while kFrameColor0Known
    kFrameColor0Known   = 0x400,
    kFrameBorrowed      = 0x4000                        // pixels, tables and layers belong to someone else
};

// How many depth bits a flags word has set; a sound word has exactly one.
inline uint32_t DepthBitCount(uint32_t flags) {
    uint32_t count = 0;
    for (uint32_t bit = kFrameDepth8; bit <= kFrameDepth32; bit <<= 1)
        if (flags & bit)
            ++count;
    return count;
}

// Bytes per pixel of the depth a flags word names (the lowest one set); 0 for none.
inline uint32_t BytesPerPixelOfFlags(uint32_t flags) {
    if (flags & kFrameDepth8)  return 1;
    if (flags & kFrameDepth16) return 2;
    if (flags & kFrameDepth24) return 3;
    if (flags & kFrameDepth32) return 4;
    return 0;
}

// The holder a frame's palette lives in, as the frame's "Palette" property.
class CPaletteHolder : public CObject {
    DECLARE_CLASS_INFO(CPaletteHolder)
public:
                            CPaletteHolder();
                            ~CPaletteHolder() override;

    void                    Copy(const CObject* source) override;   // the palette too

    CPalette*               GetPalette()                { return &m_Palette; }
    const CPalette*         GetPalette() const          { return &m_Palette; }

private:
    CPalette                m_Palette;
};

class CFrame : public CFrameInterface {
    DECLARE_CLASS_INFO(CFrame)
public:
                            CFrame();                   // empty: no pixels, no depth
                            ~CFrame() override;

    using CFrameInterface::Blit;
    using CFrameInterface::BlitX;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::Line;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;

    // Storage. Sizes above 65535 are refused (no pixels, result 0).
    void                    SetStates(uint32_t scanWidth, uint32_t makeTable);  // offset (0, 0), shifts, table
    static uint32_t*        GetSLOffset(uint32_t scanWidth, uint32_t height);   // max(height, 2) entries i * scanWidth
    static void             FreeSLOffset(uint32_t** table);
    void                    SetDepthFlags(uint32_t depth);
    // Keeps the pixels when size and depth are unchanged (the scan width is the
    // result), else fresh zeroed pixels (the width); 0 for an unknown depth.
    uint32_t                AllocateBits(uint32_t width, uint32_t height, uint32_t depth);
    void                    Initialize(uint32_t width, uint32_t height, uint32_t depth);
    void                    Resize(uint32_t width, uint32_t height);
    void                    Initialize(const CFrameInterface* source, const CRect* rect);  // a plain copy of rect
    void                    Initialize(const CFrameInterface* source);  // the whole source, its offset kept
    void                    DeallocateBits();           // borrowed data is only forgotten
    void                    DetachPixelData();          // forgets pixels, tables and layers without freeing
    void                    CompactMemory();            // every block to its exact size
    void                    CopyBitsAndPalette(CFrame* source);
    uint8_t*                AllocateAlphaPlane();       // plain 16-bit: a zeroed byte per pixel in layer 80
    // A file image in memory lends its data; nothing of it is ever freed here.
    void                    AttachBorrowedData(uint8_t* pixels, uint32_t* yTable, uint32_t width, uint32_t height,
                                               uint32_t flags);
    void                    AttachBorrowedLayer(uint32_t layer, uint8_t* block, uint32_t* yTable);    // layer 0x20 .. 0x80
    // A decoder hands over a malloc block of packed rows; the frame owns it from
    // then on. False (block freed) for a size a frame cannot hold.
    bool                    AdoptPixels(uint8_t* block, uint32_t width, uint32_t height, uint32_t depth);
    // Run-length encoding hands its blocks over; the frame owns them from then on.
    void                    SetRunLengthBlock(uint8_t* block, uint32_t* yTable, uint32_t kind);  // replaces pixels and table
    bool                    AttachLayer(uint32_t layer, uint8_t* block, uint32_t* yTable);       // false: kept by the caller
    uint32_t                GetMemorySize() const override;

    // Native frame file: a 36-byte header, then each block and its table.
    int                     Save(CFile* file) const;   // 1; 0 when a block is too large to load again
    int                     Save(const char* path, uint32_t openFlags) const;  // 0 when the file cannot be opened
    int                     Load(CFile* file);          // 1; 0 for a wrong version or a damaged frame, left unchanged

    // Palette.
    CPaletteHolder*         AllocatePalette();          // the existing holder, or a new empty one
    void                    DeallocatePalette();
    CPalette*               GetPaletteIfAllocated() const override;
    void                    SetPalette(const CPalette* palette);
    static CPObjectProperty* GetPaletteProperty();     // "Palette"

    // Offsets and accessors. Offsets are signed 16-bit: others are refused (false).
    bool                    SetUpperLeftOffset(int x, int y);
    bool                    AddToUpperLeftOffset(int dx, int dy);
    void                    GetClippingRect(CRect* out) const override {   // the pixels, at the offset
        out->SetRect(m_UpperLeftOffsetX, m_UpperLeftOffsetY, m_UpperLeftOffsetX + int32_t(m_Width),
                     m_UpperLeftOffsetY + int32_t(m_Height));
    }
    uint32_t                GetBitDepth() const override;
    uint32_t                GetBytesPerPixel() const override;
    uint8_t*                GetBuffer(const CRect*) const override  { return m_pBits; }
    uint8_t*                GetBuffer() const override  { return m_pBits; }
    uint8_t*                GetBuffer20() const override { return m_pBits20; }
    uint8_t*                GetBuffer40() const override { return m_pBits40; }
    uint8_t*                GetBuffer60() const override { return m_pBits60; }
    uint8_t*                GetBuffer80() const override { return m_pBits80; }
    uint32_t*               GetYTable() const override  { return m_pYTable; }
    uint32_t*               GetYTable20() const override { return m_pYTable20; }
    uint32_t*               GetYTable40() const override { return m_pYTable40; }
    uint32_t*               GetYTable60() const override { return m_pYTable60; }
    uint32_t*               GetYTable80() const override { return m_pYTable80; }
    uint32_t                GetFlags() const override   { return m_Flags; }
    uint32_t                GetDataGeneration() const override { return m_DataGeneration; }
    void                    NoteDataChanged() override  { ++m_DataGeneration; }
    uint32_t                GetWidth() const override   { return m_Width; }
    uint32_t                GetHeight() const override  { return m_Height; }
    uint8_t                 GetShiftX() const override  { return m_ShiftX; }
    uint8_t                 GetShiftY() const override  { return m_ShiftY; }
    int                     GetUpperLeftOffsetX() const override { return m_UpperLeftOffsetX; }
    int                     GetUpperLeftOffsetY() const override { return m_UpperLeftOffsetY; }
    uint32_t                GetScanWidth() const override { return m_pYTable ? m_pYTable[1] : 0; }
    uint8_t*                GetpPointFast8(uint32_t x, uint32_t y) const { return m_pBits + m_pYTable[y] + x; }
    bool                    IsRunLength() const         { return (m_Flags & kFrameRLEMask) != 0; }
    bool                    IsBorrowed() const          { return (m_Flags & kFrameBorrowed) != 0; }

    // Drawing.
    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;  // 0 when nothing was drawn
    int                     BlitX(const CBlitXParams& params) override;     // through the drawing layer's hook
    int                     RenderShape2D(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) override;
    int                     BlitXOnFrame(const CBlitXParams& params);       // the drawing layer's transformed blit
    int                     RenderShape2DOnFrame(Marvokine::CShape2D* shape, const CShape2DRenderParams& params);
    void                    Erase() override;
    void                    Erase(const CRect* rect) override;
    void                    Fill(const CColor& colour) override;
    void                    Fill8(uint32_t index) override;
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    uint32_t                PPoint(int32_t x, int32_t y) const override;
    uint32_t                PPoint(int32_t x, int32_t y, CColor* out) const override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    bool                    Touching(int32_t x, int32_t y) const override;
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    void                    PSet8(int32_t x, int32_t y, uint32_t index);
    void                    POr8(int32_t x, int32_t y, uint32_t bits);     // ORs the low byte into the pixel
    void                    FillBox8(int32_t l, int32_t t, int32_t r, int32_t b, uint32_t index);  // not reordered
    void                    Erase(const CFrame* other, int32_t x, int32_t y);  // where other lands with its hot spot at (x, y)
    // Up to 30 random points of the frame; false when none of them touches.
    bool                    GetRandomTouchingPos(CPoint* out) const;
    bool                    HasBitsSet() const;         // 8: an index, 24: a byte, 32: an alpha not 0; else false
    // The used area in pixel coordinates, (0, 0, 0, 0) when nothing is set. At
    // 32 bits a pixel counts from alpha 8; other depths ask PPoint with the pixel
    // coordinates, so callers set the offset to (0, 0) first.
    void                    GetNot0Rect(CRect* out) const;
    bool                    UseColor0() const;          // any index 0, cached in the flags
    // The palette index nearest the frame's average of table's three bytes per
    // index; 0 (transparent black) for an empty or non-8-bit frame.
    uint8_t                 GetAverageColor(CPalette* palette, const unsigned char* table) const;
    // The frame's palette as 16 x 16 swatches of 16 pixels; the selected entry
    // (below 256) framed in white and, with a font, its values printed below.
    void                    ShowPalette(uint32_t selected, CFont* font);
    // No clipping: rectangles in pixel coordinates of each surface. 1 when the
    // blit type has a function for the pair and it ran.
    virtual int             BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                                     const CBlitType* blitType);

    // Built data: the compressed frame cache "Cache/<folder>/<name>.Frame", made
    // from a source image (TGA, RLA) when that or the settings file is newer.
    virtual bool            LoadAndBuildIfRequired(const char* folder, const char* name, CFrameFilter* chain,
                                                   bool flag, uint32_t fileFlags);
    static CFrame*          NewAndLoadAndBuildIfRequired(const char* folder, const char* name, CFrameFilter* chain,
                                                         bool flag, uint32_t fileFlags, CClassInfo* classInfo);
    bool                    SaveCompressed(const char* folder, const char* name, uint32_t quality, bool forceLossless);
    bool                    LoadCompressed(const char* folder, const char* name);  // false: missing or damaged
    bool                    SaveCompressedToOpenFile(CFile* file, uint32_t quality, bool forceLossless);  // plain 32-bit
    bool                    LoadCompressedFromOpenFile(CFile* file);
    // The lossy body: u32 length, JPEG colour, the alpha plane. 1 when written;
    // the cache asks the external encoder only (encoder 0, see s_CacheJPEGEncoder).
    static int              SaveJPEGEncoded(CFrame* frame, CFile* file, uint32_t quality, uint32_t encoder);
    static bool             JPEGBodyIsChosen(uint32_t jpegLength, uint32_t losslessLength);  // lengths with the flag
    static void             GetCompressedPathAndName(CJString* out, const char* folder, const char* name);

    // Hooks of the frame lists.
    static const char*      GetNativeDataFileMask();    // "FRAME" with the cache, else "frm".."frm32"
    static const char*      GetSourceDataFileMask()     { return "TGA,RLA"; }
    static const char*      GetSaveExtension()          { return "txt"; }
    static int              CountSourceFilesOrFolders() { return 0; }
    static CFrameFilter*    GetDefaultFilter();         // DefaultFilter refilled with 3, 6, 7, 12, 8

    // Process-wide settings.
    static void             SetDoCompression(bool on)   { s_DoCompression = on; }
    static bool             GetDoCompression()          { return s_DoCompression; }
    static void             SetForceLossLess(bool on)   { s_ForceLossLess = on; }
    static bool             GetForceLossLess()          { return s_ForceLossLess; }
    static void             SetCacheJPEGEncoder(uint32_t encoder) { s_CacheJPEGEncoder = encoder; }  // 0; 1 allows the built-in one
    static uint32_t         GetCacheJPEGEncoder()       { return s_CacheJPEGEncoder; }
    static void             SetSingleFrameLossLess(bool on) { s_SingleFrameLossLess = on; }
    static bool             GetSingleFrameLossLess()    { return s_SingleFrameLossLess; }
    static void             SetSingleFrameLossyQuality0To100(uint32_t quality) { s_SingleFrameLossyQuality0To100 = quality; }
    static uint32_t         GetSingleFrameLossyQuality0To100() { return s_SingleFrameLossyQuality0To100; }
    static void             SetDefaultGraphicBitDepth(uint32_t depth) { GetReferenceToDefaultGraphicBitDepth() = depth; }
    static uint32_t         GetDefaultGraphicBitDepth();        // 8 while unset
    static uint32_t&        GetReferenceToDefaultGraphicBitDepth();

    static bool             s_DoCompression;
    static bool             s_ForceLossLess;
    static bool             s_SingleFrameLossLess;
    static uint32_t         s_SingleFrameLossyQuality0To100;
    static uint32_t         s_CacheJPEGEncoder;

private:
    void                    ComputeShifts();
    bool                    LoadJPEGBody(CFile* file);
    // A cache file's content: the hot spot, then the body.
    bool                    WriteCacheContent(CFile* file, uint32_t quality, bool forceLossless);
    bool                    ReadCacheContent(CFile* file);
    bool                    BecomeCachedForm(const char* folder, const char* name, uint32_t quality,
                                             bool forceLossless);

    int16_t                 m_UpperLeftOffsetX;
    int16_t                 m_UpperLeftOffsetY;
    uint8_t*                m_pBits;                    // pixels, or the main run-length block
    uint8_t                 m_ShiftX;                   // floor(log2(width)); 0 below 2
    uint8_t                 m_ShiftY;
    uint16_t                m_Width;
    uint16_t                m_Height;
    uint32_t*               m_pYTable;                  // plain: y * scan width; run-length: row offsets
    uint8_t*                m_pBits20;
    uint32_t*               m_pYTable20;
    uint8_t*                m_pBits40;
    uint32_t*               m_pYTable40;
    uint8_t*                m_pBits60;
    uint32_t*               m_pYTable60;
    uint8_t*                m_pBits80;                  // plain 16-bit: an optional alpha plane
    uint32_t*               m_pYTable80;
    uint32_t                m_Flags;
    uint32_t                m_DataGeneration;           // one step on every freed, replaced, moved or rewritten block
};
