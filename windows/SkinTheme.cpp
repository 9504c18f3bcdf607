#include "windows/SkinTheme.h"

#include <cstddef>

DEFINE_CLASS_INFO(CSkinTheme, CObject, 1.0f, true)
void CSkinTheme::AddProperties() {
}

CFrame* CSkinTheme::GetBackgroundFrame(CJWindow* /*window*/) {
    return nullptr;
}

DEFINE_CLASS_INFO(CJWindowClassicTheme, CSkinTheme, 1.0f, false)
void CJWindowClassicTheme::AddProperties() {
}

CJWindowClassicTheme* CJWindowClassicTheme::Instance() {
    static CJWindowClassicTheme s_Instance;
    return &s_Instance;
}

void CJWindowClassicTheme::InitializeNewWindow(CJWindow* /*window*/, const CJWindow* /*parent*/) {
}
