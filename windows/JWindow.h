#pragma once
// The base of every window and control drawn over the game: a tree of pooled
// windows, each owning its children, kept front to back (the first child is
// the front-most, drawn last and hit first). The root is the screen window,
// which polls the mouse and the keyboard once per update and calls the input
// operations down the tree; the whole tree is drawn again every frame.
//
// The class lives in several sources: JWindow.cpp (life cycle, tree, titles,
// hot keys, values), JWindow_Placement.cpp (rectangles, placement rules, saved
// positions), JWindow_Input.cpp (input routing, drags, tool tips and cursors
// through the screen window) and JWindow_Drawing.cpp (drawing, scrolling).
//
// Layout distances are fifths of the font's height without descenders
// ("font units"); a coordinate of kNoCoordinate (-1000) means none is given.

#include <cstdint>

#include "foundation/JString.h"
#include "foundation/MemoryPool.h"
#include "foundation/Point.h"
#include "images/Color.h"

class CBatchDrawManager;
class CBlitType;
class CControlConfiguration;
class CFont;
class CFrame;
class CFrameAlias;
class CFrameInterface;
class CFrameList;
class CJMessageBox;
class CJScrollBar;
class CMessage;
class COffsetClippedProxyFrame;
class CPalette;
class CScreenWindow;
class CSequence;
class CSequenceList;
class CSkinTheme;
enum CJustification : uint32_t;                         // drawing/Font.h: 0 left, 1 centre, 2 right

// What a child tells its parent (NotifyParent / ParentNotify).
enum CNotifyMessage : uint32_t {
    kNotifyActivated    = 0,                            // a button pressed, an item chosen or double-clicked
    kNotifyValueChanged = 1,
    kNotifyFirstDrawn   = 2                             // sent by the drawing to the window itself; never passed up
};

// Placement rules of AddChild, AddChildAsFirst and Position. "Previous" is the
// sibling in front of the window (the child added just before it).
enum CWinPosType : uint32_t {
    kWinPosKeep                         = 0,            // the window's own rectangle
    kWinPosTopLeft                      = 1,            // x, y from the client area's top-left corner
    kWinPosTopRight                     = 2,            // x from the right edge, y from the client top
    kWinPosTopRightOfWhole              = 3,            // x from the right edge, y from the very top
    kWinPosBottomRight                  = 4,
    kWinPosClientOffset                 = 5,            // as 1; flag 8 keeps it inside the parent
    kWinPosCentered                     = 6,            // in the parent's visible area; bottom-aligned when too tall
    kWinPosBelow                        = 7,            // below the reference, left edges aligned
    kWinPosBelowPrevious                = 8,            // rule 1 for the first child
    kWinPosBelowRightAligned            = 9,
    kWinPosBelowPreviousRightAligned    = 10,
    kWinPosBelowCentered                = 11,           // below the reference, centred in the parent
    kWinPosBelowPreviousCentered        = 12,
    kWinPosRightOf                      = 13,           // tops aligned
    kWinPosRightOfPrevious              = 14,
    kWinPosRightOfCentered              = 15,           // centred vertically on the reference
    kWinPosRightOfPreviousCentered      = 16,
    kWinPosRightOfBottomAligned         = 17,
    kWinPosRightOfPreviousBottomAligned = 18,
    kWinPosRightOfParent                = 19,           // just right of the parent, its full height
    kWinPosLeftOf                       = 20,
    kWinPosLeftOfPrevious               = 21,
    kWinPosAtMouse                      = 22,           // pop-ups: flips to stay on the screen
    kWinPosBottomLeft                   = 23,           // x from the left, y from the bottom
    kWinPosAbove                        = 24,           // above the reference, centred on it
    kWinPosAbovePrevious                = 25,
    kWinPosCenteredOn                   = 26,           // centred on the reference
    kWinPosCenteredOnPrevious           = 27
};

// Flags of AddChild, AddChildAsFirst and Position, ORed with the parent's child flags.
enum : uint32_t {
    kPlaceNoGrow            = 1,                        // never grow the parent to fit
    kPlacePixels            = 2,                        // offsets are pixels, not font units
    kPlaceGrowNoMargin      = 4,                        // grow the parent without a margin
    kPlaceKeepInside        = 8                         // rule 5: keep the window inside the parent
};

