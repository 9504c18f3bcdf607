#pragma once
// The game's video options page: the engine's page with the background detail
// level (no picture, a still picture or an animated background) and a
// full-screen switch added to its General page. A chosen level is stored and
// applied to the round in play at once; the switch shows the mode the screen
// really reached.

#include "windows/VideoOptions.h"

class CJCheckBox;
class CJPopUpMenu;
class CJStatic;
class CDynamicList;

class CVideoOptionsBrixelon : public CVideoOptions {
public:
    explicit                CVideoOptionsBrixelon(const CJWindow* parent);
                            ~CVideoOptionsBrixelon() override;

    bool                    ParentNotify(CJWindow* child, CNotifyMessage message) override;

    CJStatic*               GetBackgroundLabel() const  { return m_pBackgroundLabel; }
    CJPopUpMenu*            GetBackgroundChoice() const { return m_pBackgroundChoice; }
    CJCheckBox*             GetFullScreen() const       { return m_pFullScreen; }

    // The three choice texts, index = detail level; filled on the first page.
    static CDynamicList&    BackgroundOptionsList();

private:
    CJStatic*               m_pBackgroundLabel;         // children of the General page
    CJPopUpMenu*            m_pBackgroundChoice;
    CJCheckBox*             m_pFullScreen;
};
