#pragma once
// Skins: the small objects through which a button, a static text or a frame
// window is drawn in the look of its theme. A control asks its theme for its
// skin when constructed, keeps it for life and deletes it with itself; the
// skin draws, sizes and takes some messages for it. The bases fix the
// interface between controls and themes; the classic and the textured theme
// each supply the three concrete skins.

#include <cstdint>

#include "foundation/MemoryPool.h"

class CFont;
class CJButton;
class CJFrameWindow;
class CJStatic;
class CJWindow;
class CJWindowAlphaTheme;
class CJWindowClassicTheme;
class CMessage;
class COffsetClippedProxyFrame;

// The message type "Remove Button Border": a textured button drops its border
// and draws on a transparent background from then on.
extern uint32_t s_RemoveButtonBorderMessageID;

class CWindowSkin : public CPooledClassBase {
public:
    explicit                CWindowSkin(CJWindow* window) : m_pWindow(window) {}
    virtual                 ~CWindowSkin() {}
                            CWindowSkin(const CWindowSkin&) = delete;
    CWindowSkin&            operator=(const CWindowSkin&) = delete;

    virtual bool            HandleMessage(CMessage* message);   // true: taken; the base takes none

    CJWindow*               GetWindow() const           { return m_pWindow; }

protected:
    CJWindow*               m_pWindow;                  // the control; not owned
};

class CButtonSkin : public CWindowSkin {
public:
    explicit                CButtonSkin(CJButton* button);

    virtual void            Draw(COffsetClippedProxyFrame* target) = 0;    // the whole button
    virtual void            CalculateSize() = 0;        // fits the button to its title

    CJButton*               GetButton() const;
};

class CStaticTextSkin : public CWindowSkin {
public:
    explicit                CStaticTextSkin(CJStatic* text);

    CJStatic*               GetStatic() const;
};

class CFrameWindowSkin : public CWindowSkin {
public:
    explicit                CFrameWindowSkin(CJFrameWindow* window);

    virtual void            DrawBackground(COffsetClippedProxyFrame* target) = 0;
    virtual void            DrawForeground(COffsetClippedProxyFrame* target) = 0;
    virtual CFont*          GetTitleFont();             // the window's own font
    virtual int             GetOrigonTop() const = 0;   // the client area's top, pixels
    virtual int             GetTopOverhang() const      { return 0; }   // how far the look rises above the top

    CJFrameWindow*          GetFrameWindow() const;
};

// ---- The classic theme's skins ------------------------------------------------------------------

// A shaded box in the window's colours round the title or the images.
class CJWindowClassicButtonSkin : public CButtonSkin {
public:
                            CJWindowClassicButtonSkin(CJButton* button, CJWindowClassicTheme* theme)
                                : CButtonSkin(button), m_pTheme(theme) {}

    void                    Draw(COffsetClippedProxyFrame* target) override;
    void                    CalculateSize() override;

private:
    CJWindowClassicTheme*   m_pTheme;                   // not owned
};

class CJWindowClassicStaticSkin : public CStaticTextSkin {
public:
                            CJWindowClassicStaticSkin(CJStatic* text, CJWindowClassicTheme* theme)
                                : CStaticTextSkin(text), m_pTheme(theme) {}

private:
    CJWindowClassicTheme*   m_pTheme;                   // not owned
};

// The background texture with a raised bevel, a title band and an etched line under it.
class CJWindowClassicFrameWindowSkin : public CFrameWindowSkin {
public:
                            CJWindowClassicFrameWindowSkin(CJFrameWindow* window, CJWindowClassicTheme* theme)
                                : CFrameWindowSkin(window), m_pTheme(theme) {}

    void                    DrawBackground(COffsetClippedProxyFrame* target) override;
    void                    DrawForeground(COffsetClippedProxyFrame*) override {}
    int                     GetOrigonTop() const override;

private:
    CJWindowClassicTheme*   m_pTheme;                   // not owned
};

// ---- The textured theme's skins -----------------------------------------------------------------

// The options' button borders (normal, pressed, hover), the images and the title.
class CJWindowAlphaButtonSkin : public CButtonSkin {
public:
                            CJWindowAlphaButtonSkin(CJButton* button, CJWindowAlphaTheme* theme);

    bool                    HandleMessage(CMessage* message) override;     // "Remove Button Border"
    void                    Draw(COffsetClippedProxyFrame* target) override;
    void                    CalculateSize() override;

    bool                    GetBorderRemoved() const    { return m_BorderRemoved; }

private:
    CJWindowAlphaTheme*     m_pTheme;                   // not owned
    bool                    m_BorderRemoved;
};

// Gives the static text the options' static text font.
class CJWindowAlphaStaticTextSkin : public CStaticTextSkin {
public:
                            CJWindowAlphaStaticTextSkin(CJStatic* text, CJWindowAlphaTheme* theme);

private:
    CJWindowAlphaTheme*     m_pTheme;                   // not owned
};

// The window border under the children, its highlight and the heading over them.
class CJWindowAlphaFrameWindowSkin : public CFrameWindowSkin {
public:
                            CJWindowAlphaFrameWindowSkin(CJFrameWindow* window, CJWindowAlphaTheme* theme)
                                : CFrameWindowSkin(window), m_pTheme(theme) {}

    void                    DrawBackground(COffsetClippedProxyFrame* target) override;
    void                    DrawForeground(COffsetClippedProxyFrame* target) override;
    CFont*                  GetTitleFont() override;    // the heading font
    int                     GetOrigonTop() const override;
    int                     GetTopOverhang() const override;    // the top decal's rise

private:
    CJWindowAlphaTheme*     m_pTheme;                   // not owned
};

// The rise above a frame window's top that its title may print into.
enum : int32_t { kTitleRiseAboveWindow = 100 };
