#pragma once
// Strips: the innermost routines of the run-length blitters. Each draws one run
// of pixels into a plain destination row; blitters pick them from 64-entry tables
// indexed by run length. Runs of up to 16 pixels go to fixed-length instances.
// Pixels are packed with no alignment: 8-bit index, 16-bit 5:6:5 (or 5:5:5),
// Pixel24 blue, green, red. A fill's pixel sits in the low bits of its argument.

#include <cstdint>

struct Pixel32;

typedef void (*CCopyStripFunc)(void* destination, const void* source, unsigned int count);
typedef void (*CFillStripFunc)(void* destination, unsigned int pixel, unsigned int count);
typedef void (*CCopyAlphaStripFunc)(void* destination, const void* source, const unsigned char* alpha,
                                    unsigned int count);
typedef void (*CFillAlphaStripFunc)(void* destination, unsigned int pixel, unsigned char alpha, unsigned int count);

const unsigned int kStripTableSize  = 64;               // run lengths 0..63
const unsigned int kConstStripCount = 17;               // entries 0..16 are fixed-length instances

#define BRIX_COPY_STRIP(Name) \
    class Name { public: static void DoStrip(void* destination, const void* source, unsigned int count); }
#define BRIX_FILL_STRIP(Name) \
    class Name { public: static void DoStrip(void* destination, unsigned int pixel, unsigned int count); }
#define BRIX_COPY_ALPHA_STRIP(Name) \
    class Name { public: static void DoStrip(void* destination, const void* source, const unsigned char* alpha, \
                                             unsigned int count); }
#define BRIX_FILL_ALPHA_STRIP(Name) \
    class Name { public: static void DoStrip(void* destination, unsigned int pixel, unsigned char alpha, \
                                             unsigned int count); }
// Fixed-length instances draw N pixels whatever count says.
#define BRIX_CONST_COPY_STRIP(Name)         template <unsigned N> BRIX_COPY_STRIP(Name)
#define BRIX_CONST_FILL_STRIP(Name)         template <unsigned N> BRIX_FILL_STRIP(Name)
#define BRIX_CONST_COPY_ALPHA_STRIP(Name)   template <unsigned N> BRIX_COPY_ALPHA_STRIP(Name)
#define BRIX_CONST_FILL_ALPHA_STRIP(Name)   template <unsigned N> BRIX_FILL_ALPHA_STRIP(Name)

// A family of eight strips: opaque, per-pixel alpha, and both again at the blit's opacity.
#define BRIX_EIGHT_STRIPS(CO, FO, CA, FA, CTO, FTO, CTA, FTA) \
    BRIX_COPY_STRIP(CO); BRIX_FILL_STRIP(FO); BRIX_COPY_ALPHA_STRIP(CA); BRIX_FILL_ALPHA_STRIP(FA); \
    BRIX_COPY_STRIP(CTO); BRIX_FILL_STRIP(FTO); BRIX_COPY_ALPHA_STRIP(CTA); BRIX_FILL_ALPHA_STRIP(FTA)
#define BRIX_EIGHT_CONST_STRIPS(CO, FO, CA, FA, CTO, FTO, CTA, FTA) \
    BRIX_CONST_COPY_STRIP(CO); BRIX_CONST_FILL_STRIP(FO); BRIX_CONST_COPY_ALPHA_STRIP(CA); \
    BRIX_CONST_FILL_ALPHA_STRIP(FA); BRIX_CONST_COPY_STRIP(CTO); BRIX_CONST_FILL_STRIP(FTO); \
    BRIX_CONST_COPY_ALPHA_STRIP(CTA); BRIX_CONST_FILL_ALPHA_STRIP(FTA)

