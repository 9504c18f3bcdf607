#pragma once
// The framed window with a title: the base of dialogs, editors, menu pages
// and message boxes. Its frame, title band and client-area top come from a
// frame skin made by its theme; it draws the skin's background, then its
// children, then the skin's foreground. Dragging its body moves it (unless it
// is not movable); with a resize grip its edges and corners resize it, never
// below the size it had when constructed. Presses and double clicks on it
// never fall through to the windows behind it. It may carry a close button
// ("X") and a transparency toggle ("T") at the top right.

#include <cstdint>

#include "foundation/JString.h"
#include "windows/SolidWindow.h"

class CFrameWindowSkin;
class CJButton;
class CJResize;

class CJFrameWindow : public CJSolidWindow {
public:
    // Edges of the resize flags.
    enum : uint32_t { kResizeLeft = 1, kResizeTop = 2, kResizeRight = 4, kResizeBottom = 8 };

    explicit                CJFrameWindow(const CJWindow* parent);
                            CJFrameWindow(const CJWindow* parent, const CJString& title);
                            CJFrameWindow(const CJWindow* parent, const CJString* title);
                            ~CJFrameWindow() override;  // the skin with it; clears the screen's tool tip
    void                    Destroy() override;         // clears the screen's tool tip while it is still above

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // background, children, foreground
    bool                    MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseDragged(CPoint* position, CPoint* delta, unsigned int buttons,
                                         CSequence** cursor) override;
    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;
    bool                    KeyDown(unsigned int key) override;     // Escape nobody took: the close button
    bool                    IsOnActiveSolidWindow() const override  { return IsActive(); }
    void                    SetPos(const CRect* rect) override;     // the minimum kept with a grip
    int                     GetOrigonTop() const override;          // the skin's
    int                     GetTopOverhang() const override;        // the skin's
    CSequence*              GetMouseCursor(const CPoint* position) override;   // the edge cursors

    virtual void            DrawBackground(COffsetClippedProxyFrame* frame);
    virtual void            DrawForeground(COffsetClippedProxyFrame* frame);
    virtual CFont*          GetTitleFont();

    // Each makes its child once; a second call does nothing.
    void                    AddCloseButton();           // a 13 x 13 "X" at the top right
    void                    AddResizeControl();         // the grip at the bottom right; the edges resize
    void                    AddTransparentToggleButton();   // a 13 x 13 "T" left of the close button

    // Resize flags (kResize...) of a point in the window's own coordinates.
    unsigned int            GetResizeFlags(const CPoint* point) const;
    // Applies a rectangle a user drag asks for; when the minimum size enlarged
    // it, the opposite edges stay and the pointer is warped onto the dragged ones.
    void                    UserResizeWindow(CRect* rect, unsigned int flags, CPoint* mouse);

    bool                    HasCloseButton() const      { return m_pCloseButton != nullptr; }
    CJButton*               GetCloseButton() const      { return m_pCloseButton; }
    CJButton*               GetTransparentToggleButton() const  { return m_pTransparentButton; }
    CJResize*               GetResizeControl() const    { return m_pResizeControl; }
    CFrameWindowSkin*       GetSkin() const             { return m_pSkin; }
    void                    SetActiveFlag(bool active)  { m_Active = active; }
    bool                    GetMovable() const          { return m_Movable != 0; }
    void                    SetMovable(bool movable)    { m_Movable = movable ? 1 : 0; }
    uint32_t                GetMinimumWidth() const     { return m_MinimumWidth; }
    uint32_t                GetMinimumHeight() const    { return m_MinimumHeight; }
    // The heading is centred over the whole window and needs, on either side,
    // the room the title bar's buttons take at the right and a clear gap: the
    // window widens for it, and a user's resize never makes it narrower.
    void                    FitWidthToHeading();

protected:
    void                    CommonConstructor();
    void                    PlaceTitleBarButtons();     // after every move or resize

    CJButton*               m_pCloseButton;             // a child; null until added
    CJResize*               m_pResizeControl;           // a child; null: not resizable by the user
    CJButton*               m_pTransparentButton;       // a toggle, a child; null until added
    uint32_t                m_Movable;
    uint32_t                m_MinimumWidth;
    uint32_t                m_MinimumHeight;
    CFrameWindowSkin*       m_pSkin;                    // owned
};
