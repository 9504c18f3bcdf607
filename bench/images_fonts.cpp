// Fonts over the game's own TrueType face, each beside what a reference does
// with the same glyphs.
//
// Glyphs/<size>: one glyph made as a font makes it (FreeType render, copy into a
// 32-bit frame, the depth change and run-length filters to 16 bits), against
// FreeType/<size>: FT_Load_Char with FT_LOAD_RENDER of the same characters.
// Print/<depth>/<size>: an 80-character line through CFont::Print onto an
// 800 x 64 buffer, against Pixman/<depth>/<size>: pixman_composite_glyphs of the
// same FreeType bitmaps held in a pixman glyph cache, white OVER the buffer.
// Wrap/<hit|miss>: one of the four margin-wrapping queries of a three-paragraph
// text; a hit asks the cached query again, a miss alternates two spacings.

#include <benchmark/benchmark.h>

#include <pixman.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "bench/BenchDataFolder.h"
#include "images/Color.h"
#include "drawing/Font.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/FreeTypeFontFace.h"
#include "images/FreeTypeInternal.h"

namespace {

// Its length, 80, sets the items counted per iteration in both Print and Pixman.
const char* const kLine =
    "The ball bounces off the ship, breaks three bricks and drops a ring: 1,234,560!!";  // 80 characters
// Glyphs and FreeType step through these 66 characters in turn and wrap back to the first, so both
// render the same sequence.
const char* const kGlyphs = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789.,!?";

// The data folder is the game's; glyphs end at 16 bits as in the game.
void Prepare() {
    // Every benchmark calls Prepare. The static flag limits the setup to once per process, and it
    // is set before the work is done.
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    strcpy(pDataDir, BenchDataFolder().c_str());
    CFrame::SetDefaultGraphicBitDepth(16);
    // The font list is built once, after pDataDir points at the bench data folder and the default
    // depth is 16.
    CFreeTypeFontFace::BuildTrueTypeFontList();
}

void Glyphs(benchmark::State& state, float size) {
    Prepare();
    CFreeTypeFontFace face("Resources/!default.ttf", size);
    CFrameFilter chain;
    chain.Add(CFrameFilter::kChangeBitDepth);
    chain.Add(CFrameFilter::kRLE);
    CColor colour(255, 255, 255, 255);
    const size_t count = strlen(kGlyphs);
    size_t i = 0;
    for (auto _ : state) {
        // A new frame is made every iteration, so each glyph is generated from nothing. `i` wraps,
        // so iteration 66 returns to 'A'.
        CFrame frame;
        face.Generate32BitCharFrame(&frame, static_cast<unsigned short>(kGlyphs[i]), colour);
        chain.Filter(&frame);
        benchmark::DoNotOptimize(frame.GetBuffer());
        i = (i + 1) % count;
    }
    state.SetItemsProcessed(state.iterations());
}

void FreeType(benchmark::State& state, float size) {
    Prepare();
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, (BenchDataFolder() + "/Resources/!default.ttf").c_str(), 0, &face);
    // FreeType sizes are 26.6 fixed point, 64 units to a point, and at 72 dpi a point is a pixel.
    // For size 12, s is 768 and the requested width is 832, one point more than the height.
    const FT_F26Dot6 s = FT_F26Dot6(size * 64.0f);
    FT_Set_Char_Size(face, s + 64, s, 72, 72);
    const size_t count = strlen(kGlyphs);
    size_t i = 0;
    for (auto _ : state) {
        // Each timed step loads and rasterises one glyph outline, since NO_BITMAP makes FreeType
        // ignore any embedded bitmap strikes.
        FT_Load_Char(face, FT_ULong(kGlyphs[i]), FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
        benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
        i = (i + 1) % count;
    }
    state.SetItemsProcessed(state.iterations());
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void Print(benchmark::State& state, uint32_t depth, float size) {
    Prepare();
    CFont font;
    font.SetPointSize(size);
    CFrame buffer;
    buffer.Initialize(800, 64, depth);
    font.Print(&buffer, 4, 8, kLine, kJustifyLeft, 0);         // glyphs made before timing
    for (auto _ : state) {
        // The text goes to the same spot every pass and the buffer isn't cleared, so each pass
        // draws over the last. The Pixman side does the same.
        font.Print(&buffer, 4, 8, kLine, kJustifyLeft, 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(strlen(kLine)));
}

// pixman's glyph path over the same FreeType bitmaps, laid out by FreeType's advances.
void Pixman(benchmark::State& state, uint32_t depth, float size) {
    Prepare();
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Face(library, (BenchDataFolder() + "/Resources/!default.ttf").c_str(), 0, &face);
    const FT_F26Dot6 s = FT_F26Dot6(size * 64.0f);
    FT_Set_Char_Size(face, s + 64, s, 72, 72);
    pixman_glyph_cache_t* cache = pixman_glyph_cache_create();
    std::vector<pixman_glyph_t> glyphs;
    int penX = 4;
    // The ascender is in 26.6 units, so shifting right by 6 gives whole pixels. Starting at the
    // same y of 8 as Print puts the baseline that far below the top.
    const int baseline = 8 + int(face->size->metrics.ascender >> 6);
    // The cache is filled here, once and before timing, with all lookups and inserts done between
    // freeze and thaw.
    pixman_glyph_cache_freeze(cache);
    for (const char* c = kLine; *c; ++c) {
        // A key is the character code plus one, so no key is a null pointer and each distinct
        // character has its own entry.
        void* key = reinterpret_cast<void*>(uintptr_t(static_cast<unsigned char>(*c)) + 1);
        const void* glyph = pixman_glyph_cache_lookup(cache, face, key);
        // The character is loaded even when it is already cached, because the pen advance below
        // comes from the loaded glyph.
        FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(*c)), FT_LOAD_NO_BITMAP | FT_LOAD_RENDER);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        // Empty bitmaps, such as the space's, get no glyph entry but still move the pen.
        if (!glyph && bitmap.width && bitmap.rows) {
            pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8, int(bitmap.width), int(bitmap.rows), nullptr, 0);
            uint8_t* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(image));
            const int stride = pixman_image_get_stride(image);
            // Rows are copied one at a time because FreeType's pitch and pixman's stride can
            // differ.
            for (unsigned row = 0; row < bitmap.rows; ++row)
                memcpy(bits + row * stride, bitmap.buffer + int(row) * bitmap.pitch, bitmap.width);
            // The origin is -bitmap_left, bitmap_top. The image's top-left then lands at (penX +
            // bitmap_left, baseline - bitmap_top), which is where FreeType places the bitmap
            // relative to the pen on the baseline.
            glyph = pixman_glyph_cache_insert(cache, face, key, -face->glyph->bitmap_left, face->glyph->bitmap_top,
                                              image);
            pixman_image_unref(image);
        }
        if (glyph)
            glyphs.push_back(pixman_glyph_t{ penX, baseline, glyph });
        // The pen moves by FreeType's advance in whole pixels, whether or not a glyph was added.
        penX += int(face->glyph->advance.x >> 6);
    }
    pixman_glyph_cache_thaw(cache);
    const pixman_format_code_t format = depth == 16 ? PIXMAN_r5g6b5 : PIXMAN_a8r8g8b8;
    std::vector<uint32_t> pixels(800 * 64);
    // The stride is 800 * depth / 8: 1600 bytes at 16 bits and 3200 at 32. The uint32_t vector is
    // big enough for 32 bits, and at 16 bits only half of it is used.
    pixman_image_t* dest = pixman_image_create_bits(format, 800, 64, pixels.data(), int(800 * depth / 8));
    pixman_color_t white = { 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF };
    pixman_image_t* source = pixman_image_create_solid_fill(&white);
    // The mask format is chosen once from the cached glyphs, outside the timed loop.
    const pixman_format_code_t mask = pixman_glyph_get_mask_format(cache, int(glyphs.size()), glyphs.data());
    for (auto _ : state) {
        // Each pass composites the whole line in one call, white OVER the buffer, which isn't
        // cleared between passes.
        pixman_composite_glyphs(PIXMAN_OP_OVER, source, dest, mask, 0, 0, 0, 0, 0, 0, 800, 64, cache,
                                int(glyphs.size()), glyphs.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(strlen(kLine)));
    pixman_image_unref(source);
    pixman_image_unref(dest);
    pixman_glyph_cache_destroy(cache);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

void Wrap(benchmark::State& state, bool hit) {
    Prepare();
    CFont font;
    const CJString text(
        "Rounds are grouped into round sets; a game runs through the rounds of one set with lives, score and "
        "rings to collect.\nCheckpoints let later games start further on.\nEvery player's statistics are kept.");
    // In the miss case, XOR toggles the spacing between 2 and 3, so each query differs from the
    // one before. In the hit case it stays 2, so every query after the first repeats the previous
    // one.
    int spacing = 2;
    for (auto _ : state) {
        if (!hit)
            spacing ^= 1;
        benchmark::DoNotOptimize(font.GetHeightMultiLineWrappedWithMargins(text, 360, spacing, kJustifyCenter, 20,
                                                                           20, kJustifyLeft, 0, 0));
    }
    // The font's miss count is what tells the two cases apart in the output.
    state.counters["misses"] = double(font.GetWrapCacheMisses());
}

} // namespace

