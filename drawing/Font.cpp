/*
 * Renders and measures text using glyph frames that are built on first use and then cached.
 * GetFrame is the only way into the glyph table. On a miss it opens the TrueType face for the
 * chosen family and point size, generates a 32-bit frame in the generated colour, and runs it
 * through a shared filter chain that converts its depth and run-length encodes it. Measuring,
 * printing and every wrapping path read glyphs through GetFrame, and WrapToBuffer alone decides
 * how many characters fit on a line; WrapLines, WrapParagraph and the counting helpers call it
 * again and again on the remaining text. The family, size and all-caps setters flush glyphs, ink
 * boxes and the face so they are rebuilt lazily, while a one-entry wrap query cache keeps the last
 * multi-paragraph measurement, keyed by text identity, a copy of the text and every layout
 * argument.
 */
#include "drawing/Font.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/FileBuf.h"
#include "foundation/FileList.h"
#include "foundation/VirtualArray.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "images/FreeTypeFontFace.h"
#include "images/ColorProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/ListProperty.h"
#include "objects/ObjectStream.h"

// Maps each justification value to its display name for the property editor; the last row has null
// names and closes the table.
const CCodeStringTable JustificationTable[] = {
    { kJustifyLeft,     "Justify Left",     nullptr },
    { kJustifyCenter,   "Justify Center",   nullptr },
    { kJustifyRight,    "Justify Right",    nullptr },
    { 3,                nullptr,            nullptr },
};
CCodeTableList JustificationList(JustificationTable);

// A glyph's ink box, true while the frame it was found in is the glyph and
// its pixels are unchanged.
struct CGlyphInk {
    // The glyph pointer the box was measured from; a different pointer in the same slot forces a
    // rescan.
    const CFrame*   m_pFrame = nullptr;
    // The frame's data generation at measuring time, so pixels edited in place also force a
    // rescan.
    uint32_t        m_DataGeneration = 0;
    // When true, GetInkBox returns null: the frame is run-length encoded, not 32-bit, or has no
    // buffer, so no scan is done.
    bool            m_Whole = true;                     // draw the whole frame
    // Ink bounds in frame pixels, shifted by the frame's upper-left offset and clipped to its
    // clipping rect; all zero when nothing is inked.
    CRect           m_Box;
};

namespace {

// Codes below kFirstPrintable get no glyph from GetCharacter, GetWidth(c) or Print.
// kLargestCharacter caps the glyph table at 65536 slots, and every font starts with
// kInitialGlyphTableSize slots.
enum : uint32_t { kFirstPrintable = 20, kInitialGlyphTableSize = 256, kLargestCharacter = 0xFFFF };

// The characters of a string in either form, read without a length count per access.
class CTextView {
public:
    // Keeps the pointer the string hands out for its own form and leaves the other null, so the
    // string should outlive the view and stay unchanged while it is read.
    explicit CTextView(const CJString& text)
        : m_p8(text.IsUnicode() ? nullptr : text.GetCharPtr()),
          m_p16(text.IsUnicode() ? text.GetUnicodePtr() : nullptr), m_Length(text.GetLen()) {}

    uint32_t        GetLength() const                   { return m_Length; }
    // Bytes are widened through unsigned char, so 8-bit codes 128 to 255 stay positive and index
    // the same glyph slots as their 16-bit equals; there is no bounds check.
    unsigned int    operator[](uint32_t i) const        { return m_p16 ? m_p16[i] : static_cast<unsigned char>(m_p8[i]); }
    // Returns the index of the first line feed at or after from, or the length if there is none.
    // For "ab\ncd", from 0 gives 2 and from 3 gives 5.
    uint32_t        FindLineFeed(uint32_t from) const {
        while (from < m_Length && (*this)[from] != '\n')
            ++from;
        return from;
    }

private:
    const char*             m_p8;
    const unsigned short*   m_p16;
    uint32_t                m_Length;
};

// characters [start, start + count) of text appended to out.
void AppendPart(CJString* out, const CJString& text, uint32_t start, uint32_t count) {
    // A zero count leaves out untouched; start + count must lie within text.
    if (!count)
        return;
    if (text.IsUnicode())
        out->Concatenate(text.GetUnicodePtr() + start, count);
    else
        out->Concatenate(text.GetCharPtr() + start, count);
}

// Same copy as AppendPart, but into a fresh string, for passing one line or paragraph by value.
CJString Part(const CJString& text, uint32_t start, uint32_t count) {
    CJString part;
    AppendPart(&part, text, start, count);
    return part;
}

// The blit types register on first use, so a font read before the screen exists finds its entry.
CVirtualArray* GetFontBlitTypeList() {
    // Called every time the list is asked for, so the registration must tolerate repeated calls.
    RegisterAllBlitters();
    return CBlitTypeList::Instance();
}

// "Font Family": the TrueType list, found the first time a font needs it.
class CTrueTypeFontListProperty : public CListProperty {
public:
    CTrueTypeFontListProperty(const char* name, unsigned offset, unsigned size, CSetter setter)
        : CListProperty(name, offset, size, nullptr, CFreeTypeFontFace::GetTrueTypeFontList(), CProperty::kEditable,
                        "!default.ttf", setter, false) {
        // Only the file name is stored rather than a full path; the default entry is
        // "!default.ttf".
        m_FileNameOnly = true;
    }
    // Used only by Clone, so each copy keeps the overridden GetList.
    explicit CTrueTypeFontListProperty(const CTrueTypeFontListProperty* other) : CListProperty(other) {}

