/*
 * Opens TrueType faces with FreeType and draws single characters into 32-bit frames. One FreeType
 * library serves every face: a CFreeTypeInternal constructor starts it if it is not running, Open
 * counts the face, and the destructor of the last counted face shuts the library down. FreeType
 * reads the font through a stream whose callbacks seek and read the CFile held in the same
 * internal object. A character passes from RenderUnicodeCharacter, which loads and rasterises the
 * glyph, to CopyGlyphImageToFrame, which sizes the frame and writes the coverage into it. Any
 * failure to start FreeType or to open a face ends the program through FatalFreeTypeError.
 */
#include "images/FreeTypeFontFace.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/FileEnum.h"
#include "foundation/FileList.h"
#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FreeTypeInternal.h"

#include FT_GLYPH_H
#include FT_OUTLINE_H

// Shared by every CFreeTypeInternal; the destructor resets it to null when the count below drops
// to zero.
FT_Library CFreeTypeInternal::s_FreeTypeLibrary = nullptr;
// Raised by each successful Open and lowered only by destructors whose face is set, so an internal
// object that was never opened does not count.
uint32_t CFreeTypeInternal::s_TotalFacesOpen = 0;

namespace {

const float kMostPoints = 512.0f;       // the largest face size asked of FreeType

// 0x414, and the whole file in memory: FreeType reads a glyph's outline in many
// small pieces, each a seek and a read that would otherwise reach the disk.
enum : unsigned int {
    kFontOpenFlags = kFileRead | kFileOwnArchiveHandle | kFileOpenedByArchive | kFileReadIntoMemory
};

// A glyph frame larger than this many ems on a side is no letter: a damaged
// face's outline, advance or line height could otherwise ask for a bitmap and
// a frame of gigabytes. Real glyphs stay within two or three ems.
const int32_t kMostEmsOfAGlyph = 16;

// The limit is sixteen times the larger of the horizontal and vertical pixels per em, with the em
// held to at least 4 pixels. For example, a 12-pixel em gives 192 pixels, and a 2-pixel em gives
// 64.
int32_t LargestGlyphSide(FT_Face face) {
    const FT_Size_Metrics& metrics = face->size->metrics;
    const int32_t ppem = metrics.x_ppem > metrics.y_ppem ? metrics.x_ppem : metrics.y_ppem;
    return kMostEmsOfAGlyph * (ppem > 4 ? ppem : 4);
}

// Every failure to set up FreeType or to open a font ends the program.
[[noreturn]] void FatalFreeTypeError(const char* what, int error) {
    char text[512];
    snprintf(text, sizeof text, "%s\n  error = 0x%04x\n", what, error);
    ShowSystemMessage("FATAL ERROR", text);
    CFatalErrorRelease::ReleaseAll();
    ExitProgram(1);
}

} // namespace

// FreeType passes an absolute offset with every read, so each call seeks the CFile first and
// returns the number of bytes actually read.
unsigned long FreeTypeReadFunc(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count) {
    if (!count)
        return 0;
    CFile* file = static_cast<CFile*>(stream->descriptor.pointer);
    // A failed seek reads nothing rather than bytes from the wrong place.
    if (offset > 0x7FFFFFFFul || !file->SeekAbsolute(int(offset)))
        return 0;
    return file->Read(buffer, unsigned(count));
}

void FreeTypeCloseFunc(FT_Stream stream) {
    static_cast<CFile*>(stream->descriptor.pointer)->Close();
}

// ---------------------------------------------------------------------------
// CFreeTypeInternal

CFreeTypeInternal::CFreeTypeInternal(const char* fileName) : m_Face(nullptr), m_PointSize(0.0f), m_Ascender(0) {
    // The library is started here, before the face is opened, so that Open can hand FreeType a
    // stream straight away.
    if (!s_FreeTypeLibrary) {
        if (const FT_Error error = FT_Init_FreeType(&s_FreeTypeLibrary))
            FatalFreeTypeError("Could not initialize FreeType library", error);
    }
    m_File.Open(fileName, kFontOpenFlags);
}

