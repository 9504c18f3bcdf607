#pragma once
// The game object, as far as it is built: the game buffer the whole screen is
// drawn into, the background composite the buffer erases from, and the frame
// drawn from them each turn with the demo recorder told where each frame
// begins and ends (a demo being played back draws its recorded frame in place
// of the playfield's).

#include <cstdint>

#include "drawing/DirtyRectFrame.h"
#include "foundation/Point.h"
#include "framework/GameBase.h"
#include "images/Frame.h"

class CFile;

class CBrixelon : public CGameBase {
public:
                        CBrixelon();                    // the game's loop constants; pBrixelonTheGame
                        ~CBrixelon() override;

    void                Draw() override;                // one frame into the game buffer, then the engine's
    void                ChangedResolution() override;   // the buffers at the screen's size, all dirty

    // The background composite: rebuilt on the next draw where invalidated.
    void                InvalidateWholeBackground();
    void                InvalidatePartOfBackground(const CRect* rect);  // grows the invalid rectangle
    void                MakeBackgroundCompositeFrame(); // the invalid rectangle, then none
    const CRect&        GetInvalidBackground() const    { return m_InvalidBackground; }

    CDirtyRectFrame*    GetpGameBufferFrame()           { return &m_GameBuffer; }
    CFrame*             GetBackgroundCompositeFrame()   { return &m_BackgroundComposite; }
    void                SetBufferSize(uint32_t width, uint32_t height);  // both buffers, all dirty
    uint32_t            GetBackgroundDetailLevel() const;   // 0 none, 1 still, 2 animated
    // A demo from the file is drawn into the game buffer, from the next frame on.
    void                StartDemoPlayback(CFile* file);

    double              GetSimulationRunningTime() const override   { return GetSimulatedTime(); }
    double              GetTotalPlayingTime() const override        { return GetSimulatedTime(); }
    bool                CurrentlyReadingOrWritingSaveGame() const override { return false; }
    bool                IsMainMenuVisible() const override          { return false; }

private:
    CDirtyRectFrame     m_GameBuffer;
    CFrame              m_BackgroundComposite;
    CRect               m_InvalidBackground;            // empty: all four 0
};

extern CBrixelon*       pBrixelonTheGame;               // the game object as the game's own; null until it exists
