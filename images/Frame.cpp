/*
 * Manages a frame's storage and its ties to the drawing layer. Plain pixel blocks come with
 * scan-line tables. Run-length blocks and extra layers are handed over by encoders. Data lent by a
 * file image is only ever forgotten, never freed. Freeing, replacing or moving a block steps
 * m_DataGeneration, so holders of derived data can tell the pixels changed. The palette lives in a
 * CPaletteHolder attached as the "Palette" dynamic property, created on first use. Drawing goes
 * through process-wide hooks: Blit clips the rectangles and moves them into pixel coordinates,
 * then BlitFast asks the hooks for a function.
 */
#include "images/Frame.h"

#include <cstdlib>
#include <cstring>

#include "images/FrameBlitHooks.h"
#include "objects/ObjectProperty.h"

DEFINE_CLASS_INFO(CPaletteHolder, CObject, 1.0f, false)
DEFINE_CLASS_INFO(CFrame, CFrameInterface, 2.0f, false)

void CPaletteHolder::AddProperties() {}
void CFrame::AddProperties() {}

// Process-wide defaults: compression on, lossless not forced, single-frame lossy quality 65 of
// 100, cache encoder 0.
bool     CFrame::s_DoCompression = true;
bool     CFrame::s_ForceLossLess = false;
bool     CFrame::s_SingleFrameLossLess = false;
uint32_t CFrame::s_SingleFrameLossyQuality0To100 = 65;
uint32_t CFrame::s_CacheJPEGEncoder = 0;

namespace {

// Checked before narrowing into the 16-bit fields, so a width of 65536 is refused rather than
// stored as 0.
const uint32_t kMaxDimension = 0xFFFF;                  // width and height are 16-bit
// The bits that describe the data itself: depth and run-length kind, cleared and set together.
const uint32_t kRunLengthOrDepth = kFrameDepthMask | kFrameRLEMask;

// Registered before the entry function so that files can name it.
struct CRegisterPaletteProperty {
    // Only the side effect matters: the first call of GetPaletteProperty creates the property and
    // registers it on CFrame.
    CRegisterPaletteProperty() { CFrame::GetPaletteProperty(); }
} s_RegisterPaletteProperty;

// A run-length block starts with its total length in bytes; memcpy reads it without assuming the
// block is 4-byte aligned.
uint32_t BlockLength(const uint8_t* block) {
    uint32_t length;
    memcpy(&length, block, sizeof(length));
    return length;
}

// Nulling the slot after free lets DeallocateBits call this on every slot, whether set or not.
void FreeBlock(uint8_t** block) {
    free(*block);
    *block = nullptr;
}

// Cleared pixels starting on a cache line. Two frames' pixels then never lie a few
// bytes apart within a page, where a whole-picture copy from one to the other runs
// about a quarter slower (the processor takes each read for a clash with the writes
// just made); rows a multiple of 64 bytes wide stay aligned too. Freed with free()
// like every other block.
uint8_t* AllocateClearedPixels(size_t size) {
    const size_t kLine = 64;
    // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up: 100
    // bytes becomes 128, of which only the first 100 are cleared.
    void* block = aligned_alloc(kLine, (size + kLine - 1) & ~(kLine - 1));
    if (block)
        memset(block, 0, size);
    return static_cast<uint8_t*>(block);
}

// A run-length block moved into an allocation of exactly its recorded length.
void CompactBlock(uint8_t** block) {
    if (!*block)
        return;
    const uint32_t length = BlockLength(*block);
    // A recorded length shorter than the length field itself is not used as a size, and the block
    // is left where it is.
    if (length < sizeof(uint32_t))
        return;
    // When realloc fails the original block stays valid and in the slot.
    if (uint8_t* moved = static_cast<uint8_t*>(realloc(*block, length)))
        *block = moved;
}

} // namespace

// ---------------------------------------------------------------------------

CPaletteHolder::CPaletteHolder() {
    InitProperties();
}

CPaletteHolder::~CPaletteHolder() {
    FreeProperties();
}

