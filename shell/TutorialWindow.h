#pragma once
// A tutorial page on the screen: a modal frame window that fades in with the
// options' open sound, shows the page's picture (when it has one and a maker
// of picture windows is installed) over its text, and closes with a fade and
// the close sound on the first click or key once the continue delay has
// passed. Input before that is swallowed. The mouse cursor stays hidden while
// it is open, and the pointer goes back where it was when the page opened.

#include "windows/FrameWindow.h"

class CJStatic;
class CTutorial;

class CTutorialWindow : public CJFrameWindow {
public:
                            CTutorialWindow(const CJWindow* parent, CTutorial* tutorial);
                            ~CTutorialWindow() override;

    void                    Update(float seconds) override;
    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    void                    StartClosing();             // once: the close sound and the fade out

    CJWindow*               GetArt() const              { return m_pArt; }          // null without a picture
    CJStatic*               GetText() const             { return m_pText; }
    CJStatic*               GetContinueText() const     { return m_pContinueText; }
    float                   GetContinueDelay() const    { return m_ContinueDelay; }
    bool                    IsClosing() const           { return m_Closing; }

private:
    CJWindow*               m_pArt;                     // a child, or null
    CJStatic*               m_pText;                    // a child
    CJStatic*               m_pContinueText;            // a child, hidden until the delay has passed
    float                   m_ContinueDelay;            // seconds left before input counts
    int                     m_MouseX;                   // the pointer when the page opened
    int                     m_MouseY;
    bool                    m_Closing;
};
