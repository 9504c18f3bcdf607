/*
 * Records and replays demos through one stream of named blocks. Recording starts the stream with a
 * re-init block and seeds the random arcs and sparks. The game then writes each frame's blocks
 * through the stream host, and MarkEndOfFrame closes every frame with an end-of-frame block.
 * Playback fills the stream from a file and reseeds with the same values. MarkBeginingOfFrame then
 * reads blocks until the end-of-frame reader sets s_FoundEndOfFrame. Each move between idle,
 * recording and playing back sets one update per draw.
 */
#include "playfield/DemoRecorder.h"

#include <cstring>

#include "drawing/DirtyRectFrame.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "framework/DemoStreamHost.h"
#include "framework/Command.h"
#include "framework/GameBase.h"
#include "objects/NetworkMessageStream.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"

namespace {

CBlockReaderFunction ReInitBlockReader("!CDemoRecorder::ReInitFromStream", 3, &CDemoRecorder::ReInitFromStream);
CBlockReaderFunction EndOfFrameReader("!EndOfFrameBlockReader", 3, &EndOfFrameBlockReader);

uint32_t s_FoundEndOfFrame = 0;                 // set by the end-of-frame block while a frame is replayed
const uint32_t kAppendedHeaderBytes = 4;        // a stream's own lead, left out behind unread data
const uint32_t kArcSeed = 46;                   // the electric arcs' at the start of a recording and its replay
const uint32_t kSparkSeed = 106;                // the particles' likewise

// Called on every state change, so each recorded or replayed frame spans one game update per draw.
void SetOneUpdatePerDraw() {
    if (pTheGame)
        pTheGame->SetUpdatesPerDraw(1);
}

// The framework's sprites and sounds ask the recorder through this.
class CDemoRecorderStreamHost : public CDemoStreamHost {
public:
    // Null outside recording, so callers write nothing into the stream then.
    CNetworkMessageStream* GetRecordingStream() override {
        CDemoRecorder* recorder = CDemoRecorder::Instance();
        return recorder->IsRecording() ? recorder->GetStream() : nullptr;
    }
    CFrameInterface* GetPlaybackSurface() override {
        return CDemoRecorder::Instance()->GetPlaybackSurface();
    }
};

CDemoRecorderStreamHost s_StreamHost;
CKickStart s_InstallStreamHost([] { CDemoStreamHost::Install(&s_StreamHost); });

} // namespace

CDemoRecorder* CDemoRecorder::Instance() {
    static CDemoRecorder recorder;
    return &recorder;
}

CDemoRecorder::CDemoRecorder()
    : m_State(kDemoIdle), m_pStream(new CNetworkMessageStream), m_pPlaybackSurface(nullptr),
      m_pPlaybackBuffer(nullptr), m_pPlaybackStoppedCommand(nullptr) {
    m_pStream->RegisterAllBlockReaders(0);
}

CDemoRecorder::~CDemoRecorder() {
    delete m_pPlaybackStoppedCommand;
    delete m_pStream;
}