// The base object is copied first, then the palette, but only when the source is also a palette
// holder; any other source leaves the palette unchanged.
void CPaletteHolder::Copy(const CObject* source) {
    CObject::Copy(source);
    if (const CPaletteHolder* other = TemplateSafeCast<CPaletteHolder>(source))
        m_Palette.Set(&other->m_Palette);
}

// ---------------------------------------------------------------------------

CFrame::CFrame()
    : m_UpperLeftOffsetX(0),
      m_UpperLeftOffsetY(0),
      m_pBits(nullptr),
      m_ShiftX(0),
      m_ShiftY(0),
      m_Width(0),
      m_Height(0),
      m_pYTable(nullptr),
      m_pBits20(nullptr),
      m_pYTable20(nullptr),
      m_pBits40(nullptr),
      m_pYTable40(nullptr),
      m_pBits60(nullptr),
      m_pYTable60(nullptr),
      m_pBits80(nullptr),
      m_pYTable80(nullptr),
      m_Flags(0),
      m_DataGeneration(0) {
    InitProperties();
    // With height 0, SetStates makes no table, so a new frame has none and GetScanWidth answers 0.
    SetStates(0, 1);
}

CFrame::~CFrame() {
    // The palette property goes first, then the blocks and tables (borrowed ones are only
    // forgotten), then the properties.
    DeallocatePalette();
    DeallocateBits();
    FreeProperties();
}

void CFrame::ComputeShifts() {
    m_ShiftX = 0;
    m_ShiftY = 0;
    // Counts halvings down to 2. Width 100 goes 50, 25, 12, 6, 3, 1, giving ShiftX 6, which is
    // floor(log2 100); widths 0 and 1 give 0.
    for (uint32_t w = m_Width; w >= 2; w >>= 1)
        ++m_ShiftX;
    for (uint32_t h = m_Height; h >= 2; h >>= 1)
        ++m_ShiftY;
}

void CFrame::SetStates(uint32_t scanWidth, uint32_t makeTable) {
    m_UpperLeftOffsetX = 0;
    m_UpperLeftOffsetY = 0;
    ComputeShifts();
    // A borrowed table belongs to the file image it came from.
    if (m_Height != 0 && makeTable == 1 && !IsBorrowed()) {
        FreeSLOffset(&m_pYTable);
        m_pYTable = GetSLOffset(scanWidth, m_Height);
    }
}

uint32_t* CFrame::GetSLOffset(uint32_t scanWidth, uint32_t height) {
    // At least two entries, because GetScanWidth reads entry 1 even for a one-row frame; height 3
    // and scan width 10 give 0, 10, 20.
    const uint32_t entries = height < 2 ? 2 : height;
    uint32_t* table = static_cast<uint32_t*>(malloc(size_t(entries) * sizeof(uint32_t)));
    for (uint32_t i = 0; i < entries; ++i)
        table[i] = i * scanWidth;
    return table;
}

void CFrame::FreeSLOffset(uint32_t** table) {
    free(*table);
    *table = nullptr;
}

void CFrame::SetDepthFlags(uint32_t depth) {
    // Every depth bit is cleared first, so any depth other than 8, 16, 24 or 32 leaves none set
    // and a bytes-per-pixel of 0.
    m_Flags &= ~kFrameDepthMask;
    switch (depth) {
    case 8:  m_Flags |= kFrameDepth8; break;
    case 16: m_Flags |= kFrameDepth16; break;
    case 24: m_Flags |= kFrameDepth24; break;
    case 32: m_Flags |= kFrameDepth32; break;
    default: break;
    }
}

uint32_t CFrame::GetBitDepth() const {
    // Derived from the flags alone: kFrameDepth24 gives 3 bytes, so 24 bits.
    return BytesPerPixelOfFlags(m_Flags) * 8;
}

uint32_t CFrame::GetBytesPerPixel() const {
    return GetBitDepth() / 8;
}

