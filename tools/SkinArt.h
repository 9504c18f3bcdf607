#pragma once
// The art of the "Brixelon" window theme and the toolkit's window textures,
// for tools/MakeSampleImages.cpp (which defines Picture, Blank, Put, Over,
// Write and MakeFolders before including this): deep-sea blue and teal, with
// pale aqua light on the top and left edges and navy shade on the bottom and
// right ones.
//
// Pieces that hang off a corner or an edge are written twice their size with
// the piece in one quarter and the rest fully transparent; the frames are read
// with a centred hot spot and then cropped to what shows, which leaves the
// piece's rectangle where the theme expects it relative to its corner (left of
// a right edge, above a bottom edge). Inside a piece no pixel is quite
// transparent, so the crop keeps the whole piece.

namespace SkinArt {

// Whole-period waves and a per-pixel hash, so that every texture tiles.
inline float Wave(float x, float period) {
    return std::sin(x * 6.2831853f / period);
}

inline int Grain(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return int((h ^ (h >> 16)) % 9) - 4;                    // -4 .. 4
}

inline uint8_t Clamp8(float v) {
    return uint8_t(std::max(0.0f, std::min(255.0f, v + 0.5f)));
}

// A square texture in deep water colours: a quiet grain, faint slanting
// ripples and a gentle light swell, all periodic in the texture's size.
inline Picture WaterTexture(uint32_t size, float red, float green, float blue, uint32_t seed, float ripple) {
    Picture p = Blank(size, size);
    const float n = float(size);
    for (uint32_t y = 0; y < size; ++y)
        for (uint32_t x = 0; x < size; ++x) {
            const float swell = 3.0f * Wave(float(x) + float(y), n) + 2.0f * Wave(float(x) - 2.0f * float(y), n);
            const float ripples = ripple * std::max(0.0f, Wave(float(x) * 2.0f + float(y), n) - 0.7f) * 10.0f;
            const float grain = float(Grain(x, y, seed));
            Put(&p, x, y, Clamp8(blue + swell + ripples + grain), Clamp8(green + swell + ripples * 0.9f + grain),
                Clamp8(red + swell * 0.4f + ripples * 0.5f + grain * 0.6f));
        }
    return p;
}

// A texture with a soft vertical light that repeats every size rows: lit at
// the top, deepest a third of the way down, for buttons and title bands.
inline Picture BandTexture(uint32_t width, uint32_t height, float red, float green, float blue, uint32_t seed) {
    Picture p = Blank(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        const float t = float(y) / float(height);
        const float light = 22.0f * std::cos(t * 6.2831853f) + 6.0f * std::cos(t * 12.566371f);
        for (uint32_t x = 0; x < width; ++x) {
            const float grain = float(Grain(x, y, seed)) * 0.6f;
            Put(&p, x, y, Clamp8(blue + light + grain), Clamp8(green + light + grain),
                Clamp8(red + light * 0.6f + grain * 0.5f));
        }
    }
    return p;
}

enum Corner { kTopLeft = 0, kTopRight = 1, kBottomLeft = 2, kBottomRight = 3 };

// The quarter of a doubled picture a piece goes in: the one diagonally
// opposite its corner, so that after centring and cropping the piece lies
// inside the window from that corner.
inline void QuarterOrigin(Corner corner, uint32_t size, uint32_t* x, uint32_t* y) {
    *x = (corner == kTopLeft || corner == kBottomLeft) ? size : 0;
    *y = (corner == kTopLeft || corner == kTopRight) ? size : 0;
}

// Distance of a pixel centre from the rounded corner's arc, measured inwards
// (negative outside the window), for a corner of the given radius; (u, v) is
// the pixel in the piece's own square with (0, 0) at the window's corner.
inline float InsideArc(float u, float v, float radius) {
    const float dx = radius - u, dy = radius - v;
    return radius - std::sqrt(dx * dx + dy * dy);
}

// The pixel of a corner piece at (u, v) counted from the window's corner.
inline void PieceToPicture(Corner corner, uint32_t size, uint32_t u, uint32_t v, uint32_t* x, uint32_t* y) {
    uint32_t qx, qy;
    QuarterOrigin(corner, size, &qx, &qy);
    *x = qx + ((corner == kTopLeft || corner == kBottomLeft) ? u : size - 1 - u);
    *y = qy + ((corner == kTopLeft || corner == kTopRight) ? v : size - 1 - v);
}

// A corner's alpha mask: opaque inside the rounded corner, clear outside,
// smoothed along the arc; the colour is the texture's once drawn.
inline Picture CornerAlpha(Corner corner, uint32_t radius) {
    Picture p = Blank(2 * radius, 2 * radius);
    for (uint32_t v = 0; v < radius; ++v)
        for (uint32_t u = 0; u < radius; ++u) {
            const float inside = InsideArc(float(u) + 0.5f, float(v) + 0.5f, float(radius));
            const float cover = std::max(0.0f, std::min(1.0f, inside + 0.5f));
            uint32_t x, y;
            PieceToPicture(corner, radius, u, v, &x, &y);
            Put(&p, x, y, 255, 255, 255, uint8_t(std::max(1.0f, cover * 255.0f)));
        }
    return p;
}

struct Tone {
    float blue, green, red;
};
// The two bevel lines, the outer one first. Edge pieces are tiled by a plain
// copy, so every line is opaque and its colour already mixed with the water.
const Tone kLight[2] = {{250.0f, 240.0f, 200.0f}, {190.0f, 170.0f, 96.0f}};     // pale aqua, then sea light
const Tone kShade[2] = {{30.0f, 12.0f, 2.0f}, {58.0f, 32.0f, 8.0f}};            // navy, then deep blue

inline Tone Mix(const Tone& lit, const Tone& shaded, float k) {
    return {lit.blue * k + shaded.blue * (1.0f - k), lit.green * k + shaded.green * (1.0f - k),
            lit.red * k + shaded.red * (1.0f - k)};
}

// A corner highlight: the two-line bevel following the rounded corner, lit
// where the arc faces up or left and shaded where it faces down or right; the
// arc's outer edge is smoothed, everything inside it left clear.
// With a clear square from (clearFrom, clearFrom) on, the bevel stops where a
// window's close box stands in that corner, so the box lies whole over it.
inline Picture CornerHighlight(Corner corner, uint32_t radius, uint32_t clearFrom = ~0u) {
    Picture p = Blank(2 * radius, 2 * radius);
    for (uint32_t v = 0; v < radius; ++v)
        for (uint32_t u = 0; u < radius; ++u) {
            if (u >= clearFrom && v >= clearFrom)
                continue;
            const float cu = float(u) + 0.5f, cv = float(v) + 0.5f;
            const float inside = InsideArc(cu, cv, float(radius));
            // Which way this point of the arc faces, from 0 (along the piece's
            // vertical edge) to 1 (along its horizontal edge).
            const float towardsTop = std::atan2(float(radius) - cv, float(radius) - cu) / 1.5707963f;
            float lit;                                      // 1 lit, 0 shaded
            switch (corner) {
            case kTopLeft:      lit = 1.0f; break;
            case kBottomRight:  lit = 0.0f; break;
            case kTopRight:     lit = towardsTop; break;    // the top edge lit, the right edge shaded
            default:            lit = 1.0f - towardsTop; break;     // the left edge lit, the bottom shaded
            }
            const int line = inside < 1.0f ? 0 : 1;
            const Tone tone = Mix(kLight[line], kShade[line], lit);
            float alpha = 1.0f;
            if (inside > -0.5f && inside < 2.0f)
                alpha = 255.0f * std::max(0.0f, std::min(1.0f, inside + 0.5f));
            uint32_t x, y;
            PieceToPicture(corner, radius, u, v, &x, &y);
            Put(&p, x, y, Clamp8(tone.blue), Clamp8(tone.green), Clamp8(tone.red), uint8_t(std::max(1.0f, alpha)));
        }
    return p;
}

enum Edge { kTopEdge, kLeftEdge, kRightEdge, kBottomEdge };

// An edge highlight tiled along its edge: the two bevel lines across it. The
// right edge's band is tiled one pixel wider than its piece, so that piece is
// one even line.
inline Picture EdgeHighlight(Edge edge, uint32_t length) {
    const bool across = edge == kTopEdge || edge == kBottomEdge;   // lines run across x
    const uint32_t depth = edge == kRightEdge ? 1 : 2;
    const uint32_t width = across ? length : depth, height = across ? depth : length;
    // The right and bottom pieces sit left of and above their edge: doubled with the piece first.
    const bool doubled = edge == kRightEdge || edge == kBottomEdge;
    Picture p = Blank(doubled && !across ? 2 * width : width, doubled && across ? 2 * height : height);
    const bool lit = edge == kTopEdge || edge == kLeftEdge;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t fromEdge = edge == kTopEdge ? y : edge == kLeftEdge ? x : edge == kBottomEdge ? depth - 1 - y : 0;
            const Tone tone = edge == kRightEdge ? Mix(kShade[0], kShade[1], 0.5f) : (lit ? kLight : kShade)[fromEdge];
            Put(&p, x, y, Clamp8(tone.blue), Clamp8(tone.green), Clamp8(tone.red), 255);
        }
    return p;
}

