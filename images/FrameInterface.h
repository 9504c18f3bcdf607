#pragma once
// The one drawing surface type: images in memory and the proxy surfaces that
// offset, clip, fade or record drawing for a target. A surface's pixel (0, 0)
// lies at its upper-left offset (its hot spot negated); drawing operations take
// coordinates in that system. Also the clipping helpers every surface uses and
// the parameter records of transformed blits and shape fills.

#include <cstdint>

#include "foundation/Point.h"
#include "images/Color.h"
#include "objects/Object.h"

class CBlitType;
class CFrameInterface;
class CPalette;
namespace Marvokine { class CShape2D; }

// One transformed blit: the source drawn rotated, scaled and tinted about a pivot.
class CBlitXParams {
public:
                            CBlitXParams(const CFrameInterface* source, float x, float y, float rotation,
                                         float scaleX, float scaleY, const CColor& colour, uint32_t mode,
                                         float pivotX, float pivotY, bool draw);

    enum : uint32_t {
        kAdditive       = 1,                            // added instead of multiplied
        kMirrorX        = 2,
        kMirrorY        = 4
    };

    CColor                  m_Color;                    // tint; its alpha scales the opacity
    uint32_t                m_Mode;
    CRect                   m_DrawnRect;                // output: (0, 0, 0, 0) until drawn, and when culled
    const CFrameInterface*  m_pSource;
    float                   m_X;
    float                   m_Y;
    float                   m_Rotation;                 // degrees
    float                   m_ScaleX;
    float                   m_ScaleY;
    float                   m_PivotX;                   // relative to the source's hot spot
    float                   m_PivotY;
    uint32_t                m_Draw;                     // 0: only compute the drawn rectangle
};

// One shape fill.
class CShape2DRenderParams {
public:
                            CShape2DRenderParams();     // white, mode 0

    CColor                  m_Color;
    uint32_t                m_Mode;                     // bit 0: additive
    CRect                   m_DrawnRect;                // output; (0, 0, 0, 0) until drawn
};

class CFrameInterface : public CObject {
    DECLARE_CLASS_INFO(CFrameInterface)
public:
                            CFrameInterface();
                            ~CFrameInterface() override;

    static const CColor     BLACK;
    static const CColor     WHITE;
    static const CColor     NOTHING;                    // transparent black

    uint32_t                GetMemorySize() const override = 0;

