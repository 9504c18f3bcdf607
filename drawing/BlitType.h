#pragma once
// Blit types: drawing modes that each keep a small registry of blit functions,
// one per pair of source and destination depth and compression, and answer
// which one draws a given source onto a given destination. Also the tables
// every blit function shares (colour rounding, alpha multiplication, opacity,
// 8-to-16-bit palette lookups; the game palette's own tables are kept in
// images/GamePalette.h and reached here by name) and the named list of blit
// types that data files and editors choose from.

#include <cstdint>

#include "foundation/List.h"
#include "foundation/Point.h"
#include "foundation/TypedDynamicList.h"
#include "images/FrameBlitHooks.h"
#include "images/GamePalette.h"
#include "images/Palette.h"

class CBlitType;
class CFrameInterface;
class CMemFileBuf;

// The fast blit path (the "~" key): blits lying wholly inside their surfaces
// skip the clipping; the others are clipped as ever.
extern bool     UseFastBlitNoClip;

// The contract above, checked at a blit function's entry with BRIX_ASSERT: each
// rectangle ordered and inside its surface, and both of one size where asked.
bool            IsClippedBlit(const CFrameInterface* source, const CRect* sourceRect,
                              const CFrameInterface* destination, const CRect* destinationRect, bool sameSize = true);

// One registered blit function and the kinds of surface it joins.
class CBlitFuncInfo {
public:
                    CBlitFuncInfo() {}                  // fields unset
                    CBlitFuncInfo(uint32_t sourceDepth, uint32_t sourceCompression, uint32_t destinationDepth,
                                  uint32_t destinationCompression, CBlitFunction function)
                        : m_SourceDepth(sourceDepth), m_SourceCompression(sourceCompression),
                          m_DestinationDepth(destinationDepth), m_DestinationCompression(destinationCompression),
                          m_Function(function) {}

    uint32_t        m_SourceDepth;                      // 8, 16, 24 or 32
    uint32_t        m_SourceCompression;                // flags & 0xE: 0 plain, 2 five-level, 4 8-bit alpha
    uint32_t        m_DestinationDepth;
    uint32_t        m_DestinationCompression;
    CBlitFunction   m_Function;
};

class CBlitType {
public:
                            CBlitType();                // opacity 1.0, empty registry and cache
    virtual                 ~CBlitType() = 0;

    // The function for this pair of surfaces, null when none is registered;
    // one cached answer per blit type, keyed on both surfaces' flags & 0x1EE.
    virtual CBlitFunction   GetBlitFunction(const CFrameInterface* source, const CFrameInterface* destination) const;
    virtual CPalette*       GetRemapPalette() const     { return &m_RemapPalette; }
    virtual void            WriteState(CMemFileBuf* buffer) const;  // the 4 bytes of the opacity
    virtual void            ReadState(CMemFileBuf* buffer);         // 4 bytes through SetOpacity
    virtual bool            DebugRequiresSameSizeSourceAndDest() const { return true; }
    virtual bool            WrapsSource() const { return false; }  // tiling: the source rectangle repeats the source

    void                    RegisterBlitFunction(uint32_t sourceDepth, uint32_t sourceCompression, uint32_t destinationDepth,
                                                 uint32_t destinationCompression, CBlitFunction function);  // same keys: replaced
    CBlitFunction           FindBlitFunction(uint32_t sourceDepth, uint32_t sourceCompression, uint32_t destinationDepth,
                                             uint32_t destinationCompression) const;   // first match, null for none
    uint32_t                GetSourceDestFrameFlags1616(const CFrameInterface* source,
                                                        const CFrameInterface* destination) const;
    uint32_t                GetNumBlitFunctions() const { return m_Functions.GetCount(); }

    void                    SetOpacity(float opacity);  // clamped to 0..1 (NaN reads as 0)
    float                   GetOpacity() const          { return m_Opacity; }
    uint32_t                GetOpacity255() const       { return m_Opacity255; }       // row of pAlphaMullTable
    uint32_t                GetOpacity6Level() const    { return m_Opacity6Level; }    // 0 opaque .. 5 clear

