#pragma once
// The one screen of the system, reached through Instance(): a frame whose
// pixels are SDL's software video surface while the surface is locked. It opens
// the video mode (800 x 600, full screen or in a window), keeps the rectangles
// drawn since the last presentation and presents only those, fades the picture
// to and from black and applies the user's brightness by drawing BlitNormal
// blits through brightness-corrected blit types, and runs palette fades.

#include <cstdint>

#include "images/Frame.h"

class CBlitType;

class CScreenFrame : public CFrame {
    DECLARE_CLASS_INFO(CScreenFrame)
public:
    enum CFadeControl : uint32_t {
        kFadeByUpdate   = 0,                            // Update runs the fade
        kFadeBlocking   = 1                             // the call redraws until the fade is over
    };
    enum : uint32_t {
        kFadingUp       = 0,
        kFadingDown     = 1,
        kNoFade         = 2
    };
    enum CPresentation : uint32_t {                     // what the last Flip sent to the display
        kPresentedNothing   = 0,
        kPresentedRects     = 1,
        kPresentedWhole     = 2
    };
    static const uint32_t   kMaxDirtyRects = 100;

    static CScreenFrame*    Instance();                 // made on first use, destroyed at exit
    static bool             IsInitialized();            // true once a video mode has been set up
                            ~CScreenFrame() override;

    using CFrame::Blit;
    using CFrame::Erase;
    using CFrame::FillBox;
    using CFrame::Line;
    using CFrame::LineFloat;
    using CFrame::TransBox;
    using CFrame::SetPalette;
    using CFrameInterface::Box;

    // Video mode.
    bool                    SetFullScreen(bool fullScreen); // 800 x 600; deeper depths fall back; false when none opens
    bool                    GetFullScreen() const       { return m_FullScreen != 0; }
    bool                    IsFullScreen() const        { return m_FullScreen != 0; }
    bool                    SetResolution(uint32_t* width, uint32_t* height, uint32_t* depth, uint32_t bitsPerPixel);
    bool                    GetResolution(uint32_t* width, uint32_t* height, uint32_t* depth);  // from the mode list
    bool                    ChangingResolution() const  { return false; }
    uint32_t                GetModeCount() const        { return m_ModeCount; }
    uint32_t                GetBackBufferCount() const  { return m_BackBufferCount; }
    bool                    IsInVideoMemory() const     { return m_InVideoMemory != 0; }
    bool                    Is565() const               { return m_Is565 != 0; }
    void                    SetPageCount(uint32_t pages) { m_PageCount = pages; }   // pages CLS clears
    uint32_t                GetPageCount() const        { return m_PageCount; }

    // The surface. Locks do not nest: one unlock ends any number of locks.
    void                    LockBits();
    void                    UnlockBits();
    bool                    IsLocked() const;
    class CScopedLock;                                  // locked for a scope, unless the caller holds the lock
    void                    LockSystemSurface()         {}
    void                    UnlockSystemSurface()       {}
    void                    FlushToHardware()           {}
    void                    SetOriginalPalette()        {}
    uint32_t                GetTimeTest() const;        // the millisecond clock of palette fades

