// The window's life cycle, the tree, activation, titles, hot keys and values.

#include "windows/JWindow.h"

#include "drawing/Font.h"
#include "drawing/ScreenFrame.h"
#include "foundation/Array.h"
#include "foundation/TextHelpers.h"
#include "images/FrameList.h"
#include "images/GamePalette.h"
#include "windows/MessageBox.h"
#include "windows/SkinTheme.h"

// ---- Class-wide state ----------------------------------------------------------------------------

CFont*                  CJWindow::pGlobalSystemFont = nullptr;
// The theme for windows whose parent has none; the first such window sets it to the classic theme.
CSkinTheme*             CJWindow::s_DefaultSkinTheme = nullptr;
CFrameList*             CJWindow::s_pFrameListWithUIElements = nullptr;
CFrameList*             CJWindow::s_pFrameListWithUITextures = nullptr;
bool                    CJWindow::ShowFocusRect = false;
// -1 until the first window computes it; afterwards the shared text spacing in pixels, 0 to 127.
int8_t                  CJWindow::s_SpacePixelsAroundText = -1;
CSequence*              CJWindow::StandardMouseCursor[CJWindow::kStandardCursorCount] = {};
const char*             CJWindow::INIFileName = "./Brixelon Editor.ini";
CControlConfiguration*  CJWindow::m_pConfigControl = nullptr;
uint32_t                CJWindow::m_ConfigControlPauseAction = 0;
uint32_t                CJWindow::m_ConfigControlPrimaryAction = 0;
// Counted down by ~CDeferredFreeScope; the pending list below is emptied when the count reaches
// zero.
int                     CJWindow::s_DeferredFreeDepth = 0;
// Singly linked through m_pNextPendingFree, newest first.
CJWindow*               CJWindow::s_pFirstPendingFree = nullptr;
CJWindow::CWindowGoneHook CJWindow::s_pWindowGoneHook = nullptr;
bool                    CJWindow::s_SharedLooksSetUp = false;

CFrame*  g_pBackgroundTextureFrame = nullptr;
CFrame*  g_pTitleBackgroundTextureFrame = nullptr;
CFrame*  g_pInactiveBackgroundTextureFrame = nullptr;
CFrame*  g_pInactiveTitleBackgroundTextureFrame = nullptr;
CColor   BrightenColor(0, 0, 0, 0);                    // set by the first window
CColor   ExtraBrightenColor(0, 0, 0, 0);
CColor   DarkenColor(0, 0, 0, 0);
CColor   ExtraDarkenColor(0, 0, 0, 0);
CPalette ExtraDarkenTable;
CPalette DarkenTable;
CPalette BrightenTable;
CPalette ExtraBrightenTable;

