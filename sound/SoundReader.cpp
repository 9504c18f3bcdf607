/*
 * Opens a sound file and picks a reader by its first 12 bytes: RIFF/WAVE files get the wave reader
 * and every other file gets the Ogg reader. The base reader owns the file, a pooled format record
 * and, on demand, a scratch block from the stream ring-buffer pool; Close gives all three back.
 * Reads split across the two pieces of a ring, or blended into samples already there, go through
 * that scratch block. The block pools keep every block they make and hand free ones out again.
 */
#include "sound/SoundReader.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <vorbis/vorbisfile.h>

#include "foundation/ByteOrder.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/PerformanceMonitor.h"

// Times every base Read, including the reads the ring helpers make.
CPerformanceMonitor g_SoundLoadMonitor("SoundLoad");

// ---------------------------------------------------------------- reader choice

CSoundReader* CSoundReader::Open(const char* fileName, unsigned long openFlags) {
    CFile* file = new CFile;
    // The read flag is added to whatever flags the caller passes.
    if (!file->Open(fileName, unsigned(openFlags) | kFileRead)) {
        delete file;
        return nullptr;
    }
    // A look at the start that leaves the file where it is, so the reader's own
    // first read is the file's first. The buffer of a pseudo name may stand
    // anywhere: the readers start at its start.
    unsigned char header[12] = {};
    const uint32_t got = file->GetFileBuf()->ReadAt(header, sizeof header, 0);
    if (CFileBuf::IsFileBufFileName(fileName))
        file->SeekAbsolute(0);
    // A file shorter than 12 bytes, or one whose first 12 bytes are not RIFF/WAVE, goes to the Ogg
    // reader.
    const bool wave = got == sizeof header && !memcmp(header, "RIFF", 4) && !memcmp(header + 8, "WAVE", 4);
    CSoundReader* reader = wave ? static_cast<CSoundReader*>(new CWaveSoundReader) : new COggSoundReader;
    // If the chosen reader will not open the file, the reader is deleted and the caller gets null.
    if (!reader->Open(file)) {
        delete reader;
        return nullptr;
    }
    return reader;
}

// ---------------------------------------------------------------- base

CSoundReader::CSoundReader() : m_pFormat(nullptr), m_pFile(nullptr), m_Size(0), m_pScratch(nullptr) {}

// The qualified call runs the base Close, since a derived override can no longer be reached during
// destruction.
CSoundReader::~CSoundReader() { CSoundReader::Close(); }

// Each resource is nulled after release, so Close may be called again, for instance by a derived
// destructor and then this one.
void CSoundReader::Close() {
    if (m_pScratch) {
        CStreamRingBufferList::Instance().GiveBack(m_pScratch);
        m_pScratch = nullptr;
    }
    if (m_pFormat) {
        CMemoryPoolArray::Instance()->Free(m_pFormat, sizeof(CWaveFormatEx));
        m_pFormat = nullptr;
    }
    delete m_pFile;
    m_pFile = nullptr;
}

// An existing record is reused, but it is zeroed on every call.
CWaveFormatEx* CSoundReader::NewFormat() {
    if (!m_pFormat)
        m_pFormat = static_cast<CWaveFormatEx*>(CMemoryPoolArray::Instance()->Allocate(sizeof(CWaveFormatEx)));
    memset(m_pFormat, 0, sizeof(CWaveFormatEx));
    return m_pFormat;
}

uint32_t CSoundReader::Read(unsigned char* buffer, uint32_t bytes) {
    CMonitorScope scope(g_SoundLoadMonitor);
    return m_pFile ? m_pFile->Read(buffer, bytes) : 0;
}

uint32_t CSoundReader::GetPosition() { return m_pFile ? uint32_t(m_pFile->GetPosition()) : 0; }

void CSoundReader::Seek(uint32_t position) {
    if (m_pFile)
        m_pFile->SeekAbsolute(int(position));
}

// The tag is forced to 1 (PCM) with no extra bytes whatever the reader stored. Without a format
// the caller gets zeros apart from that tag.
void CSoundReader::GetFormat(CWaveFormatEx* format) const {
    if (m_pFormat)
        *format = *m_pFormat;
    else
        memset(format, 0, sizeof *format);
    format->m_FormatTag = 1;
    format->m_ExtraSize = 0;
}

// For example, the headerless reader's 88200 bytes at 44100 bytes per second give 2.0 seconds.
// Without a format, or with a rate of 0, the result is 0.
float CSoundReader::GetNumSeconds() const {
    return m_pFormat && m_pFormat->m_AvgBytesPerSec ? float(m_Size) / float(m_pFormat->m_AvgBytesPerSec) : 0.0f;
}

// ---------------------------------------------------------------- ring reads

unsigned char* CSoundReader::BorrowScratch() {
    if (!m_pScratch)
        m_pScratch = CStreamRingBufferList::Instance().TakeBuffer();
    return m_pScratch;
}

// With one piece the read goes straight in. Pieces larger than a scratch block together are read
// one after the other, stopping after a short first read. Otherwise one read fills the scratch
// block and is split: 120 bytes got for pieces of 100 and 50 put 100 in the first and 20 in the
// second.
uint32_t CSoundReader::RingBufferRead(unsigned char* first, uint32_t firstBytes, unsigned char* second,
                                      uint32_t secondBytes) {
    if (!second || !secondBytes)
        return Read(first, firstBytes);
    // A ring larger than a scratch buffer is read piece by piece; the bytes are the same.
    if (uint64_t(firstBytes) + secondBytes > CStreamRingBufferList::kBufferSize) {
        const uint32_t got = Read(first, firstBytes);
        return got < firstBytes ? got : got + Read(second, secondBytes);
    }
    unsigned char* scratch = BorrowScratch();
    const uint32_t got = Read(scratch, firstBytes + secondBytes);
    const uint32_t toFirst = got < firstBytes ? got : firstBytes;
    memcpy(first, scratch, toFirst);
    memcpy(second, scratch + toFirst, got - toFirst);
    return got;
}