    CProperty*      Clone() const override                  { return new CTrueTypeFontListProperty(this); }
    // Builds the TrueType list before returning it, so an editor asking for choices sees filled
    // entries even if no face has been opened yet.
    CVirtualArray*  GetList(const CInstanceData*) const override {
        CFreeTypeFontFace::BuildTrueTypeFontList();
        return CFreeTypeFontFace::GetTrueTypeFontList();
    }
};

typedef CTemplateValueProperty<float> CFloatProperty;

// Present only on fonts whose size has been scaled: the size first scaled from.
CFloatProperty* GetOriginalPointSizeProperty() {
    // Created once on first call and registered on CFont with one slot; it accepts 0 to 200
    // points, a wider range than "Point Size".
    static CFloatProperty* s_Property = [] {
        CFloatProperty* property = new CFloatProperty("OriginalPointSize", "Points", 0, sizeof(float), nullptr,
                                                      CProperty::kEditable, 12.0f, nullptr, 0.0f, 200.0f, 1.0f);
        property->RegisterForUseOn(CFont::SGetClassInfo(), 1);
        return property;
    }();
    return s_Property;
}

// A static instance whose constructor registers the property during static initialisation, before
// any font can be read from a stream.
struct CRegisterOriginalPointSize {
    CRegisterOriginalPointSize() { GetOriginalPointSizeProperty(); }
} s_RegisterOriginalPointSize;

// Glyphs end at the default graphic depth, run-length encoded: printing is then
// only run-length blits. The chain is remade when the default depth changes.
CFrameFilter* GetGlyphFilterChain() {
    // s_Depth starts at 0, so the first call builds the chain. Later calls rebuild it only when
    // the default depth differs; glyphs cached earlier keep the depth they were filtered to.
    static CFrameFilter s_Chain;
    static uint32_t s_Depth = 0;
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    if (s_Depth != depth) {
        s_Chain.RemoveAll();
        // Order matters: the depth change runs before run-length encoding, so the encoding is done
        // at the final depth.
        s_Chain.Add(CFrameFilter::kChangeBitDepth);
        s_Chain.Add(CFrameFilter::kRLE);
        s_Depth = depth;
    }
    return &s_Chain;
}

} // namespace

// Counts code units above 31. For example "a\tb\n" gives 2. Print multiplies this by the fixed
// advance to get the width of fixed-cell text.
uint32_t StrLenOfVisibleChars(const CJString& text) {
    const CTextView view(text);
    uint32_t count = 0;
    for (uint32_t i = 0; i < view.GetLength(); ++i)
        if (view[i] > 31)
            ++count;
    return count;
}

// ---------------------------------------------------------------------------
// CFont

DEFINE_CLASS_INFO(CFont, CObject, 13.0f, false)
void CFont::AddProperties() {
    // Each property writes its field by offset and calls its setter. Family, point size and all
    // caps go through setters that flush the glyph cache, so a changed value never draws with
    // stale glyphs.
    AddProperty2(new CTrueTypeFontListProperty("Font Family", offsetof(CFont, m_TrueTypeFontIndex), sizeof(unsigned int),
                                               static_cast<CListPropertyABC::CSetter>(&CFont::SetTrueTypeIndex)),
                 __FILE__, __LINE__);
    AddProperty2(new CListProperty("Blit Type", offsetof(CFont, m_BlitTypeIndex), sizeof(unsigned int), nullptr,
                                   GetFontBlitTypeList(), CProperty::kEditable, "Transparent Mask",
                                   static_cast<CListPropertyABC::CSetter>(&CFont::EditorSetBlitTypeIndex), false),
                 __FILE__, __LINE__);
    // Opaque white by default. The alpha is editable, but GetFrame generates with alpha 255.
    CColorProperty* colour = new CColorProperty("Generated Color", offsetof(CFont, m_GeneratedColor), sizeof(CColor),
                                                nullptr, CProperty::kEditable, 255, 255, 255, 255, nullptr);
    colour->SetIncludeAlpha(true);
    AddProperty2(colour, __FILE__, __LINE__);
    // Editor range is 3 to 72 points; SetScalingFactorForOutlines writes m_PointSize directly and
    // is not held to this range.
    AddProperty2(new CFloatProperty("Point Size", offsetof(CFont, m_PointSize), sizeof(float), nullptr,
                                    CProperty::kEditable, 12.0f,
                                    static_cast<CFloatProperty::CSetter>(&CFont::SetPointSize), 3.0f, 72.0f, 1.0f),
                 __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Generate All Caps", offsetof(CFont, m_GenerateAllCaps), sizeof(bool), nullptr,
                                   CProperty::kEditable, false,
                                   static_cast<CBoolProperty::CSetter>(&CFont::SetGeneratedAllCaps)),
                 __FILE__, __LINE__);
}

// The setters the property defaults run may flush, so the cached state is
// empty before InitProperties.
uint32_t CFont::sm_NextGlyphGeneration = 0;

// The glyph table is still null and of size 0 here, so any flush run by InitProperties loops over
// nothing.
CFont::CFont()
    : m_HeightWithoutDecenders(0), m_pFace(nullptr), m_GlyphGeneration(++sm_NextGlyphGeneration),
      m_ppGlyphs(nullptr), m_pInk(nullptr), m_GlyphTableSize(0),
      m_pBlitType(&BlitTrans), m_BlitTypeIndex(0), m_PointSize(12.0f), m_TrueTypeFontIndex(0),
      m_GenerateAllCaps(false), m_Underline(0), m_GeneratedColor(255, 255, 255, 255), m_pWrapQueryText(nullptr),
      m_WrapQueryWidth(0), m_WrapQuerySpacing(0), m_WrapQueryFirstJustification(kJustifyLeft),
      m_WrapQueryFirstLeft(0), m_WrapQueryFirstRight(0), m_WrapQueryOtherJustification(kJustifyLeft),
      m_WrapQueryOtherLeft(0), m_WrapQueryOtherRight(0), m_WrappedHeight(0), m_WrappedLineCount(0),
      m_WrappedMaxRightEdge(0), m_WrappedLastRightEdge(0), m_WrapCacheMisses(0) {
    // Runs the property defaults and their setters before the glyph table exists.
    InitProperties();
    // Only now gets the 256 empty slots that GetFrame and GetInkBox index.
    GrowGlyphTable(kInitialGlyphTableSize);
    m_HeightWithoutDecenders = 0;
    // After InitProperties, the transparent blit is the one in use whatever m_BlitTypeIndex holds,
    // until EditorSetBlitTypeIndex runs again.
    m_pBlitType = &BlitTrans;
    m_Underline = 0;
}