namespace {

// 255 in the eight-bit hot key index means no hot key.
const uint32_t kNoHotKeyIndex = 255;

// Only ASCII letters change case; e.g. 'q' (113) becomes 'Q' (81), and other codes pass unchanged.
uint32_t UpperCase(uint32_t c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }
uint32_t LowerCase(uint32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// Codes below 256 become one narrow character; larger ones become one 16-bit character.
CJString OneCharacter(uint32_t c) {
    CJString text;
    if (c < 256) {
        const char narrow = char(c);
        text.Set(&narrow, 1);
    } else {
        const unsigned short wide = (unsigned short)c;
        text.SetUnicode(&wide, 1);
    }
    return text;
}

// The name a hot key is shown with after a title: the engine's key codes of
// the special keys, else the character itself.
CJString KeyName(uint32_t key) {
    switch (key) {
    case 5:  return CJString("Home");
    case 7:  return CJString("Page Up");
    case 13: return CJString("Enter");
    case 14: return CJString("End");
    case 15: return CJString("Page Down");
    case 17: return CJString("Delete");
    case 21: return CJString("F7");
    case 28: return CJString("F6");
    default: break;
    }
    return OneCharacter(key);
}

// The first place of the upper-case character, else of its lower-case form; -1 when neither is there.
int32_t FindEitherCase(const CJString& title, uint32_t upper) {
    const int32_t i = title.FindCharacter(upper);
    return i >= 0 ? i : title.FindCharacter(LowerCase(upper));
}

} // namespace

// ---- Construction and destruction ---------------------------------------------------------------

CJWindow::CJWindow(const CJWindow* parent) : m_Pos(0, 0, 0, 0), m_BackgroundColor(0, 0, 0, 255),
    m_ForegroundColor(0, 0, 0, 255), m_HighlightColor(0, 0, 0, 255), m_ShadowColor(0, 0, 0, 255),
    m_SelectColor(0, 0, 0, 255), m_HasFocusColor(0, 0, 0, 255) {
    CommonConstructor(parent, nullptr);
}

CJWindow::CJWindow(const CJWindow* parent, const CJString& title) : m_Pos(0, 0, 0, 0),
    m_BackgroundColor(0, 0, 0, 255), m_ForegroundColor(0, 0, 0, 255), m_HighlightColor(0, 0, 0, 255),
    m_ShadowColor(0, 0, 0, 255), m_SelectColor(0, 0, 0, 255), m_HasFocusColor(0, 0, 0, 255) {
    CommonConstructor(parent, &title);
}

CJWindow::CJWindow(const CJWindow* parent, const CJString* title) : m_Pos(0, 0, 0, 0),
    m_BackgroundColor(0, 0, 0, 255), m_ForegroundColor(0, 0, 0, 255), m_HighlightColor(0, 0, 0, 255),
    m_ShadowColor(0, 0, 0, 255), m_SelectColor(0, 0, 0, 255), m_HasFocusColor(0, 0, 0, 255) {
    CommonConstructor(parent, title);
}

CJWindow::CJWindow(const CJWindow* parent, const char* title) : m_Pos(0, 0, 0, 0),
    m_BackgroundColor(0, 0, 0, 255), m_ForegroundColor(0, 0, 0, 255), m_HighlightColor(0, 0, 0, 255),
    m_ShadowColor(0, 0, 0, 255), m_SelectColor(0, 0, 0, 255), m_HasFocusColor(0, 0, 0, 255) {
    const CJString text(title);
    CommonConstructor(parent, title ? &text : nullptr);
}

// The steps run in a fixed order. First the fields get values and the theme is chosen: the
// parent's, else the default. Then the default colours are set and the theme initializes the
// window. Step 5 resets geometry, links and flags whatever the theme did to them. Margins come
// from the font, and the title is set last.
void CJWindow::CommonConstructor(const CJWindow* parent, const CJString* title) {
    // Every field holds a value before the theme sees the window.
    m_VisibleScreenRect.SetRect(0, 0, 0, 0);
    m_ScreenRect.SetRect(0, 0, 0, 0);
    m_ClipRect.SetRect(0, 0, 0, 0);
    m_VirtualWidth = m_VirtualHeight = 0;
    m_ChildFlags = 0;
    m_HasPositionSection = false;
    m_PositionFlag = 0;
    m_Active = m_Targetable = m_HotKeyActsOnItself = m_MouseMovesWhenDisabled = false;
    m_AlwaysFramed = m_Modal = m_FirstDrawn = false;
    m_Visible = m_Enabled = true;
    m_ToolTipWithChildren = m_AlwaysOnTop = 0;
    // A new window inherits its parent's transparency.
    m_TransparentBackground = parent ? parent->m_TransparentBackground : 0;
    m_CapturedButtons = 0;
    m_Opacity = 1.0f;
    m_DragStartX = m_DragStartY = 0;
    m_DragDistance = 0;
    m_SpaceAroundText = 0;
    m_TitleAmpersands = 1;
    m_pParent = m_pFirstChild = m_pLastChild = m_pNextSibling = m_pPrevSibling = nullptr;
    m_MarkedForClose = 0;
    m_PendingFree = false;
    m_pNextPendingFree = nullptr;

    // 1.
    ClearHotKey();
    m_pScrollData = nullptr;
    m_pSkinTheme = nullptr;
    // The global system font may be null, which makes GetFontUnit return zero.
    m_pFont = pGlobalSystemFont;
    // 2.
    if (parent)
        SetSkinTheme(parent->m_pSkinTheme);
    if (!m_pSkinTheme) {
        if (!s_DefaultSkinTheme)
            s_DefaultSkinTheme = CJWindowClassicTheme::Instance();
        SetSkinTheme(s_DefaultSkinTheme);
    }
    // 3.
    m_Margin = m_Spacing = -1;
    SetForegroundColor(186, 186, 186);
    SetBackgroundColor(0, 0, 0);
    SetShadowColor(96, 86, 79);
    SetSelectColor(101, 91, 85);
    SetHasFocusColor(0, 0, 0);
    SetHighlightColor(CColor(63, 154, 255, 255));
    // 4.
    if (m_pSkinTheme)
        m_pSkinTheme->InitializeNewWindow(this, parent);
    // 5.
    m_DragStartX = m_DragStartY = 0;
    m_DragDistance = 0;
    m_TitleAmpersands = 1;
    m_Title.Empty();
    m_HasPositionSection = false;
    m_Pos.SetRect(0, 0, 0, 0);
    m_VisibleScreenRect.SetRect(0, 0, 0, 0);
    m_ScreenRect.SetRect(0, 0, 0, 0);
    m_Opacity = 1.0f;
    m_ChildFlags = 0;
    m_pParent = m_pFirstChild = m_pLastChild = m_pNextSibling = m_pPrevSibling = nullptr;
    m_Active = m_Targetable = m_AlwaysFramed = m_HotKeyActsOnItself = m_FirstDrawn = false;
    m_CapturedButtons = 0;
    m_Modal = m_MouseMovesWhenDisabled = false;
    m_Visible = m_Enabled = true;
    m_ToolTipWithChildren = 0;
    m_AlwaysOnTop = 0;
    m_TransparentBackground = parent ? parent->m_TransparentBackground : 0;
    // 6.
    if (m_Margin == -1)
        m_Margin = int8_t(GetFontUnit() * 4);
    if (m_Spacing == -1)
        m_Spacing = int8_t(GetFontUnit() * 4);
    // 7.
    if (s_SpacePixelsAroundText == -1)
        SetSpaceAroundText(2);
    m_SpaceAroundText = uint8_t(s_SpacePixelsAroundText);
    // 8.
    if (!s_SharedLooksSetUp)
        SetUpSharedLooks();
    // 9.
    if (title)
        SetTitleJ(*title);
}

// Looks up the four texture frames by name in the UI texture list; missing names stay null.
// Inactive frames fall back to the active ones. An 8-bit screen with palette data also gets fade
// lookup tables, while the blend colours are set in every case.
void CJWindow::SetUpSharedLooks() {
    s_SharedLooksSetUp = true;
    CFrame** const frames[4] = {&g_pBackgroundTextureFrame, &g_pTitleBackgroundTextureFrame,
                                &g_pInactiveBackgroundTextureFrame, &g_pInactiveTitleBackgroundTextureFrame};
    static const char* const kNames[4] = {"Window Texture", "Window Title Tile", "Inactive Window Texture",
                                          "Inactive Window Title Tile"};
    // Cleared first so a repeat run never keeps frames from an earlier texture list.
    for (uint32_t i = 0; i < 4; ++i)
        *frames[i] = nullptr;
    if (CFrameList* list = s_pFrameListWithUITextures) {
        for (uint32_t i = 0; i < 4; ++i) {
            const int index = list->Find(kNames[i]);
            if (index < 0)
                continue;
            list->SetAlwaysKeepLoadedFlag(uint32_t(index), true);
            *frames[i] = list->GetObject(uint32_t(index));
        }
    }
    if (!g_pInactiveBackgroundTextureFrame)
        g_pInactiveBackgroundTextureFrame = g_pBackgroundTextureFrame;
    if (!g_pInactiveTitleBackgroundTextureFrame)
        g_pInactiveTitleBackgroundTextureFrame = g_pTitleBackgroundTextureFrame;

    // The lookup tables are built only for an initialized 8-bit screen with palette data;
    // otherwise they are left as they were.
    if (CScreenFrame::IsInitialized() && CScreenFrame::Instance()->GetBitDepth() == 8 && GamePalette.HasData()) {
        ExtraDarkenTable.InitializeFadeLookup(&GamePalette, 40, 40, 40, 0, 256, 0, 256, nullptr);
        DarkenTable.InitializeFadeLookup(&GamePalette, 80, 80, 80, 0, 256, 0, 256, nullptr);
        BrightenTable.InitializeFadeLookup(&GamePalette, 200, 200, 200, 0, 256, 0, 256, nullptr);
        ExtraBrightenTable.InitializeFadeLookup(&GamePalette, 245, 245, 245, 0, 256, 0, 256, nullptr);
    }
    // Brightening is white and darkening black, each at two alpha levels.
    BrightenColor.SetFast(255, 255, 255, 24);
    ExtraBrightenColor.SetFast(255, 255, 255, 48);
    DarkenColor.SetFast(0, 0, 0, 128);
    ExtraDarkenColor.SetFast(0, 0, 0, 160);
}

void CJWindow::ResetSharedLooksForTests() {
    s_SharedLooksSetUp = false;
}

// Order of teardown: the hook hears of the window first, then the position is saved and the
// children destroyed. Next the window leaves its parent and finally its scroll data is freed.
CJWindow::~CJWindow() {
    if (s_pWindowGoneHook)
        s_pWindowGoneHook(this);
    if (m_HasPositionSection) {
        const CJString section(m_PositionSection);     // the call may not change what it reads
        SavePosition(section.GetCharPtr(), m_PositionFlag != 0);
    }
    while (m_pFirstChild)
        m_pFirstChild->Destroy();                       // each leaves this list as it goes
    // After a deferred Destroy, RemoveChild has already cleared m_pParent, so this step is skipped
    // then.
    if (m_pParent)
        m_pParent->RemoveChild(this);
    if (m_pScrollData) {
        delete m_pScrollData;
        m_pScrollData = nullptr;
    }
    SetUseBatchModeDraw(false);
    m_Title.Empty();
}

// Returns the previous hook so the caller can restore it.
CJWindow::CWindowGoneHook CJWindow::SetWindowGoneHook(CWindowGoneHook hook) {
    const CWindowGoneHook previous = s_pWindowGoneHook;
    s_pWindowGoneHook = hook;
    return previous;
}

CJWindow::CDeferredFreeScope::~CDeferredFreeScope() {
    // Only the outermost scope frees; nested scopes just count down.
    if (--s_DeferredFreeDepth > 0)
        return;
    // The head is taken afresh each time, so windows queued while another is being deleted are
    // freed by this same loop.
    while (CJWindow* window = s_pFirstPendingFree) {
        s_pFirstPendingFree = window->m_pNextPendingFree;
        delete window;
    }
}

// ---- Closing ------------------------------------------------------------------------------------

bool CJWindow::Close() {
    // The base always succeeds; an override that refuses makes CloseAllChildren stop.
    Destroy();
    return true;
}

void CJWindow::Destroy() {
    if (m_PendingFree)
        return;                                         // already on its way out
    // A drag in progress is cancelled before the window goes away.
    if (m_CapturedButtons)
        CancelDrag();
    // Without deferral the window is deleted at once, and its destructor unlinks it.
    if (!IsFreeDeferred()) {
        delete this;
        return;
    }
    // When deferred, the window leaves the tree now, so parents no longer reach it. It is freed
    // when the outermost scope ends, and m_PendingFree makes later Destroy calls return.
    if (m_pParent)
        m_pParent->RemoveChild(this);
    m_PendingFree = true;
    m_pNextPendingFree = s_pFirstPendingFree;
    s_pFirstPendingFree = this;
}

bool CJWindow::CloseAllChildren() {
    // Stops at the first child that refuses, leaving it and the children behind it open.
    while (m_pFirstChild)
        if (!m_pFirstChild->Close())
            return false;
    return true;
}

void CJWindow::Update(float seconds) {
    for (CJWindow* child = m_pFirstChild; child;) {
        CJWindow* const next = child->m_pNextSibling;   // a child may close itself
        if (!child->m_PendingFree)                      // closed by a sibling in front of it
            child->Update(seconds);
        child = next;
    }
    if (m_pScrollData && m_pScrollData->m_AutoScrollBarsEnabled)
        UpdateAutoScrollBars();
    // A window marked for close closes at the end of its own update, after its children were
    // updated.
    if (m_MarkedForClose && !m_PendingFree)
        Close();
}

// ---- Opening --------------------------------------------------------------------------------------

void CJWindow::OpenWindow(CJWindow* window, CWinPosType placement) {
    // With a parent the new window opens as a sibling of this one; without one, as its child. In
    // both cases it goes in front, where the first child is the active one.
    CJWindow* const target = m_pParent ? m_pParent : this;
    target->AddChildAsFirst(window, placement, nullptr, kNoCoordinate, kNoCoordinate, 0);
}

// Right and bottom are clamped first, then left and top. So a window larger than its parent ends
// at x 0 and at the top overhang. E.g. a 100-wide window at x 250 in a 300-wide parent moves to x
// 200.
void CJWindow::MoveWholeIntoParent() {
    if (!m_pParent)
        return;
    const int parentWidth = m_pParent->GetWidth(), parentHeight = m_pParent->GetHeight();
    const int rise = GetTopOverhang();
    int x = m_Pos.left, y = m_Pos.top;
    if (x + GetWidth() > parentWidth)
        x = parentWidth - GetWidth();
    if (y + GetHeight() > parentHeight)
        y = parentHeight - GetHeight();
    if (x < 0)
        x = 0;
    // The top may not rise above the skin's top overhang.
    if (y < rise)
        y = rise;
    if (x != m_Pos.left || y != m_Pos.top)
        SetXYPos(x, y);
}

void CJWindow::OpenModalWindow(CJWindow* window, CWinPosType placement) {
    window->SetModalFlag(true);
    OpenWindow(window, placement);
}

void CJWindow::OpenWindowRespectingModals(CJWindow* window, CWinPosType placement) {
    CJWindow* const target = m_pParent ? m_pParent : this;
    CArrayPOD<CJWindow*> modals;
    // Modal windows at the front are lifted off so that a non-modal window opens behind them; a
    // modal window opens in front of all of them.
    while (!window->m_Modal && target->m_pFirstChild && target->m_pFirstChild->m_Modal) {
        CJWindow* const modal = target->m_pFirstChild;
        modals.Add(modal);
        target->RemoveChild(modal);
    }
    target->AddChildAsFirst(window, placement, nullptr, kNoCoordinate, kNoCoordinate, 0);
    // Re-added in reverse so the modals keep their order. E.g. A and B lifted off are re-added B
    // then A, giving A, B, new window.
    for (int i = int(modals.GetCount()) - 1; i >= 0; --i)
        target->AddChildAsFirst(modals[uint32_t(i)], kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, 0);
}

// The box is opened from this window, centred and modal.
CJMessageBox* CJWindow::MessageBox(const CJWindow* parent, const CJString* title, const CJString* text, CJWindow*) {
    CJMessageBox* box = new CJMessageBox(parent, title, text, nullptr, nullptr, nullptr, false);
    OpenModalWindow(box, kWinPosCentered);
    return box;
}

CJMessageBox* CJWindow::MessageBox(const CJString& title, const CJString& text) {
    return MessageBox(this, &title, &text, nullptr);
}

// ---- The tree -------------------------------------------------------------------------------------

void CJWindow::AddChild(CJWindow* child, CWinPosType placement, CJWindow* relativeTo, int x, int y,
                        unsigned int flags) {
    // The parent's own child flags are added to every placement.
    flags |= m_ChildFlags;
    child->ActivateFirstTargetableChild();
    child->m_pParent = this;
    child->m_pNextSibling = nullptr;
    child->m_pPrevSibling = m_pLastChild;
    if (m_pLastChild)
        m_pLastChild->m_pNextSibling = child;
    else
        m_pFirstChild = child;
    m_pLastChild = child;
    // kWinPosKeep keeps the stored rectangle but still routes it through SetPos, so an override
    // such as the frame window's minimum applies.
    if (placement != kWinPosKeep)
        child->Position(placement, relativeTo, x, y, flags);
    else
        child->SetPos(&child->m_Pos);
    // Unless kPlaceNoGrow is given the parent grows to take the child; kPlaceGrowNoMargin makes it
    // grow without a margin.
    if (!(flags & kPlaceNoGrow))
        GrowToFit(child, (flags & kPlaceGrowNoMargin) ? 0 : kNoCoordinate);
    // Appended at the back, the child becomes active only when it is the sole child of an active
    // parent.
    if (m_pFirstChild == child && m_pLastChild == child && m_Active)
        child->ActiveMessage(1);
}

void CJWindow::AddChildAsFirst(CJWindow* child, CWinPosType placement, CJWindow* relativeTo, int x, int y,
                               unsigned int flags) {
    flags |= m_ChildFlags;
    child->ActivateFirstTargetableChild();
    CJWindow* const previousFirst = m_pFirstChild;
    child->m_pParent = this;
    child->m_pPrevSibling = nullptr;
    child->m_pNextSibling = m_pFirstChild;
    if (m_pFirstChild)
        m_pFirstChild->m_pPrevSibling = child;
    else
        m_pLastChild = child;
    m_pFirstChild = child;
    if (placement != kWinPosKeep)
        child->Position(placement, relativeTo, x, y, flags);
    else
        child->SetPos(&child->m_Pos);
    // The new front child takes activation from the old front one.
    if (m_Active) {
        if (previousFirst)
            previousFirst->ActiveMessage(0);
        child->ActiveMessage(1);
    }
}

void CJWindow::RemoveChild(CJWindow* child) {
    // A window that is not this one's child is ignored, so a second remove does nothing.
    if (child->m_pParent != this)
        return;
    const bool wasActive = child->m_Active;
    (child->m_pPrevSibling ? child->m_pPrevSibling->m_pNextSibling : m_pFirstChild) = child->m_pNextSibling;
    (child->m_pNextSibling ? child->m_pNextSibling->m_pPrevSibling : m_pLastChild) = child->m_pPrevSibling;
    child->m_pParent = child->m_pNextSibling = child->m_pPrevSibling = nullptr;
    if (m_pScrollData) {                                // a bar leaving its window is no longer its bar
        // (a scroll bar is a window whose window part starts the object)
        if (reinterpret_cast<CJWindow*>(m_pScrollData->m_pVerticalScrollBar) == child)
            m_pScrollData->m_pVerticalScrollBar = nullptr;
        if (reinterpret_cast<CJWindow*>(m_pScrollData->m_pHorizontalScrollBar) == child)
            m_pScrollData->m_pHorizontalScrollBar = nullptr;
    }
    // When the active child leaves, the new front child is made active before the leaving one is
    // told it is inactive.
    if (wasActive) {
        if (m_pFirstChild)
            m_pFirstChild->ActiveMessage(1);
        child->ActiveMessage(0);
    }
}

void CJWindow::ActivateChild(CJWindow* child) {
    if (child->m_Active)
        return;
    // Activation travels up first, so every ancestor up to the root ends up in front and active.
    if (!m_Active && m_pParent)
        m_pParent->ActivateChild(this);
    if (child == m_pFirstChild)
        return;
    if (m_Active)
        m_pFirstChild->ActiveMessage(0);
    // Rotate: the child and those behind it come first, the ones that were in front of it follow.
    CJWindow* const oldFirst = m_pFirstChild;
    CJWindow* const newLast = child->m_pPrevSibling;
    m_pLastChild->m_pNextSibling = oldFirst;
    oldFirst->m_pPrevSibling = m_pLastChild;
    child->m_pPrevSibling = nullptr;
    newLast->m_pNextSibling = nullptr;
    m_pFirstChild = child;
    m_pLastChild = newLast;
    if (m_Active)
        child->ActiveMessage(1);
}

void CJWindow::DeactivateChild(CJWindow* child) {
    // With one child or none there is nowhere to move it back to.
    if (m_pFirstChild == m_pLastChild)
        return;
    RemoveChild(child);
    // The child is sent to the back, keeping its rectangle and without growing this window.
    AddChild(child, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
}

void CJWindow::ActiveMessage(unsigned int active) {
    m_Active = active != 0;
    // Only the front child follows its parent's activation.
    if (m_pFirstChild)
        m_pFirstChild->ActiveMessage(active);
    // Losing activation ends any captured drag, and MouseDragCanceled is told which buttons were
    // held.
    if (!active && m_CapturedButtons) {
        const uint32_t buttons = m_CapturedButtons;
        m_CapturedButtons = 0;
        MouseDragCanceled(buttons);
    }
}

void CJWindow::ShowWindow(unsigned int show, CChangeFocusOption option) {
    // Nothing happens when the visibility does not change.
    if (m_Visible == (show != 0))
        return;
    m_Visible = show != 0;
    ShowMessage(show > 0);
    // Activation moves only with kMoveActivation and a parent. Showing activates this window;
    // hiding passes activation to the next sibling, if there is one.
    if (option != kMoveActivation || !m_pParent)
        return;
    if (m_Visible)
        m_pParent->ActivateChild(this);
    else if (m_pNextSibling)
        m_pParent->ActivateChild(m_pNextSibling);
}

bool CJWindow::IsVisibleRecursive() const {
    if (!IsVisible())
        return false;
    return m_pParent ? m_pParent->IsVisibleRecursive() : true;
}

void CJWindow::AutoSetEnabled() {
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        child->AutoSetEnabled();
}

bool CJWindow::IsOnActiveSolidWindow() const {
    return m_pParent ? m_pParent->IsOnActiveSolidWindow() : IsActive();
}

// Searches behind this window first, then wraps to the front up to it, so this window itself is
// never returned. The result is null when no sibling is targetable and visible.
CJWindow* CJWindow::FindNextTargetableSibling() {
    for (CJWindow* s = m_pNextSibling; s; s = s->m_pNextSibling)
        if (s->m_Targetable && s->IsVisible())
            return s;
    if (m_pParent)
        for (CJWindow* s = m_pParent->m_pFirstChild; s && s != this; s = s->m_pNextSibling)
            if (s->m_Targetable && s->IsVisible())
                return s;
    return nullptr;
}

CJWindow* CJWindow::FindPrevTargetableSibling() {
    for (CJWindow* s = m_pPrevSibling; s; s = s->m_pPrevSibling)
        if (s->m_Targetable && s->IsVisible())
            return s;
    if (m_pParent)
        for (CJWindow* s = m_pParent->m_pLastChild; s && s != this; s = s->m_pPrevSibling)
            if (s->m_Targetable && s->IsVisible())
                return s;
    return nullptr;
}

void CJWindow::ActivateFirstTargetableChild() {
    // Nothing to do without children, or when the front child can already take focus.
    if (!m_pFirstChild || (m_pFirstChild->m_Targetable && m_pFirstChild->IsVisible()))
        return;
    // ActivateNextTargetableChild turns the focus frame on; this automatic activation restores the
    // earlier setting.
    const bool saved = ShowFocusRect;
    ActivateNextTargetableChild();
    ShowFocusRect = saved;
}

bool CJWindow::ActivateNextTargetableChild() {
    if (!m_pFirstChild)
        return false;
    ShowFocusRect = true;
    // The search starts at the front child, so the result is the next targetable sibling after it,
    // wrapping round.
    CJWindow* const target = m_pFirstChild->FindNextTargetableSibling();
    if (!target)
        return false;
    ActivateChild(target);
    return true;
}

bool CJWindow::ActivatePrevTargetableChild() {
    if (!m_pFirstChild)
        return false;
    ShowFocusRect = true;
    CJWindow* const target = m_pFirstChild->FindPrevTargetableSibling();
    if (!target)
        return false;
    ActivateChild(target);
    return true;
}

bool CJWindow::NotifyParent(CNotifyMessage message) {
    return m_pParent ? m_pParent->ParentNotify(this, message) : false;
}

bool CJWindow::ParentNotify(CJWindow* child, CNotifyMessage message) {
    // First-drawn notices stop here; other messages rise to the root, which returns false.
    if (message == kNotifyFirstDrawn || !m_pParent)
        return false;
    return m_pParent->ParentNotify(child, message);
}

// Depth-first over all descendants, skipping the excepted child and its subtree. Returns true when
// any of them has exactly this screen rectangle.
bool CJWindow::HasChildAtScreenPos(const CRect* rect, CJWindow* except) {
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        if (child == except)
            continue;
        if (child->HasChildAtScreenPos(rect, except))
            return true;
        if (child->m_ScreenRect == *rect)
            return true;
    }
    return false;
}

uint32_t CJWindow::GetNumChildren() const {
    uint32_t count = 0;
    for (const CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        ++count;
    return count;
}

CJWindow* CJWindow::GetRootParent() const {
    const CJWindow* window = this;
    while (window->m_pParent)
        window = window->m_pParent;
    return const_cast<CJWindow*>(window);
}

CJWindow* CJWindow::FindChildNamed(const char* title) const {
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->m_Title.Compare(title ? title : "") == 0)
            return child;
    return nullptr;
}

CJWindow* CJWindow::FindChildNamed(const CJString& title) const {
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->m_Title.Compare(title) == 0)
            return child;
    return nullptr;
}

