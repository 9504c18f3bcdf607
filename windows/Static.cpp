#include "windows/Static.h"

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
