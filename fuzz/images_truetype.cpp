// TrueType faces from outside, opened over a memory file as a font in a mounted
// archive is. The first byte picks the point size; the rest is the font file.
// A file FreeType will not open, or a face without a Unicode character map, is
// a refusal (the game ends on a missing font). Such files are told apart first,
// straight through FreeType, and not handed to the face: the refusal jumps out of
// the face's constructor, past the destructors that would free the copy of the
// input, and every refused input would keep its bytes for the rest of the run
// (and have libFuzzer scan the heap for leaks after it). A face opened renders a
// handful of characters, each either a 32-bit frame or nothing.
//
// FreeType sizes its glyph loader and its hinting interpreter (points,
// contours, twilight zone, storage, function and instruction definitions,
// stack) from the face's "maxp" table alone, and zeroes all of it for every
// face. A few hundred bytes claiming tens of thousands of each cost megabytes
// per input and teach nothing a small claim does not, so a face is opened only
// when its claims stay within what its bytes could use.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/FileBuf.h"
#include "fuzz/FuzzRefusal.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FreeTypeFontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

namespace {

// Reachable from here while the face is opened, so a refusal abandons nothing.
CFreeTypeFontFace*  g_pFace = nullptr;
CFrame*             g_pFrame = nullptr;

const unsigned short kCharacters[] = { 'A', 'g', '0', ' ', '~', 0xE9, 0x20AC, 0xFFFF };

const uint64_t kFewUnits = 4096;            // real faces claim a few thousand at most
const uint64_t kUnitsPerByte = 64;

// What the face's "maxp" table claims of FreeType's loader and interpreter.
uint64_t ClaimedUnits(FT_Face face) {
    const TT_MaxProfile* maxp = static_cast<const TT_MaxProfile*>(FT_Get_Sfnt_Table(face, FT_SFNT_MAXP));
    if (!maxp)
        return 0;
    return uint64_t(maxp->maxPoints) + maxp->maxContours + maxp->maxCompositePoints + maxp->maxCompositeContours +
           maxp->maxTwilightPoints + maxp->maxStorage + maxp->maxFunctionDefs + maxp->maxInstructionDefs +
           maxp->maxStackElements + maxp->maxSizeOfInstructions;
}

// Whether the face would open and find its Unicode map, as the face asks, and
// claims no more than its bytes could use.
bool WorthOpening(const uint8_t* bytes, size_t size) {
    static FT_Library s_Library = nullptr;
    if (!s_Library && FT_Init_FreeType(&s_Library))
        return false;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(s_Library, bytes, FT_Long(size), 0, &face))
        return false;
    const bool found = FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0;
    const bool modest = ClaimedUnits(face) <= kFewUnits + kUnitsPerByte * size;
    FT_Done_Face(face);
    return found && modest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x40000u)
        return 0;
    const float pointSize = float(4 + data[0] % 60);
    if (!WorthOpening(data + 1, size - 1))
        return 0;
    BrixFuzz::RunRefusable(
        [&] {
            unsigned char* bytes = new unsigned char[size];        // exact; the buffer frees it
            std::memcpy(bytes, data + 1, size - 1);
            g_pFace = CFreeTypeFontFace::New(new CMemFileBuf(bytes, uint32_t(size - 1), true), "fuzz.ttf", pointSize);
            CColor colour(250, 200, 40, 255);
            volatile uint32_t sum = 0;
            for (unsigned short c : kCharacters) {
                g_pFrame = new CFrame;
                if (g_pFace->Generate32BitCharFrame(g_pFrame, c, colour)) {
                    if (g_pFrame->GetBitDepth() != 32 && g_pFrame->GetWidth())
                        std::abort();
                    if (const uint8_t* pixels = g_pFrame->GetBuffer()) {
                        const size_t n = size_t(g_pFrame->GetWidth()) * g_pFrame->GetHeight() * 4;
                        for (size_t i = 0; i < n; i += 4)
                            sum = sum + pixels[i + 3];
                    }
                }
                delete g_pFrame;
                g_pFrame = nullptr;
            }
            sum = sum + uint32_t(g_pFace->GetAscenderHeight());
        },
        [&] {
            delete g_pFrame;
            g_pFrame = nullptr;
            delete g_pFace;
            g_pFace = nullptr;
        });
    return 0;
}
