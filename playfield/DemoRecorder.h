#pragma once
// The demo recorder: a demo is what the game drew and played, frame by frame,
// written as named blocks into one bit-packed stream while recording, and
// performed again onto a playback surface. Sprites and sounds reach the
// recorder through the framework's demo stream host, which it installs.
//
// A demo file lives in a folder the user may write, so playback reads it
// warily: the first block it cannot read (an unknown name, a list number or
// index out of range, a stream that ends inside a block) stops the playback,
// as the end of the demo does.

#include <cstdint>

class CCommand;
class CDirtyRectFrame;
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
    void                    SaveRecording(const char* path, uint32_t flags);       // only when idle
    void                    StartPlayback(CFrameInterface* surface, const char* path, uint32_t flags);
    void                    StartPlayback(CFrameInterface* surface, CFile* file);  // the whole file, onto surface
    // Onto the game buffer, whose clip the demo sets as it did live.
    void                    StartPlaybackOntoBuffer(CDirtyRectFrame* buffer, CFile* file);
    void                    AppendToPlayback(const char* path, uint32_t flags);
    void                    AppendToPlayback(CFile* file);  // behind unread data, its first 4 bytes left out
    void                    StopPlayback();             // idle, then the stopped command
    void                    SetPlaybackStoppedNotificaltionCommand(CCommand* command);  // owned
    void                    MarkBeginingOfFrame();      // before each drawn frame: plays one back
    void                    MarkEndOfFrame();           // after each drawn frame: ends it in the recording
    void                    PlayAFrame();               // the blocks up to the next end of frame

    int32_t                 GetState() const            { return m_State; }
    bool                    IsRecording() const         { return m_State == kDemoRecording; }
    bool                    IsPlayingBack() const       { return m_State == kDemoPlayingBack; }
    CNetworkMessageStream*  GetStream() const           { return m_pStream; }
    CFrameInterface*        GetPlaybackSurface() const  { return m_pPlaybackSurface; }
    CDirtyRectFrame*        GetPlaybackBuffer() const   { return m_pPlaybackBuffer; }   // null on another surface

    static void             ReInitFromStream(const CNetworkMessageStream* stream);  // the re-init block's reader

private:
    void                    AppendFile(CFile* file, bool skipHeader);

    int32_t                 m_State;
    CNetworkMessageStream*  m_pStream;                  // owned
    CFrameInterface*        m_pPlaybackSurface;         // not owned
    CDirtyRectFrame*        m_pPlaybackBuffer;          // not owned; the surface when it is the game buffer
    CCommand*               m_pPlaybackStoppedCommand;  // owned; null for none
};

void                        EndOfFrameBlockReader(const CNetworkMessageStream* stream);