void CDemoRecorder::StartRecording() {
    if (m_State != kDemoIdle)
        return;
    m_State = kDemoRecording;
    m_pStream->Reset();
    m_pStream->ReInitRemapManager();
    // On replay this block's reader re-inits the remap manager, so the writer re-inits again after
    // writing it and both sides go on from the same state.
    m_pStream->WriteBlockBegin(&ReInitBlockReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
    m_pStream->ReInitRemapManager();
    // The same seeds as StartPlayback, so the random arcs and sparks come out the same on replay.
    SeedElectricityArcs(kArcSeed);
    CPlayfield::SeedSparks(kSparkSeed);
    SetOneUpdatePerDraw();
}

void CDemoRecorder::StopRecording() {
    if (m_State != kDemoRecording)
        return;
    m_State = kDemoIdle;
    SetOneUpdatePerDraw();
}

void CDemoRecorder::SaveRecording(const char* path, uint32_t flags) {
    // Only when idle, that is after StopRecording; an empty stream still creates the file but
    // writes nothing to it.
    if (m_State != kDemoIdle || !path)
        return;
    CFile file;
    if (!file.Open(path, flags | kFileCreate | kFileWrite))
        return;
    if (const uint32_t length = m_pStream->GetNumBytesWriten())
        file.Write(m_pStream->GetWriteBase(), length);
}

void CDemoRecorder::StartPlayback(CFrameInterface* surface, const char* path, uint32_t flags) {
    CFile file;
    if (path && file.Open(path, flags | kFileRead))
        StartPlayback(surface, &file);
}

// Takes over from any state, a recording included, and starts from an empty stream; the first file
// keeps its leading bytes.
void CDemoRecorder::StartPlayback(CFrameInterface* surface, CFile* file) {
    m_pStream->ReInitRemapManager();
    m_State = kDemoPlayingBack;
    SetOneUpdatePerDraw();
    m_pStream->Reset();
    m_pStream->SetRefuseQuietly(true);
    m_pPlaybackSurface = surface;
    m_pPlaybackBuffer = nullptr;
    SeedElectricityArcs(kArcSeed);
    CPlayfield::SeedSparks(kSparkSeed);
    AppendFile(file, false);
}

void CDemoRecorder::StartPlaybackOntoBuffer(CDirtyRectFrame* buffer, CFile* file) {
    StartPlayback(static_cast<CFrameInterface*>(buffer), file);
    // Set after the call because StartPlayback clears it.
    m_pPlaybackBuffer = buffer;
}

void CDemoRecorder::AppendToPlayback(const char* path, uint32_t flags) {
    CFile file;
    if (path && file.Open(path, flags | kFileRead))
        AppendToPlayback(&file);
}

void CDemoRecorder::AppendToPlayback(CFile* file) {
    // If unread data remains, the new file is joined behind it without its first 4 bytes; if the
    // stream is used up, the whole file is taken.
    AppendFile(file, m_pStream->BlockReady());
}

void CDemoRecorder::AppendFile(CFile* file, bool skipHeader) {
    uint32_t length = file->GetBytesLeft();
    if (skipHeader) {
        unsigned char header[kAppendedHeaderBytes];
        // Example: a 100-byte file adds 96 bytes, while a 3-byte file loses all three and adds
        // nothing.
        const uint32_t skipped = length < kAppendedHeaderBytes ? length : kAppendedHeaderBytes;
        file->Read(header, skipped);
        length -= skipped;
    }
    if (!length)
        return;
    // A short read keeps only what arrived: the playback stops where it ends.
    unsigned char* data = new unsigned char[length];
    const uint32_t read = file->Read(data, length);
    if (read)
        memcpy(m_pStream->LockBuffer(read), data, read);
    delete[] data;
}

void CDemoRecorder::StopPlayback() {
    // The state is idle before the command runs, so the command sees playback as over.
    m_State = kDemoIdle;
    m_pStream->SetRefuseQuietly(false);
    if (m_pPlaybackStoppedCommand)
        m_pPlaybackStoppedCommand->Execute();
    SetOneUpdatePerDraw();
}

void CDemoRecorder::SetPlaybackStoppedNotificaltionCommand(CCommand* command) {
    // Passing the command already held does not free it; passing null frees the old one and leaves
    // none.
    if (command != m_pPlaybackStoppedCommand)
        delete m_pPlaybackStoppedCommand;
    m_pPlaybackStoppedCommand = command;
}

void CDemoRecorder::MarkBeginingOfFrame() {
    if (m_State == kDemoPlayingBack)
        PlayAFrame();
}

void CDemoRecorder::MarkEndOfFrame() {
    if (m_State == kDemoRecording)
        m_pStream->WriteBlockBegin(&EndOfFrameReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
}

void CDemoRecorder::PlayAFrame() {
    if (m_State != kDemoPlayingBack)
        return;
    s_FoundEndOfFrame = 0;
    // The flag is cleared first, so only an end-of-frame block read in this call stops the loop.
    while (!s_FoundEndOfFrame && m_pStream->BlockReady()) {
        m_pStream->ReadNextBlock();
        // The first block that cannot be read ends the demo: nothing after it is drawn.
        if (m_pStream->IsRefused()) {
            StopPlayback();
            return;
        }
    }
    // Running out of data ends playback in the same call that plays the last frame.
    if (!m_pStream->BlockReady())
        StopPlayback();
}

void CDemoRecorder::ReInitFromStream(const CNetworkMessageStream*) {
    // Uses the recorder's own stream, not the one passed in.
    Instance()->GetStream()->ReInitRemapManager();
}

void EndOfFrameBlockReader(const CNetworkMessageStream*) {
    s_FoundEndOfFrame = 1;
}
