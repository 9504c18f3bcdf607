// The native frame file: CFrame::Save and CFrame::Load.

#include "images/NativeFrameFile.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/RLEStream.h"

// The header struct must match the file layout field for field, with m_Flags at byte 12 and the
// five lengths at 16, 20, 24, 28 and 32, so 16 + 5 * 4 = 36 bytes in all. A reordered or padded
// field fails the build instead of shifting every later field.
static_assert(sizeof(FRAME_INFO_STUCT) == kFrameFileHeaderSize, "the header is 36 bytes");
static_assert(offsetof(FRAME_INFO_STUCT, m_Flags) == 12 && offsetof(FRAME_INFO_STUCT, m_Lengths) == 16,
              "header fields at their file offsets");

namespace {

// Every five-entry array here uses this order: index 0 is the main block and 1 to 4 the further
// blocks, matching m_Lengths in the header.
const uint32_t kBlockCount = 5;                         // main, 20, 40, 60, 80

// What the header promises must fit together before any byte of a block is read.
bool IsPlausibleHeader(const FRAME_INFO_STUCT& info, uint32_t flags) {
    // Both run-length bits set at once is never a valid kind, and neither is more than one depth
    // bit. Either case refuses the file before any allocation.
    const uint32_t kind = flags & kFrameRLEMask;
    const uint32_t depthBits = DepthBitCount(flags);
    if (kind == kFrameRLEMask || depthBits > 1)
        return false;
    // A run-length frame must have a main stream and exactly one depth bit; its further blocks may
    // be present or absent.
    if (kind)
        return info.m_Lengths[0] != 0 && depthBits == 1;
    // A plain frame stores only its main block, so any non-zero length among the four further
    // blocks means the header is corrupt.
    for (uint32_t i = 1; i < kBlockCount; ++i)
        if (info.m_Lengths[i])
            return false;
    // Plain pixels need a depth and a non-zero width and height. A frame 10 wide and 0 high may
    // claim a depth only when it stores no pixels.
    if (info.m_Lengths[0])
        return depthBits == 1 && info.m_Width && info.m_Height;
    // No pixels: only a frame of no area may claim a depth.
    return depthBits == 0 || !info.m_Width || !info.m_Height;
}

// Plain pixels lie at y times one scan width, and every row inside the block.
bool IsValidPlainData(uint32_t flags, uint32_t width, uint32_t height, const uint32_t* table, uint32_t length) {
    // The second table entry gives the scan width, and every row y must start at exactly y *
    // scanWidth. For width 10, scan width 12, height 3 and 4 bytes per pixel, the table must read
    // {0, 12, 24} and the block must hold 12 * 3 * 4 = 144 bytes. The 64-bit products keep these
    // checks from wrapping.
    const uint32_t scanWidth = table[1];
    if (scanWidth < width)
        return false;
    for (uint32_t y = 0; y < height; ++y)
        if (table[y] != uint64_t(y) * scanWidth)
            return false;
    return uint64_t(scanWidth) * height * BytesPerPixelOfFlags(flags) <= length;
}

// Blocks and tables read for a frame, freed unless handed to it.
struct CLoadedBlocks {
    // These hold main block then further blocks, each beside its scan-line table, in the order
    // used by m_Lengths.
    uint8_t*        m_pBlocks[kBlockCount] = {};
    uint32_t*       m_pTables[kBlockCount] = {};
    // False while the pointers point into a file image held in memory: those bytes belong to the
    // file and must not be freed.
    bool            m_Owned = false;

    // This runs on every early return from Load. Blocks allocated by ReadBlocks or copied by
    // BorrowBlocks are therefore freed when validation or a read fails partway.
    ~CLoadedBlocks() {
        if (!m_Owned)
            return;
        for (uint32_t i = 0; i < kBlockCount; ++i) {
            free(m_pBlocks[i]);
            CFrame::FreeSLOffset(&m_pTables[i]);
        }
    }
    // Load calls this once the frame has taken the pointers. The destructor then finds nothing to
    // free, even though m_Owned stays set.
    void Release() {
        memset(m_pBlocks, 0, sizeof(m_pBlocks));
        memset(m_pTables, 0, sizeof(m_pTables));
    }
};

} // namespace

