/*
 * Runs each picture through a chain of filters: a head node of type kNone followed by filter nodes
 * that Add keeps sorted by ascending type and refuses to duplicate or change once locked. Filter
 * sends the frame through every node in that order, head included, and then compacts it. Each node
 * owns its successor, so deleting the head frees the whole chain; the static m_DeleteSubFilters
 * lets DestroyOneNode delete a single node without its successors. The filters below work in place
 * on packed pixel buffers, and the subtract filter reaches a sequence's frames only through the
 * callback table installed by SetSequenceFrameAccess.
 */
#include "images/FrameFilter.h"

#include <cstdlib>
#include <cstring>

#include "foundation/JString.h"
#include "foundation/Platform.h"
#include "images/ColorQuantizer.h"
#include "images/Frame.h"
#include "images/Palette.h"

// Shared by every node in the process: while it is false, a node's destructor leaves its successor
// alive.
bool CFrameFilter::m_DeleteSubFilters = true;

// A depth to load of -1 makes GetDepthToLoad fall back to the default graphic depth; m_Locked 0
// lets Add and Remove work until Lock is called.
CFrameFilter::CFrameFilter(FilterType type)
    : m_Type(type), m_pNext(nullptr), m_DepthToLoad(-1), m_Locked(0) {}

CFrameFilter::~CFrameFilter() {
    // Deleting the successor runs its destructor in turn, so one delete of the head releases every
    // node behind it.
    RemoveAll();
}

CFrameFilter* CFrameFilter::Clone() const {
    // The base clone is always a plain kNone node; its type, depth to load and lock are not
    // carried over. Subclasses override Clone to keep their settings.
    return new CFrameFilter(kNone);
}

bool CFrameFilter::ProcessFrame(CFrameInterface*, const CRect*) {
    // A head node does nothing and succeeds, so its pass in Filter never turns the result false.
    return true;
}

void CFrameFilter::RemoveAll() {
    // With the flag off, the link is kept and nothing is freed.
    if (m_DeleteSubFilters && m_pNext) {
        delete m_pNext;
        m_pNext = nullptr;
    }
}

// A refused node is destroyed alone, never the chain it is not part of.
static void DestroyOneNode(CFrameFilter* node) {
    // The flag is set back to true afterwards, not to whatever it held before the call.
    CFrameFilter::m_DeleteSubFilters = false;
    delete node;
    CFrameFilter::m_DeleteSubFilters = true;
}

bool CFrameFilter::Add(FilterType type) {
    // The duplicate check covers only the nodes behind this one, which on a head is the whole
    // chain. kNone, kSubtract and unknown types reach the default case and return false.
    if (m_Locked || CheckForFilter(type))
        return false;
    CFrameFilter* node = nullptr;
    switch (type) {
    case kCenterHotSpot:        node = new CFilterCenterHotSpot; break;
    // The threshold is given as a fraction of 255; the constructor multiplies it by 255 again and
    // truncates.
    case kRemoveDeadAlpha:      node = new CFilterRemoveDeadAlpha(5.0f / 255.0f); break;
    case kBlackBias: {
        // Above 8 bits black bias leaves premultiplied colours for the blending remover to undo.
        const bool withBlending = GetPostFilterDepth() != 8;
        node = new CFilterBlackBias;
        // This call resolves to the object overload, which checks the lock and the node's own type
        // again.
        if (!Add(node)) {
            DestroyOneNode(node);
            return false;
        }
        // The remover's result is ignored, so the bias node stays even if the remover is refused.
        // Being type 7, it sorts after the type 4 bias node and so runs after it.
        if (withBlending)
            Add(kRemoveBlackBlending);
        return true;
    }
    case kZeroAlphaOnBlack:     node = new CFilterZeroAlphaOnBlack(15); break;
    case kCropColor0:           node = new CFilterCropColor0; break;
    case kRemoveBlackBlending:  node = new CFilterRemoveBlackBlending; break;
    // Five alpha levels for an 8-bit result, 8-bit alpha otherwise, judged from the chain as it is
    // at the time of adding.
    case kRLE:
        node = new CFilterRLEColor0(GetPostFilterDepth() == 8 ? CFilterRLEColor0::kFiveLevels
                                                              : CFilterRLEColor0::kAlpha8Bit);
        break;
    case kRLEAlpha8:            node = new CFilterRLEColor0(CFilterRLEColor0::kAlpha8Bit); break;
    case kCreateBestPalette:    node = new CFilterCreateBestPalette; break;
    // The target is the default graphic depth at the moment of adding; the dithering variant
    // differs only in its first argument.
    case kChangeBitDepth:       node = new CFilterChangeBitDepth(false, CFrame::GetDefaultGraphicBitDepth()); break;
    case kChangeBitDepthDither: node = new CFilterChangeBitDepth(true, CFrame::GetDefaultGraphicBitDepth()); break;
    // The subtract filter is built by its caller and added as an object.
    default:                    return false;
    }
    // The object overload checks the lock and the node's own type again; a refused node is freed
    // here, so nothing leaks.
    if (!Add(node)) {
        DestroyOneNode(node);
        return false;
    }
    return true;
}

