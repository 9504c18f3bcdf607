#include "playfield/DemoRecorder.h"

#include "foundation/File.h"
#include "foundation/Platform.h"
#include "framework/DemoStreamHost.h"
#include "framework/GameBase.h"
#include "objects/NetworkMessageStream.h"

namespace {

CBlockReaderFunction ReInitBlockReader("!CDemoRecorder::ReInitFromStream", 3, &CDemoRecorder::ReInitFromStream);

void SetOneUpdatePerDraw() {
    if (pTheGame)
        pTheGame->SetUpdatesPerDraw(1);
}

// The framework's sprites and sounds ask the recorder through this.
class CDemoRecorderStreamHost : public CDemoStreamHost {
public:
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
    : m_State(kDemoIdle), m_pStream(new CNetworkMessageStream), m_pPlaybackSurface(nullptr) {
    m_pStream->RegisterAllBlockReaders(0);
}

CDemoRecorder::~CDemoRecorder() {
    delete m_pStream;
}

void CDemoRecorder::StartRecording() {
    if (m_State != kDemoIdle)
        return;
    m_State = kDemoRecording;
    m_pStream->Reset();
    m_pStream->ReInitRemapManager();
    m_pStream->WriteBlockBegin(&ReInitBlockReader, CNetworkMessageStream::kDeliveryGuaranteedEvent);
    m_pStream->ReInitRemapManager();
    SetOneUpdatePerDraw();
}

void CDemoRecorder::StopRecording() {
    if (m_State != kDemoRecording)
        return;
    m_State = kDemoIdle;
    SetOneUpdatePerDraw();
}

void CDemoRecorder::StartPlayback(CFrameInterface* surface, CFile* file) {
    m_pStream->ReInitRemapManager();
    m_State = kDemoPlayingBack;
    SetOneUpdatePerDraw();
    m_pStream->Reset();
    m_pPlaybackSurface = surface;
    const uint32_t length = file->GetBytesLeft();
    if (length && file->Read(m_pStream->LockBuffer(length), length) != length)
        m_pStream->Reset();
}

void CDemoRecorder::StopPlayback() {
    m_State = kDemoIdle;
    SetOneUpdatePerDraw();
}

void CDemoRecorder::ReInitFromStream(const CNetworkMessageStream*) {
    Instance()->GetStream()->ReInitRemapManager();
}
