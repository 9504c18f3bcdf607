#pragma once
// The colour picker: a small framed window titled "Color" with a close
// button, bound to the colour being edited. Opened modal by the colour row's
// spot; it shows the bound colour in its swatch.

#include "images/Color.h"
#include "windows/FrameWindow.h"
#include "windows/JWindow.h"

// The picked colour, filled and boxed in the window's shadow colour.
class CSelectedColorControl : public CJWindow {
public:
    explicit                CSelectedColorControl(const CJWindow* parent);  // white, 20 x 20

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetColor(const CColor& colour)      { m_Color = colour; }
    const CColor&           GetColor() const                    { return m_Color; }

private:
    CColor                  m_Color;
};

class CColorPickerWindow : public CJFrameWindow {
public:
    explicit                CColorPickerWindow(const CJWindow* parent);

    void                    SetColor(const CColor& colour);     // the swatch only
    void                    BindToData(CColor* colour);         // not owned; shown in the swatch

    CColor*                 GetBoundColor() const               { return m_pBoundColor; }
    CSelectedColorControl*  GetSwatch() const                   { return m_pSwatch; }

private:
    CSelectedColorControl*  m_pSwatch;
    CColor*                 m_pBoundColor;              // may be null
};