// Each engine case is followed by its reference at the same point size. The capture's middle
// argument only names the run, as in Glyphs/12 and FreeType/12.
BENCHMARK_CAPTURE(Glyphs, 12, 12.0f);
BENCHMARK_CAPTURE(FreeType, 12, 12.0f);
BENCHMARK_CAPTURE(Glyphs, 24, 24.0f);
BENCHMARK_CAPTURE(FreeType, 24, 24.0f);
// The names read depth/size, and the arguments are the buffer depth and then the point size.
BENCHMARK_CAPTURE(Print, 16/12, 16u, 12.0f);
BENCHMARK_CAPTURE(Pixman, 16/12, 16u, 12.0f);
BENCHMARK_CAPTURE(Print, 16/24, 16u, 24.0f);
BENCHMARK_CAPTURE(Pixman, 16/24, 16u, 24.0f);
BENCHMARK_CAPTURE(Print, 32/12, 32u, 12.0f);
BENCHMARK_CAPTURE(Pixman, 32/12, 32u, 12.0f);
BENCHMARK_CAPTURE(Print, 32/24, 32u, 24.0f);
BENCHMARK_CAPTURE(Pixman, 32/24, 32u, 24.0f);
BENCHMARK_CAPTURE(Wrap, hit, true);
BENCHMARK_CAPTURE(Wrap, miss, false);
