/*
 * Shows one browsable image item in a window and can slide it out while a new one comes in. The
 * window owns the current item, the outgoing item and the click command, and deletes each when it
 * is replaced or the window is destroyed. SetItem sizes the window to the item's bounding
 * rectangle and derives the hot spot the item is drawn from. FadeOutCurrentItem moves the current
 * item to the outgoing slot; Update then advances the slide from 0 to 1, and Draw offsets both
 * items by a sine-eased amount. A mouse click goes first to child windows, then to the item, then
 * to the command or parent notice.
 */
#include "editors/WindowedBrowsableImage.h"

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "foundation/TableMath.h"
#include "foundation/VirtualTree.h"
#include "framework/Command.h"
#include "framework/SequenceBrowserItem.h"
#include "objects/FileListList.h"
#include "objects/ImageBrowserItemBridge.h"
#include "objects/ObjectFileArray.h"
#include "windows/BrowsableImageFactory.h"

namespace {
const char kWindowTitle[] = "~CWindowedBrowsableImage";
const int kUnboundedEdge = -9999;                       // a rectangle ending here or before has no size
const int kUnboundedSize = 300;
const float kHalfPi = 1.57079632679f;
} // namespace

CWindowedBrowsableImage::CWindowedBrowsableImage(const CJWindow* parent) : CJWindow(parent, kWindowTitle) {
    CommonConstructor();
}

CWindowedBrowsableImage::CWindowedBrowsableImage(const CJWindow* parent, CObjectFileArray* list, unsigned int index)
    : CJWindow(parent, kWindowTitle) {
    CommonConstructor();
    ShowListItem(list, int(index));
}

CWindowedBrowsableImage::CWindowedBrowsableImage(const CJWindow* parent, CObjectFileArray* list, const char* name)
    : CJWindow(parent, kWindowTitle) {
    CommonConstructor();
    // A missing list or name becomes index -1, which ShowListItem rejects like any other negative
    // index.
    ShowListItem(list, list && name ? list->Find(name) : -1);
}

void CWindowedBrowsableImage::CommonConstructor() {
    m_pItem = nullptr;
    m_ItemRect.SetRect(0, 0, 0, 0);
    m_HotSpotX = 0;
    m_HotSpotY = 0;
    m_pOutgoingItem = nullptr;
    m_OutgoingX = 0;
    m_OutgoingY = 0;
    m_SlideProgress = 1.0f;
    m_SlideRate = 0.0f;
    m_SlideDirection = 1;
    m_ToolTipOption = kToolTipToDisplayWindow;
    m_CenterVertically = 1;
    m_CenterHorizontally = 1;
    m_FixedDrawX = 0;
    m_FixedDrawY = 0;
    m_UseFixedDrawPoint = 0;
    m_NotifyOnClick = 1;
    m_pClickedCommand = nullptr;
    // A fully transparent background, so Draw skips the fill until a colour with alpha is set.
    SetBackgroundColor(CColor(0, 0, 0, 0));
}

void CWindowedBrowsableImage::ShowListItem(CObjectFileArray* list, int index) {
    // Out-of-range indices, a list without registered info, or info without a factory leave the
    // window empty.
    if (!list || index < 0 || uint32_t(index) >= list->GetNumItems())
        return;
    const CFileListInfo* info = CFileListList::Instance().GetListInfo(list);
    if (!info || !info->m_Factory)
        return;
    SetItem(info->m_Factory(list->GetVirtualTree(), unsigned(index)));
}

CWindowedBrowsableImage::~CWindowedBrowsableImage() {
    delete m_pClickedCommand;
    delete m_pItem;
    delete m_pOutgoingItem;
}

void CWindowedBrowsableImage::SetItem(CImageBrowserItemBridge* item) {
    delete m_pItem;
    m_pItem = item;
    if (!item)
        return;
    item->GetBoundingRect(&m_ItemRect);
    // A bounded rectangle sizes the window to it and puts its top-left at the origin. For example,
    // rect (-10,-20,30,40) gives a 40 by 60 window with hot spot (10,20).
    if (m_ItemRect.right > kUnboundedEdge && m_ItemRect.bottom > kUnboundedEdge) {
        SetSize(m_ItemRect.right - m_ItemRect.left, m_ItemRect.bottom - m_ItemRect.top);
        m_HotSpotX = -m_ItemRect.left;
        m_HotSpotY = -m_ItemRect.top;
    } else {
        // Centred in the window: the placement below takes the rectangle as a square of the window's size.
        SetSize(kUnboundedSize, kUnboundedSize);
        // An unbounded item gets a 300 by 300 rectangle with the hot spot at its centre,
        // (150,150).
        m_ItemRect.SetRect(0, 0, kUnboundedSize, kUnboundedSize);
        m_HotSpotX = kUnboundedSize / 2;
        m_HotSpotY = kUnboundedSize / 2;
    }
}

// Call this before SetItem for a new item: SetItem deletes the current item, so the reverse order
// would lose the old one instead of sliding it out.
void CWindowedBrowsableImage::FadeOutCurrentItem(float seconds, int direction) {
    delete m_pOutgoingItem;
    m_pOutgoingItem = m_pItem;
    CPoint at;
    GetDrawPoint(&at);
    m_OutgoingX = at.x;
    m_OutgoingY = at.y;
    m_pItem = nullptr;
    m_SlideProgress = 0.0f;
    // E.g. 0.5 seconds gives rate 2, so progress reaches 1 after half a second. Zero or negative
    // seconds give a rate large enough that the next Update ends the slide.
    m_SlideRate = seconds > 0.0f ? 1.0f / seconds : 1.0e9f;
    m_SlideDirection = direction;
}

