// The run-length filter of the chain: 32-bit pixels split by alpha into the
// layers of a run-length frame, then each layer encoded.

#include "images/GamePalette.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/RLEStream.h"

uint32_t CFilterRLEColor0::BytesSaved = 0;
int32_t  CFilterRLEColor0::g_EnableRLE = 1;
uint32_t CFilterRLEColor0::g_MinFillSize = 8;

namespace {

// The five-level kind: the frame keeps alpha above 229, the layers 80, 60, 40
// and 20 the bands below it; alpha 25 or less is dropped.
const uint32_t kFiveLevelBounds[5] = { 229, 178, 127, 76, 25 };
const uint32_t kFiveLevelLayers[4] = { 0x80, 0x60, 0x40, 0x20 };

// The 8-bit alpha kind: the frame keeps alpha above 250, one partial layer
// (5, 250]; alpha 5 or less is dropped.
const uint32_t kOpaqueAlpha = 250;
const uint32_t kDeadAlpha = 5;

bool HasGamePalette() {
    return CGamePaletteTables::GetGamePalette()->HasData() && CGamePaletteTables::InvGamePalette15.HasData();
}

// An encoded layer frame gives its block and table up to the frame's layer.
void MoveLayer(CFrame* layer, CFrame* frame, uint32_t name) {
    if (frame->AttachLayer(name, layer->GetBuffer(), layer->GetYTable()))
        layer->DetachPixelData();
}

} // namespace

CFilterRLEColor0::CFilterRLEColor0(ALPHA_TYPE alphaType) : CFrameFilter(kRLE), m_AlphaType(alphaType) {}

void CFilterRLEColor0::SetAlphaBits(CFrame* destination, CFrame* source, uint32_t low, uint32_t high) {
    if (high > 255)
        high = 255;
    const uint32_t width = source->GetWidth();
    const uint32_t height = source->GetHeight();
    if (destination != source)
        destination->Initialize(width, height, source->GetBitDepth());
    if (!source->GetBuffer() || source->IsRunLength() || source->GetBitDepth() != 32 || !destination->GetBuffer())
        return;
    for (uint32_t y = 0; y < height; ++y) {
        const Pixel32* from = reinterpret_cast<const Pixel32*>(source->GetBuffer()) + source->GetYTable()[y];
        Pixel32* to = reinterpret_cast<Pixel32*>(destination->GetBuffer()) + destination->GetYTable()[y];
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t alpha = from[x].alpha;
            if (alpha > low && alpha <= high)
                to[x] = from[x];
            else
                to[x] = Pixel32{ 0, 0, 0, 0 };
        }
    }
}

bool CFilterRLEColor0::DitherDepthChange() const {
    const CFrameFilter* depth = GetpFilter(kChangeBitDepth);
    // Every node of type 11 is a depth change: Add makes no other.
    return depth && static_cast<const CFilterChangeBitDepth*>(depth)->GetDither();
}

bool CFilterRLEColor0::Do32BitCompress5LevelAlpha(CFrame* frame) {
    // Equal colours are found through the game palette: without one every
    // pixel would look the same.
    if (frame->IsRunLength() || frame->GetBitDepth() != 32 || !HasGamePalette())
        return false;
    CFrame layers[4];
    for (uint32_t k = 0; k < 4; ++k)
        SetAlphaBits(&layers[k], frame, kFiveLevelBounds[k + 1], kFiveLevelBounds[k]);
    SetAlphaBits(frame, frame, kFiveLevelBounds[0], 255);
    if (DitherDepthChange())
        DitherFrameTo8(frame);
    if (!CCompress32Five::Compress(frame))
        return false;
    for (uint32_t k = 0; k < 4; ++k)
        if (layers[k].HasBitsSet() && CCompress32Five::Compress(&layers[k]))
            MoveLayer(&layers[k], frame, kFiveLevelLayers[k]);
    return true;
}

