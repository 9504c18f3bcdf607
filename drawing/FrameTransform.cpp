// Transformed blits and filled shapes on 32-bit frames: whole-pixel
// translations as ordinary blits through the colour-blend blit types, the rest
// through AGG's anti-aliased scanline rasterizer with the engine's pixel formats
// and image spans (drawing/AggBlend.h).

#include <cmath>
#include <cstring>

#include <agg_rasterizer_scanline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_scanline.h>
#include <agg_scanline_u.h>
#include <agg_span_allocator.h>

#include "drawing/AggBlend.h"
#include "drawing/BlitTypes.h"
#include "drawing/VectorShapes.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/TableMath.h"
#include "images/Frame.h"
#include "images/MipMapFrameProperty.h"
#include "drawing/FrameTransform.h"

// Running total of pixels counted by BlitXOnFrame, using the scaled width times height on the
// transformed path; nothing here resets it.
uint32_t g_NumPixelsBlitted = 0;
// If either this flag or the next is nonzero, DrawImage samples with bilinear filtering instead of
// the nearest pixel.
uint32_t g_RenderWithFiltering = 0;
uint32_t g_ForceRenderWithFiltering = 0;

namespace {

// Timers for the whole of BlitXOnFrame, its whole-pixel path, its rasterizer path, DrawImage's
// setup up to the start of rendering, and shape filling.
CPerformanceMonitor s_BlitXMonitor("CFrame_BlitX");
CPerformanceMonitor s_BlitXFastMonitor("CFrame_BlitX_Fast");
CPerformanceMonitor s_BlitXAggMonitor("CFrame_BlitX_AGG");
CPerformanceMonitor s_BlitXAggSetupMonitor("CFrame_BlitX_AGG_Setup");
CPerformanceMonitor s_RenderShapeMonitor("CFrame_RenderShape2D");

// The rasterizer's objects, made once per user and reused.
struct SRasterizer {
    agg::rasterizer_scanline_aa<>   m_Rasterizer;
    agg::scanline_u8                m_Scanline;
    agg::span_allocator<agg::rgba8> m_Allocator;
};

// One rasterizer shared by every image draw; it is kept between draws, so each draw that renders
// must reset it first.
SRasterizer& ImageRasterizer() {
    static SRasterizer s_Rasterizer;
    return s_Rasterizer;
}

// Shape filling and coverage recording share this second rasterizer, separate from the image
// draws.
SRasterizer& ShapeRasterizer() {
    static SRasterizer s_Rasterizer;
    return s_Rasterizer;
}

// The four bytes are copied as they lie, with no reordering of channels.
agg::rgba8 AsBytes(const Pixel32& colour) {
    agg::rgba8 bytes;
    memcpy(static_cast<void*>(&bytes), &colour, 4);
    return bytes;
}

// Renders the rasterizer's current path into the pixel format, with colours taken span by span
// from the span generator.
template <class PixelFormat, class SpanGenerator>
void RenderImage(SRasterizer& r, PixelFormat& format, SpanGenerator& spans) {
    agg::renderer_base<PixelFormat> base(format);
    agg::renderer_scanline_aa<agg::renderer_base<PixelFormat>, agg::span_allocator<agg::rgba8>, SpanGenerator>
        renderer(base, r.m_Allocator, spans);
    agg::render_scanlines(r.m_Rasterizer, r.m_Scanline, renderer);
}

// Picks the blend. Additive adds the source tinted by the colour, opaque white uses the format
// that applies no colour or alpha factor, and any other colour multiplies. Comparing all four
// bytes with 255 makes the white test independent of channel order.
template <class SpanGenerator>
void RenderWithBlend(SRasterizer& r, agg::engine_rendering_buffer& destination, SpanGenerator& spans,
                     const Pixel32& colour, bool additive) {
    static const Pixel32 kOpaqueWhite = {255, 255, 255, 255};
    if (additive) {
        agg::pixel_formats_rgba32_add_blend format(destination, AsBytes(colour));
        RenderImage(r, format, spans);
    } else if (!memcmp(&colour, &kOpaqueWhite, 4)) {
        agg::pixel_formats_rgba32_mult_blend_white_no_alpha format(destination);
        RenderImage(r, format, spans);
    } else {
        agg::pixel_formats_rgba32_mult_blend format(destination, AsBytes(colour));
        RenderImage(r, format, spans);
    }
}

// Fills the rasterizer's current path with one colour.
template <class PixelFormat>
void RenderSolid(SRasterizer& r, PixelFormat& format, const agg::rgba8& colour) {
    agg::renderer_base<PixelFormat> base(format);
    agg::renderer_scanline_aa_solid<agg::renderer_base<PixelFormat>> renderer(base);
    renderer.color(colour);
    agg::render_scanlines(r.m_Rasterizer, r.m_Scanline, renderer);
}

// 3.0 passes and 3.5 fails. NaN fails because it equals nothing, while infinity passes and is left
// to IsNear.
bool IsWhole(float value) {
    return value == std::round(value);                  // std::round: halves away from zero
}

// The rasterizer works in 24.8 fixed point and the drawn rectangle in whole
// pixels: a draw reaching farther than this from the origin, or placed by a
// value that is not a number (a sprite's properties may hold any float), is
// not drawn.
const float kFarthest = float(1 << 22);
// An image drawn thinner than the rasterizer's 256th of a pixel covers nothing,
// and the way back from its pixels to the image's would run past any integer.
const float kThinnest = 1.0f / 256.0f;

// 2^22 is 4,194,304; times 256 in 24.8 fixed point it gives 2^30, still inside a 32-bit integer.
bool IsNear(float value) {
    return std::fabs(value) <= kFarthest;               // false for NaN
}

}  // namespace