enum : int32_t { kNoCoordinate = -1000 };

// ShowWindow: whether showing or hiding moves the activation.
enum CChangeFocusOption : uint32_t { kKeepActivation = 0, kMoveActivation = 1 };

enum CMouseButtonNumber : uint32_t {
    kMouseButtonLeft = 0, kMouseButtonRight = 1, kMouseButtonMiddle = 2, kMouseButton4 = 3, kMouseButton5 = 4,
    kMouseButtonCount = 5
};

// Box3DShade: 0 sunk (top and left darker), nonzero raised; intensity 1 strong.
enum CBox3DShadeDirection : uint32_t { kShadeSunk = 0, kShadeRaised = 1 };
enum CShadeIntensity : uint32_t { kShadeNormal = 0, kShadeStrong = 1 };

class CJWindow : public CPooledClassBase {
public:
    enum CClipboardQueryType : uint32_t { kClipboardQuery = 0, kClipboardPerform = 1 };
    // 0: the tip may go to the screen window's tool-tip display window.
    enum CToolTipOption : uint32_t { kToolTipToDisplayWindow = 0, kToolTipFloating = 1 };
    enum CMouseCursorType : uint32_t {
        kCursorNormal = 0, kCursorText = 1, kCursorSetX = 2, kCursorSetY = 3, kCursorSetXY = 4,
        kCursorCanMove = 5, kCursorMoving = 6, kCursorCanMoveX = 7, kCursorMovingX = 8,
        kCursorCanMoveY = 9, kCursorMovingY = 10, kCursorCanResize = 11, kCursorResizing = 12,
        kCursorCanResizeOther = 13, kCursorResizingOther = 14, kCursorUnbound15 = 15,
        kCursorPageUp = 16, kCursorUnbound17 = 17, kCursorPageDown = 18, kCursorUnbound19 = 19,
        kCursorPageLeft = 20, kCursorUnbound21 = 21, kCursorPageRight = 22,
        kStandardCursorCount = 23
    };

    // Scrolling state, made on demand and released again once every field is
    // back to zero (ObtainScrollData / ReleaseScrollDataIfUnused).
    class CScrollableWindowData : public CPooledClassBase {
    public:
        bool            IsUnused() const;               // every field zero, no bars
        int32_t         m_ScrollX = 0;
        int32_t         m_ScrollY = 0;
        int32_t         m_VirtualWidth = 0;             // 0: the window's width
        int32_t         m_VirtualHeight = 0;            // 0: the window's height
        uint32_t        m_AutoScrollBarsEnabled = 0;
        CJScrollBar*    m_pVerticalScrollBar = nullptr;     // a child of the window
        CJScrollBar*    m_pHorizontalScrollBar = nullptr;
    };

    // Construction never adds the window to the parent: the parent gives the
    // theme, the transparency flag and the theme's set-up only.
    explicit                CJWindow(const CJWindow* parent);
                            CJWindow(const CJWindow* parent, const CJString& title);
                            CJWindow(const CJWindow* parent, const CJString* title);   // null: no title
                            CJWindow(const CJWindow* parent, const char* title);
                            CJWindow(const CJWindow&) = delete;
    CJWindow&               operator=(const CJWindow&) = delete;