// 8 to 8: copies, fills and the four fixed mixes (first number: the source's share).
BRIX_COPY_STRIP(CCopyOpaqueStrip8To8);              BRIX_FILL_STRIP(CFillOpaqueStrip8To8);
BRIX_COPY_STRIP(CCopyStrip8To8Mix80_20);            BRIX_FILL_STRIP(CFillStrip8To8Mix80_20);
BRIX_COPY_STRIP(CCopyStrip8To8Mix60_40);            BRIX_FILL_STRIP(CFillStrip8To8Mix60_40);
BRIX_COPY_STRIP(CCopyStrip8To8Mix40_60);            BRIX_FILL_STRIP(CFillStrip8To8Mix40_60);
BRIX_COPY_STRIP(CCopyStrip8To8Mix20_80);            BRIX_FILL_STRIP(CFillStrip8To8Mix20_80);
BRIX_CONST_COPY_STRIP(CConstCopyOpaqueStrip8To8);   BRIX_CONST_FILL_STRIP(CConstFillOpaqueStrip8To8);
BRIX_CONST_COPY_STRIP(CConstCopyStrip8To8Mix80_20); BRIX_CONST_FILL_STRIP(CConstFillStrip8To8Mix80_20);
BRIX_CONST_COPY_STRIP(CConstCopyStrip8To8Mix60_40); BRIX_CONST_FILL_STRIP(CConstFillStrip8To8Mix60_40);
BRIX_CONST_COPY_STRIP(CConstCopyStrip8To8Mix40_60); BRIX_CONST_FILL_STRIP(CConstFillStrip8To8Mix40_60);
BRIX_CONST_COPY_STRIP(CConstCopyStrip8To8Mix20_80); BRIX_CONST_FILL_STRIP(CConstFillStrip8To8Mix20_80);

// 8 to 16 through the game palette.
BRIX_COPY_STRIP(CCopyOpaqueStrip8To16);             BRIX_FILL_STRIP(CFillOpaqueStrip8To16);

// 16 to 16, 5:6:5 to 5:5:5 and 24 to 24.
BRIX_EIGHT_STRIPS(CCopyOpaqueStrip16To16, CFillOpaqueStrip16To16, CCopyAlphaStrip16To16, CFillAlphaStrip16To16,
                  CCopyTranslucentOpaqueStrip16To16, CFillTranslucentOpaqueStrip16To16,
                  CCopyTranslucentAlphaStrip16To16, CFillTranslucentAlphaStrip16To16);
BRIX_EIGHT_CONST_STRIPS(CConstCopyOpaqueStrip16To16, CConstFillOpaqueStrip16To16, CConstCopyAlphaStrip16To16,
                        CConstFillAlphaStrip16To16, CConstCopyTranslucentOpaque16To16,
                        CConstFillTranslucentOpaqueStrip16To16, CConstCopyTranslucentAlphaStrip16To16,
                        CConstFillTranslucentAlphaStrip16To16);
BRIX_EIGHT_STRIPS(CCopyOpaqueStrip16To15, CFillOpaqueStrip16To15, CCopyAlphaStrip16To15, CFillAlphaStrip16To15,
                  CCopyTranslucentOpaqueStrip16To15, CFillTranslucentOpaqueStrip16To15,
                  CCopyTranslucentAlphaStrip16To15, CFillTranslucentAlphaStrip16To15);
BRIX_EIGHT_CONST_STRIPS(CConstCopyOpaqueStrip16To15, CConstFillOpaqueStrip16To15, CConstCopyAlphaStrip16To15,
                        CConstFillAlphaStrip16To15, CConstCopyTranslucentOpaque16To15,
                        CConstFillTranslucentOpaqueStrip16To15, CConstCopyTranslucentAlphaStrip16To15,
                        CConstFillTranslucentAlphaStrip16To15);
BRIX_EIGHT_STRIPS(CCopyOpaqueStrip24To24, CFillOpaqueStrip24To24, CCopyAlphaStrip24To24, CFillAlphaStrip24To24,
                  CCopyTranslucentOpaqueStrip24To24, CFillTranslucentOpaqueStirp24To24,
                  CCopyTranslucentAlphaStrip24To24, CFillTranslucentAlphaStrip24To24);
