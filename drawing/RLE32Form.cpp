#include "drawing/RLE32Form.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "drawing/FrameCache.h"
#include "drawing/RLEScanLine.h"
#include "drawing/StripFunctions.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameInterface.h"
#include "objects/ObjectProperty.h"

DEFINE_CLASS_INFO(CRLE32FormFrameProperty, CObject, 1.0f, false)

void CRLE32FormFrameProperty::AddProperties() {}

namespace {

void RegisterRLE32FormFrameProperty() {
    RegisterFrameCacheProperty(CRLE32FormFrameProperty::GetProperty());
}

CKickStart s_RegisterRLE32Form(&RegisterRLE32FormFrameProperty);

enum { kOpaque, kPart, kSoft, kKinds, kLists = kKinds * kRLE32Bands };

struct CStreamPixel24 { uint8_t bytes[3]; };

// One layer's scan line decoded into a row of 32-bit colours (top byte 0) and a
// byte per pixel: 255 for a main-layer pixel, its alpha for a translucent one,
// 0 where the layer draws nothing.
class CCollectRuns {
public:
    CCollectRuns(uint32_t* colours, uint8_t* marks, const uint8_t* alpha)
        : m_pColours(colours), m_pMarks(marks), m_pAlpha(alpha), m_RunAlpha(255) {}

    void        SkipLiterals(int32_t n) {
        if (m_pAlpha)
            m_pAlpha += n;
    }
    void        BeginFill() {
        if (m_pAlpha)
            m_RunAlpha = *m_pAlpha++;
    }
    void        Copy(uint32_t* to, const unsigned char* pixels, int32_t m) {
        uint8_t* const marks = m_pMarks + (to - m_pColours);
        for (int32_t i = 0; i < m; ++i, pixels += 3) {
            to[i] = uint32_t(pixels[0]) | uint32_t(pixels[1]) << 8 | uint32_t(pixels[2]) << 16;
            marks[i] = m_pAlpha ? m_pAlpha[i] : 255;
        }
        if (m_pAlpha)
            m_pAlpha += m;
    }
    void        Fill(uint32_t* to, unsigned int pixel, int32_t m) {
        uint8_t* const marks = m_pMarks + (to - m_pColours);
        for (int32_t i = 0; i < m; ++i) {
            to[i] = pixel & 0xFFFFFFu;
            marks[i] = uint8_t(m_RunAlpha);
        }
    }

private:
    uint32_t*       m_pColours;
    uint8_t*        m_pMarks;
    const uint8_t*  m_pAlpha;                           // null: the main layer
    unsigned        m_RunAlpha;
};

// A group's lanes that change a pixel, first | end << 4: every lane of an opaque
// group, the lanes of the others whose top byte (write mark or alpha) is set. A
// clipped draw leaves a group whose lanes these are all outside the clip.
uint8_t DrawnLanes(int kind, const uint32_t lanes[8]) {
    if (kind == kOpaque)
        return 8 << 4;
    uint32_t first = 8, end = 0;
    for (uint32_t k = 0; k < 8; ++k) {
        if (lanes[k] >> 24) {
            if (first == 8)
                first = k;
            end = k + 1;
        }
    }
    return uint8_t(first | end << 4);
}

// Counts the groups of every list (first pass, pixels null) or writes them. A
// kind's list k * kRLE32Bands + band: band 0 the middle columns, 1 groups that
// start within the left edge's columns, 2 groups that end within the right edge's
// (kRLE32EdgeColumns wide, or a quarter of a narrower frame's width).
struct CGroupSink {
    uint32_t    width;
    uint32_t    count[kLists];
    uint32_t    low[kLists];
    uint32_t    high[kLists];
    uint32_t*   pixels[kLists];
    uint32_t*   places[kLists];
    uint32_t*   rowFirst[kLists];
    uint8_t*    drawn[kLists];

