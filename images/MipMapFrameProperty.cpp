/*
 * Computes data about a frame and stores it on the frame as dynamic properties: the highest alpha
 * of a 32-bit frame, and a chain of mip-map levels, each half the size of the one before. Each
 * kind has one static property descriptor, made on first use and registered on CFrameInterface
 * through a CKickStart object. The Get...Property calls attach and compute the data on first
 * request; after that they return the stored object. Levels are built by DownSample2X, which
 * averages 2 x 2 blocks, with an SSE2 path for 32-bit rows. GetMipMapFrame then picks a level by
 * doubling the caller's scale.
 */
#include "images/MipMapFrameProperty.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameFilter.h"
#include "objects/ObjectProperty.h"

namespace {

// Computed data: not edited, never written to a file.
CPObjectProperty* NewComputedProperty(const char* name, CClassInfo* classInfo) {
    // Registered properties belong to the dynamic property registry.
    return new CPObjectProperty(name, 0, sizeof(CObject*), nullptr, classInfo, CProperty::kNotEditable, nullptr,
                                nullptr);
}

void RegisterComputedProperty(CPObjectProperty* property) {
    // The last two file flags are read from the property and passed back unchanged.
    property->SetFileFlags(false, false, property->GetWriteToNormalFiles(), property->GetWriteToSaveGameFiles());
    // Registering on CFrameInterface lets any frame, not only a CFrame, carry the property.
    property->RegisterForUseOn(CFrameInterface::SGetClassInfo(), 1);
}

#if defined(__SSE2__)
// Four destination pixels of a 32-bit halving at a time, each byte the
// rounded mean of its 2 x 2 block in 16-bit lanes; the count done (a multiple of 4).
uint32_t HalveRows32(const uint8_t* top, const uint8_t* bottom, uint8_t* out, uint32_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i two = _mm_set1_epi16(2);
    uint32_t x = 0;
    // Each pass reads 8 source pixels (32 bytes) from each row and writes 4 pixels. A remainder of
    // count modulo 4 is left for the caller's scalar loop; for example, count 10 returns 8.
    for (; x + 4 <= count; x += 4, top += 32, bottom += 32, out += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 16));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 16));
        // Column sums of source pixels 0-1, 2-3, 4-5, 6-7, then each pair added.
        const __m128i v01 = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i v23 = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(c, zero));
        const __m128i v45 = _mm_add_epi16(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i v67 = _mm_add_epi16(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(d, zero));
        // Shifting by 8 bytes lines the right pixel's four 16-bit sums up with the left pixel's,
        // so the low half holds the whole 2 x 2 block sum. The largest sum, 4 x 255 = 1020, fits
        // in 16 bits.
        const __m128i h01 = _mm_add_epi16(v01, _mm_srli_si128(v01, 8));
        const __m128i h23 = _mm_add_epi16(v23, _mm_srli_si128(v23, 8));
        const __m128i h45 = _mm_add_epi16(v45, _mm_srli_si128(v45, 8));
        const __m128i h67 = _mm_add_epi16(v67, _mm_srli_si128(v67, 8));
        // Adding 2 before the shift by 2 rounds the mean to nearest; for example, 10 + 11 + 12 +
        // 13 + 2 = 48 gives 12.
        const __m128i first = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(h01, h23), two), 2);
        const __m128i second = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(h45, h67), two), 2);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(first, second));
    }
    return x;
}
#endif

} // namespace

DEFINE_CLASS_INFO(CMaxAlphaFrameProperty, CObject, 1.0f, false)
DEFINE_CLASS_INFO(CMipMapFrameProperty, CObject, 1.0f, false)

void CMaxAlphaFrameProperty::AddProperties() {}
void CMipMapFrameProperty::AddProperties() {}

// ---------------------------------------------------------------------------
// Maximum alpha

CMaxAlphaFrameProperty::CMaxAlphaFrameProperty() : m_MaxAlpha(255) {
    InitProperties();
}

CMaxAlphaFrameProperty::~CMaxAlphaFrameProperty() {
    FreeProperties();
}

CPObjectProperty* CMaxAlphaFrameProperty::GetPropertyDescriptor() {
    // Made once, on first call, and shared by every frame.
    static CPObjectProperty* s_pMaxAlphaFramePropertyPropertyDescriptor =
        NewComputedProperty("Max Alpha Frame Property", CMaxAlphaFrameProperty::SGetClassInfo());
    return s_pMaxAlphaFramePropertyPropertyDescriptor;
}

