#pragma once
// The single on-screen message of the game: a short text centred in a display
// area over the game for a few seconds on a translucent dark box, fading out
// over its last half second. It is not a window: the game object sets its
// display area, updates it every frame and draws it after the playfield and
// the scoreboard, before the windows. A new text replaces the current one at
// once; there is no queue.

#include "foundation/JString.h"
#include "foundation/Point.h"
#include "images/Color.h"

class CFont;
class CFrameInterface;

class COverlayText {
public:
    // The one overlay, made on first use; every call also takes the font
    // "Big White" from the font list (none when the list lacks it).
    static COverlayText* Instance();

    // Shows a text for a number of seconds (-1: 4) at a height y in the area
    // (-1: its middle), wrapped to the area's width, each line centred. An
    // empty text, or one of white space only, clears the overlay.
    void                SetText(const CJString* text, float seconds, int y);
    void                Clear();                        // nothing shown
    void                Update(float elapsed);          // the time runs out; then nothing shown
    // The box and the text onto the target, with a font and time left. Without
    // a display area the target's clipping rectangle becomes it.
    void                Draw(CFrameInterface* target);

    void                SetFont(CFont* font)            { m_pFont = font; }
    CFont*              GetFont() const                 { return m_pFont; }
    void                SetDisplayArea(const CRect* area)   { m_DisplayArea = *area; }
    const CRect&        GetDisplayArea() const          { return m_DisplayArea; }
    const CJString&     GetText() const                 { return m_Text; }      // wrapped; empty when idle
    float               GetTimeLeft() const             { return m_TimeLeft; }
    const CRect&        GetTextRect() const             { return m_TextRect; }
    const CColor&       GetBackgroundColor() const      { return m_BackgroundColor; }
    // The box's alpha at the current time: 128, falling to 0 over the last half second.
    uint32_t            GetBoxAlpha() const;

private:
                        COverlayText();
                        COverlayText(const COverlayText&) = delete;
    COverlayText&       operator=(const COverlayText&) = delete;

    void                Layout(const CJString& text, int y);    // wraps, stores and places the text
    float               GetStrength() const;            // 1, or 2 x the time left in the last half second

    CFont*              m_pFont;                        // not owned
    CJString            m_Text;                         // line breaks inserted for wrapping
    float               m_TimeLeft;                     // seconds still shown
    CRect               m_DisplayArea;                  // the text is centred in and wrapped to it
    CRect               m_TextRect;                     // where the wrapped text lies
    CColor              m_BackgroundColor;              // black, alpha 128
    int32_t             m_AskedY;                       // the y of the last SetText, -1: the middle
};
