// The Ogg Vorbis reader: vorbisfile decodes through the reader's own file
// callbacks, so an Ogg stream is read from the data folder, an archive or a
// memory buffer alike.

#include <vorbis/vorbisfile.h>

#include "foundation/File.h"
#include "sound/SoundReader.h"

namespace {

ov_callbacks OggSoundCallBacks = {nullptr, nullptr, nullptr, nullptr};

const uint32_t kMaxSkips = 1024;

} // namespace

COggSoundReader::COggSoundReader() : m_pState(CVorbisFileList::Instance().TakeState()), m_Open(0), m_Busy(0) {
    if (!OggSoundCallBacks.read_func) {
        OggSoundCallBacks.read_func = OggFileCallbackRead;
        OggSoundCallBacks.seek_func = OggFileCallbackSeek;
        OggSoundCallBacks.close_func = OggFileCallbackClose;
        OggSoundCallBacks.tell_func = OggFileCallbackTell;
    }
}

COggSoundReader::~COggSoundReader() {
    Close();
    CVorbisFileList::Instance().GiveBack(m_pState);
}

size_t COggSoundReader::OggFileCallbackRead(void* buffer, size_t size, size_t count, void* reader) {
    CFile* file = static_cast<COggSoundReader*>(reader)->m_pFile;
    if (!size || !file)
        return 0;
    return file->Read(buffer, unsigned(size * count)) / size;
}

int COggSoundReader::OggFileCallbackSeek(void* reader, int64_t offset, int origin) {
    CFile* file = static_cast<COggSoundReader*>(reader)->m_pFile;
    if (!file)
        return -1;
    switch (origin) {
    case SEEK_SET: return file->SeekAbsolute(int(offset)) ? 0 : -1;
    case SEEK_CUR: return file->SeekRelative(int(offset)) ? 0 : -1;
    case SEEK_END: return file->SeekAbsolute(int(file->GetLength())) ? 0 : -1;
    default:       return 0;
    }
}

int COggSoundReader::OggFileCallbackClose(void* reader) {
    if (CFile* file = static_cast<COggSoundReader*>(reader)->m_pFile)
        file->Close();
    return 1;
}

long COggSoundReader::OggFileCallbackTell(void* reader) {
    CFile* file = static_cast<COggSoundReader*>(reader)->m_pFile;
    return file ? long(file->GetPosition()) : -1;
}

bool COggSoundReader::Open(CFile* file) {
    Close();
    m_pFile = file;
    if (ov_open_callbacks(this, m_pState, nullptr, 0, OggSoundCallBacks) != 0)
        return false;
    m_Open = 1;
    const vorbis_info* info = ov_info(m_pState, -1);
    const ogg_int64_t total = ov_pcm_total(m_pState, -1);
    // The decoder gives 16-bit samples of one or two channels to the library.
    const uint64_t size = info && total >= 0 ? uint64_t(info->channels) * uint64_t(total) * 2 : 0;
    if (!info || total < 0 || info->channels < 1 || info->channels > 2 || size > 0xFFFFFFFFu) {
        Close();
        return false;
    }
    m_Size = uint32_t(size);
    CWaveFormatEx* format = NewFormat();
    format->m_FormatTag = 1;
    format->m_Channels = uint16_t(info->channels);
    format->m_SamplesPerSec = uint32_t(info->rate);
    format->m_BitsPerSample = 16;
    format->m_BlockAlign = uint16_t(info->channels * 2);
    format->m_AvgBytesPerSec = uint32_t(info->rate) * format->m_BlockAlign;
    return true;
}

uint32_t COggSoundReader::Read(unsigned char* buffer, uint32_t bytes) {
    if (m_Busy || !m_Open)
        return 0;
    m_Busy = 1;
    uint32_t got = 0;
    int section = 0;
    // Holes and bad links are stepped over; a damaged stream that yields
    // nothing but them for long ends the read instead of spinning.
    uint32_t skipped = 0;
    while (got < bytes && skipped < kMaxSkips) {
        const long n = ov_read(m_pState, reinterpret_cast<char*>(buffer + got), int(bytes - got), 0, 2, 1, &section);
        if (n > 0) {
            got += uint32_t(n);
            skipped = 0;
        } else if (n == OV_HOLE || n == OV_EBADLINK) {
            ++skipped;
        } else {
            break;
        }
    }
    m_Busy = 0;
    return got;
}

uint32_t COggSoundReader::GetPosition() {
    if (!m_Open || !m_pFormat)
        return 0;
    // The position is counted in samples, not asked of vorbisfile as a time:
    // its time query indexes the links with a damaged stream's granule
    // position and can read before the first. A sample count before the start
    // or past any size is kept within the bytes a reader can count.
    const ogg_int64_t samples = ov_pcm_tell(m_pState);
    if (samples <= 0)
        return 0;
    const uint64_t bytes = uint64_t(samples) * m_pFormat->m_BlockAlign;
    return bytes < 0xFFFFFFFFu ? uint32_t(bytes) : 0xFFFFFFFFu;
}

void COggSoundReader::Seek(uint32_t position) {
    if (m_Open && m_pFormat && m_pFormat->m_BlockAlign)
        ov_pcm_seek(m_pState, ogg_int64_t(position / m_pFormat->m_BlockAlign));
}

void COggSoundReader::Close() {
    if (m_Open) {
        ov_clear(m_pState);
        m_Open = 0;
    }
    CSoundReader::Close();
}