CFont::~CFont() {
    // Frees every glyph and the face while the arrays still exist, then the arrays themselves go.
    FlushGlyphsAndFace();
    delete[] m_ppGlyphs;
    m_ppGlyphs = nullptr;
    delete[] m_pInk;
    m_pInk = nullptr;
    m_GlyphTableSize = 0;
    FreeProperties();
}

void CFont::NewCustomEditor(CObjectEditor* editor) {
    // The font editor's preview renders its own glyphs; the face is opened again on demand.
    delete m_pFace;
    // Only the face is dropped. Cached glyph frames stay, and the next glyph miss in GetFrame
    // opens a new face.
    m_pFace = nullptr;
    CObject::NewCustomEditor(editor);                   // the font editor's page
}

// Only grows, and grows to exactly size: a request for code 300 on a 256-slot table makes 301
// slots. New slots are null and hold default ink records. Frame pointers move to the new array and
// are not deleted with the old one.
void CFont::GrowGlyphTable(uint32_t size) {
    if (size <= m_GlyphTableSize)
        return;
    CFrame** table = new CFrame*[size]();
    if (m_ppGlyphs)
        memcpy(table, m_ppGlyphs, sizeof(CFrame*) * m_GlyphTableSize);
    delete[] m_ppGlyphs;
    m_ppGlyphs = table;
    CGlyphInk* ink = new CGlyphInk[size];
    for (uint32_t i = 0; i < m_GlyphTableSize; ++i)
        ink[i] = m_pInk[i];
    delete[] m_pInk;
    m_pInk = ink;
    m_GlyphTableSize = size;
}

// Takes ownership of frame and deletes any frame it replaces. A code above 0xFFFF returns at once
// and leaves frame with the caller. The frame is stored as given, without the glyph filter chain.
void CFont::SetGlyph(unsigned int c, CFrame* frame) {
    if (c > kLargestCharacter)
        return;
    GrowGlyphTable(c + 1);
    delete m_ppGlyphs[c];
    m_ppGlyphs[c] = frame;
    m_pInk[c] = CGlyphInk();
    // A fresh number from the shared counter marks that the glyph set changed.
    m_GlyphGeneration = ++sm_NextGlyphGeneration;
}

CFrame* CFont::GetFrame(unsigned int c) {
    // All caps maps only codes below 256 through toupper, so 'a' and 'A' share slot 65; GetInkBox
    // uses the same mapping so the two stay in step.
    if (m_GenerateAllCaps && c < 256)
        c = unsigned(toupper(int(c)));
    if (c > kLargestCharacter)
        return nullptr;
    GrowGlyphTable(c + 1);
    // A cached glyph is returned as is, so a later change to colour or size shows only after a
    // flush.
    if (m_ppGlyphs[c])
        return m_ppGlyphs[c];

    CFrame* frame = new CFrame;
    m_GeneratedColor.SetCommon(m_GeneratedColor.GetRed(), m_GeneratedColor.GetGreen(), m_GeneratedColor.GetBlue(), 255);
    // The face opens on the first glyph miss with the current family and point size. An
    // out-of-range family index opens it by the name "", e.g. index 5 in a 3-item list.
    if (!m_pFace) {
        const CFileNameArray* list = CFreeTypeFontFace::GetTrueTypeFontList();
        const char* name = m_TrueTypeFontIndex < list->GetNumItems() ? list->GetFileNameCharPtr(m_TrueTypeFontIndex) : "";
        m_pFace = CFreeTypeFontFace::New(name, m_PointSize);
    }
    // The cast is lossless because codes above 0xFFFF were rejected above.
    if (!m_pFace->Generate32BitCharFrame(frame, static_cast<unsigned short>(c), m_GeneratedColor)) {
        // Asked of the face again next time: a missing glyph is not remembered.
        delete frame;
        return nullptr;
    }
    // The stored frame is the filtered one, so later users see the converted, run-length encoded
    // glyph.
    m_ppGlyphs[c] = frame;
    GetGlyphFilterChain()->Filter(frame);
    return frame;
}

// Resets the cached cap height and clears every glyph and ink record, but keeps the table size. A
// new glyph generation makes any holder of the old number see a change.
void CFont::FlushGlyphsAndFace() {
    m_HeightWithoutDecenders = 0;
    m_GlyphGeneration = ++sm_NextGlyphGeneration;
    delete m_pFace;
    m_pFace = nullptr;
    for (uint32_t i = 0; i < m_GlyphTableSize; ++i) {
        delete m_ppGlyphs[i];
        m_ppGlyphs[i] = nullptr;
        m_pInk[i] = CGlyphInk();
    }
}

// Only glyphs, ink boxes, the face and the cap height are cleared; the m_Wrapped* results from
// RunWrapQuery are left as they were.
void CFont::FlushCachedData() {
    FlushGlyphsAndFace();
}

// Returns null to mean "blit the whole frame", and also for a code past the table. glyph must not
// be null. The box is rescanned only when the slot's frame pointer or data generation changed
// since the last scan.
const CRect* CFont::GetInkBox(unsigned int c, const CFrame* glyph) {
    if (m_GenerateAllCaps && c < 256)
        c = unsigned(toupper(int(c)));
    if (c >= m_GlyphTableSize)
        return nullptr;
    CGlyphInk& ink = m_pInk[c];
    if (ink.m_pFrame != glyph || ink.m_DataGeneration != glyph->GetDataGeneration()) {
        ink.m_pFrame = glyph;
        ink.m_DataGeneration = glyph->GetDataGeneration();
        ink.m_Whole = glyph->IsRunLength() || glyph->GetBitDepth() != 32 || !glyph->GetBuffer();
        if (!ink.m_Whole) {
            const int32_t width = int32_t(glyph->GetWidth()), height = int32_t(glyph->GetHeight());
            int32_t left = width, top = height, right = 0, bottom = 0;
            for (int32_t y = 0; y < height; ++y) {
                // The Y table gives each row's first pixel index, so times 4 gives its byte
                // offset; byte 3 of each pixel is alpha.
                const uint8_t* row = glyph->GetBuffer() + size_t(glyph->GetYTable()[y]) * 4;
                for (int32_t x = 0; x < width; ++x)
                    if (row[4 * x + 3] != 0) {
                        left = x < left ? x : left;
                        right = x + 1 > right ? x + 1 : right;
                        top = y < top ? y : top;
                        bottom = y + 1;
                    }
            }
            // No inked pixel leaves left at width and right at 0, which becomes the empty box
            // Print uses to skip drawing.
            if (left >= right)
                left = top = right = bottom = 0;
            ink.m_Box.SetRect(left, top, right, bottom);
            ink.m_Box.OffsetRect(glyph->GetUpperLeftOffsetX(), glyph->GetUpperLeftOffsetY());
            CRect clip;
            glyph->GetClippingRect(&clip);
            // A box wholly outside the clipping rect becomes empty as well.
            if (!CFrameInterface::ClipRect(&clip, &ink.m_Box))
                ink.m_Box.SetRect(0, 0, 0, 0);
        }
    }
    return ink.m_Whole ? nullptr : &ink.m_Box;
}

