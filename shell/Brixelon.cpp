// CBrixelon: construction, the three modes and their transitions, the
// brick-pattern rounds behind the main menu and the engine messages.

#include "shell/Brixelon.h"

#include "bricks/RoundList.h"
#include "foundation/FileBuf.h"
#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "foundation/LocalizedText.h"
#include "framework/Command.h"
#include "framework/ControlConfiguration.h"
#include "framework/EngineMessages.h"
#include "framework/Mouse.h"
#include "objects/GeneralObjectArray.h"
#include "objects/Message.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "shell/BackgroundDetail.h"
#include "shell/EditorHooks.h"
#include "shell/MainMenu.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/Stats.h"
#include "sound/JukeBox.h"
#include "sound/MusicMixer.h"
#include "windows/JWindow.h"
#include "windows/MessageBox.h"

#include <cstring>

CBrixelon* pBrixelonTheGame = nullptr;

namespace {

const float kStep = 1.0f / 60.0f;               // the minimum interval and the fixed step
const float kCatchUp = 1.0f / 12.0f;
const char kStartUpSound[] = "Intro.wav";
const char kMenuMusic[] = "Theme.ogg";
const char kMenuStartRound[] = "Main Menu Start";
const char kMenuPatternFolder[] = "/Main Menu Brick Patterns/";
const uint32_t kMenuRoundDifficulty = 1;

// The box that asks before a game in progress is ended for the editor.
CTranslatedJString EndGameTitleString("End Game Confirmation");
CTranslatedJString EndGameTextString("Do you really want to swith to edit mode? This will end the game in progress.");
CTranslatedJString ContinuePlayingString("&Continue Playing");
CTranslatedJString EditString("&Edit");

// Used both as the box's Edit command and as a direct call when no confirmation is needed.
void ActivateLevelEditor() {
    CEditorHooks::Get()->ActivateLevelEditor();
}

// A modal box centred on the screen: "&Continue Playing" only closes it, "&Edit" opens the level editor.
void OpenEndGameConfirmation(CJWindow* root) {
    CJMessageBox* box = new CJMessageBox(root, &EndGameTitleString, &EndGameTextString, nullptr,
                                         &ContinuePlayingString, nullptr, false);
    box->AddButton(&EditString, new CFunctionCommand(ActivateLevelEditor));
    root->OpenModalWindow(box, kWinPosCentered);
}

// FindStringNoCase gives a negative index when the text is absent, so a match at position 0 still
// counts as found.
bool NameContainsNoCase(const CJString& name, const char* text) {
    return name.FindStringNoCase(text) >= 0;
}

int s_NoDocumentOpener(const char* path) { return OpenDocument(path); }
// SetDocumentOpener swaps this out; a null opener brings back the one that calls OpenDocument.
CDocumentOpener s_DocumentOpener = s_NoDocumentOpener;

} // namespace

// ---------------------------------------------------------------------------
// Construction

CBrixelon::CBrixelon(CSlideShow* splash)
    : CGameBase(kStep, kStep, kCatchUp, splash, kStartUpSound, nullptr), m_pGameBuffer(nullptr),
      m_pBackgroundComposite(nullptr), m_InvalidBackground(0, 0, 0, 0), m_pPlayfield(nullptr),
      m_pMessageBoard(nullptr), m_pControls{nullptr, nullptr, nullptr}, m_Mode(kModeLimbo), m_BannerWidth(0),
      m_BannerOffset(0), m_NextMenuRound(0), m_DataLoaded(false), m_pAdvertisement(nullptr), m_DrawingFrame(false),
      m_MainMenuAfterFrame(false) {
    // Set first, so the brick services can reach the game buffer as soon as it exists.
    pBrixelonTheGame = this;
    // Read once here; later queries return the cached level until it is set.
    ReadBackgroundDetailLevel();
    CGeneralObjectArray::Instance().BuildObjectList("General Objects", "Resources", 0);
    m_pBackgroundComposite = new CFrame;
    m_pGameBuffer = new CDirtyRectFrame;
    // At the default screen size until the data loading sizes them to the screen.
    SetBufferSize(800, 600);
    m_pPlayfield = new CPlayfield;
    // The music starts before the data is read.
    CMusicMixer* mixer = CMusicMixer::Instance();
    // The ambient track is pointed at the menu theme's place in the play list, made current, and
    // updated with a zero interval so that it starts.
    mixer->SetTrackToSongIndex(CMusicMixerData::kAmbient, uint32_t(CJukeBox::PlayList.Find(kMenuMusic)));
    mixer->SwitchToTrack(CMusicMixerData::kAmbient);
    mixer->Update(0.0f);
    // The round banner starts out empty.
    m_RoundBanner.Empty();
}

