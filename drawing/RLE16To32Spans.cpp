/*
 * Lays a 16-bit run-length frame with 8-bit alpha out again as ready 32-bit pixel spans, cached
 * with the frame and drawn onto 32-bit rows. Build decodes each scan line through the blitter's
 * own opaque and alpha run policies, wrapped so every pixel they draw is also marked, then puts
 * translucent pixels over main-layer ones and cuts each row into spans of touching pixels with the
 * same mark. GetSpans keeps the result in the frame's cache property and rebuilds it when the
 * frame key no longer matches. DrawRLE16To32Spans clips each span to the destination columns, then
 * copies opaque spans in place and draws soft ones over.
 */
#include "drawing/RLE16To32Spans.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "drawing/BlendArithmetic.h"
#include "drawing/FrameCache.h"
#include "drawing/RLEBlitters.h"
#include "drawing/PixelStrips.h"
#include "drawing/RLEScanLine.h"
#include "drawing/StripFunctions.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "foundation/Platform.h"
#include "images/FrameInterface.h"
#include "objects/ObjectProperty.h"

DEFINE_CLASS_INFO(CRLE16To32SpansFrameProperty, CObject, 1.0f, false)

void CRLE16To32SpansFrameProperty::AddProperties() {}

namespace {

void RegisterRLE16To32SpansFrameProperty() {
    RegisterFrameCacheProperty(CRLE16To32SpansFrameProperty::GetProperty());
}

// A namespace-scope object built with the registration function, so the property is registered
// during static initialisation.
CKickStart s_RegisterRLE16To32Spans(&RegisterRLE16To32SpansFrameProperty);

// A run policy that draws with the blitter's own policy and marks the pixels it
// drew with Mark.
template <class Inner, uint8_t Mark>
class CMarkRuns {
public:
    CMarkRuns(const unsigned char* alpha, const Pixel32* row, uint8_t* marks)
        : m_Inner(alpha), m_pRow(row), m_pMarks(marks) {}

    void        SkipLiterals(int32_t n)                             { m_Inner.SkipLiterals(n); }
    void        BeginFill()                                         { m_Inner.BeginFill(); }
    void        Copy(Pixel32* to, const unsigned char* pixels, int32_t m) {
        m_Inner.Copy(to, pixels, m);
        // The marks are indexed by column, found as the destination pointer's distance from the
        // row start; e.g. to = row + 12 with m = 3 marks columns 12 to 14.
        memset(m_pMarks + (to - m_pRow), Mark, size_t(m));
    }
    void        Fill(Pixel32* to, unsigned int pixel, int32_t m) {
        m_Inner.Fill(to, pixel, m);
        memset(m_pMarks + (to - m_pRow), Mark, size_t(m));
    }

private:
    Inner           m_Inner;
    const Pixel32*  m_pRow;
    uint8_t*        m_pMarks;
};

// Both marks are nonzero, because the span scan treats 0 as a column nothing was drawn to.
const uint8_t kOpaqueMark = 1, kSoftMark = 2;

typedef CMarkRuns<CRLEOpaqueRuns<Pixel32, unsigned short, &CopyOpaqueStripFuncTable16To32,
                                 &FillOpaqueStripFuncTable16To32>, kOpaqueMark>
    CMainRuns;
typedef CMarkRuns<CRLEAlphaRuns<Pixel32, unsigned short, &CopyAlphaStripFuncTable16To32NoBlend,
                                &FillAlphaStripFuncTable16To32NoBlend>, kSoftMark>
    CSoftRuns;

} // namespace

CRLE16To32SpansFrameProperty::CRLE16To32SpansFrameProperty()
    : m_Built(false), m_Spans{ nullptr, nullptr, nullptr, false }, m_pStore(nullptr) {}

CRLE16To32SpansFrameProperty::~CRLE16To32SpansFrameProperty() {
    Release();
}

CPObjectProperty* CRLE16To32SpansFrameProperty::GetProperty() {
    static CPObjectProperty* s_Property =
        new CPObjectProperty("RLE 16 To 32 Spans Frame Property", 0, sizeof(CObject*), nullptr,
                             CRLE16To32SpansFrameProperty::SGetClassInfo(), CProperty::kNotEditable, nullptr, nullptr);
    return s_Property;
}

