#pragma once
// The engine's pixel formats and image spans for AGG's scanline renderers over
// 32-bit images. A pixel is four bytes taken as they lie: bytes 0 to 2 are the
// colour (blue, green, red in the engine's images) and byte 3 is alpha; nothing
// is ever reordered, so an rgba8 here carries bytes 0..3 in its r, g, b, a.
// Weights are integers on a scale of 65536: a pixel of weight 1020 or less is
// skipped, one above 64004 is snapped to the colour.
//
// Pixel formats offer what renderer_base calls for image spans
// (blend_color_hspan) and solid fills (blend_solid_hspan, blend_hline); spans
// offer prepare() and generate() over span_interpolator_linear<trans_affine, 8>.

#include <cstdint>
#include <cstring>

#include <agg_basics.h>
#include <agg_color_rgba.h>
#include <agg_rendering_buffer.h>
#include <agg_span_interpolator_linear.h>
#include <agg_trans_affine.h>

#include "drawing/StripFunctions.h"

namespace agg {

typedef row_ptr_cache<int8u>    engine_rendering_buffer;

namespace engine_blend {

enum : int { kSkipWeight = 1020, kSnapWeight = 64004 };

inline int8u* Pixel(engine_rendering_buffer* buffer, int x, int y) {
    return buffer->row_ptr(y) + x * 4;
}

// Normal blending of s into the pixel's colour bytes; byte 3 is kept.
inline void BlendColour(int8u* p, int s0, int s1, int s2, int w) {
    p[0] = int8u(((s0 - int(p[0])) * w + int(p[0]) * 65536) >> 16);
    p[1] = int8u(((s1 - int(p[1])) * w + int(p[1]) * 65536) >> 16);
    p[2] = int8u(((s2 - int(p[2])) * w + int(p[2]) * 65536) >> 16);
}

// Normal blending of an untinted colour: four bytes copied when nearly opaque.
inline void BlendPlain(int8u* p, const rgba8& c, int w) {
    if (w <= kSkipWeight)
        return;
    if (w > kSnapWeight)
        memcpy(p, static_cast<const void*>(&c), 4);
    else
        BlendColour(p, c.r, c.g, c.b, w);
}

inline void AddColour(int8u* p, int s0, int s1, int s2, int w) {
    p[0] = int8u(g_Clamp512To255[p[0] + ((s0 * w) >> 16)]);
    p[1] = int8u(g_Clamp512To255[p[1] + ((s1 * w) >> 16)]);
    p[2] = int8u(g_Clamp512To255[p[2] + ((s2 * w) >> 16)]);
}

}  // namespace engine_blend

// What the three formats share: the destination rows and AGG's typedefs.
class pixel_formats_rgba32_base {
public:
    typedef rgba8                               color_type;
    typedef order_bgra                          order_type;
    typedef int8u                               value_type;
    typedef engine_rendering_buffer::row_data   row_data;

    explicit pixel_formats_rgba32_base(engine_rendering_buffer& buffer) : m_rbuf(&buffer) {}
    unsigned            width() const           { return m_rbuf->width(); }
    unsigned            height() const          { return m_rbuf->height(); }

protected:
    engine_rendering_buffer* m_rbuf;
};

// Normal blending of image spans tinted by a multiplier colour; solid fills
// blend their own colour untinted.
class pixel_formats_rgba32_mult_blend : public pixel_formats_rgba32_base {
public:
    pixel_formats_rgba32_mult_blend(engine_rendering_buffer& buffer, const rgba8& multiplier)
        : pixel_formats_rgba32_base(buffer), m_m0(multiplier.r), m_m1(multiplier.g), m_m2(multiplier.b),
          m_m3(multiplier.a) {}