    void        Add(int kind, uint32_t x, uint32_t y, const uint32_t lanes[8]) {
        // Edges of a quarter of a narrow frame's width, so its middle band is not empty.
        const uint32_t edge = width / 4 < uint32_t(kRLE32EdgeColumns) ? width / 4 : uint32_t(kRLE32EdgeColumns);
        const int band = x < edge ? 1 : x + 8 + edge > width ? 2 : 0;
        const int list = kind * kRLE32Bands + band;
        if (x < low[list])
            low[list] = x;
        if (x + 8 > high[list])
            high[list] = x + 8;
        if (pixels[list]) {
            memcpy(pixels[list] + 8 * size_t(count[list]), lanes, 32);
            places[list][count[list]] = x | y << 16;
            drawn[list][count[list]] = DrawnLanes(kind, lanes);
        }
        ++count[list];
    }
};

// Row y's groups: each run of main-layer pixels as whole groups and, for its last
// fewer than eight, one part group; the translucent pixels as groups of eight that
// start at the first pixel not yet taken, pulled left where the row ends sooner.
void AddRowGroups(CGroupSink* sink, uint32_t y, uint32_t width, const uint32_t* mainColours,
                  const uint8_t* mainMarks, const uint32_t* softColours, const uint8_t* softAlphas) {
    uint32_t lanes[8];
    for (uint32_t x = 0; x < width;) {
        if (!mainMarks[x]) {
            ++x;
            continue;
        }
        const uint32_t start = x;
        while (x < width && mainMarks[x])
            ++x;
        uint32_t g = start;
        for (; g + 8 <= x; g += 8)
            sink->Add(kOpaque, g, y, mainColours + g);
        if (g < x) {
            const uint32_t at = g < width - 8 ? g : width - 8;
            for (uint32_t k = 0; k < 8; ++k)
                lanes[k] = at + k >= g && at + k < x ? mainColours[at + k] | 0xFF000000u : 0;
            sink->Add(kPart, at, y, lanes);
        }
    }
    for (uint32_t x = 0; x < width;) {
        if (!softAlphas[x]) {
            ++x;
            continue;
        }
        const uint32_t at = x < width - 8 ? x : width - 8;
        for (uint32_t k = 0; k < 8; ++k) {
            const uint32_t column = at + k;
            lanes[k] = column >= x && softAlphas[column] ? softColours[column] | uint32_t(softAlphas[column]) << 24 : 0;
        }
        sink->Add(kSoft, at, y, lanes);
        x = at + 8;
    }
}

} // namespace

CRLE32FormFrameProperty::CRLE32FormFrameProperty()
    : m_pForm(nullptr), m_pStore(nullptr), m_pOffsets(nullptr), m_OffsetRowBytes(0) {}

CRLE32FormFrameProperty::~CRLE32FormFrameProperty() {
    Release();
}

CPObjectProperty* CRLE32FormFrameProperty::GetProperty() {
    static CPObjectProperty* s_Property =
        new CPObjectProperty("RLE 32 Form Frame Property", 0, sizeof(CObject*), nullptr,
                             CRLE32FormFrameProperty::SGetClassInfo(), CProperty::kNotEditable, nullptr, nullptr);
    return s_Property;
}

const CRLE32Form* CRLE32FormFrameProperty::GetForm(const CFrameInterface* frame, uint32_t rowBytes) {
    CRLE32FormFrameProperty* value = GetOrMakeFrameCache<CRLE32FormFrameProperty>(GetProperty(), frame);
    if (!value)
        return nullptr;
    if (!value->m_Key.Matches(frame)) {
        // Recorded even when no form is made, so a frame the form does not
        // serve is not decoded again on every draw.
        value->Release();
        value->m_Key.Set(frame);
        value->Build(frame);
    }
    if (value->m_pForm && value->m_OffsetRowBytes != rowBytes)
        value->SetOffsets(rowBytes);
    return value->m_pForm;
}

void CRLE32FormFrameProperty::Release() {
    delete m_pForm;
    m_pForm = nullptr;
    free(m_pStore);
    m_pStore = nullptr;
    free(m_pOffsets);
    m_pOffsets = nullptr;
    m_OffsetRowBytes = 0;
    m_Key.made = false;
}

void CRLE32FormFrameProperty::SetOffsets(uint32_t rowBytes) {
    CRLE32Groups* const kinds[3] = { m_pForm->opaque, m_pForm->part, m_pForm->soft };
    size_t groups = 0;
    for (CRLE32Groups* kind : kinds)
        for (int band = 0; band < kRLE32Bands; ++band)
            groups += kind[band].rowFirst[m_Key.height];
    m_OffsetRowBytes = rowBytes;
    const bool fits = uint64_t(m_Key.height) * rowBytes + 4ull * m_Key.width <= uint64_t(INT32_MAX);
    if (!m_pOffsets && fits)
        m_pOffsets = static_cast<int32_t*>(malloc(4 * (groups ? groups : 1)));
    int32_t* next = fits ? m_pOffsets : nullptr;
    for (CRLE32Groups* kind : kinds) {
        for (int band = 0; band < kRLE32Bands; ++band) {
            CRLE32Groups& list = kind[band];
            list.offsets = next;
            if (!next)
                continue;
            const uint32_t count = list.rowFirst[m_Key.height];
            for (uint32_t i = 0; i < count; ++i)
                next[i] = int32_t((list.places[i] >> 16) * rowBytes + 4 * (list.places[i] & 0xFFFF));
            next += count;
        }
    }
}

