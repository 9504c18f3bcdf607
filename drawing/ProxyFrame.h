#pragma once
// Proxy surfaces: surfaces without pixels that pass every drawing call on to a
// target surface (never owned), moving, clipping, fading or recording it on the way.
// They are small, usually live on the stack for one draw, and chain.

#include <cstdint>

#include "images/FrameInterface.h"

class CMemFileBuf;

// Passes every operation on unchanged.
class CProxyFrame : public CFrameInterface {
    DECLARE_CLASS_INFO(CProxyFrame)
public:
    explicit                CProxyFrame(CFrameInterface* target = nullptr);
                            ~CProxyFrame() override;

    using CFrameInterface::Blit;
    using CFrameInterface::BlitX;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::Line;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;

    uint32_t                GetMemorySize() const override;             // the target's plus 4
    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;
    int                     BlitX(const CBlitXParams& params) override;
    int                     RenderShape2D(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) override;
    void                    Erase() override;
    void                    Erase(const CRect* rect) override;
    void                    Fill(const CColor& colour) override;
    void                    Fill8(uint32_t index) override;
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    uint32_t                GetBitDepth() const override;
    uint32_t                GetBytesPerPixel() const override;
    uint8_t*                GetBuffer(const CRect* rect) const override;
    uint8_t*                GetBuffer() const override;
    uint8_t*                GetBuffer20() const override;
    uint8_t*                GetBuffer40() const override;
    uint8_t*                GetBuffer60() const override;
    uint8_t*                GetBuffer80() const override;
    void                    GetClippingRect(CRect* out) const override;
    CFrameInterface*        GetFinalTarget() override;  // the first surface down the chain that is no proxy
    uint32_t                GetFlags() const override;
    uint32_t                GetDataGeneration() const override;
    void                    NoteDataChanged() override;
    uint32_t                GetHeight() const override;
    uint32_t                GetScanWidth() const override;
    uint8_t                 GetShiftX() const override;
    uint8_t                 GetShiftY() const override;
    int                     GetUpperLeftOffsetX() const override;
    int                     GetUpperLeftOffsetY() const override;
    uint32_t                GetWidth() const override;
    uint32_t*               GetYTable() const override;
    uint32_t*               GetYTable20() const override;
    uint32_t*               GetYTable40() const override;
    uint32_t*               GetYTable60() const override;
    uint32_t*               GetYTable80() const override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    uint32_t                PPoint(int32_t x, int32_t y) const override;
    uint32_t                PPoint(int32_t x, int32_t y, CColor* out) const override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    bool                    Touching(int32_t x, int32_t y) const override;
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    virtual void            SetTarget(CFrameInterface* target);

    CFrameInterface*        GetTarget() const           { return m_pTarget; }

private:
    CFrameInterface*        m_pTarget;                  // not owned
};

// Moves every coordinate by -offset: the proxy's point (ox, oy) is the target's (0, 0).
class COffsetProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(COffsetProxyFrame)
public:
                            COffsetProxyFrame();        // no target, offset (0, 0)
                            COffsetProxyFrame(CFrameInterface* target, CPoint* offset);
                            COffsetProxyFrame(CFrameInterface* target, int x, int y);
                            ~COffsetProxyFrame() override;

    using CProxyFrame::Erase;

    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;  // the caller's destination stays moved
    int                     BlitX(const CBlitXParams& params) override;
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    void                    GetClippingRect(CRect* out) const override;
    int                     GetUpperLeftOffsetX() const override;       // the offset alone
    int                     GetUpperLeftOffsetY() const override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    uint32_t                PPoint(int32_t x, int32_t y) const override;
    uint32_t                PPoint(int32_t x, int32_t y, CColor* out) const override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    bool                    Touching(int32_t x, int32_t y) const override;
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    virtual void            Erase(CRect* rect);         // moved, then the target's rectangle erase

    void                    SetOffset(int x, int y)     { m_OffsetX = x; m_OffsetY = y; }
    int                     GetOffsetX() const          { return m_OffsetX; }
    int                     GetOffsetY() const          { return m_OffsetY; }