// Draws source onto destination, transformed about its pivot. It always reports in drawn the
// whole-pixel rectangle its corners span, which is empty when a corner is out of range.
void DrawImage(CFrameInterface* destination, const CFrameInterface* source, float x, float y, float pivotX,
               float pivotY, float scaleX, float scaleY, float angle, Pixel32 colour, bool additive, CRect* drawn,
               bool draw) {
    s_BlitXAggSetupMonitor.Enter();
    // Steps are appended in order: move the pivot to the origin, scale, rotate, then move to (x,
    // y), so the pivot lands on (x, y). Steps that would do nothing are skipped.
    agg::trans_affine transform;
    if (pivotX != 0.0f || pivotY != 0.0f)
        transform *= agg::trans_affine_translation(-pivotX, -pivotY);
    if (scaleX != 1.0f || scaleY != 1.0f)
        transform *= agg::trans_affine_scaling(scaleX, scaleY);
    if (angle != 0.0f) {
        const float c = MMCos(angle), s = MMSin(angle);
        // With y pointing down the screen, a positive angle turns the image clockwise.
        transform *= agg::trans_affine(c, s, -s, c, 0.0, 0.0);
    }
    if (x != 0.0f || y != 0.0f)
        transform *= agg::trans_affine_translation(x, y);
    const double width = source->GetWidth(), height = source->GetHeight();
    // For example, a 32 by 32 image with pivot (16, 16) and scale 2, with no angle, placed at
    // (100, 50) has corners from (68, 18) to (132, 82).
    double corners[4][2] = {{0, 0}, {width, 0}, {width, height}, {0, height}};
    float left = 0, top = 0, right = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        transform.transform(&corners[i][0], &corners[i][1]);
        const float cx = float(corners[i][0]), cy = float(corners[i][1]);
        // A corner that is out of range or NaN leaves an empty rectangle and draws nothing.
        if (!IsNear(cx) || !IsNear(cy)) {
            drawn->SetRect(0, 0, 0, 0);
            s_BlitXAggSetupMonitor.Exit();
            return;
        }
        if (i == 0 || cx < left) left = cx;
        if (i == 0 || cx > right) right = cx;
        if (i == 0 || cy < top) top = cy;
        if (i == 0 || cy > bottom) bottom = cy;
    }
    // Floor and ceiling give the smallest whole-pixel rectangle that holds every corner; corners
    // between 10.2 and 20.7 give 10 to 21.
    drawn->SetRect(MMFloorFloatToLong(left), MMFloorFloatToLong(top), MMCeilFloatToLong(right),
                   MMCeilFloatToLong(bottom));
    // The rasterizer writes plain 32-bit rows, as shapes are filled; onto any other
    // destination the draw is measured but not drawn.
    if (!draw || !destination->GetBuffer() || !source->GetBuffer() || !source->GetWidth() || !source->GetHeight() ||
        destination->GetBitDepth() != 32 || (destination->GetFlags() & kFrameRLEMask)) {
        s_BlitXAggSetupMonitor.Exit();
        return;
    }
    SRasterizer& r = ImageRasterizer();
    // Drops the previous draw's path before this one's quadrilateral is added.
    r.m_Rasterizer.reset();
    // Clipped to the destination: the coverage inside it is unchanged.
    r.m_Rasterizer.clip_box(0, 0, destination->GetWidth(), destination->GetHeight());
    // The path is the four transformed corners, in order.
    r.m_Rasterizer.move_to_d(corners[0][0], corners[0][1]);
    for (int i = 1; i < 4; ++i)
        r.m_Rasterizer.line_to_d(corners[i][0], corners[i][1]);
    agg::engine_rendering_buffer* target =
        CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(destination)->GetRenderingBuffer();
    const agg::engine_rendering_buffer* image =
        CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(source)->GetRenderingBuffer();
    // The inverse carries each destination pixel back to the source pixel that the span generator
    // samples.
    agg::trans_affine inverse = transform;
    inverse.invert();
    agg::engine_span_interpolator interpolator(inverse);
    s_BlitXAggSetupMonitor.Exit();
    if (g_RenderWithFiltering || g_ForceRenderWithFiltering) {
        agg::span_image_filter_rgba32_bilinear_fast spans(*image, interpolator);
        RenderWithBlend(r, *target, spans, colour, additive);
    } else {
        agg::span_image_filter_rgba32_nn_fast spans(*image, interpolator);
        RenderWithBlend(r, *target, spans, colour, additive);
    }
}

