#pragma once
// The demo recorder: a demo is what the game drew and played, frame by frame,
// written as named blocks into one bit-packed stream while recording, and
// performed again onto a playback surface. Sprites and sounds reach the
// recorder through the framework's demo stream host, which it installs.

#include <cstdint>

class CFile;
class CFrameInterface;
class CNetworkMessageStream;

enum CDemoRecorderState : int32_t {
    kDemoRecording          = 0,
    kDemoPlayingBack        = 1,
    kDemoIdle               = 2
};

class CDemoRecorder {
public:
    static CDemoRecorder*   Instance();                 // made on first use, destroyed at exit

                            CDemoRecorder();            // idle; the stream with every block reader
                            ~CDemoRecorder();
                            CDemoRecorder(const CDemoRecorder&) = delete;
    CDemoRecorder&          operator=(const CDemoRecorder&) = delete;

    void                    StartRecording();           // only when idle; the stream starts afresh
    void                    StopRecording();            // only when recording
    void                    StartPlayback(CFrameInterface* surface, CFile* file);  // the whole file, onto surface
    void                    StopPlayback();

    int32_t                 GetState() const            { return m_State; }
    bool                    IsRecording() const         { return m_State == kDemoRecording; }
    CNetworkMessageStream*  GetStream() const           { return m_pStream; }
    CFrameInterface*        GetPlaybackSurface() const  { return m_pPlaybackSurface; }

    static void             ReInitFromStream(const CNetworkMessageStream* stream);  // the re-init block's reader

private:
    int32_t                 m_State;
    CNetworkMessageStream*  m_pStream;                  // owned
    CFrameInterface*        m_pPlaybackSurface;         // not owned
};