    // Drawing. Blits and fills record their rectangle for the next Flip; the
    // other primitives only draw.
    int                     Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                                 const CBlitType* blitType) override;
    void                    Erase() override;
    void                    Erase(const CRect* rect) override;          // opaque black
    void                    Fill(const CColor& colour) override;
    void                    FillBox(const CRect* rect, const CColor& colour) override;  // rect not null
    void                    Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& colour) override;
    void                    LineFloat(float x1, float y1, float x2, float y2, const CColor& colour, float width) override;
    uint32_t                PPoint(int32_t x, int32_t y) const override;
    uint32_t                PPoint(int32_t x, int32_t y, CColor* out) const override;
    void                    PSet(int32_t x, int32_t y, const CColor& colour) override;
    void                    TransBox(const CRect* rect, CPalette* lookup) override;
    virtual void            Box(const CRect* rect, const CColor& colour);
    virtual void            Box3DShade(const CRect* rect, const CColor& light, const CColor& dark);

    // Presentation.
    bool                    Flip();                     // the recorded rectangles, or the whole surface past 99
    void                    CLS();                      // each page black, then Flip
    static uint32_t         GetDirtyRectCount();
    static bool             GetDirtyRect(uint32_t i, CRect* out);  // in list order, sorted by top
    static CPresentation    GetLastPresentation();
    static uint32_t         GetLastPresentedRectCount();

    // Brightness and fades.
    void                    SetGammaCorrection(float brightness);   // below 0 stores 0
    float                   GetGammaCorrection() const  { return m_Brightness; }
    float                   GetScreenTotalGamma() const { return m_Brightness * m_FadeFactor; }
    float                   GetFadeFactor() const       { return m_FadeFactor; }
    void                    SetFadeFactor(float factor) { m_FadeFactor = factor; }    // drawing meanwhile; the fade goes on
    uint32_t                GetFadeMode() const         { return m_FadeMode; }
    float                   GetHoldTime() const         { return m_HoldTime; }
    bool                    IsGammaFading() const       { return m_FadeMode != kNoFade; }
    void                    DoGammaFadeDown(float seconds, float holdSeconds, CFadeControl control);
    void                    DoGammaFadeUp(float seconds, CFadeControl control);
    void                    Update(float seconds);
    // The blit type a BlitNormal blit runs with at the current brightness and
    // fade; any other type is kept.
    const CBlitType*        GetSubstituteBlitType(const CBlitType* blitType);

    // Palettes.
    void                    SetPalette(CPalette* palette, bool allEntries);
    void                    FadeToPalette(CFrame* picture, CRect* sourceRect, CRect* destRect, CBlitType* blitType,
                                          CPalette* target, uint32_t milliseconds, bool allEntries);
    void                    FadeToBlack(CFrame* picture, CRect* sourceRect, CRect* destRect, CBlitType* blitType,
                                        uint32_t milliseconds);
    static CPalette*        GetGammaPalette();

private:
    template <class T, bool Abstract> friend CObject* ClassInfoNew();
    template <class T, bool Abstract> friend CObject* ClassInfoArrayNew(unsigned count);
                            CScreenFrame();
                            CScreenFrame(const CScreenFrame&) = delete;
    CScreenFrame&           operator=(const CScreenFrame&) = delete;

    bool                    OpenMode(uint32_t depth);   // 800 x 600 at depth with the stored full-screen flag
    void                    ReDrawFrameUntilFadeIsDone();
    void                    DrawFadePicture(CFrame* picture, CRect* sourceRect, CRect* destRect,
                                            CBlitType* blitType);

    uint32_t                m_PageCount;
    uint32_t                m_BackBufferCount;
    uint32_t                m_ModeCount;
    uint32_t                m_InVideoMemory;
    uint32_t                m_Is565;
    float                   m_Brightness;
    uint32_t                m_FullScreen;
    uint32_t                m_FadeMode;
    float                   m_FadeFactor;
    float                   m_FadeDuration;
    float                   m_FadeTimeLeft;
    float                   m_HoldTime;
    uint32_t*               m_pSurfaceYTable;           // rows of the surface, lent to the frame while locked
};

// Runs drawing with the surface locked, unless the caller holds the lock (or
// names no screen).
class CScreenFrame::CScopedLock {
public:
    explicit                CScopedLock(CScreenFrame* screen)
                                : m_pScreen(screen), m_Locked(screen && !screen->IsLocked()) {
        if (m_Locked)
            m_pScreen->LockBits();
    }
                            ~CScopedLock() {
        if (m_Locked)
            m_pScreen->UnlockBits();
    }

private:
                            CScopedLock(const CScopedLock&) = delete;
    CScopedLock&            operator=(const CScopedLock&) = delete;

    CScreenFrame*           m_pScreen;
    bool                    m_Locked;
};

void        CScreenFrameSetInited();                    // marks the screen as set up
void        SetScreenWindowed(bool);                    // SetFullScreen(false) once the screen is set up
void        SetScreenFullScreen();                      // SetFullScreen(true) once the screen is set up
// Records a rectangle (right and bottom exclusive) for the next Flip, split
// around those already held so that no pixel is presented twice.
void        AddDirtyRect(const CRect* rect);

// The start-up video settings and the resolution operations offered to the
// game. The video options window (windows/VideoOptions.h) offers them again
// as its own statics.
class CVideoSettings {
public:
    static void             Init(uint32_t width, uint32_t height, uint32_t depth);  // settings, first mode, brightness
    static bool             SetResolution(uint32_t width, uint32_t height, uint32_t depth);  // ends the program on failure
    static void             ChangeResolution(uint32_t width, uint32_t height);
    static void             IncreaseResolution()        { ChangeResolution(800, 600); }
    static void             DecreaseResolution()        { ChangeResolution(640, 480); }
    static void             Force640x480();

    static uint32_t         DesiredBitDepth;            // the depth images are built for
};