BRIX_EIGHT_CONST_STRIPS(CConstCopyOpaqueStrip24To24, CConstFillOpaqueStrip24To24, CConstCopyAlphaStrip24To24,
                        CConstFillAlphaStrip24To24, CConstCopyTranslucentOpaque24To24,
                        CConstFillTranslucentOpaqueStrip24To24, CConstCopyTranslucentAlphaStrip24To24,
                        CConstFillTranslucentAlphaStrip24To24);

// 24-bit colour onto 32-bit pixels: the 24-to-24 strips pixel by pixel, each pixel
// in its own four bytes with the fourth left as it was. The run-length decoders use
// them for a whole run where a 24-bit source meets a 32-bit destination.
BRIX_EIGHT_STRIPS(CCopyOpaqueStrip24To32, CFillOpaqueStrip24To32, CCopyAlphaStrip24To32, CFillAlphaStrip24To32,
                  CCopyTranslucentOpaqueStrip24To32, CFillTranslucentOpaqueStrip24To32,
                  CCopyTranslucentAlphaStrip24To32, CFillTranslucentAlphaStrip24To32);

// 16 to 24 and 16 to 32: widening; the NoBlend alpha forms ignore alpha (the 32-bit one stores it).
BRIX_COPY_STRIP(CCopyOpaqueStrip16To24);            BRIX_FILL_STRIP(CFillOpaqueStrip16To24);
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStrip16To24NoBlend); BRIX_FILL_ALPHA_STRIP(CFillAlphaStrip16To24NoBlend);
BRIX_COPY_STRIP(CCopyOpaqueStrip16To32);            BRIX_FILL_STRIP(CFillOpaqueStrip16To32);
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStrip16To32NoBlend); BRIX_FILL_ALPHA_STRIP(CFillAlphaStrip16To32NoBlend);
// The soft pixels of 16 onto 32 over the destination (Over32): what sprites draw
// onto 32-bit pictures; into a transparent one they draw as the NoBlend forms.
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStrip16To32Over);   BRIX_FILL_ALPHA_STRIP(CFillAlphaStrip16To32Over);
// Below full opacity every pixel goes over, its alpha through the current mix table.
BRIX_COPY_STRIP(CCopyTranslucentOpaqueStrip16To32Over); BRIX_FILL_STRIP(CFillTranslucentOpaqueStrip16To32Over);
BRIX_COPY_ALPHA_STRIP(CCopyTranslucentAlphaStrip16To32Over);
BRIX_FILL_ALPHA_STRIP(CFillTranslucentAlphaStrip16To32Over);

// 8 to 8 through the current 65,536-byte lookup (amplify light and black bias).
BRIX_COPY_STRIP(CCopyOpaqueStripLookup64K8To8);         BRIX_FILL_STRIP(CFillOpaqueStripLookup64K8To8);
BRIX_COPY_STRIP(CCopyOpaqueStripLookup64K8To8Mix80_20); BRIX_FILL_STRIP(CFillOpaqueStripLookup64K8To8Mix80_20);
BRIX_COPY_STRIP(CCopyOpaqueStripLookup64K8To8Mix60_40); BRIX_FILL_STRIP(CFillOpaqueStripLookup64K8To8Mix60_40);
BRIX_COPY_STRIP(CCopyOpaqueStripLookup64K8To8Mix40_60); BRIX_FILL_STRIP(CFillOpaqueStripLookup64K8To8Mix40_60);
BRIX_COPY_STRIP(CCopyOpaqueStripLookup64K8To8Mix20_80); BRIX_FILL_STRIP(CFillOpaqueStripLookup64K8To8Mix20_80);