CFrame* CFont::GetCharacter(unsigned int c) {
    // Control codes below 20 give null without opening a face.
    return c < kFirstPrintable ? nullptr : GetFrame(c);
}

// ---------------------------------------------------------------------------
// Metrics

uint32_t CFont::GetHeight() const {
    // The nominal height from the point size alone, rounded up: 12.5 points gives 13, whatever the
    // glyphs measure.
    return uint32_t(ceilf(m_PointSize));
}

// Zero means not yet known, and FlushGlyphsAndFace resets it to zero. The member is written from
// this const method.
uint32_t CFont::GetHeightWithoutDecenders() const {
    if (!m_HeightWithoutDecenders) {
        CFont* self = const_cast<CFont*>(this);
        // Loading 'A' makes sure a face is open, so the ascender height can be read from it. A
        // zero ascender means the work is repeated on every call.
        self->GetFrame(static_cast<unsigned int>('A'));
        if (!m_HeightWithoutDecenders && m_pFace)
            m_HeightWithoutDecenders = uint32_t(m_pFace->GetAscenderHeight());
    }
    return m_HeightWithoutDecenders;
}

// Adds the upper-left Y offset of the cached glyph with the lowest code. For example a height of
// 10 and an offset of -2 give 8. Which glyph that is depends on what has been cached, such as a
// space (32) before 'A' (65).
int32_t CFont::GetHeightBetweenBottomAndTopLine() const {
    const int32_t height = int32_t(GetHeightWithoutDecenders());
    for (uint32_t i = 0; i < m_GlyphTableSize; ++i)
        if (m_ppGlyphs[i])
            return height + m_ppGlyphs[i]->GetUpperLeftOffsetY();
    return height;
}

// The lowest inked row over all glyphs of text, measured from each glyph's own top. Empty text, or
// text that is all control codes, gives 0, and a negative bottom never wins.
uint32_t CFont::GetHeight(const CJString& text) {
    const CTextView view(text);
    uint32_t bottom = 0;
    for (uint32_t i = 0; i < view.GetLength(); ++i) {
        CFrame* glyph = GetCharacter(view[i]);
        if (!glyph)
            continue;
        // The scan takes pixel coordinates only with the offset at (0, 0).
        const int offsetX = glyph->GetUpperLeftOffsetX(), offsetY = glyph->GetUpperLeftOffsetY();
        glyph->SetUpperLeftOffset(0, 0);
        CRect ink;
        glyph->GetNot0Rect(&ink);
        // The offset is put back so the cached glyph draws as before.
        glyph->SetUpperLeftOffset(offsetX, offsetY);
        if (ink.bottom > int32_t(bottom))
            bottom = uint32_t(ink.bottom);
    }
    return bottom;
}

uint32_t CFont::GetHeight(const char* text) {
    return GetHeight(CJString(text));
}

int32_t CFont::GetHeightMultiLine(const CJString& text, int spacing) {
    // The pitch is counted once per line, including after the last: a line height of 14 with
    // spacing 2 over 3 lines gives 48.
    return (GetHeightBetweenBottomAndTopLine() + spacing) * int32_t(text.GetNumberOfLinesInString());
}

int32_t CFont::GetHeightMultiLine(const char* text, int spacing) {
    return GetHeightMultiLine(CJString(text), spacing);
}

uint32_t CFont::GetWidth(unsigned int c) {
    // Control codes add no width and open no face.
    if (c < kFirstPrintable)
        return 0;
    const CFrame* glyph = GetFrame(c);
    return glyph ? glyph->GetWidth() : 0;
}

uint32_t CFont::GetWidth(const char* text, uint32_t n) {
    uint32_t width = 0;
    // Stops at n characters or at the first NUL, whichever comes first.
    for (uint32_t i = 0; i < n && text[i]; ++i)
        width += GetWidth(static_cast<unsigned int>(static_cast<unsigned char>(text[i])));
    return width;
}

uint32_t CFont::GetWidth(const unsigned short* text, uint32_t n) {
    uint32_t width = 0;
    for (uint32_t i = 0; i < n && text[i]; ++i)
        width += GetWidth(static_cast<unsigned int>(text[i]));
    return width;
}

uint32_t CFont::GetWidth(const CJString& text, uint32_t n) {
    return text.IsUnicode() ? GetWidth(text.GetUnicodePtr(), n) : GetWidth(text.GetCharPtr(), n);
}

// The widest '\n'-separated line. Empty text is one line of width 0, and a trailing line feed adds
// a final empty line.
uint32_t CFont::GetWidthMultiLine(const CJString& text) {
    const CTextView view(text);
    uint32_t widest = 0;
    for (uint32_t start = 0;;) {
        const uint32_t end = view.FindLineFeed(start);
        const uint32_t width = GetWidth(Part(text, start, end - start));
        if (width > widest)
            widest = width;
        if (end >= view.GetLength())
            return widest;
        start = end + 1;
    }
}

uint32_t CFont::GetWidthMultiLine(const char* text) {
    return GetWidthMultiLine(CJString(text));
}

// ---------------------------------------------------------------------------
// Printing

int CFont::JustifiedLeft(int x, uint32_t width, CJustification justification) const {
    // Gives the left edge for an anchor x. Centring halves the width, rounding down: width 7 at x
    // 100 gives 97, and right justification gives 93.
    switch (justification) {
    case kJustifyCenter:    return x - int(width >> 1);
    case kJustifyRight:     return x - int(width);
    default:                return x;
    }
}