bool CFilterRLEColor0::Do32BitCompress8BitAlpha(CFrame* frame) {
    const uint32_t target = GetPostFilterDepth();
    if (frame->IsRunLength() || frame->GetBitDepth() != 32 || (target != 8 && target != 16) ||
        (target == 8 && !HasGamePalette()))
        return false;
    const bool dither = DitherDepthChange();
    // Undithered, the split and every encoding are one pass over the pixels.
    if (!dither && EncodeAlphaSplit32(frame, target, kDeadAlpha, kOpaqueAlpha))
        return true;
    CFrame partial;
    SetAlphaBits(&partial, frame, kDeadAlpha, kOpaqueAlpha);
    SetAlphaBits(frame, frame, kOpaqueAlpha, 255);
    int encoded;
    if (target == 16) {
        if (dither)
            DitherFrameTo16(frame);
        encoded = CCompress32As16::Compress(frame);
    } else {
        if (dither)
            DitherFrameTo8(frame);
        encoded = CCompress32As8::Compress(frame);
    }
    if (!encoded)
        return false;
    if (partial.HasBitsSet()) {
        // Two encodings of one layer give the colour and the alpha layers the
        // same operations; the depth change later strips the alpha layer's.
        CFrame alphas;
        SetAlphaBits(&alphas, &partial, 0, 255);
        const bool done = target == 16
                              ? CCompress32As16Alpha::Compress(&partial) && CCompress32As16Alpha::Compress(&alphas)
                              : CCompress32As8Alpha::Compress(&partial) && CCompress32As8Alpha::Compress(&alphas);
        if (done) {
            MoveLayer(&partial, frame, 0x80);
            MoveLayer(&alphas, frame, 0x60);
        }
    }
    return true;
}

bool CFilterRLEColor0::ProcessFrameInChain(CFrameInterface* frameInterface, const CRect* rect) {
    // An undithered change to 16 bits right behind: the streams are written at
    // 16 bits at once, and the change finds the frame at its depth.
    const CFrameFilter* next = GetNext();
    CFrame* frame = TemplateSafeCast<CFrame>(frameInterface);
    if (g_EnableRLE && m_AlphaType == kAlpha8Bit && next && next->GetType() == kChangeBitDepth && frame &&
        !frame->IsBorrowed()) {
        const CFilterChangeBitDepth* depth = static_cast<const CFilterChangeBitDepth*>(next);
        if (depth->GetDepth() == 16 && !depth->GetDither() &&
            EncodeAlphaSplit32To16(frame, kDeadAlpha, kOpaqueAlpha))
            return true;
    }
    return ProcessFrame(frameInterface, rect);
}

bool CFilterRLEColor0::ProcessFrame(CFrameInterface* frameInterface, const CRect*) {
    if (!g_EnableRLE || !frameInterface->GetBuffer())
        return true;
    CFrame* frame = TemplateSafeCast<CFrame>(frameInterface);
    if (!frame || frame->IsRunLength() || frame->IsBorrowed())
        return false;
    const int offsetX = frame->GetUpperLeftOffsetX();
    const int offsetY = frame->GetUpperLeftOffsetY();
    bool result = false;
    switch (frame->GetBitDepth()) {
    case 8:
        result = CCompress8::Compress(frame) != 0;
        break;
    case 16:
        result = CCompress16::Compress(frame) != 0;
        break;
    case 24:
    case 32: {
        const bool widened = frame->GetBitDepth() == 24;
        if (widened)
            WidenFrameTo32(frame);
        // The run-length kinds serve 8- and 16-bit screens; deeper screens draw
        // the plain 32-bit frame with every alpha it has.
        const uint32_t target = GetPostFilterDepth();
        if (target == 24 || target == 32)
            result = true;
        else if (m_AlphaType == kFiveLevels && !(widened && target == 16))
            result = Do32BitCompress5LevelAlpha(frame);
        else
            result = Do32BitCompress8BitAlpha(frame);
        break;
    }
    default:
        break;
    }
    frame->SetUpperLeftOffset(offsetX, offsetY);
    return result;
}
