#include "foundation/Compression.h"

#include <emmintrin.h>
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

// zlib's check of a stream's bytes, the two sums taken sixteen bytes a step:
// over a run of whole steps the first sum grows by the run's bytes, the
// second by sixteen times the first sum before each step and by each byte
// weighted by the steps' places left (16 down to 1). Runs are short enough
// that no lane overflows before the sums are reduced.
uint32_t CZLibCompressor::Adler32(uint32_t adler, const unsigned char* bytes, unsigned long n) {
    const uint32_t kBase = 65521;
    const unsigned long kRun = 5552 & ~15ul;
    uint64_t s1 = adler & 0xFFFF;
    uint64_t s2 = adler >> 16;
    const __m128i zero = _mm_setzero_si128();
    const __m128i high = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
    const __m128i low = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
    while (n >= 16) {
        const unsigned long run = n < kRun ? n & ~15ul : kRun;
        __m128i sums = zero;                        // the run's bytes so far
        __m128i before = zero;                      // those sums, before each step, added up
        __m128i weighted = zero;
        for (const unsigned char* end = bytes + run; bytes < end; bytes += 16) {
            const __m128i step = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            before = _mm_add_epi32(before, sums);
            sums = _mm_add_epi32(sums, _mm_sad_epu8(step, zero));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(step, zero), high));
            weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(step, zero), low));
        }
        uint32_t lanes[4];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), sums);
        const uint64_t runSum = uint64_t(lanes[0]) + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), before);
        const uint64_t runBefore = uint64_t(lanes[0]) + lanes[2];
        _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), weighted);
        const uint64_t runWeighted = uint64_t(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
        s2 = (s2 + run * s1 + 16 * runBefore + runWeighted) % kBase;
        s1 = (s1 + runSum) % kBase;
        n -= run;
    }
    for (; n; --n) {
        s1 += *bytes++;
        s2 += s1;
    }
    return uint32_t((s2 % kBase) << 16 | (s1 % kBase));
}

// uncompress's own steps, with the stream's check taken by Adler32 above
// instead of zlib's byte-at-a-time sum: the same streams are accepted and
// refused. The check is the stream's last four bytes, most significant first.
int CZLibCompressor::Decompress(unsigned char** out, unsigned long size, const unsigned char* data,
                                unsigned long compressedSize) {
    *out = nullptr;
    unsigned char* block = new unsigned char[size ? size : 1];
    z_stream stream = {};
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = 0;
    stream.next_out = block;
    stream.avail_out = 0;
    if (inflateInit(&stream) != Z_OK) {
        delete[] block;
        return 0;
    }
    inflateValidate(&stream, 0);
    // Handed over in pieces a uInt can hold, as uncompress does; a size of 0
    // is given one byte of room, so that a stream with more in it is refused.
    const uLong kPiece = uInt(-1);
    uLong left = size ? size : 1;
    uLong input = compressedSize;
    int result;
    do {
        if (stream.avail_out == 0) {
            stream.avail_out = left > kPiece ? uInt(kPiece) : uInt(left);
            left -= stream.avail_out;
        }
        if (stream.avail_in == 0) {
            stream.avail_in = input > kPiece ? uInt(kPiece) : uInt(input);
            input -= stream.avail_in;
        }
        result = inflate(&stream, Z_NO_FLUSH);
    } while (result == Z_OK);
    // With no room asked for, uncompress reports nothing out, whatever its byte of room took.
    const uLong produced = stream.total_out;
    const bool whole = result == Z_STREAM_END && (produced == size || !size) && stream.total_in >= 6 &&
                       LoadBE32(stream.next_in - 4) == Adler32(1, block, produced);
    inflateEnd(&stream);
    if (!whole) {
        delete[] block;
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
    if (file->Read(header, 1) != 1 || header[0] != kRecordFormat)
        return nullptr;
    if (file->Read(header + 1, kRecordHeaderSize - 1) != kRecordHeaderSize - 1)
        return nullptr;
    const uint32_t compressedSize = LoadLE32(header + 1);
    const uint32_t uncompressedSize = LoadLE32(header + 5);
    // The sizes come from the file: believe them only as far as the bytes present allow.
    const int32_t position = file->GetPosition();
    const uint32_t length = file->GetLength();
    if (position < 0 || uint32_t(position) > length || compressedSize > length - uint32_t(position))
        return nullptr;
    if (uncompressedSize > kMaxRecordSize ||
        uncompressedSize > uint64_t(compressedSize) * kMaxInflateRatio + 64)
        return nullptr;
    unsigned char* compressed = new unsigned char[compressedSize ? compressedSize : 1];
    if (file->Read(compressed, compressedSize) != compressedSize) {
        delete[] compressed;
        return nullptr;
    }
    unsigned char* data = nullptr;
    Decompress(&data, uncompressedSize, compressed, compressedSize);
    delete[] compressed;
    if (data)
        *size = uncompressedSize;
    return data;
}
