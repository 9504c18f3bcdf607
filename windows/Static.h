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

// The grip in a resizable frame window's bottom-right corner. It carries the
// edges (CJFrameWindow::kResize...) the frame chose at the last press, so they
// stay chosen for the whole drag.
class CJResize : public CJWindow {
public:
    explicit                CJResize(const CJWindow* parent);  // "Resize Control", a square as wide as U+2044

    uint32_t                GetResizeFlags() const      { return m_ResizeFlags; }
    void                    SetResizeFlags(uint32_t flags)  { m_ResizeFlags = flags; }

protected:
    uint32_t                m_ResizeFlags;              // written by the frame window
};