CJWindow* CJWindow::GetChildAtPoint(const CPoint* point) const {
    // The point is in this window's coordinates, as the children's m_Pos are. The first visible
    // child from the front wins.
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->IsVisible() && child->m_Pos.PtInRect(point->x, point->y))
            return child;
    return nullptr;
}

bool CJWindow::PointIsInWindowButNotInChild(const CPoint* screenPoint) const {
    if (!m_VisibleScreenRect.PtInRect(screenPoint->x, screenPoint->y))
        return false;
    for (const CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->IsVisible() && child->m_VisibleScreenRect.PtInRect(screenPoint->x, screenPoint->y))
            return false;
    return true;
}

bool CJWindow::GetHasModalChild() const {
    for (const CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->m_Modal)
            return true;
    return false;
}

// ---- Flags and properties --------------------------------------------------------------------------

bool CJWindow::IsEnabledRecursive() const {
    // Checks this window and its direct parent only.
    return m_Enabled && (!m_pParent || m_pParent->m_Enabled);
}

void CJWindow::SetTransparentBackgroundFlag(bool transparent) {
    m_TransparentBackground = transparent ? 1 : 0;
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        child->SetTransparentBackgroundFlag(transparent);
}

// Opacities multiply down the tree, e.g. 0.5 under 0.5 gives 0.25.
float CJWindow::GetOpacityRecursive() const {
    return m_pParent ? m_Opacity * m_pParent->GetOpacityRecursive() : m_Opacity;
}

