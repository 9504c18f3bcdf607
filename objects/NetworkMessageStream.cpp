/*
 * A growable byte buffer that is written at m_WritePos and read at m_ReadPos, holding bit fields,
 * raw bytes and zero-terminated strings. Bits fill each byte from its low end. m_WriteBitCount and
 * m_ReadBitCount count the unused high bits of the last byte. Each raw write or read starts a new
 * byte, so both sides must make the same calls in the same order. A message is a series of blocks,
 * each led by a constant and a block reader's index, which ReadNextBlock looks up and runs. List
 * indices pass through two CRemapListIndexManager objects that track which counts and item names
 * the other side already has.
 */
#include "objects/NetworkMessageStream.h"

#include <cmath>
#include <cstring>

#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/LastFileScope.h"
#include "foundation/Platform.h"
#include "foundation/TableMath.h"
#include "foundation/TextHelpers.h"
#include "objects/ObjectStream.h"
#include "objects/RemapListIndex.h"

namespace {

constexpr uint32_t      kMaxListCount       = 50000;    // more items than any list has: a damaged header
constexpr unsigned char kMissingByte        = 0xCF;     // what bit reads past the end see
constexpr uint16_t      kUnicodeMarker      = 0xFEFF;

const char kFatalLead[]     = "Encountered fatal error while trying to process a message from a networked computer.  ";
const char kFatalTail[]     = "\r\n\r\nThis error could also be caused by a disruption in the network link.";

// Gives a mask of the count low bits. A count of 32 is handled apart because shifting a 32-bit 1
// by 32 is undefined, and the full range INT32_MIN..INT32_MAX needs it.
inline uint32_t LowBits(uint32_t count) {
    return count >= 32 ? 0xFFFFFFFFu : (1u << count) - 1;
}

// What a range needs: r = max - min taken without sign, so every range,
// even one wider than 2^31, is coded and decoded the same way. A range that
// does not fill its bits gives its middle values one bit less.
struct CBitRange {
    uint32_t    m_Range;        // r
    uint32_t    m_Bits;         // n
    uint32_t    m_Middle;       // m = 2^(n-1) - 1
    bool        m_Full;         // r == 2^n - 1

    // For the range 0..5, r = 5 takes n = 3 bits and is not full (7 ≠ 5), so m = 3. WriteIntAsBits
    // then sends 2 and 3 in 2 bits, and 0, 1, 4 and 5 in 3 bits.
    CBitRange(int min, int max)
        : m_Range(uint32_t(max) - uint32_t(min)), m_Bits(MMGetNumBitsUsed(m_Range)) {
        m_Full = m_Range == LowBits(m_Bits);
        m_Middle = m_Bits ? LowBits(m_Bits - 1) : 0;
    }
};

// Nearest integer, halves away from zero; saturated, NaN as 0 (the range clamps it afterwards).
int32_t RoundToInt(float value) {
    const float r = std::roundf(value);
    if (r != r)
        return 0;
    // This is 2^31 as a float. Converting a float outside the int32_t range is undefined, so such
    // values saturate here instead.
    if (r >= 2147483648.0f)
        return INT32_MAX;
    if (r <= -2147483648.0f)
        return INT32_MIN;
    return int32_t(r);
}

// True for two or more characters that are all printable ASCII, space to tilde. ReportError uses
// it to tell a readable reader name from garbage.
bool LooksLikeName(const char* text) {
    if (!text || !text[0] || !text[1])
        return false;
    for (const char* p = text; *p; ++p)
        if (*p < ' ' || *p > '~')
            return false;
    return true;
}

// Orders readers by name with strcmp, so RegisterAllBlockReaders gives them positions that do not
// depend on the order in which they were constructed.
int CompareBlockReaderName2(CBlockReaderObject** a, CBlockReaderObject** b) {
    return strcmp((*a)->GetName(), (*b)->GetName());
}

} // namespace

// ---------------------------------------------------------------------------

CBlockReaderObject::CBlockReaderObject(const char* name, uint32_t mask) : m_pName(name), m_Mask(mask) {
    // Each reader joins the global list when it is constructed. A stream uses a reader only after
    // registering it, through RegisterAllBlockReaders or RegisterBlockReader.
    GetListOfAllBlockReaders()->Add(this);
}