// The decal at the middle of the top edge: a pearl in an open shell clasp.
inline Picture PearlClasp() {
    const uint32_t width = 40, height = 14;
    Picture p = Blank(width, height);
    const float cx = 19.5f, cy = 6.5f;
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const float dx = (float(x) + 0.5f - 20.0f) / 19.5f, dy = (float(y) + 0.5f - 7.0f) / 6.5f;
            const float shell = 1.0f - (dx * dx + dy * dy);
            if (shell > 0.0f) {
                // Ribs fanning out from the pearl, teal to pale at the rim.
                const float rib = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 9.0f);
                const float k = 0.55f + 0.25f * rib + 0.2f * (1.0f - shell);
                Over(&p, int(x), int(y), 150.0f * k + 60.0f, 170.0f * k + 40.0f, 60.0f * k + 20.0f,
                     std::min(1.0f, shell * 4.0f) * 0.95f);
            }
            const float px = float(x) + 0.5f - cx - 0.5f, py = float(y) + 0.5f - cy - 0.5f;
            const float pearl = 4.6f - std::sqrt(px * px + py * py);
            if (pearl > -0.5f) {
                const float shine = std::max(0.0f, 1.0f - std::sqrt((px + 1.6f) * (px + 1.6f) + (py + 1.6f) * (py + 1.6f)) / 3.0f);
                Over(&p, int(x), int(y), 225.0f + 30.0f * shine, 228.0f + 27.0f * shine, 235.0f + 20.0f * shine,
                     std::min(1.0f, pearl + 0.5f));
            }
        }
    return p;
}