// 16 to 16 special blends.
BRIX_COPY_STRIP(CCopyOpaqueStripAmplify16To16);     BRIX_FILL_STRIP(CFillOpaqueStripAmplify16To16);
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStrip16To16White);  BRIX_FILL_ALPHA_STRIP(CFillAlphaStrip16To16White);
BRIX_COPY_STRIP(CCopyOpaqueStripAsShadow16To16);    BRIX_FILL_STRIP(CFillOpaqueStripAsShadow16To16);
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStripAsShadow16To16); BRIX_FILL_ALPHA_STRIP(CFillAlphaStripAsShadow16To16);
// The shadow onto 32-bit pixels: the same strength per 8-bit channel.
BRIX_COPY_STRIP(CCopyOpaqueStripAsShadow16To32);    BRIX_FILL_STRIP(CFillOpaqueStripAsShadow16To32);
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStripAsShadow16To32); BRIX_FILL_ALPHA_STRIP(CFillAlphaStripAsShadow16To32);
BRIX_EIGHT_STRIPS(CCopyOpaqueIncreasedGammaStrip16To16, CFillOpaqueIncreasedGammaStrip16To16,
                  CCopyAlphaIncreasedGammaStrip16To16, CFillAlphaIncreasedGammaStrip16To16,
                  CCopyTranslucentOpaqueIncreasedGammaStrip16To16, CFillTranslucentOpaqueIncreasedGammaStrip16To16,
                  CCopyTranslucentAlphaIncreasedGammaStrip16To16, CFillTranslucentAlphaIncreasedGammaStrip16To16);

// The overlay blitter's: the alpha plane of an 8-bit destination, and colour without blending.
BRIX_COPY_STRIP(CCopyOpaqueStripAlphaOnly16To8);    BRIX_FILL_STRIP(CFillOpaqueStripAlphaOnly16To8);
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStripAlphaOnly16To8); BRIX_FILL_ALPHA_STRIP(CFillAlphaStripAlphaOnly16To8);
BRIX_COPY_ALPHA_STRIP(CCopyAlphaStripNoBlend16To16); BRIX_FILL_ALPHA_STRIP(CFillAlphaStripNoBlend16To16);

// The lookup the 5-level blitter publishes before its Lookup64K strips run.
class CGenericUsePaletteStrip {
public:
    static const unsigned char* pCurLookup;             // 65,536 bytes: [source * 256 + destination]
};

// The tables. Constant-backed ones hold their fixed-length instances in 0..16 from
// program load; every other entry stays null until its blit type fills it.
extern CCopyStripFunc       CopyOpaqueStripFuncTable8To8[64];
extern CFillStripFunc       FillOpaqueStripFuncTable8To8[64];
extern CCopyStripFunc       CopyStripFuncTable8To8Mix80_20[64];
extern CFillStripFunc       FillStripFuncTable8To8Mix80_20[64];
extern CCopyStripFunc       CopyStripFuncTable8To8Mix60_40[64];
extern CFillStripFunc       FillStripFuncTable8To8Mix60_40[64];
extern CCopyStripFunc       CopyStripFuncTable8To8Mix40_60[64];
extern CFillStripFunc       FillStripFuncTable8To8Mix40_60[64];
extern CCopyStripFunc       CopyStripFuncTable8To8Mix20_80[64];
extern CFillStripFunc       FillStripFuncTable8To8Mix20_80[64];
extern CCopyStripFunc       CopyOpaqueStripFuncTable8To16[64];
extern CFillStripFunc       FillOpaqueStripFuncTable8To16[64];

