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
    if (!m_pFile)
        return 0;
    // Chunks after the samples are not sound. The reader alone moves its file,
    // so it counts the position itself rather than asking the system.
    const uint32_t left = m_Position < m_Size ? m_Size - m_Position : 0;
    const uint32_t got = m_pFile->Read(buffer, bytes < left ? bytes : left);
    m_Position += got;
    return got;
}

uint32_t CWaveSoundReader::GetPosition() {
    return m_pFile ? m_Position : 0;
}

void CWaveSoundReader::Seek(uint32_t position) {
    if (!m_pFile)
        return;
    const uint32_t to = position < m_Size ? position : m_Size;
    if (m_pFile->SeekAbsolute(int(m_DataStart + to)))
        m_Position = to;
}

bool CWaveSoundReader::Open(CFile* file) {
    Close();
    m_pFile = file;
    unsigned char riff[12];
    if (file->Read(riff, sizeof riff) != sizeof riff)
        return false;
    const uint32_t riffSize = LoadLE32(riff + 4);
    const uint32_t fileLength = file->GetLength();

    // The walk keeps its own count of the position: a seek to where the file
    // already is would only throw away what the file layer has buffered.
    bool haveData = false, haveFormat = false;
    uint32_t dataStart = 0, dataLength = 0;
    uint32_t position = sizeof riff;
    while (position < riffSize && !(haveData && haveFormat)) {
        unsigned char header[8];
        // A header cut off by the end of the file ends the walk.
        if (file->Read(header, sizeof header) != sizeof header)
            break;
        const uint32_t length = LoadLE32(header + 4);
        const uint32_t p = position + sizeof header;
        position = p;
        if (Tag(header, "data")) {
            haveData = true;
            dataStart = p;
            // A length beyond the end of the file gives only the bytes the file holds.
            dataLength = length < fileLength - p ? length : fileLength - p;
        } else if (Tag(header, "fmt ")) {
            unsigned char bytes[18] = {};
            position += file->Read(bytes, length < sizeof bytes ? length : uint32_t(sizeof bytes));
            CWaveFormatEx* format = NewFormat();
            format->m_FormatTag = LoadLE16(bytes);
            format->m_Channels = LoadLE16(bytes + 2);
            format->m_SamplesPerSec = LoadLE32(bytes + 4);
            format->m_AvgBytesPerSec = LoadLE32(bytes + 8);
            format->m_BlockAlign = LoadLE16(bytes + 12);
            format->m_BitsPerSample = LoadLE16(bytes + 14);
            format->m_ExtraSize = 0;
            haveFormat = true;
        } else if (Tag(header, "fact")) {
            unsigned char samples[4];
            position += file->Read(samples, length < sizeof samples ? length : uint32_t(sizeof samples));
        }
        // A chunk of odd length is followed by one pad byte.
        const uint64_t next = uint64_t(p) + length + (length & 1);
        if (next < riffSize && next != position) {
            file->SeekAbsolute(int(next));
            position = uint32_t(file->GetPosition());
        }
    }
    if (!haveData || !haveFormat)
        return false;
    if (position != dataStart)
        file->SeekAbsolute(int(dataStart));
    if (!IsPlayablePCM(*m_pFormat)) {
        Close();
        return false;
    }
    m_Size = dataLength;
    m_DataStart = dataStart;
    m_Position = 0;
    return true;
}
