#pragma once
// The static text: a label whose text is its title. So far it holds what its
// skin works on (font and justification) and its skin; sizing to the text,
// wrapping and tool tips grow here with the rest of it.

#include <cstdint>

#include "foundation/JString.h"
#include "windows/JWindow.h"

class CStaticTextSkin;

class CJStatic : public CJWindow {
public:
    explicit                CJStatic(const CJWindow* parent);
                            CJStatic(const CJWindow* parent, const char* text);
                            CJStatic(const CJWindow* parent, const CJString* text);
                            CJStatic(const CJWindow* parent, const CJString& text);
                            ~CJStatic() override;       // the skin with it

    virtual void            SetJustification(unsigned int justification)   { m_Justification = justification; }
    virtual void            SetFontWithoutResizing(CFont* font)             { CJWindow::SetFont(font); }

    unsigned int            GetJustification() const    { return m_Justification; }
    CStaticTextSkin*        GetSkin() const             { return m_pSkin; }

protected:
    void                    CommonConstructor();

    uint32_t                m_Justification;            // 0 left, 1 centre, 2 right
    CStaticTextSkin*        m_pSkin;                    // owned
};
