#pragma once
// The text renderer of the whole system: a TrueType face at a point size and
// colour, one glyph frame per character made on first use and kept run-length
// encoded at the default graphic depth, and the print, measure and wrap
// operations every menu, HUD line and window text goes through. A glyph frame is
// blitted with its upper-left offset, so the print position is the top line.
// Codes below 20 are control characters: never drawn, never measured.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"
#include "images/Color.h"
#include "objects/Object.h"

class CBlitType;
class CCodeTableList;
class CFrame;
class CFrameInterface;
class CFreeTypeFontFace;
struct CCodeStringTable;
struct CGlyphInk;

enum CJustification : uint32_t {
    kJustifyLeft        = 0,
    kJustifyCenter      = 1,
    kJustifyRight       = 2
};

extern const CCodeStringTable   JustificationTable[];  // "Justify Left", "Justify Center", "Justify Right"
extern CCodeTableList           JustificationList;

uint32_t    StrLenOfVisibleChars(const CJString& text);    // characters above 31

class CFont : public CObject {
    DECLARE_CLASS_INFO(CFont)
public:
                            CFont();
                            ~CFont() override;

    static const char*      GetSourceDataFileMask()     { return "FONT.TXT"; }
    void                    NewCustomEditor(CObjectEditor* editor) override;  // closes the face; the font page

    // Glyphs. Null when the face cannot render the character; codes above 0xFFFF
    // (the face takes 16-bit characters) are never asked of it.
    virtual CFrame*         GetFrame(unsigned int c);
    virtual CFrame*         GetFrame(unsigned short c)  { return GetFrame(static_cast<unsigned int>(c)); }
    virtual CFrame*         GetFrame(char c)            { return GetFrame(static_cast<unsigned int>(static_cast<unsigned char>(c))); }
    virtual void            FlushCachedData();          // face, glyphs and cached height go; the table keeps its size
    CFrame*                 GetCharacter(unsigned int c);   // null below 20
    uint32_t                GetGlyphTableSize() const   { return m_GlyphTableSize; }
    // Changes whenever glyphs are flushed or replaced, and differs between any
    // two fonts: widths measured under one generation stay true while it holds.
    uint32_t                GetGlyphGeneration() const  { return m_GlyphGeneration; }
    CFreeTypeFontFace*      GetFace() const             { return m_pFace; }

    // Metrics, in pixels.
    uint32_t                GetHeight() const;          // the point size rounded up
    uint32_t                GetHeightWithoutDecenders() const;   // the ascender; renders 'A' when unknown
    int32_t                 GetHeightBetweenBottomAndTopLine() const;   // the line pitch
    uint32_t                GetHeight(const char* text);    // lowest inked row over the text's glyphs
    uint32_t                GetHeight(const CJString& text);
    int32_t                 GetHeightMultiLine(const CJString& text, int spacing);
    int32_t                 GetHeightMultiLine(const char* text, int spacing);
    uint32_t                GetWidth(unsigned int c);   // 0 below 20
    uint32_t                GetWidth(const char* text, uint32_t n = 0xFFFFFFFFu);   // the first n characters
    uint32_t                GetWidth(const unsigned short* text, uint32_t n = 0xFFFFFFFFu);
    uint32_t                GetWidth(const CJString& text, uint32_t n = 0xFFFFFFFFu);
    uint32_t                GetWidthMultiLine(const CJString& text);    // the widest line
    uint32_t                GetWidthMultiLine(const char* text);

    // Printing at (x, y) in the surface's coordinates.
    void                    Print(CFrameInterface* surface, int x, int y, const CJString& text,
                                  CJustification justification = kJustifyLeft, unsigned int fixedAdvanceChar = 0);
    void                    Print(CFrameInterface* surface, int x, int y, const char* text,
                                  CJustification justification = kJustifyLeft, unsigned int fixedAdvanceChar = 0);
    void                    Print(CFrameInterface* surface, int x, int y, int value,
                                  CJustification justification = kJustifyLeft);
    // Each line of text; the line count, and the y below the last line in *yAfter.
    int                     PrintMultiLine(CFrameInterface* surface, int x, int y, const CJString& text, int spacing,
                                           CJustification justification, int* yAfter = nullptr);
    // Word wrapping to width; the height used. A null surface only measures.
    int                     PrintWrap(CFrameInterface* surface, int x, int y, const CJString& text, unsigned int width,
                                      int spacing, CJustification justification);
    int                     PrintWrapIndented(CFrameInterface* surface, int x, int y, const char* text,
                                              unsigned int width, unsigned int indent, unsigned int indentedLines,
                                              int spacing, CJustification justification);
    // One paragraph with its own justification and margins for the first line
    // and for the others; the line count, the height used added to *y.
    int                     PrintWrappedWithMargins(CFrameInterface* surface, int x, int* y, const CJString& text,
                                                    unsigned int width, int spacing, CJustification firstJustification,
                                                    unsigned int firstLeft, unsigned int firstRight,
                                                    CJustification otherJustification, unsigned int otherLeft,
                                                    unsigned int otherRight);
    // Every "\n"-separated paragraph so; the total line count.
    int                     PrintMultiLineWrappedWithMargins(CFrameInterface* surface, int x, int y,
                                                             const CJString& text, unsigned int width, int spacing,
                                                             CJustification firstJustification, unsigned int firstLeft,
                                                             unsigned int firstRight,
                                                             CJustification otherJustification, unsigned int otherLeft,
                                                             unsigned int otherRight);
    void                    Erase(CFrameInterface* surface, int x, int y, const char* text,
                                  CJustification justification);  // the box the text would cover
    void                    Erase(CFrameInterface* surface, int x, int y, int value, CJustification justification);
    void                    TurnOnUnderlining()         { m_Underline = 1; }
    void                    TurnOffUnderlining()        { m_Underline = 0; }