int CJWindow::GetFontUnit() const {
    // A fifth of the font's height without descenders; 0 when there is no font.
    return m_pFont ? int(m_pFont->GetHeightWithoutDecenders() / 5) : 0;
}

void CJWindow::SetSpaceAroundText(int units) {
    // Theme files give the units: the pixels are held to what the fields keep.
    const int64_t pixels = int64_t(units) * GetFontUnit();
    m_SpaceAroundText = uint8_t(pixels < 0 ? 0 : pixels > 255 ? 255 : pixels);
    s_SpacePixelsAroundText = int8_t(pixels < 0 ? 0 : pixels > 127 ? 127 : pixels);
}

void CJWindow::SetFrameLists(CFrameList* elements, CFrameList* textures) {
    s_pFrameListWithUIElements = elements;
    s_pFrameListWithUITextures = textures;
}

void CJWindow::SetupConfigControl(CControlConfiguration* configuration, uint32_t pauseAction,
                                  uint32_t primaryAction) {
    m_pConfigControl = configuration;
    m_ConfigControlPauseAction = pauseAction;
    m_ConfigControlPrimaryAction = primaryAction;
}

void CJWindow::SetBackgroundColor(unsigned int red, unsigned int green, unsigned int blue) {
    m_BackgroundColor.SetFast(red, green, blue, 255);
}