uint32_t CFrame::AllocateBits(uint32_t width, uint32_t height, uint32_t depth) {
    // Borrowed pixels are never reused: their table belongs to the file image.
    if (width == m_Width && height == m_Height && depth == GetBitDepth() && m_pBits && !IsRunLength() &&
        !IsBorrowed())
        return GetScanWidth();
    // Everything is freed before the checks, so a refused size leaves an empty frame.
    DeallocateBits();
    if (width > kMaxDimension || height > kMaxDimension)
        return 0;
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    SetDepthFlags(depth);
    const uint32_t bytesPerPixel = GetBytesPerPixel();
    // An unknown depth leaves the width and height set but allocates no pixels.
    if (!bytesPerPixel)
        return 0;
    const size_t size = size_t(width) * height * bytesPerPixel;
    // A zero width or height allocates nothing: m_pBits stays null while the other dimension is
    // kept.
    if (size) {
        m_pBits = AllocateClearedPixels(size);
        // On failure the frame is rolled back to empty, so its size and depth never describe
        // pixels that are not there.
        if (!m_pBits) {
            m_Width = 0;
            m_Height = 0;
            SetDepthFlags(0);
            return 0;
        }
    }
    // Rows are packed, so the scan width, counted in pixels and not bytes, equals the width.
    return width;
}

void CFrame::Initialize(uint32_t width, uint32_t height, uint32_t depth) {
    // AllocateBits' result becomes the new table's scan width; after a refusal it is 0.
    SetStates(AllocateBits(width, height, depth), 1);
}

void CFrame::Resize(uint32_t width, uint32_t height) {
    // The depth is kept, but the pixels survive only when the size is unchanged too; otherwise
    // they come back cleared.
    Initialize(width, height, GetBitDepth());
}

void CFrame::Initialize(const CFrameInterface* source, const CRect* rect) {
    // A reversed or empty rect gives size 0 rather than a negative value cast to a huge unsigned
    // one.
    const int32_t width = rect->Width() > 0 ? rect->Width() : 0;
    const int32_t height = rect->Height() > 0 ? rect->Height() : 0;
    SetStates(AllocateBits(uint32_t(width), uint32_t(height), source->GetBitDepth()), 1);
    if (m_pBits && width && height) {
        // Clears pixels that AllocateBits' same-size path kept, which would otherwise show through
        // outside the copied part.
        Erase();
        // Only the part of rect that lies on the source is copied; the rest stays clear.
        CRect sourceRect = *rect;
        // rect is in the source's offset coordinates; subtracting the offset puts it into the
        // source's pixel coordinates.
        sourceRect.OffsetRect(-source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY());
        CRect destRect(0, 0, width, height);
        const CRect sourceBounds(0, 0, int32_t(source->GetWidth()), int32_t(source->GetHeight()));
        // sourceRect is clipped to the source's pixels, and destRect is trimmed with it; nothing
        // is copied when they do not overlap.
        if (ClipRects(&sourceBounds, &destRect, &sourceRect)) {
            // The rectangles are already clipped and in pixel coordinates. Without an installed
            // copy blit type, no pixels are copied.
            BlitFast(source, &sourceRect, &destRect, GetFrameBlitHooks().m_pCopyBlitType);
            const uint8_t* plane = source->GetBuffer80();
            const uint32_t* sourceTable = source->GetYTable();
            // The alpha plane of a plain 16-bit source is copied too, one byte per pixel, row by
            // row through both frames' tables.
            if (!(source->GetFlags() & kFrameRLEMask) && source->GetBitDepth() == 16 && plane && sourceTable) {
                uint8_t* ownPlane = AllocateAlphaPlane();
                for (int32_t y = 0; y < sourceRect.Height(); ++y) {
                    memcpy(ownPlane + m_pYTable[destRect.top + y] + destRect.left,
                           plane + sourceTable[sourceRect.top + y] + sourceRect.left, size_t(sourceRect.Width()));
                }
            }
        }
    }
    // Only a CFrame source has a palette to give; without one, this frame keeps whatever palette
    // it already had.
    if (const CFrame* frame = TemplateSafeCast<CFrame>(source)) {
        if (const CPalette* palette = frame->GetPaletteIfAllocated())
            SetPalette(palette);
    }
}