// Returns 0 only when there is no source, when the source is this frame, or when a scale is not
// above zero. Every other case returns 1, including draws that are culled or only measured. The
// drawn rectangle is written back into params.
int CFrame::BlitXOnFrame(const CBlitXParams& params) {
    CBlitXParams& out = const_cast<CBlitXParams&>(params);
    CFrameInterface* source = const_cast<CFrameInterface*>(params.m_pSource);
    // An image whose strongest pixel the colour would fade below visibility
    // costs one property lookup.
    if (source && ((CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(source)->GetMaxAlpha() *
                    params.m_Color.GetAlpha()) >> 8) < 9) {
        // For example, with the image's maximum alpha at 255, a colour alpha of 9 gives 2295 >> 8
        // = 8 and is skipped, while 10 gives 9 and goes on.
        out.m_DrawnRect.SetRect(0, 0, 0, 0);
        return 1;
    }
    // Written as !(s > 0) so that NaN scales are refused too.
    if (!source || source == this || !(params.m_ScaleX > 0.0f) || !(params.m_ScaleY > 0.0f)) {
        out.m_DrawnRect.SetRect(0, 0, 0, 0);
        return 0;
    }
    s_BlitXMonitor.Enter();
    // Sources are drawn from 32 bits: any other is converted once, in place.
    CFrame* frame = TemplateSafeCast<CFrame>(source);
    // Only a CFrame source is converted. Its offset is zeroed so the copy covers the buffer from
    // (0, 0), then restored once the frame has taken over the 32-bit pixels. A source that is
    // still not 32-bit is refused just below.
    if (source->GetBitDepth() != 32 && frame) {
        CFrame wide;
        wide.Initialize(frame->GetWidth(), frame->GetHeight(), 32);
        if (wide.GetBuffer()) {                         // none for a frame without rows or columns
            const int offsetX = frame->GetUpperLeftOffsetX(), offsetY = frame->GetUpperLeftOffsetY();
            frame->SetUpperLeftOffset(0, 0);
            const CRect whole(0, 0, int32_t(frame->GetWidth()), int32_t(frame->GetHeight()));
            wide.BlitFast(frame, &whole, &whole, &BlitNormal);
            frame->Initialize(&wide);
            frame->SetUpperLeftOffset(offsetX, offsetY);
        }
    }
    if (source->GetBitDepth() != 32 || !source->GetBuffer()) {
        out.m_DrawnRect.SetRect(0, 0, 0, 0);
        s_BlitXMonitor.Exit();
        return 1;
    }
    // The colour is published in a global before either path draws.
    g_BlitTransColorBlend = params.m_Color.Get32();
    float scaleX = params.m_ScaleX, scaleY = params.m_ScaleY;
    float pivotX = params.m_PivotX, pivotY = params.m_PivotY;
    const bool scaled = scaleX != 1.0f || scaleY != 1.0f;
    if (scaled) {
        // Reductions sample the smallest adequate half-size copy. The pivot is
        // in the image's pixels: a copy's pixels are larger by the factor its
        // scales grew.
        const float wantedX = scaleX, wantedY = scaleY;
        // GetMipMapFrame may swap in a smaller copy and change both scales to the ones that copy
        // needs. If it gives a half-size copy with scale 0.6 for a wanted 0.3, a pivot of 40
        // becomes 40 × 0.3 / 0.6 = 20.
        source = const_cast<CFrameInterface*>(
            CMipMapFrameProperty::GetMipMapFrameProperty(source)->GetMipMapFrame(&scaleX, &scaleY));
        pivotX *= wantedX / scaleX;
        pivotY *= wantedY / scaleY;
    }
    const uint32_t width = source->GetWidth(), height = source->GetHeight();
    const int offsetX = source->GetUpperLeftOffsetX(), offsetY = source->GetUpperLeftOffsetY();
    // A rotation within half a degree counts as none. A fractional position alone, such as x =
    // 10.5, sends the draw to the rasterizer.
    const bool transformed = scaled || std::fabs(params.m_Rotation) > 0.5f ||
                             (params.m_Mode & (CBlitXParams::kMirrorX | CBlitXParams::kMirrorY)) ||
                             !IsWhole(params.m_X) || !IsWhole(params.m_Y);
    if (!transformed) {
        // Nothing is scaled on this path, so the pivot is subtracted as given.
        const float px = params.m_X - params.m_PivotX, py = params.m_Y - params.m_PivotY;
        if (!IsNear(px) || !IsNear(py)) {
            out.m_DrawnRect.SetRect(0, 0, 0, 0);
            s_BlitXMonitor.Exit();
            return 1;
        }
        s_BlitXFastMonitor.Enter();
        g_NumPixelsBlitted += width * height;
        if (params.m_Draw) {
            static CBlitTransBlendMultColor s_MultColor;
            static CBlitTransBlendAddColor s_AddColor;
            const CColor& colour = params.m_Color;
            if (params.m_Mode & CBlitXParams::kAdditive) {
                Blit(source, int32_t(px), int32_t(py), &s_AddColor);
            } else if (colour.GetRed() == 255 && colour.GetGreen() == 255 && colour.GetBlue() == 255) {
                // BlitTrans is shared, so its opacity is set from the colour's alpha only for this
                // blit and then put back to 1.
                BlitTrans.SetOpacity(float(colour.GetAlpha()) / 255.0f);
                Blit(source, int32_t(px), int32_t(py), &BlitTrans);
                BlitTrans.SetOpacity(1.0f);
            } else {
                Blit(source, int32_t(px), int32_t(py), &s_MultColor);
            }
        }
        // The rectangle includes the source's upper-left offset: px 10, offset -4 and width 32
        // give left 6 and right 38.
        out.m_DrawnRect.SetRect(int32_t(px + float(offsetX)), int32_t(py + float(offsetY)),
                                int32_t(px + float(offsetX) + float(width)),
                                int32_t(py + float(offsetY) + float(height)));
        s_BlitXFastMonitor.Exit();
        s_BlitXMonitor.Exit();
        return 1;
    }
    // Diagonal culling: a blit whose pivot lies farther outside than the
    // image's diagonal cannot reach the destination.
    const float w = float(width) * scaleX, h = float(height) * scaleY;
    // For example, a 32 by 24 image at scale 1 has r2 = 1600, a diagonal of 40, so x = -41 is
    // culled (1681 > 1600) while x = -39 goes on. The !(w >= kThinnest) form also refuses NaN.
    const float r2 = w * w + h * h;
    const float x = params.m_X, y = params.m_Y;
    const float overX = x - float(GetWidth()), overY = y - float(GetHeight());
    if ((x < 0.0f && x * x > r2) || (overX > 0.0f && overX * overX > r2) || (y < 0.0f && y * y > r2) ||
        (overY > 0.0f && overY * overY > r2) || !IsNear(w) || !IsNear(h) || !(w >= kThinnest) ||
        !(h >= kThinnest)) {
        out.m_DrawnRect.SetRect(0, 0, 0, 0);
        s_BlitXMonitor.Exit();
        return 1;
    }
    s_BlitXAggMonitor.Enter();
    // Counts the scaled size, with each side truncated to whole pixels.
    g_NumPixelsBlitted += uint32_t(w) * uint32_t(h);
    // Mirroring becomes a negative scale, applied after culling has used the positive sizes.
    if (params.m_Mode & CBlitXParams::kMirrorX)
        scaleX = -scaleX;
    if (params.m_Mode & CBlitXParams::kMirrorY)
        scaleY = -scaleY;
    // Subtracting the offset moves the pivot into the buffer's pixels: with offset (-8, -8), a
    // pivot at the hot spot (0, 0) becomes buffer pixel (8, 8). The rotation is converted from
    // degrees to radians.
    DrawImage(this, source, x, y, pivotX - float(offsetX), pivotY - float(offsetY), scaleX, scaleY,
              params.m_Rotation * 0.017453294f, params.m_Color.Get32(), (params.m_Mode & CBlitXParams::kAdditive) != 0,
              &out.m_DrawnRect, params.m_Draw != 0);
    s_BlitXAggMonitor.Exit();
    s_BlitXMonitor.Exit();
    return 1;
}