CArrayPOD<CBlockReaderObject*>* CBlockReaderObject::GetListOfAllBlockReaders() {
    static CArrayPOD<CBlockReaderObject*> s_Readers;
    return &s_Readers;
}

CBlockReaderFunction::CBlockReaderFunction(const char* name, uint32_t mask, ReadFunction read, ResetFunction reset)
    : CBlockReaderObject(name, mask), m_pRead(read), m_pReset(reset) {}

int32_t CBlockReaderFunction::ReadBlockFromNetworkMessageStream(const CNetworkMessageStream* stream) {
    m_pRead(stream);
    return 1;
}

void CBlockReaderFunction::ResetForNewConnection() {
    if (m_pReset)
        m_pReset();
}

const char* CBlockReaderVirtualArrayInterface::GetString(uint32_t i) const {
    return i < m_pStream->GetNumBlockReaders() ? m_pStream->GetBlockReader(i)->GetName() : nullptr;
}

CJString CBlockReaderVirtualArrayInterface::GetJString(uint32_t i) const {
    return CJString(GetString(i));
}

uint32_t CBlockReaderVirtualArrayInterface::GetNumItems() const {
    return m_pStream->GetNumBlockReaders();
}

// ---------------------------------------------------------------------------

CNetworkMessageStream::CNetworkMessageStream()
    : m_pReaderList(new CBlockReaderVirtualArrayInterface(this)), m_pBuffer(nullptr), m_Capacity(0),
      m_ContainsGuaranteedData(0), m_ReadPos(0), m_ReadBitCount(0), m_WritePos(0), m_WriteBitCount(0),
      m_pReceivingRemap(nullptr), m_pSendingRemap(nullptr), m_pCurrentReader(nullptr) {}

CNetworkMessageStream::~CNetworkMessageStream() {
    delete m_pReceivingRemap;
    delete m_pSendingRemap;
    delete[] m_pBuffer;
    delete m_pReaderList;
}

// --- Block readers and blocks ----------------------------------------------

void CNetworkMessageStream::RegisterAllBlockReaders(uint32_t mask) {
    CArrayPOD<CBlockReaderObject*>* all = CBlockReaderObject::GetListOfAllBlockReaders();
    // Sorts the shared global list in place, then registers and resets only the readers whose mask
    // holds every bit of mask. With mask 0x6, a reader of 0x7 joins and one of 0x4 does not; mask
    // 0 takes them all.
    all->QSort(&CompareBlockReaderName2);
    for (CBlockReaderObject* reader : *all) {
        if ((reader->GetMask() & mask) != mask)
            continue;
        RegisterBlockReader(reader);
        reader->ResetForNewConnection();
    }
}

void CNetworkMessageStream::RegisterBlockReader(CBlockReaderObject* reader) {
    m_Readers.Add(reader);
}

void CNetworkMessageStream::WriteBlockBegin(CBlockReaderObject* reader, CDeliveryMethod method) {
    // Only the three guaranteed delivery methods mark the message as holding guaranteed data;
    // other blocks leave the flag as it was.
    if (method == kDeliveryGuaranteedOrdered || method == kDeliveryGuaranteed || method == kDeliveryGuaranteedEvent)
        m_ContainsGuaranteedData = 1;
    WriteBlockReaderIndex(reader);
}

void CNetworkMessageStream::WriteBlockReaderIndex(CBlockReaderObject* reader) {
    // Starts the block on a new byte. A reader that was never registered writes nothing more, not
    // even the leading constant.
    m_WriteBitCount = 0;
    const uint32_t index = m_Readers.Find(reader);
    if (index == kArrayAbsent)
        return;
    // Matched by ReadConstant(0) in ReadNextBlock. The index then goes through the list of reader
    // names, so the receiving side finds its reader by name.
    WriteConstant(0);
    WriteTranslatableListIndexBits(index, m_pReaderList);
}

uint32_t CNetworkMessageStream::GetBlockReaderFromStream() const {
    return ReadAndTranslateListIndexBits(m_pReaderList);
}