#define BRIX_EIGHT_TABLES(Suffix) \
    extern CCopyStripFunc       CopyOpaqueStripFuncTable##Suffix[64]; \
    extern CFillStripFunc       FillOpaqueStripFuncTable##Suffix[64]; \
    extern CCopyAlphaStripFunc  CopyAlphaStripFuncTable##Suffix[64]; \
    extern CFillAlphaStripFunc  FillAlphaStripFuncTable##Suffix[64]; \
    extern CCopyStripFunc       CopyTranslucentOpaqueStripFuncTable##Suffix[64]; \
    extern CFillStripFunc       FillTranslucentOpaqueStripFuncTable##Suffix[64]; \
    extern CCopyAlphaStripFunc  CopyTranslucentAlphaStripFuncTable##Suffix[64]; \
    extern CFillAlphaStripFunc  FillTranslucentAlphaStripFuncTable##Suffix[64]
BRIX_EIGHT_TABLES(16To16);
BRIX_EIGHT_TABLES(16To15);
BRIX_EIGHT_TABLES(24To24);
BRIX_EIGHT_TABLES(AsShadow16To16);                      // translucent four: the opaque strips again
BRIX_EIGHT_TABLES(24To32);                              // whole tables, filled with the 24-to-24 ones
#undef BRIX_EIGHT_TABLES

extern CCopyStripFunc       CopyOpaqueStripFuncTable16To24[64];
extern CFillStripFunc       FillOpaqueStripFuncTable16To24[64];
extern CCopyAlphaStripFunc  CopyAlphaStripFuncTable16To24NoBlend[64];
extern CFillAlphaStripFunc  FillAlphaStripFuncTable16To24NoBlend[64];
extern CCopyStripFunc       CopyOpaqueStripFuncTable16To32[64];
extern CFillStripFunc       FillOpaqueStripFuncTable16To32[64];
extern CCopyAlphaStripFunc  CopyAlphaStripFuncTable16To32NoBlend[64];
extern CFillAlphaStripFunc  FillAlphaStripFuncTable16To32NoBlend[64];
extern CCopyAlphaStripFunc  CopyAlphaStripFuncTable16To32Over[64];
extern CFillAlphaStripFunc  FillAlphaStripFuncTable16To32Over[64];
extern CCopyStripFunc       CopyTranslucentOpaqueStripFuncTable16To32Over[64];
extern CFillStripFunc       FillTranslucentOpaqueStripFuncTable16To32Over[64];
extern CCopyAlphaStripFunc  CopyTranslucentAlphaStripFuncTable16To32Over[64];
extern CFillAlphaStripFunc  FillTranslucentAlphaStripFuncTable16To32Over[64];
extern CCopyStripFunc       CopyOpaqueStripFuncTableAsShadow16To32[64];    // also drawn for translucent runs
extern CFillStripFunc       FillOpaqueStripFuncTableAsShadow16To32[64];
extern CCopyAlphaStripFunc  CopyAlphaStripFuncTableAsShadow16To32[64];
extern CFillAlphaStripFunc  FillAlphaStripFuncTableAsShadow16To32[64];

#define BRIX_LOOKUP_TABLES(Kind) \
    extern CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8[64]; \
    extern CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8[64]; \
    extern CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix80_20[64]; \
    extern CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix80_20[64]; \
    extern CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix60_40[64]; \
    extern CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix60_40[64]; \
    extern CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix40_60[64]; \
    extern CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix40_60[64]; \
    extern CCopyStripFunc   CopyOpaqueStripFuncTable##Kind##8To8Mix20_80[64]; \
    extern CFillStripFunc   FillOpaqueStripFuncTable##Kind##8To8Mix20_80[64]
BRIX_LOOKUP_TABLES(AmplifyLight);
BRIX_LOOKUP_TABLES(BlackBias);
#undef BRIX_LOOKUP_TABLES

extern CCopyStripFunc       CopyOpaqueStripFuncTableAmplify16To16[64];
extern CFillStripFunc       FillOpaqueStripFuncTableAmplify16To16[64];
extern CCopyAlphaStripFunc  CopyAlphaWhite[64];
extern CFillAlphaStripFunc  FillAlphaWhite[64];

