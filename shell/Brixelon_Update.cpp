// CBrixelon: the fixed step, the background music's mix, typed characters and
// their hot keys, screenshots and demos.

#include "shell/Brixelon.h"

#include "bricks/BrickLayout.h"
#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/LevelEditorHook.h"
#include "foundation/LocalizedText.h"
#include "foundation/Platform.h"
#include "framework/Command.h"
#include "framework/CommandQueue.h"
#include "framework/ControlConfiguration.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "images/ScreenShot.h"
#include "playfield/DavUVidoza.h"
#include "playfield/DemoRecorder.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/MainMenu.h"
#include "shell/PauseMenu.h"
#include "shell/ScoreboardAdvertisement.h"
#include "sound/MusicMixer.h"
#include "sound/SoundList.h"
#include "windows/ConfigControlWindow.h"
#include "windows/JWindow.h"
#include "windows/MessageBox.h"
#include "windows/OverlayText.h"

namespace {

const char kDemoFile[] = "Demo.Demo";
const char kTimeoutSound[] = "Timeout.wav";
const char kHotKeySound[] = "Score.wav";
const float kScreenshotBoardSeconds = 4.0f;
const float kDemoBoardSeconds = 999.0f;
const unsigned int kShootAction = 0;
const unsigned int kTimeoutAction = 1;

// Typed-key codes of the hot keys.
enum : unsigned int {
    kKeyF1 = 19, kKeyF7 = 21, kKeyF10 = 25, kKeyF11 = 26, kKeyEscape = 27, kKeyF6 = 28, kKeyF9 = 29,
    kKeyExclamation = 33, kKeyAt = 64, kKeyTilde = 126
};

CTranslatedJString ScreenshotSavedString("Screenshot saved");
CTranslatedJString RecordingDemoString("Recording Demo");
CTranslatedJString DemoModeString("Demo Mode");
CTranslatedJString PressAnyKeyString("Press any key to exit");

bool IsPlayingBackDemo() {
    return CDemoRecorder::Instance()->IsPlayingBack();
}

CDavUVidoza* Board() {
    return CDavUVidoza::Instance();
}

} // namespace

// ---------------------------------------------------------------------------
// The music

int MusicLevelFor(bool windowOpen, float ballSpeed, bool accessory, bool multiball) {
    const int mph = int(ballSpeed * kMphPerSpeedUnit);
    const bool slow = mph != 0 && mph < 70;
    const bool fast = mph != 0 && mph > 120;
    if (windowOpen)
        return CMusicMixerData::kAmbient;
    if (accessory || multiball || fast)
        return CMusicMixerData::kFullMix;
    return slow ? CMusicMixerData::kAmbient : CMusicMixerData::kMediumMix;
}

int CBrixelon::ChooseMusicLevel() const {
    CPlayfield* playfield = CPlayfield::Instance();
    bool accessory = false, multiball = false;
    float speed = 0.0f;
    if (playfield) {
        speed = playfield->GetLastBallSpeed();
        CSprite* ship = playfield->GetShipList() ? playfield->GetShipList()->GetFirst() : nullptr;
        if (ship && ship->GetFirstAI())
            accessory = static_cast<CPlayerAI*>(ship->GetFirstAI())->GetAccessory() != nullptr;
        multiball = playfield->GetBallList() && playfield->GetBallList()->GetNum() > 1;
    }
    return MusicLevelFor(WindowIsOpen(kAnyWindowOpen), speed, accessory, multiball);
}

void CBrixelon::SelectMusicTrack() {
    if (IsPlayingBackDemo())
        return;
    CMusicMixer::Instance()->SwitchToTrack(CMusicMixerData::CMixLevel(ChooseMusicLevel()));
}

// ---------------------------------------------------------------------------
// The step

namespace {

CTranslatedJString DamagedFileTitleString("Damaged File", "the title of the box telling of a player's file set aside");

} // namespace

// Messages pile up here, separated by a blank line, and the next Update shows them all in one box;
// each one also goes to the debug output as soon as it arrives.
void CBrixelon::ShowDamagedFileMessage(const CJString& text) {
    if (m_DamagedFileMessages.GetLen())
        m_DamagedFileMessages += "\n\n";
    m_DamagedFileMessages += text;
    HalOutputDebugString(text.GetCharPtr());
}