namespace {

// Feeds the shape's moves and lines to the rasterizer, clipped to a frame of
// width x height; the rectangle its points touch, in whole pixels. Curves are
// not drawn.
CRect FeedShape(SRasterizer& r, Marvokine::CShape2D* shape, uint32_t width, uint32_t height) {
    // The rectangle starts inverted, so with no move or line point it stays (width, height, 0, 0).
    // Points beyond the frame still widen it, but left and top never exceed width and height, and
    // right and bottom never fall below 0.
    CRect drawn(int32_t(width), int32_t(height), 0, 0);
    r.m_Rasterizer.reset();
    // Uses non-zero winding when the shape asks for it, and even-odd otherwise.
    r.m_Rasterizer.filling_rule(shape->GetWindingRule() == Marvokine::CShape2D::kNonZero ? agg::fill_non_zero
                                                                                        : agg::fill_even_odd);
    r.m_Rasterizer.clip_box(0, 0, width, height);
    const CFPoint* points = shape->GetPoints();
    const unsigned int* commands = shape->GetCommands();
    uint32_t next = 0;
    for (uint32_t i = 0; i < shape->GetNumCommands(); ++i) {
        const unsigned int command = commands[i];
        // Any other command is skipped together with the points it consumes, two for a quadratic
        // curve and three otherwise, which keeps next in step with the points array.
        if (command != Marvokine::CShape2D::kMove && command != Marvokine::CShape2D::kLine) {
            next += command == Marvokine::CShape2D::kQuadCurve ? 2 : 3;
            continue;
        }
        // Stops when the commands ask for more points than the shape has.
        if (next >= shape->GetNumPoints())
            break;
        const CFPoint& p = points[next++];
        if (command == Marvokine::CShape2D::kMove)
            r.m_Rasterizer.move_to_d(p.x, p.y);
        else
            r.m_Rasterizer.line_to_d(p.x, p.y);
        drawn.left = std::min(drawn.left, MMFloorFloatToLong(p.x));
        drawn.right = std::max(drawn.right, MMCeilFloatToLong(p.x));
        drawn.top = std::min(drawn.top, MMFloorFloatToLong(p.y));
        drawn.bottom = std::max(drawn.bottom, MMCeilFloatToLong(p.y));
    }
    return drawn;
}

// A pixel format that keeps what a solid fill would blend, span by span,
// instead of blending it: the same renderer clips and walks the same spans.
class CCoverageRecorder {
public:
    // The typedefs, width and height are what AGG's base renderer needs from a pixel format,
    // alongside the two blend calls below.
    typedef agg::rgba8      color_type;
    typedef agg::order_bgra order_type;
    typedef agg::int8u      value_type;
    typedef agg::engine_rendering_buffer::row_data row_data;

