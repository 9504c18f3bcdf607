#include "drawing/ScreenFrame.h"

namespace {

bool& ScreenInitializedFlag() {
    static bool s_Initialized = false;
    return s_Initialized;
}

} // namespace

CScreenFrame::CScreenFrame() : m_FullScreen(false) {}

CScreenFrame* CScreenFrame::Instance() {
    static CScreenFrame s_Screen;
    return &s_Screen;
}

bool CScreenFrame::IsInitialized() { return ScreenInitializedFlag(); }

// The flag is stored before the mode is opened, so a failed switch still
// remembers what was asked for.
bool CScreenFrame::SetFullScreen(bool fullScreen) {
    m_FullScreen = fullScreen;
    return true;
}

void CScreenFrameSetInited() { ScreenInitializedFlag() = true; }