void CJWindow::SetForegroundColor(unsigned int red, unsigned int green, unsigned int blue) {
    m_ForegroundColor.SetFast(red, green, blue, 255);
}

void CJWindow::SetShadowColor(unsigned int red, unsigned int green, unsigned int blue) {
    m_ShadowColor.SetFast(red, green, blue, 255);
}

void CJWindow::SetSelectColor(unsigned int red, unsigned int green, unsigned int blue) {
    m_SelectColor.SetFast(red, green, blue, 255);
}

void CJWindow::SetHasFocusColor(unsigned int red, unsigned int green, unsigned int blue) {
    m_HasFocusColor.SetFast(red, green, blue, 255);
}

// ---- Titles, hot keys and values --------------------------------------------------------------------

void CJWindow::SetHotKeyFields(uint32_t index, uint32_t length, int key) {
    // The index is eight bits wide: a hot key further on is no hot key, never another character's.
    if (index >= kNoHotKeyIndex) {
        m_HotKeyIndex = uint8_t(kNoHotKeyIndex);
        m_HotKeyLength = 0;
        m_HotKey = 0;
        return;
    }
    m_HotKeyIndex = uint8_t(index);
    m_HotKeyLength = uint8_t(length < 255 ? length : 255);
    m_HotKey = int8_t(key);
}