void CFrame::Initialize(const CFrameInterface* source) {
    CRect rect;
    source->GetClippingRect(&rect);
    Initialize(source, &rect);
    // The offset is set afterwards because SetStates reset it to (0, 0); the new frame then covers
    // the same place as the source.
    SetUpperLeftOffset(source->GetUpperLeftOffsetX(), source->GetUpperLeftOffsetY());
}

void CFrame::DeallocateBits() {
    ++m_DataGeneration;
    // Borrowed pointers are nulled first, so the frees below see null and release nothing that
    // belongs to the file image.
    if (IsBorrowed()) {
        DetachPixelData();
        m_Flags &= ~kFrameBorrowed;
    }
    m_Width = 0;
    m_Height = 0;
    FreeBlock(&m_pBits);
    FreeBlock(&m_pBits20);
    FreeBlock(&m_pBits40);
    FreeBlock(&m_pBits60);
    FreeBlock(&m_pBits80);
    FreeSLOffset(&m_pYTable);
    FreeSLOffset(&m_pYTable20);
    FreeSLOffset(&m_pYTable40);
    FreeSLOffset(&m_pYTable60);
    FreeSLOffset(&m_pYTable80);
    // Only the depth and run-length bits go with the data; the other flags are left as they are.
    m_Flags &= ~kRunLengthOrDepth;
}

// Only pointers are cleared: nothing is freed, and the size, shifts and flags stay as they are, so
// callers fix those themselves.
void CFrame::DetachPixelData() {
    ++m_DataGeneration;
    m_pBits = nullptr;
    m_pYTable = nullptr;
    m_pBits20 = m_pBits40 = m_pBits60 = m_pBits80 = nullptr;
    m_pYTable20 = m_pYTable40 = m_pYTable60 = m_pYTable80 = nullptr;
}

// No table is made: yTable is used as given. Only the depth and run-length bits of flags are
// taken.
void CFrame::AttachBorrowedData(uint8_t* pixels, uint32_t* yTable, uint32_t width, uint32_t height, uint32_t flags) {
    DeallocateBits();
    // A refused size leaves the frame empty, with the lent pixels not taken.
    if (width > kMaxDimension || height > kMaxDimension)
        return;
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    m_pBits = pixels;
    m_pYTable = yTable;
    m_Flags = (m_Flags & ~kRunLengthOrDepth) | (flags & kRunLengthOrDepth) | kFrameBorrowed;
    ComputeShifts();
}

bool CFrame::AdoptPixels(uint8_t* block, uint32_t width, uint32_t height, uint32_t depth) {
    DeallocateBits();
    // block is freed on refusal as well, so the caller never owns it after the call.
    if (!block || width > kMaxDimension || height > kMaxDimension) {
        free(block);
        return false;
    }
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    m_pBits = block;
    SetDepthFlags(depth);
    // Rows are packed, so the width is the scan width; this also resets the offset to (0, 0).
    SetStates(width, 1);
    return true;
}

void CFrame::AttachBorrowedLayer(uint32_t layer, uint8_t* block, uint32_t* yTable) {
    // Only a frame already lending its data takes borrowed layers; an unknown layer number changes
    // nothing but the generation.
    if (!IsBorrowed())
        return;
    ++m_DataGeneration;
    switch (layer) {
    case 0x20: m_pBits20 = block; m_pYTable20 = yTable; break;
    case 0x40: m_pBits40 = block; m_pYTable40 = yTable; break;
    case 0x60: m_pBits60 = block; m_pYTable60 = yTable; break;
    case 0x80: m_pBits80 = block; m_pYTable80 = yTable; break;
    default: break;
    }
}

