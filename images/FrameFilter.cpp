#include "images/FrameFilter.h"

#include <cstdlib>
#include <cstring>

#include "images/Frame.h"

bool CFrameFilter::m_DeleteSubFilters = true;

CFrameFilter::CFrameFilter(FilterType type)
    : m_Type(type), m_pNext(nullptr), m_DepthToLoad(-1), m_Locked(0) {}

CFrameFilter::~CFrameFilter() {
    RemoveAll();
}

CFrameFilter* CFrameFilter::Clone() const {
    return new CFrameFilter(kNone);
}

bool CFrameFilter::ProcessFrame(CFrameInterface*, const CRect*) {
    return true;
}

void CFrameFilter::RemoveAll() {
    if (m_DeleteSubFilters && m_pNext) {
        delete m_pNext;
        m_pNext = nullptr;
    }
}

// A refused node is destroyed alone, never the chain it is not part of.
static void DestroyOneNode(CFrameFilter* node) {
    CFrameFilter::m_DeleteSubFilters = false;
    delete node;
    CFrameFilter::m_DeleteSubFilters = true;
}

bool CFrameFilter::Add(FilterType type) {
    if (m_Locked || CheckForFilter(type))
        return false;
    CFrameFilter* node = nullptr;
    switch (type) {
    case kCenterHotSpot:        node = new CFilterCenterHotSpot; break;
    case kRemoveDeadAlpha:      node = new CFilterRemoveDeadAlpha(5.0f / 255.0f); break;
    case kBlackBias: {
        // Above 8 bits black bias leaves premultiplied colours for the blending remover to undo.
        const bool withBlending = GetPostFilterDepth() != 8;
        node = new CFilterBlackBias;
        if (!Add(node)) {
            DestroyOneNode(node);
            return false;
        }
        if (withBlending)
            Add(kRemoveBlackBlending);
        return true;
    }
    case kZeroAlphaOnBlack:     node = new CFilterZeroAlphaOnBlack(15); break;
    case kCropColor0:           node = new CFilterCropColor0; break;
    case kRemoveBlackBlending:  node = new CFilterRemoveBlackBlending; break;
    // The subtract filter is built by its caller; the depth, run-length and
    // palette filters are not made by this chain.
    default:                    return false;
    }
    if (!Add(node)) {
        DestroyOneNode(node);
        return false;
    }
    return true;
}

bool CFrameFilter::Add(CFrameFilter* filter) {
    if (!filter || m_Locked || CheckForFilter(filter->m_Type))
        return false;
    CFrameFilter* at = this;
    while (at->m_pNext && at->m_pNext->m_Type <= filter->m_Type)
        at = at->m_pNext;
    filter->m_pNext = at->m_pNext;
    at->m_pNext = filter;
    return true;
}

bool CFrameFilter::Remove(FilterType type) {
    if (m_Locked || !m_pNext)
        return false;
    for (CFrameFilter* at = this; at->m_pNext; at = at->m_pNext) {
        CFrameFilter* node = at->m_pNext;
        if (node->m_Type == type) {
            at->m_pNext = node->m_pNext;
            node->m_pNext = nullptr;
            DestroyOneNode(node);
            return true;
        }
    }
    return false;
}

bool CFrameFilter::CheckForFilter(FilterType type) const {
    return GetpFilter(type) != nullptr;
}

CFrameFilter* CFrameFilter::GetpFilter(FilterType type) const {
    for (CFrameFilter* at = m_pNext; at; at = at->m_pNext)
        if (at->m_Type == type)
            return at;
    return nullptr;
}

uint32_t CFrameFilter::GetPostFilterDepth() const {
    // Without a depth node the chain leaves images at the depth they are loaded in.
    return GetDepthToLoad();
}

uint32_t CFrameFilter::GetDepthToLoad() const {
    return m_DepthToLoad > 0 ? uint32_t(m_DepthToLoad) : CFrame::GetDefaultGraphicBitDepth();
}

void CFrameFilter::Copy(CFrameFilter* destination) const {
    for (CFrameFilter* at = m_pNext; at; at = at->m_pNext) {
        CFrameFilter* clone = at->Clone();
        if (!destination->Add(clone))
            DestroyOneNode(clone);
    }
}

bool CFrameFilter::Filter(CFrameInterface* frame) {
    const CRect rect(0, 0, int32_t(frame->GetWidth()), int32_t(frame->GetHeight()));
    bool result = true;
    for (CFrameFilter* at = this; at; at = at->m_pNext)
        if (!at->ProcessFrame(frame, &rect))
            result = false;
    if (CFrame* asFrame = TemplateSafeCast<CFrame>(frame))
        asFrame->CompactMemory();
    return result;
}

// ---------------------------------------------------------------------------
// The filters. They run on freshly built frames whose rows are packed, so the
// pixels are width x height contiguous pixels from the start of the buffer.

