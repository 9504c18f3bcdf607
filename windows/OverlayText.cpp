#include "windows/OverlayText.h"

COverlayText* COverlayText::Instance() {
    static COverlayText s_Overlay;
    return &s_Overlay;
}

void COverlayText::SetText(const CJString* text, float seconds, int flags) {
    m_Text = text ? *text : CJString();
    m_SecondsLeft = seconds;
    m_Flags = flags;
}