uint32_t CSoundReader::RingBufferReadAndBlend(unsigned char* first, uint32_t firstBytes, unsigned char* second,
                                              uint32_t secondBytes, float ratio) {
    if (!second)
        secondBytes = 0;
    uint64_t wanted = uint64_t(firstBytes) + secondBytes;
    // No more than one scratch block is read, so the pieces beyond that keep their samples.
    if (wanted > CStreamRingBufferList::kBufferSize)
        wanted = CStreamRingBufferList::kBufferSize;
    unsigned char* scratch = BorrowScratch();
    // The count is rounded down to whole 16-bit samples; 7 bytes read count as 6.
    const uint32_t got = Read(scratch, uint32_t(wanted)) & ~1u;
    LittleEndianSamplesToMachineOrder(scratch, got / 2);
    // Only what was read is blended in: past the end of this file the pieces
    // keep their own samples.
    const uint32_t toFirst = got < (firstBytes & ~1u) ? got : (firstBytes & ~1u);
    Blend16BitAudio(reinterpret_cast<int16_t*>(first), reinterpret_cast<const int16_t*>(scratch), toFirst / 2,
                    ratio);
    if (got > toFirst)
        Blend16BitAudio(reinterpret_cast<int16_t*>(second), reinterpret_cast<const int16_t*>(scratch + toFirst),
                        (got - toFirst) / 2, ratio);
    return got;
}

// Works out to ratio x destination + (1 - ratio) x source. For example, destination 1000, source
// 3000 and ratio 0.25 give 2500. Results are clamped to ±32767.
void CSoundReader::Blend16BitAudio(int16_t* destination, const int16_t* source, uint32_t samples, float ratio) {
    const float keep = 1.0f - ratio;
    for (uint32_t i = 0; i < samples; ++i) {
        const float d = float(destination[i]);
        int32_t v = int32_t(fmaf(keep, float(int32_t(source[i]) - int32_t(destination[i])), d));
        if (v > 32767)
            v = 32767;
        if (v < -32767)
            v = -32767;
        destination[i] = int16_t(v);
    }
}

// ---------------------------------------------------------------- headerless reader

CRawSoundReader::~CRawSoundReader() { Close(); }

// A previous file is closed first. Headerless data is taken as 16-bit mono at 22050 Hz, so 2 bytes
// a frame and 44100 bytes a second, and the whole file length counts as sound.
bool CRawSoundReader::Open(CFile* file) {
    Close();
    m_pFile = file;
    m_Size = file->GetLength();
    CWaveFormatEx* format = NewFormat();
    format->m_FormatTag = 1;
    format->m_Channels = 1;
    format->m_SamplesPerSec = 22050;
    format->m_BitsPerSample = 16;
    format->m_BlockAlign = 2;
    format->m_AvgBytesPerSec = 44100;
    return true;
}

// ---------------------------------------------------------------- block pools

CReaderBlockPool::CReaderBlockPool(uint32_t blockSize) : m_BlockSize(blockSize) {}

// The first free block is handed out again without being cleared. Only a newly made block is
// zeroed by calloc, and it is recorded as in use.
void* CReaderBlockPool::Take() {
    for (uint32_t i = 0; i < m_Blocks.GetCount(); ++i)
        if (m_Free[i]) {
            m_Free[i] = 0;
            return m_Blocks[i];
        }
    void* block = calloc(1, m_BlockSize);
    m_Blocks.Add(block);
    m_Free.Add(0);
    return block;
}

// Blocks the pool did not make are ignored. Blocks are only marked free, never released.
void CReaderBlockPool::Give(void* block) {
    for (uint32_t i = 0; i < m_Blocks.GetCount(); ++i)
        if (m_Blocks[i] == block) {
            m_Free[i] = 1;
            return;
        }
}

uint32_t CReaderBlockPool::GetNumFree() const {
    uint32_t free = 0;
    for (uint32_t i = 0; i < m_Free.GetCount(); ++i)
        free += m_Free[i] ? 1 : 0;
    return free;
}

// Taking count blocks and giving them all back leaves the pool with count blocks that are made and
// free.
void CReaderBlockPool::Prime(uint32_t count) {
    void* taken[8];
    for (uint32_t i = 0; i < count; ++i)
        taken[i] = Take();
    for (uint32_t i = 0; i < count; ++i)
        Give(taken[i]);
}

// Starts with three free scratch blocks ready for the first readers.
CStreamRingBufferList::CStreamRingBufferList() : CReaderBlockPool(kBufferSize) { Prime(3); }

// Made once and never destroyed: a refill thread may still hold a buffer while
// the static destructors run.
CStreamRingBufferList& CStreamRingBufferList::Instance() {
    static CStreamRingBufferList* list = new CStreamRingBufferList;
    return *list;
}

// Blocks here are sized to hold one OggVorbis_File, with three made up front.
CVorbisFileList::CVorbisFileList() : CReaderBlockPool(sizeof(OggVorbis_File)) { Prime(3); }

CVorbisFileList& CVorbisFileList::Instance() {
    // Made on first call and never deleted, like the ring-buffer list.
    static CVorbisFileList* list = new CVorbisFileList;
    return *list;
}