int32_t CNetworkMessageStream::ReadNextBlock() const {
    // Aligns to the next byte, as the writer did. On a quiet stream, it refuses a previous block
    // that left set bits unread.
    DropUnreadBits();
    ReadConstant(0);
    const uint32_t index = GetBlockReaderFromStream();
    // A refusal during the header or name read stops here with 0, before any reader runs.
    if (m_Refused)
        return 0;
    // An index with no registered reader runs nothing and gives 0; only a quiet stream also marks
    // itself refused.
    if (index >= m_Readers.GetCount()) {
        if (m_RefuseQuietly)
            Refuse();
        return 0;
    }
    m_pCurrentReader = m_Readers[index];
    const int32_t result = m_Readers[index]->ReadBlockFromNetworkMessageStream(this);
    DropUnreadBits();                               // a block ends with its last byte
    return m_Refused ? 0 : result;
}

// --- Writing -----------------------------------------------------------------

// Grows to the capacity plus the request, or to twice the capacity when that is larger.
void CNetworkMessageStream::MakeSpaceInBuffer(uint32_t size) {
    // Sizes are summed in 64 bits so a request near 4 GB cannot wrap. Example: capacity 100, write
    // position 95 and a request of 20 need 115; the buffer grows to 200, because doubling beats
    // 120.
    const uint64_t needed = uint64_t(m_WritePos) + size;
    if (needed <= m_Capacity)
        return;
    if (needed > 0xFFFFFFFFu)
        FatalError("Fatal Error", "A network message stream has grown beyond 4 GB.");
    uint64_t capacity = uint64_t(m_Capacity) + size;
    if (uint64_t(m_Capacity) * 2 > capacity)
        capacity = uint64_t(m_Capacity) * 2;
    if (capacity > 0xFFFFFFFFu)
        capacity = 0xFFFFFFFFu;
    unsigned char* buffer = new unsigned char[capacity];
    // Only the written bytes are copied. After this, pointers from earlier WriteRawSpace or
    // LockBuffer calls point into the freed buffer.
    if (m_WritePos)
        memcpy(buffer, m_pBuffer, m_WritePos);
    delete[] m_pBuffer;
    m_pBuffer = buffer;
    m_Capacity = uint32_t(capacity);
}

unsigned char* CNetworkMessageStream::WriteRawSpace(uint32_t size) {
    m_WriteBitCount = 0;
    MakeSpaceInBuffer(size);
    unsigned char* at = m_pBuffer + m_WritePos;
    m_WritePos += size;
    return at;
}

void CNetworkMessageStream::WriteBits(uint32_t value, uint32_t count) {
    if (count == 0)
        return;
    if (count > 32)
        count = 32;
    value &= LowBits(count);
    // k is the number of free high bits in the last byte. Writing 5 in 3 bits gives 0x05 with k =
    // 5; then writing 0xA in 4 bits ORs in 0x50, giving 0x55 with k = 1.
    if (m_WriteBitCount) {
        const uint32_t k = m_WriteBitCount;
        const uint32_t take = count < k ? count : k;
        // The cast drops whatever does not fit in the k free bits; those bits are written next,
        // after value is shifted.
        m_pBuffer[m_WritePos - 1] |= (unsigned char)(value << (8 - k));
        m_WriteBitCount = k - take;
        value >>= take;
        count -= take;
    }
    while (count >= 8) {
        *WriteRawSpace(1) = (unsigned char)value;
        value >>= 8;
        count -= 8;
    }
    if (count) {
        *WriteRawSpace(1) = (unsigned char)value;
        m_WriteBitCount = 8 - count;
    }
}

// Returns the offset where the bytes start, for a later Patch. Values are copied in the host's
// byte order.
uint32_t CNetworkMessageStream::WriteRaw(const unsigned char* data, uint32_t size) {
    m_WriteBitCount = 0;
    const uint32_t at = m_WritePos;
    if (size)
        memcpy(WriteRawSpace(size), data, size);
    return at;
}

uint32_t CNetworkMessageStream::WriteRaw(unsigned char value)  { return WriteRaw(&value, sizeof value); }
uint32_t CNetworkMessageStream::WriteRaw(short value)          { return WriteRaw(reinterpret_cast<unsigned char*>(&value), sizeof value); }
uint32_t CNetworkMessageStream::WriteRaw(unsigned short value) { return WriteRaw(reinterpret_cast<unsigned char*>(&value), sizeof value); }
uint32_t CNetworkMessageStream::WriteRaw(int value)            { return WriteRaw(reinterpret_cast<unsigned char*>(&value), sizeof value); }
uint32_t CNetworkMessageStream::WriteRaw(unsigned int value)   { return WriteRaw(reinterpret_cast<unsigned char*>(&value), sizeof value); }
uint32_t CNetworkMessageStream::WriteRaw(float value)          { return WriteRaw(reinterpret_cast<unsigned char*>(&value), sizeof value); }
void     CNetworkMessageStream::WriteRaw(double value)         { WriteRaw(reinterpret_cast<unsigned char*>(&value), sizeof value); }
void     CNetworkMessageStream::WriteRaw(long long value)      { WriteRaw(reinterpret_cast<unsigned char*>(&value), sizeof value); }

