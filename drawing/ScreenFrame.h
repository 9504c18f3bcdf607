#pragma once
// The one screen of the system, reached through Instance(). For now it keeps
// the mode flags that the platform layer consults; the surface, presentation and
// fades join it with the rest of the drawing code.

class CScreenFrame {
public:
    static CScreenFrame* Instance();                    // made on first use
    static bool IsInitialized();                        // true once a video mode has been set up

    bool        GetFullScreen() const   { return m_FullScreen; }
    bool        IsFullScreen() const    { return m_FullScreen; }
    bool        SetFullScreen(bool fullScreen);         // true when the mode was reached

private:
                CScreenFrame();
                CScreenFrame(const CScreenFrame&) = delete;
    CScreenFrame& operator=(const CScreenFrame&) = delete;

    bool        m_FullScreen;
};

void        CScreenFrameSetInited();                    // marks the screen as set up
