#pragma once
// A small window showing one image-browser item outside the browser: a
// preview picture in a menu or dialog, or the edited image or animation of
// the frame and sequence editors. It centres the item, can slide an outgoing
// item out while the next one slides in, shows a tool tip of its own, and
// reports a left click to its parent or runs a command. The shell's picture
// windows are made through it (SetBrowsableImageFactory, installed by the
// editors at start-up).

#include <cstdint>

#include "foundation/JString.h"
#include "windows/JWindow.h"

class CCommand;
class CImageBrowserItemBridge;
class CObjectFileArray;
class CSequence;
struct CBrowsableImageLook;

class CWindowedBrowsableImage : public CJWindow {
public:
    explicit                CWindowedBrowsableImage(const CJWindow* parent);   // empty
    // The bridge the list's registered factory makes for the item; nothing
    // when the list is not registered (or the name not found).
                            CWindowedBrowsableImage(const CJWindow* parent, CObjectFileArray* list, unsigned int index);
                            CWindowedBrowsableImage(const CJWindow* parent, CObjectFileArray* list, const char* name);
                            ~CWindowedBrowsableImage() override;   // the command and both items

    // Shows the item (owned; null: none). A rectangle ending at -9999 or less
    // on the right or the bottom gives a 300 x 300 window with the item at its centre.
    void                    SetItem(CImageBrowserItemBridge* item);
    CImageBrowserItemBridge* GetItem() const                   { return m_pItem; }
    CImageBrowserItemBridge* GetOutgoingItem() const           { return m_pOutgoingItem; }
    // The current item slides out over the seconds (+1 right, -1 left); the
    // caller sets the one sliding in.
    void                    FadeOutCurrentItem(float seconds, int direction);
    void                    SetDrawFromHotSpot(int x, int y);  // a fixed draw point instead of centring
    void                    SetToolTip(const CJString& text, CToolTipOption option);
    void                    SetClickedCommand(CCommand* command);  // owned; the previous one deleted
    void                    SetNotifyOnClick(bool notify)       { m_NotifyOnClick = notify ? 1 : 0; }
    void                    SetCenterVertically(bool centre)    { m_CenterVertically = centre ? 1 : 0; }
    void                    SetCenterHorizontally(bool centre)  { m_CenterHorizontally = centre ? 1 : 0; }
    float                   GetSlideProgress() const            { return m_SlideProgress; }
    const CJString&         GetToolTip() const                  { return m_ToolTip; }
    void                    GetDrawPoint(CPoint* out) const;    // where the item's hot spot is drawn, at rest

    void                    Update(float seconds) override;
    void                    Draw(COffsetClippedProxyFrame* frame) override;
    bool                    MouseDown(CMouseButtonNumber button, CPoint* position) override;
    bool                    UpdateToolTip(const CPoint* position) override;

    // The picture-window maker the editors install for the lower layers: a
    // window of this kind showing the sequence as the look asks, its tool tip
    // where the screen puts tool tips.
    static CJWindow*        MakeForSequence(const CJWindow* parent, CSequence* sequence,
                                            const CBrowsableImageLook& look);

private:
    void                    CommonConstructor();
    void                    ShowListItem(CObjectFileArray* list, int index);

    CImageBrowserItemBridge* m_pItem;                   // owned; may be null
    CRect                   m_ItemRect;
    int32_t                 m_HotSpotX;
    int32_t                 m_HotSpotY;
    CImageBrowserItemBridge* m_pOutgoingItem;           // owned; may be null
    int32_t                 m_OutgoingX;
    int32_t                 m_OutgoingY;
    float                   m_SlideProgress;            // 1: no slide runs
    float                   m_SlideRate;                // progress per second
    int32_t                 m_SlideDirection;           // +1 right, -1 left
    CJString                m_ToolTip;
    CToolTipOption          m_ToolTipOption;
    uint32_t                m_CenterVertically;
    uint32_t                m_CenterHorizontally;
    int32_t                 m_FixedDrawX;
    int32_t                 m_FixedDrawY;
    uint32_t                m_UseFixedDrawPoint;
    uint32_t                m_NotifyOnClick;
    CCommand*               m_pClickedCommand;          // owned; may be null
};