void CFont::Print(CFrameInterface* surface, int x, int y, const CJString& text, CJustification justification,
                  unsigned int fixedAdvanceChar) {
    if (!surface)
        return;
    // With a fixed-advance character, each visible character takes that character's width; the
    // total is the advance times StrLenOfVisibleChars.
    const uint32_t fixedAdvance = fixedAdvanceChar ? GetWidth(fixedAdvanceChar) : 0;
    const uint32_t width = fixedAdvance ? fixedAdvance * StrLenOfVisibleChars(text) : GetWidth(text);
    const int left = JustifiedLeft(x, width, justification);
    // An empty text draws no underline at all rather than a one-pixel stub.
    if (m_Underline && width) {
        // The underline is drawn in white one nominal height below y, across the whole measured
        // width.
        const int underlineY = y + int(GetHeight());
        surface->Line(left, underlineY, left + int(width), underlineY, CColor(255, 255, 255, 255));
    }
    // The transparent blit leaves a 32-bit surface as it was where a glyph's
    // alpha is 0, so only each glyph's inked part is blitted.
    const bool inkOnly = m_pBlitType == &BlitTrans && surface->GetBitDepth() == 32;
    const CTextView view(text);
    int penX = left;
    for (uint32_t i = 0; i < view.GetLength(); ++i) {
        const unsigned int c = view[i];
        // In 8-bit text a control code is still passed to GetFrame, which may cache a glyph for
        // it, but it is never drawn and never advances the pen; in Unicode text it is skipped
        // outright.
        if (c < kFirstPrintable) {
            if (!text.IsUnicode())
                GetFrame(c);
            continue;
        }
        CFrame* glyph = GetFrame(c);
        const int glyphWidth = glyph ? int(glyph->GetWidth()) : 0;
        if (glyph) {
            // A narrower glyph is centred in its fixed cell, the halving rounding toward zero.
            const int at = fixedAdvance ? penX + (int(fixedAdvance) - glyphWidth) / 2 : penX;
            const CRect* ink = inkOnly ? GetInkBox(c, glyph) : nullptr;
            // An empty ink box, as for a space, draws nothing; otherwise only the inked rectangle
            // is copied, placed at the same spot relative to (at, y).
            if (!ink) {
                surface->Blit(glyph, at, y, m_pBlitType);
            } else if (ink->right > ink->left) {
                CRect source = *ink, destination = *ink;
                destination.OffsetRect(at, y);
                surface->Blit(glyph, &source, &destination, m_pBlitType);
            }
        }
        // A glyph that could not be made advances nothing, unless the advance is fixed.
        penX += fixedAdvance ? int(fixedAdvance) : glyphWidth;
    }
}

void CFont::Print(CFrameInterface* surface, int x, int y, const char* text, CJustification justification,
                  unsigned int fixedAdvanceChar) {
    Print(surface, x, y, CJString(text), justification, fixedAdvanceChar);
}

void CFont::Print(CFrameInterface* surface, int x, int y, int value, CJustification justification) {
    CJString text;
    // Printed as a base-10 integer with no fixed advance.
    text.Itoa(value, 10);
    Print(surface, x, y, text, justification, 0);
}

// Prints each '\n'-separated line one pitch lower and returns the number of lines printed. A
// trailing line feed adds no empty line: "a\n" is 1 line and "a\n\nb" is 3. Empty text prints
// nothing, and *yAfter is then y.
int CFont::PrintMultiLine(CFrameInterface* surface, int x, int y, const CJString& text, int spacing,
                          CJustification justification, int* yAfter) {
    const CTextView view(text);
    const int pitch = GetHeightBetweenBottomAndTopLine() + spacing;
    int lines = 0;
    for (uint32_t start = 0; start < view.GetLength();) {
        const uint32_t end = view.FindLineFeed(start);
        Print(surface, x, y, Part(text, start, end - start), justification, 0);
        y += pitch;
        ++lines;
        start = end + 1;
    }
    if (yAfter)
        *yAfter = y;
    return lines;
}

int CFont::PrintWrap(CFrameInterface* surface, int x, int y, const CJString& text, unsigned int width, int spacing,
                     CJustification justification) {
    // Returns the total height used, not a line count.
    return WrapLines(surface, x, y, text, width, 0, 0, spacing, justification);
}

int CFont::PrintWrapIndented(CFrameInterface* surface, int x, int y, const char* text, unsigned int width,
                             unsigned int indent, unsigned int indentedLines, int spacing,
                             CJustification justification) {
    return WrapLines(surface, x, y, CJString(text), width, indent, indentedLines, spacing, justification);
}

// Each line first skips leading spaces, then takes as much of the rest as fits in width minus the
// indent, cutting a word if it must. Returns lines times pitch. A null surface only measures. An
// indent of at least the width leaves no room, so nothing fits and 0 comes back.
int CFont::WrapLines(CFrameInterface* surface, int x, int y, const CJString& text, unsigned int width,
                     unsigned int indent, unsigned int indentedLines, int spacing, CJustification justification) {
    const CTextView view(text);
    const int pitch = GetHeightBetweenBottomAndTopLine() + spacing;
    int offset = 0;
    for (uint32_t start = 0;;) {
        while (start < view.GetLength() && view[start] == ' ')
            ++start;
        const CJString rest = text.Mid(start);
        CJString line;
        const uint32_t available = indent < width ? width - indent : 0;
        const uint32_t consumed = WrapToBuffer(&rest, available, &line, true);
        if (!consumed)
            return offset;
        if (surface)
            Print(surface, x + int(indent), y + offset, line, justification, 0);
        offset += pitch;
        start += consumed;
        // indentedLines 0 keeps the indent for every line.
        if (indentedLines && --indentedLines == 0)
            indent = 0;
    }
}