void CBrixelon::Update(float seconds) {
    SetStartUpdateMark();
    // The box needs a root window. Without one, the messages stay queued and are shown on a later
    // step.
    if (m_DamagedFileMessages.GetLen() && GetRootJWindow()) {
        CJWindow* root = GetRootJWindow();
        CJMessageBox* box = new CJMessageBox(root, &DamagedFileTitleString, &m_DamagedFileMessages, nullptr, nullptr,
                                             nullptr, false);
        root->OpenModalWindow(box, kWinPosCentered);
        // The text is emptied only after the box opens, so each batch is shown exactly once.
        m_DamagedFileMessages.Empty();
    }
    CCommandQueue::Instance()->Update(seconds);
    CMouse::Instance()->Update(seconds);
    // The state of the windows is read once, before the playfield steps. A window opened during
    // this step, such as the pause page, is seen on the next step.
    const bool windowOpen = WindowIsOpen(kAnyWindowOpen);
    for (CControlConfiguration* controls : m_pControls)
        if (controls) {
            controls->UpdateAutoReconnectJoystick();
            controls->Update(false, windowOpen);
        }
    if (m_pAdvertisement)
        m_pAdvertisement->Update(seconds);
    COverlayText::Instance()->Update(seconds);
    if (CDavUVidoza* board = Board())
        board->Update(seconds);

    CPlayfield* playfield = CPlayfield::Instance();
    if (m_Mode == kModeGame) {
        SelectMusicTrack();
        // The banner scrolls one unit per game step and wraps by its width. With width 100, offset
        // 101 becomes 1. The second check covers a width too small for one subtraction: with width
        // 0, offset 1 stays 1 and is then reset to 0.
        ++m_BannerOffset;
        if (m_BannerOffset > m_BannerWidth) {
            m_BannerOffset -= m_BannerWidth;
            if (m_BannerOffset > m_BannerWidth)
                m_BannerOffset = 0;
        }
        // Any window freezes the round; it resumes with its count-down once the last one closes.
        if (!windowOpen) {
            // The mouse is held inside the window only while play runs, and it is freed whenever
            // any window is open.
            CMouse::Instance()->LockToWindow();
            if (playfield)
                StepPlayfield(playfield, seconds);
        } else {
            CMouse::Instance()->UnlockFromWindow();
            if (playfield)
                playfield->StartCountdownToResume();
        }
        CControlConfiguration* player = m_pControls[0];
        // Both actions are bits of player one's controls. With no player one, neither is pressed.
        const bool timeout = player && player->GetBit(kTimeoutAction);
        const bool shoot = player && player->GetBit(kShootAction);
        // During playback, either action ends the demo. The keys are flushed first so that the
        // press does not also act on the game.
        if (IsPlayingBackDemo() && (timeout || shoot)) {
            CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
            StopPlayingDemo();
        }
        // Over an open page the press is the page's (Escape there is Continue).
        if (timeout && m_Mode == kModeGame && !windowOpen && !LevelEditorIsActive()) {
            // The press that paused is spent: the Escape it typed must not
            // reach the page it opened and close it again.
            CKeyboard::Instance()->ClearAsciiCharBuffer(kFlushNoPump);
            OpenPauseMenu();
        }
    } else if (m_Mode == kModeMainMenu) {
        // The menu's round plays behind the menu and whatever opens over it.
        if (playfield)
            StepPlayfield(playfield, seconds);
    }
    // The mixer is updated in every mode, after this step's track choice, and the base update
    // comes last.
    CMusicMixer::Instance()->Update(seconds);
    CGameBase::Update(seconds);
}

// Both the game mode and the menu mode step the round through here.
void CBrixelon::StepPlayfield(CPlayfield* playfield, float seconds) {
    playfield->Update(seconds);
}

// The sound plays first. Without a root window, only the sound happens.
void CBrixelon::OpenPauseMenu() {
    SoundList.Play(kTimeoutSound);
    if (CJWindow* root = GetRootJWindow())
        root->OpenWindow(new CBrixelonPauseMenu(root), kWinPosKeep);
}

// ---------------------------------------------------------------------------
// Typed characters

bool CBrixelon::CharTyped(unsigned int key) {
    // Every key reaches the power-up watcher first, before anything below can consume it.
    CPowerUpTypeArray::Instance().CheatCharTyped(key);
    CPlayfield* playfield = CPlayfield::Instance();
    // A key the playfield claims goes no further; the hot keys and CGameBase never see it.
    if (playfield && playfield->CharTyped(key))
        return true;
    // During playback, any key the playfield did not take ends the demo and is consumed.
    if (IsPlayingBackDemo()) {
        StopPlayingDemo();
        CKeyboard::Instance()->FlushKeys(kFlushNoPump);
        return true;
    }
    switch (key) {
    // Opens the control setup for player one, centered; this needs both a root window and player
    // one's controls.
    case kKeyF1:
        if (CJWindow* root = GetRootJWindow())
            if (m_pControls[0])
                root->OpenWindow(new CConfigControlWindow(root, m_pControls[0], true), kWinPosCentered);
        break;
    case kKeyF7:
    case kKeyF6:
        // When the switch to edit mode goes ahead, the key is consumed and the base class is
        // skipped.
        if (DoConfirmSwitchToEditMode())
            return true;
        break;
    case kKeyF10:
        // The %02d in the pattern numbers the file; F10 saves TGA and F11 saves JPEG.
        SaveScreenShot("Brixelon Screen Shot %02d.TGA", nullptr);
        SoundList.Play(kHotKeySound);
        break;
    case kKeyF11:
        SaveScreenShot("Brixelon Screen Shot %02d.jpg", nullptr);
        SoundList.Play(kHotKeySound);
        break;
    case kKeyEscape:
        // In the level editor Escape is the editor's own: it closes what is open, then leaves.
        if (m_Mode != kModeMainMenu && !LevelEditorIsActive())
            OpenPauseMenu();
        break;
    case kKeyF9:
        if (playfield && playfield->GetBrickLayout())
            playfield->GetBrickLayout()->CaptureThumbnail(true);
        SoundList.Play(kHotKeySound);
        break;
    case kKeyExclamation:
        ToggleDemoRecorder();
        break;
    case kKeyAt:
        if (!IsPlayingBackDemo())
            StartPlayingDemo();
        break;
    case kKeyTilde:
        // Switches the global blit mode. The frame-rate counters restart so the figure measures
        // only the new mode.
        UseFastBlitNoClip = !UseFastBlitNoClip;
        ResetFrameRateCounters();
        break;
    default:
        break;
    }
    // Every key not consumed above, including the hot keys just handled, also goes to the base
    // class.
    return CGameBase::CharTyped(key);
}