static uint32_t PixelCount(const CFrameInterface* frame) {
    return frame->GetBuffer() ? frame->GetWidth() * frame->GetHeight() : 0;
}

static bool IsPlain32(const CFrameInterface* frame) {
    return frame->GetBitDepth() == 32 && !(frame->GetFlags() & kFrameRLEMask);
}

static uint32_t Max3(uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t ab = a > b ? a : b;
    return ab > c ? ab : c;
}

// The frame widened in place from 24 to 32 bits, every pixel opaque; its offset kept.
static void WidenTo32(CFrame* frame) {
    const uint32_t width = frame->GetWidth();
    const uint32_t height = frame->GetHeight();
    const int offsetX = frame->GetUpperLeftOffsetX();
    const int offsetY = frame->GetUpperLeftOffsetY();
    const size_t count = size_t(width) * height;
    uint8_t* copy = static_cast<uint8_t*>(malloc(count * 3 + 1));
    memcpy(copy, frame->GetBuffer(), count * 3);
    frame->Initialize(width, height, 32);
    uint8_t* to = frame->GetBuffer();
    for (size_t i = 0; to && i < count; ++i, to += 4) {
        to[0] = copy[i * 3];
        to[1] = copy[i * 3 + 1];
        to[2] = copy[i * 3 + 2];
        to[3] = 255;
    }
    free(copy);
    frame->SetUpperLeftOffset(offsetX, offsetY);
}

// The frame reduced in place to the part inside rect (pixel coordinates).
static void KeepPart(CFrame* frame, const CRect& rect) {
    const uint32_t bytes = frame->GetBytesPerPixel();
    const uint32_t depth = frame->GetBitDepth();
    const size_t rowBytes = size_t(rect.Width()) * bytes;
    uint8_t* copy = static_cast<uint8_t*>(malloc(rowBytes * size_t(rect.Height()) + 1));
    for (int32_t y = 0; y < rect.Height(); ++y)
        memcpy(copy + rowBytes * size_t(y),
               frame->GetBuffer() + (size_t(frame->GetYTable()[rect.top + y]) + size_t(rect.left)) * bytes, rowBytes);
    frame->Initialize(uint32_t(rect.Width()), uint32_t(rect.Height()), depth);
    for (int32_t y = 0; frame->GetBuffer() && y < rect.Height(); ++y)
        memcpy(frame->GetBuffer() + size_t(frame->GetYTable()[y]) * bytes, copy + rowBytes * size_t(y), rowBytes);
    free(copy);
}

bool CFilterCenterHotSpot::ProcessFrame(CFrameInterface* frame, const CRect* rect) {
    CFrame* asFrame = TemplateSafeCast<CFrame>(frame);
    if (!asFrame)
        return false;
    const uint32_t halfWidth = uint32_t(rect->right - rect->left) >> 1;
    const uint32_t halfHeight = uint32_t(rect->bottom - rect->top) >> 1;
    asFrame->SetUpperLeftOffset(frame->GetUpperLeftOffsetX() - int(halfWidth),
                                frame->GetUpperLeftOffsetY() - int(halfHeight));
    return true;
}

CFilterRemoveDeadAlpha::CFilterRemoveDeadAlpha(float threshold)
    : CFrameFilter(kRemoveDeadAlpha), m_Threshold(uint32_t(threshold * 255.0f)) {}

CFrameFilter* CFilterRemoveDeadAlpha::Clone() const {
    return new CFilterRemoveDeadAlpha(float(m_Threshold) * (1.0f / 255.0f));
}

bool CFilterRemoveDeadAlpha::ProcessFrame(CFrameInterface* frame, const CRect*) {
    if (!IsPlain32(frame))
        return false;
    uint8_t* pixel = frame->GetBuffer();
    for (uint32_t i = PixelCount(frame); i; --i, pixel += 4)
        if (pixel[3] < m_Threshold)
            pixel[3] = 0;
    return true;
}