    // ---- The virtual operations, in slot order ----------------------------------------------
    virtual                 ~CJWindow();                // saves the position, the children, out of the parent
    virtual void            SetSkinTheme(CSkinTheme* theme)     { m_pSkinTheme = theme; }
    virtual CSkinTheme*     GetSkinTheme()                      { return m_pSkinTheme; }
    virtual void            Update(float seconds);      // children, automatic bars, then a marked close
    virtual void            Draw(COffsetClippedProxyFrame* frame);  // children in two passes, bar corner
    virtual void            DrawExtraBackground(COffsetClippedProxyFrame*)  {}
    virtual bool            GetLooksDisabled() const            { return false; }
    virtual void            MarkForClose()                      { m_MarkedForClose = 1; }
    virtual bool            Close();                    // Destroy; false: the window refuses
    virtual void            Destroy();                  // cancels a drag, then deletes (see the deferred frees)
    virtual bool            CloseAllChildren();         // false as soon as one refuses
    virtual void            DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& color);
    virtual bool            MouseDoubleClick(CMouseButtonNumber button, const CPoint* position, bool* alsoPress);
    virtual bool            MouseDown(CMouseButtonNumber button, CPoint* position);
    virtual bool            MouseUp(CMouseButtonNumber button, CPoint* position);
    virtual bool            MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* position);
    virtual bool            MouseMoved(CPoint* position, CPoint* delta, CSequence** cursor);
    virtual bool            MouseDragged(CPoint*, CPoint*, unsigned int, CSequence**)   { return false; }
    virtual void            MouseDoneDragging(CPoint*, unsigned int)    {}
    virtual void            MouseDragCanceled(unsigned int)     {}
    virtual bool            HandleMouseMessage(CPoint* position, CMessage* message);
    virtual bool            MouseWheelMoved(int delta, CPoint* position);
    virtual bool            KeyDown(unsigned int key);
    virtual bool            ShortcutKeyDown(unsigned int key);
    virtual bool            ActivatedByShortcutMessage()        { return false; }
    virtual void            ActiveMessage(unsigned int active); // down the front-most chain
    virtual void            ShowMessage(bool)                   {}
    virtual bool            ParentNotify(CJWindow* child, CNotifyMessage message);  // up, except code 2
    virtual bool            Cut(CClipboardQueryType query);
    virtual bool            Copy(CClipboardQueryType query);
    virtual bool            Paste(CClipboardQueryType query);
    virtual bool            Delete(CClipboardQueryType query);
    virtual void            ShowWindow(unsigned int show, CChangeFocusOption option);
    virtual bool            IsVisible() const                   { return m_Visible; }
    virtual bool            IsVisibleRecursive() const;
    virtual void            AutoSetEnabled();           // every child's
    virtual bool            IsOnActiveSolidWindow() const;
    virtual void            AddChild(CJWindow* child, CWinPosType placement = kWinPosKeep,
                                     CJWindow* relativeTo = nullptr, int x = kNoCoordinate,
                                     int y = kNoCoordinate, unsigned int flags = 0);   // at the back
    virtual void            AddChildAsFirst(CJWindow* child, CWinPosType placement = kWinPosKeep,
                                            CJWindow* relativeTo = nullptr, int x = kNoCoordinate,
                                            int y = kNoCoordinate, unsigned int flags = 0);  // in front, no growing
    virtual void            RemoveChild(CJWindow* child);   // not deleted
    virtual void            ActivateChild(CJWindow* child); // to the front, keeping the cyclic order
    virtual void            DeactivateChild(CJWindow* child);   // to the back, not moved
    virtual CJWindow*       FindNextTargetableSibling();
    virtual CJWindow*       FindPrevTargetableSibling();
    virtual bool            NotifyParent(CNotifyMessage message);   // false without a parent
    virtual bool            IsAScreenWindow() const             { return false; }
    virtual void            SetHotKey(int key);         // stored upper-case
    virtual void            SetHotKeyIfCharacterIsInTitle(unsigned int character);
    virtual void            SetHotKeyAddCharacterToTitleIfNotInTitleAlready(unsigned int character);
    virtual int8_t          GetHotKey() const                   { return m_HotKey; }
    virtual void            ClearHotKey();
    virtual void            SetTitle(const CJString& title);    // '&' marks the hot key
    virtual const char*     GetTitleASCII() const               { return m_Title.GetCharPtr(); }
    virtual const CJString& GetTitleJ() const                   { return m_Title; }
    virtual CFont*          GetFont() const                     { return m_pFont; }
    virtual void            SetFont(CFont* font)                { m_pFont = font; }
    virtual int32_t         GetIntValue() const                 { return m_Title.Atol(); }
    virtual float           GetFloatValue() const               { return m_Title.Atof(); }
    virtual void            SetValue(int value);        // the decimal text as title
    virtual void            SetFloatValue(float value);
    virtual void            SetBackgroundColor(unsigned int red, unsigned int green, unsigned int blue);
    virtual void            SetBackgroundColor(const CColor& color)     { m_BackgroundColor = color; }
    virtual const CColor&   GetBackgroundColor() const          { return m_BackgroundColor; }
    virtual void            SetForegroundColor(unsigned int red, unsigned int green, unsigned int blue);
    virtual void            SetHighlightColor(const CColor& color)      { m_HighlightColor = color; }
    virtual const CColor&   GetHighlightColor() const           { return m_HighlightColor; }
    virtual void            SetShadowColor(unsigned int red, unsigned int green, unsigned int blue);
    virtual void            SetSelectColor(unsigned int red, unsigned int green, unsigned int blue);
    virtual void            SetHasFocusColor(unsigned int red, unsigned int green, unsigned int blue);
    virtual void            SetPos(const CRect* rect);  // and every descendant's rectangles
    virtual const CRect&    GetPos() const                      { return m_Pos; }
    virtual void            SetSize(int width, int height);     // the top-left corner kept
    virtual int             GetOrigonTop() const                { return 0; }  // a frame's title height
    virtual int             GetOrigonLeft() const               { return 0; }
    virtual void            Position(CWinPosType placement, CJWindow* relativeTo, int x, int y, unsigned int flags);
    virtual void            GrowToFit(CJWindow* child, int margin);     // font units; kNoCoordinate: own margin
    virtual bool            HasChildAtScreenPos(const CRect* rect, CJWindow* except);
    virtual bool            HasChild() const                    { return m_pFirstChild != nullptr; }
    virtual void            DoNotShowThePreviusWindowWhenThisOneCloses()    {}
    virtual void            RestorePosition();          // the children's, while visible
    virtual void            LoadPosition(const char* section, bool withSize);   // null: the title
    virtual void            SavePosition(const char* section, bool withSize);
    virtual CSequence*      GetMouseCursor(const CPoint* position);     // the normal cursor
    virtual bool            UpdateToolTip(const CPoint* position);      // the parent's
    virtual CFrame*         GetCurrentBackground();
    virtual int             GetTopOverhang() const              { return 0; }  // drawn above the top, pixels
    virtual bool            GetWantsHotkey()                    { return false; }
    virtual bool            IsMenuWindowHack() const            { return false; }
    virtual void            DrawTitle(COffsetClippedProxyFrame* frame, int x, int y, unsigned int justification);
    virtual void            UpdateAutoScrollBars();
    virtual int             Draw(CFrameAlias*)                  { return 0; }  // hooks no window overrides
    virtual int             SetTitle(const char*)               { return 0; }  // (a title from 8-bit text: SetTitleASCII)
    virtual const char*     GetTitle()                          { return nullptr; }
    // A key the window answers itself before the hot keys of any window are
    // asked (a focused edit's select-all and clipboard keys); false here.
    virtual bool            TakesKeyBeforeHotKeys(unsigned int)  { return false; }
    virtual bool            IsAToggle() const                   { return false; }  // a press flips a value

    // ---- Opening and closing ---------------------------------------------------------------------
    void                    OpenWindow(CJWindow* window, CWinPosType placement);   // front of the parent (root: own)
    void                    OpenModalWindow(CJWindow* window, CWinPosType placement);
    // Moves the window, as little as it takes, so that it and what its look
    // draws above its top lie inside its parent (the top-left part when it is
    // larger than the parent).
    void                    MoveWholeIntoParent();
    void                    OpenWindowRespectingModals(CJWindow* window, CWinPosType placement);   // behind open modals
    bool                    IsMarkedForClose() const            { return m_MarkedForClose != 0; }
    // A modal message box with an "OK" button, opened centred (OpenModalWindow);
    // the last argument of the first form is not used.
    CJMessageBox*           MessageBox(const CJWindow* parent, const CJString* title, const CJString* text,
                                       CJWindow* unused);
    CJMessageBox*           MessageBox(const CJString& title, const CJString& text);

    // While a scope lives (the screen window's update holds one), Destroy
    // unlinks a window at once and frees it when the outermost scope ends, so
    // a handler may close its own window or its parent and the callers up the
    // stack never touch freed memory. Without a scope Destroy frees at once.
    class CDeferredFreeScope {
    public:
                            CDeferredFreeScope()        { ++s_DeferredFreeDepth; }
                            ~CDeferredFreeScope();      // the outermost frees the pending windows
                            CDeferredFreeScope(const CDeferredFreeScope&) = delete;
        CDeferredFreeScope& operator=(const CDeferredFreeScope&) = delete;
    };
    static bool             IsFreeDeferred()                    { return s_DeferredFreeDepth > 0; }
    bool                    IsPendingFree() const               { return m_PendingFree; }

    // Called first in every window's destructor; the screen window installs it
    // to forget the window (auto-repeat targets, the tool-tip display window).
    typedef void            (*CWindowGoneHook)(CJWindow* window);
    static CWindowGoneHook  SetWindowGoneHook(CWindowGoneHook hook);   // the previous one

    // ---- The tree ---------------------------------------------------------------------------------
    CJWindow*               GetParent() const                   { return m_pParent; }
    CJWindow*               GetFirstChild() const               { return m_pFirstChild; }  // the front-most
    CJWindow*               GetLastChild() const                { return m_pLastChild; }   // the back-most
    CJWindow*               GetNextSibling() const              { return m_pNextSibling; } // the one behind
    CJWindow*               GetPrevSibling() const              { return m_pPrevSibling; } // the one in front
    uint32_t                GetNumChildren() const;
    void                    ActivateFirstTargetableChild();     // without showing the focus frame
    bool                    ActivateNextTargetableChild();      // true when one was activated
    bool                    ActivatePrevTargetableChild();
    CJWindow*               GetRootParent() const;
    CScreenWindow*          GetScreenWindow() const;    // the root when it is a screen window, else null
    CJWindow*               FindChildNamed(const char* title) const;    // a direct child, else null
    CJWindow*               FindChildNamed(const CJString& title) const;
    CJWindow*               GetChildAtPoint(const CPoint* point) const; // a visible child; own coordinates
    bool                    PointIsInWindowButNotInChild(const CPoint* screenPoint) const;
    bool                    GetHasModalChild() const;
    CJWindow*               GetKeyFocus();              // the deepest window keys reach, along the active children
    int                     GetWidthTo(const CJWindow* other) const     { return other->m_Pos.right - m_Pos.left; }

    // ---- Flags and properties ---------------------------------------------------------------------
    void                    SetEnabled(bool enabled)            { m_Enabled = enabled; }
    bool                    IsEnabled() const                   { return m_Enabled; }
    bool                    IsEnabledRecursive() const;         // own flag and the parent's (one level)
    bool                    IsActive() const                    { return m_Active; }
    void                    SetModalFlag(bool modal)            { m_Modal = modal; }
    bool                    GetModalFlag() const                { return m_Modal; }
    void                    SetAlwaysOnTopFlag(bool onTop)      { m_AlwaysOnTop = onTop ? 1 : 0; }
    bool                    GetAlwaysOnTopFlag() const          { return m_AlwaysOnTop != 0; }
    void                    SetTransparentBackgroundFlag(bool transparent);    // and every descendant
    bool                    GetTransparentBackgroundFlag() const    { return m_TransparentBackground != 0; }
    float                   GetOpacity() const                  { return m_Opacity; }
    void                    SetOpacity(float opacity)           { m_Opacity = opacity; }
    float                   GetOpacityRecursive() const;
    void                    SetWantMouseMoveWhenDisabled(bool want) { m_MouseMovesWhenDisabled = want; }
    bool                    GetWantMouseMoveWhenDisabled() const    { return m_MouseMovesWhenDisabled; }
    void                    SetTargetable(bool targetable)      { m_Targetable = targetable; }
    bool                    IsTargetable() const                { return m_Targetable; }
    void                    SetHotKeyActsOnItself(bool itself)  { m_HotKeyActsOnItself = itself; }
    bool                    GetHotKeyActsOnItself() const       { return m_HotKeyActsOnItself; }
    void                    SetAlwaysFramed(bool framed)        { m_AlwaysFramed = framed; }
    bool                    GetAlwaysFramed() const             { return m_AlwaysFramed; }
    void                    SetToolTipWithChildren(bool ask)    { m_ToolTipWithChildren = ask ? 1 : 0; }
    bool                    GetToolTipWithChildren() const      { return m_ToolTipWithChildren != 0; }
    bool                    GetFirstDrawn() const               { return m_FirstDrawn; }
    uint32_t                GetChildFlags() const               { return m_ChildFlags; }
    void                    SetChildFlags(uint32_t flags)       { m_ChildFlags = flags; }
    uint32_t                GetCapturedButtons() const          { return m_CapturedButtons; }
    int                     GetMargin() const                   { return m_Margin; }
    void                    SetMargin(int pixels)               { m_Margin = int8_t(pixels); }
    int                     GetSpacing() const                  { return m_Spacing; }
    void                    SetSpacing(int pixels)              { m_Spacing = int8_t(pixels); }
    int                     GetSpaceAroundText() const          { return m_SpaceAroundText; }
    void                    SetSpaceAroundText(int units);      // units x font unit; the default for later windows
    int                     GetFontUnit() const;                // font height without descenders / 5
    const CColor&           GetForegroundColor() const          { return m_ForegroundColor; }
    const CColor&           GetShadowColor() const              { return m_ShadowColor; }
    const CColor&           GetSelectColor() const              { return m_SelectColor; }
    const CColor&           GetHasFocusColor() const            { return m_HasFocusColor; }

    // ---- Titles and hot keys ------------------------------------------------------------------------
    void                    SetTitleJ(const CJString& title)    { SetTitle(title); }
    void                    SetTitleASCII(const char* title)    { SetTitle(CJString(title)); }
    void                    SetTitleBlank()                     { SetTitle(CJString()); }
    void                    SetTitleFromSingleChar(unsigned int character);
    void                    SetTitleAmpersands(bool on)         { m_TitleAmpersands = on ? 1 : 0; }
    bool                    GetTitleAmpersands() const          { return m_TitleAmpersands != 0; }
    uint32_t                GetHotKeyIndex() const              { return m_HotKeyIndex; }  // 255: none
    uint32_t                GetHotKeyLength() const             { return m_HotKeyLength; }
    bool                    IsHotKeyUsed(int key) const;        // by a direct child
    void                    AutoAssignHotKeys();                // children that want one and have none

    // ---- Placement --------------------------------------------------------------------------------
    int                     GetWidth() const                    { return m_Pos.Width(); }
    int                     GetHeight() const                   { return m_Pos.Height(); }
    const CRect&            GetScreenRect() const               { return m_ScreenRect; }
    const CRect&            GetVisibleScreenRect() const        { return m_VisibleScreenRect; }   // all 0: hidden
    const CRect&            GetClipRect() const                 { return m_ClipRect; }
    int32_t                 GetVirtualWidth() const             { return m_VirtualWidth; }
    int32_t                 GetVirtualHeight() const            { return m_VirtualHeight; }
    void                    SetWidth(int width);
    void                    SetHeight(int height);
    void                    SetXYPos(int x, int y);             // the size kept
    void                    SetXPos(int x);
    void                    SetYPos(int y);
    void                    SetPosAndSize(int x, int y, int width, int height);
    int                     GetClientWidth() const;             // less a vertical automatic bar
    int                     GetClientHeight() const;            // less a horizontal automatic bar
    void                    CenterHorizontally();
    void                    CenterVertically();
    void                    CenterVerticallyWithSibling(const CJWindow* sibling);
    void                    MoveToLeftEdgeOfParent();
    void                    MoveToRightEdgeOfParent();
    void                    PinWidth(unsigned int pixels);      // only ever narrows
    void                    PinWidth(const char* text);         // to the text's width in the font
    void                    StretchAllToWidestWidth(CJWindow* last, CJustification justification);
    void                    PadRowToWidth(CJWindow* last, int width);
    void                    ArrangeDialogButtons(CJWindow* first, CJWindow* last, int leftOffset, bool bottomAlign,
                                                 bool stretch, int spacing);   // spacing -999: own spacing
    bool                    HasPositionSection() const          { return m_HasPositionSection; }
    const CJString&         GetPositionSection() const          { return m_PositionSection; }

    // ---- Input helpers (JWindow_Input.cpp) ----------------------------------------------------------
    void                    CancelDrag();               // the pointer back at the drag start
    bool                    GetDragDeltaWithThreshold(const CPoint* position, const CPoint* delta, CPoint* out,
                                                      unsigned int threshold);   // threshold: squared pixels
    void                    SetScreenToolTip(CToolTipOption option, const CJString& text, int x, int y);
    void                    SetScreenToolTip(CToolTipOption option, unsigned int keyIndex, const CJString& text,
                                             int x, int y, unsigned int keyLength);
    void                    RequestMouseAutoRepeats(unsigned long delay, unsigned long interval);  // ms; 0: keyboard's
    bool                    ThisButtonHadAnAutoRepeat();
    static CSequence*       GetStandardCursor(CMouseCursorType type);   // unbound: the normal cursor
    static void             SetStandardCursor(CMouseCursorType type, const char* sequenceName,
                                              CSequenceList* list);     // null list: the default list

    // ---- Drawing and scrolling (JWindow_Drawing.cpp) -------------------------------------------------
    void                    DrawChildren(COffsetClippedProxyFrame* frame, bool alwaysOnTop);
    void                    SetupOffsetAndClipForDrawingThisWindow(COffsetClippedProxyFrame* frame);
    // Tiles the current background over dest (own coordinates), the pattern
    // taken from source, whatever the depths of the picture and the surface;
    // without a background picture dest is filled with the background colour
    // when fillWhenNone, else left as it is.
    void                    TileCurrentBackground(COffsetClippedProxyFrame* frame, const CRect& source,
                                                  const CRect& dest, bool fillWhenNone);
    bool                    DeflateClipRect(int dx, int dy, CRect* out, COffsetClippedProxyFrame* frame);
    int                     GetWindowDrawOrder() const          { return 0; }
    int32_t                 GetScrollX() const                  { return m_pScrollData ? m_pScrollData->m_ScrollX : 0; }
    int32_t                 GetScrollY() const                  { return m_pScrollData ? m_pScrollData->m_ScrollY : 0; }
    bool                    GetAutoScrollBarsEnabled() const;
    CJScrollBar*            GetVerticalScrollBar() const;       // null without one
    CJScrollBar*            GetHorizontalScrollBar() const;
    void                    SetScrollOffset(int x, int y);
    void                    SetXScrollOffset(int x);
    void                    SetYScrollOffset(int y);
    void                    AddScrollOffset(int dx, int dy);
    void                    ScrollIntoView(int x, int y);
    void                    ScrollIntoView(const CPoint* point);
    void                    ScrollIntoView(const CRect* rect);
    void                    SetVirtualSize(int width, int height);
    void                    SetAutoScrollBarsEnabled(bool enabled);
    CScrollableWindowData*  GetScrollData() const               { return m_pScrollData; }   // may be null
    CScrollableWindowData*  ObtainScrollData();                 // made zeroed when missing
    void                    ReleaseScrollDataIfUnused();        // freed when every field is zero
    // Batch mode (BatchDraw.cpp): drawn into a recording, played back in full only when it changed.
    void                    SetUseBatchModeDraw(bool on);       // makes or deletes the manager
    CBatchDrawManager*      GetBatchDrawManager() const         { return m_pBatchDrawManager; }
    static void             FlushAllCachedWindows();    // every batched window draws in full next frame

    // ---- Class-wide state ---------------------------------------------------------------------------
    static CFont*           pGlobalSystemFont;          // the font of new windows
    static CSkinTheme*      s_DefaultSkinTheme;         // for windows without a parent theme; not owned
    static CFrameList*      s_pFrameListWithUIElements;
    static CFrameList*      s_pFrameListWithUITextures;
    static bool             ShowFocusRect;              // Tab sets it, every press clears it
    static int8_t           s_SpacePixelsAroundText;    // -1: not yet set
    static CSequence*       StandardMouseCursor[kStandardCursorCount];
    static const char*      INIFileName;                // saved positions: "./Brixelon Editor.ini"
    static CControlConfiguration* m_pConfigControl;
    static uint32_t         m_ConfigControlPauseAction;
    static uint32_t         m_ConfigControlPrimaryAction;

    static void             SetFrameLists(CFrameList* elements, CFrameList* textures);
    static void             SetupConfigControl(CControlConfiguration* configuration, uint32_t pauseAction,
                                               uint32_t primaryAction);
    static void             ResetSharedLooksForTests();     // the first window sets the textures up again