bool CFrameFilter::Add(CFrameFilter* filter) {
    if (!filter || m_Locked || CheckForFilter(filter->m_Type))
        return false;
    // Walks past every node whose type is not above the new one. Example: head, 2, 6, 11 plus a
    // new 4 stops at node 2 and gives head, 2, 4, 6, 11. Started on a node other than a head, the
    // insertion lands somewhere behind that node.
    CFrameFilter* at = this;
    while (at->m_pNext && at->m_pNext->m_Type <= filter->m_Type)
        at = at->m_pNext;
    filter->m_pNext = at->m_pNext;
    at->m_pNext = filter;
    return true;
}

// False when locked, when the chain is empty, or when no node of that type exists; only the first
// match is taken.
bool CFrameFilter::Remove(FilterType type) {
    if (m_Locked || !m_pNext)
        return false;
    for (CFrameFilter* at = this; at->m_pNext; at = at->m_pNext) {
        CFrameFilter* node = at->m_pNext;
        if (node->m_Type == type) {
            at->m_pNext = node->m_pNext;
            // Cut loose before deletion so the node's destructor cannot reach the rest of the
            // chain.
            node->m_pNext = nullptr;
            DestroyOneNode(node);
            return true;
        }
    }
    return false;
}

// The node it is called on is never compared, only the ones after it.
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
    const CFrameFilter* depth = GetpFilter(kChangeBitDepth);
    // A type 11 node is taken to be a CFilterChangeBitDepth, which holds for every node that
    // Add(FilterType) builds for that type.
    return depth ? static_cast<const CFilterChangeBitDepth*>(depth)->GetDepth() : GetDepthToLoad();
}

uint32_t CFrameFilter::GetDepthToLoad() const {
    // Example: a depth of 0 or -1 gives the default graphic depth; 16 gives 16.
    return m_DepthToLoad > 0 ? uint32_t(m_DepthToLoad) : CFrame::GetDefaultGraphicBitDepth();
}

void CFrameFilter::Copy(CFrameFilter* destination) const {
    for (CFrameFilter* at = m_pNext; at; at = at->m_pNext) {
        // Clones go through the destination's Add, so they end up sorted there; any it refuses,
        // whether locked or already present, are destroyed at once.
        CFrameFilter* clone = at->Clone();
        if (!destination->Add(clone))
            DestroyOneNode(clone);
    }
}

bool CFrameFilter::Filter(CFrameInterface* frame) {
    // Built once from the size at entry, so every node receives this rectangle even after an
    // earlier node has cropped or widened the frame.
    const CRect rect(0, 0, int32_t(frame->GetWidth()), int32_t(frame->GetHeight()));
    bool result = true;
    // Every node runs even after one fails; the result is false if any of them returned false.
    for (CFrameFilter* at = this; at; at = at->m_pNext)
        if (!at->ProcessFrameInChain(frame, &rect))
            result = false;
    // Only a real CFrame is compacted; other frame interfaces are left as they are.
    if (CFrame* asFrame = TemplateSafeCast<CFrame>(frame))
        asFrame->CompactMemory();
    return result;
}

// ---------------------------------------------------------------------------
// The filters. They run on freshly built frames whose rows are packed, so the
// pixels are width x height contiguous pixels from the start of the buffer.

static uint32_t PixelCount(const CFrameInterface* frame) {
    // Zero when there is no buffer, so the counting loops below do nothing. The product is taken
    // in 32 bits.
    return frame->GetBuffer() ? frame->GetWidth() * frame->GetHeight() : 0;
}