CBrixelon::~CBrixelon() {
    CEditorHooks::Get()->DeactivateLevelEditor();
    CBrixelonMainMenu::CloseIfOpen();
    delete m_pMessageBoard;
    m_pMessageBoard = nullptr;
    delete m_pAdvertisement;
    m_pAdvertisement = nullptr;
    // Cleared before the game buffer is deleted, so the brick services' GetGameBufferFrame returns
    // null rather than a deleted frame.
    if (pBrixelonTheGame == this)
        pBrixelonTheGame = nullptr;         // the buffer is no longer the bricks' to capture from
    delete m_pGameBuffer;
    m_pGameBuffer = nullptr;
    delete m_pBackgroundComposite;
    m_pBackgroundComposite = nullptr;
    // The playfield goes after the buffers it may draw into.
    DeletePlayfield();
    // The toolkit reads the first player's controls; they go with the game.
    if (CJWindow::m_pConfigControl == m_pControls[0])
        CJWindow::SetupConfigControl(nullptr, 0, 0);
    for (CControlConfiguration*& controls : m_pControls) {
        delete controls;
        controls = nullptr;
    }
    // The standard cursors and the pointer's own are sequences of our lists,
    // which go with the game: the windows made after it find none.
    for (CSequence*& cursor : CJWindow::StandardMouseCursor)
        cursor = nullptr;
    CMouse::Instance()->SetSequence(nullptr, true, false);
    // Game data is freed only if the loading got as far as setting m_DataLoaded.
    if (m_DataLoaded)
        FreeGameData();
}

void CBrixelon::DeletePlayfield() {
    // The sprites are destroyed before the playfield object itself; the null check and reset let
    // this run twice.
    if (m_pPlayfield)
        m_pPlayfield->DestryAllSprites();
    delete m_pPlayfield;
    m_pPlayfield = nullptr;
}

CControlConfiguration* CBrixelon::GetPlayerControls(unsigned int player) {
    // A player number of kPlayers or more gets null.
    return player < kPlayers ? m_pControls[player] : nullptr;
}

CStats* CBrixelon::GetStats() {
    return CStats::Instance();
}

CBrixelon::CBackgroundDetailLevel CBrixelon::GetBackgroundDetailLevel() const {
    return ::GetBackgroundDetailLevel();
}

void CBrixelon::SetBackgroundDetailLevel(CBackgroundDetailLevel level) {
    ::SetBackgroundDetailLevel(level);
    // The global setter has already rebuilt the round's theme; the whole background is redrawn
    // only while a round is laid out.
    if (m_pPlayfield && m_pPlayfield->GetBrickLayout())
        InvalidateWholeBackground();
}

void CBrixelon::SetAFullScreenWindowIsOpen(bool) {
    // The flag is not used: opening and closing a full-screen window both force a full background
    // redraw.
    InvalidateWholeBackground();
}

// ---------------------------------------------------------------------------
// Modes

void CBrixelon::ActivatMainMenu(uint32_t) {
    // Without this guard, a second call would open a second main menu window.
    if (m_Mode == kModeMainMenu)
        return;
    m_Mode = kModeMainMenu;
    InvalidateWholeBackground();
    OpenWindow(CBrixelonMainMenu::Create(), true);
    if (m_pPlayfield)
        m_pPlayfield->SetBackgroundFrame(nullptr);
    // kNoRound comes back only when the round list is empty; a missing start round gives round 0.
    const uint32_t start = FindMenuStartRound();
    if (start != CPlayfield::kNoRound)
        ChangeMenuAnimation(start);
}