// The reserved bytes are left as the caller set them; Save zeroes the whole struct first so they
// go out as 0.
void InitFrameInfo(const CFrame* frame, FRAME_INFO_STUCT* info) {
    info->m_Version = uint8_t(kFrameFileVersion);
    info->m_BitDepth = uint8_t(frame->GetBitDepth());
    // The hot spot is stored as the negated upper-left offset, so an offset of -5 is written as 5.
    // Load negates it back.
    info->m_HotSpotX = int16_t(-frame->GetUpperLeftOffsetX());
    info->m_HotSpotY = int16_t(-frame->GetUpperLeftOffsetY());
    info->m_Width = uint16_t(frame->GetWidth());
    info->m_Height = uint16_t(frame->GetHeight());
    // The file holds its own copy of the data: nothing in it is borrowed.
    info->m_Flags = frame->GetFlags() & ~kFrameBorrowed;
    const uint8_t* const blocks[kBlockCount] = { frame->GetBuffer(), frame->GetBuffer20(), frame->GetBuffer40(),
                                                 frame->GetBuffer60(), frame->GetBuffer80() };
    for (uint32_t i = 0; i < kBlockCount; ++i)
        info->m_Lengths[i] = 0;
    // A run-length block records its own byte length in its first four bytes, little-endian, so
    // each present block reports its length directly.
    if (frame->IsRunLength()) {
        for (uint32_t i = 0; i < kBlockCount; ++i)
            if (blocks[i])
                info->m_Lengths[i] = LoadLE32(blocks[i]);
    } else if (blocks[0]) {
        const uint64_t length = uint64_t(frame->GetScanWidth()) * frame->GetHeight() * frame->GetBytesPerPixel();
        // A product above 32 bits is clamped rather than wrapped, so Save's size limit refuses it
        // instead of writing a short block.
        info->m_Lengths[0] = length > 0xFFFFFFFFull ? 0xFFFFFFFF : uint32_t(length);
    }
}

// Each field is stored at a fixed byte offset in little-endian order, so the file never depends on
// the host's struct padding or byte order.
void WriteFrameInfo(const FRAME_INFO_STUCT* info, uint8_t out[kFrameFileHeaderSize]) {
    out[0] = info->m_Version;
    out[1] = info->m_BitDepth;
    StoreLE16(out + 2, uint16_t(info->m_HotSpotX));
    StoreLE16(out + 4, uint16_t(info->m_HotSpotY));
    StoreLE16(out + 6, info->m_Width);
    StoreLE16(out + 8, info->m_Height);
    out[10] = info->m_Reserved[0];
    out[11] = info->m_Reserved[1];
    StoreLE32(out + 12, info->m_Flags);
    for (uint32_t i = 0; i < kBlockCount; ++i)
        StoreLE32(out + 16 + 4 * i, info->m_Lengths[i]);
}

// This mirrors WriteFrameInfo offset for offset; the hot spot is read back as signed 16-bit.
void ReadFrameInfo(const uint8_t in[kFrameFileHeaderSize], FRAME_INFO_STUCT* info) {
    info->m_Version = in[0];
    info->m_BitDepth = in[1];
    info->m_HotSpotX = int16_t(LoadLE16(in + 2));
    info->m_HotSpotY = int16_t(LoadLE16(in + 4));
    info->m_Width = uint16_t(LoadLE16(in + 6));
    info->m_Height = uint16_t(LoadLE16(in + 8));
    info->m_Reserved[0] = in[10];
    info->m_Reserved[1] = in[11];
    info->m_Flags = LoadLE32(in + 12);
    for (uint32_t i = 0; i < kBlockCount; ++i)
        info->m_Lengths[i] = LoadLE32(in + 16 + 4 * i);
}

// ---------------------------------------------------------------------------

int CFrame::Save(CFile* file) const {
    // The result is 1 on success and 0 on any failure, including a null file.
    if (!file)
        return 0;
    FRAME_INFO_STUCT info;
    // Zeroing first makes the reserved bytes, which InitFrameInfo leaves alone, go to the file as
    // 0.
    memset(&info, 0, sizeof(info));
    InitFrameInfo(this, &info);
    const uint8_t* const blocks[kBlockCount] = { m_pBits, m_pBits20, m_pBits40, m_pBits60, m_pBits80 };
    const uint32_t* const tables[kBlockCount] = { m_pYTable, m_pYTable20, m_pYTable40, m_pYTable60, m_pYTable80 };
    // A block the reader would refuse is not written at all.
    for (uint32_t i = 0; i < kBlockCount; ++i)
        if (info.m_Lengths[i] > kFrameFileMaxBlock || (info.m_Lengths[i] && m_Height && !tables[i]))
            return 0;
    uint8_t header[kFrameFileHeaderSize];
    WriteFrameInfo(&info, header);
    if (file->Write(header, kFrameFileHeaderSize) != kFrameFileHeaderSize)
        return 0;
    // Tables are written in the machine's order, which is little-endian here.
    const uint32_t tableBytes = uint32_t(m_Height) * sizeof(uint32_t);
    for (uint32_t i = 0; i < kBlockCount; ++i) {
        if (!info.m_Lengths[i])
            continue;
        if (file->Write(blocks[i], info.m_Lengths[i]) != info.m_Lengths[i])
            return 0;
        if (tableBytes && file->Write(tables[i], tableBytes) != tableBytes)
            return 0;
    }
    return 1;
}

