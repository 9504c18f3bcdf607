#pragma once
// The preview of a skin theme in an asset browser: a small frame window
// "Window" with a button, a check box, a static text and an edit field, built
// in that theme and rebuilt four times a second so edits to the theme show.
// The example window belongs to no window between draws; its bounds are
// shown with 50 pixels on every side.

#include "objects/ImageBrowserItemBridge.h"

class CJFrameWindow;
class CVirtualTree;

class CSkinThemeBrowserItem : public CImageBrowserItemBridge {
public:
    static constexpr float  kRefreshSeconds = 0.25f;
    static constexpr int    kBorder = 50;

                            CSkinThemeBrowserItem(CVirtualTree* tree, unsigned int index);  // built at once
                            ~CSkinThemeBrowserItem() override;      // the example window with it

    void                    Draw(CFrameInterface* target, CPoint* position) override;
    void                    Update(float seconds) override;         // rebuilt when the countdown runs out
    void                    GetBoundingRect(CRect* out) override;   // the window grown by the border

    void                    RefreshExample();
    CJFrameWindow*          GetExampleWindow() const    { return m_pExample; }
    float                   GetCountdown() const        { return m_Countdown; }

private:
    unsigned int            m_Index;                    // in the skin theme list
    CJFrameWindow*          m_pExample;                 // owned
    float                   m_Countdown;                // seconds to the next rebuild
};

// The skin theme list's browser factory; the caller owns the item.
CImageBrowserItemBridge*    SkinThemeToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
