// Hit tests of sprites: rectangles, points, pixel overlap between sprites and
// images, and the circle-against-box test of the ball and the ship. One code
// serves plain and layered sprites through the layer operations. Also the
// sprite's side of the swept collision passes.

#include <cstring>

#include "drawing/BlitTypes.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "images/Frame.h"

namespace {

// The two scratch images of the pixel overlap test; they only ever grow.
CFrame& ThisCompressedHold() {
    static CFrame* frame = new CFrame;      // never freed: sprites collide until exit
    return *frame;
}

CFrame& TestCompressedHold() {
    static CFrame* frame = new CFrame;
    return *frame;
}

uint32_t Larger(uint32_t a, uint32_t b) { return a > b ? a : b; }

// Rows of pixels to compare: a scratch image's corner, or an image's own pixels.
struct CPixelRows {
    const uint8_t*  m_pBits;
    const uint32_t* m_pRows;                            // row starts in pixels
    int32_t         m_Left;
    int32_t         m_Top;
    uint32_t        m_BytesPerPixel;

    const uint8_t*  Row(uint32_t y) const { return m_pBits + (size_t(m_pRows[m_Top + int32_t(y)]) + m_Left) * m_BytesPerPixel; }
};

// Copies the pixel rectangle of the image into the scratch image's corner,
// skipping what BlitTrans skips over a cleared area.
CPixelRows CopyIntoScratch(CFrame& scratch, const CFrameInterface* image, const CRect& pixels, uint32_t depth) {
    const uint32_t width = uint32_t(pixels.Width());
    const uint32_t height = uint32_t(pixels.Height());
    // A scratch image of another depth than the default is made again: the
    // default changes only with the video mode.
    if (scratch.GetWidth() < width || scratch.GetHeight() < height || scratch.GetBitDepth() != depth)
        scratch.Initialize(Larger(scratch.GetWidth(), width), Larger(scratch.GetHeight(), height), depth);
    const uint32_t bytesPerPixel = scratch.GetBytesPerPixel();
    for (uint32_t y = 0; y < height; ++y)
        memset(scratch.GetBuffer() + size_t(scratch.GetYTable()[y]) * bytesPerPixel, 0, size_t(width) * bytesPerPixel);
    const CRect destination(0, 0, int32_t(width), int32_t(height));
    scratch.BlitFast(image, &pixels, &destination, &BlitTrans);
    return CPixelRows{ scratch.GetBuffer(), scratch.GetYTable(), 0, 0, bytesPerPixel };
}

// A plain image at the scratch depth needs no copy: BlitTrans onto a cleared
// area would set exactly the pixels that are set in it (at 32 bits, those
// with an alpha), so they are read where they are.
bool ReadsInPlace(const CFrameInterface* image, uint32_t depth) {
    return image->GetBitDepth() == depth && !(image->GetFlags() & kFrameRLEMask) && image->GetBuffer() &&
           image->GetYTable() && BlitTrans.GetOpacity() == 1.0f;
}

// When a pixel counts as set, by depth: in a scratch image any non-zero
// pixel; in a plain 32-bit image read in place, a non-zero alpha.
struct CSet8      { typedef uint8_t  Pixel; static bool Test(const Pixel* p) { return *p != 0; } };
struct CSet16     { typedef uint16_t Pixel; static bool Test(const Pixel* p) { return *p != 0; } };
struct CSet24     { typedef uint8_t  Pixel[3]; static bool Test(const Pixel* p) { return ((*p)[0] | (*p)[1] | (*p)[2]) != 0; } };
struct CSet32     { typedef uint32_t Pixel; static bool Test(const Pixel* p) { return *p != 0; } };
struct CSet32Alpha { typedef uint32_t Pixel; static bool Test(const Pixel* p) { return (*p >> 24) != 0; } };

template <class SetA, class SetB>
bool AnyPixelSetInBoth(const CPixelRows& a, const CPixelRows& b, uint32_t width, uint32_t height) {
    for (uint32_t y = 0; y < height; ++y) {
        const typename SetA::Pixel* rowA = reinterpret_cast<const typename SetA::Pixel*>(a.Row(y));
        const typename SetB::Pixel* rowB = reinterpret_cast<const typename SetB::Pixel*>(b.Row(y));
        for (uint32_t x = 0; x < width; ++x)
            if (SetA::Test(rowA + x) && SetB::Test(rowB + x))
                return true;
    }
    return false;
}

typedef bool (*CCompareRows)(const CPixelRows&, const CPixelRows&, uint32_t, uint32_t);

// The compare loop by depth and by where each side's pixels are read.
CCompareRows GetCompareRows(uint32_t depth, bool aInPlace, bool bInPlace) {
    static const CCompareRows k32[2][2] = {
        { &AnyPixelSetInBoth<CSet32, CSet32>,      &AnyPixelSetInBoth<CSet32, CSet32Alpha> },
        { &AnyPixelSetInBoth<CSet32Alpha, CSet32>, &AnyPixelSetInBoth<CSet32Alpha, CSet32Alpha> },
    };
    switch (depth) {
    case 8:  return &AnyPixelSetInBoth<CSet8, CSet8>;
    case 16: return &AnyPixelSetInBoth<CSet16, CSet16>;
    case 24: return &AnyPixelSetInBoth<CSet24, CSet24>;
    case 32: return k32[aInPlace][bInPlace];
    default: return nullptr;
    }
}

// The image's rectangle in its pixel coordinates, kept inside its pixels.
bool ToPixels(const CFrameInterface* image, const CRect* rect, CRect* out) {
    CRect pixels(*rect);
    pixels.OffsetRect(-image->GetUpperLeftOffsetX(), -image->GetUpperLeftOffsetY());
    const CRect bounds(0, 0, int32_t(image->GetWidth()), int32_t(image->GetHeight()));
    return out->IntersectRect(&pixels, &bounds);
}

bool IsLive(const CSprite* sprite) {
    return (sprite->m_Flags & (kSpriteVisible | kSpriteSolid | kSpriteDestroy)) == (kSpriteVisible | kSpriteSolid);
}

} // namespace