// Sides go as four int32_t values in the order left, top, right, bottom, the same order that
// ReadRaw(CRect*) and Patch(const CRect*, ...) use.
uint32_t CNetworkMessageStream::WriteRaw(const CRect* rect) {
    const int32_t sides[4] = {rect->left, rect->top, rect->right, rect->bottom};
    return WriteRaw(reinterpret_cast<const unsigned char*>(sides), sizeof sides);
}

void CNetworkMessageStream::WriteRaw(const CFPoint* point) {
    const float xy[2] = {point->x, point->y};
    WriteRaw(reinterpret_cast<const unsigned char*>(xy), sizeof xy);
}

void CNetworkMessageStream::WriteRaw(const CPoint* point) {
    const int32_t xy[2] = {point->x, point->y};
    WriteRaw(reinterpret_cast<const unsigned char*>(xy), sizeof xy);
}

void CNetworkMessageStream::WriteIntAsBits(int value, int min, int max) {
    // An empty range writes nothing; ReadIntAsBits returns min for it without reading.
    if (min == max)
        return;
    const CBitRange range(min, max);
    const uint32_t v = uint32_t(PinValue(value, min, max)) - uint32_t(min);
    if (range.m_Full) {
        WriteBits(v, range.m_Bits);
        return;
    }
    const uint32_t m = range.m_Middle;
    WriteBits(v & m, range.m_Bits - 1);
    // The extra bit is skipped only for values in r - m..m, which the short field alone
    // identifies. For the range 0..5, value 4 sends 0 in 2 bits and then a 1.
    if (!(m >= v && v >= range.m_Range - m))
        WriteBits(v > m ? 1 : 0, 1);
}

void CNetworkMessageStream::WriteAsIntigerBits(const CFPoint* point, int minX, int maxX, int minY, int maxY) {
    // A y range of 0..0 means the x range is used for y as well; ReadAsIntigerBits follows the
    // same rule.
    if (minY == 0 && maxY == 0) {
        minY = minX;
        maxY = maxX;
    }
    WriteIntAsBits(RoundToInt(point->x), minX, maxX);
    WriteIntAsBits(RoundToInt(point->y), minY, maxY);
}

void CNetworkMessageStream::WriteString(const char* s) {
    // A null string is sent as an empty one; the terminating 0 is always sent.
    if (!s)
        s = "";
    WriteRaw(reinterpret_cast<const unsigned char*>(s), uint32_t(strlen(s)) + 1);
}

void CNetworkMessageStream::WriteString(const CJString& s) {
    if (!s.IsUnicode()) {
        WriteString(s.GetCharPtr());
        return;
    }
    // A UTF-16 string is sent as the marker, then its units and a 0 unit, all raw in host byte
    // order. ReadStringJ recognises it by the leading bytes 0xFF 0xFE.
    WriteRaw((unsigned short)kUnicodeMarker);
    WriteRaw(reinterpret_cast<const unsigned char*>(s.GetUnicodePtr()), (s.GetLen() + 1) * 2);
}

// The count once per list, the index in the bits of the announced count, the
// item's name once per item.
void CNetworkMessageStream::WriteTranslatableListIndexBits(uint32_t index, CVirtualArray* list) {
    CRemapListIndexManager* remap = SendingManager();
    // The raw count and each first-sent name mark the message as guaranteed, since the manager
    // records them as sent and later messages leave them out.
    if (!remap->GetListHeaderHasBeenSent(list)) {
        const uint32_t count = list->GetNumItems();
        WriteRaw(count);
        remap->SetListHeaderHasBeenSent(list, count);
        m_ContainsGuaranteedData = 1;
    }
    // The reader knows only the announced count: a list that has grown since
    // without announcing it cannot have its new items sent.
    const uint32_t count = remap->GetOldListSize(list);
    // The announced count bounds the index. A list of 10 sends index 3 as 3 bits (r = 9, m = 7),
    // adding the count 10 and the item's name only the first time.
    if (index >= count)
        FatalError("Programming BUG", "A list index beyond the end of its list was written to a network message stream.");
    if (count > 1)
        WriteIntAsBits(int(index), 0, int(count - 1));
    if (!remap->GetListItemHasBeenSent(list, index)) {
        WriteString(list->GetString(index));
        remap->SetListItemHasBeenSent(list, index);
        m_ContainsGuaranteedData = 1;
    }
}