void CBrixelon::DeactivatMainMenu() {
    // Only the main menu mode falls back to limbo; a game in progress keeps its mode.
    if (m_Mode == kModeMainMenu)
        m_Mode = kModeLimbo;
}

void CBrixelon::StartNewGame(uint32_t difficulty, uint32_t firstRound) {
    CFileBuf::LoadOrderLogBeginLoadSession("StartNewGame");
    m_Mode = kModeGame;
    InvalidateWholeBackground();
    if (m_pPlayfield) {
        m_pPlayfield->SetBackgroundFrame(nullptr);
        // The flags are all false here, while the menu rounds pass true as the last one.
        m_pPlayfield->StartNewGame(firstRound, difficulty, false, false, false, false);
    }
    CFileBuf::LoadOrderLogEndSession();
}

void CBrixelon::ResumeGameForCurrentUser() {
    // Uses the same load session name as StartNewGame.
    CFileBuf::LoadOrderLogBeginLoadSession("StartNewGame");
    m_Mode = kModeGame;
    InvalidateWholeBackground();
    if (m_pPlayfield) {
        m_pPlayfield->SetBackgroundFrame(nullptr);
        m_pPlayfield->LoadGameStateFromSuspendStructure();
    }
    CFileBuf::LoadOrderLogEndSession();
}

// Returns true when a game was running and the switch was handled, either at once or through the
// confirmation box. Returns false when another window is in front, and also after starting a fresh
// game at the player's last difficulty from round 0 and opening the editor.
bool CBrixelon::DoConfirmSwitchToEditMode() {
    // Another window in front (a menu page, a dialog) keeps the switch from happening.
    if (CJWindow* root = GetRootJWindow()) {
        CJWindow* active = root->GetFirstChild();
        // The live main menu is the only front window that lets the switch go ahead.
        if (active && active != CBrixelonMainMenu::GetLive())
            return false;
    }
    if (m_Mode == kModeGame) {
        // There is nothing to lose without a playfield, when the game should return to the editor
        // anyway, or when the score is 0, so no box is shown then.
        const bool quiet = !m_pPlayfield || m_pPlayfield->GetReturnToEditor() || m_pPlayfield->GetScore() == 0;
        CJWindow* root = GetRootJWindow();
        if (quiet)
            ActivateLevelEditor();
        else if (root)
            OpenEndGameConfirmation(root);
        return true;
    }
    CBrixelonMainMenu::CloseIfOpen();
    StartNewGame(GetStats()->GetCurrentPlayer()->m_LastSelectedDifficulty, 0);
    ActivateLevelEditor();
    return false;
}

// ---------------------------------------------------------------------------
// The rounds behind the main menu

uint32_t CBrixelon::FindMenuStartRound() const {
    CRoundList& rounds = CRoundList::Instance();
    // An empty list is the only case that yields kNoRound.
    if (!rounds.GetNumItems())
        return CPlayfield::kNoRound;
    const int found = rounds.Find(kMenuStartRound);
    return found >= 0 ? uint32_t(found) : 0;       // the list's answer for a missing name
}

void CBrixelon::BuildArrayOfMenuRounds() {
    m_MenuRounds.RemoveAll();
    CRoundList& rounds = CRoundList::Instance();
    // A menu round is any round whose name contains the pattern folder, compared without case, so
    // its list index is kept.
    for (uint32_t i = 0; i < rounds.GetNumItems(); ++i)
        if (NameContainsNoCase(rounds.GetJString(i), kMenuPatternFolder))
            m_MenuRounds.Add(i);
    ShuffleArrayOfMenuRounds();
}

void CBrixelon::ShuffleArrayOfMenuRounds() {
    const uint32_t count = m_MenuRounds.GetCount();
    for (uint32_t i = 0; i < count; ++i) {
        // Each position is swapped with an index drawn from the whole array, and the cursor then
        // goes back to the start.
        const uint32_t j = NetRand.Rand(count);
        const uint32_t swap = m_MenuRounds[i];
        m_MenuRounds[i] = m_MenuRounds[j];
        m_MenuRounds[j] = swap;
    }
    m_NextMenuRound = 0;
}