const CRLE16To32Spans* CRLE16To32SpansFrameProperty::GetSpans(const CFrameInterface* frame) {
    // A null cache entry means there is nowhere to keep the spans, so the caller draws from the
    // stream.
    CRLE16To32SpansFrameProperty* value = GetOrMakeFrameCache<CRLE16To32SpansFrameProperty>(GetProperty(), frame);
    if (!value)
        return nullptr;
    if (!value->m_Key.Matches(frame)) {
        // Recorded even when nothing is made, so a frame the spans do not serve
        // is not decoded again on every draw.
        value->Release();
        value->m_Key.Set(frame);
        value->m_Built = value->Build(frame);
    }
    // Null both for a frame the spans do not serve and for a build that ran out of memory.
    return value->m_Built ? &value->m_Spans : nullptr;
}

void CRLE16To32SpansFrameProperty::Release() {
    free(m_pStore);
    m_pStore = nullptr;
    m_Spans = CRLE16To32Spans{ nullptr, nullptr, nullptr, false };
    m_Built = false;
    // With made cleared, the key no longer matches, so the next GetSpans rebuilds.
    m_Key.made = false;
}

bool CRLE16To32SpansFrameProperty::Build(const CFrameInterface* frame) {
    const uint32_t width = frame->GetWidth(), height = frame->GetHeight();
    const uint8_t* const main = frame->GetBuffer();
    const uint8_t* const colours = frame->GetBuffer80();
    const uint8_t* const alphas = frame->GetBuffer60();
    // The width limit comes from the 16-bit x and count of each span.
    if (!(frame->GetFlags() & kFrameRLEAlpha) || frame->GetBitDepth() != 16 || !width || width > 0xFFFF || !height)
        return false;
    // Each present layer needs its offset table, and the translucent layer also needs the alpha
    // stream and its table.
    if ((main && !frame->GetYTable()) || (colours && (!frame->GetYTable80() || !alphas || !frame->GetYTable60())))
        return false;

    // A scratch row the blitter's own runs draw into, the main layer's row kept
    // apart, and a mark per pixel drawn.
    Pixel32* const row = static_cast<Pixel32*>(malloc(size_t(width) * (2 * sizeof(Pixel32) + 2)));
    if (!row)
        return false;
    // One allocation of width * 10 bytes: scratch row, saved main row, then one mark byte per
    // column for each layer; width 100 gives 1000 bytes.
    Pixel32* const mainRow = row + width;
    uint8_t* const marks = reinterpret_cast<uint8_t*>(mainRow + width);
    uint8_t* const softMarks = marks + width;

    // Two passes: the first counts the spans and pixels, the second writes them
    // into one block sized by the first.
    uint32_t* pixels = nullptr;
    CRLE16To32Span* spans = nullptr;
    uint32_t* rowFirst = nullptr;
    size_t spanCount = 0, pixelCount = 0;
    bool stacked = false;
    for (int pass = 0; pass < 2; ++pass) {
        spanCount = pixelCount = 0;
        for (uint32_t y = 0; y < height; ++y) {
            memset(marks, 0, width);
            if (main) {
                CMainRuns runs(nullptr, row, marks);
                // Decodes the main layer into row, marking each pixel it copies or fills with
                // kOpaqueMark.
                WalkRLEScanLine<true, unsigned short>(main + frame->GetYTable()[y], runs, 0, 0, int32_t(width), row);
            }
            if (colours) {
                // The main layer's colours are saved before the translucent layer draws over the
                // same scratch row.
                memcpy(mainRow, row, sizeof(Pixel32) * width);
                memset(softMarks, 0, width);
                // The translucent layer marks into its own array, so an overlap with a main-layer
                // pixel can still be seen below.
                CSoftRuns runs(alphas + frame->GetYTable60()[y], row, softMarks);
                WalkRLEScanLine<true, unsigned short>(colours + frame->GetYTable80()[y], runs, 0, 0, int32_t(width),
                                                      row);
                // A translucent pixel on a main-layer one goes over it here, as
                // the stream draws it, and the pixel is then ready as it stands.
                for (uint32_t x = 0; x < width; ++x) {
                    if (!softMarks[x])
                        continue;
                    if (marks[x] == kOpaqueMark) {
                        // The mixed pixel keeps kOpaqueMark, so it is copied in place at draw time
                        // and not mixed with the destination again.
                        StoreWord32(row + x, Over32(LoadWord32(mainRow + x), LoadWord32(row + x)));
                        stacked = true;
                    } else {
                        // A translucent pixel with nothing under it is drawn over the destination
                        // at draw time.
                        marks[x] = kSoftMark;
                    }
                }
            }
            // Row starts are only written on the second pass, once the block exists.
            if (pass)
                rowFirst[y] = uint32_t(spanCount);
            for (uint32_t x = 0; x < width;) {
                const uint8_t mark = marks[x];
                if (!mark) {
                    ++x;
                    continue;
                }
                const uint32_t start = x;
                // A span ends where the mark changes; marks 1 1 2 2 0 1 give an opaque span at
                // columns 0 to 1, a soft one at 2 to 3 and an opaque one at 5.
                while (x < width && marks[x] == mark)
                    ++x;
                if (pass) {
                    // The span's first pixel index shares its word with the kSoftSpan flag.
                    const uint32_t first = uint32_t(pixelCount) | (mark == kSoftMark ? kSoftSpan : 0);
                    spans[spanCount] = CRLE16To32Span{ uint16_t(start), uint16_t(x - start), first };
                    memcpy(pixels + pixelCount, row + start, 4 * size_t(x - start));
                }
                ++spanCount;
                pixelCount += x - start;
            }
        }
        if (pass) {
            // The closing entry gives the last row its end, rowFirst[height].
            rowFirst[height] = uint32_t(spanCount);
            break;
        }
        // Pixel indices at or above kSoftSpan would collide with the flag bit in first.
        if (pixelCount >= kSoftSpan || spanCount > UINT32_MAX) {
            free(row);
            return false;
        }
        // Pixels, then spans, then height + 1 row starts; e.g. 10 pixels, 3 eight-byte spans and
        // height 2 need 40 + 24 + 12 = 76 bytes. The second pass decodes the same rows again and
        // fills exactly these counts.
        const size_t bytes = 4 * pixelCount + sizeof(CRLE16To32Span) * spanCount + 4 * (size_t(height) + 1);
        m_pStore = malloc(bytes);
        if (!m_pStore) {
            free(row);
            return false;
        }
        pixels = static_cast<uint32_t*>(m_pStore);
        spans = reinterpret_cast<CRLE16To32Span*>(pixels + pixelCount);
        rowFirst = reinterpret_cast<uint32_t*>(spans + spanCount);
    }
    free(row);
    m_Spans = CRLE16To32Spans{ pixels, spans, rowFirst, stacked };
    return true;
}