// The path variant adds create, write and create-folder flags to the caller's flags.
int CFrame::Save(const char* path, uint32_t openFlags) const {
    CFile file;
    if (!file.Open(path, openFlags | kFileCreate | kFileWrite | kFileCreateFolders))
        return 0;
    if (!Save(&file)) {
        // A failed write discards the file instead of closing it normally, and the call reports 0.
        file.Discard();
        return 0;
    }
    // The result of Close counts, so a failure at close still reports 0.
    return file.Close() ? 1 : 0;
}

namespace {

// The header, and whether the file can hold what it promises: bytes needed for
// the blocks and their tables. A block beyond the largest ever written is fatal.
bool ReadLoadHeader(CFile* file, FRAME_INFO_STUCT* info, uint32_t* flags, uint64_t* needed) {
    // The version byte is checked before anything else is decoded, so a file of another version is
    // refused whole.
    uint8_t header[kFrameFileHeaderSize];
    if (!file || file->Read(header, kFrameFileHeaderSize) != kFrameFileHeaderSize)
        return false;
    if (header[0] != kFrameFileVersion)
        return false;
    ReadFrameInfo(header, info);
    // A block longer than any Save can write is taken as corruption and stops the program, not
    // just this load.
    for (uint32_t i = 0; i < kBlockCount; ++i)
        if (info->m_Lengths[i] > kFrameFileMaxBlock)
            FatalError("Fatal Error loading a frame", "The *.frm file is corrupt, change the FRAME_FILE_VERSION number.");

    // A stored borrowed bit would keep this frame from ever freeing its own copy.
    *flags = info->m_Flags & ~kFrameBorrowed;
    if (!IsPlausibleHeader(*info, *flags))
        return false;
    // The needed byte count is each present block plus its table. A 16384-byte main block in a
    // frame 64 rows high needs 16384 + 256 = 16640 bytes. A file with fewer bytes left is refused
    // before anything is allocated.
    const uint32_t tableBytes = uint32_t(info->m_Height) * uint32_t(sizeof(uint32_t));
    *needed = 0;
    for (uint32_t i = 0; i < kBlockCount; ++i)
        if (info->m_Lengths[i])
            *needed += uint64_t(info->m_Lengths[i]) + tableBytes;
    return *needed <= file->GetBytesLeft();
}

// Blocks and tables straight from a file image held in memory. Tables are used
// in place only where they are aligned, and where they hold the two entries
// every frame's table has; otherwise everything is copied. *inPlace: borrowed.
bool BorrowBlocks(CFile* file, const FRAME_INFO_STUCT& info, uint64_t needed, CLoadedBlocks* loaded, bool* inPlace) {
    // The file image yields each block and then its table, in the order Save wrote them.
    const uint32_t height = info.m_Height;
    const uint32_t tableBytes = height * uint32_t(sizeof(uint32_t));
    const unsigned char* blocks[kBlockCount] = {};
    const unsigned char* tables[kBlockCount] = {};
    *inPlace = height >= 2 && needed != 0;
    for (uint32_t i = 0; i < kBlockCount; ++i) {
        if (!info.m_Lengths[i])
            continue;
        blocks[i] = file->VirtualRead(info.m_Lengths[i]);
        tables[i] = file->VirtualRead(tableBytes);
        if (!blocks[i] || !tables[i])
            return false;
        // A single misaligned table sends every block to the copying path, so a frame is either
        // wholly borrowed or wholly owned.
        if (reinterpret_cast<uintptr_t>(tables[i]) % alignof(uint32_t))
            *inPlace = false;
    }
    // Ownership is set before any copy, so a failed allocation midway still lets the destructor
    // free what was already copied.
    loaded->m_Owned = !*inPlace;
    for (uint32_t i = 0; i < kBlockCount; ++i) {
        if (!blocks[i])
            continue;
        if (*inPlace) {
            loaded->m_pBlocks[i] = const_cast<uint8_t*>(blocks[i]);
            loaded->m_pTables[i] = reinterpret_cast<uint32_t*>(const_cast<unsigned char*>(tables[i]));
            continue;
        }
        loaded->m_pBlocks[i] = static_cast<uint8_t*>(malloc(info.m_Lengths[i]));
        // The table is allocated for the frame's size and then overwritten with the stored
        // entries.
        loaded->m_pTables[i] = CFrame::GetSLOffset(info.m_Width, height);
        if (!loaded->m_pBlocks[i])
            return false;
        memcpy(loaded->m_pBlocks[i], blocks[i], info.m_Lengths[i]);
        memcpy(loaded->m_pTables[i], tables[i], tableBytes);
    }
    return true;
}

// Blocks and tables read into blocks of their own.
bool ReadBlocks(CFile* file, const FRAME_INFO_STUCT& info, CLoadedBlocks* loaded) {
    // Reading always produces owned copies, so the destructor frees whatever was read before a
    // failure.
    const uint32_t tableBytes = uint32_t(info.m_Height) * uint32_t(sizeof(uint32_t));
    loaded->m_Owned = true;
    for (uint32_t i = 0; i < kBlockCount; ++i) {
        if (!info.m_Lengths[i])
            continue;
        loaded->m_pBlocks[i] = static_cast<uint8_t*>(malloc(info.m_Lengths[i]));
        loaded->m_pTables[i] = CFrame::GetSLOffset(info.m_Width, info.m_Height);
        if (!loaded->m_pBlocks[i] || file->Read(loaded->m_pBlocks[i], info.m_Lengths[i]) != info.m_Lengths[i] ||
            file->Read(loaded->m_pTables[i], tableBytes) != tableBytes)
            return false;
    }
    return true;
}

} // namespace

