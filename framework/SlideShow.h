#pragma once
// Still images shown full screen one after another outside the game loop:
// each is centred, faded in, held for at least a minimum time (a key press or
// a new mouse click cuts it short) and faded out when the next one comes or
// the show ends. It draws straight to the screen and pumps the system events
// itself while it waits, so it works before the game loop runs: the start-up
// splash screens, the company logo and the completed-game screen use it.
// Texts and pictures can be laid over an image first.

#include <cstdint>

#include "foundation/Point.h"

class CBlitType;
class CFrame;
class CFrameOverlayOptions;
class CTextSubstitutionList;

// The image being shown, with whether the reference owns it.
class CFrameReference {
public:
                            CFrameReference(CFrame* frame, bool owned) : m_pFrame(frame), m_Owned(owned) {}
                            ~CFrameReference();         // deletes an owned image
                            CFrameReference(const CFrameReference&) = delete;
    CFrameReference&        operator=(const CFrameReference&) = delete;

    CFrame*                 GetFrame() const            { return m_pFrame; }
    bool                    IsOwned() const             { return m_Owned != 0; }

private:
    CFrame*                 m_pFrame;
    uint32_t                m_Owned;
};

class CSlideShow {
public:
                            CSlideShow();
                            ~CSlideShow();              // frees the current image without a fade
                            CSlideShow(const CSlideShow&) = delete;
    CSlideShow&             operator=(const CSlideShow&) = delete;

    // Showing fades the current image out first. An image that is missing or
    // has no pixels is not shown and leaves the current one up.
    void                    Show(CFrameReference* reference, const CFrameOverlayOptions* overlay,
                                 CTextSubstitutionList* substitutions);     // takes the reference
    void                    Show(CFrame* image, const CFrameOverlayOptions* overlay,
                                 CTextSubstitutionList* substitutions);     // not owned
    bool                    Show24BitFrame(const char* folder, const char* name,
                                           const CFrameOverlayOptions* overlay);  // false: not loaded, nothing shown
    void                    ShowAllImagesInFolder(const char* text);    // frame-list items whose name holds text
    void                    FadeOutLast();              // waits out the minimum time, fades out, frees
    void                    WaitForMinElapsTime();

    CFrame*                 GetCurrentFrame() const;    // null when nothing is shown
    void                    Draw(CFrame* target);       // erased, the image centred
    void                    DrawToScreenAndFlip();      // on every page of the screen; counts a drawn frame

    float                   GetMinimumDisplayTime() const   { return m_MinimumDisplayTime; }
    void                    SetMinimumDisplayTime(float seconds) { m_MinimumDisplayTime = seconds; }
    void                    SetFadeToGamePalette(bool on)   { m_FadeToGamePalette = on; }
    uint32_t                GetShownTick() const        { return m_ShownTick; }
    // Seconds every slide show so far spent waiting out display times and
    // fading, on the performance counter: what a timing of the start-up
    // leaves out of its own work.
    static double           GetSecondsWaitedAndFaded()  { return sm_SecondsWaitedAndFaded; }
    const CRect&            GetDestinationRect() const  { return m_DestinationRect; }

private:
    // Times the outermost wait or fade under way into sm_SecondsWaitedAndFaded.
    class CWaitTimer {
    public:
                            CWaitTimer();
                            ~CWaitTimer();
    private:
        int64_t             m_Start;
    };

    void                    FadeIn();
    void                    ReleaseCurrent();

    static double           sm_SecondsWaitedAndFaded;
    static uint32_t         sm_WaitDepth;

    uint32_t                m_ShownTick;                // tick at which the last wait ended; 0: nothing shown yet
    float                   m_MinimumDisplayTime;       // seconds
    CRect                   m_SourceRect;               // relative to the image's hot spot
    CRect                   m_DestinationRect;          // on the screen
    CBlitType*              m_pBlitType;                // BlitNormal once something was drawn
    CFrameReference*        m_pCurrent;                 // owned
    uint32_t                m_FadeToGamePalette;        // palette images fade in to the game palette
};

// Shows image (not owned) with a fade-in to the game palette and leaves it on
// the screen without a fade-out; the game's next drawing replaces it.
void                        ShowImage(CFrame* image);
