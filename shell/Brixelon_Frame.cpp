// CBrixelon: start-up data loading, the step and the frame. Whatever does not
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

bool IsEmpty(const CRect& rect) {
    return rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0;
}

// A font of the list by name; a missing one is the list's first, as any missing item.
CFont* FontNamed(const char* name) {
    if (!FontList.GetNumItems())
        return nullptr;
    const int found = FontList.Find(name);
    return FontList.GetObject(found >= 0 ? uint32_t(found) : 0u);
}

} // namespace

// ---------------------------------------------------------------------------
// Data loading

void CBrixelon::LoadGameData(CSlideShow* splash) {
    CGameBase::LoadGameData(splash);
    // The windows' own textures, at the game's depth (dithered unless the game is at 8 bits).
    CFrameFilter depth;
    depth.Add(CFrame::GetDefaultGraphicBitDepth() == 8 ? CFrameFilter::kChangeBitDepth
                                                        : CFrameFilter::kChangeBitDepthDither);
    UiTextureFrameList.SetStartingFrameFilter(&depth);
    UiTextureFrameList.BuildObjectList("User Interface Textures", "Interface/Textures", 0);
    if (splash) {
        const int frame = DefaultFrameList.Find("Splash");
        const int overlay = FrameOverlayOptionsList.Find("Splash");
        if (frame >= 0)
            splash->Show(DefaultFrameList.GetObject(uint32_t(frame)),
                         overlay >= 0 ? FrameOverlayOptionsList.GetObject(uint32_t(overlay)) : nullptr, nullptr);
    }
    LoadObjectLists();
    m_DataLoaded = true;

    CScreenFrame* screen = CScreenFrame::Instance();
    const uint32_t width = screen->GetWidth() ? screen->GetWidth() : kDefaultWidth;
    const uint32_t height = screen->GetHeight() ? screen->GetHeight() : kDefaultHeight;
    SetBufferSize(width, height);
    m_pGameBuffer->SetNumBuffers(screen->GetBackBufferCount() + 1);
    m_pGameBuffer->SetAllBuffersDirty();

    InitializeJWindowingServices(m_pGameBuffer, &DefaultFrameList, &UiTextureFrameList,
                                 FontNamed("OCR Monospaced Numbers"), FontNamed("Small Blue"));
    CreatePlayerControls();
    // Every window takes the game's skin theme; without it, the list's first.
    if (m_SkinThemes.GetNumItems()) {
        const int theme = m_SkinThemes.Find("Brixelon");
        CJWindow::s_DefaultSkinTheme = m_SkinThemes.GetObject(theme >= 0 ? uint32_t(theme) : 0u);
        if (CJWindow* root = GetRootJWindow())
            root->SetSkinTheme(CJWindow::s_DefaultSkinTheme);
    }
    // The statistics are read while the splash is still up.
    CStats::Instance();

    if (splash) {
        splash->FadeOutLast();
        delete splash;
    }
    if (screen->GetWidth() && screen->GetHeight()) {
        screen->CLS();
        screen->DoGammaFadeUp(kFadeUpSeconds, CScreenFrame::kFadeByUpdate);
    }
    CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
    RegisterBrixelonCheatCodes();
    if (!m_pAdvertisement)
        m_pAdvertisement = new CScoreboardAdvertisement;
}

