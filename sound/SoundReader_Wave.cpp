// The RIFF WAVE reader: walks the chunks for "fmt " and "data" in whatever
// order they come, and accepts PCM of 8 or 16 bits in one or two channels.

#include <cstring>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "foundation/PerformanceMonitor.h"
#include "sound/SoundReader.h"

extern CPerformanceMonitor g_SoundLoadMonitor;

namespace {

bool Tag(const unsigned char* bytes, const char* tag) { return !memcmp(bytes, tag, 4); }

// PCM the library can take: anything else would be uploaded as noise or fail.
bool IsPlayablePCM(const CWaveFormatEx& format) {
    return format.m_FormatTag == 1 && (format.m_BitsPerSample == 8 || format.m_BitsPerSample == 16) &&
           (format.m_Channels == 1 || format.m_Channels == 2);
}

} // namespace

CWaveSoundReader::~CWaveSoundReader() { Close(); }

void CWaveSoundReader::Close() { CSoundReader::Close(); }

uint32_t CWaveSoundReader::Read(unsigned char* buffer, uint32_t bytes) {
    CMonitorScope scope(g_SoundLoadMonitor);
    return m_pFile ? m_pFile->Read(buffer, bytes) : 0;
}

bool CWaveSoundReader::Open(CFile* file) {
    Close();
    m_pFile = file;
    unsigned char riff[12];
    if (file->Read(riff, sizeof riff) != sizeof riff)
        return false;
    const uint32_t riffSize = LoadLittleEndian32(riff + 4);
    const uint32_t fileLength = file->GetLength();

    bool haveData = false, haveFormat = false;
    uint32_t dataStart = 0, dataLength = 0;
    while (uint32_t(file->GetPosition()) < riffSize && !(haveData && haveFormat)) {
        unsigned char header[8];
        // A header cut off by the end of the file ends the walk.
        if (file->Read(header, sizeof header) != sizeof header)
            break;
        const uint32_t length = LoadLittleEndian32(header + 4);
        const uint32_t p = uint32_t(file->GetPosition());
        if (Tag(header, "data")) {
            haveData = true;
            dataStart = p;
            // A length beyond the end of the file gives only the bytes the file holds.
            dataLength = length < fileLength - p ? length : fileLength - p;
        } else if (Tag(header, "fmt ")) {
            unsigned char bytes[18] = {};
            file->Read(bytes, length < sizeof bytes ? length : uint32_t(sizeof bytes));
            CWaveFormatEx* format = NewFormat();
            format->m_FormatTag = LoadLittleEndian16(bytes);
            format->m_Channels = LoadLittleEndian16(bytes + 2);
            format->m_SamplesPerSec = LoadLittleEndian32(bytes + 4);
            format->m_AvgBytesPerSec = LoadLittleEndian32(bytes + 8);
            format->m_BlockAlign = LoadLittleEndian16(bytes + 12);
            format->m_BitsPerSample = LoadLittleEndian16(bytes + 14);
            format->m_ExtraSize = 0;
            haveFormat = true;
        } else if (Tag(header, "fact")) {
            unsigned char samples[4];
            file->Read(samples, sizeof samples);     // the sample count is not needed
        }
        // A chunk of odd length is followed by one pad byte.
        const uint64_t next = uint64_t(p) + length + (length & 1);
        if (next < riffSize)
            file->SeekAbsolute(int(next));
    }
    if (!haveData || !haveFormat)
        return false;
    file->SeekAbsolute(int(dataStart));
    if (!IsPlayablePCM(*m_pFormat)) {
        Close();
        return false;
    }
    m_Size = dataLength;
    return true;
}
