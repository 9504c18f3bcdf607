#pragma once
// The base of every window and control drawn over the game: a tree of
// windows, each owning its children, kept front to back (the first child is
// the front-most, drawn last). A window marked for close closes itself in its
// next update. Only the tree, titles, rectangles, visibility and the update
// and drawing walks exist so far; input, placement and skins come with the
// rest of the toolkit.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/Point.h"

class CFrameInterface;

enum CNotifyMessage : uint32_t { kNotifyActivated = 0, kNotifyValueChanged = 1, kNotifyFirstDrawn = 2 };

class CJWindow {
public:
    explicit                CJWindow(CJWindow* parent = nullptr, const char* title = "");   // added to the parent
    virtual                 ~CJWindow();                // the children first, then out of the parent
                            CJWindow(const CJWindow&) = delete;
    CJWindow&               operator=(const CJWindow&) = delete;

    // The tree
    void                    AddChild(CJWindow* child);  // in front of the others; owned from now on
    void                    RemoveChild(CJWindow* child);   // no longer owned
    CJWindow*               GetParent() const           { return m_pParent; }
    CJWindow*               GetFirstChild() const       { return m_pFirstChild; }  // the front-most
    CJWindow*               GetNextSibling() const      { return m_pNextSibling; } // the one behind
    uint32_t                GetNumChildren() const;

    const CJString&         GetTitle() const            { return m_Title; }
    void                    SetTitle(const char* title) { m_Title = title; }
    const CRect&            GetPos() const              { return m_Pos; }
    void                    SetPos(const CRect& pos)    { m_Pos = pos; }
    bool                    IsVisible() const           { return m_Visible; }
    void                    ShowWindow(bool show)       { m_Visible = show; }

    void                    MarkForClose()              { m_MarkedForClose = true; }
    bool                    IsMarkedForClose() const    { return m_MarkedForClose; }

    virtual void            Update(float seconds);      // the children, then closes itself when marked
    virtual void            Draw(CFrameInterface* target);  // the visible children, back to front
    virtual bool            ParentNotify(CJWindow* child, CNotifyMessage message);  // false: not handled here
    virtual void            Close();                    // out of the tree and destroyed

private:
    CJString                m_Title;
    CRect                   m_Pos;                      // in the parent's coordinates
    bool                    m_Visible;
    bool                    m_MarkedForClose;
    CJWindow*               m_pParent;
    CJWindow*               m_pFirstChild;
    CJWindow*               m_pLastChild;
    CJWindow*               m_pNextSibling;
    CJWindow*               m_pPrevSibling;
};
