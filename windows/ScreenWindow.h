#pragma once
// The root of the window tree: it covers the whole screen frame, turns the
// polled state of the mouse and the keyboard into the routing calls once per
// update, sends mouse auto-repeats, handles double clicks, offers typed
// characters to the game's plug-ins, maps the clipboard keys, keeps the mouse
// cursor up to date and draws the one tool tip of the user interface.
//
// While the update runs, Close and Destroy unlink a window at once and free it
// when the update ends, so a handler may close its own window and its parent.

#include <cstdint>

#include "foundation/JString.h"
#include "images/Color.h"
#include "windows/JWindow.h"

class CFont;
class CFrameInterface;
class COffsetClippedProxyFrame;
class CSequenceList;

class CScreenWindow : public CJWindow {
public:
                            CScreenWindow(CFrameInterface* destination, CFont* font);
                            ~CScreenWindow() override;  // the whole tree goes with it

    static CScreenWindow*   Active()                    { return s_pDefaultGlobalInstance; }  // the first made

    void                    Update(float seconds) override;     // nothing while updates are disabled
    bool                    KeyDown(unsigned int key) override; // routing, hot keys, plug-ins, clipboard keys
    void                    Draw(COffsetClippedProxyFrame* frame) override;  // the tree and the tool tip
    bool                    UpdateToolTip(const CPoint* position) override;  // clears the tip
    bool                    IsAScreenWindow() const override    { return true; }
    void                    GrowToFit(CJWindow*, int) override  {}          // the root never grows
    virtual void            Draw();                     // into its own proxy frame, while visible

    void                    EnableUpdates();            // shows the mouse, flushes the keyboard
    void                    DisableUpdates();           // hides the mouse; drawing goes on
    bool                    GetUpdatesEnabled() const   { return m_UpdatesEnabled != 0; }
    void                    SetDestFrame(CFrameInterface* frame);   // after a resolution change
    CFrameInterface*        GetDestFrame() const        { return m_pDestFrame; }
    COffsetClippedProxyFrame* GetProxyFrame() const     { return m_pProxyFrame; }
    void                    SetLastKeyOrButtonTime();
    uint32_t                GetLastKeyOrButtonTime() const  { return m_LastKeyOrButtonTime; }

    // Auto-repeats of the button being pressed: delay and interval in ms, 0
    // for the keyboard's (500 and 30 ms). Sent only while the pointer is over
    // the window.
    void                    RequestMouseAutoRepeats(CJWindow* window, unsigned long delay, unsigned long interval);
    bool                    ThisButtonHadAnAutoRepeat() const;      // a click or the end of a held repeat
    CJWindow*               GetAutoRepeatTarget(CMouseButtonNumber button) const    { return m_Repeats[button].m_pTarget; }

    void                    GenerateMouseMoveMessageIfNeeded();     // a move when the pointer moved
    void                    SendGetMouseCursorMessage();            // the cursor under a still pointer

    // Tool tips. x = -1: under the mouse's cursor. A key range is underlined;
    // keyIndex -1: none.
    void                    SetToolTip(CToolTipOption option, CJWindow* window, unsigned int keyIndex,
                                       const CJString& text, int x, int y, unsigned int keyLength);
    void                    SetToolTip(CToolTipOption option, CJWindow* window, const CJString& text, int x, int y);
    void                    SetToolTip(CToolTipOption option, CJWindow* window, unsigned int keyIndex,
                                       const char* text, int x, int y, unsigned int keyLength);
    void                    SetToolTip(CToolTipOption option, CJWindow* window, const char* text, int x, int y);
    void                    ClearToolTip();
    void                    SetToolTipDisplayWindow(CJWindow* window, bool always);    // shows tips as its title
    CJWindow*               GetToolTipDisplayWindow() const     { return m_pToolTipDisplayWindow; }
    bool                    GetToolTipBoundingRect(CRect* out) const;   // false without a tip
    const CJString&         GetToolTipText() const      { return m_ToolTipText; }
    const CJString&         GetWrappedToolTipText() const   { return m_WrappedToolTipText; }

    // Binds the standard cursors to their sequences by name (null: the default list).
    static void             BindStandardCursors(CSequenceList* list);
    static const char*      GetStandardCursorName(CMouseCursorType type);  // null for the unbound types

private:
    struct CAutoRepeat {
        CJWindow*           m_pTarget;                  // null: none
        uint32_t            m_NextRepeatTime;           // ms
        uint32_t            m_Interval;                 // ms
        uint32_t            m_HadAnAutoRepeat;
    };

    static void             ForgetWindow(CJWindow* window);     // a window is being destroyed
    void                    SetCursorIfChanged(CSequence* cursor);

    COffsetClippedProxyFrame* m_pProxyFrame;            // owned
    CFrameInterface*        m_pDestFrame;               // not owned
    uint32_t                m_UpdatesEnabled;
    uint32_t                m_LastKeyOrButtonTime;
    uint32_t                m_SavedMouseVisibility;
    CFont*                  m_pToolTipFont;
    CColor                  m_ToolTipFillColor;
    CColor                  m_ToolTipBorderColor;
    CJString                m_ToolTipText;              // empty: no tip
    CJString                m_WrappedToolTipText;
    CRect                   m_ToolTipRect;              // where the text is printed
    uint32_t                m_KeyUnderlineShown;
    int32_t                 m_KeyUnderlineY;            // below the text's top
    int32_t                 m_KeyUnderlineStartX;       // from the text's left
    int32_t                 m_KeyUnderlineEndX;
    CJWindow*               m_pToolTipDisplayWindow;    // not owned
    uint32_t                m_DisplayWindowAlways;
    int32_t                 m_LastMouseX;
    int32_t                 m_LastMouseY;
    CAutoRepeat             m_Repeats[kMouseButtonCount];
    uint32_t                m_CurrentButton;
    CScreenWindow*          m_pNextScreen;              // every live screen window forgets destroyed windows

    static CScreenWindow*   s_pDefaultGlobalInstance;
    static CScreenWindow*   s_pFirstScreen;
    static CWindowGoneHook  s_pPreviousWindowGoneHook;
    static uint32_t         s_LastButtons;              // the previous update's, one for the program
};
