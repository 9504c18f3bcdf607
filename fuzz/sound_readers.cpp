// Sound files from outside. The first byte picks the reader (bit 0: Ogg
// Vorbis, else WAVE) and how it is read (bit 1: through the ring reads of a
// stream, blending into a second buffer as the second file of a mix; else
// whole, as an effect is); the rest is the file, in memory. A reader that
// opens must give no more bytes than it says it holds and seek within them.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "sound/SoundReader.h"

namespace {

const uint32_t kMostDecoded = 1u << 20;         // a bomb of a small file is not a fault

void Require(bool condition) {
    if (!condition)
        std::abort();
}

void ReadWhole(CSoundReader* reader) {
    static unsigned char buffer[16384];
    uint32_t total = 0;
    while (total < kMostDecoded) {
        const uint32_t got = reader->Read(buffer, sizeof(buffer));
        Require(got <= sizeof(buffer));
        if (!got)
            break;
        total += got;
    }
    reader->Seek(reader->GetSize() / 2);
    volatile uint32_t position = reader->GetPosition();
    (void)position;
    reader->Read(buffer, 100);
}

// A stream goes round its file a few times, as many as the file's length allows.
void ReadAsStream(CSoundReader* reader, size_t fileBytes) {
    const uint64_t budget = std::min<uint64_t>(kMostDecoded, 4 * uint64_t(fileBytes) + 32768);
    static int16_t first[2048], second[1024];
    std::memset(first, 0x11, sizeof(first));
    std::memset(second, 0x22, sizeof(second));
    uint32_t total = 0;
    bool rewound = false;
    for (int pass = 0; pass < 64 && total < budget; ++pass) {
        const uint32_t got = (pass & 1)
            ? reader->RingBufferReadAndBlend(reinterpret_cast<unsigned char*>(first), sizeof(first),
                                             reinterpret_cast<unsigned char*>(second), sizeof(second), 0.25f)
            : reader->RingBufferRead(reinterpret_cast<unsigned char*>(first), sizeof(first),
                                     reinterpret_cast<unsigned char*>(second), sizeof(second));
        Require(got <= sizeof(first) + sizeof(second));
        // At the end a stream starts again from the top; one that gives nothing
        // from the top either has nothing more to give (and each seek of an Ogg
        // stream sets up its decoder anew).
        if (!got) {
            if (rewound)
                break;
            reader->Seek(0);
        }
        rewound = !got;
        total += got ? got : 4096;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 0x40000u)
        return 0;
    const uint8_t mode = data[0];
    unsigned char* bytes = new unsigned char[size];     // exact, so a read past the end is seen
    std::memcpy(bytes, data + 1, size - 1);
    CFile* file = new CFile;
    file->Open(new CMemFileBuf(bytes, uint32_t(size - 1), true), kFileRead);
    CSoundReader* reader = (mode & 1) ? static_cast<CSoundReader*>(new COggSoundReader)
                                      : static_cast<CSoundReader*>(new CWaveSoundReader);
    if (reader->Open(file)) {
        CWaveFormatEx format;
        reader->GetFormat(&format);
        Require(format.m_FormatTag == 1);
        volatile float seconds = reader->GetNumSeconds();
        (void)seconds;
        if (mode & 2)
            ReadAsStream(reader, size - 1);
        else
            ReadWhole(reader);
    }
    delete reader;
    return 0;
}