void CFrame::SetRunLengthBlock(uint8_t* block, uint32_t* yTable, uint32_t kind) {
    if (IsBorrowed()) {
        // Only a plain frame is encoded, so the borrowed data is its pixels and table alone.
        DetachPixelData();
        m_Flags &= ~kFrameBorrowed;
    }
    // The old pixels and table are freed and replaced, while layers, size and shifts are kept.
    ++m_DataGeneration;
    FreeBlock(&m_pBits);
    FreeSLOffset(&m_pYTable);
    m_pBits = block;
    m_pYTable = yTable;
    // Only the run-length bits of kind are used, so the depth bits stay and the frame keeps its
    // depth.
    m_Flags = (m_Flags & ~kFrameRLEMask) | (kind & kFrameRLEMask);
}

bool CFrame::AttachLayer(uint32_t layer, uint8_t* block, uint32_t* yTable) {
    // Borrowed layers are never freed, so an owned one cannot join them.
    if (IsBorrowed())
        return false;
    uint8_t** blockSlot;
    uint32_t** tableSlot;
    switch (layer) {
    case 0x20: blockSlot = &m_pBits20; tableSlot = &m_pYTable20; break;
    case 0x40: blockSlot = &m_pBits40; tableSlot = &m_pYTable40; break;
    case 0x60: blockSlot = &m_pBits60; tableSlot = &m_pYTable60; break;
    case 0x80: blockSlot = &m_pBits80; tableSlot = &m_pYTable80; break;
    // An unknown layer number is refused, so block and yTable stay the caller's.
    default: return false;
    }
    ++m_DataGeneration;
    // Any block already in the slot is freed, so attaching twice replaces the layer rather than
    // leaking it.
    FreeBlock(blockSlot);
    FreeSLOffset(tableSlot);
    *blockSlot = block;
    *tableSlot = yTable;
    return true;
}

uint8_t* CFrame::AllocateAlphaPlane() {
    // Null for any frame except an owned, plain 16-bit one with pixels.
    if (!m_pBits || IsRunLength() || IsBorrowed() || GetBitDepth() != 16)
        return nullptr;
    ++m_DataGeneration;
    FreeBlock(&m_pBits80);
    const size_t size = size_t(GetScanWidth()) * m_Height;
    // One byte per pixel of every scan line. A zero size still allocates one byte, so the result
    // is null only when memory runs out.
    m_pBits80 = static_cast<uint8_t*>(calloc(size ? size : 1, 1));
    return m_pBits80;
}

void CFrame::CompactMemory() {
    if (IsBorrowed())
        return;
    ++m_DataGeneration;
    // Run-length blocks shrink to their recorded lengths; plain pixels shrink to scan width times
    // height times bytes per pixel.
    if (IsRunLength()) {
        CompactBlock(&m_pBits);
        CompactBlock(&m_pBits20);
        CompactBlock(&m_pBits40);
        CompactBlock(&m_pBits60);
        CompactBlock(&m_pBits80);
    } else if (m_pBits) {
        const size_t size = size_t(GetScanWidth()) * m_Height * GetBytesPerPixel();
        if (size)
            if (uint8_t* moved = static_cast<uint8_t*>(realloc(m_pBits, size)))
                m_pBits = moved;
    }
}

uint32_t CFrame::GetMemorySize() const {
    // The class size plus the data: each run-length block by its recorded length plus 4 bytes a
    // row for the table, or plain pixels by width, height and depth.
    uint64_t size = GetClassInfo()->GetSize();
    if (IsRunLength()) {
        const uint8_t* blocks[5] = { m_pBits, m_pBits20, m_pBits40, m_pBits60, m_pBits80 };
        for (const uint8_t* block : blocks)
            if (block)
                size += BlockLength(block);
        size += 4ull * m_Height;
    } else {
        size += uint64_t(m_Width) * m_Height * GetBytesPerPixel();
    }
    // Summed in 64 bits and capped instead of wrapping: 65535 x 65535 x 4 comes to about 17
    // billion bytes.
    return size > 0xFFFFFFFFull ? 0xFFFFFFFF : uint32_t(size);
}