uint32_t CBrixelon::GetNextMenuRound() {
    if (!m_MenuRounds.GetCount())
        return CPlayfield::kNoRound;
    const uint32_t round = m_MenuRounds[m_NextMenuRound];
    // For example, with 3 rounds: after the third is handed out the order is shuffled again and
    // the next call starts at index 0, so the same round can come up twice in a row across a
    // reshuffle.
    if (++m_NextMenuRound >= m_MenuRounds.GetCount())
        ShuffleArrayOfMenuRounds();
    return round;
}

void CBrixelon::ChangeMenuAnimation(const char* nameText) {
    if (m_Mode != kModeMainMenu)
        return;
    if (!m_MenuRounds.GetCount())
        BuildArrayOfMenuRounds();
    const uint32_t playing = m_pPlayfield ? m_pPlayfield->GetMenuRoundIndex() : CPlayfield::kNoRound;
    CRoundList& rounds = CRoundList::Instance();
    uint32_t chosen = CPlayfield::kNoRound;
    // For example, with 4 menu rounds there are at most 8 draws. The round already playing is
    // skipped, and the first round whose name contains nameText (or any round when it is null) is
    // chosen. An empty array means no draws at all.
    const uint32_t tries = 2 * m_MenuRounds.GetCount();
    for (uint32_t i = 0; i < tries && chosen == CPlayfield::kNoRound; ++i) {
        const uint32_t round = GetNextMenuRound();
        if (round == playing)
            continue;
        if (!nameText || NameContainsNoCase(rounds.GetJString(round), nameText))
            chosen = round;
    }
    if (chosen == CPlayfield::kNoRound)
        chosen = FindMenuStartRound();
    if (chosen != CPlayfield::kNoRound)
        ChangeMenuAnimation(chosen);
}

void CBrixelon::ChangeMenuAnimation(uint32_t roundIndex) {
    if (m_Mode != kModeMainMenu || !m_pPlayfield)
        return;
    // The menu round plays at difficulty 1, and the last flag marks it as a menu round.
    m_pPlayfield->StartNewGame(roundIndex, kMenuRoundDifficulty, false, false, false, true);
    // Called after the start so the background round never shows as cheated.
    m_pPlayfield->CheatUsed(false);
}

// ---------------------------------------------------------------------------
// Messages

bool CBrixelon::HandleMessage(CMessage* message) {
    // Each type ID is looked up once, on the first message handled.
    static const uint32_t kFullScreenOpen = CMessage::GetMessageTypeID("Full Screen Window Open");
    static const uint32_t kFullScreenNotOpen = CMessage::GetMessageTypeID("Full Screen Window Not Open");
    static const uint32_t kStatsWindowClosing = CMessage::GetMessageTypeID("Stats Window Closing");
    const uint32_t id = message->GetTypeID();
    if (id == CChangedGammaMessage::MessageID) {
        InvalidateWholeBackground();
        return true;
    }
    if (id == kFullScreenOpen || id == kFullScreenNotOpen) {
        SetAFullScreenWindowIsOpen(id == kFullScreenOpen);
        return true;
    }
    if (id == kStatsWindowClosing) {
        // The stats window brings back the main menu only from limbo, not during a game.
        if (m_Mode == kModeLimbo)
            ActivatMainMenu();
        return true;
    }
    // Other messages are left to other handlers.
    return false;
}

// ---------------------------------------------------------------------------
// Free functions

CDocumentOpener SetDocumentOpener(CDocumentOpener opener) {
    const CDocumentOpener previous = s_DocumentOpener;
    // The previous opener is returned so the caller can restore it later.
    s_DocumentOpener = opener ? opener : s_NoDocumentOpener;
    return previous;
}

void OpenReadmeDocument() {
    char folder[1024] = {};
    GetProgramPath(folder, sizeof(folder));
    CJString path(folder);
    // The emptiness test comes first, so an empty folder never reaches the index strlen minus 1.
    if (!path.ContainsSomething() || folder[std::strlen(folder) - 1] != '/')
        path += "/";
    path += "readme.htm";
    s_DocumentOpener(path.GetCharPtr());
}

bool GetIsSuspendAllowedNow() {
    CPlayfield* playfield = CPlayfield::Instance();
    // Suspending is allowed with no playfield, or while no game over is pending.
    return !playfield || !playfield->IsGameOverPending();
}