    // The shared tables. The rounding and multiplication tables are built by
    // LoadAndSetGamePaletteFromBMP before any drawing. The game palette and its
    // colour tables live in images/GamePalette.h; the names here refer to them.
    typedef CGamePaletteTables CGP;
    static constexpr uint32_t (&RoundingTable8To5Bit)[256]          = CGP::RoundingTable8To5Bit;
    static constexpr uint32_t (&RoundingTable8To5BitShift5)[256]    = CGP::RoundingTable8To5BitShift5;
    static constexpr uint32_t (&RoundingTable8To5BitShift10)[256]   = CGP::RoundingTable8To5BitShift10;
    static constexpr uint32_t (&RoundingTable8To5BitShift11)[256]   = CGP::RoundingTable8To5BitShift11;
    static constexpr uint32_t (&RoundingTable8To6BitShift5)[256]    = CGP::RoundingTable8To6BitShift5;
    static uint32_t         pAlphaMullTable[256][256];          // [a][b] = a * b / 255, rounded down
    static const uint32_t*  pCurAlphaMullTable;                 // the row a translucent blit runs with
    static const uint32_t   pOpacityLookup256LevelTo6Level[256];    // 5 - ((i * 6) >> 8)
    static constexpr uint32_t (&p15BitGamePaletteLookup)[256]       = CGP::p15BitGamePaletteLookup;
    static constexpr uint32_t (&p16BitGamePaletteLookup)[256]       = CGP::p16BitGamePaletteLookup;
    static constexpr CPalette& InvGamePalette15                     = CGP::InvGamePalette15;
    static constexpr CPalette& InvGamePalette16                     = CGP::InvGamePalette16;
    static constexpr CPalette& Alpha20_80                           = CGP::Alpha20_80;
    static constexpr CPalette& Alpha40_60                           = CGP::Alpha40_60;
    static constexpr uint32_t (&TransMul80Shift8)[256]              = CGP::TransMul80Shift8;
    static constexpr uint32_t (&TransMul60Shift8)[256]              = CGP::TransMul60Shift8;
    static constexpr uint32_t (&TransMul40Shift8)[256]              = CGP::TransMul40Shift8;
    static constexpr uint32_t (&TransMul20Shift8)[256]              = CGP::TransMul20Shift8;
    static constexpr uint32_t (&GamePalettIndexRedComponent)[256]   = CGP::GamePalettIndexRedComponent;
    static constexpr uint32_t (&GamePalettIndexGreenComponent)[256] = CGP::GamePalettIndexGreenComponent;
    static constexpr uint32_t (&GamePalettIndexBlueComponent)[256]  = CGP::GamePalettIndexBlueComponent;

    static int              LoadAndSetGamePaletteFromBMP(char* folder, char* name);   // builds the tables; reads no file; 0
    static void             SetGamePalette(CPalette* palette, unsigned size, char* name)
                                                                { CGP::SetGamePalette(palette, size, name); }
    static void             BuildGamePaletteTables()            { CGP::BuildGamePaletteTables(); }
    static CPalette*        GetGamePalette()                    { return CGP::GetGamePalette(); }
    static void             Set8To16BitLookups(CPalette* palette) { CGP::Set8To16BitLookups(palette); }
    static uint32_t         RGBTo15Bit(uint32_t red, uint32_t green, uint32_t blue)
                                                                { return CGP::RGBTo15Bit(red, green, blue); }
    static uint32_t         RGBTo16Bit(uint32_t red, uint32_t green, uint32_t blue)
                                                                { return CGP::RGBTo16Bit(red, green, blue); }
    static void             FastByteFill(unsigned char* destination, unsigned value, unsigned count);

private:
    mutable CPalette        m_RemapPalette;             // empty unless a derived type fills it
    CList<CBlitFuncInfo>    m_Functions;                // registration order
    float                   m_Opacity;
    uint32_t                m_Opacity6Level;
    uint32_t                m_Opacity255;
    mutable uint32_t        m_CacheKey;
    mutable CBlitFunction   m_CachedFunction;
};

// A blit type's opacity changed for a scope (when asked to), the value found
// put back at its end: nested dimming, a disabled control inside a faded
// window, keeps the outer value.
class CBlitOpacityScope {
public:
                            CBlitOpacityScope(CBlitType* type, float opacity, bool change = true)
                                : m_pType(change ? type : nullptr) {
                                if (m_pType) {
                                    m_Found = type->GetOpacity();
                                    type->SetOpacity(opacity);
                                }
                            }
                            ~CBlitOpacityScope()        { if (m_pType) m_pType->SetOpacity(m_Found); }
                            CBlitOpacityScope(const CBlitOpacityScope&) = delete;
    CBlitOpacityScope&      operator=(const CBlitOpacityScope&) = delete;

private:
    CBlitType*              m_pType;
    float                   m_Found = 1.0f;
};

// The named blit types offered to data files and editors. Files store an item
// by name, so the names and their order are part of the data formats.
class CBlitTypeList : public CTypedDynamicList<CBlitType*> {
public:
    static CBlitTypeList*   Instance();                 // made on first use
    int                     AddBlitType(const char* name, CBlitType* blitType);   // the new index
    CBlitType*              GetBlitType(uint32_t i) const { return GetData(i); }

private:
                            CBlitTypeList() {}
};

void                        RegisterAllBlitters();      // RegisterBlitter0 .. 5, once
void                        RegisterBlitter0();         // "Normal Scale"
void                        RegisterBlitter1();         // "Normal"
void                        RegisterBlitter2();         // "Blend Black Bias", "Blend Test Light"
void                        RegisterBlitter3();         // "Blit As Shadow"
void                        RegisterBlitter4();         // "Blend Amplify Light"
void                        RegisterBlitter5();         // "Transparent Mask"
