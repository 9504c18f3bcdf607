/*
 * Implements the base blit type: a list of blit functions keyed by source and destination depth
 * and compression, a one-entry cache in front of that list, the opacity kept in three forms, and
 * the shared alpha-multiplication table. RegisterBlitFunction fills the list, GetBlitFunction
 * answers from the cache or through FindBlitFunction, and SetOpacity keeps m_Opacity, m_Opacity255
 * and m_Opacity6Level in step. Start-up work is queued through CKickStart objects: one adds the
 * named blit types once, the other hands the frame layer a table of function addresses.
 */
#include "drawing/BlitType.h"

#include <cmath>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "drawing/FrameTransform.h"
#include "drawing/LineDrawing.h"
#include "foundation/FileBuf.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"

// Filled by LoadAndSetGamePaletteFromBMP; row a holds a * b / 255 for every b, so row 255 maps
// each b to itself once built.
uint32_t        CBlitType::pAlphaMullTable[256][256];
const uint32_t* CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];

bool            UseFastBlitNoClip = false;

// A pure function of its index, so it is constant data: SetOpacity may run
// before the start-up tables are built.
#define O1(i) 5 - (((i) * 6) >> 8)
#define O4(i) O1(i), O1(i + 1), O1(i + 2), O1(i + 3)
#define O16(i) O4(i), O4(i + 4), O4(i + 8), O4(i + 12)
#define O64(i) O16(i), O16(i + 16), O16(i + 32), O16(i + 48)
// Worked values: index 255 gives 5 - (1530 >> 8) = 0, index 128 gives 5 - 3 = 2, index 0 gives 5.
const uint32_t  CBlitType::pOpacityLookup256LevelTo6Level[256] = { O64(0u), O64(64u), O64(128u), O64(192u) };
#undef O64
#undef O16
#undef O4
#undef O1

namespace {

const uint32_t  kBlitKeyMask = 0x1EE;                   // depth and compression bits
const uint32_t  kCompressionMask = 0xE;

} // namespace

CBlitType::CBlitType()
    : m_Opacity(1.0f), m_Opacity6Level(0), m_Opacity255(255), m_CacheKey(0), m_CachedFunction(nullptr) {}

CBlitType::~CBlitType() {}

void CBlitType::RegisterBlitFunction(uint32_t sourceDepth, uint32_t sourceCompression, uint32_t destinationDepth,
                                     uint32_t destinationCompression, CBlitFunction function) {
    // The cached answer may be the function being replaced or a null that no longer holds.
    m_CacheKey = 0;
    m_CachedFunction = nullptr;
    // Matching all four keys overwrites in place, so the list holds one entry per pair and
    // FindBlitFunction's first match is the only one.
    for (CBlitFuncInfo& info : m_Functions) {
        if (info.m_SourceDepth == sourceDepth && info.m_SourceCompression == sourceCompression &&
            info.m_DestinationDepth == destinationDepth && info.m_DestinationCompression == destinationCompression) {
            info.m_Function = function;
            return;
        }
    }
    m_Functions.Add(CBlitFuncInfo(sourceDepth, sourceCompression, destinationDepth, destinationCompression, function));
}

namespace {

bool LiesInside(const CRect* rect, const CFrameInterface* surface) {
    // Right and bottom are exclusive edges: on a 100-wide surface, left 0 right 100 passes and
    // right 101 fails. Left and top are tested first, so the unsigned casts only see values of
    // zero or more.
    return rect->left >= 0 && rect->top >= 0 && rect->left <= rect->right && rect->top <= rect->bottom &&
           uint32_t(rect->right) <= surface->GetWidth() && uint32_t(rect->bottom) <= surface->GetHeight();
}

} // namespace

bool IsClippedBlit(const CFrameInterface* source, const CRect* sourceRect, const CFrameInterface* destination,
                   const CRect* destinationRect, bool sameSize) {
    if (!LiesInside(sourceRect, source) || !LiesInside(destinationRect, destination))
        return false;
    return !sameSize || (sourceRect->Width() == destinationRect->Width() &&
                         sourceRect->Height() == destinationRect->Height());
}

CBlitFunction CBlitType::FindBlitFunction(uint32_t sourceDepth, uint32_t sourceCompression, uint32_t destinationDepth,
                                          uint32_t destinationCompression) const {
    for (const CBlitFuncInfo& info : m_Functions) {
        if (info.m_SourceDepth == sourceDepth && info.m_SourceCompression == sourceCompression &&
            info.m_DestinationDepth == destinationDepth && info.m_DestinationCompression == destinationCompression)
            return info.m_Function;
    }
    return nullptr;
}

uint32_t CBlitType::GetSourceDestFrameFlags1616(const CFrameInterface* source, const CFrameInterface* destination) const {
    // Source flags go in the high half and destination flags in the low; 0x1EE fits in nine bits,
    // so flags 0x12 and 0x4 give 0x00120004.
    return ((source->GetFlags() & kBlitKeyMask) << 16) + (destination->GetFlags() & kBlitKeyMask);
}

