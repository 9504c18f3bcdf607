/*
 * Wraps zlib to compress a block into a new array and inflate one of known size. It also writes
 * and reads records made of a format byte, the little-endian compressed and uncompressed sizes,
 * and the deflated bytes. CompressAndWrite pairs Compress with WriteRecord. ReadAndDecompress
 * checks the header against the bytes left in the file and a ratio cap before it calls Decompress.
 * The caller deletes each returned block with delete[].
 */
#include "foundation/Compression.h"

#include <zlib.h>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"

namespace {

// Deflate never expands by more than this factor, so a record claiming more is damaged.
const uint64_t kMaxInflateRatio = 1032;

} // namespace

bool CZLibCompressor::WasError(int zlibResult) {
    return zlibResult != Z_OK && zlibResult != Z_STREAM_END && zlibResult != Z_NEED_DICT;
}

uint32_t CZLibCompressor::Compress(unsigned char** out, const unsigned char* data, unsigned long size,
                                   unsigned int level) {
    *out = nullptr;
    if (size > kMaxRecordSize)
        return 0;
    // The room is the larger of about 1% plus 12 bytes over the input and zlib's own bound, so
    // 1000 input bytes get at least 1022.
    uint64_t room = uint64_t(size) * 101 / 100 + 12;
    const uint64_t bound = compressBound(uLong(size));
    if (bound > room)
        room = bound;
    unsigned char* block = new unsigned char[room];
    uLongf compressedSize = uLongf(room);
    const int result = compress2(block, &compressedSize, data, uLong(size), int(level));
    if (WasError(result)) {
        delete[] block;
        return 0;
    }
    *out = block;
    return uint32_t(compressedSize);
}

int CZLibCompressor::Decompress(unsigned char** out, unsigned long size, const unsigned char* data,
                                unsigned long compressedSize) {
    // One byte is allocated for an empty record so uncompress always gets a real block, and a
    // result shorter or longer than the stated size is rejected.
    unsigned char* block = new unsigned char[size ? size : 1];
    uLongf produced = uLongf(size);
    const int result = uncompress(block, &produced, data, uLong(compressedSize));
    if (WasError(result) || produced != size) {
        delete[] block;
        *out = nullptr;
        return 0;
    }
    *out = block;
    return 1;
}

int CZLibCompressor::CompressAndWrite(CFile* file, const unsigned char* data, unsigned long size,
                                      unsigned int level) {
    unsigned char* compressed = nullptr;
    const uint32_t compressedSize = Compress(&compressed, data, size, level);
    // A failed compression writes nothing: an empty record would read back as lost data.
    if (!compressedSize)
        return 0;
    const int written = WriteRecord(file, compressed, compressedSize, uint32_t(size));
    delete[] compressed;
    return written;
}

int CZLibCompressor::WriteRecord(CFile* file, const unsigned char* compressed, uint32_t compressedSize,
                                 uint32_t size) {
    unsigned char header[kRecordHeaderSize];
    header[0] = kRecordFormat;
    StoreLE32(header + 1, compressedSize);
    StoreLE32(header + 5, size);
    return file->Write(header, kRecordHeaderSize) == kRecordHeaderSize &&
           file->Write(compressed, compressedSize) == compressedSize ? 1 : 0;
}

unsigned char* CZLibCompressor::ReadAndDecompress(CFile* file, uint32_t* size) {
    unsigned char header[kRecordHeaderSize];
    // The format byte is read on its own, so a record of another format is turned down before its
    // sizes are read.
    if (file->Read(header, 1) != 1 || header[0] != kRecordFormat)
        return nullptr;
    if (file->Read(header + 1, kRecordHeaderSize - 1) != kRecordHeaderSize - 1)
        return nullptr;
    const uint32_t compressedSize = LoadLE32(header + 1);
    const uint32_t uncompressedSize = LoadLE32(header + 5);
    // The sizes come from the file: believe them only as far as the bytes present allow.
    const int32_t position = file->GetPosition();
    const uint32_t length = file->GetLength();
    // The subtraction runs only once position is known to lie within the file, so it cannot wrap.
    if (position < 0 || uint32_t(position) > length || compressedSize > length - uint32_t(position))
        return nullptr;
    // A record may claim at most 1032 times its compressed size plus 64, so 100 compressed bytes
    // allow up to 103264.
    if (uncompressedSize > kMaxRecordSize ||
        uncompressedSize > uint64_t(compressedSize) * kMaxInflateRatio + 64)
        return nullptr;
    unsigned char* compressed = new unsigned char[compressedSize ? compressedSize : 1];
    if (file->Read(compressed, compressedSize) != compressedSize) {
        delete[] compressed;
        return nullptr;
    }
    unsigned char* data = nullptr;
    // A failed inflate leaves data null, so size is written only on success and the caller
    // otherwise gets null.
    Decompress(&data, uncompressedSize, compressed, compressedSize);
    delete[] compressed;
    if (data)
        *size = uncompressedSize;
    return data;
}
