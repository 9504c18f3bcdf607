// The main menu page: 800 x 600, drawing only its children, so that the round
// playing behind it shows through; the hover game runs while it is the active
// page.

#include "shell/MainMenu.h"

#include <cmath>

#include "bricks/BrickBallSteering.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/Command.h"
#include "framework/GameBase.h"
#include "framework/Mouse.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/ProgramInfo.h"
#include "playfield/BallAI.h"
#include "playfield/Playfield.h"
#include "playfield/PowerUpBase.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/Brixelon.h"
#include "shell/MainMenuOptions.h"
#include "shell/OptionsMenu.h"
#include "shell/PlayerSelectWindow.h"
#include "shell/StatsDisplayWindow.h"
#include "sound/JukeBox.h"
#include "sound/MusicMixer.h"
#include "windows/ScreenWindow.h"
#include "windows/SkinTheme.h"

namespace {

const char kMenuMusic[] = "Theme.ogg";
const float kStartUpSongFadeSeconds = 2.0f;
const CPoint kLogoPosition(37, 544);
const CPoint kLogoSize(76, 26);

CTranslatedJString LevelEditorButtonTitle("Level Editor");

// A channel value, or the default when the channel configuration has none.
CJString ChannelString(const char* key, const CJString& defaultValue) {
    CJString value(defaultValue);
    CChannelConfig::Instance().GetString(key, &value);
    return value;
}

// The page holding the menu out of the tree while that page is open: one of
// the root's pages or a page one of them hides in turn; null when none.
CMenuWindow* PageHiding(const CJWindow* menu) {
    const CScreenWindow* root = CScreenWindow::Active();
    if (!root)
        return nullptr;
    for (CJWindow* page = root->GetFirstChild(); page; page = page->GetNextSibling())
        for (CJWindow* window = page; window && window->IsMenuWindowHack();) {
            CMenuWindow* holder = static_cast<CMenuWindow*>(window);
            if (holder->GetHiddenWindow() == menu)
                return holder;
            window = holder->GetHiddenWindow();
        }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------
// CInvisableButton

CInvisableButton::CInvisableButton(const CJWindow* parent, const char* title) : CJButton(parent, title, nullptr) {
    SetTargetable(false);                               // the arrow keys pass it by
}

// ---------------------------------------------------------------------------
// CBrixelonMainMenu

CBrixelonMainMenu* CBrixelonMainMenu::s_pLive = nullptr;

CBrixelonMainMenu::CBrixelonMainMenu() : CMenuWindow(nullptr, "Main Menu") {
    CommonConstructor();
}

CBrixelonMainMenu::CBrixelonMainMenu(CJWindow* parent) : CMenuWindow(parent, "Main Menu") {
    CommonConstructor();
}

CBrixelonMainMenu::~CBrixelonMainMenu() {
    if (s_pLive == this)
        s_pLive = nullptr;
}

CJButton* CBrixelonMainMenu::AddMenuButton(const CJString& title, unsigned int hotKey) {
    CJButton* button = new CJButton(this, title, nullptr);
    AddChild(button, kWinPosBelowPrevious, nullptr, 0, 1, kPlaceNoGrow);
    button->SetHotKeyAddCharacterToTitleIfNotInTitleAlready(hotKey);
    return button;
}

void CBrixelonMainMenu::CommonConstructor() {
    m_pHoveredWindow = nullptr;
    m_HoverTime = 0.0f;
    m_StartUpDelay = kStartUpDelay;
    s_pLive = this;
    SetPosAndSize(0, 0, kWidth, kHeight);
    SetTransparentBackgroundFlag(true);                 // the round behind shows through

    CMainMenuOptions* options = CMainMenuOptions::Instance();
    const CMainMenuOptions defaults;
    if (!options)
        options = const_cast<CMainMenuOptions*>(&defaults);
    const CPoint first = options->GetFirstButtonPosition();

    m_pPlayButton = new CJButton(this, options->GetPlayGameText(), nullptr);
    AddChild(m_pPlayButton, kWinPosTopLeft, nullptr, first.x, first.y, kPlacePixels | kPlaceNoGrow);
    m_pPlayButton->SetHotKeyAddCharacterToTitleIfNotInTitleAlready('P');
    m_pHighScoresButton = AddMenuButton(options->GetHighScoresText(), 'S');

    // The other-games address comes from the channel configuration only.
    const CJString otherGamesTitle = ChannelString("Other Games Button Text", options->GetOtherGamesText());
    m_OtherGamesAddress = ChannelString("Other Games URL", CJString());
    const CJString urlKey = ChannelString("Other Games URL RegKey", CJString());
    const CJString urlName = ChannelString("Other Games URL Value Name", CJString());
    if (!urlKey.IsEmpty() && !urlName.IsEmpty())
        m_OtherGamesAddress = RegistryGetStringValue(urlKey.GetCharPtr(), urlName.GetCharPtr(), nullptr);
    const CJString enabledKey = ChannelString("Other Games Enabled RegKey", CJString());
    const CJString enabledName = ChannelString("Other Games Enabled Value Name", CJString());
    if (!enabledKey.IsEmpty() && !enabledName.IsEmpty() &&
        RegistryGetIntValue(enabledKey.GetCharPtr(), enabledName.GetCharPtr(), nullptr) == 0)
        m_OtherGamesAddress.Empty();
    m_pOtherGamesButton = nullptr;
    m_pEditButton = nullptr;
    if (!m_OtherGamesAddress.IsEmpty())
        m_pOtherGamesButton = AddMenuButton(otherGamesTitle, 'G');
    else
        m_pEditButton = AddMenuButton(CJString(LevelEditorButtonTitle), 'E');
    m_pOptionsButton = AddMenuButton(options->GetOptionsText(), 'O');
    m_pExitButton = AddMenuButton(options->GetExitText(), 'X');

    if (options->GetStretchAllButtonsToWidestWidth())
        m_pPlayButton->StretchAllToWidestWidth(m_pExitButton, CJustification(0));
    for (CJWindow* button = m_pPlayButton; button; button = button->GetNextSibling()) {
        button->SetXPos(first.x - button->GetWidth() / 2);
        if (button == m_pExitButton)
            break;
    }

    m_pLogoButton = new CInvisableButton(this, nullptr);
    m_pLogoButton->SetPosAndSize(kLogoPosition.x, kLogoPosition.y, kLogoSize.x, kLogoSize.y);
    AddChild(m_pLogoButton, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);

    for (uint32_t i = 0; i < options->GetNumPowerupButtons(); ++i) {
        CMainMenuPowerupButton* definition = options->GetPowerupButton(i);
        CJButton* hotArea = new CInvisableButton(this, nullptr);
        hotArea->SetPosAndSize(definition->m_Position.x, definition->m_Position.y, definition->m_Size.x,
                               definition->m_Size.y);
        hotArea->SetCommand(new CObjectFunctionLParamCommand<CBrixelonMainMenu, CMainMenuPowerupButton*>(
            this, definition, &CBrixelonMainMenu::ActivatePowerup));
        AddChild(hotArea, kWinPosKeep, nullptr, 0, 0, kPlaceNoGrow);
        m_PowerupButtons.Add(hotArea);
    }

    CMusicMixer* mixer = CMusicMixer::Instance();
    mixer->SetTrackToSongIndex(CMusicMixerData::kAmbient, uint32_t(CJukeBox::PlayList.Find(kMenuMusic)));
    mixer->SwitchToTrack(CMusicMixerData::kAmbient);
    // The start-up song plays while the game loads; the menu's theme takes over
    // from it here. Left on, the jukebox would go on down its shuffled play
    // list over the mixer's music, two songs at once for the rest of the game.
    CJukeBox* jukeBox = CJukeBox::Instance();
    if (jukeBox->GetMusicOn() && !jukeBox->GetFading())
        jukeBox->StopMusic(kStartUpSongFadeSeconds);

    ActivateChild(m_pPlayButton);
    SetDefaultButton(m_pPlayButton);
}

CBrixelonMainMenu* CBrixelonMainMenu::Create() {
    const CMainMenuOptions* options = CMainMenuOptions::Instance();
    CThemeSpecifier* theme = new CThemeSpecifier(options ? options->GetSkinTheme() : 0u);
    CBrixelonMainMenu* menu = new CBrixelonMainMenu(theme);
    delete theme;
    return menu;
}

void CBrixelonMainMenu::CloseIfOpen() {
    // No longer the live menu even while its freeing is deferred to the end of an update.
    CBrixelonMainMenu* menu = s_pLive;
    s_pLive = nullptr;
    if (!menu)
        return;
    // Hidden behind a page it opened: the page lets it go, so that closing the
    // page later shows nothing rather than a menu already freed.
    if (!menu->GetParent()) {
        if (CMenuWindow* page = PageHiding(menu)) {
            page->SetHiddenWindowToShowWhenThisWindowCloses(nullptr);
            return;
        }
    }
    menu->Close();
}

void CBrixelonMainMenu::Update(float seconds) {
    if (!IsActive())
        return;                                         // a box or another page in front: nothing runs
    UpdateHoverGame(seconds);
    CMenuWindow::Update(seconds);
}

void CBrixelonMainMenu::Draw(COffsetClippedProxyFrame* frame) {
    CJWindow::Draw(frame);                              // no frame, title or background
}

bool CBrixelonMainMenu::MouseDown(CMouseButtonNumber button, CPoint* position) {
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNextSibling()) {
        if (child->IsVisible() && child->GetVisibleScreenRect().PtInRect(position))
            return CMenuWindow::MouseDown(button, position);   // a button's press
    }
    if (button != kMouseButtonLeft)
        return false;                                   // left for the windows behind
    LaunchBall(CPoint(position->x - GetScreenRect().left, position->y - GetScreenRect().top));
    return true;
}

bool CBrixelonMainMenu::ParentNotify(CJWindow* child, CNotifyMessage message) {
    if (message != kNotifyActivated || !child)
        return CMenuWindow::ParentNotify(child, message);
    if (child == m_pPlayButton) {
        HideThisAndOpen(new CPlayerSelectWindow(nullptr), true);
    } else if (child == m_pHighScoresButton) {
        CStatsDisplayWindow::Open(new CStatsDisplayWindow(nullptr, -1, nullptr, nullptr));
    } else if (child == m_pOtherGamesButton) {
        OpenDocument(m_OtherGamesAddress.GetCharPtr());
    } else if (child == m_pEditButton) {
        DoNotShowThePreviusWindowWhenThisOneCloses();
        Close();
        if (pBrixelonTheGame)
            pBrixelonTheGame->DoConfirmSwitchToEditMode();
    } else if (child == m_pOptionsButton) {
        HideThisAndOpen(new CBrixelonOptionsMenu(nullptr), true);
    } else if (child == m_pExitButton) {
        Close();
        QuitGame();
    } else {
        return CMenuWindow::ParentNotify(child, message);
    }
    return true;
}

// ---------------------------------------------------------------------------
// The hover game

const char* CBrixelonMainMenu::GetPatternName(const CJWindow* child) const {
    if (!child)
        return nullptr;
    if (child == m_pPlayButton)
        return "Start";
    if (child == m_pHighScoresButton)
        return "Score";
    if (child == m_pOtherGamesButton || child == m_pEditButton)
        return "Other Games";
    if (child == m_pOptionsButton)
        return "Options";
    if (child == m_pExitButton)
        return "Exit";
    if (child == m_pLogoButton)
        return "Marvokine";
    return nullptr;
}

void CBrixelonMainMenu::UpdateHoverGame(float seconds) {
    CPoint pointer;
    CMouse::Instance()->Read(&pointer);
    const CPoint local(pointer.x - GetScreenRect().left, pointer.y - GetScreenRect().top);
    CJWindow* child = GetChildAtPoint(&local);
    if (m_StartUpDelay > 0.0f) {
        // The button under the pointer as the menu opens waits until the pointer has left it.
        m_pHoveredWindow = child;
        m_StartUpDelay -= seconds;
        m_HoverTime = 1.1f;
    } else if (child && child == m_pHoveredWindow) {
        if (m_HoverTime >= kHoverTrigger)
            return;                                     // once per visit
        m_HoverTime += seconds;
        if (m_HoverTime >= kHoverTrigger) {
            const char* name = GetPatternName(child);
            if (name && pTheGame)
                pTheGame->ChangeMenuAnimation(name);
        }
    } else {
        m_pHoveredWindow = child;
        m_HoverTime = 0.0f;
    }
}

void CBrixelonMainMenu::LaunchBall(const CPoint& point) {
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickTeleporter* exit = playfield ? CBrickTeleporter::FindAnyExit() : nullptr;
    CSprite* exitSprite = exit ? exit->GetOwnerSprite() : nullptr;
    if (!exitSprite)
        return;
    CSpriteList* balls = playfield->GetBallList();
    if (balls && balls->GetNum() > kMostBalls - 1 && balls->GetFirst())
        balls->GetFirst()->MarkDead();                  // the oldest goes, so that at most eight remain
    CBallAI* ball = playfield->SpawnNewBall();
    CSprite* sprite = ball ? ball->GetOwnerSprite() : nullptr;
    if (!sprite)
        return;
    sprite->m_Position = exitSprite->m_Position;
    sprite->m_IntPosition = exitSprite->m_IntPosition;
    sprite->SetLastPosition(&sprite->m_Position);       // no streak from where it was made
    CFPoint direction(float(point.x) - exitSprite->m_Position.x, float(point.y) - exitSprite->m_Position.y);
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length > 0.0f)
        direction.Set(direction.x / length, direction.y / length);
    else
        direction.Set(0.0f, -1.0f);                     // a click right on the exit: straight up
    ball->SetSpeed(kBallSpeed);
    sprite->m_Velocity.Set(direction.x * kBallSpeed, direction.y * kBallSpeed);
    exit->Activate();
}

void CBrixelonMainMenu::ActivatePowerup(CMainMenuPowerupButton* definition) {
    CPlayfield* playfield = CPlayfield::Instance();
    CPowerUpTypeArray& types = CPowerUpTypeArray::Instance();
    if (!definition || !playfield || definition->m_PowerUp >= types.GetNumItems())
        return;
    CPowerUpBase* type = types.GetObject(definition->m_PowerUp);
    if (!type)
        return;
    CPowerUpBase::CActivateParams params;
    params.m_pShip = playfield->GetShipList() ? static_cast<CLayeredSprite*>(playfield->GetShipList()->GetFirst())
                                              : nullptr;
    params.m_Quiet = 0;
    type->ActivatePowerup(&params);
}