void CJWindow::ClearHotKey() {
    m_HotKey = 0;
    m_HotKeyIndex = uint8_t(kNoHotKeyIndex);
    m_HotKeyLength = 0;
}

void CJWindow::SetHotKey(int key) {
    // Stored in upper case in eight bits.
    m_HotKey = int8_t(UpperCase(uint32_t(key)));
}

// The first '&' marks the hot key: it is removed and the character after it becomes the key, e.g.
// "E&xit" gives "Exit", index 1, key 'X'. A second '&' marks a range instead: "&File&" gives
// "File", index 0, length 4, key 0.
void CJWindow::SetTitle(const CJString& title) {
    m_Title.Empty();
    SetHotKeyFields(kNoHotKeyIndex, 0, 0);
    if (title.IsEmpty())
        return;
    m_Title = title;
    // With m_TitleAmpersands off the title is kept as given, ampersands included.
    if (!m_TitleAmpersands)
        return;
    const int32_t first = m_Title.FindCharacter('&');
    if (first < 0)
        return;
    const uint32_t i = uint32_t(first);
    m_Title.RemovePartOfString(i, 1);
    // A character with code 1 right after the '&' is removed as well.
    if (m_Title.GetCharElse0(i) == 1)
        m_Title.RemovePartOfString(i, 1);
    const int32_t second = m_Title.FindCharacter('&', i);
    if (second < 0) {
        const uint32_t key = m_Title.GetCharElse0(i);
        if (key)                                        // a '&' at the very end marks nothing
            SetHotKeyFields(i, 1, int(UpperCase(key)));
    } else {
        m_Title.RemovePartOfString(uint32_t(second), 1);
        SetHotKeyFields(i, uint32_t(second) - i, 0);    // a marked range without a key
    }
}