CFreeTypeInternal::CFreeTypeInternal(CFileBuf* buffer) : m_Face(nullptr), m_PointSize(0.0f), m_Ascender(0) {
    if (!s_FreeTypeLibrary) {
        if (const FT_Error error = FT_Init_FreeType(&s_FreeTypeLibrary))
            FatalFreeTypeError("Could not initialize FreeType library", error);
    }
    m_File.Open(buffer, kFileRead);
}

void CFreeTypeInternal::Open(const char* name, float pointSize) {
    // The stream and open arguments are cleared so that fields not set below are zero when
    // FreeType reads them.
    memset(&m_Stream, 0, sizeof(m_Stream));
    memset(&m_OpenArgs, 0, sizeof(m_OpenArgs));
    if (m_File.IsOpen()) {
        m_Stream.size = m_File.GetLength();
        m_Stream.descriptor.pointer = &m_File;
        m_Stream.read = &FreeTypeReadFunc;
        m_Stream.close = &FreeTypeCloseFunc;
        m_OpenArgs.flags = FT_OPEN_STREAM;
        m_OpenArgs.stream = &m_Stream;
    }
    // A file that failed to open leaves the stream unset, so FreeType is not called and the
    // message names the file.
    if (!m_File.IsOpen() || FT_Open_Face(s_FreeTypeLibrary, &m_OpenArgs, 0, &m_Face)) {
        m_Face = nullptr;
        char what[400];
        snprintf(what, sizeof what, "%s is not a font file or could not be opened", name ? name : "");
        FatalFreeTypeError(what, 0);
    }
    m_PointSize = pointSize;
    // 26.6 fixed point, one point wider than high, at 72 dpi so that a point is a pixel.
    // A damaged font object's size is held to what a 26.6 number can carry.
    const float points = pointSize >= 0.0f ? std::min(pointSize, kMostPoints) : 0.0f;
    // For example, 12 points gives 768 in 26.6 fixed point. The width passed is 832, one point
    // more than the height. Any size above 512 points is treated as 512, giving 32768.
    const FT_F26Dot6 size = FT_F26Dot6(points * 64.0f);
    FT_Set_Char_Size(m_Face, size + 64, size, 72, 72);
    m_Ascender = 0;
    ++s_TotalFacesOpen;
}

// Only a face that Open set is closed and uncounted. Closing the last counted face also shuts the
// library down, and the next constructor starts it again.
CFreeTypeInternal::~CFreeTypeInternal() {
    if (m_Face) {
        FT_Done_Face(m_Face);
        m_Face = nullptr;
        if (--s_TotalFacesOpen == 0) {
            FT_Done_FreeType(s_FreeTypeLibrary);
            s_FreeTypeLibrary = nullptr;
        }
    }
}

// The Unicode charmap is selected again on every call. FT_LOAD_NO_BITMAP makes FreeType ignore
// embedded bitmaps and load only the outline.
bool CFreeTypeInternal::RenderUnicodeCharacter(CFrame* frame, unsigned short character, CColor& colour) {
    if (const FT_Error error = FT_Select_Charmap(m_Face, FT_ENCODING_UNICODE))
        FatalFreeTypeError("Invalid charmap.\n", error);
    const FT_UInt index = FT_Get_Char_Index(m_Face, character);
    if (FT_Load_Glyph(m_Face, index, FT_LOAD_NO_BITMAP))
        return false;
    if (m_Face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_BBox box;
        FT_Outline_Get_CBox(&m_Face->glyph->outline, &box);
        // The control box is in 26.6 units, so the pixel limit is scaled by 64 before comparing.
        // The subtraction is done in 64 bits so that a damaged box cannot overflow.
        const int64_t largest = int64_t(LargestGlyphSide(m_Face)) * 64;
        if (int64_t(box.xMax) - box.xMin > largest || int64_t(box.yMax) - box.yMin > largest)
            return false;
    }
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_Face->glyph, &glyph) || !glyph)
        return false;
    // The last argument makes FreeType replace the outline glyph with its bitmap, so the single
    // FT_Done_Glyph call frees whichever glyph remains.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) || !glyph) {
        FT_Done_Glyph(glyph);
        return false;
    }
    FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    // The advance is in 26.6 units, so shifting it right by 6 gives whole pixels and drops the
    // fraction.
    const bool copied = CopyGlyphImageToFrame(frame, colour, &bitmapGlyph->bitmap,
                                              uint32_t(m_Face->glyph->advance.x >> 6), bitmapGlyph->left,
                                              bitmapGlyph->top);
    FT_Done_Glyph(glyph);
    return copied;
}