protected:
    // The hot-key fields as SetTitle leaves them; index 255: none.
    void                    SetHotKeyFields(uint32_t index, uint32_t length, int key);

    CRect                   m_Pos;                      // in the parent's scrolled coordinates
    CRect                   m_VisibleScreenRect;        // clipped to the parent's; all 0 when nothing shows
    CRect                   m_ScreenRect;               // unclipped
    int32_t                 m_VirtualWidth;
    int32_t                 m_VirtualHeight;
    CRect                   m_ClipRect;                 // the visible rectangle in own scrolled coordinates
    uint32_t                m_ChildFlags;               // ORed into every add and placement here
    CSkinTheme*             m_pSkinTheme;               // not owned
    CJString                m_Title;                    // hot-key ampersands removed
    CJString                m_PositionSection;          // saved at destruction when set
    bool                    m_HasPositionSection;
    uint32_t                m_PositionFlag;             // with the size
    uint8_t                 m_HotKeyIndex;              // 255: none
    uint8_t                 m_HotKeyLength;
    int8_t                  m_HotKey;                   // upper case; 0: none
    bool                    m_Active;
    bool                    m_Targetable;
    uint32_t                m_ToolTipWithChildren;
    bool                    m_HotKeyActsOnItself;
    bool                    m_Visible;
    bool                    m_Enabled;
    bool                    m_MouseMovesWhenDisabled;
    bool                    m_AlwaysFramed;
    bool                    m_Modal;
    uint32_t                m_TransparentBackground;
    uint32_t                m_AlwaysOnTop;
    bool                    m_FirstDrawn;
    uint8_t                 m_CapturedButtons;          // bit n: button n
    float                   m_Opacity;
    int32_t                 m_DragStartX;
    int32_t                 m_DragStartY;
    uint32_t                m_DragDistance;             // largest squared distance so far
    int8_t                  m_Margin;                   // pixels
    int8_t                  m_Spacing;
    uint8_t                 m_SpaceAroundText;
    uint32_t                m_TitleAmpersands;
    CFont*                  m_pFont;                    // not owned
    CColor                  m_BackgroundColor;
    CColor                  m_ForegroundColor;
    CColor                  m_HighlightColor;
    CColor                  m_ShadowColor;
    CColor                  m_SelectColor;
    CColor                  m_HasFocusColor;
    CJWindow*               m_pParent;
    CJWindow*               m_pFirstChild;
    CJWindow*               m_pLastChild;
    CJWindow*               m_pNextSibling;
    CJWindow*               m_pPrevSibling;
    uint32_t                m_MarkedForClose;
    CScrollableWindowData*  m_pScrollData;              // owned; null while every field would be 0
    CBatchDrawManager*      m_pBatchDrawManager = nullptr;  // owned; null unless batched

