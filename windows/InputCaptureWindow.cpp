/*
 * Turns the keyboard's key-was-pressed queries off while this window is active and back on when it
 * deactivates or is destroyed. The constructor hides the window without moving activation.
 */
#include "windows/InputCaptureWindow.h"

#include "framework/Keyboard.h"

namespace {
const CJString InputCaptureWindowTitle("Input Capture Window");
}

CInputCaptureWindow::CInputCaptureWindow(const CJWindow* parent) : CJFrameWindow(parent, InputCaptureWindowTitle) {
    CKeyboard::DisableSCKeyWasPressed(true);
    ShowWindow(0, kKeepActivation);
}

CInputCaptureWindow::~CInputCaptureWindow() {
    CKeyboard::DisableSCKeyWasPressed(false);
}

void CInputCaptureWindow::ActiveMessage(unsigned int active) {
    CJWindow::ActiveMessage(active);
    CKeyboard::DisableSCKeyWasPressed(active == 0 ? false : true);
}