bool CFreeTypeInternal::CopyGlyphImageToFrame(CFrame* frame, CColor& colour, FT_Bitmap* bitmap, uint32_t advance,
                                              int left, int top) {
    const FT_Size_Metrics& metrics = m_Face->size->metrics;
    const int32_t asc = int32_t(metrics.ascender >> 6);
    const int32_t desc = int32_t((-metrics.descender) >> 6);
    // The ascender is captured once, from the first glyph copied, and is read later through
    // GetAscenderHeight.
    if (!m_Ascender)
        m_Ascender = asc;
    // Only 8-bit grey coverage is copied. Any other pixel mode is refused before the frame is
    // touched.
    if (bitmap->pixel_mode != FT_PIXEL_MODE_GRAY)
        return false;

    const uint32_t inkWidth = bitmap->width, inkRows = bitmap->rows;
    // Example: advance 7, ink 6 wide and 9 rows, ascender 10, descender 3. The frame is 7 wide and
    // 13 high, so every glyph of the face has the same line height.
    uint32_t width = advance > 1 ? advance : 1;
    if (inkWidth > width)
        width = inkWidth;
    uint32_t height = inkRows > 1 ? inkRows : 1;
    if (asc + desc > int32_t(height))
        height = uint32_t(asc + desc);
    // Checked again here, after sizing, because a large advance or line height can exceed the
    // limit even when the outline passed.
    if (width > uint32_t(LargestGlyphSide(m_Face)) || height > uint32_t(LargestGlyphSide(m_Face)))
        return false;
    frame->Initialize(width, height, 32);
    frame->Erase();

    // The ink copied straight in (a plain 32-bit copy, as a normal blit of it
    // would be), clipped to the frame, its baseline asc rows below the top.
    if (inkWidth && inkRows && frame->GetBuffer()) {
        const Pixel32 ink = colour.Get32();
        // With top 9 and ascender 10, the ink starts on row 1. Rows and columns that fall outside
        // the frame are skipped, not wrapped.
        const int32_t x0 = left, y0 = asc - top;
        for (uint32_t row = 0; row < inkRows; ++row) {
            const int32_t y = y0 + int32_t(row);
            if (y < 0 || y >= int32_t(height))
                continue;
            const unsigned char* coverage = bitmap->buffer + int32_t(row) * bitmap->pitch;
            // Rows are found through the frame's Y table, so any padding in the frame's row stride
            // is respected.
            Pixel32* out = reinterpret_cast<Pixel32*>(frame->GetBuffer()) + size_t(frame->GetYTable()[y]);
            for (uint32_t column = 0; column < inkWidth; ++column) {
                const int32_t x = x0 + int32_t(column);
                if (x < 0 || x >= int32_t(width))
                    continue;
                // Every inked pixel takes the full colour, with the coverage byte as its alpha.
                // Pixels outside the ink keep what Erase left.
                out[x] = Pixel32{ ink.blue, ink.green, ink.red, coverage[column] };
            }
        }
    }
    // With a descender of 3, the offset is (0, -2).
    frame->SetUpperLeftOffset(0, 1 - desc);
    return true;
}

