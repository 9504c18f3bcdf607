// Compression records from outside: the record reader over the bytes as
// given, the file layer's compressed-read open over the same bytes, and the
// one-call inflater with a size the caller believes. Whatever a record
// inflates to must survive a deflate and inflate round trip unchanged.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/Compression.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "fuzz/FuzzRefusal.h"

namespace {

const uint32_t kRoundTripLimit = 1u << 16;      // larger outputs are rare; deflating them slows the run

void CheckRoundTrip(const unsigned char* data, uint32_t size) {
    if (size > kRoundTripLimit)
        return;
    CZLibCompressor compressor;
    unsigned char* packed = nullptr;
    const uint32_t packedSize = compressor.Compress(&packed, data, size, 6);
    if (!packedSize)
        std::abort();
    unsigned char* unpacked = nullptr;
    if (!compressor.Decompress(&unpacked, size, packed, packedSize) || std::memcmp(unpacked, data, size) != 0)
        std::abort();
    delete[] packed;
    delete[] unpacked;
}

void ReadRecord(const uint8_t* data, size_t size) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(data, size);
    CFile file;
    file.Open(buffer, kFileRead);
    CZLibCompressor compressor;
    uint32_t inflated = 0;
    unsigned char* out = compressor.ReadAndDecompress(&file, &inflated);
    if (out) {
        CheckRoundTrip(out, inflated);
        delete[] out;
    }
}

// The compressed-read open of a named file: a record is replaced by its
// content, anything else is read as it stands.
void OpenCompressed(const uint8_t* data, size_t size) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->OpenReadOnly(data, size);
    const CJString name = CFileBuf::GetFileBufAsFileName(buffer, "fuzz.dat");
    {
        CFile file;
        if (file.Open(name.GetCharPtr(), kFileRead | kFileCompressed)) {
            CJString line;
            for (int i = 0; i < 4096 && file.ReadLine(&line); ++i) {}
            int32_t value = 0;
            file >> value;
        }
    }
    CFileBuf::DeleteFileBufReferencedInFileName(name.GetCharPtr());   // left when the open refused it
}

// The first two bytes are the size the caller expects, the rest the stream.
void InflateClaimed(const uint8_t* data, size_t size) {
    if (size < 2)
        return;
    const unsigned long expected = data[0] | unsigned(data[1]) << 8;
    CZLibCompressor compressor;
    unsigned char* out = nullptr;
    if (compressor.Decompress(&out, expected, data + 2, size - 2)) {
        if (!out)
            std::abort();
        delete[] out;
    } else if (out) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BRIX_FUZZ_GUARDED(ReadRecord(data, size));
    BRIX_FUZZ_GUARDED(OpenCompressed(data, size));
    BRIX_FUZZ_GUARDED(InflateClaimed(data, size));
    return 0;
}