void CJWindow::SetTitleFromSingleChar(unsigned int character) {
    SetTitle(OneCharacter(character));
}

void CJWindow::SetHotKeyIfCharacterIsInTitle(unsigned int character) {
    const uint32_t upper = UpperCase(character);
    // A hot key position that already exists is kept.
    if (m_HotKeyIndex < kNoHotKeyIndex)
        return;
    const int32_t i = FindEitherCase(m_Title, upper);
    if (i >= 0)
        SetHotKeyFields(uint32_t(i), 1, int(upper));
}

void CJWindow::SetHotKeyAddCharacterToTitleIfNotInTitleAlready(unsigned int character) {
    const uint32_t upper = UpperCase(character);
    // The key goes at the existing hot key position, else at the first place the character occurs
    // in either case.
    int32_t index = m_HotKeyIndex < kNoHotKeyIndex ? int32_t(m_HotKeyIndex) : FindEitherCase(m_Title, upper);
    if (index >= 0) {
        SetHotKeyFields(uint32_t(index), 1, int(upper));
        return;
    }
    const CJString name = KeyName(upper);
    // Otherwise " (name)" is appended and the name is marked. E.g. "Save" with key 13 becomes
    // "Save (Enter)", index 6, length 5.
    index = int32_t(m_Title.GetLen()) + 2;
    m_Title << " (" << name << ")";
    SetHotKeyFields(uint32_t(index), name.GetLen(), int(upper));
}