void CFrame::CopyBitsAndPalette(CFrame* source) {
    // Uses the installed copy blit type; without one the pixels stay as they were, but the palette
    // is still taken.
    Blit(source, 0, 0, GetFrameBlitHooks().m_pCopyBlitType);
    // A frame keeps its palette as a property and reports none through
    // HasPalette, so the palette itself is asked for.
    if (const CPalette* palette = source->GetPaletteIfAllocated())
        SetPalette(palette);
}

// ---------------------------------------------------------------------------
// Palette

CPObjectProperty* CFrame::GetPaletteProperty() {
    // A function-local static: the property is made and registered once, on the first call, and
    // the same pointer is returned afterwards.
    static CPObjectProperty* s_Property = [] {
        // Registered properties belong to the dynamic property registry.
        CPObjectProperty* property = new CPObjectProperty("Palette", 0, sizeof(CObject*), nullptr,
                                                          CPaletteHolder::SGetClassInfo(), CProperty::kNotEditable,
                                                          nullptr, nullptr);
        property->RegisterForUseOn(CFrame::SGetClassInfo(), 1);
        return property;
    }();
    return s_Property;
}

CPaletteHolder* CFrame::AllocatePalette() {
    CPObjectProperty* property = GetPaletteProperty();
    // The property was created for CPaletteHolder values, so a held value is cast without a
    // fallback.
    if (CObject* held = property->GetValue(this))
        return TemplateSafeCastNoFail<CPaletteHolder>(held);
    CPaletteHolder* holder = new CPaletteHolder;
    property->SetValue(this, holder);
    return holder;
}

void CFrame::DeallocatePalette() {
    CPObjectProperty* property = GetPaletteProperty();
    // Removes the property only where it is set, so a frame without a palette is left as it is.
    if (property->IsOn(this))
        property->RemoveFrom(this);
}

CPalette* CFrame::GetPaletteIfAllocated() const {
    CObject* held = GetPaletteProperty()->GetValue(this);
    // Null until AllocatePalette or SetPalette has run for this frame.
    return held ? TemplateSafeCastNoFail<CPaletteHolder>(held)->GetPalette() : nullptr;
}

void CFrame::SetPalette(const CPalette* palette) {
    // The holder is created when needed, and its palette is then set from palette.
    AllocatePalette()->GetPalette()->Set(palette);
}

// ---------------------------------------------------------------------------
// Offsets

bool CFrame::SetUpperLeftOffset(int x, int y) {
    // Checked in int before narrowing, so 40000 is refused rather than wrapping to -25536, and the
    // old offset is kept.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX)
        return false;
    m_UpperLeftOffsetX = int16_t(x);
    m_UpperLeftOffsetY = int16_t(y);
    return true;
}

bool CFrame::AddToUpperLeftOffset(int dx, int dy) {
    // The sum is formed in int: an offset of 32767 plus 1 reaches 32768 and is refused, leaving
    // the offset unchanged.
    return SetUpperLeftOffset(int(m_UpperLeftOffsetX) + dx, int(m_UpperLeftOffsetY) + dy);
}

uint32_t CFrame::GetDefaultGraphicBitDepth() {
    const uint32_t depth = GetReferenceToDefaultGraphicBitDepth();
    // A depth explicitly set to 0 also reads as 8.
    return depth ? depth : 8;
}

uint32_t& CFrame::GetReferenceToDefaultGraphicBitDepth() {
    // Starts at 0; SetDefaultGraphicBitDepth writes through this reference.
    static uint32_t s_Depth = 0;
    return s_Depth;
}

// ---------------------------------------------------------------------------
// Blits

namespace {

CFrameBlitHooks s_FrameBlitHooks;   // zero until the drawing layer installs its own

} // namespace

// The whole set is copied, so every hook is replaced at once.
void SetFrameBlitHooks(const CFrameBlitHooks& hooks) { s_FrameBlitHooks = hooks; }

const CFrameBlitHooks& GetFrameBlitHooks() { return s_FrameBlitHooks; }