// Wraps one paragraph: the first line uses the first margins and justification, every later line
// the other ones. Returns the line count and moves *y down by that many pitches. *maxRightEdge
// only ever grows, so the caller must set it first; *lastRightEdge ends as the last line's edge.
int CFont::WrapParagraph(CFrameInterface* surface, int x, int* y, const CJString& text, unsigned int width,
                         int spacing, CJustification firstJustification, unsigned int firstLeft,
                         unsigned int firstRight, CJustification otherJustification, unsigned int otherLeft,
                         unsigned int otherRight, unsigned int* maxRightEdge, unsigned int* lastRightEdge) {
    const uint32_t firstAvailable = width - (firstLeft + firstRight);
    const uint32_t otherAvailable = width - (otherLeft + otherRight);
    const int pitch = GetHeightBetweenBottomAndTopLine() + spacing;
    const CTextView view(text);
    CJustification justification = firstJustification;
    uint32_t left = firstLeft, available = firstAvailable, edge = 0;
    int lines = 0, offset = 0;
    for (uint32_t start = 0;;) {
        while (start < view.GetLength() && view[start] == ' ')
            ++start;
        const CJString rest = text.Mid(start);
        CJString line;
        // Words are cut only when this line is at least as wide as later lines. A narrower first
        // line whose first word does not fit is left empty, so the word moves to the next line.
        const uint32_t consumed = WrapToBuffer(&rest, available, &line, available >= otherAvailable);
        if (consumed) {
            int lineX = x + int(left);
            // The anchor moves to the centre or right end of the available span, and Print then
            // justifies about it. With left 10 and available 200, centring anchors at x + 110.
            if (justification == kJustifyCenter)
                lineX += int(available / 2);
            else if (justification == kJustifyRight)
                lineX += int(available);
            if (surface)
                Print(surface, lineX, *y + offset, line, justification, 0);
            if (maxRightEdge || lastRightEdge) {
                const uint32_t lineWidth = GetWidth(line);
                edge = justification == kJustifyCenter  ? left + (available + lineWidth) / 2
                       : justification == kJustifyRight ? left + available
                                                        : left + lineWidth;
            }
            start += consumed;
        } else if (available >= otherAvailable) {
            break;
        }
        // A narrower first line whose first word does not fit stays empty, and
        // passes on the edge in hand.
        if (maxRightEdge && edge > *maxRightEdge)
            *maxRightEdge = edge;
        if (lastRightEdge)
            *lastRightEdge = edge;
        ++lines;
        offset += pitch;
        justification = otherJustification;
        left = otherLeft;
        available = otherAvailable;
    }
    *y += offset;
    return lines;
}

int CFont::PrintWrappedWithMargins(CFrameInterface* surface, int x, int* y, const CJString& text, unsigned int width,
                                   int spacing, CJustification firstJustification, unsigned int firstLeft,
                                   unsigned int firstRight, CJustification otherJustification, unsigned int otherLeft,
                                   unsigned int otherRight) {
    return WrapParagraph(surface, x, y, text, width, spacing, firstJustification, firstLeft, firstRight,
                         otherJustification, otherLeft, otherRight, nullptr, nullptr);
}

// Each '\n'-separated paragraph is wrapped on its own and starts again with the first-line
// margins. y carries down from one paragraph to the next, and the result is the sum of their line
// counts.
int CFont::PrintMultiLineWrappedWithMargins(CFrameInterface* surface, int x, int y, const CJString& text,
                                            unsigned int width, int spacing, CJustification firstJustification,
                                            unsigned int firstLeft, unsigned int firstRight,
                                            CJustification otherJustification, unsigned int otherLeft,
                                            unsigned int otherRight) {
    const CTextView view(text);
    int lines = 0;
    for (uint32_t start = 0; start < view.GetLength();) {
        const uint32_t end = view.FindLineFeed(start);
        lines += WrapParagraph(surface, x, &y, Part(text, start, end - start), width, spacing, firstJustification,
                               firstLeft, firstRight, otherJustification, otherLeft, otherRight, nullptr, nullptr);
        start = end + 1;
    }
    return lines;
}

// Clears a box as wide as the text and as tall as the nominal height, from the same left edge
// Print would use.
void CFont::Erase(CFrameInterface* surface, int x, int y, const char* text, CJustification justification) {
    if (!surface)
        return;
    const uint32_t width = GetWidth(text);
    const int left = JustifiedLeft(x, width, justification);
    surface->Erase(left, y, left + int(width), y + int(GetHeight()));
}

void CFont::Erase(CFrameInterface* surface, int x, int y, int value, CJustification justification) {
    CJString text;
    text.Itoa(value, 10);
    Erase(surface, x, y, text.GetCharPtr(), justification);
}

// ---------------------------------------------------------------------------
// Wrapping helpers

uint32_t CFont::WrapToBuffer(const CJString* text, unsigned int width, CJString* line, bool breakWords) {
    const CTextView view(*text);
    const uint32_t length = view.GetLength();
    uint32_t consumed = 0, lineWidth = 0;
    while (consumed < length) {
        // A word runs to the next space or line feed, which belongs to it; a
        // final line feed adds no width, a final space does.
        uint32_t end = consumed;
        while (end < length && view[end] != ' ' && view[end] != '\n')
            ++end;
        const bool lineFeed = end < length && view[end] == '\n';
        const uint32_t wordEnd = end < length ? end + 1 : end;
        uint32_t wordWidth = 0;
        // A line feed is excluded from the word's width; any other break character is included.
        for (uint32_t i = consumed; i < (lineFeed ? end : wordEnd); ++i)
            wordWidth += GetWidth(view[i]);
        // A line stays strictly narrower than the width.
        if (lineWidth + wordWidth >= width)
            break;
        lineWidth += wordWidth;
        consumed = wordEnd;
        if (lineFeed)
            break;
    }
    // lineWidth is still 0 here. When even the first character is at least the width, 0 is
    // returned and every caller stops.
    if (!consumed && breakWords) {
        // Nothing fitted whole: the first word is cut between characters.
        uint32_t taken = 0;
        while (taken < length && view[taken] != ' ' && view[taken] != '\n') {
            const uint32_t characterWidth = GetWidth(view[taken]);
            if (lineWidth + characterWidth >= width)
                break;
            lineWidth += characterWidth;
            ++taken;
        }
        consumed = taken;
    }
    if (line) {
        AppendPart(line, *text, 0, consumed);
        line->RTrim();
    }
    return consumed;
}

