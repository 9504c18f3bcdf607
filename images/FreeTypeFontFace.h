#pragma once
// A TrueType face opened at one point size, the handle a font owns to render
// its glyphs, and the list of the TrueType files the program offers. FreeType
// reads the file through the engine's own file layer, so fonts may lie in the
// data folder or in a mounted archive. Opening a face that is not there, or not
// a font, ends the program: the game relies on its fonts.

#include <cstdint>

class CColor;
class CFileBuf;
class CFileNameArray;
class CFrame;
class CFreeTypeInternal;

class CFreeTypeFontFace {
public:
                            CFreeTypeFontFace(const char* fileName, float pointSize);
    // A face over a file already in memory (the buffer is taken); name is for messages.
                            CFreeTypeFontFace(CFileBuf* buffer, const char* name, float pointSize);
                            ~CFreeTypeFontFace();
                            CFreeTypeFontFace(const CFreeTypeFontFace&) = delete;
    // The same on the heap; a refused file leaves nothing behind, the face included.
    static CFreeTypeFontFace* New(const char* fileName, float pointSize);
    static CFreeTypeFontFace* New(CFileBuf* buffer, const char* name, float pointSize);
    CFreeTypeFontFace&      operator=(const CFreeTypeFontFace&) = delete;

    // One character as a 32-bit frame in the colour, coverage in alpha; false
    // (frame untouched) when the face has no outline for it.
    bool                    Generate32BitCharFrame(CFrame* frame, unsigned short character, CColor& colour);
    int32_t                 GetAscenderHeight() const;  // whole pixels; 0 before the first glyph

    // The "ttf" files under "Resources/", found once; the names open with CFile.
    static void             BuildTrueTypeFontList();
    static CFileNameArray*  GetTrueTypeFontList();

    // The shared library: open while any face is.
    static uint32_t         GetTotalFacesOpen();
    static const void*      GetLibraryHandle();         // null while no face is open

    CFreeTypeInternal*      GetInternal() const         { return m_pInternal; }

private:
    explicit                CFreeTypeFontFace(CFreeTypeInternal* internal);     // not yet opened
    void                    Open(const char* name, float pointSize);
    static void             ReleaseInternal(void* face);
    static void             DeleteFace(void* face);

    CFreeTypeInternal*      m_pInternal;                // owned
};