    // Rectangles in surface coordinates; 1 when something was drawn.
    virtual int             Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) = 0;
    virtual int             BlitX(const CBlitXParams& params) = 0;
    virtual int             RenderShape2D(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) = 0;
    virtual void            Erase() = 0;
    virtual void            Erase(const CRect* rect) = 0;
    virtual void            Fill(const CColor& colour) = 0;
    virtual void            Fill8(uint32_t index) = 0;
    virtual void            FillBox(const CRect* rect, const CColor& colour) = 0;
    virtual uint32_t        GetBitDepth() const = 0;    // 8, 16, 24, 32; 0 without pixels
    virtual uint32_t        GetBytesPerPixel() const = 0;
    virtual uint8_t*        GetBuffer(const CRect* rect) const = 0;
    virtual uint8_t*        GetBuffer() const = 0;      // pixels, or the main run-length block
    virtual uint8_t*        GetBuffer20() const = 0;    // the extra run-length layers
    virtual uint8_t*        GetBuffer40() const = 0;
    virtual uint8_t*        GetBuffer60() const = 0;
    virtual uint8_t*        GetBuffer80() const = 0;
    virtual void            GetClippingRect(CRect* out) const = 0;
    virtual CFrameInterface* GetFinalTarget()           { return this; }   // the surface holding the pixels
    virtual uint32_t        GetFlags() const = 0;
    virtual uint32_t        GetHeight() const = 0;
    virtual uint32_t        GetScanWidth() const = 0;
    virtual uint8_t         GetShiftX() const = 0;
    virtual uint8_t         GetShiftY() const = 0;
    virtual int             GetUpperLeftOffsetX() const = 0;
    virtual int             GetUpperLeftOffsetY() const = 0;
    virtual uint32_t        GetWidth() const = 0;
    virtual uint32_t*       GetYTable() const = 0;
    virtual uint32_t*       GetYTable20() const = 0;
    virtual uint32_t*       GetYTable40() const = 0;
    virtual uint32_t*       GetYTable60() const = 0;
    virtual uint32_t*       GetYTable80() const = 0;
    virtual void            Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) = 0;
    virtual void            LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) = 0;
    virtual uint32_t        PPoint(int32_t x, int32_t y) const = 0;             // non-zero when set
    virtual uint32_t        PPoint(int32_t x, int32_t y, CColor* out) const = 0;    // 1 when read
    virtual void            PSet(int32_t x, int32_t y, const CColor& colour) = 0;
    virtual bool            Touching(int32_t x, int32_t y) const = 0;
    virtual void            TransBox(const CRect* rect, CPalette* lookup) = 0;
    virtual CPalette*       GetPaletteIfAllocated() const { return nullptr; }
    virtual bool            HasPalette() const          { return false; }
    virtual bool            GetBoundingRect(CRect*) const { return false; }    // rectangle untouched
    virtual CFrameInterface* GetMipMap(uint32_t) const  { return nullptr; }
    // Changes whenever the frame's blocks are freed, replaced or moved, so a form
    // made from them and keyed on their addresses knows a new block at an old
    // address; 0 for a frame that keeps no count.
    virtual uint32_t        GetDataGeneration() const   { return 0; }
    // Said by whoever writes a block's pixels in place, so forms made from them
    // are made again.
    virtual void            NoteDataChanged()           {}
    virtual int             Erase(CRect*) const         { return 0; }           // erases nothing
    virtual int             BlitX(const CFrameInterface* source, float x, float y, float rotation, float scaleX,
                                  float scaleY, const CColor& colour, uint32_t mode, float pivotX, float pivotY);  // 0

    // Clipping. ClipRect and ClipRects answer 0 as soon as the rectangle is
    // empty after a move; the source follows every move of the destination.
    static int              ClipRect(const CRect* clip, CRect* rect);
    static int              ClipRects(const CRect* clip, CRect* source, CRect* dest);
    static bool             ClipLine(const CRect* clip, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
    static bool             ClipLine(const CFRect* clip, float* x1, float* y1, float* x2, float* y2);

    // Blits that place the source's hot spot on (x, y).
    int                     Blit(const CFrameInterface* source, int32_t x, int32_t y, const CBlitType* blitType);
    int                     Blit(const CFrameInterface* source, int32_t x, int32_t y, const CRect* clip,
                                 const CBlitType* blitType);
    int                     Blit(const CFrameInterface* source, CRect* sourceRect, int32_t x, int32_t y,
                                 const CBlitType* blitType);

    void                    Erase(CRect* rect)          { Erase(const_cast<const CRect*>(rect)); }
    void                    Erase(int32_t l, int32_t t, int32_t r, int32_t b);
    void                    FillBox(int32_t l, int32_t t, int32_t r, int32_t b, const CColor& colour);
    void                    TransBox(int32_t l, int32_t t, int32_t r, int32_t b, CPalette* lookup);  // nothing when inverted
    void                    Box(int32_t l, int32_t t, int32_t r, int32_t b, const CColor& colour);  // one-pixel outline
    void                    Box(const CRect* rect, const CColor& colour);
    void                    Box3DShade(const CRect* rect, const CColor& light, const CColor& dark);
    void                    Line(const CPoint* from, const CPoint* to, const CColor& colour);
    void                    LineFloat(const CFPoint* from, const CFPoint* to, const CColor& colour, float width);
    void                    LineFloat(const CFPoint& from, const CFPoint& to, const CColor& colour, float width);
    void                    FillBoxVertGradient(const CRect* rect, const CColor& from, const CColor& to);
    void                    FillBoxHorizontalGradient(const CRect* rect, const CColor& from, const CColor& to);
    // Outlines the visible shape of a source placed with its hot spot at (x, y):
    // a run-length source row by row, a plain one as its rectangle.
    void                    DrawOutLine(CFrameInterface* source, int32_t x, int32_t y, const CColor& colour);
    int                     GetWidthRightOfOrigin() const { return int(GetWidth()) + GetUpperLeftOffsetX(); }
    int                     GetWidthLeftOfOrigin() const { return -GetUpperLeftOffsetX(); }
};