// Counts the lines WrapToBuffer would produce, cutting words when needed. Unlike WrapLines, it
// does not skip leading spaces between lines.
uint32_t CFont::NumStringsIfWrapped(const char* text, unsigned int width) {
    const CJString whole(text);
    const uint32_t length = whole.GetLen();
    uint32_t lines = 0;
    for (uint32_t start = 0; start < length;) {
        const CJString rest = whole.Mid(start);
        const uint32_t consumed = WrapToBuffer(&rest, width, nullptr, true);
        if (!consumed)
            break;
        ++lines;
        start += consumed;
    }
    return lines;
}

// Returns text re-broken into lines joined by '\n', with no line feed after the last. Each chunk
// loses its trailing spaces and line feeds. For 5-pixel characters and width 40, "ab cd ef"
// becomes "ab cd\nef". Text that stops fitting ends the output there.
CJString CFont::InsertNewLineCharsToWrapToBuffer(const CJString& text, unsigned int width) {
    const uint32_t length = text.GetLen();
    CJString out;
    for (uint32_t start = 0; start < length;) {
        const CJString rest = text.Mid(start);
        const uint32_t consumed = WrapToBuffer(&rest, width, nullptr, true);
        if (!consumed)
            break;
        const CTextView view(rest);
        uint32_t kept = consumed;
        while (kept && (view[kept - 1] == ' ' || view[kept - 1] == '\n'))
            --kept;
        AppendPart(&out, rest, 0, kept);
        start += consumed;
        if (start < length)
            out += "\n";
    }
    return out;
}

CJString CFont::InsertNewLineCharsToWrapToBuffer(const char* text, unsigned int width) {
    return InsertNewLineCharsToWrapToBuffer(CJString(text), width);
}

int CFont::GetNumLinesWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                         CJustification firstJustification, unsigned int firstLeft,
                                         unsigned int firstRight, CJustification otherJustification,
                                         unsigned int otherLeft, unsigned int otherRight, unsigned int* maxRightEdge,
                                         unsigned int* lastRightEdge) {
    // Measures with no surface; the y it moves is thrown away.
    int y = 0;
    return WrapParagraph(nullptr, 0, &y, text, width, spacing, firstJustification, firstLeft, firstRight,
                         otherJustification, otherLeft, otherRight, maxRightEdge, lastRightEdge);
}

int CFont::GetNumLinesWrappedWithMargins(const char* text, unsigned int width, int spacing,
                                         CJustification firstJustification, unsigned int firstLeft,
                                         unsigned int firstRight, CJustification otherJustification,
                                         unsigned int otherLeft, unsigned int otherRight, unsigned int* maxRightEdge,
                                         unsigned int* lastRightEdge) {
    return GetNumLinesWrappedWithMargins(CJString(text), width, spacing, firstJustification, firstLeft, firstRight,
                                         otherJustification, otherLeft, otherRight, maxRightEdge, lastRightEdge);
}

// Both the identity pointer and a copy of the text must match, along with every layout argument.
bool CFont::WrapQueryMatches(const void* identity, const CJString& text, unsigned int width, int spacing,
                             CJustification firstJustification, unsigned int firstLeft, unsigned int firstRight,
                             CJustification otherJustification, unsigned int otherLeft,
                             unsigned int otherRight) const {
    return identity == m_pWrapQueryText && width == m_WrapQueryWidth && spacing == m_WrapQuerySpacing &&
           firstJustification == m_WrapQueryFirstJustification && firstLeft == m_WrapQueryFirstLeft &&
           firstRight == m_WrapQueryFirstRight && otherJustification == m_WrapQueryOtherJustification &&
           otherLeft == m_WrapQueryOtherLeft && otherRight == m_WrapQueryOtherRight &&
           // The same address may hold a changed text.
           m_WrapQueryCopy.Compare(text) == 0;
}

// Keeps a single entry: a hit returns at once, and a miss records the query, counts the miss, and
// measures again. Edges are gathered across every paragraph, so the maximum covers all lines and
// the last edge is the last line of the last paragraph. A trailing line feed adds no paragraph.
void CFont::RunWrapQuery(const void* identity, const CJString& text, unsigned int width, int spacing,
                         CJustification firstJustification, unsigned int firstLeft, unsigned int firstRight,
                         CJustification otherJustification, unsigned int otherLeft, unsigned int otherRight) {
    if (WrapQueryMatches(identity, text, width, spacing, firstJustification, firstLeft, firstRight,
                         otherJustification, otherLeft, otherRight))
        return;
    ++m_WrapCacheMisses;
    m_pWrapQueryText = identity;
    m_WrapQueryCopy = text;
    m_WrapQueryWidth = width;
    m_WrapQuerySpacing = spacing;
    m_WrapQueryFirstJustification = firstJustification;
    m_WrapQueryFirstLeft = firstLeft;
    m_WrapQueryFirstRight = firstRight;
    m_WrapQueryOtherJustification = otherJustification;
    m_WrapQueryOtherLeft = otherLeft;
    m_WrapQueryOtherRight = otherRight;

    const CTextView view(text);
    uint32_t lines = 0;
    m_WrappedMaxRightEdge = 0;
    m_WrappedLastRightEdge = 0;
    for (uint32_t start = 0; start < view.GetLength();) {
        const uint32_t end = view.FindLineFeed(start);
        lines += uint32_t(GetNumLinesWrappedWithMargins(Part(text, start, end - start), width, spacing,
                                                        firstJustification, firstLeft, firstRight, otherJustification,
                                                        otherLeft, otherRight, &m_WrappedMaxRightEdge,
                                                        &m_WrappedLastRightEdge));
        start = end + 1;
    }
    m_WrappedLineCount = lines;
    // Spacing falls only between lines: 3 lines of height 14 with spacing 2 give 46. With no lines
    // the result is minus the spacing.
    m_WrappedHeight = GetHeightBetweenBottomAndTopLine() * int32_t(lines) + spacing * (int32_t(lines) - 1);
}