extern CCopyStripFunc       CopyOpaqueIncreasedGammaStripFuncTable16To16[64];
extern CFillStripFunc       FillOpaqueIncreasedGammaStripFuncTable16To16[64];
extern CCopyAlphaStripFunc  CopyAlphaIncreasedGammaStripFuncTable16To16[64];
extern CFillAlphaStripFunc  FillAlphaIncreasedGammaStripFuncTable16To16[64];
extern CCopyStripFunc       CopyTranslucentOpaqueIncreasedGammaStripFuncTable16To16[64];
extern CFillStripFunc       FillTranslucentOpaqueIncreasedGammaStripFuncTable16To16[64];
extern CCopyAlphaStripFunc  CopyTranslucentAlphaIncreasedGammaStripFuncTable16To16[64];
extern CFillAlphaStripFunc  FillTranslucentAlphaIncreasedGammaStripFuncTable16To16[64];

extern CCopyStripFunc       CopyOpaqueStripFuncTableAlphaOnly16To8[64];
extern CFillStripFunc       FillOpaqueStripFuncTableAlphaOnly16To8[64];
extern CCopyAlphaStripFunc  CopyAlphaStripFuncTableAlphaOnly16To8[64];
extern CFillAlphaStripFunc  FillAlphaStripFuncTableAlphaOnly16To8[64];
extern CCopyAlphaStripFunc  CopyAlphaStripFuncTableNoBlend16To16[64];
extern CFillAlphaStripFunc  FillAlphaStripFuncTableNoBlend16To16[64];

// Shared state the strips read, set by the blit types before their strips run.
extern uint32_t             g_Clamp512To255[512];       // min(i, 255)
extern Pixel32              g_BlitTransColorBlend;      // tint colour, all 0 at start
extern uint32_t*            pAddAndClampRedLookup;      // 32 x 32 amplify lookups, [dest * 32 + source]
extern uint32_t*            pAddAndClampGreenLookup;    // green entries already shifted left by 6
extern uint32_t*            pAddAndClampBlueLookup;
extern uint32_t             BNWIGC_RedWithAdd[64];      // channel clamped and shifted into place
extern uint32_t             BNWIGC_GreenWithAdd[128];
extern uint32_t             BNWIGC_BlueWithAdd[64];
extern int32_t              BNWIGC_GammaCorrection5BitAdd;  // 0..32
extern int32_t              BNWIGC_GammaCorrection6BitAdd;  // 0..64

// Table fillers, each run by the constructor of the blit type that owns the tables.
// Filling writes pointers only and may run any number of times.
void                        FillBlitTransStripTables(); // 17..63; all of 8To16, 16To24, 16To32, 24To32; clamp
void                        FillAmplifyLightStripTables();  // also builds the amplify lookups
void                        FillBlackBiasStripTables();
void                        FillAsShadowStripTables();
void                        FillIncreasedGammaStripTables();
void                        FillNoBlendStripTables();   // the overlay blitter's AlphaOnly and NoBlend tables

// The AVX2 bodies of the 24-to-32 run strips (StripFunctions_AVX2.cpp), called only
// from kStripAVX2 on. A null source fills with fill; Mix takes one alpha for the run when
// alpha is null, else a byte per pixel, looked up in opacityRow when that is set.
void                        Put24To32RunAVX2(uint8_t* destination, const uint8_t* source, uint32_t fill,
                                             unsigned count);
void                        Mix24To32RunAVX2(uint8_t* destination, const uint8_t* source, uint32_t fill,
                                             const uint8_t* alpha, uint32_t runAlpha, const uint32_t* opacityRow,
                                             unsigned count);
// 5:6:5 pixels widened to opaque 32-bit ones as the widening tables do, sixteen a
// step; answers how many it did (all of them).
unsigned                    Widen16To32RunAVX2(uint8_t* destination, const uint8_t* source, unsigned count);
// The same with each pixel's fourth byte taken from its alpha byte.
void                        Widen16To32AlphaRunAVX2(uint8_t* destination, const uint8_t* source, const uint8_t* alpha,
                                                    unsigned count);
