#include "playfield/DavUVidoza.h"

CDavUVidoza* CDavUVidoza::s_pInstance = nullptr;

CDavUVidoza::CDavUVidoza() : m_Sizes(), m_NumLines(0), m_Duration(0.0f), m_Blinking(0) {
    if (!s_pInstance)
        s_pInstance = this;
}

CDavUVidoza::~CDavUVidoza() {
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CDavUVidoza::Set(const CJString* text, CFontSize size, float duration, bool blink) {
    m_Blinking = blink;
    Clear();
    AddLine(text, size);
    m_Duration = duration;
}

void CDavUVidoza::AddLine(const CJString* text, CFontSize size) {
    if (!text || text->IsEmpty() || m_NumLines >= kMaxLines)
        return;
    m_Lines[m_NumLines] = *text;
    m_Sizes[m_NumLines] = size;
    ++m_NumLines;
}

void CDavUVidoza::Clear() {
    for (uint32_t i = 0; i < m_NumLines; ++i)
        m_Lines[i] = CJString();
    m_NumLines = 0;
}