    void blend_color_hspan(int x, int y, unsigned len, const color_type* colours, const int8u* covers, int8u cover) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        for (unsigned i = 0; i < len; ++i, p += 4) {
            const color_type& c = colours[i];
            const int w = (int(c.a) * int(covers ? covers[i] : cover) * m_m3) >> 8;
            if (w <= engine_blend::kSkipWeight)
                continue;
            const int s0 = (c.r * m_m0) >> 8, s1 = (c.g * m_m1) >> 8, s2 = (c.b * m_m2) >> 8;
            if (w > engine_blend::kSnapWeight) {
                p[0] = int8u(s0);
                p[1] = int8u(s1);
                p[2] = int8u(s2);
            } else {
                engine_blend::BlendColour(p, s0, s1, s2, w);
            }
        }
    }
    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const int8u* covers) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        for (unsigned i = 0; i < len; ++i, p += 4)
            engine_blend::BlendPlain(p, c, int(c.a) * covers[i]);
    }
    void blend_hline(int x, int y, unsigned len, const color_type& c, int8u cover) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        const int w = int(c.a) * cover;
        for (unsigned i = 0; i < len; ++i, p += 4)
            engine_blend::BlendPlain(p, c, w);
    }

private:
    int                 m_m0, m_m1, m_m2, m_m3;
};

// Normal blending with a white, opaque multiplier: the image with its own alpha.
class pixel_formats_rgba32_mult_blend_white_no_alpha : public pixel_formats_rgba32_base {
public:
    explicit pixel_formats_rgba32_mult_blend_white_no_alpha(engine_rendering_buffer& buffer)
        : pixel_formats_rgba32_base(buffer) {}

    void blend_color_hspan(int x, int y, unsigned len, const color_type* colours, const int8u* covers, int8u cover) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        if (covers) {
            for (unsigned i = 0; i < len; ++i, p += 4)
                engine_blend::BlendPlain(p, colours[i], int(colours[i].a) * covers[i]);
        } else {
            for (unsigned i = 0; i < len; ++i, p += 4)
                engine_blend::BlendPlain(p, colours[i], int(colours[i].a) * cover);
        }
    }
    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const int8u* covers) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        for (unsigned i = 0; i < len; ++i, p += 4)
            engine_blend::BlendPlain(p, c, int(c.a) * covers[i]);
    }
    void blend_hline(int x, int y, unsigned len, const color_type& c, int8u cover) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        for (unsigned i = 0; i < len; ++i, p += 4)
            engine_blend::BlendPlain(p, c, int(c.a) * cover);
    }
};

// Additive: the (tinted) colour times its weight added and saturated; alpha kept.
class pixel_formats_rgba32_add_blend : public pixel_formats_rgba32_base {
public:
    pixel_formats_rgba32_add_blend(engine_rendering_buffer& buffer, const rgba8& multiplier)
        : pixel_formats_rgba32_base(buffer), m_m0(multiplier.r), m_m1(multiplier.g), m_m2(multiplier.b),
          m_m3(multiplier.a) {}

    void blend_color_hspan(int x, int y, unsigned len, const color_type* colours, const int8u* covers, int8u cover) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        for (unsigned i = 0; i < len; ++i, p += 4) {
            const color_type& c = colours[i];
            const int w = (int(c.a) * int(covers ? covers[i] : cover) * m_m3) >> 8;
            if (w > engine_blend::kSkipWeight)
                engine_blend::AddColour(p, (c.r * m_m0) >> 8, (c.g * m_m1) >> 8, (c.b * m_m2) >> 8, w);
        }
    }
    void blend_solid_hspan(int x, int y, unsigned len, const color_type& c, const int8u* covers) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        for (unsigned i = 0; i < len; ++i, p += 4) {
            const int w = int(c.a) * covers[i];
            if (w > engine_blend::kSkipWeight)
                engine_blend::AddColour(p, c.r, c.g, c.b, w);
        }
    }
    void blend_hline(int x, int y, unsigned len, const color_type& c, int8u cover) {
        int8u* p = engine_blend::Pixel(m_rbuf, x, y);
        const int w = int(c.a) * cover;
        if (w <= engine_blend::kSkipWeight)
            return;
        for (unsigned i = 0; i < len; ++i, p += 4)
            engine_blend::AddColour(p, c.r, c.g, c.b, w);
    }

private:
    int                 m_m0, m_m1, m_m2, m_m3;
};

typedef span_interpolator_linear<trans_affine, 8> engine_span_interpolator;

