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

// Copies the pixel rectangle of the image into the scratch image's corner,
// skipping what BlitTrans skips over a cleared area.
void CopyIntoScratch(CFrame& scratch, const CFrameInterface* image, const CRect& pixels) {
    const uint32_t width = uint32_t(pixels.Width());
    const uint32_t height = uint32_t(pixels.Height());
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    // A scratch image of another depth than the default is made again: the
    // default changes only with the video mode.
    if (scratch.GetWidth() < width || scratch.GetHeight() < height || scratch.GetBitDepth() != depth)
        scratch.Initialize(Larger(scratch.GetWidth(), width), Larger(scratch.GetHeight(), height), depth);
    const uint32_t bytesPerPixel = scratch.GetBytesPerPixel();
    for (uint32_t y = 0; y < height; ++y)
        memset(scratch.GetBuffer() + size_t(scratch.GetYTable()[y]) * bytesPerPixel, 0, size_t(width) * bytesPerPixel);
    const CRect destination(0, 0, int32_t(width), int32_t(height));
    scratch.BlitFast(image, &pixels, &destination, &BlitTrans);
}

// When a pixel of a scratch image counts as set, by depth.
struct CSet8  { typedef uint8_t  Pixel; static bool Test(const Pixel* p) { return *p != 0; } };
struct CSet16 { typedef uint16_t Pixel; static bool Test(const Pixel* p) { return *p != 0; } };
struct CSet24 { typedef uint8_t  Pixel[3]; static bool Test(const Pixel* p) { return ((*p)[0] | (*p)[1] | (*p)[2]) != 0; } };
struct CSet32 { typedef uint32_t Pixel; static bool Test(const Pixel* p) { return *p != 0; } };

template <class Set>
bool AnyPixelSetInBoth(const CFrame& a, const CFrame& b, uint32_t width, uint32_t height) {
    typedef typename Set::Pixel Pixel;
    for (uint32_t y = 0; y < height; ++y) {
        const Pixel* rowA = reinterpret_cast<const Pixel*>(a.GetBuffer()) + a.GetYTable()[y];
        const Pixel* rowB = reinterpret_cast<const Pixel*>(b.GetBuffer()) + b.GetYTable()[y];
        for (uint32_t x = 0; x < width; ++x)
            if (Set::Test(rowA + x) && Set::Test(rowB + x))
                return true;
    }
    return false;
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
    CFrame& holdA = ThisCompressedHold();
    CFrame& holdB = TestCompressedHold();
    CopyIntoScratch(holdA, a, pixelsA);
    CopyIntoScratch(holdB, b, pixelsB);
    switch (holdA.GetBitDepth()) {
    case 8:  return AnyPixelSetInBoth<CSet8>(holdA, holdB, uint32_t(width), uint32_t(height));
    case 16: return AnyPixelSetInBoth<CSet16>(holdA, holdB, uint32_t(width), uint32_t(height));
    case 24: return AnyPixelSetInBoth<CSet24>(holdA, holdB, uint32_t(width), uint32_t(height));
    case 32: return AnyPixelSetInBoth<CSet32>(holdA, holdB, uint32_t(width), uint32_t(height));
    default: return false;
    }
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