private:
    int32_t                 m_OffsetX;
    int32_t                 m_OffsetY;
};

// Confines every drawing call to a rectangle in the target's coordinates.
class CClippedProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(CClippedProxyFrame)
public:
                            CClippedProxyFrame();       // no target, no rectangle yet
    explicit                CClippedProxyFrame(CFrameInterface* target);   // clipped to the target's clip
                            ~CClippedProxyFrame() override;

    using CProxyFrame::Erase;

    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;  // both rectangles clipped in place
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    void                    GetClippingRect(CRect* out) const override; // the rectangle within the target's clip
    uint32_t                GetHeight() const override; // of the rectangle itself
    uint32_t                GetWidth() const override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    uint32_t                PPoint(int32_t x, int32_t y) const override;
    uint32_t                PPoint(int32_t x, int32_t y, CColor* out) const override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    bool                    Touching(int32_t x, int32_t y) const override;
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    void                    SetTarget(CFrameInterface* target) override;   // the rectangle becomes its clip
    virtual void            Erase(CRect* rect);         // clipped in place

    void                    SetClippingRect(const CRect* rect) { m_Clip = *rect; }
    void                    SetTarget(CFrameInterface* target, const CRect* rect);
    const CRect&            GetClip() const             { return m_Clip; }

private:
    CRect                   m_Clip;                     // right and bottom exclusive
};

// Offset and clip together: the surface every window draws through, in its
// own coordinates and within its own rectangle.
class COffsetClippedProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(COffsetClippedProxyFrame)
public:
                            COffsetClippedProxyFrame(); // no target, offset (0, 0)
    explicit                COffsetClippedProxyFrame(CFrameInterface* target);
                            ~COffsetClippedProxyFrame() override;

    using CProxyFrame::Erase;

    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;
    int                     BlitX(const CBlitXParams& params) override; // moved, not clipped
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    void                    GetClippingRect(CRect* out) const override; // the visible area, own coordinates
    uint32_t                GetHeight() const override;
    uint32_t                GetWidth() const override;
    int                     GetUpperLeftOffsetX() const override;       // offset plus the target's
    int                     GetUpperLeftOffsetY() const override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    uint32_t                PPoint(int32_t x, int32_t y) const override;
    uint32_t                PPoint(int32_t x, int32_t y, CColor* out) const override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    bool                    Touching(int32_t x, int32_t y) const override;
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    void                    SetTarget(CFrameInterface* target) override;   // the clip becomes the target's
    virtual void            Erase(CRect* rect);

    // Set the offset first: the rectangle is stored with the offset in force.
    void                    SetUpperLeftOffset(int x, int y);
    void                    SetClippingRect(const CRect* rect);

private:
    void                    GetEffectiveClip(CRect* out) const;     // target coordinates
    bool                    IsInside(int32_t x, int32_t y) const;   // (x, y) already moved

    COffsetProxyFrame       m_Offset;                   // holds the offset
    CClippedProxyFrame      m_Clipped;                  // holds the clip, over the real target
};
// A proxy's offset (as it stands from its target's) and clipping rectangle as
// they were found: put back by Restore() and again when the scope ends.
class CSavedOffsetAndClip {
public:
    explicit                CSavedOffsetAndClip(COffsetClippedProxyFrame* frame);
                            ~CSavedOffsetAndClip()      { Restore(); }
                            CSavedOffsetAndClip(const CSavedOffsetAndClip&) = delete;
    CSavedOffsetAndClip&    operator=(const CSavedOffsetAndClip&) = delete;