void CNetworkMessageStream::WriteFileToStream(const char* name, uint32_t flags) {
    CFile file;
    if (!file.Open(name, kFileRead | flags)) {
        // A file that cannot be opened is sent as length 0, the same as an empty file, and
        // ReadFileFromStream then writes nothing.
        WriteRaw(0u);
        return;
    }
    const uint32_t length = file.GetLength();
    WriteRaw(length);
    unsigned char* bytes = LockBuffer(length);
    const uint32_t got = file.Read(bytes, length);
    if (got < length)
        memset(bytes + got, 0, length - got);   // the length is out already: keep the stream in step
}

// Reserves size bytes for the caller to fill. The pointer stays good until the buffer next grows.
unsigned char* CNetworkMessageStream::LockBuffer(uint32_t size) {
    return WriteRawSpace(size);
}

void CNetworkMessageStream::FillBuffer(const unsigned char* data, uint32_t size) {
    if (data && size)
        WriteRaw(data, size);
}

void CNetworkMessageStream::Patch(const void* data, uint32_t size, uint32_t position) {
    // Overwrites bytes already written without moving the write position. A range that reaches
    // past the written end is ignored; the check is done in 64 bits so it cannot wrap.
    if (size == 0 || uint64_t(position) + size > m_WritePos)
        return;
    memcpy(m_pBuffer + position, data, size);
}

void CNetworkMessageStream::Patch(const CRect* rect, uint32_t position) {
    const int32_t sides[4] = {rect->left, rect->top, rect->right, rect->bottom};
    Patch(sides, sizeof sides, position);
}

void CNetworkMessageStream::Patch(bool value, uint32_t position) {
    Patch((unsigned char)(value ? 1 : 0), position);
}

// --- Reading -----------------------------------------------------------------

bool CNetworkMessageStream::CheckBufferHasData(uint32_t size) const {
    // True when size unread bytes lie between the two positions. Bit reads can carry m_ReadPos
    // past m_WritePos, and then even a size of 0 fails.
    return uint64_t(m_WritePos) >= uint64_t(m_ReadPos) + size;
}

unsigned char CNetworkMessageStream::ByteAt(uint32_t position) const {
    // Reads past the written end see kMissingByte, whose top bit is set. So on a quiet stream, a
    // bit read that stops inside such a byte is refused by DropUnreadBits.
    return position < m_WritePos ? m_pBuffer[position] : kMissingByte;
}

const unsigned char* CNetworkMessageStream::ReadRawSpace(uint32_t size) const {
    // Fails without moving the read position. Otherwise it drops unread bits, so raw data starts
    // on a byte boundary, as the writer placed it.
    if (!CheckBufferHasData(size) || !m_pBuffer)
        return nullptr;
    DropUnreadBits();
    const unsigned char* at = m_pBuffer + m_ReadPos;
    m_ReadPos += size;
    return at;
}

// The writer leaves the unused high bits of a partly filled byte 0. Set bits
// there mean a field was read narrower than it was written (a frame field of
// a sequence with fewer frames, a number wider than its range): the rest of
// the stream would be misread, so a stream from outside refuses it.
void CNetworkMessageStream::DropUnreadBits() const {
    // Checks the last byte read, which holds the unused bits; an m_ReadPos of 0 means no byte has
    // been read yet.
    if (m_ReadBitCount && m_RefuseQuietly && m_ReadPos && (ByteAt(m_ReadPos - 1) >> (8 - m_ReadBitCount)))
        Refuse();
    m_ReadBitCount = 0;
}