// 32-bit pixels darkened by the shadow's strength (0..255) as the shadow strips
// darken them, eight a step; answers how many it did, the rest left to the caller.
unsigned                    DarkenRun32AVX2(uint8_t* destination, uint32_t strength, unsigned count);
// Over32 along a run, eight a step where the pixels below are all opaque (each other
// group pixel by pixel); answers how many it did, the rest left to the caller.
unsigned                    OverRun32AVX2(uint8_t* destination, const uint32_t* source, unsigned count);

// A 24-bit run-length frame drawn onto 32-bit rows by the AVX2 bodies in a single
// pass, decoded as the run-length blitters decode it and with the plain 24-to-32
// strips' results: row by row, the main layer opaque, then the translucent layer by
// its alpha bytes; at an opacity below 1 every alpha is scaled as opacityRow scales
// it: opacityRow is the alpha table's row for that opacity (CBlitType::pAlphaMullTable,
// a * b / 255 rounded down), else null.
struct CRLE24To32Frame {
    const uint8_t*          block;                      // the main layer's stream; null: none
    const uint32_t*         table;                      // its row offsets
    const uint8_t*          colourBlock;                // the translucent layer's colours; null: none
    const uint32_t*         colourTable;
    const uint8_t*          alphaBlock;                 // and its alpha bytes
    const uint32_t*         alphaTable;
};
// Rows top..bottom of the source; origin: the destination column of source column
// 0; left, right: the destination columns drawn; clip clear: the source's whole width.
void                        DrawRLE24To32FrameAVX2(const CRLE24To32Frame& frame, int32_t top, int32_t bottom,
                                                   int32_t origin, int32_t left, int32_t right, bool clip,
                                                   uint8_t* firstRow, uint32_t rowBytes, const uint32_t* opacityRow);

// The same frame laid out again for draws onto 32-bit rows
// (RLE32Form.h): every row's pixels in groups of eight 32-bit pixels, each group
// at a source column and row, so a row is a few whole groups instead of a run per
// op. Groups lie inside the frame's width; each list is ordered by row, and split
// in bands by column (the middle, the left edge, the right edge) so a clip at the
// sides checks the edge bands alone.
struct CRLE32Groups {
    const uint32_t*         pixels;                     // eight a group
    const uint32_t*         places;                     // a group's first source column | its row << 16
    const uint32_t*         rowFirst;                   // height + 1: row y's groups [rowFirst[y], rowFirst[y + 1])
    const int32_t*          offsets;                    // y * rowBytes + 4 * x a group for the draw; or null
    const uint8_t*          drawn;                      // a group's lanes that change a pixel: [d & 15, d >> 4)
    uint32_t                low;                        // the source columns the groups cover: [low, high)
    uint32_t                high;
};
// Bands; the edges' width, at most (a quarter of a narrower frame).
enum { kRLE32Bands = 3, kRLE32EdgeColumns = 16 };
struct CRLE32Form {
    CRLE32Groups            opaque[kRLE32Bands];        // eight main-layer pixels, top byte 0
    CRLE32Groups            part[kRLE32Bands];          // main-layer pixels where the top byte is 0xFF; the rest kept
    CRLE32Groups            soft[kRLE32Bands];          // translucent: each lane mixed by its top byte (0: kept)
};
// Draws rows top..bottom of the form as DrawRLE24To32FrameAVX2 draws the frame,
// every main-layer group before any translucent one; the same pixels. opacityRow:
// the blit's opacity row below full opacity, else null.
void                        DrawRLE32FormAVX2(const CRLE32Form& form, int32_t top, int32_t bottom, int32_t origin,
                                              int32_t left, int32_t right, bool clip, uint8_t* firstRow,
                                              uint32_t rowBytes, const uint32_t* opacityRow);