// ---- Swept collision passes ----------------------------------------------------------

// The move runs from the last position; a plain sprite's last position is its
// position, so its move is empty.
void CSprite::InitCollide(CCollideInputs* inputs) {
    const CFPoint last = GetLastPosition();
    inputs->CalcNormalAndLength(&last, &m_Position);
    inputs->SetExtraData(m_Velocity, 1.0f, 0.1f, 0.0f, 0.1f);
}

// The position is left to the pass.
void CSprite::ApplyCollision(CCollideOutputs* outputs) {
    m_Velocity = outputs->m_NewVelocity;
}

// ---- Hit tests -------------------------------------------------------------------------

bool CollideCircleWithRect(const CFPoint* centre, float radius, const CFRect* rect) {
    return !(centre->x + radius < rect->left || centre->x - radius > rect->right || centre->y + radius < rect->top ||
             centre->y - radius > rect->bottom);
}

const CFrame* CSprite::GetCollideScratchImage(uint32_t i) {
    return i == 0 ? &ThisCompressedHold() : &TestCompressedHold();
}

bool CSprite::CollideOnBits(const CFrameInterface* a, const CRect* ra, const CFrameInterface* b, const CRect* rb) {
    if (!a || !b)
        return false;
    CRect pixelsA, pixelsB;
    if (!ToPixels(a, ra, &pixelsA) || !ToPixels(b, rb, &pixelsB))
        return false;
    // Both areas are one size when they come from one intersection; a caller's
    // mismatch compares only what both hold.
    const int32_t width = pixelsA.Width() < pixelsB.Width() ? pixelsA.Width() : pixelsB.Width();
    const int32_t height = pixelsA.Height() < pixelsB.Height() ? pixelsA.Height() : pixelsB.Height();
    pixelsA.SetSize(width, height);
    pixelsB.SetSize(width, height);
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    const bool aInPlace = ReadsInPlace(a, depth), bInPlace = ReadsInPlace(b, depth);
    const CCompareRows compare = GetCompareRows(depth, aInPlace, bInPlace);
    if (!compare)
        return false;
    const CPixelRows rowsA = aInPlace ? CPixelRows{ a->GetBuffer(), a->GetYTable(), pixelsA.left, pixelsA.top, depth / 8 }
                                      : CopyIntoScratch(ThisCompressedHold(), a, pixelsA, depth);
    const CPixelRows rowsB = bInPlace ? CPixelRows{ b->GetBuffer(), b->GetYTable(), pixelsB.left, pixelsB.top, depth / 8 }
                                      : CopyIntoScratch(TestCompressedHold(), b, pixelsB, depth);
    return compare(rowsA, rowsB, uint32_t(width), uint32_t(height));
}