uint32_t CNetworkMessageStream::ReadBits(uint32_t count) const {
    if (count == 0)
        return 0;
    if (count > 32)
        count = 32;
    uint32_t result = 0;
    uint32_t got = 0;
    // Reading mirrors WriteBits. From 0x55, reading 3 bits gives 5 and leaves 5 bits free; then
    // reading 4 bits gives (0x55 >> 3) & 0xF = 0xA and leaves 1.
    if (m_ReadBitCount) {
        const uint32_t k = m_ReadBitCount;
        const uint32_t take = count < k ? count : k;
        result = (uint32_t(ByteAt(m_ReadPos - 1)) >> (8 - k)) & LowBits(take);
        got = take;
        m_ReadBitCount = k - take;
    }
    while (count - got >= 8) {
        result |= uint32_t(ByteAt(m_ReadPos++)) << got;
        got += 8;
    }
    if (count > got) {
        const uint32_t rest = count - got;
        result |= (uint32_t(ByteAt(m_ReadPos++)) & LowBits(rest)) << got;
        m_ReadBitCount = 8 - rest;
    }
    return result;
}

bool CNetworkMessageStream::ReadRaw(unsigned char* out, uint32_t size) const {
    if (size == 0)
        return true;
    const unsigned char* at = ReadRawSpace(size);
    if (!at)
        return false;
    memcpy(out, at, size);
    return true;
}

bool CNetworkMessageStream::ReadRaw(unsigned char* value) const  { return ReadRaw(value, sizeof *value); }
bool CNetworkMessageStream::ReadRaw(short* value) const          { return ReadRaw(reinterpret_cast<unsigned char*>(value), sizeof *value); }
bool CNetworkMessageStream::ReadRaw(unsigned short* value) const { return ReadRaw(reinterpret_cast<unsigned char*>(value), sizeof *value); }
bool CNetworkMessageStream::ReadRaw(int* value) const            { return ReadRaw(reinterpret_cast<unsigned char*>(value), sizeof *value); }
bool CNetworkMessageStream::ReadRaw(unsigned int* value) const   { return ReadRaw(reinterpret_cast<unsigned char*>(value), sizeof *value); }
bool CNetworkMessageStream::ReadRaw(float* value) const          { return ReadRaw(reinterpret_cast<unsigned char*>(value), sizeof *value); }
bool CNetworkMessageStream::ReadRaw(double* value) const         { return ReadRaw(reinterpret_cast<unsigned char*>(value), sizeof *value); }
bool CNetworkMessageStream::ReadRaw(long long* value) const      { return ReadRaw(reinterpret_cast<unsigned char*>(value), sizeof *value); }

bool CNetworkMessageStream::ReadRaw(CRect* rect) const {
    int32_t sides[4];
    if (!ReadRaw(reinterpret_cast<unsigned char*>(sides), sizeof sides))
        return false;
    rect->SetRect(sides[0], sides[1], sides[2], sides[3]);
    return true;
}

bool CNetworkMessageStream::ReadRaw(CFPoint* point) const {
    float xy[2];
    if (!ReadRaw(reinterpret_cast<unsigned char*>(xy), sizeof xy))
        return false;
    point->Set(xy[0], xy[1]);
    return true;
}

bool CNetworkMessageStream::ReadRaw(CPoint* point) const {
    int32_t xy[2];
    if (!ReadRaw(reinterpret_cast<unsigned char*>(xy), sizeof xy))
        return false;
    point->Set(xy[0], xy[1]);
    return true;
}

bool CNetworkMessageStream::ReadRaw(bool* value) const {
    *value = ReadBits(1) != 0;
    return *value;
}

int CNetworkMessageStream::ReadIntAsBits(int min, int max) const {
    // The decoded value always lies in min..max, even from damaged bits. Without the extra bit, v
    // is at most m, which is below r; with it, v is at most r.
    if (min == max)
        return min;
    const CBitRange range(min, max);
    uint32_t v;
    if (range.m_Full) {
        v = ReadBits(range.m_Bits);
    } else {
        const uint32_t m = range.m_Middle;
        v = ReadBits(range.m_Bits - 1);
        // The extra bit exists only where the writer sent one, for short values below r - m. A 0
        // there keeps the value; a 1 adds m + 1.
        if (v < range.m_Range - m && ReadBits(1))
            v += m + 1;
    }
    return int(uint32_t(min) + v);
}

void CNetworkMessageStream::ReadAsIntigerBits(CFPoint* point, int minX, int maxX, int minY, int maxY) const {
    if (minY == 0 && maxY == 0) {
        minY = minX;
        maxY = maxX;
    }
    const int x = ReadIntAsBits(minX, maxX);
    const int y = ReadIntAsBits(minY, maxY);
    point->Set(float(x), float(y));
}

