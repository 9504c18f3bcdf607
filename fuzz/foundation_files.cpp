// Files from outside, read through CFile over a memory buffer (the memory
// line rule, 16-bit lines behind a byte-order mark, binary values and
// length-prefixed strings) and over a C stream (the disk line rule). The
// first byte chooses the reader; the rest is the file.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <zlib.h>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "fuzz/FuzzRefusal.h"

namespace {

const int kMaxSteps = 8192;

enum CReader { kLines, kLinesSkippingBlanks, kFixedLines, kDiskLines, kBinary, kWholeBuffer, kReaderCount };

void Require(bool condition) {
    if (!condition)
        std::abort();
}

// A read-only memory buffer over the bytes, opened by name so the file layer
// looks for the byte-order mark as it does for any named file.
bool OpenMemory(CFile* file, const uint8_t* data, size_t size) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(data, size);
    const CJString name = CFileBuf::GetFileBufAsFileName(buffer, "fuzz.txt");
    if (file->Open(name.GetCharPtr(), kFileRead))
        return true;
    CFileBuf::DeleteFileBufReferencedInFileName(name.GetCharPtr());
    return false;
}

void ReadLines(CFile* file, bool skipBlanks) {
    CJString line;
    int32_t count = 0;
    for (int i = 0; i < kMaxSteps; ++i) {
        if (!(skipBlanks ? file->ReadLineSkippingBlankLines(&line) : file->ReadLine(&line)))
            break;
        ++count;
        if (skipBlanks)
            Require(!line.IsAllWhiteSpace());
    }
    if (!skipBlanks)
        Require(file->GetLineNumber() == count);
}

void ReadFixedLines(CFile* file, unsigned int size) {
    char out[64];
    for (int i = 0; i < kMaxSteps; ++i) {
        std::memset(out, 'x', sizeof out);
        if (file->ReadLineIntoFixedSizeBuffer(out, size))
            Require(std::memchr(out, 0, size) != nullptr);
        else if (file->GetBytesLeft() == 0)
            break;
    }
}

void ReadDiskLines(const uint8_t* data, size_t size) {
    if (size == 0)
        return;
    FILE* stream = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (!stream)
        return;
    {
        CFile file;
        file.Open(CFileBuf::AssignExistingFile(stream), kFileRead);
        CJString line;
        for (int i = 0; i < kMaxSteps && file.ReadLine(&line); ++i) {}
    }
    std::fclose(stream);
}

// The file is its own script: each step reads an operation byte, then the value it names.
// A seek back makes the script a loop: it goes round a few times, as many as its length allows.
void ReadBinary(CFile* file, uint32_t length) {
    char* whole = new char[length + 1]();   // every stored string fits the whole file
    char* dynamic = nullptr;
    const int steps = int(std::min<uint64_t>(kMaxSteps, 4ull * length + 64));
    for (int i = 0; i < steps; ++i) {
        unsigned char op = 0;
        if (file->Read(&op, 1) != 1)
            break;
        switch (op % 16) {
        case 0:  { char v; *file >> v; break; }
        case 1:  { int v; *file >> v; break; }
        case 2:  { unsigned int v; *file >> v; break; }
        case 3:  { int64_t v; *file >> v; break; }
        case 4:  { float v; *file >> v; break; }
        case 5:  { double v; *file >> v; break; }
        case 6:  { bool v = false; *file >> v; break; }
        case 7:  { unsigned long long v; *file >> v; break; }
        case 8:  {
            char small[16];
            if (file->ReadStringBin(small, op >> 4))
                Require(std::strlen(small) < (op >> 4));
            break;
        }
        case 9:  file->ReadDynamicStringBin(&dynamic); break;
        case 10: { CJString text; *file >> text; Require(text.GetLen() <= length); break; }
        case 11: *file >> whole; Require(std::strlen(whole) <= length); break;
        case 12: file->SeekRelative(int((signed char)op) >> 4); break;
        case 13: {
            const unsigned char* at = file->VirtualRead(op >> 4);
            if (at)
                Require(file->GetPosition() <= int32_t(length));
            break;
        }
        case 14: file->SeekAbsolute(op >> 4); break;
        default: Require(file->GetBytesLeft() <= length); break;
        }
    }
    delete[] dynamic;
    delete[] whole;
}

void ReadWholeBuffer(CFile* file, const uint8_t* data, size_t size) {
    CMemFileBuf* copy = CMemFileBuf::CreateFromFile(file);
    Require(copy != nullptr && copy->GetLength() == size);
    Require(size == 0 || std::memcmp(copy->GetData(), data, size) == 0);
    const uint32_t crc = copy->CalculateCRC32();
    Require(crc == uint32_t(crc32(0, data, uInt(size))));
    Require(crc == CalculateCRC32(data, uint32_t(size)));
    CMemFileBuf other;
    other.Copy(copy);
    Require(size == 0 || other.IsTheSameAs(copy) != 0);   // an empty copy has no block to compare
    delete[] copy->DetachBuffer();
    delete copy;
}

void ReadFile(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x100000)
        return;
    const unsigned char choice = data[0];
    ++data;
    --size;
    const int reader = choice % kReaderCount;
    if (reader == kDiskLines) {
        ReadDiskLines(data, size);
        return;
    }
    CFile file;
    if (!OpenMemory(&file, data, size))
        std::abort();
    switch (reader) {
    case kLines:                ReadLines(&file, false); break;
    case kLinesSkippingBlanks:  ReadLines(&file, true); break;
    case kFixedLines:           ReadFixedLines(&file, (choice / kReaderCount) % 65); break;
    case kBinary:               ReadBinary(&file, uint32_t(size)); break;
    case kWholeBuffer:          ReadWholeBuffer(&file, data, size); break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BRIX_FUZZ_GUARDED(ReadFile(data, size));
    return 0;
}