static bool IsPlain32(const CFrameInterface* frame) {
    // Plain means 32 bits with none of the run-length flag bits set.
    return frame->GetBitDepth() == 32 && !(frame->GetFlags() & kFrameRLEMask);
}

static uint32_t Max3(uint32_t a, uint32_t b, uint32_t c) {
    const uint32_t ab = a > b ? a : b;
    return ab > c ? ab : c;
}

void WidenFrameTo32(CFrame* frame) {
    if (frame->GetBitDepth() != 24 || frame->IsRunLength() || !frame->GetBuffer())
        return;
    const uint32_t width = frame->GetWidth();
    const uint32_t height = frame->GetHeight();
    const int offsetX = frame->GetUpperLeftOffsetX();
    const int offsetY = frame->GetUpperLeftOffsetY();
    const size_t count = size_t(width) * height;
    // The old pixels are copied out because Initialize rebuilds the buffer at 32 bits.
    uint8_t* copy = static_cast<uint8_t*>(malloc(count * 3 + 1));
    memcpy(copy, frame->GetBuffer(), count * 3);
    frame->Initialize(width, height, 32);
    uint8_t* to = frame->GetBuffer();
    // Channel order is kept and each pixel gets alpha 255; the loop stops at once if Initialize
    // left no buffer.
    for (size_t i = 0; to && i < count; ++i, to += 4) {
        to[0] = copy[i * 3];
        to[1] = copy[i * 3 + 1];
        to[2] = copy[i * 3 + 2];
        to[3] = 255;
    }
    free(copy);
    // The offset captured before Initialize is put back.
    frame->SetUpperLeftOffset(offsetX, offsetY);
}