// Every object-file list of the game by list name and folder, in the order
// the game reads them.
void CBrixelon::LoadObjectLists() {
    CPowerUpTypeArray::Instance().BuildObjectList("PowerUp", "Resources/Power Ups", 0);
    CPowerUpTypeArray::Instance().AddLegacyNames();
    CBrickStyleSheetArray::Instance().BuildObjectList("BrickStyleSheet", "Resources/Brick Style Sheets", 0);
    CBrickStyleSheetArray::Instance().AddLegacyNames();
    DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
    BrickInfoList.BuildObjectList("Brick Info", "Resources", 0);
    CBackgroundDefinitionList::Instance().BuildObjectList("Background Definition", "Resources", 0);
    CRoundList::Instance().BuildObjectList("Rounds", "Resources", 0);
    m_SkinThemes.BuildObjectList("Skin Themes", "Resources", 0);
    m_RoundSets.BuildObjectList("Round Sets", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList("Particle Generators", "Resources/Particles", 0);
    CTutorialArray::Instance().BuildObjectList("Tutorial", "Resources", 0);
}

void CBrixelon::CreatePlayerControls() {
    for (unsigned int player = 0; player < kPlayers; ++player)
        if (!m_pControls[player])
            m_pControls[player] = CreateABrixelonConfigControl(player);
}

// Every item let go, in the reverse order of loading.
void CBrixelon::FreeGameData() {
    // The default theme is an item of the game's theme list.
    CJWindow::s_DefaultSkinTheme = nullptr;
    CTutorialArray::Instance().UnloadAllItems();
    CGeneralObjectArray::Instance().UnloadAllItems();     // the brick layers hold sequences
    m_RoundSets.UnloadAllItems();
    m_SkinThemes.UnloadAllItems();
    CRoundList::Instance().UnloadAllItems();
    CBackgroundDefinitionList::Instance().UnloadAllItems();
    BrickInfoList.UnloadAllItems();
    CBrickStyleSheetArray::Instance().UnloadAllItems();
    CPowerUpTypeArray::Instance().UnloadAllItems();
    ParticleGeneratorInfoList.UnloadAllItems();
    DefaultSequenceList.DeleteAll();
    FrameOverlayOptionsList.UnloadAllItems();
    FontList.UnloadAllItems();
    UiTextureFrameList.UnloadAllItems();
    DefaultFrameList.UnloadAllItems();
}

// ---------------------------------------------------------------------------
// The step

void CBrixelon::Update(float seconds) {
    for (CControlConfiguration* controls : m_pControls)
        if (controls) {
            controls->UpdateAutoReconnectJoystick();
            controls->Update(false, false);
        }
    CGameBase::Update(seconds);
    if (m_pPlayfield && m_Mode != kModeLimbo)
        m_pPlayfield->Update(seconds);
    if (m_pMessageBoard)
        m_pMessageBoard->Update(seconds);
    if (m_pAdvertisement)
        m_pAdvertisement->Update(seconds);
}

// ---------------------------------------------------------------------------
// Buffers and the frame

void CBrixelon::SetBufferSize(uint32_t width, uint32_t height) {
    m_pGameBuffer->Initialize(width, height, kDepth);
    m_pBackgroundComposite->Initialize(width, height, kDepth);
    m_pGameBuffer->SetEraseFrame(m_pBackgroundComposite);
    m_pGameBuffer->SetAllBuffersDirty();
    InvalidateWholeBackground();
}

void CBrixelon::ChangedResolution() {
    CScreenFrame* screen = CScreenFrame::Instance();
    if (screen->GetWidth() && screen->GetHeight())
        SetBufferSize(screen->GetWidth(), screen->GetHeight());
}

void CBrixelon::InvalidateWholeBackground() {
    if (!m_pBackgroundComposite)
        return;
    const CRect whole(0, 0, int32_t(m_pBackgroundComposite->GetWidth()), int32_t(m_pBackgroundComposite->GetHeight()));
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
    if (!m_pGameBuffer->GetEraseFrame())
        m_pGameBuffer->SetEraseFrame(m_pBackgroundComposite);
    CRect invalid = m_InvalidBackground;
    CClippedProxyFrame clipped;
    clipped.SetTarget(m_pBackgroundComposite, &invalid);
    clipped.FillBox(&invalid, CColor(0, 0, 0, 255));
    if (playfield)
        playfield->MakeBackgroundCompositeFrame(&clipped, GetBackgroundDetailLevel());
    m_pGameBuffer->EraseFrameOrColorChanged(&invalid);
    m_InvalidBackground = CRect(0, 0, 0, 0);
}

void CBrixelon::StartDemoPlayback(CFile* file) {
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
    MakeBackgroundCompositeFrame();
    buffer.Erase();
    SetStartDrawMark();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->MarkBeginingOfFrame();                    // a demo draws its recorded frame here
    CPlayfield* playfield = CPlayfield::Instance();
    CDavUVidoza* board = CDavUVidoza::Instance();
    if (recorder->IsPlayingBack()) {
        if (board)
            board->Draw(&buffer);
    } else if (playfield) {
        playfield->DrawBottom(&buffer, GetBackgroundDetailLevel());
        if (playfield->GetShowScoreboard() && board)
            board->Draw(&buffer);
        playfield->DrawTop(&buffer);
    }
    recorder->MarkEndOfFrame();
    DrawJWindows();

    CScreenFrame* screen = CScreenFrame::Instance();
    const bool onScreen = screen->GetWidth() != 0 && screen->GetHeight() != 0;
    if (onScreen) {
        screen->LockBits();
        buffer.DrawDirtyRects(screen, &BlitNormal);
        screen->UnlockBits();
    }
    CGameBase::Draw();
    if (onScreen)
        buffer.SwitchBuffers();
}