// What the two image spans share: the source rows, the interpolator on the
// inverse transform and the filter offsets (half a pixel: samples at centres).
class span_image_filter_rgba32_base {
public:
    typedef rgba8                       color_type;
    typedef engine_span_interpolator    interpolator_type;

    span_image_filter_rgba32_base(const engine_rendering_buffer& source, interpolator_type& interpolator)
        : m_source(&source), m_interpolator(&interpolator), m_dx_dbl(0.5), m_dy_dbl(0.5), m_dx_int(128),
          m_dy_int(128), m_width(int(source.width())), m_height(int(source.height())) {}

    void                prepare() {}

protected:
    const int8u*        SourcePixel(int x, int y) const { return m_source->row_ptr(y) + x * 4; }

    const engine_rendering_buffer* m_source;
    interpolator_type*  m_interpolator;
    double              m_dx_dbl, m_dy_dbl;
    int                 m_dx_int, m_dy_int;
    int                 m_width, m_height;
};

// Nearest pixel; outside the source transparent black.
class span_image_filter_rgba32_nn_fast : public span_image_filter_rgba32_base {
public:
    using span_image_filter_rgba32_base::span_image_filter_rgba32_base;

    void generate(color_type* span, int x, int y, unsigned len) {
        m_interpolator->begin(x + m_dx_dbl, y + m_dy_dbl, len);
        for (unsigned i = 0; i < len; ++i, ++*m_interpolator) {
            int sx, sy;
            m_interpolator->coordinates(&sx, &sy);
            sx >>= 8;
            sy >>= 8;
            if (unsigned(sx) <= unsigned(m_width - 1) && unsigned(sy) <= unsigned(m_height - 1))
                memcpy(static_cast<void*>(&span[i]), SourcePixel(sx, sy), 4);
            else
                span[i] = color_type(0, 0, 0, 0);
        }
    }
};

// Bilinear; across the source's edge the missing samples count as transparent black.
class span_image_filter_rgba32_bilinear_fast : public span_image_filter_rgba32_base {
public:
    using span_image_filter_rgba32_base::span_image_filter_rgba32_base;

    void generate(color_type* span, int x, int y, unsigned len) {
        m_interpolator->begin(x + m_dx_dbl, y + m_dy_dbl, len);
        for (unsigned i = 0; i < len; ++i, ++*m_interpolator) {
            int sx, sy;
            m_interpolator->coordinates(&sx, &sy);
            sx -= m_dx_int;
            sy -= m_dy_int;
            const int x0 = sx >> 8, y0 = sy >> 8;
            const unsigned fx = unsigned(sx & 255), fy = unsigned(sy & 255);
            const unsigned weights[4] = {(256 - fx) * (256 - fy), fx * (256 - fy), (256 - fx) * fy, fx * fy};
            unsigned sum[4] = {32768, 32768, 32768, 32768};
            int8u* out = reinterpret_cast<int8u*>(&span[i]);
            if (x0 >= 0 && y0 >= 0 && x0 < m_width - 1 && y0 < m_height - 1) {
                const int8u* top = SourcePixel(x0, y0);
                const int8u* bottom = SourcePixel(x0, y0 + 1);
                for (int k = 0; k < 4; ++k)
                    out[k] = int8u((sum[k] + weights[0] * top[k] + weights[1] * top[k + 4] +
                                    weights[2] * bottom[k] + weights[3] * bottom[k + 4]) >> 16);
                continue;
            }
            if (x0 < -1 || y0 < -1 || x0 > m_width - 1 || y0 > m_height - 1) {
                memset(out, 0, 4);
                continue;
            }
            for (int corner = 0; corner < 4; ++corner) {
                const int cx = x0 + (corner & 1), cy = y0 + (corner >> 1);
                if (cx < 0 || cy < 0 || cx >= m_width || cy >= m_height)
                    continue;
                const int8u* p = SourcePixel(cx, cy);
                for (int k = 0; k < 4; ++k)
                    sum[k] += weights[corner] * p[k];
            }
            for (int k = 0; k < 4; ++k)
                out[k] = int8u(sum[k] >> 16);
        }
    }
};

}  // namespace agg