// The frame reduced in place to the part inside rect (pixel coordinates).
static void KeepPart(CFrame* frame, const CRect& rect) {
    // Rows are read through the frame's row table into a packed scratch copy, the frame is rebuilt
    // at the rectangle's size and depth, and the rows are written back through the new table. The
    // rectangle must lie inside the frame.
    const uint32_t bytes = frame->GetBytesPerPixel();
    const uint32_t depth = frame->GetBitDepth();
    // Example: at 4 bytes per pixel, a rectangle from x 2 to 5 gives 12-byte rows.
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
    // Halves round down through the shift. Example: a 7 by 4 rectangle moves an offset of (0,0) to
    // (-3,-2).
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

// Alphas below m_Threshold, in 0 to 255 units, become 0; colours are untouched.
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
    // The depth node (type 11) sorts behind this node, so it is found here; without one, this
    // node's own depth to load is used, which is the default graphic depth unless set.
    if (GetPostFilterDepth() == 8) {
        uint8_t* pixel = frame->GetBuffer();
        switch (frame->GetBitDepth()) {
        case 8: {
            // Each palette entry is three bytes; without a palette nothing changes but the result
            // is still true.
            const CPalette* palette = frame->GetPaletteIfAllocated();
            for (uint32_t i = 0; i < count && palette; ++i) {
                const uint8_t* entry = palette->GetData() + pixel[i] * 3;
                // Example: index 9 with entry (30, 39, 10) has 39 as its brightest channel, below
                // 40, so the pixel becomes colour 0. Index 0 is skipped.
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
    // The count taken above still holds because widening keeps width and height.
    if (frame->GetBitDepth() == 24 && asFrame)
        WidenFrameTo32(asFrame);
    if (!IsPlain32(frame))
        return false;
    uint8_t* pixel = frame->GetBuffer();
    // Alpha becomes the brightest channel. Example: (200, 90, 30, 255) becomes alpha 200; pixels
    // with alpha 5 or less keep it.
    for (uint32_t i = 0; i < count; ++i, pixel += 4)
        if (pixel[3] > 5)
            pixel[3] = uint8_t(Max3(pixel[0], pixel[1], pixel[2]));
    return true;
}

// A pixel whose brightest channel is below the threshold (15 when built by Add) becomes zero in
// all four bytes.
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
    // Starts inverted, with left at the width, top at the height and right and bottom at 0, so the
    // first visible pixel sets all four; right and bottom are exclusive. Example: only (3,2)
    // visible gives (3,2,4,3).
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
    // No visible pixel leaves the box inverted, which this maps to an empty rectangle.
    if (found.right <= found.left)
        return CRect(0, 0, 0, 0);
    return found;
}

// Three outcomes: fully visible leaves the frame unchanged, partly visible crops it, and fully
// invisible frees its bits; each returns true.
bool CFilterCropColor0::ProcessFrame(CFrameInterface* frame, const CRect*) {
    CFrame* asFrame = TemplateSafeCast<CFrame>(frame);
    if (!asFrame || asFrame->IsRunLength())
        return false;
    // The offset is zeroed for the scan, then either restored or moved to the crop.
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
        // Moving the offset by the crop's corner keeps each visible pixel where it was. Example:
        // 10 by 10 at (5,5) with visible (2,3,6,8) becomes 4 by 5 at (7,8).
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
        // Fully transparent and fully opaque pixels are skipped above; the rest have their colours
        // divided by the alpha fraction while the alpha byte stays as it is.
        float a = float(pixel[3]) * (1.0f / 255.0f);
        // A channel brighter than its alpha allows would overflow: the alpha gives way.
        for (int channel = 2; channel >= 0; --channel)
            if (float(pixel[channel]) / a > 255.0f)
                a = float(pixel[channel]) / 255.0f;
        // Example: (100, 50, 0, 128) gives a of about 0.502 and colours 199 and 100. With (200,
        // 10, 0, 128), a is raised to 200/255, giving 255 and 13.
        for (int channel = 0; channel < 3; ++channel) {
            const uint32_t value = uint32_t(float(pixel[channel]) / a + 0.5f);
            pixel[channel] = uint8_t(value > 255 ? 255 : value);
        }
    }
    return true;
}

// ---------------------------------------------------------------------------
// Subtract

namespace {

// Null until SetSequenceFrameAccess is called; while it is null, a subtract filter built on a
// sequence changes nothing and succeeds.
const CSequenceFrameAccess* s_pSequenceFrameAccess = nullptr;

// A plain 32-bit copy of source in place of frame's pixels; the copy keeps
// the source's offset. False when the source is not a frame.
bool CopyAs32(CFrame* to, const CFrameInterface* from) {
    // False when the source is not a CFrame, in which case the target is left untouched.
    CFrame* source = const_cast<CFrame*>(TemplateSafeCast<CFrame>(from));
    if (!source)
        return false;
    to->Initialize(source->GetWidth(), source->GetHeight(), 32);
    to->SetUpperLeftOffset(source->GetUpperLeftOffsetX(), source->GetUpperLeftOffsetY());
    to->CopyBitsAndPalette(source);
    return true;
}

} // namespace

void SetSequenceFrameAccess(const CSequenceFrameAccess* access) {
    s_pSequenceFrameAccess = access;
}

// The counter holds how many sequence frames have been taken so far.
CFilterSubtract::CFilterSubtract(CFrameInterface* frame)
    : CFrameFilter(kSubtract), m_pSubtractFrame(frame), m_pSubtractSequence(nullptr), m_NextSequenceFrame(0) {}

CFilterSubtract::CFilterSubtract(CSequence* sequence)
    : CFrameFilter(kSubtract), m_pSubtractFrame(nullptr), m_pSubtractSequence(sequence), m_NextSequenceFrame(0) {
}

// The new filter shares the same frame or sequence, neither of them owned, and its counter starts
// again at 0.
CFrameFilter* CFilterSubtract::Clone() const {
    if (m_pSubtractFrame)
        return new CFilterSubtract(m_pSubtractFrame);
    return new CFilterSubtract(m_pSubtractSequence);
}

bool CFilterSubtract::ProcessFrame(CFrameInterface* frameInterface, const CRect* rect) {
    const CFrameInterface* subtract = m_pSubtractFrame;
    if (!subtract && m_pSubtractSequence && s_pSequenceFrameAccess) {
        // A sequence with no frames gives nothing to subtract, and the call succeeds.
        const uint32_t count = s_pSequenceFrameAccess->GetTotalFrames(m_pSubtractSequence);
        if (count) {
            // Filtering more frames than the sequence holds ends in FatalError.
            if (m_NextSequenceFrame >= count)
                FatalError("Fatal Error", "There were less frames is the sequence you were subtracting than in the "
                                          "sequence you were subtracting from.");
            // Each call consumes the next sequence frame, even when the frame turns out not to
            // exist.
            subtract = s_pSequenceFrameAccess->GetpFrame(m_pSubtractSequence, m_NextSequenceFrame++);
            if (!subtract)
                return true;
        }
    }
    if (!subtract)
        return true;
    CFrame* frame = TemplateSafeCast<CFrame>(frameInterface);
    if (!frame)
        return false;

    const uint32_t entryDepth = frame->GetBitDepth();
    // A run-length frame is expanded into a plain 32-bit copy with its offset kept; after the
    // subtraction it is encoded again.
    const bool expanded = frame->IsRunLength();
    if (expanded) {
        const int offsetX = frame->GetUpperLeftOffsetX();
        const int offsetY = frame->GetUpperLeftOffsetY();
        frame->SetUpperLeftOffset(0, 0);
        CFrame plain;
        CopyAs32(&plain, frame);
        frame->Initialize(&plain);
        frame->SetUpperLeftOffset(offsetX, offsetY);
    } else {
        // A plain frame has its transparent border cropped first; rect is the whole frame as it
        // was on entry to Filter.
        m_Crop.ProcessFrame(frame, rect);
    }

    CJString progress;
    // Prints the count of sequence frames taken, zero-padded to four digits; a single subtract
    // frame always prints 0000.
    progress.Format(" (%04d)", int(m_NextSequenceFrame));
    PrintProgress(progress.GetCharPtr());

    CFrame copy;
    const CFrameInterface* alpha = subtract;
    // The lookup below reads byte 3 of 4-byte pixels, so a source of any other depth is first
    // copied to 32 bits.
    if (subtract->GetBitDepth() != 32) {
        if (!CopyAs32(&copy, subtract))
            return false;
        alpha = &copy;
    }

    CRect clip;
    frame->GetClippingRect(&clip);
    const int alphaX = alpha->GetUpperLeftOffsetX(), alphaY = alpha->GetUpperLeftOffsetY();
    const int32_t alphaWidth = int32_t(alpha->GetWidth()), alphaHeight = int32_t(alpha->GetHeight());
    const bool plain32 = frame->GetBitDepth() == 32 && frame->GetBuffer();
    // x and y are in the frame's clipping space; the frame's own pixel is found relative to the
    // clip's corner and the source's by taking away its offset.
    for (int32_t y = clip.top; y < clip.bottom; ++y) {
        for (int32_t x = clip.left; x < clip.right; ++x) {
            const int32_t sx = x - alphaX, sy = y - alphaY;
            if (sx < 0 || sy < 0 || sx >= alphaWidth || sy >= alphaHeight || !alpha->GetBuffer())
                continue;
            const uint8_t by = alpha->GetBuffer()[(size_t(alpha->GetYTable()[sy]) + size_t(sx)) * 4 + 3];
            if (!by)
                continue;
            if (plain32) {
                uint8_t* pixel = frame->GetBuffer() +
                                 (size_t(frame->GetYTable()[y - clip.top]) + size_t(x - clip.left)) * 4;
                // The frame's alpha loses the source's alpha and stops at 0. Example: 200 minus 80
                // is 120; 200 minus 230 is 0.
                pixel[3] = uint8_t(pixel[3] > by ? pixel[3] - by : 0);
            } else if (alpha->PPoint(x, y)) {
                // At other depths, any source pixel with nonzero alpha for which PPoint is true
                // clears the frame pixel to NOTHING.
                frame->PSet(x, y, CFrameInterface::NOTHING);
            }
        }
    }

    // The temporary chain sorts these two nodes by type like any chain, runs them once and frees
    // them when it goes out of scope.
    if (expanded) {
        CFrameFilter restore;
        restore.Add(new CFilterChangeBitDepth(false, entryDepth));
        restore.Add(new CFilterRLEColor0(CFilterRLEColor0::kAlpha8Bit));
        restore.Filter(frame);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Best palette

bool CFilterCreateBestPalette::ProcessFrame(CFrameInterface* frameInterface, const CRect*) {
    // Only plain 24-bit frames that have a buffer qualify; the frame's palette is reused when one
    // is allocated.
    CFrame* frame = TemplateSafeCast<CFrame>(frameInterface);
    if (!frame || frame->IsRunLength() || frame->GetBitDepth() != 24 || !frame->GetBuffer())
        return false;
    CColorHistogram* histogram = new CColorHistogram;   // a megabyte: never on the stack
    histogram->Add(frame);
    CPalette* palette = frame->GetPaletteIfAllocated();
    if (!palette)
        palette = frame->AllocatePalette()->GetPalette();
    // A zero result from the generator counts as success and is the only case that returns true.
    const bool made = palette->GenerateFromColorHistogram(histogram, 1, 254) == 0;
    delete histogram;
    return made;
}