private:
    void                    CommonConstructor(const CJWindow* parent, const CJString* title);
    static void             SetUpSharedLooks();         // once, by the first window
    void                    PlaceAtMouse(int x, int y); // the pop-up rule

    bool                    m_PendingFree;              // destroyed, waiting for the outermost scope
    CJWindow*               m_pNextPendingFree;

    static int              s_DeferredFreeDepth;
    static CJWindow*        s_pFirstPendingFree;
    static CWindowGoneHook  s_pWindowGoneHook;
    static bool             s_SharedLooksSetUp;
};

// The bevel of the toolkit along the inside of a rectangle: width = the font's
// height without descenders / 5; sides 1 left, 2 top, 4 right, 8 bottom.
void Box3DShade(CFont* font, COffsetClippedProxyFrame* frame, const CRect* rect, const CColor& color1,
                const CColor& color2, CBox3DShadeDirection direction, unsigned int sides, CShadeIntensity intensity);

// The tiler for a texture onto a surface: the power-of-two one where it serves
// the pair of depths, else the one for any size and any pair (textures are
// kept at the game's picture depth, which need not be the screen's).
const CBlitType* WindowTextureTiler(const CFrameInterface* texture, CFrameInterface* surface);

// The user-interface textures (null when missing), the translucent shading
// colours and, for 8-bit screens, the palette fade tables; set up by the first
// window constructed.
extern CFrame*  g_pBackgroundTextureFrame;
extern CFrame*  g_pTitleBackgroundTextureFrame;
extern CFrame*  g_pInactiveBackgroundTextureFrame;         // the active one when missing
extern CFrame*  g_pInactiveTitleBackgroundTextureFrame;
extern CColor   BrightenColor;                              // white, alpha 24
extern CColor   ExtraBrightenColor;                         // white, alpha 48
extern CColor   DarkenColor;                                // black, alpha 128
extern CColor   ExtraDarkenColor;                           // black, alpha 160
extern CPalette ExtraDarkenTable;
extern CPalette DarkenTable;
extern CPalette BrightenTable;
extern CPalette ExtraBrightenTable;