// Writes a CJString and a char* overload of each getter. The first uses the string object's
// address as identity, the second the character pointer. The four getters share one cache, so
// asking the height and then the line count for the same query measures once.
#define BRIX_FONT_WRAP_QUERY(Name, Result, Field)                                                                     \
    Result CFont::Name(const CJString& text, unsigned int width, int spacing, CJustification firstJustification,     \
                       unsigned int firstLeft, unsigned int firstRight, CJustification otherJustification,           \
                       unsigned int otherLeft, unsigned int otherRight) {                                           \
        RunWrapQuery(&text, text, width, spacing, firstJustification, firstLeft, firstRight, otherJustification,     \
                     otherLeft, otherRight);                                                                        \
        return Result(Field);                                                                                        \
    }                                                                                                                \
    Result CFont::Name(const char* text, unsigned int width, int spacing, CJustification firstJustification,         \
                       unsigned int firstLeft, unsigned int firstRight, CJustification otherJustification,           \
                       unsigned int otherLeft, unsigned int otherRight) {                                           \
        RunWrapQuery(text, CJString(text), width, spacing, firstJustification, firstLeft, firstRight,               \
                     otherJustification, otherLeft, otherRight);                                                    \
        return Result(Field);                                                                                        \
    }

BRIX_FONT_WRAP_QUERY(GetHeightMultiLineWrappedWithMargins, int, m_WrappedHeight)
BRIX_FONT_WRAP_QUERY(GetNumLinesMultiLineWrappedWithMargins, uint32_t, m_WrappedLineCount)
BRIX_FONT_WRAP_QUERY(GetMaxWidthMultiLineWrappedWithMargins, uint32_t, m_WrappedMaxRightEdge)
BRIX_FONT_WRAP_QUERY(GetLastLineWidthMultiLineWrappedWithMargins, uint32_t, m_WrappedLastRightEdge)
#undef BRIX_FONT_WRAP_QUERY

// ---------------------------------------------------------------------------
// Settings

unsigned int CFont::SetTrueTypeIndex(unsigned int index) {
    // Flushes first; GetFrame then opens a face for the new index on the next glyph miss.
    // Returning the value lets the property store it.
    FlushCachedData();
    m_TrueTypeFontIndex = index;
    return index;
}

float CFont::SetPointSize(float size) {
    // No range check here: the editor property holds the value to 3 to 72, other callers are not
    // held.
    FlushCachedData();
    m_PointSize = size;
    return size;
}

bool CFont::SetGeneratedAllCaps(bool on) {
    FlushCachedData();
    m_GenerateAllCaps = on;
    return on;
}

// The index is stored even when it is out of range; only a valid one changes the blit type in use.
unsigned int CFont::EditorSetBlitTypeIndex(unsigned int index) {
    m_BlitTypeIndex = index;
    const CBlitTypeList* list = CBlitTypeList::Instance();
    // An index no blit type answers to keeps the blit type in use.
    if (index < list->GetNumItems())
        m_pBlitType = list->GetBlitType(index);
    return index;
}

// The first call records the current size as the original, and each later factor scales that
// original, so factors do not compound: original 12 with 1.5 gives 18, then 0.5 gives 6, not 9.
// The cache is flushed only when the size really changes.
float CFont::SetScalingFactorForOutlines(float factor) {
    CFloatProperty* original = GetOriginalPointSizeProperty();
    if (!original->IsOn(this))
        original->SetValue(this, m_PointSize);
    const float size = original->GetValue(this) * factor;
    if (size != m_PointSize) {
        FlushCachedData();
        m_PointSize = size;
    }
    return size;
}

void CFont::CopySettings(const CFont* other) {
    // Copies size, colour and all caps without a flush, so glyphs already cached keep their old
    // look; family and blit type are not copied.
    m_PointSize = other->m_PointSize;
    m_GeneratedColor = other->m_GeneratedColor;
    m_GenerateAllCaps = other->m_GenerateAllCaps;
}

int CFont::BuildFromPropertiesText(CJString* text) {
    CJString bytes(*text);
    bytes.ConvertToASCII();
    const uint32_t length = bytes.GetLen();
    // At least one byte is allocated, so empty text still gets a buffer to hand to the stream.
    unsigned char* data = new unsigned char[length ? length : 1];
    memcpy(data, bytes.GetCharPtr(), length);
    CLoaderStream stream;
    stream.Open(new CMemFileBuf(data, length, true), kFileRead);
    ReadAscii(&stream);
    stream.Close();
    // Reports 1 whatever the read found.
    return 1;
}

// The palette as a 16 x 16 grid of swatches, the selected entry boxed and described below.
void CFrame::ShowPalette(uint32_t selected, CFont* font) {
    // Draws only for an RGB palette that has data; any other palette leaves the frame untouched.
    const CPalette* palette = GetPaletteIfAllocated();
    if (!palette || !palette->HasData() || palette->GetKind() != kPaletteRGB)
        return;
    // Entries are stored blue, green, red.
    const uint8_t* entries = palette->GetData();
    for (uint32_t i = 0; i < 256; ++i) {
        // Sixteen 16-pixel swatches per row fill a 256 x 256 area; entry 37 lands at (80, 32).
        const int32_t x = int32_t(i % 16) * 16, y = int32_t(i / 16) * 16;
        FillBox(x, y, x + 16, y + 16, CColor(entries[i * 3 + 2], entries[i * 3 + 1], entries[i * 3], 255));
    }
    // An index of 256 or more draws the grid alone, with no box or text.
    if (selected >= 256)
        return;
    const int32_t x = int32_t(selected % 16) * 16, y = int32_t(selected / 16) * 16;
    // The box starts one pixel up and to the left of the swatch, so it frames the swatch's edge.
    Box(x - 1, y - 1, x + 16, y + 16, WHITE);
    if (font) {
        const uint8_t* entry = entries + selected * 3;
        CJString line;
        line.Format("I:%d, R:%d, G:%d, B:%d", int(selected), int(entry[2]), int(entry[1]), int(entry[0]));
        // The description is printed just below the 256-pixel grid.
        font->Print(this, 0, 256, line, kJustifyLeft, 0);
    }
}

