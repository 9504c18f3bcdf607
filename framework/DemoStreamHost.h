#pragma once
// What the framework's drawing and sound code needs of the demo recorder,
// which lies above it in the playfield: the stream to write blocks into while
// a recording runs, and the surface replayed draws land on. The recorder
// installs itself at start-up; with nothing installed nothing is recorded and
// replayed draws go nowhere.

class CFrameInterface;
class CNetworkMessageStream;

class CDemoStreamHost {
public:
    virtual                         ~CDemoStreamHost() {}
    virtual CNetworkMessageStream*  GetRecordingStream() = 0;   // null unless recording
    virtual CFrameInterface*        GetPlaybackSurface() = 0;   // null when none is set

    static CDemoStreamHost*         Get()                       { return s_pInstalled; }
    static CDemoStreamHost*         Install(CDemoStreamHost* host);     // the previous one

private:
    static CDemoStreamHost*         s_pInstalled;
};

// The installed host's answers, null without one.
CNetworkMessageStream*              GetDemoRecordingStream();
CFrameInterface*                    GetDemoPlaybackSurface();