// ---------------------------------------------------------------------------
// Screenshots

bool CBrixelon::SaveScreenShot(const char* namePattern, CFrame* frame) {
    CJString saved;
    // With no frame given, the game buffer is saved. A failed save shows nothing on the board.
    if (!SaveScreenShotFile(namePattern, frame ? frame : m_pGameBuffer, &saved))
        return false;
    if (CDavUVidoza* board = Board()) {
        // The board shows the notice with the saved name below it, for four seconds.
        board->Set(&ScreenshotSavedString, CDavUVidoza::kMedium, kScreenshotBoardSeconds, false);
        board->AddLine(&saved, CDavUVidoza::kSmall);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Demos

void ToggleDemoRecorder() {
    // This is a free function, so it goes through the global game pointer and does nothing without
    // it. Each call flips between recording and stopped.
    if (!pBrixelonTheGame)
        return;
    if (CDemoRecorder::Instance()->IsRecording())
        pBrixelonTheGame->StopRecordingDemo();
    else
        pBrixelonTheGame->StartRecordingDemo();
}

// The board shows its message until StopRecordingDemo clears it.
void CBrixelon::StartRecordingDemo() {
    if (CDavUVidoza* board = Board())
        board->Set(&RecordingDemoString, CDavUVidoza::kMedium, kDemoBoardSeconds, false);
    CDemoRecorder::Instance()->StartRecording();
    // The recording starts with the round's own theme.
    CPlayfield* playfield = CPlayfield::Instance();
    if (playfield && playfield->GetBrickLayout())
        CBrickLayout::ApplyBackgroundTheme(playfield->GetBrickLayout()->GetBackgroundType(), false);
}

void CBrixelon::StopRecordingDemo() {
    if (CDavUVidoza* board = Board())
        board->Clear();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->StopRecording();
    // Always the same name, with the native-path flag, so this is the file StartPlayingDemo opens.
    recorder->SaveRecording(kDemoFile, kFileNativePath);
}

void CBrixelon::StartPlayingDemo() {
    CFile file;
    // Without a demo file nothing changes, and the menu and mode stay as they were.
    if (!file.Open(kDemoFile, kFileRead | kFileNativePath))
        return;
    // The menu is put away and the mode set to game before the round's sprites are destroyed. The
    // recorder then draws the playback into the game buffer.
    DeactivatMainMenu();
    CBrixelonMainMenu::CloseIfOpen();
    if (CDavUVidoza* board = Board()) {
        board->Set(&DemoModeString, CDavUVidoza::kMedium, kDemoBoardSeconds, false);
        board->AddLine(&PressAnyKeyString, CDavUVidoza::kSmall);
    }
    m_Mode = kModeGame;
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->DestryAllSprites();
    CDemoRecorder* recorder = CDemoRecorder::Instance();
    recorder->StartPlaybackOntoBuffer(m_pGameBuffer, &file);
    // When playback stops, the recorder calls DemoPlaybackStoppedMessage on this object.
    recorder->SetPlaybackStoppedNotificaltionCommand(
        new CObjectFunctionCommand<CBrixelon>(this, &CBrixelon::DemoPlaybackStoppedMessage));
}

void CBrixelon::StopPlayingDemo() {
    CDemoRecorder::Instance()->StopPlayback();
}

void CBrixelon::DemoPlaybackStoppedMessage() {
    // A demo that runs out ends on its last frame, which shows as recorded:
    // the menu comes once that frame is drawn.
    if (m_DrawingFrame)
        m_MainMenuAfterFrame = true;
    else
        ActivatMainMenu();
    if (CDavUVidoza* board = Board())
        board->Clear();
}