// The writer's count once per list and its name once per item; a header or
// name that cannot be right is reported against the list.
uint32_t CNetworkMessageStream::ReadAndTranslateListIndexBits(CVirtualArray* list) const {
    CRemapListIndexManager* remap = ReceivingManager();
    if (!remap->GetListHeaderHasBeenSent(list)) {
        uint32_t count = 0;
        // A writer never announces an empty list: it has no index to send.
        if (!ReadRaw(&count) || count > kMaxListCount || count == 0) {
            ReportError(list, "");
            return 0;
        }
        remap->SetListHeaderHasBeenSent(list, count);
    }
    const uint32_t size = remap->GetOldListSize(list);
    // Index bits are decoded with the writer's announced count, not the local list's size, so both
    // sides read the same width.
    const uint32_t old = size > 1 ? uint32_t(ReadIntAsBits(0, int(size - 1))) : 0;
    if (!remap->GetListItemHasBeenSent(list, old)) {
        // The first time an old index is seen, its name follows. AddMapping ties the index to a
        // local one, and a name it rejects is reported along with that name.
        const char* name = ReadStringInline();
        if (!remap->AddMapping(list, old, name)) {
            ReportError(list, name);
            return 0;
        }
    }
    return remap->GetNewIndex(list, old);
}

bool CNetworkMessageStream::ReadAndTranslateListIndex(uint32_t* index, CVirtualArray* list) const {
    *index = ReadAndTranslateListIndexBits(list);
    return true;
}

bool CNetworkMessageStream::ReadAndTranslateListIndex(unsigned char* index, CVirtualArray* list) const {
    *index = (unsigned char)ReadAndTranslateListIndexBits(list);
    return true;
}

bool CNetworkMessageStream::ReadAndTranslateListIndex(unsigned short* index, CVirtualArray* list) const {
    *index = (unsigned short)ReadAndTranslateListIndexBits(list);
    return true;
}

const char* CNetworkMessageStream::ReadStringInline() const {
    // Returns a pointer into the buffer, not a copy, which stays valid only until the buffer
    // grows.
    DropUnreadBits();
    const uint32_t available = CheckBufferHasData(0) ? m_WritePos - m_ReadPos : 0;
    if (available == 0)
        return "";
    const unsigned char* at = m_pBuffer + m_ReadPos;
    // A UTF-16 marker here is refused on a quiet stream and ends the program otherwise;
    // ReadStringJ is the reader for those strings.
    if (available >= 2 && at[0] == (kUnicodeMarker & 0xFF) && at[1] == (kUnicodeMarker >> 8) && m_RefuseQuietly) {
        Refuse();
        return "";
    }
    if (available >= 2 && at[0] == (kUnicodeMarker & 0xFF) && at[1] == (kUnicodeMarker >> 8))
        FatalError("Programming BUG", "Error 368:  A UNICODE string was found where the code was expecting an ASCII "
                                      "string. This is a bug in ht e programming.");
    const void* end = memchr(at, 0, available);
    // If no terminating 0 lies in the remaining bytes, the string reads as "" and nothing is
    // consumed.
    if (!end)
        return "";
    m_ReadPos += uint32_t(static_cast<const unsigned char*>(end) - at) + 1;
    m_ReadBitCount = 0;
    return reinterpret_cast<const char*>(at);
}

bool CNetworkMessageStream::ReadStringA(char** out) const {
    const uint32_t before = m_ReadPos;
    const char* s = ReadStringInline();
    *out = AllocateDString(s, __FILE__, __LINE__);
    // True only when a terminated string was consumed. An empty string with its 0 counts, since it
    // moves the position by one.
    return m_ReadPos != before;
}

