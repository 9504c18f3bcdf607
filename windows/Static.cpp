#include "windows/Static.h"

#include "drawing/Font.h"
#include "windows/SkinTheme.h"
#include "windows/WindowSkin.h"

CJStatic::CJStatic(const CJWindow* parent) : CJWindow(parent) {
    CommonConstructor();
}

CJStatic::CJStatic(const CJWindow* parent, const char* text) : CJWindow(parent, text) {
    CommonConstructor();
}

CJStatic::CJStatic(const CJWindow* parent, const CJString* text) : CJWindow(parent, text) {
    CommonConstructor();
}

CJStatic::CJStatic(const CJWindow* parent, const CJString& text) : CJWindow(parent, text) {
    CommonConstructor();
}

void CJStatic::CommonConstructor() {
    m_Justification = 0;
    m_pSkin = nullptr;
    m_pSkin = GetSkinTheme()->CreateStaticTextSkin(this);
}

CJStatic::~CJStatic() {
    delete m_pSkin;
}

CJResize::CJResize(const CJWindow* parent) : CJWindow(parent, "Resize Control"), m_ResizeFlags(0) {
    const int side = GetFont() ? int(GetFont()->GetWidth(0x2044u)) : 0;
    SetSize(side, side);
}