CBlitFunction CBlitType::GetBlitFunction(const CFrameInterface* source, const CFrameInterface* destination) const {
    const uint32_t key = GetSourceDestFrameFlags1616(source, destination);
    // A miss looks up by bit depth and compression and remembers the answer, null included, under
    // the new key; a hit skips the list walk entirely.
    if (key != m_CacheKey) {
        m_CachedFunction = FindBlitFunction(source->GetBitDepth(), source->GetFlags() & kCompressionMask,
                                            destination->GetBitDepth(), destination->GetFlags() & kCompressionMask);
        m_CacheKey = key;
    }
    return m_CachedFunction;
}

void CBlitType::WriteState(CMemFileBuf* buffer) const {
    // Only the float is stored; the 0..255 and six-level forms are rebuilt from it by SetOpacity
    // on reading.
    buffer->Write(&m_Opacity, sizeof(m_Opacity));
}

void CBlitType::ReadState(CMemFileBuf* buffer) {
    float opacity = 1.0f;
    buffer->Read(&opacity, sizeof(opacity));
    SetOpacity(opacity);
}

void CBlitType::SetOpacity(float opacity) {
    // The 0..255 form indexes the opacity and multiplication tables.
    if (!(opacity >= 0.0f))
        opacity = 0.0f;
    else if (opacity > 1.0f)
        opacity = 1.0f;
    m_Opacity = opacity;
    const float scaled = opacity * 255.0f;
    // After the clamp scaled lies in 0..255, so this rounds to nearest: opacity 0.5 gives 127.5 +
    // 0.5 = 128, and six-level index 5 - (768 >> 8) = 2.
    m_Opacity255 = uint32_t(int32_t(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f));
    m_Opacity6Level = pOpacityLookup256LevelTo6Level[m_Opacity255];
}

int CBlitType::LoadAndSetGamePaletteFromBMP(char*, char*) {
    // Both arguments are ignored. Example entry: 128 * 200 / 255 = 100 after truncation.
    CGamePaletteTables::BuildRoundingTables();
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t b = 0; b < 256; ++b)
            pAlphaMullTable[a][b] = a * b / 255;
    return 0;
}








void CBlitType::FastByteFill(unsigned char* destination, unsigned value, unsigned count) {
    // Only the low byte of value is written: 0x1234 fills with 0x34.
    memset(destination, int(value & 255), count);
}

// ---------------------------------------------------------------------------

CBlitTypeList* CBlitTypeList::Instance() {
    // Built on first call, so RegisterAllBlitters can use it whatever order other files' statics
    // are made in.
    static CBlitTypeList list;
    return &list;
}

int CBlitTypeList::AddBlitType(const char* name, CBlitType* blitType) {
    return Add(name, blitType);
}

void RegisterAllBlitters() {
    // Repeat calls add nothing, so each name enters the list once and the call order below fixes
    // every index.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    RegisterBlitter0();
    RegisterBlitter1();
    RegisterBlitter2();
    RegisterBlitter3();
    RegisterBlitter4();
    RegisterBlitter5();
}

// The list holds addresses only, so it may be filled before the blit types in
// other files are constructed.
static CKickStart s_RegisterAllBlitters(&RegisterAllBlitters);

// ---------------------------------------------------------------------------
// What frames ask of blit types. Addresses only: safe before BlitNormal is built.

namespace {

CBlitFunction GetBlitFunctionOf(const CBlitType* type, const CFrameInterface* source,
                                const CFrameInterface* destination) {
    return type->GetBlitFunction(source, destination);
}

// Tiling blitters wrap every coordinate into the source themselves.
bool ClipsToSource(const CBlitType* type) {
    // True only for types that need equal rectangles and do not wrap.
    return type->DebugRequiresSameSizeSourceAndDest() && !type->WrapsSource();
}

int BlitXOnFrame(CFrame* frame, const CBlitXParams& params) { return frame->BlitXOnFrame(params); }

int RenderShape2DOnFrame(CFrame* frame, Marvokine::CShape2D* shape, const CShape2DRenderParams& params) {
    return frame->RenderShape2DOnFrame(shape, params);
}

void InstallFrameBlitHooks() {
    CFrameBlitHooks hooks;
    hooks.m_pGetBlitFunction = GetBlitFunctionOf;
    hooks.m_pClipsToSource = ClipsToSource;
    hooks.m_pCopyBlitType = &BlitNormal;
    hooks.m_pDrawAALine = RenderAALine;
    hooks.m_pDrawThickLine = DrawThickLine;
    hooks.m_pBlitX = BlitXOnFrame;
    hooks.m_pRenderShape2D = RenderShape2DOnFrame;
    // Passed by address, so later changes to UseFastBlitNoClip reach the frame layer without
    // reinstalling the hooks.
    hooks.m_pUseFastBlitNoClip = &UseFastBlitNoClip;
    SetFrameBlitHooks(hooks);
}

CKickStart s_InstallFrameBlitHooks(&InstallFrameBlitHooks);

} // namespace
