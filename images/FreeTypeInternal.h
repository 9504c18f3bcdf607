#pragma once
// The FreeType side of a TrueType face: the face, the file FreeType reads it
// through and the stream that joins them. Only the face's own source and tests
// that compare with FreeType include this (it brings in FreeType's headers).

#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "foundation/File.h"

class CColor;
class CFileBuf;
class CFrame;

// Stream callbacks: every read carries its offset, so a seek request (count 0) does nothing.
unsigned long   FreeTypeReadFunc(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count);
void            FreeTypeCloseFunc(FT_Stream stream);

class CFreeTypeInternal {
public:
    // The file is opened here and read as a face by Open, which refuses a file
    // that is no font.
    explicit                CFreeTypeInternal(const char* fileName);
    explicit                CFreeTypeInternal(CFileBuf* buffer);   // taken
                            ~CFreeTypeInternal();
                            CFreeTypeInternal(const CFreeTypeInternal&) = delete;
    CFreeTypeInternal&      operator=(const CFreeTypeInternal&) = delete;

    bool                    RenderUnicodeCharacter(CFrame* frame, unsigned short character, CColor& colour);
    // frame becomes max(advance, 1, ink width) by max(rows, 1, asc + desc) with
    // the ink at (left, asc - top) and the upper-left offset (0, 1 - desc).
    bool                    CopyGlyphImageToFrame(CFrame* frame, CColor& colour, FT_Bitmap* bitmap, uint32_t advance,
                                                  int left, int top);

    FT_Face                 GetFace() const             { return m_Face; }
    float                   GetPointSize() const        { return m_PointSize; }
    int32_t                 GetAscender() const         { return m_Ascender; }

    static FT_Library       s_FreeTypeLibrary;          // null while no face is open
    static uint32_t         s_TotalFacesOpen;

    void                    Open(const char* name, float pointSize);

private:
    FT_Face                 m_Face;
    float                   m_PointSize;
    int32_t                 m_Ascender;                 // 0 until the first glyph is copied
    CFile                   m_File;
    FT_StreamRec            m_Stream;
    FT_Open_Args            m_OpenArgs;
};
