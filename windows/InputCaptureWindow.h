#pragma once
// An invisible frame window that keeps the game's polled keyboard queries
// quiet while it is active, so keys typed into the user interface do not
// also steer the game.

#include "windows/FrameWindow.h"

class CJWindow;

class CInputCaptureWindow : public CJFrameWindow {
public:
    explicit                CInputCaptureWindow(const CJWindow* parent);  // hidden; the queries off
                            ~CInputCaptureWindow() override;            // the queries on again

    void                    ActiveMessage(unsigned int active) override;    // off while active
    virtual void            Draw(CFrame*)               {}
    using                   CJFrameWindow::Draw;
};
