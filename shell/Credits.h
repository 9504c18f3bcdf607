#pragma once
// The credits: a text file shown as an endless scroll. Each line of the file
// is one credit line (plain centred text, two columns about the centre split
// at a "~", a heading underlined in red ("_") or green ("+"), or a picture of
// the default frame list named after "FRAME:"); "//" lines are comments. The
// lines move up at a fixed speed measured on the performance clock, so the
// speed never depends on the frame rate; they fade in over the bottom eighth
// of the surface and out over the top eighth, and the scroll starts again
// once the last line has left the top.
//
// CJCreditsControl shows a CCredits in a bevelled box; CCreditsWindow is the
// menu page with the box and a " DONE " button.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/List.h"
#include "foundation/MemoryPool.h"
#include "windows/JWindow.h"
#include "windows/MenuWindow.h"

class CFont;
class CFrame;
class CFrameInterface;
class CJButton;

// One line of the credits, kept by value.
class CCreditLine {
public:
                            CCreditLine() : m_pFrame(nullptr), m_Height(0) {}
                            CCreditLine(const CJString& text, CFrame* frame, uint32_t height)
                                : m_Text(text), m_pFrame(frame), m_Height(height) {}

    const CJString&         GetText() const             { return m_Text; }     // a picture line: the frame's name
    CFrame*                 GetFrame() const            { return m_pFrame; }   // null for a text line
    uint32_t                GetHeight() const           { return m_Height; }   // pixels

private:
    CJString                m_Text;
    CFrame*                 m_pFrame;                   // not owned
    uint32_t                m_Height;                   // the frame's, or the font's height
};

class CCredits : public CPooledClassBase {
public:
    // Reads the file through the file layer (data folder or archives); a file
    // that cannot be opened gives no lines. Speed 20 pixels per second.
                            CCredits(const char* fileName, CFont* font);

    void                    SetScrollSpeed2(float pixelsPerSecond);
    void                    Restart();                  // the first line just fully in at the bottom
    // One frame of the scroll over the whole surface; the rectangle is not used.
    void                    Draw(CFrameInterface* surface, const CRect* unused);

    uint32_t                GetNumLines() const         { return m_Lines.GetCount(); }
    const CCreditLine&      GetLine(uint32_t i) const   { return m_Lines[i]; }
    double                  GetStartTime() const        { return m_StartTime; }   // performance-counter ticks
    float                   GetSpeed() const            { return m_Speed; }       // pixels per tick
    CFont*                  GetFont() const             { return m_pFont; }

    // The opacity of a line from y to bottom on a surface height pixels high:
    // rising from 0 over the top eighth, falling to 0 over the bottom eighth.
    static float            GetLineOpacity(int32_t y, int32_t bottom, int32_t height);

private:
    void                    ReadFile(const char* fileName);
    void                    DrawTextLine(CFrameInterface* surface, const CJString& text, int32_t cx, int32_t y,
                                         float opacity);

    CList<CCreditLine>      m_Lines;                    // the file's lines in order
    double                  m_StartTime;                // when the scroll offset was 0, in ticks
    CFont*                  m_pFont;                    // not owned
    float                   m_Speed;                    // pixels per performance-counter tick
};

// A window showing a CCredits (owned), optionally in a bevelled box.
class CJCreditsControl : public CJWindow {
public:
    // 320 x 200 font units; the credits in the window's own font.
                            CJCreditsControl(const CJWindow* parent, bool framed, const char* fileName);
                            ~CJCreditsControl() override;

    void                    Draw(COffsetClippedProxyFrame* frame) override;

    CCredits*               GetCredits() const          { return m_pCredits; }
    bool                    IsFramed() const            { return m_Framed; }

private:
    CCredits*               m_pCredits;                 // owned
    bool                    m_Framed;
};

// The credits page: the framed scroll with " DONE " centred below it.
class CCreditsWindow : public CMenuWindow {
public:
                            CCreditsWindow(const CJWindow* parent, const char* fileName);

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJCreditsControl*       GetCreditsControl() const   { return m_pCreditsControl; }
    CJButton*               GetDoneButton() const       { return m_pDoneButton; }

private:
    CJCreditsControl*       m_pCreditsControl;          // a child
    CJButton*               m_pDoneButton;              // a child
};