void DrawRLE16To32Spans(const CRLE16To32Spans& spans, int32_t top, int32_t bottom, int32_t origin, int32_t left,
                        int32_t right, uint8_t* firstRow, uint32_t rowBytes, const uint32_t* opacityRow) {
    uint8_t* row = firstRow;
    for (int32_t y = top; y < bottom; ++y, row += rowBytes) {
        // y is a source row, so top and bottom must lie within the frame's height.
        const CRLE16To32Span* span = spans.spans + spans.rowFirst[y];
        const CRLE16To32Span* const end = spans.spans + spans.rowFirst[y + 1];
        for (; span < end; ++span) {
            int32_t from = origin + span->x, to = from + span->count;
            const uint32_t* pixels = spans.pixels + (span->first & ~kSoftSpan);
            // Cutting the left edge moves the pixel pointer past the cut columns; origin 10, span
            // x 2 and count 5 give columns 12 to 17, and left 14 skips 2 pixels.
            if (from < left) {
                pixels += left - from;
                from = left;
            }
            if (to > right)
                to = right;
            if (from >= to)
                continue;
            if (opacityRow) {
                uint8_t* d = row + 4 * ptrdiff_t(from);
                for (int32_t x = from; x < to; ++x, d += 4, ++pixels)
                    StoreWord32(d, Over32(LoadWord32(d), (*pixels & 0xFFFFFFu) | opacityRow[*pixels >> 24] << 24));
                continue;
            }
            if (!(span->first & kSoftSpan)) {
                // Opaque spans already hold final pixels, so they are copied as they stand.
                memcpy(row + 4 * ptrdiff_t(from), pixels, 4 * size_t(to - from));
                continue;
            }
            uint8_t* const d = row + 4 * ptrdiff_t(from);
            const uint32_t count = uint32_t(to - from);
            // Runs shorter than eight pixels, or a strip level below AVX2, pass 0 to OverRun32 and
            // skip the AVX2 routine.
            OverRun32(d, pixels, count, count >= 8 && GetStripLevel() >= kStripAVX2 ? OverRun32AVX2(d, pixels, count) : 0);
        }
    }
}
