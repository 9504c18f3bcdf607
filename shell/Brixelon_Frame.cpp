// CBrixelon: the step and the frame. Whatever does not
// move lives in the background composite, which the game buffer erases its
// dirty areas from; each frame then lays the playfield (or the demo being
// played back) over it and copies only the changed rectangles to the screen.

#include "shell/Brixelon.h"

#include "backgrounds/BackgroundDefinitionList.h"
#include "bricks/BrickInfoList.h"
#include "bricks/BrickStyleSheetArray.h"
#include "bricks/RoundList.h"
#include "drawing/BlitTypes.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "drawing/ProxyFrame.h"
#include "drawing/ScreenFrame.h"
#include "framework/ControlConfiguration.h"
#include "framework/EventPump.h"
#include "framework/Keyboard.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SlideShow.h"
#include "images/Color.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/DavUVidoza.h"
#include "playfield/DemoRecorder.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/BackgroundDetail.h"
#include "shell/Cheats.h"
#include "shell/GameControls.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/Stats.h"
#include "shell/TutorialArray.h"
#include "windows/JWindow.h"

namespace {

const uint32_t kDefaultWidth = 800;
const uint32_t kDefaultHeight = 600;
const uint32_t kDepth = 32;
const float kFadeUpSeconds = 0.5f;

// All edges zero marks the "nothing invalid" state.
bool IsEmpty(const CRect& rect) {
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

} // namespace

// ---------------------------------------------------------------------------
// The step

void CBrixelon::Update(float seconds) {
    // Controls are read first, so this step's playfield update sees this step's input; empty slots
    // are skipped.
    for (CControlConfiguration* controls : m_pControls)
        if (controls) {
            controls->UpdateAutoReconnectJoystick();
            controls->Update(false, false);
        }
    CGameBase::Update(seconds);
    // The playfield steps in game and main-menu modes, but not in limbo.
    if (m_pPlayfield && m_Mode != kModeLimbo)
        m_pPlayfield->Update(seconds);
    // The board and the advertisement step in every mode.
    if (m_pMessageBoard)
        m_pMessageBoard->Update(seconds);
    if (m_pAdvertisement)
        m_pAdvertisement->Update(seconds);
}

// ---------------------------------------------------------------------------
// Buffers and the frame

void CBrixelon::SetBufferSize(uint32_t width, uint32_t height) {
    // Both frames are re-initialized, so the erase frame is re-pointed. All pages are dirtied and
    // the whole composite is invalidated for the next Draw.
    m_pGameBuffer->Initialize(width, height, kDepth);
    m_pBackgroundComposite->Initialize(width, height, kDepth);
    m_pGameBuffer->SetEraseFrame(m_pBackgroundComposite);
    m_pGameBuffer->SetAllBuffersDirty();
    InvalidateWholeBackground();
}

void CBrixelon::ChangedResolution() {
    CScreenFrame* screen = CScreenFrame::Instance();
    // A zero-sized screen keeps the old buffers. The page count is not set here; Draw matches it
    // on the next frame.
    if (screen->GetWidth() && screen->GetHeight())
        SetBufferSize(screen->GetWidth(), screen->GetHeight());
}

void CBrixelon::InvalidateWholeBackground() {
    if (!m_pBackgroundComposite)
        return;
    // The whole composite, from the origin to its width and height.
    const CRect whole(0, 0, int32_t(m_pBackgroundComposite->GetWidth()), int32_t(m_pBackgroundComposite->GetHeight()));
    InvalidatePartOfBackground(&whole);
}

void CBrixelon::InvalidatePartOfBackground(const CRect* rect) {
    // The first rectangle is stored as it is; later ones grow it to cover both, for example
    // (10,10,50,50) with (40,0,100,20) gives (10,0,100,50).
    if (IsEmpty(m_InvalidBackground)) {
        m_InvalidBackground = *rect;
        return;
    }
    CRect& r = m_InvalidBackground;
    r = CRect(rect->left < r.left ? rect->left : r.left, rect->top < r.top ? rect->top : r.top,
              rect->right > r.right ? rect->right : r.right, rect->bottom > r.bottom ? rect->bottom : r.bottom);
}

void CBrixelon::MakeBackgroundCompositeFrame() {
    CPlayfield* playfield = CPlayfield::Instance();
    // A theme applied since the last frame changes the whole picture.
    if (playfield && playfield->GetBackgroundNeedsRebuilding())
        InvalidateWholeBackground();
    // A zero-width rectangle, including the empty marker, means nothing to rebuild.
    if (m_InvalidBackground.left == m_InvalidBackground.right)
        return;
    // The erase frame is restored if it was cleared, so that Erase reads from the composite.
    if (!m_pGameBuffer->GetEraseFrame())
        m_pGameBuffer->SetEraseFrame(m_pBackgroundComposite);
    CRect invalid = m_InvalidBackground;
    CClippedProxyFrame clipped;
    clipped.SetTarget(m_pBackgroundComposite, &invalid);
    // Clipped to the invalid rectangle and first filled opaque black, so transparent layers do not
    // keep stale pixels.
    clipped.FillBox(&invalid, CColor(0, 0, 0, 255));
    if (playfield)
        playfield->MakeBackgroundCompositeFrame(&clipped, GetBackgroundDetailLevel());
    // The game buffer redraws the rebuilt area on every page, then the marker is reset.
    m_pGameBuffer->EraseFrameOrColorChanged(&invalid);
    m_InvalidBackground = CRect(0, 0, 0, 0);
}

void CBrixelon::StartDemoPlayback(CFile* file) {
    // Playfield sprites are removed so that none are left over the recorded frames.
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->DestryAllSprites();
    CDemoRecorder::Instance()->StartPlaybackOntoBuffer(m_pGameBuffer, file);
}

void CBrixelon::Draw() {
    // One record of changes per page the screen shows in turn: its back buffers
    // and the page on show. New records start clean, so every page gets the
    // whole picture once.
    CDirtyRectFrame& buffer = *m_pGameBuffer;
    const uint32_t pages = CScreenFrame::Instance()->GetBackBufferCount() + 1;
    if (buffer.GetNumBuffers() != pages) {
        buffer.SetNumBuffers(pages);
        buffer.SetAllBuffersDirty();
    }
    // The composite is rebuilt before Erase, so erased areas show the current background.
    MakeBackgroundCompositeFrame();
    buffer.Erase();
    SetStartDrawMark();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->MarkBeginingOfFrame();                    // a demo draws its recorded frame here
    CPlayfield* playfield = CPlayfield::Instance();
    CDavUVidoza* board = CDavUVidoza::Instance();
    // During playback the recorded frame is already in the buffer; only the board goes over it.
    if (recorder->IsPlayingBack()) {
        if (board)
            board->Draw(&buffer);
    } else if (playfield) {
        playfield->DrawBottom(&buffer, GetBackgroundDetailLevel());
        // The board is drawn between the playfield's bottom and top layers, only when the
        // scoreboard is shown.
        if (playfield->GetShowScoreboard() && board)
            board->Draw(&buffer);
        playfield->DrawTop(&buffer);
    }
    recorder->MarkEndOfFrame();
    DrawJWindows();

    CScreenFrame* screen = CScreenFrame::Instance();
    const bool onScreen = screen->GetWidth() != 0 && screen->GetHeight() != 0;
    // With a zero-sized screen nothing is copied and the pages are not switched.
    if (onScreen) {
        screen->LockBits();
        buffer.DrawDirtyRects(screen, &BlitNormal);
        screen->UnlockBits();
    }
    CGameBase::Draw();
    if (onScreen)
        buffer.SwitchBuffers();
}