bool CFilterBlackBias::ProcessFrame(CFrameInterface* frame, const CRect*) {
    if (!frame->GetWidth() || (frame->GetFlags() & kFrameRLEMask))
        return false;
    CFrame* asFrame = TemplateSafeCast<CFrame>(frame);
    const uint32_t count = PixelCount(frame);
    if (GetPostFilterDepth() == 8) {
        uint8_t* pixel = frame->GetBuffer();
        switch (frame->GetBitDepth()) {
        case 8: {
            const CPalette* palette = frame->GetPaletteIfAllocated();
            for (uint32_t i = 0; i < count && palette; ++i) {
                const uint8_t* entry = palette->GetData() + pixel[i] * 3;
                if (pixel[i] && Max3(entry[0], entry[1], entry[2]) < 40)
                    pixel[i] = 0;
            }
            return true;
        }
        case 24:
            for (uint32_t i = 0; i < count; ++i, pixel += 3)
                if (Max3(pixel[0], pixel[1], pixel[2]) < 40)
                    pixel[0] = pixel[1] = pixel[2] = 0;
            return true;
        case 32:
            for (uint32_t i = 0; i < count; ++i, pixel += 4)
                if (Max3(pixel[0], pixel[1], pixel[2]) < 40)
                    pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
            return true;
        default:
            return true;
        }
    }
    if (frame->GetBitDepth() == 24 && asFrame)
        WidenTo32(asFrame);
    if (!IsPlain32(frame))
        return false;
    uint8_t* pixel = frame->GetBuffer();
    for (uint32_t i = 0; i < count; ++i, pixel += 4)
        if (pixel[3] > 5)
            pixel[3] = uint8_t(Max3(pixel[0], pixel[1], pixel[2]));
    return true;
}

bool CFilterZeroAlphaOnBlack::ProcessFrame(CFrameInterface* frame, const CRect*) {
    if (!IsPlain32(frame))
        return false;
    uint8_t* pixel = frame->GetBuffer();
    for (uint32_t i = PixelCount(frame); i; --i, pixel += 4)
        if (Max3(pixel[0], pixel[1], pixel[2]) < m_Threshold)
            pixel[0] = pixel[1] = pixel[2] = pixel[3] = 0;
    return true;
}

// Bounding rectangle of the visible pixels of a plain frame, in pixel
// coordinates; empty when nothing is visible.
static CRect VisibleRect(const CFrameInterface* frame) {
    const uint32_t width = frame->GetWidth();
    const uint32_t height = frame->GetHeight();
    const uint32_t bytes = frame->GetBytesPerPixel();
    const uint8_t* bits = frame->GetBuffer();
    const uint32_t* table = frame->GetYTable();
    CRect found(int32_t(width), int32_t(height), 0, 0);
    if (!bits || !table)
        return CRect(0, 0, 0, 0);
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* row = bits + table[y] * bytes;
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* pixel = row + x * bytes;
            const bool visible = bytes == 4 ? pixel[3] != 0
                               : bytes == 3 ? (pixel[0] | pixel[1] | pixel[2]) != 0
                               : bytes == 2 ? (pixel[0] | pixel[1]) != 0
                               : pixel[0] != 0;
            if (!visible)
                continue;
            if (int32_t(x) < found.left)    found.left = int32_t(x);
            if (int32_t(y) < found.top)     found.top = int32_t(y);
            if (int32_t(x) >= found.right)  found.right = int32_t(x) + 1;
            if (int32_t(y) >= found.bottom) found.bottom = int32_t(y) + 1;
        }
    }
    if (found.right <= found.left)
        return CRect(0, 0, 0, 0);
    return found;
}

bool CFilterCropColor0::ProcessFrame(CFrameInterface* frame, const CRect*) {
    CFrame* asFrame = TemplateSafeCast<CFrame>(frame);
    if (!asFrame || asFrame->IsRunLength())
        return false;
    const int savedX = frame->GetUpperLeftOffsetX();
    const int savedY = frame->GetUpperLeftOffsetY();
    asFrame->SetUpperLeftOffset(0, 0);
    const CRect visible = VisibleRect(frame);
    if (visible.left == 0 && visible.top == 0 && visible.right == int32_t(frame->GetWidth()) &&
        visible.bottom == int32_t(frame->GetHeight()) && visible.right > 0) {
        asFrame->SetUpperLeftOffset(savedX, savedY);
        return true;
    }
    if (visible.right > visible.left) {
        KeepPart(asFrame, visible);
        asFrame->SetUpperLeftOffset(savedX + visible.left, savedY + visible.top);
        return true;
    }
    asFrame->DeallocateBits();
    return true;
}

bool CFilterRemoveBlackBlending::ProcessFrame(CFrameInterface* frame, const CRect*) {
    if (!IsPlain32(frame))
        return false;
    uint8_t* pixel = frame->GetBuffer();
    for (uint32_t i = PixelCount(frame); i; --i, pixel += 4) {
        if (pixel[3] == 0 || pixel[3] == 255)
            continue;
        float a = float(pixel[3]) * (1.0f / 255.0f);
        // A channel brighter than its alpha allows would overflow: the alpha gives way.
        for (int channel = 2; channel >= 0; --channel)
            if (float(pixel[channel]) / a > 255.0f)
                a = float(pixel[channel]) / 255.0f;
        for (int channel = 0; channel < 3; ++channel) {
            const uint32_t value = uint32_t(float(pixel[channel]) / a + 0.5f);
            pixel[channel] = uint8_t(value > 255 ? 255 : value);
        }
    }
    return true;
}