    // Wrapping helpers.
    // The characters of text that make its first line at width (consumed spaces
    // and the ending line feed included), the line appended to *line.
    uint32_t                WrapToBuffer(const CJString* text, unsigned int width, CJString* line, bool breakWords);
    uint32_t                NumStringsIfWrapped(const char* text, unsigned int width);
    CJString                InsertNewLineCharsToWrapToBuffer(const CJString& text, unsigned int width);
    CJString                InsertNewLineCharsToWrapToBuffer(const char* text, unsigned int width);
    int                     GetNumLinesWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                          CJustification firstJustification, unsigned int firstLeft,
                                                          unsigned int firstRight, CJustification otherJustification,
                                                          unsigned int otherLeft, unsigned int otherRight,
                                                          unsigned int* maxRightEdge, unsigned int* lastRightEdge);
    int                     GetNumLinesWrappedWithMargins(const char* text, unsigned int width, int spacing,
                                                          CJustification firstJustification, unsigned int firstLeft,
                                                          unsigned int firstRight, CJustification otherJustification,
                                                          unsigned int otherLeft, unsigned int otherRight,
                                                          unsigned int* maxRightEdge, unsigned int* lastRightEdge);
    // The four results of one multi-paragraph margin wrap (the arguments of
    // PrintMultiLineWrappedWithMargins), cached for the last query asked.
    int                     GetHeightMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                                 CJustification firstJustification, unsigned int firstLeft,
                                                                 unsigned int firstRight, CJustification otherJustification,
                                                                 unsigned int otherLeft, unsigned int otherRight);
    int                     GetHeightMultiLineWrappedWithMargins(const char* text, unsigned int width, int spacing,
                                                                 CJustification firstJustification, unsigned int firstLeft,
                                                                 unsigned int firstRight, CJustification otherJustification,
                                                                 unsigned int otherLeft, unsigned int otherRight);
    uint32_t                GetNumLinesMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                                   CJustification firstJustification, unsigned int firstLeft,
                                                                   unsigned int firstRight, CJustification otherJustification,
                                                                   unsigned int otherLeft, unsigned int otherRight);
    uint32_t                GetNumLinesMultiLineWrappedWithMargins(const char* text, unsigned int width, int spacing,
                                                                   CJustification firstJustification, unsigned int firstLeft,
                                                                   unsigned int firstRight, CJustification otherJustification,
                                                                   unsigned int otherLeft, unsigned int otherRight);
    uint32_t                GetMaxWidthMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                                   CJustification firstJustification, unsigned int firstLeft,
                                                                   unsigned int firstRight, CJustification otherJustification,
                                                                   unsigned int otherLeft, unsigned int otherRight);
    uint32_t                GetMaxWidthMultiLineWrappedWithMargins(const char* text, unsigned int width, int spacing,
                                                                   CJustification firstJustification, unsigned int firstLeft,
                                                                   unsigned int firstRight, CJustification otherJustification,
                                                                   unsigned int otherLeft, unsigned int otherRight);
    uint32_t                GetLastLineWidthMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                                        CJustification firstJustification, unsigned int firstLeft,
                                                                        unsigned int firstRight, CJustification otherJustification,
                                                                        unsigned int otherLeft, unsigned int otherRight);
    uint32_t                GetLastLineWidthMultiLineWrappedWithMargins(const char* text, unsigned int width, int spacing,
                                                                        CJustification firstJustification, unsigned int firstLeft,
                                                                        unsigned int firstRight, CJustification otherJustification,
                                                                        unsigned int otherLeft, unsigned int otherRight);
    uint32_t                GetWrapCacheMisses() const  { return m_WrapCacheMisses; }

    // Settings. The setters of face, size and capitals flush every glyph.
    unsigned int            SetTrueTypeIndex(unsigned int index);
    float                   SetPointSize(float size);
    bool                    SetGeneratedAllCaps(bool on);
    unsigned int            EditorSetBlitTypeIndex(unsigned int index);
    void                    SetBlitType(CBlitType* blitType)    { m_pBlitType = blitType; }
    CBlitType*              GetBlitType() const         { return m_pBlitType; }
    void                    SetGeneratedColor(const CColor& colour) { m_GeneratedColor = colour; }  // later glyphs only
    const CColor&           GetGeneratedColor() const   { return m_GeneratedColor; }
    float                   GetPointSize() const        { return m_PointSize; }
    unsigned int            GetTrueTypeIndex() const    { return m_TrueTypeFontIndex; }
    bool                    GetGeneratedAllCaps() const { return m_GenerateAllCaps; }
    // Scales from the size first scaled ("OriginalPointSize"), never cumulatively; the new size.
    float                   SetScalingFactorForOutlines(float factor);
    void                    CopySettings(const CFont* other);   // size, colour, capitals; nothing flushed
    int                     BuildFromPropertiesText(CJString* text);  // 1