CMaxAlphaFrameProperty* CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(const CFrameInterface* frame) {
    // The computed data belongs to the frame but changes nothing a caller sees.
    CFrameInterface* target = const_cast<CFrameInterface*>(frame);
    // Only the first request for a frame computes the data; later requests return the stored
    // object.
    if (!GetPropertyDescriptor()->IsOn(target))
        AddPropertyToFrameAndInitializeData(target);
    return TemplateSafeCast<CMaxAlphaFrameProperty>(GetPropertyDescriptor()->GetValue(target));
}

bool CMaxAlphaFrameProperty::AddPropertyToFrameAndInitializeData(CFrameInterface* frame) {
    CMaxAlphaFrameProperty* property = new CMaxAlphaFrameProperty;
    // The property is attached before its data is computed. The result of CreateFrameData is not
    // checked by GetMaxAlphaFrameProperty.
    GetPropertyDescriptor()->SetValue(frame, property);
    return property->CreateFrameData(frame);
}

bool CMaxAlphaFrameProperty::CreateFrameData(const CFrameInterface* frame) {
    // Frames that are not unpacked 32-bit frames with a buffer keep the default of 255, and the
    // call still reports success.
    if (frame->GetBitDepth() != 32 || (frame->GetFlags() & kFrameRLEMask) || !frame->GetBuffer())
        return true;
    uint32_t highest = 0;
    const uint8_t* pixel = frame->GetBuffer();
    // Alpha is the fourth byte of each pixel. The scan stops as soon as 255 is seen, because
    // nothing can be higher.
    for (uint32_t i = frame->GetWidth() * frame->GetHeight(); i && highest < 255; --i, pixel += 4)
        if (pixel[3] > highest)
            highest = pixel[3];
    m_MaxAlpha = highest;
    return true;
}

void RegisterMaxAlphaFramePropertyDynamicProperties() {
    RegisterComputedProperty(CMaxAlphaFrameProperty::GetPropertyDescriptor());
}

static CKickStart s_RegisterMaxAlphaFrameProperty(&RegisterMaxAlphaFramePropertyDynamicProperties);

// ---------------------------------------------------------------------------
// Mip-maps

CMipMapFrameProperty::CMipMapFrameProperty() : m_pSource(nullptr), m_pLevels{} {
    InitProperties();
}

bool CMipMapFrameProperty::OwnsLevel(uint32_t level) const {
    const CFrameInterface* frame = m_pLevels[level];
    // Failed halvings repeat the previous pointer. For levels A, B, B, only A and B are owned, so
    // each frame is deleted once and the source is never deleted.
    return frame && frame != m_pSource && (level == 0 || frame != m_pLevels[level - 1]);
}

CMipMapFrameProperty::~CMipMapFrameProperty() {
    for (uint32_t level = kLevels; level-- > 0;)
        if (OwnsLevel(level))
            delete m_pLevels[level];
    FreeProperties();
}

CPObjectProperty* CMipMapFrameProperty::GetPropertyDescriptor() {
    static CPObjectProperty* s_pMipMapFramePropertyPropertyDescriptor =
        NewComputedProperty("GL Mip Map Frame Texture", CMipMapFrameProperty::SGetClassInfo());
    return s_pMipMapFramePropertyPropertyDescriptor;
}

CMipMapFrameProperty* CMipMapFrameProperty::GetMipMapFrameProperty(const CFrameInterface* frame) {
    CFrameInterface* target = const_cast<CFrameInterface*>(frame);
    if (!GetPropertyDescriptor()->IsOn(target))
        AddPropertyToFrameAndInitializeData(target);
    return TemplateSafeCast<CMipMapFrameProperty>(GetPropertyDescriptor()->GetValue(target));
}

bool CMipMapFrameProperty::AddPropertyToFrameAndInitializeData(CFrameInterface* frame) {
    CMipMapFrameProperty* property = new CMipMapFrameProperty;
    GetPropertyDescriptor()->SetValue(frame, property);
    const bool built = property->CreateFrameData(frame);
    property->m_pSource = frame;
    return built;
}

void CMipMapFrameProperty::RemoveMipMapFrameProperty(CFrameInterface* frame) {
    GetPropertyDescriptor()->RemoveFrom(frame);
}

