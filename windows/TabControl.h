#pragma once
// One of several page windows at a time under a row of tabs titled with the
// pages' titles. A click on a tab or Ctrl+Tab (Ctrl+Shift+Tab backwards,
// both wrapping) switches pages with the switch sound; the owner may switch
// silently. Tabs wider than the control overlap evenly so that the last one
// ends at the control's right edge; a click where two overlap picks the later
// one. Without tab buttons the pages fill the control from its top and only
// the owner switches them.

#include <cstdint>

#include "foundation/Array.h"
#include "windows/JWindow.h"

class CJTabControl : public CJWindow {
public:
    explicit                CJTabControl(const CJWindow* parent);
                            ~CJTabControl() override;   // the pages go as children

    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    KeyDown(unsigned int key) override;
    void                    SetPos(const CRect* rect) override;     // the pages fill it below the tabs

    void                    SetHasTabButtons(bool has); // chosen before the first page
    bool                    GetHasTabButtons() const    { return m_HasTabButtons != 0; }
    unsigned int            AddPage(CJWindow* page);    // the new page's index; it becomes current

    // A page index must be below the page count.
    void                    ActivatePage(unsigned int page)     { ActivatePage(page, true); }
    void                    ActivatePage(unsigned int page, bool silent);
    void                    ActivatePageP(CJWindow* page);      // silent; a window that is no page: nothing
    void                    ActivateNextPage(bool silent);      // both wrap round
    void                    ActivatePrevPage(bool silent);
    void                    ActivateNextPageNormal()    { ActivateNextPage(true); }
    void                    ActivatePrevPageNormal()    { ActivatePrevPage(true); }
    bool                    CanActivateNextPage() const { return m_CurrentPage + 1 < m_PageCount; }
    bool                    CanActivatePrevPage() const { return m_CurrentPage > 0; }

    CJWindow*               FindPageNamed(const char* title) const      { return FindChildNamed(title); }
    CJWindow*               FindPageNamed(const CJString& title) const  { return FindChildNamed(title); }
    void                    GrowUp();                   // big enough for every page
    void                    CalculateButtonRects();

    uint32_t                GetPageCount() const        { return m_PageCount; }
    uint32_t                GetCurrentPage() const      { return m_CurrentPage; }
    CJWindow*               GetPage(uint32_t page) const    { return page < m_PageCount ? m_Pages[page] : nullptr; }
    const CRect&            GetTabRect(uint32_t page) const { return m_TabRects[page]; }   // with tab buttons
    uint32_t                GetTabRowHeight() const     { return m_TabRowHeight; }
    uint32_t                GetTabOverlap() const       { return m_TabOverlap; }

private:
    uint32_t                m_HasTabButtons;
    uint32_t                m_PageCount;
    CArrayPOD<CJWindow*>    m_Pages;                    // in the order added; the windows are children
    CArrayPOD<CRect>        m_TabRects;                 // control coordinates, one per page, with tab buttons
    uint32_t                m_TabRowHeight;
    uint32_t                m_CurrentPage;
    uint32_t                m_TabOverlap;               // pixels each tab is pushed left by when crowded
};