// ---------------------------------------------------------------------------
// CFreeTypeFontFace

CFreeTypeFontFace::CFreeTypeFontFace(const char* fileName, float pointSize)
    : m_pInternal(new CFreeTypeInternal(fileName)) {
    // Uses the guarded Open below, so a refused file frees the internal object before the program
    // exits.
    Open(fileName, pointSize);
}

CFreeTypeFontFace::CFreeTypeFontFace(CFileBuf* buffer, const char* name, float pointSize)
    : m_pInternal(new CFreeTypeInternal(buffer)) {
    Open(name, pointSize);
}

// Takes ownership of an internal object that is not yet opened. New uses this so that it can guard
// the whole face instead.
CFreeTypeFontFace::CFreeTypeFontFace(CFreeTypeInternal* internal) : m_pInternal(internal) {}

void CFreeTypeFontFace::Open(const char* name, float pointSize) {
    // A file that is no font is refused; what was built for it goes first.
    CFatalErrorRelease release(ReleaseInternal, this);
    m_pInternal->Open(name, pointSize);
}

// The cleanup run on a fatal error during Open. It frees the internal object and clears the
// pointer, so the destructor does not free it again.
void CFreeTypeFontFace::ReleaseInternal(void* face) {
    CFreeTypeFontFace* self = static_cast<CFreeTypeFontFace*>(face);
    delete self->m_pInternal;
    self->m_pInternal = nullptr;
}

void CFreeTypeFontFace::DeleteFace(void* face) {
    delete static_cast<CFreeTypeFontFace*>(face);
}

// The cleanup registered here deletes the whole face, not just its internal object, so nothing
// built by New outlives a fatal error.
CFreeTypeFontFace* CFreeTypeFontFace::New(const char* fileName, float pointSize) {
    CFreeTypeFontFace* face = new CFreeTypeFontFace(new CFreeTypeInternal(fileName));
    CFatalErrorRelease release(DeleteFace, face);
    face->m_pInternal->Open(fileName, pointSize);
    return face;
}

CFreeTypeFontFace* CFreeTypeFontFace::New(CFileBuf* buffer, const char* name, float pointSize) {
    CFreeTypeFontFace* face = new CFreeTypeFontFace(new CFreeTypeInternal(buffer));
    CFatalErrorRelease release(DeleteFace, face);
    face->m_pInternal->Open(name, pointSize);
    return face;
}

CFreeTypeFontFace::~CFreeTypeFontFace() {
    delete m_pInternal;
    m_pInternal = nullptr;
}

bool CFreeTypeFontFace::Generate32BitCharFrame(CFrame* frame, unsigned short character, CColor& colour) {
    return m_pInternal->RenderUnicodeCharacter(frame, character, colour);
}

int32_t CFreeTypeFontFace::GetAscenderHeight() const {
    return m_pInternal->GetAscender();
}

// One list is kept for the life of the program and returned to every caller. It stays empty until
// BuildTrueTypeFontList runs.
CFileNameArray* CFreeTypeFontFace::GetTrueTypeFontList() {
    static CFileNameArray s_List;
    return &s_List;
}

void CFreeTypeFontFace::BuildTrueTypeFontList() {
    static bool s_Built = false;
    if (s_Built)
        return;
    // The flag is set before the search runs, so a search that finds nothing is not repeated
    // either.
    s_Built = true;
    CFileEnumInputs inputs;
    inputs.SetFileLookInAndExtension("Resources/", "ttf");
    GetTrueTypeFontList()->BuildList(&inputs, 0);
}

uint32_t CFreeTypeFontFace::GetTotalFacesOpen() {
    return CFreeTypeInternal::s_TotalFacesOpen;
}

const void* CFreeTypeFontFace::GetLibraryHandle() {
    return CFreeTypeInternal::s_FreeTypeLibrary;
}
