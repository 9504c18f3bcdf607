#pragma once
// Menus built in code from menu items. A pull-down menu is a vertical, modal
// pop-up (the editors' context menus, opened at the mouse with OpenWindow
// and placement rule 22 on the root); a menu bar is a horizontal row of items
// that stays open. Any item may carry a sub-menu that opens beside it (or
// below it, in a bar). Items run a command or open their sub-menu.
//
// Ownership: a menu owns its items as children; an item owns its command and
// its closed sub-menu; an open sub-menu is a child of the menu's parent (the
// root, for a bar) and goes back to its item when it closes. Running an
// item's command closes the whole chain of open menus up to a bar (CloseAll);
// the command may itself close or destroy the menus: what is destroyed is
// freed only once the running item is done with it (deferred freeing).
//
// A hot key given to a text item that its title lacks is shown after the
// title as "(Ctrl+K)": Ctrl and the key reach it wherever its menu is, also
// inside a closed sub-menu.

#include <cstdint>

#include "windows/SolidWindow.h"

class CCommand;
class CFrame;
class CJMenu;

// ---- Items ------------------------------------------------------------------------------------------

class CJMenuItem : public CJWindow {
public:
                            CJMenuItem(const CJWindow* menu, CCommand* command);  // the command is owned
                            ~CJMenuItem() override;     // the command and a closed sub-menu with it

    void                    Draw(COffsetClippedProxyFrame* frame) override;    // children, the sub-menu arrow
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseUp(CMouseButtonNumber button, CPoint* position) override;
    bool                    MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor) override;
    bool                    ShortcutKeyDown(unsigned int key) override;     // also the closed sub-menu's items
    bool                    ActivatedByShortcutMessage() override;          // Execute
    void                    AutoSetEnabled() override;  // from the command's test

    virtual bool            CloseAll();                 // its menu's; false without one
    virtual bool            IsSeparator() const         { return false; }

    // The sub-menu held while closed; the old one is deleted. The arrow is
    // drawn at the right edge when asked for.
    void                    SetSubMenu(CJMenu* menu, bool arrow);
    void                    ReSetSubMenu(CJMenu* menu);
    // Opens the sub-menu, or runs the command (when it can run) and closes the menus.
    void                    Execute();

    CJMenu*                 GetMenu() const;            // the parent menu; null outside one
    CJMenu*                 GetSubMenu() const          { return m_pSubMenu; }      // null while open
    CJMenu*                 GetOpenSubMenu() const      { return m_pOpenSubMenu; }
    CCommand*               GetCommand() const          { return m_pCommand; }
    bool                    IsHovered() const           { return m_Hovered != 0; }
    bool                    GetHasSubMenuArrow() const  { return m_SubMenuArrow != 0; }

protected:
    // The darkened look of the item under the mouse while it is the active one.
    void                    DrawHighlight(COffsetClippedProxyFrame* frame);

private:
    friend class CJMenu;

    uint32_t                m_Hovered;
    CJMenu*                 m_pOpenSubMenu;             // in the window tree; not owned
    CCommand*               m_pCommand;                 // owned; null for sub-menu items and separators
    CJMenu*                 m_pSubMenu;                 // owned while closed
    uint32_t                m_SubMenuArrow;
};

// A title with an optional hot key.
class CJTextMenuItem : public CJMenuItem {
public:
                            CJTextMenuItem(const CJWindow* menu, const char* title, CCommand* command,
                                           unsigned int hotKey);   // 0: none

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetTitle(const CJString& title) override;   // sized to the title
    using CJWindow::SetTitle;

private:
    void                    FitToTitle();
};

// A picture laid out as 32 x 32 whatever its size, and a title beside it.
class CJImageMenuItem : public CJMenuItem {
public:
    enum : int { kImageSize = 32 };
                            CJImageMenuItem(const CJWindow* menu, CFrame* image, const char* title,
                                            CCommand* command);     // the image is not owned

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    void                    SetTitle(const CJString& title) override;
    using CJWindow::SetTitle;
    CFrame*                 GetImage() const            { return m_pImage; }

private:
    CFrame*                 m_pImage;
};

// A groove between groups of items: disabled and never targeted.
class CSeparatorMenuItem : public CJMenuItem {
public:
                            CSeparatorMenuItem();

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    IsSeparator() const override    { return true; }
};

// ---- Menus ------------------------------------------------------------------------------------------

class CJMenu : public CJSolidWindow {
public:
    explicit                CJMenu(const CJWindow* parent);
                            ~CJMenu() override;         // an opening item forgets it

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    Close() override;           // a sub-menu goes back to its item
    bool                    KeyDown(unsigned int key) override;     // Return runs the active item
    void                    ActiveMessage(unsigned int active) override;   // the items' enabled state first

    virtual void            OpenSubMenu(CJMenuItem* item, CJMenu* subMenu);
    virtual void            AddItem(CJMenuItem* item) = 0;
    virtual bool            CloseAll();                 // this menu and every one it opened from
    virtual void            ExecuteItemPreMessage()     {}

    void                    AddSeparator();             // never first, never twice in a row
    void                    Execute();                  // the active (front-most) item
    CJMenuItem*             GetOpeningItem() const      { return m_pOpeningItem; }
    uint32_t                GetNumItems() const         { return GetNumChildren(); }
    CJMenuItem*             GetLastItem() const;        // the last one laid out; null when empty

protected:
    // The screen window's size, or the root's when the tree has no screen window.
    void                    GetScreenSize(int* width, int* height) const;
    // Adds a sub-menu in front of the parent given at screen (x, y), kept inside it.
    void                    AddSubMenuAt(CJWindow* parent, CJMenu* subMenu, int x, int y);

private:
    friend class CJMenuItem;

    CJMenuItem*             m_pOpeningItem;             // while this is its open sub-menu; not owned
};

// The vertical pop-up menu: modal, Up and Down move between the items,
// Escape closes it, and a press outside closes every open menu.
class CJPullDownMenu : public CJMenu {
public:
    explicit                CJPullDownMenu(const CJWindow* parent);

    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    void                    AddItem(CJMenuItem* item) override;     // below the last, all as wide as the widest
    void                    ExecuteItemPreMessage() override;       // hides itself first
    void                    Cancel()                    { Close(); }
};

// The horizontal bar: it never closes, Left and Right move between the
// items, and its sub-menus open below it at the root.
class CJMenuBar : public CJMenu {
public:
    explicit                CJMenuBar(const CJWindow* parent) : CJMenu(parent) {}

    bool                    Close() override            { return false; }
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    void                    OpenSubMenu(CJMenuItem* item, CJMenu* subMenu) override;
    void                    AddItem(CJMenuItem* item) override;     // right of the last
};