bool CJWindow::IsHotKeyUsed(int key) const {
    // The key is compared cut to eight bits, as SetHotKey stores it.
    for (const CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling)
        if (child->GetHotKey() == int8_t(key))
            return true;
    return false;
}

// Children front to back that want a key and have none get one. It is the first title character
// above space whose upper case no child uses, e.g. "Open" then "Options" get O and P.
void CJWindow::AutoAssignHotKeys() {
    for (CJWindow* child = m_pFirstChild; child; child = child->m_pNextSibling) {
        if (child->GetHotKey() != 0 || !child->GetWantsHotkey())
            continue;
        const CJString& title = child->GetTitleJ();
        const uint32_t length = title.GetLen();
        // Only positions below 255 are tried, since the index field is eight bits wide.
        for (uint32_t i = 0; i < length && i < kNoHotKeyIndex; ++i) {
            const uint32_t c = title.GetCharacter(i);
            if (c <= 32)
                continue;
            const uint32_t upper = UpperCase(c);
            if (IsHotKeyUsed(int(upper)))
                continue;
            child->SetHotKey(int(upper));
            child->SetHotKeyFields(i, 1, int(upper));
            break;
        }
    }
}

void CJWindow::SetValue(int value) {
    CJString text;
    text.Format("%d", value);
    SetTitle(text);
}

void CJWindow::SetFloatValue(float value) {
    CJString text;
    text.AppendFloat(value, 0, 0, 0);
    SetTitle(text);
}

// ---- Scroll data ---------------------------------------------------------------------------------------

bool CJWindow::CScrollableWindowData::IsUnused() const {
    // All zero and no bars means the data carries nothing, so ReleaseScrollDataIfUnused may free
    // it.
    return m_ScrollX == 0 && m_ScrollY == 0 && m_VirtualWidth == 0 && m_VirtualHeight == 0 &&
           m_AutoScrollBarsEnabled == 0 && !m_pVerticalScrollBar && !m_pHorizontalScrollBar;
}

CJWindow::CScrollableWindowData* CJWindow::ObtainScrollData() {
    // Made on first need, so windows that never scroll carry no scroll data.
    if (!m_pScrollData)
        m_pScrollData = new CScrollableWindowData;
    return m_pScrollData;
}

void CJWindow::ReleaseScrollDataIfUnused() {
    if (m_pScrollData && m_pScrollData->IsUnused()) {
        delete m_pScrollData;
        m_pScrollData = nullptr;
    }
}

bool CJWindow::GetAutoScrollBarsEnabled() const {
    return m_pScrollData && m_pScrollData->m_AutoScrollBarsEnabled;
}

CJScrollBar* CJWindow::GetVerticalScrollBar() const {
    return m_pScrollData ? m_pScrollData->m_pVerticalScrollBar : nullptr;
}

CJScrollBar* CJWindow::GetHorizontalScrollBar() const {
    return m_pScrollData ? m_pScrollData->m_pHorizontalScrollBar : nullptr;
}