bool CNetworkMessageStream::ReadStringJ(CJString* out) const {
    DropUnreadBits();
    const uint32_t available = CheckBufferHasData(0) ? m_WritePos - m_ReadPos : 0;
    const unsigned char* at = available ? m_pBuffer + m_ReadPos : nullptr;
    // Bytes FF FE 41 00 00 00 give one unit, "A", and move the read position by 6. If no 0 unit
    // comes before the end, the read fails and nothing moves.
    if (available >= 2 && at[0] == (kUnicodeMarker & 0xFF) && at[1] == (kUnicodeMarker >> 8)) {
        uint32_t units = 0;
        uint32_t p = 2;
        for (;; p += 2, ++units) {
            if (p + 2 > available)
                return false;
            if (at[p] == 0 && at[p + 1] == 0)
                break;
        }
        out->Empty();
        unsigned short* text = out->GetUnicodeBuffer(units + 1);
        memcpy(text, at + 2, size_t(units) * 2);
        out->ReleaseBuffer(units);
        m_ReadPos += p + 2;
        m_ReadBitCount = 0;
        return true;
    }
    const uint32_t before = m_ReadPos;
    *out = ReadStringInline();
    return m_ReadPos != before;
}

bool CNetworkMessageStream::ReadFileFromStream(const char* name, uint32_t flags) const {
    uint32_t length = 0;
    if (!ReadRaw(&length))
        return false;
    if (length == 0)
        return true;
    const uint32_t before = m_ReadPos;
    const unsigned char* bytes = VirtualRead(length);
    if (!bytes) {
        // Steps back over the 4-byte length as well, leaving the read position at the start of the
        // length field.
        m_ReadPos = before - sizeof length;     // a cut-off file writes nothing
        return false;
    }
    // The bytes are consumed either way; a file that was opened must also be saved whole.
    CFile file;
    if (!file.Open(name, kFileWrite | kFileCreate | flags))
        return true;
    // A short write discards the partial file and fails, although the bytes have already been
    // consumed.
    if (file.Write(bytes, length) != length) {
        file.Discard();
        return false;
    }
    return file.Close();
}

const unsigned char* CNetworkMessageStream::VirtualRead(uint32_t size) const {
    return ReadRawSpace(size);
}

bool CNetworkMessageStream::Skip(uint32_t size) const {
    return size == 0 || ReadRawSpace(size) != nullptr;
}

void CNetworkMessageStream::ReportError(CVirtualArray* list, const char* text) const {
    // A quiet stream only marks itself refused. The reports below either end the program or go
    // through FindNoFail.
    if (m_RefuseQuietly) {
        Refuse();
        return;
    }
    const char* readerName = m_pCurrentReader ? m_pCurrentReader->GetName() : "(NULL)";
    if (list != m_pReaderList) {
        // Not-found reports quote the source of the name: here, the sender.
        const CLastFileScope source("Networked Computer ");
        LastPropertyFileOpened << readerName;
        list->FindNoFail(text);
        return;
    }
    CJString message(kFatalLead);
    const char* caption;
    // For the reader list, a readable name means a reader this side lacks. An empty or unprintable
    // name, such as one from a bad count, means a malformed message.
    if (LooksLikeName(text)) {
        caption = "Missing network message handler";
        message << "A message of type \"" << text << "\" was received but no handler for such a message could be found.  "
                << "This usually means you do not have the same version of the game as the other networked computer.  "
                << "But this could also mean there is an error in the \"" << readerName << "\" message handler code.";
    } else {
        caption = "Improperly formatted network message";
        message << "Received an improperly formatted message of type \"" << readerName << "\""
                << "  This usually means there is a bug in the code that generates and/or handles message of that type.";
    }
    message << kFatalTail;
    FatalError(caption, message);
}

// --- Positions -----------------------------------------------------------------

void CNetworkMessageStream::Reset() {
    // Empties the buffer for reuse but keeps its capacity and both remap managers, so counts and
    // names already exchanged are not sent again.
    m_ReadPos = 0;
    m_ReadBitCount = 0;
    m_WritePos = 0;
    m_WriteBitCount = 0;
    m_ContainsGuaranteedData = 0;
}

void CNetworkMessageStream::ReInitRemapManager() {
    SendingManager()->ReInit();
    ReceivingManager()->ReInit();
}

// Made on first use, so a stream never re-initialised still sends names.
CRemapListIndexManager* CNetworkMessageStream::SendingManager() {
    if (!m_pSendingRemap)
        m_pSendingRemap = new CRemapListIndexManager;
    return m_pSendingRemap;
}

CRemapListIndexManager* CNetworkMessageStream::ReceivingManager() const {
    // The method is const like the read methods, so the manager it creates on first use is stored
    // in a member that a const method may change.
    if (!m_pReceivingRemap)
        m_pReceivingRemap = new CRemapListIndexManager;
    return m_pReceivingRemap;
}