    void                    Restore() const;
    int32_t                 GetOffsetX() const          { return m_OffsetX; }
    int32_t                 GetOffsetY() const          { return m_OffsetY; }

private:
    COffsetClippedProxyFrame* m_pFrame;
    int32_t                 m_OffsetX;
    int32_t                 m_OffsetY;
    CRect                   m_Clip;
};

// Fades blits, fills, lines and points by an opacity factor.
class COpacityProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(COpacityProxyFrame)
public:
                            COpacityProxyFrame();       // no target, opacity 1
                            COpacityProxyFrame(CFrameInterface* target, float opacity);
                            ~COpacityProxyFrame() override;

    using CProxyFrame::Erase;

    // The blit type carries the product for the length of the call only.
    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;
    int                     BlitX(const CBlitXParams& params) override;
    void                    Fill(const CColor& colour) override;
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;

    void                    SetOpacity(float opacity)   { m_Opacity = opacity; }   // not clamped
    float                   GetOpacity() const          { return m_Opacity; }
    uint32_t                FadeAlpha(uint32_t alpha) const;    // round(alpha * opacity), held in 0 .. 255

private:
    CColor                  Faded(const CColor& colour) const;

    float                   m_Opacity;
};

// Records the drawing calls made on it (blits, rectangle erases, fills,
// lines, points, lookups through a palette) into a batch in memory, and plays
// them onto its target later, as often as wanted. Equal calls give equal
// bytes, so two frames' batches compare with one memory comparison. A batch
// holds addresses: it is valid within the run that wrote it, and every surface,
// blit type and palette it names must outlive its playback. Every other call
// goes to the target at once.
class CBatchedProxyFrame : public CProxyFrame {
    DECLARE_CLASS_INFO(CBatchedProxyFrame)
public:
                            CBatchedProxyFrame();       // no target
    explicit                CBatchedProxyFrame(CFrameInterface* target);
                            ~CBatchedProxyFrame() override;

    using CProxyFrame::Erase;

    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;  // 1; the rectangles are only read
    void                    FillBox(const CRect* rect, const CColor& colour) override;
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    virtual void            Erase(CRect* rect);         // recorded; played as the target's rectangle erase

    void                    DeleteBatch();              // empty; the storage is kept
    void                    TerminateBatch();           // appends the end mark
    // From the start up to the first end mark. Playback stops early at the end
    // of the recorded bytes or at an identifier that names no record. Not
    // reentrant: the playback state is shared by every batched proxy.
    void                    PlayBackBatch();
    const CMemFileBuf*      GetBatch() const            { return m_pBatch; }

    // Record identifiers: fixed and never all zero. 0 is the end mark.
    enum : uint64_t {
        kEndMark            = 0,
        kRecordBlit         = 0x0000000042504201ull,
        kRecordErase        = 0x0000000042504202ull,
        kRecordFillBox      = 0x0000000042504203ull,
        kRecordLine         = 0x0000000042504204ull,
        kRecordLineFloat    = 0x0000000042504205ull,
        kRecordPSet         = 0x0000000042504206ull,
        kRecordTransBox     = 0x0000000042504207ull
    };

private:
    void                    Init();

    void                    WriteFunction(uint64_t identifier);
    void                    WriteLong(int32_t value);
    void                    WriteFloat(float value);
    void                    WriteRect(const CRect* rect);
    void                    WriteColor(const CColor& colour);
    void                    WriteAddress(const void* address);
    bool                    ReadFunction(uint64_t* identifier);     // false past the end
    int32_t                 ReadLong();
    float                   ReadFloat();
    void                    ReadRect(CRect* rect);
    const CColor&           ReadColor();                // the shared playback colour, alpha 255
    void*                   ReadAddress();

    void                    PlayBackBlit();
    void                    PlayBackErase();
    void                    PlayBackFillBox();
    void                    PlayBackLine();
    void                    PlayBackLineFloat();
    void                    PlayBackPSet();
    void                    PlayBackTransBox();

    CMemFileBuf*            m_pBatch;                   // owned
};