bool CRLE32FormFrameProperty::Build(const CFrameInterface* frame) {
    const uint32_t width = frame->GetWidth(), height = frame->GetHeight();
    const uint8_t* const main = frame->GetBuffer();
    const uint8_t* const colours = frame->GetBuffer80();
    const uint8_t* const alphas = frame->GetBuffer60();
    if (!(frame->GetFlags() & kFrameRLEAlpha) || frame->GetBitDepth() != 24 || width < 8 || !height)
        return false;
    if ((main && !frame->GetYTable()) || (colours && (!frame->GetYTable80() || !alphas || !frame->GetYTable60())))
        return false;

    // Scratch rows: the two layers' colours and marks.
    uint32_t* const rows = static_cast<uint32_t*>(malloc(2 * size_t(width) * (sizeof(uint32_t) + 1)));
    if (!rows)
        return false;
    uint32_t* const mainColours = rows;
    uint32_t* const softColours = rows + width;
    uint8_t* const mainMarks = reinterpret_cast<uint8_t*>(rows + 2 * size_t(width));
    uint8_t* const softAlphas = mainMarks + width;

    CGroupSink sink;
    memset(&sink, 0, sizeof(sink));
    sink.width = width;
    for (int list = 0; list < kLists; ++list)
        sink.low[list] = width;
    bool built = false;
    for (int pass = 0; pass < 2; ++pass) {
        for (int list = 0; list < kLists; ++list)
            sink.count[list] = 0;
        for (uint32_t y = 0; y < height; ++y) {
            if (pass)
                for (int list = 0; list < kLists; ++list)
                    sink.rowFirst[list][y] = sink.count[list];
            memset(mainMarks, 0, 2 * size_t(width));
            if (main) {
                CCollectRuns runs(mainColours, mainMarks, nullptr);
                WalkRLEScanLine<true, CStreamPixel24>(main + frame->GetYTable()[y], runs, 0, 0, int32_t(width),
                                                      mainColours);
            }
            if (colours) {
                CCollectRuns runs(softColours, softAlphas, alphas + frame->GetYTable60()[y]);
                WalkRLEScanLine<true, CStreamPixel24>(colours + frame->GetYTable80()[y], runs, 0, 0, int32_t(width),
                                                      softColours);
            }
            AddRowGroups(&sink, y, width, mainColours, mainMarks, softColours, softAlphas);
        }
        if (pass)
            break;
        // One block, the pixels first on a 32-byte boundary: eight words a group,
        // then a word a group for the places, height + 1 per list for the rows and
        // a byte a group for its drawn lanes.
        size_t groups = 0;
        for (int list = 0; list < kLists; ++list)
            groups += sink.count[list];
        const size_t words = 9 * groups + kLists * (size_t(height) + 1) + (groups + 3) / 4;
        m_pStore = static_cast<uint32_t*>(aligned_alloc(32, (4 * words + 31) / 32 * 32));
        m_pForm = m_pStore ? new CRLE32Form : nullptr;
        if (!m_pForm) {
            free(m_pStore);
            m_pStore = nullptr;
            break;
        }
        uint32_t* next = m_pStore;
        for (int list = 0; list < kLists; ++list) {
            sink.pixels[list] = next;
            next += 8 * size_t(sink.count[list]);
        }
        for (int list = 0; list < kLists; ++list) {
            sink.places[list] = next;
            next += sink.count[list];
        }
        for (int list = 0; list < kLists; ++list) {
            sink.rowFirst[list] = next;
            next += height + 1;
        }
        uint8_t* nextDrawn = reinterpret_cast<uint8_t*>(next);
        for (int list = 0; list < kLists; ++list) {
            sink.drawn[list] = nextDrawn;
            nextDrawn += sink.count[list];
        }
        built = true;
    }
    free(rows);
    if (!built)
        return false;
    CRLE32Groups* const kinds[kKinds] = { m_pForm->opaque, m_pForm->part, m_pForm->soft };
    for (int list = 0; list < kLists; ++list) {
        CRLE32Groups* const groups = &kinds[list / kRLE32Bands][list % kRLE32Bands];
        groups->low = sink.low[list];
        groups->high = sink.high[list];
        sink.rowFirst[list][height] = sink.count[list];
        groups->pixels = sink.pixels[list];
        groups->places = sink.places[list];
        groups->rowFirst = sink.rowFirst[list];
        groups->drawn = sink.drawn[list];
        groups->offsets = nullptr;
    }
    return true;
}
