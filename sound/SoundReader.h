#pragma once
// Sound readers: one sound file turned into 8- or 16-bit PCM bytes with a WAVE
// format record. CSoundReader::Open chooses the reader by the file's first bytes
// (RIFF...WAVE, else Ogg Vorbis), whatever its name says. Effects read a whole
// file at once; streams read it piece by piece into a ring and may blend a second
// file into the first. Samples come out little-endian, as files and decoders give them.

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/MemoryPool.h"

class CFile;
struct OggVorbis_File;

// The sample format, as the WAVE format chunk with its extra-size field; in
// memory in the machine's byte order.
struct CWaveFormatEx {
    uint16_t            m_FormatTag;                // 1: PCM
    uint16_t            m_Channels;
    uint32_t            m_SamplesPerSec;
    uint32_t            m_AvgBytesPerSec;
    uint16_t            m_BlockAlign;
    uint16_t            m_BitsPerSample;
    uint16_t            m_ExtraSize;
};

class CSoundReader : public CPooledClassBase {
public:
    // Opens the file with the caller's flags plus read; null when it cannot be
    // opened or no reader accepts it. The caller owns the reader.
    static CSoundReader* Open(const char* fileName, unsigned long openFlags);

                        CSoundReader();
    virtual             ~CSoundReader();                        // closes
    virtual uint32_t    Read(unsigned char* buffer, uint32_t bytes);    // bytes read; fewer at the end
    virtual uint32_t    GetPosition();
    virtual void        Seek(uint32_t position);
    virtual bool        Open(CFile* file) = 0;                  // takes the file, even on failure
    virtual void        Close();

    void                GetFormat(CWaveFormatEx* format) const; // tag forced to PCM, extra size 0
    const CWaveFormatEx* GetPFormat() const                     { return m_pFormat; }
    uint32_t            GetSize() const                         { return m_Size; }   // decoded bytes
    float               GetNumSeconds() const;

    // Reads the two pieces of a ring in one read; the bytes read.
    uint32_t            RingBufferRead(unsigned char* first, uint32_t firstBytes,
                                       unsigned char* second, uint32_t secondBytes);
    // Reads this file's samples and blends them into the pieces, which hold
    // 16-bit samples in machine order; the bytes read, rounded down to whole samples.
    uint32_t            RingBufferReadAndBlend(unsigned char* first, uint32_t firstBytes,
                                               unsigned char* second, uint32_t secondBytes, float ratio);
    // d' = d + (1 - ratio) x (s - d), truncated and kept within -32767..32767:
    // ratio 1 keeps the destination, 0 gives the source.
    static void         Blend16BitAudio(int16_t* destination, const int16_t* source, uint32_t samples, float ratio);

protected:
    CWaveFormatEx*      NewFormat();                            // a zeroed record this reader owns
    unsigned char*      BorrowScratch();                        // once per reader

    CWaveFormatEx*      m_pFormat;                              // owned; pooled
    CFile*              m_pFile;                                // owned
    uint32_t            m_Size;
    unsigned char*      m_pScratch;                             // borrowed from CStreamRingBufferList
};

// RIFF WAVE with PCM data of 8 or 16 bits, mono or stereo. Positions count
// from the start of the samples, as they do for every reader.
class CWaveSoundReader : public CSoundReader {
public:
                        CWaveSoundReader() : m_DataStart(0), m_Position(0) {}
                        ~CWaveSoundReader() override;
    uint32_t            Read(unsigned char* buffer, uint32_t bytes) override;   // never past the samples
    uint32_t            GetPosition() override;
    void                Seek(uint32_t position) override;
    bool                Open(CFile* file) override;
    void                Close() override;

private:
    uint32_t            m_DataStart;                            // file offset of the samples
    uint32_t            m_Position;                             // bytes of samples behind the file's position
};

// Headerless 16-bit mono at 22,050 samples per second. No file reaches it
// through Open; it is there for whoever holds such a file.
class CRawSoundReader : public CSoundReader {
public:
                        ~CRawSoundReader() override;
    bool                Open(CFile* file) override;
};

// Ogg Vorbis through vorbisfile, decoded to 16-bit little-endian samples.
class COggSoundReader : public CSoundReader {
public:
                        COggSoundReader();                      // borrows a decoder state
                        ~COggSoundReader() override;            // gives it back
    uint32_t            Read(unsigned char* buffer, uint32_t bytes) override;
    uint32_t            GetPosition() override;
    void                Seek(uint32_t position) override;
    bool                Open(CFile* file) override;
    void                Close() override;

    // The file callbacks handed to vorbisfile; the data source is the reader.
    static size_t       OggFileCallbackRead(void* buffer, size_t size, size_t count, void* reader);
    static int          OggFileCallbackSeek(void* reader, int64_t offset, int origin);
    static int          OggFileCallbackClose(void* reader);
    static long         OggFileCallbackTell(void* reader);

private:
    OggVorbis_File*     m_pState;                               // borrowed from CVorbisFileList
    int32_t             m_Open;
    int32_t             m_Busy;                                 // a read is running
};

// A pool of equal blocks, never freed while the program runs: taking a block
// takes the first free one, or makes a new one when none is free.
class CReaderBlockPool {
public:
    void*               Take();
    void                Give(void* block);                      // nothing for a block not of this pool
    uint32_t            GetNumBlocks() const                    { return m_Blocks.GetCount(); }
    uint32_t            GetNumFree() const;

protected:
    explicit            CReaderBlockPool(uint32_t blockSize);
    void                Prime(uint32_t count);                  // count blocks made and given back

private:
    uint32_t            m_BlockSize;
    CArrayPOD<void*>    m_Blocks;
    CArrayPOD<int32_t>  m_Free;
};

// 100,000-byte scratch buffers of the ring reads; used under the stream lock.
class CStreamRingBufferList : public CReaderBlockPool {
public:
    static const uint32_t kBufferSize = 100000;
    static CStreamRingBufferList& Instance();
    unsigned char*      TakeBuffer()                            { return static_cast<unsigned char*>(Take()); }
    void                GiveBack(unsigned char* buffer)         { Give(buffer); }

private:
                        CStreamRingBufferList();
};

// Decoder states of the Ogg readers; used by the main thread.
class CVorbisFileList : public CReaderBlockPool {
public:
    static CVorbisFileList& Instance();
    OggVorbis_File*     TakeState()                             { return static_cast<OggVorbis_File*>(Take()); }
    void                GiveBack(OggVorbis_File* state)         { Give(state); }

private:
                        CVorbisFileList();
};
