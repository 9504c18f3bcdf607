#pragma once
// Compression records: a whole buffer deflated by zlib in one call, stored as
// the format byte 1, the compressed and uncompressed sizes (32-bit
// little-endian) and the zlib stream. Stateless; make one on the stack.

#include <cstdint>

class CFile;

class CZLibCompressor {
public:
    // Output arrays are allocated with new[] and freed by the caller; on failure
    // the output is null.
    uint32_t        Compress(unsigned char** out, const unsigned char* data, unsigned long size,
                             unsigned int level);                   // compressed size; 0 on a zlib error
    int             Decompress(unsigned char** out, unsigned long size, const unsigned char* data,
                               unsigned long compressedSize);       // 1 when exactly size bytes came out
    int             CompressAndWrite(CFile* file, const unsigned char* data, unsigned long size,
                                     unsigned int level);           // 1 when the whole record was written
    int             WriteRecord(CFile* file, const unsigned char* compressed, uint32_t compressedSize,
                                uint32_t size);                     // 1 when the whole record was written
    unsigned char*  ReadAndDecompress(CFile* file, uint32_t* size); // null: not a record, or damaged
    static bool     WasError(int zlibResult);                       // anything but Z_OK, Z_STREAM_END, Z_NEED_DICT

    static constexpr unsigned char kRecordFormat = 1;
    static constexpr uint32_t   kRecordHeaderSize = 9;
    static constexpr uint32_t   kMaxRecordSize = 512u << 20;       // larger sizes are damage, not data
};
