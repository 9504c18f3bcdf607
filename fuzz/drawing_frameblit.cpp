// Native frame files from outside, drawn: a frame CFrame::Load accepts (as in
// images_framefile, the first byte's bit 0 borrows the file's bytes) is drawn
// through every blit type that draws a frame at its own size, onto 8-, 16-,
// 24- and 32-bit surfaces, whole and cut by each edge, at full and half
// opacity; then through the scaling types at larger and smaller sizes and the
// tiling types over rectangles larger than the frame, also across the edges.
// The first draw of a run-length frame also builds the ready forms kept with it
// (the 16-to-32 spans, the 24-to-32 groups), so their builders read the
// accepted streams too. Surfaces are plain frames of exactly their size, so a
// write past a clip is seen.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "fuzz/FuzzFrameFile.h"
#include "images/Frame.h"

namespace {

const int32_t  kSurfaceWidth = 48;
const int32_t  kSurfaceHeight = 32;
const uint32_t kMostPixels = 1u << 16;                      // larger frames cost time and find nothing more

struct CSurfaces {
    CSurfaces() {
        CBlitType::LoadAndSetGamePaletteFromBMP(nullptr, nullptr);
        const uint32_t depths[4] = {8, 16, 24, 32};
        for (int i = 0; i < 4; ++i)
            m_Frames[i].Initialize(kSurfaceWidth, kSurfaceHeight, depths[i]);
    }
    void Fill() {
        for (CFrame& frame : m_Frames) {
            uint8_t* bytes = frame.GetBuffer();
            const size_t size = size_t(kSurfaceWidth) * kSurfaceHeight * frame.GetBytesPerPixel();
            for (size_t i = 0; i < size; ++i)
                bytes[i] = uint8_t(i * 37 + 11);
        }
    }
    CFrame m_Frames[4];
};

void Draw(const CFrame& frame) {
    static CSurfaces s_Surfaces;
    CBlitType* const types[] = {&BlitNormal, &BlitTrans, &BlackBiasBlit, &BlendTestLightBlit, &BlitAsShadowBlit,
                                &BlendAmplifyLightBlit, &BlitNormalTo555, &BlitNormalWithIncreasedGammaCorrection,
                                &BlitNormalWithDecreasedGammaCorrection,
                                &BlitNormalWithIncreasedGammaCorrectionTo555,
                                &BlitNormalWithDecreasedGammaCorrectionTo555};
    const int32_t w = int32_t(frame.GetWidth()), h = int32_t(frame.GetHeight());
    // Inside, and across the left, top, right and bottom edges.
    const int32_t places[5][2] = {{2, 1}, {-w / 2, 3}, {4, -h / 2}, {kSurfaceWidth - w / 2, 2},
                                  {1, kSurfaceHeight - h / 2}};
    s_Surfaces.Fill();
    const float opacities[2] = {1.0f, 0.5f};
    for (CBlitType* type : types) {
        for (float opacity : opacities) {
            type->SetOpacity(opacity);
            for (CFrame& surface : s_Surfaces.m_Frames)
                for (const auto& at : places)
                    surface.Blit(&frame, at[0], at[1], type);
        }
        type->SetOpacity(1.0f);
    }
    if (!w || !h)
        return;
    // Scaled: twice the size, a third, and one pixel; from the whole frame and
    // from its lower right quarter.
    CBlitType* const scaling[] = {&BlitNormalScale, &BlitFilterScale};
    const CRect sources[2] = {CRect(0, 0, w, h), CRect(w / 2, h / 2, w, h)};
    const int32_t sizes[3][2] = {{2 * w, 2 * h}, {w / 3 + 1, h / 3 + 1}, {1, 1}};
    for (CBlitType* type : scaling)
        for (CFrame& surface : s_Surfaces.m_Frames)
            for (const CRect& from : sources)
                for (const auto& size : sizes)
                    for (const auto& at : places) {
                        CRect source = from;
                        CRect dest(at[0], at[1], at[0] + size[0], at[1] + size[1]);
                        surface.Blit(&frame, &source, &dest, type);
                    }
    // Tiled over rectangles larger than the frame, starting inside it.
    CBlitType* const tiling[] = {&BlitNormalWrapSlow, &BlitNormalWrap, &BlitNormalWrapX, &BlitNormalWrapY};
    for (CBlitType* type : tiling)
        for (CFrame& surface : s_Surfaces.m_Frames)
            for (const auto& at : places) {
                CRect source(w / 3, h / 4, w / 3 + kSurfaceWidth, h / 4 + kSurfaceHeight);
                CRect dest(at[0], at[1], at[0] + kSurfaceWidth, at[1] + kSurfaceHeight);
                surface.Blit(&frame, &source, &dest, type);
            }
}

}  // namespace

// Leaks on refusal paths: the report that ends the program is made on the heap,
// and the jump back from FatalError skips its destructors.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:FatalError\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x400000u)
        return 0;
    const CFrame* frame = BrixFuzz::LoadFrameFile((data[0] & 1) != 0, data + 1, size - 1);
    if (frame && frame->GetBuffer() && uint64_t(frame->GetWidth()) * frame->GetHeight() <= kMostPixels)
        BRIX_FUZZ_GUARDED(Draw(*frame));
    BrixFuzz::ReleaseFrameFile();
    return 0;
}
