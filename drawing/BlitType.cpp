#include "drawing/BlitType.h"

#include <cmath>
#include <cstring>

#include "drawing/BlitTypes.h"
#include "foundation/FileBuf.h"
#include "foundation/Platform.h"
#include "images/FrameInterface.h"

uint32_t        CBlitType::RoundingTable8To5Bit[256];
uint32_t        CBlitType::RoundingTable8To5BitShift5[256];
uint32_t        CBlitType::RoundingTable8To5BitShift10[256];
uint32_t        CBlitType::RoundingTable8To5BitShift11[256];
uint32_t        CBlitType::RoundingTable8To6BitShift5[256];
uint32_t        CBlitType::pAlphaMullTable[256][256];
CPalette        CBlitType::Alpha20_80;
CPalette        CBlitType::Alpha40_60;
uint32_t        CBlitType::TransMul80Shift8[256];
uint32_t        CBlitType::TransMul60Shift8[256];
uint32_t        CBlitType::TransMul40Shift8[256];
uint32_t        CBlitType::TransMul20Shift8[256];
const uint32_t* CBlitType::pCurAlphaMullTable = CBlitType::pAlphaMullTable[255];
uint32_t        CBlitType::p15BitGamePaletteLookup[256];
uint32_t        CBlitType::p16BitGamePaletteLookup[256];
CPalette        CBlitType::InvGamePalette15;
uint32_t        CBlitType::GamePalettIndexRedComponent[256];
uint32_t        CBlitType::GamePalettIndexGreenComponent[256];
uint32_t        CBlitType::GamePalettIndexBlueComponent[256];
CPalette        CBlitType::InvGamePalette16;
CPalette        GamePalette;

// A pure function of its index, so it is constant data: SetOpacity may run
// before the start-up tables are built.
#define O1(i) 5 - (((i) * 6) >> 8)
#define O4(i) O1(i), O1(i + 1), O1(i + 2), O1(i + 3)
#define O16(i) O4(i), O4(i + 4), O4(i + 8), O4(i + 12)
#define O64(i) O16(i), O16(i + 16), O16(i + 32), O16(i + 48)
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
    return ((source->GetFlags() & kBlitKeyMask) << 16) + (destination->GetFlags() & kBlitKeyMask);
}

CBlitFunction CBlitType::GetBlitFunction(const CFrameInterface* source, const CFrameInterface* destination) const {
    const uint32_t key = GetSourceDestFrameFlags1616(source, destination);
    if (key != m_CacheKey) {
        m_CachedFunction = FindBlitFunction(source->GetBitDepth(), source->GetFlags() & kCompressionMask,
                                            destination->GetBitDepth(), destination->GetFlags() & kCompressionMask);
        m_CacheKey = key;
    }
    return m_CachedFunction;
}

void CBlitType::WriteState(CMemFileBuf* buffer) const {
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
    m_Opacity255 = uint32_t(int32_t(scaled >= 0.0f ? scaled + 0.5f : scaled - 0.5f));
    m_Opacity6Level = pOpacityLookup256LevelTo6Level[m_Opacity255];
}

int CBlitType::LoadAndSetGamePaletteFromBMP(char*, char*) {
    for (uint32_t i = 0; i < 256; ++i) {
        const uint32_t five = uint32_t(float(i) * 0.12156863f + 0.5f);
        RoundingTable8To5Bit[i] = five;
        RoundingTable8To5BitShift5[i] = five << 5;
        RoundingTable8To5BitShift10[i] = five << 10;
        RoundingTable8To5BitShift11[i] = five << 11;
        RoundingTable8To6BitShift5[i] = uint32_t(float(i) * 0.24705884f + 0.5f) << 5;
    }
    for (uint32_t a = 0; a < 256; ++a)
        for (uint32_t b = 0; b < 256; ++b)
            pAlphaMullTable[a][b] = a * b / 255;
    return 0;
}

void CBlitType::SetGamePalette(CPalette* palette, unsigned, char*) {
    GamePalette.Set(palette);
    Set8To16BitLookups(&GamePalette);
    BuildGamePaletteTables();
}