bool CSprite::Collide(const CRect* rect) const {
    if (!(m_Flags & kSpriteVisible))
        return false;
    const uint32_t layers = GetNumLayers();
    for (uint32_t i = 0; i < layers; ++i) {
        const CFrame* frame = CheckFlag(i, kSpriteSolid) ? GetCurFrame(i) : nullptr;
        if (!frame)
            continue;
        CRect bounds;
        frame->GetClippingRect(&bounds);
        const CPoint& offset = GetLayerPosOffset(i);
        bounds.OffsetRect(m_IntPosition.x + offset.x, m_IntPosition.y + offset.y);
        CRect overlap;
        if (overlap.IntersectRect(&bounds, rect))
            return true;
    }
    return false;
}

bool CSprite::Collide(int32_t x, int32_t y) const {
    if (!(m_Flags & kSpriteVisible))
        return false;
    const uint32_t layers = GetNumLayers();
    for (uint32_t i = 0; i < layers; ++i) {
        const CFrame* frame = CheckFlag(i, kSpriteSolid) ? GetCurFrame(i) : nullptr;
        if (!frame)
            continue;
        const CPoint& offset = GetLayerPosOffset(i);
        if (frame->Touching(x - m_IntPosition.x - offset.x, y - m_IntPosition.y - offset.y))
            return true;
    }
    return false;
}

bool CSprite::Collide(CSprite* other) {
    if (!IsLive(this) || !IsLive(other))
        return false;
    const uint32_t layers = other->GetNumLayers();
    for (uint32_t i = 0; i < layers; ++i) {
        const CFrame* frame = other->CheckFlag(i, kSpriteSolid) ? other->GetCurFrame(i) : nullptr;
        if (!frame)
            continue;
        const CPoint& offset = other->GetLayerPosOffset(i);
        if (Collide(frame, other->m_IntPosition.x + offset.x, other->m_IntPosition.y + offset.y))
            return true;
    }
    return false;
}

bool CSprite::Collide(const CFrameInterface* image, int32_t x, int32_t y) const {
    if (!IsLive(this))
        return false;
    CRect imageBounds;
    image->GetClippingRect(&imageBounds);
    imageBounds.OffsetRect(x, y);
    const uint32_t layers = GetNumLayers();
    for (uint32_t i = 0; i < layers; ++i) {
        const CFrame* frame = CheckFlag(i, kSpriteSolid) ? GetCurFrame(i) : nullptr;
        if (!frame)
            continue;
        const CPoint& offset = GetLayerPosOffset(i);
        const int32_t layerX = m_IntPosition.x + offset.x;
        const int32_t layerY = m_IntPosition.y + offset.y;
        CRect overlap;
        frame->GetClippingRect(&overlap);
        overlap.OffsetRect(layerX, layerY);
        if (!overlap.IntersectRect(&overlap, &imageBounds))
            continue;
        CRect inLayer(overlap), inImage(overlap);
        inLayer.OffsetRect(-layerX, -layerY);
        inImage.OffsetRect(-x, -y);
        if (CollideOnBits(frame, &inLayer, image, &inImage))
            return true;
    }
    return false;
}

bool CSprite::CollideCircleWithRect(CSprite* other) {
    if (!IsLive(this) || !IsLive(other))
        return false;
    const CFRect box(other->m_Position.x - 16.0f, other->m_Position.y - 9.0f, other->m_Position.x + 16.0f,
                     other->m_Position.y + 9.0f);
    return ::CollideCircleWithRect(&m_Position, CollideCircleWithRectRadiusHack, &box);
}