    CCoverageRecorder(uint32_t width, uint32_t height, CCoverageSink* sink)
        : m_Width(width), m_Height(height), m_pSink(sink) {}
    unsigned    width() const               { return m_Width; }
    unsigned    height() const              { return m_Height; }
    // A span with one coverage per pixel passes its array; a span of uniform coverage passes a
    // null array and the single value. The colour is ignored.
    void blend_solid_hspan(int x, int y, unsigned len, const color_type&, const agg::int8u* covers) {
        m_pSink->AddSpan(x, y, len, covers, 0);
    }
    void blend_hline(int x, int y, unsigned len, const color_type&, agg::int8u cover) {
        m_pSink->AddSpan(x, y, len, nullptr, cover);
    }

private:
    unsigned        m_Width;
    unsigned        m_Height;
    CCoverageSink*  m_pSink;
};

}  // namespace

// Returns 0 for a missing or empty shape and 1 otherwise. The drawn rectangle is always measured,
// but pixels change only on an unpacked 32-bit frame that has bits.
int CFrame::RenderShape2DOnFrame(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) {
    if (!shape || !shape->GetNumCommands())
        return 0;
    s_RenderShapeMonitor.Enter();
    CShape2DRenderParams& out = const_cast<CShape2DRenderParams&>(params);
    SRasterizer& r = ShapeRasterizer();
    out.m_DrawnRect = FeedShape(r, shape, m_Width, m_Height);
    if (m_pBits && GetBitDepth() == 32 && !IsRunLength()) {
        agg::engine_rendering_buffer* target =
            CAggRenderingBufferFrameProperty::GetAggRenderingBufferFrameProperty(this)->GetRenderingBuffer();
        const agg::rgba8 colour = AsBytes(params.m_Color.Get32());
        // Mode bit 1 selects additive blending; otherwise the colour is multiplied in.
        if (params.m_Mode & 1) {
            agg::pixel_formats_rgba32_add_blend format(*target, colour);
            RenderSolid(r, format, colour);
        } else {
            agg::pixel_formats_rgba32_mult_blend format(*target, colour);
            RenderSolid(r, format, colour);
        }
    }
    s_RenderShapeMonitor.Exit();
    return 1;
}