// Rectangles arrive in offset coordinates and both are changed for the caller. The source's offset
// comes off first; this frame's offset comes off after clipping.
int CFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) {
    if (!m_pBits)
        return 0;
    sourceRect->OffsetRect(-source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY());
    CRect clip;
    GetClippingRect(&clip);
    const CFrameBlitHooks& hooks = GetFrameBlitHooks();
    // The unclipped path needs the hook switched on, a non-empty destRect inside this frame's
    // clip, and a same-sized sourceRect inside the source's pixels; anything else is clipped.
    if (hooks.m_pUseFastBlitNoClip && *hooks.m_pUseFastBlitNoClip && destRect->left >= clip.left &&
        destRect->top >= clip.top && destRect->right <= clip.right && destRect->bottom <= clip.bottom &&
        destRect->left < destRect->right && destRect->top < destRect->bottom && sourceRect->left >= 0 &&
        sourceRect->top >= 0 && uint32_t(sourceRect->right) <= source->GetWidth() &&
        uint32_t(sourceRect->bottom) <= source->GetHeight() && sourceRect->Width() == destRect->Width() &&
        sourceRect->Height() == destRect->Height()) {
        // Nothing to clip: straight to the blitter.
        destRect->OffsetRect(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
        return BlitFast(source, sourceRect, destRect, blitType);
    }
    // destRect is clipped to this frame's clip, with sourceRect trimmed by the same amounts; 0
    // when they do not overlap.
    if (!ClipRects(&clip, sourceRect, destRect))
        return 0;
    // A source rectangle reaching past the source's pixels would be read outside
    // them; tiling blitters wrap every coordinate into the source themselves.
    if (blitType && hooks.m_pClipsToSource && hooks.m_pClipsToSource(blitType)) {
        const CRect sourceBounds(0, 0, int32_t(source->GetWidth()), int32_t(source->GetHeight()));
        if (!ClipRects(&sourceBounds, destRect, sourceRect))
            return 0;
    }
    // An empty rectangle left inside the clip (a frame with no rows, say) draws
    // nothing: the blitters start by looking up its top row, which may lie one
    // past the last.
    if (destRect->left >= destRect->right || destRect->top >= destRect->bottom)
        return 0;
    // Into this frame's pixel coordinates: with offset (10, 5), a left of 12 and top of 5 become 2
    // and 0.
    destRect->OffsetRect(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    return BlitFast(source, sourceRect, destRect, blitType);
}

int CFrame::BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                     const CBlitType* blitType) {
    const CFrameBlitHooks& hooks = GetFrameBlitHooks();
    // No checks or clipping here: the rectangles reach the function as given.
    if (!blitType || !hooks.m_pGetBlitFunction)
        return 0;
    const CBlitFunction function = hooks.m_pGetBlitFunction(blitType, source, this);
    if (!function)
        return 0;
    function(source, sourceRect, this, destRect, blitType);
    return 1;
}

void CFrame::Erase() {
    // Plain pixels only, so a run-length frame is left unchanged; the zeroed extent is scan width
    // times height times bytes per pixel.
    if (!m_pBits || IsRunLength())
        return;
    memset(m_pBits, 0, size_t(GetScanWidth()) * m_Height * GetBytesPerPixel());
}

void CFrame::Erase(const CRect* rect) {
    // Zero bytes over the clipped box, at any depth.
    FillBox8(rect->left, rect->top, rect->right, rect->bottom, 0);
}

// Transformed blits and shapes are drawn by the drawing layer; without it nothing is drawn.
int CFrame::BlitX(const CBlitXParams& params) {
    // Without the hook the result is 0, the same as a blit that drew nothing.
    if (int (*blitX)(CFrame*, const CBlitXParams&) = GetFrameBlitHooks().m_pBlitX)
        return blitX(this, params);
    return 0;
}

int CFrame::RenderShape2D(Marvokine::CShape2D* shape, const CShape2DRenderParams& params) {
    // Likewise 0 when no shape renderer is installed.
    if (int (*render)(CFrame*, Marvokine::CShape2D*, const CShape2DRenderParams&) = GetFrameBlitHooks().m_pRenderShape2D)
        return render(this, shape, params);
    return 0;
}