// The result is 1 or 0. On 0 the frame keeps its earlier contents, because nothing of it is
// touched until the new blocks are validated.
int CFrame::Load(CFile* file) {
    FRAME_INFO_STUCT info;
    uint32_t flags = 0;
    uint64_t needed = 0;
    if (!ReadLoadHeader(file, &info, &flags, &needed))
        return 0;
    const uint32_t width = info.m_Width;
    const uint32_t height = info.m_Height;

    CLoadedBlocks loaded;
    // Borrowing needs the file both to prefer it and to support it. BorrowBlocks may turn borrow
    // off when it has to copy, and that final value decides the borrowed flag.
    bool borrow = file->GetShouldDoVirtualRead() && file->GetCanDoVirtualRead();
    if (borrow ? !BorrowBlocks(file, info, needed, &loaded, &borrow) : !ReadBlocks(file, info, &loaded))
        return 0;

    // Both kinds of data are checked against the header's size before use, so a bad table never
    // reaches the frame.
    if (flags & kFrameRLEMask) {
        if (!IsValidRunLengthData(flags, width, height, loaded.m_pBlocks, loaded.m_pTables, info.m_Lengths))
            return 0;
    } else if (loaded.m_pBlocks[0] &&
               !IsValidPlainData(flags, width, height, loaded.m_pTables[0], info.m_Lengths[0])) {
        return 0;
    }

    // The old bits are released only now, after the new data has passed every check.
    DeallocateBits();
    m_Width = uint16_t(width);
    m_Height = uint16_t(height);
    m_UpperLeftOffsetX = int16_t(-info.m_HotSpotX);
    m_UpperLeftOffsetY = int16_t(-info.m_HotSpotY);
    // Shifts are recomputed only after the new width and height are set.
    ComputeShifts();
    // The borrowed bit marks data that lives in the file image and is not the frame's to free.
    m_Flags = flags | (borrow ? uint32_t(kFrameBorrowed) : 0u);
    m_pBits = loaded.m_pBlocks[0];
    m_pYTable = loaded.m_pTables[0];
    m_pBits20 = loaded.m_pBlocks[1];
    m_pYTable20 = loaded.m_pTables[1];
    m_pBits40 = loaded.m_pBlocks[2];
    m_pYTable40 = loaded.m_pTables[2];
    m_pBits60 = loaded.m_pBlocks[3];
    m_pYTable60 = loaded.m_pTables[3];
    m_pBits80 = loaded.m_pBlocks[4];
    m_pYTable80 = loaded.m_pTables[4];
    // The frame now holds every pointer, so they are cleared here so that CLoadedBlocks frees
    // nothing.
    loaded.Release();
    return 1;
}