// Frame settings. Textures and edge bands are tiled, so they stay unpacked;
// pieces with soft edges are run-length encoded, which keeps their
// translucency once the game turns its pictures to 16 bits; the corners' masks
// take the texture into their own pixels, so their runs are all copies.
// Pieces are centred, then cropped.
enum Keeping { kTiled, kShaped, kMask };

const char kFrameSettings[] =
    "CStandAloneFrame\r\n{\r\n\tRun Length Encode=%d\r\n\tRLE All Copy=%d\r\n\tCrop Color 0=%d\r\n\tDo Dither=1\r\n"
    "\tChange Bit Depth=1\r\n\tLoss Less 2=1\r\n\tJPEG Quality 2=80\r\n\tCenter Hot Spot=%d\r\n"
    "\tBlended With Black=0\r\n\tLoad Black Biased=0\r\n\tBlit Type=Transparent Mask\r\n}\r\n";

inline bool WriteFrame(const std::string& path, const Picture& picture, bool placed, Keeping keeping = kTiled) {
    char settings[600];
    snprintf(settings, sizeof(settings), kFrameSettings, keeping != kTiled ? 1 : 0, keeping == kMask ? 1 : 0,
             placed ? 1 : 0, placed ? 1 : 0);
    return Write(path + ".TGA", MakeTGA(picture, 32, true, false)) &&
           Write(path + ".txt", Bytes(settings, settings + strlen(settings)));
}

const uint32_t kCornerRadius = 12;

// The theme's pictures in "Resources/Skins/Brixelon", the window textures of
// the classic look in "Interface/Textures".
inline bool WriteSkinArt(const std::string& root) {
    const std::string skin = root + "/data/Resources/Skins/Brixelon/";
    const std::string textures = root + "/data/Interface/Textures/";
    MakeFolders(skin);
    MakeFolders(textures);
    static const char* const kCorners[4] = {"Top Left", "Top Right", "Bottom Left", "Bottom Right"};
    bool ok = WriteFrame(skin + "Water", WaterTexture(64, 14.0f, 62.0f, 92.0f, 1, 1.0f), false);
    for (int c = 0; ok && c < 4; ++c)
        ok = WriteFrame(skin + "Corner " + kCorners[c], CornerAlpha(Corner(c), kCornerRadius), true, kMask) &&
             WriteFrame(skin + "Highlight " + kCorners[c], CornerHighlight(Corner(c), kCornerRadius), true, kShaped);
    // The top-right piece of windows with a close box: the box stands 2 fifths
    // of the theme's font (4 pixels) in from the corner.
    ok = ok && WriteFrame(skin + "Highlight Top Right Close", CornerHighlight(kTopRight, kCornerRadius, 4), true,
                          kShaped);
    ok = ok && WriteFrame(skin + "Highlight Top", EdgeHighlight(kTopEdge, 16), false) &&
         WriteFrame(skin + "Highlight Left", EdgeHighlight(kLeftEdge, 16), false) &&
         WriteFrame(skin + "Highlight Right", EdgeHighlight(kRightEdge, 16), true) &&
         WriteFrame(skin + "Highlight Bottom", EdgeHighlight(kBottomEdge, 16), true) &&
         WriteFrame(skin + "Pearl Clasp", PearlClasp(), true, kShaped) &&
         WriteFrame(skin + "Button", BandTexture(32, 32, 24.0f, 104.0f, 128.0f, 2), false) &&
         WriteFrame(skin + "Button Hover", BandTexture(32, 32, 40.0f, 140.0f, 160.0f, 3), false) &&
         WriteFrame(skin + "Button Pressed", BandTexture(32, 32, 8.0f, 64.0f, 90.0f, 4), false);
    ok = ok && WriteFrame(textures + "Window Texture", WaterTexture(64, 18.0f, 70.0f, 100.0f, 5, 1.0f), false) &&
         WriteFrame(textures + "Inactive Window Texture", WaterTexture(64, 26.0f, 50.0f, 66.0f, 6, 0.4f), false) &&
         WriteFrame(textures + "Window Title Tile", BandTexture(64, 32, 20.0f, 120.0f, 150.0f, 7), false) &&
         WriteFrame(textures + "Inactive Window Title Tile", BandTexture(64, 32, 34.0f, 70.0f, 88.0f, 8), false);
    return ok;
}

} // namespace SkinArt