bool CMipMapFrameProperty::CreateFrameData(CFrameInterface* frame) {
    m_pSource = frame;
    for (uint32_t level = 0; level < kLevels; ++level) {
        // Level 0 halves the source, and each later level halves the level before it.
        const CFrameInterface* previous = level ? m_pLevels[level - 1] : frame;
        CFrame* half = new CFrame;
        if (DownSample2X(half, previous)) {
            m_pLevels[level] = half;
        } else {
            delete half;
            // A frame that cannot be halved is reused as the level. Its copy cannot be halved
            // either, so every later level repeats it too. For example, 12 x 8 gives 6 x 4, then 3
            // x 2, then repeats of 3 x 2.
            m_pLevels[level] = previous;
        }
    }
    // The crop runs only after every level is built, so the averaging has already read the
    // uncropped source pixels.
    CFrameFilter crop;
    crop.Add(CFrameFilter::kCropColor0);
    crop.Filter(frame);
    for (uint32_t level = 0; level < kLevels; ++level)
        if (m_pLevels[level] != frame)
            crop.Filter(const_cast<CFrameInterface*>(m_pLevels[level]));
    return true;
}

const CFrameInterface* CMipMapFrameProperty::GetMipMapFrame(float* scaleX, float* scaleY) const {
    // A scale above 0.5 on either axis, or a chain with no smaller level, draws the source itself.
    if (*scaleX > 0.5f || *scaleY > 0.5f || !m_pLevels[0] || m_pLevels[0] == m_pSource)
        return m_pSource;
    // The scales are doubled in place, so on return they are relative to the frame returned. For
    // example, 0.2 becomes 0.4 and then 0.8, which returns level 1 at a quarter size.
    for (uint32_t level = 0; level < kLevels; ++level) {
        *scaleX *= 2.0f;
        *scaleY *= 2.0f;
        if (*scaleX > 0.5f || *scaleY > 0.5f)
            return m_pLevels[level];
        // A repeated next level cannot be smaller, so the search stops at this one.
        if (level + 1 < kLevels && m_pLevels[level + 1] == m_pLevels[level])
            return m_pLevels[level];
    }
    return m_pLevels[kLevels - 1];
}

bool CMipMapFrameProperty::DownSample2X(CFrame* destination, const CFrameInterface* source) {
    const uint32_t width = source->GetWidth(), height = source->GetHeight();
    const uint32_t depth = source->GetBitDepth();
    // An odd or zero side, a frame with no buffer, an RLE frame, or a depth other than 24 or 32 is
    // refused before the destination is touched.
    if ((width & 1) || (height & 1) || !width || !height || !source->GetBuffer() ||
        (source->GetFlags() & kFrameRLEMask) || (depth != 24 && depth != 32))
        return false;
    const uint32_t bytes = depth / 8;
    destination->Initialize(width / 2, height / 2, depth);
    if (!destination->GetBuffer())
        return false;
    const uint32_t* sourceTable = source->GetYTable();
    for (uint32_t y = 0; y < height / 2; ++y) {
        // Destination row y averages source rows 2y and 2y + 1. The Y table holds each row's start
        // in pixels, so it is multiplied by the pixel size.
        const uint8_t* top = source->GetBuffer() + size_t(sourceTable[y * 2]) * bytes;
        const uint8_t* bottom = source->GetBuffer() + size_t(sourceTable[y * 2 + 1]) * bytes;
        uint8_t* out = destination->GetBuffer() + size_t(destination->GetYTable()[y]) * bytes;
        uint32_t x = 0;
#if defined(__SSE2__)
        if (bytes == 4)
            x = HalveRows32(top, bottom, out, width / 2);
        // The SSE2 pass used 8 source bytes and 4 output bytes per pixel. For 24-bit frames x is
        // still 0, so nothing moves.
        top += size_t(x) * 8;
        bottom += size_t(x) * 8;
        out += size_t(x) * 4;
#endif
        for (; x < width / 2; ++x, top += bytes * 2, bottom += bytes * 2, out += bytes)
            for (uint32_t c = 0; c < bytes; ++c)
                out[c] = uint8_t((top[c] + top[c + bytes] + bottom[c] + bottom[c + bytes] + 2) >> 2);
    }
    // Halved toward zero, as integer division does.
    destination->SetUpperLeftOffset(source->GetUpperLeftOffsetX() / 2, source->GetUpperLeftOffsetY() / 2);
    return true;
}

void RegisterMipMapFramePropertyDynamicProperties() {
    RegisterComputedProperty(CMipMapFrameProperty::GetPropertyDescriptor());
}

// Like the max-alpha registration above, the static CKickStart object is given the registration
// function, so the descriptor is registered without an explicit call.
static CKickStart s_RegisterMipMapFrameProperty(&RegisterMipMapFramePropertyDynamicProperties);
