// CBrixelon: the frame. Whatever does not move lives in the background
// composite, which the game buffer erases its dirty areas from; each frame
// then lays the playfield (or the demo being played back) over it and copies
// only the changed rectangles to the screen.

#include "shell/Brixelon.h"

#include "drawing/BlitTypes.h"
#include "drawing/ProxyFrame.h"
#include "drawing/ScreenFrame.h"
#include "images/Color.h"
#include "playfield/DavUVidoza.h"
#include "playfield/DemoRecorder.h"
#include "playfield/Playfield.h"
#include "shell/BackgroundDetail.h"

CBrixelon* pBrixelonTheGame = nullptr;

namespace {

const float kStep = 1.0f / 60.0f;               // the minimum interval and the fixed step
const float kCatchUp = 1.0f / 12.0f;
const uint32_t kDefaultWidth = 800;
const uint32_t kDefaultHeight = 600;
const uint32_t kDepth = 32;

bool IsEmpty(const CRect& rect) {
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

} // namespace

CBrixelon::CBrixelon() : CGameBase(kStep, kStep, kCatchUp, nullptr, nullptr, nullptr), m_InvalidBackground(0, 0, 0, 0) {
    pBrixelonTheGame = this;
    ReadBackgroundDetailLevel();
    SetBufferSize(kDefaultWidth, kDefaultHeight);
}

CBrixelon::~CBrixelon() {
    if (pBrixelonTheGame == this)
        pBrixelonTheGame = nullptr;
}

void CBrixelon::SetBufferSize(uint32_t width, uint32_t height) {
    m_GameBuffer.Initialize(width, height, kDepth);
    m_BackgroundComposite.Initialize(width, height, kDepth);
    m_GameBuffer.SetEraseFrame(&m_BackgroundComposite);
    m_GameBuffer.SetAllBuffersDirty();
    InvalidateWholeBackground();
}

void CBrixelon::ChangedResolution() {
    CScreenFrame* screen = CScreenFrame::Instance();
    if (screen->GetWidth() && screen->GetHeight())
        SetBufferSize(screen->GetWidth(), screen->GetHeight());
}

uint32_t CBrixelon::GetBackgroundDetailLevel() const {
    return ::GetBackgroundDetailLevel();
}

void CBrixelon::InvalidateWholeBackground() {
    const CRect whole(0, 0, int32_t(m_BackgroundComposite.GetWidth()), int32_t(m_BackgroundComposite.GetHeight()));
    InvalidatePartOfBackground(&whole);
}

void CBrixelon::InvalidatePartOfBackground(const CRect* rect) {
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
    if (m_InvalidBackground.left == m_InvalidBackground.right)
        return;
    if (!m_GameBuffer.GetEraseFrame())
        m_GameBuffer.SetEraseFrame(&m_BackgroundComposite);
    CRect invalid = m_InvalidBackground;
    CClippedProxyFrame clipped;
    clipped.SetTarget(&m_BackgroundComposite, &invalid);
    clipped.FillBox(&invalid, CColor(0, 0, 0, 255));
    if (playfield)
        playfield->MakeBackgroundCompositeFrame(&clipped, GetBackgroundDetailLevel());
    m_GameBuffer.EraseFrameOrColorChanged(&invalid);
    m_InvalidBackground = CRect(0, 0, 0, 0);
}

void CBrixelon::StartDemoPlayback(CFile* file) {
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->DestryAllSprites();
    CDemoRecorder::Instance()->StartPlaybackOntoBuffer(&m_GameBuffer, file);
}

void CBrixelon::Draw() {
    // One record of changes per page the screen shows in turn: its back buffers
    // and the page on show. New records start clean, so every page gets the
    // whole picture once.
    const uint32_t pages = CScreenFrame::Instance()->GetBackBufferCount() + 1;
    if (m_GameBuffer.GetNumBuffers() != pages) {
        m_GameBuffer.SetNumBuffers(pages);
        m_GameBuffer.SetAllBuffersDirty();
    }
    MakeBackgroundCompositeFrame();
    m_GameBuffer.Erase();
    SetStartDrawMark();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->MarkBeginingOfFrame();                    // a demo draws its recorded frame here
    CPlayfield* playfield = CPlayfield::Instance();
    CDavUVidoza* board = CDavUVidoza::Instance();
    if (recorder->IsPlayingBack()) {
        if (board)
            board->Draw(&m_GameBuffer);
    } else if (playfield) {
        playfield->DrawBottom(&m_GameBuffer, GetBackgroundDetailLevel());
        if (playfield->GetShowScoreboard() && board)
            board->Draw(&m_GameBuffer);
        playfield->DrawTop(&m_GameBuffer);
    }
    recorder->MarkEndOfFrame();
    DrawJWindows();

    CScreenFrame* screen = CScreenFrame::Instance();
    const bool onScreen = screen->GetWidth() != 0 && screen->GetHeight() != 0;
    if (onScreen) {
        screen->LockBits();
        m_GameBuffer.DrawDirtyRects(screen, &BlitNormal);
        screen->UnlockBits();
    }
    CGameBase::Draw();
    if (onScreen)
        m_GameBuffer.SwitchBuffers();
}