// Feeds the shape as RenderShape2DOnFrame does, but hands the coverage to sink instead of touching
// pixels; the black fill colour is never used.
CRect RecordShape2DCoverage(Marvokine::CShape2D* shape, uint32_t width, uint32_t height, CCoverageSink* sink) {
    if (!shape || !shape->GetNumCommands())
        return CRect(0, 0, 0, 0);
    SRasterizer& r = ShapeRasterizer();
    const CRect drawn = FeedShape(r, shape, width, height);
    CCoverageRecorder format(width, height, sink);
    RenderSolid(r, format, agg::rgba8(0, 0, 0, 255));
    return drawn;
}

void MakeThickLineShape(float x1, float y1, float x2, float y2, float width, Marvokine::CShape2D* shape) {
    // The angle of the line's normal, a quarter turn from its direction, wrapped into the range 0
    // to 2π.
    float angle = MMATan2(y2 - y1, x2 - x1) + 1.5707964f;
    if (angle < 0.0f)
        angle += 6.2831855f;
    else if (angle >= 6.2831855f)
        angle -= 6.2831855f;
    float s = 0.0f, c = 0.0f;
    MMSinCos(angle, &s, &c);
    // For example, from (0, 0) to (10, 0) with width 4 the normal angle is π/2, so nx = 0, ny = 2,
    // and the corners are (0, -2), (10, -2), (10, 2) and (0, 2).
    const float ny = s * width * 0.5f, nx = c * width * 0.5f;
    shape->Empty();
    shape->MoveTo(x1 - nx, y1 - ny);
    shape->LineTo(x2 - nx, y2 - ny);
    shape->LineTo(x2 + nx, y2 + ny);
    shape->LineTo(x1 + nx, y1 + ny);
    shape->Close();
}

// A line of the given width on a 32-bit frame: a quadrilateral filled by the rasterizer.
void DrawThickLine(CFrame* frame, float x1, float y1, float x2, float y2, const CColor& colour, float width) {
    Marvokine::CShape2D shape(Marvokine::CShape2D::kNonZero, 10);
    MakeThickLineShape(x1, y1, x2, y2, width, &shape);
    CShape2DRenderParams params;
    params.m_Color.SetFast(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), colour.GetAlpha());
    // The line is drawn with the other render parameters at their defaults.
    frame->RenderShape2D(&shape, params);
}