void CWindowedBrowsableImage::SetDrawFromHotSpot(int x, int y) {
    m_FixedDrawX = x;
    m_FixedDrawY = y;
    m_UseFixedDrawPoint = 1;
}

void CWindowedBrowsableImage::SetToolTip(const CJString& text, CToolTipOption option) {
    m_ToolTip = text;
    m_ToolTipOption = option;
}

void CWindowedBrowsableImage::SetClickedCommand(CCommand* command) {
    // The guard stops a re-set of the same command from deleting the object it is about to keep.
    if (command == m_pClickedCommand)
        return;
    delete m_pClickedCommand;
    m_pClickedCommand = command;
}

void CWindowedBrowsableImage::GetDrawPoint(CPoint* out) const {
    if (m_UseFixedDrawPoint) {
        out->x = m_FixedDrawX;
        out->y = m_FixedDrawY;
        return;
    }
    // Centring adds half the spare room; with a window sized by SetItem the spare room is 0 and
    // the draw point is the hot spot.
    const int cx = m_CenterHorizontally ? (GetWidth() - m_ItemRect.Width()) / 2 : 0;
    const int cy = m_CenterVertically ? (GetHeight() - m_ItemRect.Height()) / 2 : 0;
    out->x = m_HotSpotX + cx;
    out->y = m_HotSpotY + cy;
}

void CWindowedBrowsableImage::Update(float seconds) {
    CJWindow::Update(seconds);
    if (m_pItem)
        m_pItem->Update(seconds);
    if (m_pOutgoingItem)
        m_pOutgoingItem->Update(seconds);
    if (m_SlideProgress < 1.0f) {
        m_SlideProgress += seconds * m_SlideRate;
        // Once the slide ends the outgoing item is deleted and progress is held at 1.
        if (m_SlideProgress >= 1.0f) {
            delete m_pOutgoingItem;
            m_pOutgoingItem = nullptr;
            m_SlideProgress = 1.0f;
        }
    }
}

void CWindowedBrowsableImage::Draw(COffsetClippedProxyFrame* frame) {
    if (GetBackgroundColor().GetAlpha() != 0) {
        const CRect area(GetScrollX(), GetScrollY(), GetScrollX() + GetWidth(), GetScrollY() + GetHeight());
        frame->FillBox(&area, GetBackgroundColor());
    }
    const int width = GetWidth();
    // Eased by sin(progress times pi/2). For width 300 at progress 0.5, slide is about 212: the
    // incoming item sits 88 pixels short of its place, and the outgoing one has moved 212 along
    // the direction.
    const int slide = int(float(width) * MMSin(m_SlideProgress * kHalfPi));
    if (m_pItem) {
        CPoint at;
        GetDrawPoint(&at);
        // With no slide under way progress is 1, so slide equals width and the offset is 0.
        at.x += (slide - width) * m_SlideDirection;
        m_pItem->Draw(frame, &at);
    }
    if (m_pOutgoingItem) {
        CPoint at(m_OutgoingX + slide * m_SlideDirection, m_OutgoingY);
        m_pOutgoingItem->Draw(frame, &at);
        // An item may leave its fade in the shared blit types.
        BlitNormal.SetOpacity(1.0f);
        BlitTrans.SetOpacity(1.0f);
    }
    CJWindow::Draw(frame);
}

bool CWindowedBrowsableImage::MouseDown(CMouseButtonNumber button, CPoint* position) {
    if (CJWindow::MouseDown(button, position))
        return true;
    if (m_pItem) {
        CPoint at;
        GetDrawPoint(&at);
        // Converts the screen position to item coordinates: subtract the window's screen origin,
        // add the scroll, then subtract the draw point.
        CPoint local(position->x - GetScreenRect().left + GetScrollX() - at.x,
                     position->y - GetScreenRect().top + GetScrollY() - at.y);
        if (m_pItem->MouseDown(unsigned(button), &local))
            return true;
    }
    // Only the left button acts on the window; other buttons not taken by a child or the item are
    // returned unhandled.
    if (button != kMouseButtonLeft)
        return false;
    // A click command replaces the parent notice. A left click is claimed even when neither the
    // command nor the notice applies.
    if (m_pClickedCommand)
        m_pClickedCommand->Execute();
    else if (m_NotifyOnClick)
        NotifyParent(kNotifyActivated);
    return true;
}

bool CWindowedBrowsableImage::UpdateToolTip(const CPoint* position) {
    // An empty tool tip falls back to the window's default behaviour.
    if (m_ToolTip.IsEmpty())
        return CJWindow::UpdateToolTip(position);
    SetScreenToolTip(m_ToolTipOption, m_ToolTip, -1, -1);
    return true;
}

CJWindow* CWindowedBrowsableImage::MakeForSequence(const CJWindow* parent, CSequence* sequence,
                                                   const CBrowsableImageLook& look) {
    CWindowedBrowsableImage* window = new CWindowedBrowsableImage(parent);
    CSequenceBrowserItem* item = new CSequenceBrowserItem(sequence);
    // A still look pauses the sequence before the window shows it.
    if (look.m_Still)
        item->Pause();
    window->SetItem(item);
    if (!look.m_ToolTip.IsEmpty())
        window->SetToolTip(look.m_ToolTip, kToolTipToDisplayWindow);
    return window;
}