void CBlitType::BuildGamePaletteTables() {
    // Without colours there is nothing to invert or mix: the 8-bit strips find no
    // table and draw nothing, rather than reading tables of another palette.
    if (!GamePalette.HasData() || GetPaletteSize(GamePalette.GetKind()) < 768) {
        InvGamePalette15.Deallocate();
        InvGamePalette16.Deallocate();
        Alpha20_80.Deallocate();
        Alpha40_60.Deallocate();
        memset(TransMul80Shift8, 0, sizeof(TransMul80Shift8));
        memset(TransMul60Shift8, 0, sizeof(TransMul60Shift8));
        memset(TransMul40Shift8, 0, sizeof(TransMul40Shift8));
        memset(TransMul20Shift8, 0, sizeof(TransMul20Shift8));
        memset(GamePalettIndexRedComponent, 0, sizeof(GamePalettIndexRedComponent));
        memset(GamePalettIndexGreenComponent, 0, sizeof(GamePalettIndexGreenComponent));
        memset(GamePalettIndexBlueComponent, 0, sizeof(GamePalettIndexBlueComponent));
        return;
    }
    // Index 0 is transparent, so converted colours never land on it.
    InvGamePalette15.InitializeInverseColorLookup(&GamePalette, kPaletteInverse15, 1, 256);
    InvGamePalette16.InitializeInverseColorLookup(&GamePalette, kPaletteInverse16, 1, 256);
    Alpha20_80.InitializeTranslucentLookup(&GamePalette, 0.2f);
    Alpha40_60.InitializeTranslucentLookup(&GamePalette, 0.4f);
    for (uint32_t i = 0; i < 256; ++i) {
        // A mixed run lights (or biases) by its share of the source: the lookup row of that scaled index.
        TransMul80Shift8[i] = ((i * 80 + 50) / 100) << 8;
        TransMul60Shift8[i] = ((i * 60 + 50) / 100) << 8;
        TransMul40Shift8[i] = ((i * 40 + 50) / 100) << 8;
        TransMul20Shift8[i] = ((i * 20 + 50) / 100) << 8;
        GamePalette.GetRGB(i, &GamePalettIndexRedComponent[i], &GamePalettIndexGreenComponent[i],
                           &GamePalettIndexBlueComponent[i]);
    }
}

CPalette* CBlitType::GetGamePalette() {
    return &GamePalette;
}

void CBlitType::Set8To16BitLookups(CPalette* palette) {
    p15BitGamePaletteLookup[0] = 0;
    p16BitGamePaletteLookup[0] = 0;
    for (uint32_t i = 1; i < 256; ++i) {
        uint32_t red, green, blue;
        palette->GetRGB(i, &red, &green, &blue);
        // Black must stay drawable: 0 is the transparent 16-bit value.
        if (red == 0 && green == 0 && blue == 0)
            blue = 8;
        p15BitGamePaletteLookup[i] = RGBTo15Bit(red, green, blue) & 0xFFFF;
        p16BitGamePaletteLookup[i] = RGBTo16Bit(red, green, blue) & 0xFFFF;
    }
}

uint32_t CBlitType::RGBTo15Bit(uint32_t red, uint32_t green, uint32_t blue) {
    if (RoundingTable8To5Bit[128])
        return RoundingTable8To5BitShift10[red] + RoundingTable8To5BitShift5[green] + RoundingTable8To5Bit[blue];
    const uint32_t r = (red + 4) >> 3, g = (green + 4) >> 3, b = (blue + 4) >> 3;
    return ((r < 31 ? r : 31) << 10) + ((g < 31 ? g : 31) << 5) + (b < 31 ? b : 31);
}

uint32_t CBlitType::RGBTo16Bit(uint32_t red, uint32_t green, uint32_t blue) {
    if (RoundingTable8To5Bit[128])
        return RoundingTable8To5BitShift11[red] + RoundingTable8To6BitShift5[green] + RoundingTable8To5Bit[blue];
    const uint32_t r = (red + 4) >> 3, g = (green + 2) >> 2, b = (blue + 4) >> 3;
    return ((r < 31 ? r : 31) << 11) + ((g < 63 ? g : 63) << 5) + (b < 31 ? b : 31);
}

void CBlitType::FastByteFill(unsigned char* destination, unsigned value, unsigned count) {
    memset(destination, int(value & 255), count);
}

// ---------------------------------------------------------------------------

CBlitTypeList* CBlitTypeList::Instance() {
    static CBlitTypeList list;
    return &list;
}

int CBlitTypeList::AddBlitType(const char* name, CBlitType* blitType) {
    return Add(name, blitType);
}

void RegisterAllBlitters() {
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