protected:
    mutable uint32_t        m_HeightWithoutDecenders;   // 0: not known yet

    void                    SetGlyph(unsigned int c, CFrame* frame);    // the table grown to hold c; old glyph destroyed
    void                    FlushGlyphsAndFace();       // what CFont's FlushCachedData does

private:
    void                    GrowGlyphTable(uint32_t size);
    // The part of glyph c's frame that a print through the transparent blit can
    // change (its pixels of non-zero alpha), in the frame's coordinates; null
    // when the whole frame is to be drawn (not a plain 32-bit frame).
    const CRect*            GetInkBox(unsigned int c, const CFrame* glyph);
    bool                    WrapQueryMatches(const void* identity, const CJString& text, unsigned int width,
                                             int spacing, CJustification firstJustification, unsigned int firstLeft,
                                             unsigned int firstRight, CJustification otherJustification,
                                             unsigned int otherLeft, unsigned int otherRight) const;
    void                    RunWrapQuery(const void* identity, const CJString& text, unsigned int width, int spacing,
                                         CJustification firstJustification, unsigned int firstLeft,
                                         unsigned int firstRight, CJustification otherJustification,
                                         unsigned int otherLeft, unsigned int otherRight);
    int                     WrapLines(CFrameInterface* surface, int x, int y, const CJString& text, unsigned int width,
                                      unsigned int indent, unsigned int indentedLines, int spacing,
                                      CJustification justification);
    int                     WrapParagraph(CFrameInterface* surface, int x, int* y, const CJString& text,
                                          unsigned int width, int spacing, CJustification firstJustification,
                                          unsigned int firstLeft, unsigned int firstRight,
                                          CJustification otherJustification, unsigned int otherLeft,
                                          unsigned int otherRight, unsigned int* maxRightEdge,
                                          unsigned int* lastRightEdge);
    int                     JustifiedLeft(int x, uint32_t width, CJustification justification) const;

    CFreeTypeFontFace*      m_pFace;                    // owned; null until a glyph is made
    uint32_t                m_GlyphGeneration;          // from sm_NextGlyphGeneration
    static uint32_t         sm_NextGlyphGeneration;
    CFrame**                m_ppGlyphs;                 // owned with the frames; entry c is code c
    CGlyphInk*              m_pInk;                     // m_GlyphTableSize entries, found on first print
    uint32_t                m_GlyphTableSize;
    CBlitType*              m_pBlitType;
    unsigned int            m_BlitTypeIndex;            // "Blit Type"
    float                   m_PointSize;                // "Point Size"
    unsigned int            m_TrueTypeFontIndex;        // "Font Family"
    bool                    m_GenerateAllCaps;          // "Generate All Caps"
    uint32_t                m_Underline;
    CColor                  m_GeneratedColor;           // "Generated Color"

    // The last multi-paragraph margin-wrap query and its results.
    const void*             m_pWrapQueryText;           // identity of the text asked about
    CJString                m_WrapQueryCopy;
    uint32_t                m_WrapQueryWidth;
    int32_t                 m_WrapQuerySpacing;
    CJustification          m_WrapQueryFirstJustification;
    uint32_t                m_WrapQueryFirstLeft;
    uint32_t                m_WrapQueryFirstRight;
    CJustification          m_WrapQueryOtherJustification;
    uint32_t                m_WrapQueryOtherLeft;
    uint32_t                m_WrapQueryOtherRight;
    int32_t                 m_WrappedHeight;
    uint32_t                m_WrappedLineCount;
    uint32_t                m_WrappedMaxRightEdge;
    uint32_t                m_WrappedLastRightEdge;
    uint32_t                m_WrapCacheMisses;          // recomputations, for tests and benchmarks
};
