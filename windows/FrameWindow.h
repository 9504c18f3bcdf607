#pragma once
// The framed window with a title: its frame, title band and client-area top
// come from a frame skin made by its theme. It draws the skin's background,
// then its children, then the skin's foreground. So far it holds the state
// its skin draws from (title, close button, active); moving, resizing and its
// title-bar buttons grow here with the rest of it.

#include <cstdint>

#include "foundation/JString.h"
#include "windows/JWindow.h"

class CFrameWindowSkin;
class CJButton;

class CJFrameWindow : public CJWindow {
public:
    explicit                CJFrameWindow(const CJWindow* parent);
                            CJFrameWindow(const CJWindow* parent, const CJString& title);
                            CJFrameWindow(const CJWindow* parent, const CJString* title);
                            ~CJFrameWindow() override;  // the skin with it

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // background, children, foreground
    bool                    IsOnActiveSolidWindow() const override  { return IsActive(); }
    int                     GetOrigonTop() const override;  // the skin's

    virtual void            DrawBackground(COffsetClippedProxyFrame* frame);
    virtual void            DrawForeground(COffsetClippedProxyFrame* frame);
    virtual CFont*          GetTitleFont();

    void                    AddCloseButton();           // a 13 x 13 "X" at the top right, once
    bool                    HasCloseButton() const      { return m_pCloseButton != nullptr; }
    CJButton*               GetCloseButton() const      { return m_pCloseButton; }
    CFrameWindowSkin*       GetSkin() const             { return m_pSkin; }
    void                    SetActiveFlag(bool active)  { m_Active = active; }

protected:
    void                    CommonConstructor();

    CJButton*               m_pCloseButton;             // a child; null until added
    uint32_t                m_Movable;
    uint32_t                m_MinimumWidth;
    uint32_t                m_MinimumHeight;
    CFrameWindowSkin*       m_pSkin;                    // owned
};
