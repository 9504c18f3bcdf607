#pragma once
// The one game object of the program: it owns the playfield, the game buffer
// the whole screen is drawn into, the background composite the buffer erases
// from, the message board and the players' control configurations; it knows
// which of three modes the program is in (game, main menu, limbo), chooses the
// brick-pattern rounds that play behind the main menu and answers the engine
// messages that concern the whole game. A demo being played back draws its
// recorded frame in place of the playfield's.
// (Brixelon.cpp: construction, modes, menu rounds and messages;
// Brixelon_Loading.cpp: the start-up data loading;
// Brixelon_Update.cpp: the step, the music, typed keys, screenshots and demos;
// Brixelon_Drawing.cpp: the frame, the background composite and the scoreboard.)

#include <cstdint>

#include "drawing/DirtyRectFrame.h"
#include "foundation/Array.h"
#include "foundation/JString.h"
#include "foundation/Point.h"
#include "framework/GameBase.h"
#include "images/Frame.h"
#include "shell/RoundSetList.h"
#include "windows/SkinThemeList.h"

class CControlConfiguration;
class CDavUVidoza;
class CFile;
class CPlayfield;
class CScoreboardAdvertisement;
class CSlideShow;
class CStats;

class CBrixelon : public CGameBase {
public:
    typedef uint32_t        CBackgroundDetailLevel;     // 0 none, 1 still, 2 animated
    enum CMode : int { kModeGame = 0, kModeMainMenu = 1, kModeLimbo = 2 };
    enum : unsigned int { kPlayers = 3 };

    explicit                CBrixelon(CSlideShow* splash = nullptr);
                            ~CBrixelon() override;

    // Start-up data loading: every list the game reads, the buffers at the
    // screen's size, the root window and the players' controls; the splash
    // fades out (and is deleted) at the end.
    void                    LoadGameData(CSlideShow* splash) override;
    // False in a packed installation (the data in archives): the editors then
    // offer no browser features. Asked once; the feature is not consulted.
    bool                    GetIsEditorFeatureAccessible(const char* feature) override;

    // One step: the players' controls, the engine, then the playfield while a
    // game or the main menu's round plays.
    void                    Update(float seconds) override;
    void                    Draw() override;                // one frame into the game buffer, then the engine's
    void                    ChangedResolution() override;   // the buffers at the screen's size, all dirty
    bool                    SetApplicationActive(bool active) override;    // false when unchanged
    void                    ChangedAntiAliasing() override      { InvalidateWholeBackground(); }

    // The background music's mix follows the play: ambient under a window, the
    // full mix with an accessory, several balls or a fast ball, else by speed.
    void                    SelectMusicTrack();
    int                     ChooseMusicLevel() const;   // what SelectMusicTrack switches to
    // Typed characters: the playfield's keys, the end of a demo playback, then the hot keys.
    bool                    CharTyped(unsigned int key) override;
    // Told in a message box over the pages as soon as the windows are up; the
    // files set aside together share one box.
    void                    ShowDamagedFileMessage(const CJString& text) override;
    // The frame (null: the game buffer) under the first free numbered name; the board says so.
    bool                    SaveScreenShot(const char* namePattern, CFrame* frame = nullptr) override;
    // Demos in "Demo.Demo" of the working folder.
    void                    StartRecordingDemo();
    void                    StopRecordingDemo();
    void                    StartPlayingDemo();
    void                    StopPlayingDemo();
    void                    DemoPlaybackStoppedMessage();
    void                    OpenPauseMenu();            // "Timeout.wav" and the pause menu at its own place

    // The scoreboard: its still parts go into the composite, its numbers into the game buffer.
    void                    DrawScoreBoardBackground(CFrameInterface* target);
    void                    DrawScoreBoardForeground(CFrameInterface* target);
    void                    RoundNumerChangedMessage() override;   // the round banner afresh
    void                    NumLivesChangedMessage() override   {}
    const CJString&         GetRoundBanner() const              { return m_RoundBanner; }
    int32_t                 GetBannerWidth() const              { return m_BannerWidth; }
    int32_t                 GetBannerOffset() const             { return m_BannerOffset; }

    // Modes
    void                    SetModeLimbo() override             { m_Mode = kModeLimbo; }
    bool                    GetIsInLimboMode() const            { return m_Mode == kModeLimbo; }
    bool                    IsGameMode() const override         { return m_Mode == kModeGame; }
    bool                    IsInMainMenuMode() const override   { return m_Mode == kModeMainMenu; }
    bool                    IsMainMenuVisible() const override  { return m_Mode == kModeMainMenu; }
    int                     GetMode() const                     { return m_Mode; }
    void                    ActivatMainMenu(uint32_t page = 0) override;    // nothing when already there
    void                    DeactivatMainMenu();                // main menu to limbo; nothing otherwise
    void                    StartNewGame(uint32_t difficulty, uint32_t firstRound);
    void                    ResumeGameForCurrentUser();
    // Leaves the game for the level editor: true when a game was running (and
    // may have asked first), false otherwise.
    bool                    DoConfirmSwitchToEditMode();

    // The brick-pattern rounds behind the main menu, as indexes of the round list.
    void                    ChangeMenuAnimation(const char* nameText) override;    // a pattern whose name holds it
    void                    ChangeMenuAnimation(uint32_t roundIndex);
    void                    BuildArrayOfMenuRounds();
    void                    ShuffleArrayOfMenuRounds();
    uint32_t                GetNextMenuRound();
    const CArrayPOD<uint32_t>& GetMenuRounds() const            { return m_MenuRounds; }

    bool                    HandleMessage(CMessage* message) override;

    CBackgroundDetailLevel  GetBackgroundDetailLevel() const;
    void                    SetBackgroundDetailLevel(CBackgroundDetailLevel level);
    // The background under an opening or closing full-screen window is drawn
    // afresh; whether one is open is not kept.
    void                    SetAFullScreenWindowIsOpen(bool open);
    bool                    GetIsAFullScreenWindowIsOpen() const { return false; }

    // The background composite: rebuilt on the next draw where invalidated.
    void                    InvalidateWholeBackground();
    void                    InvalidatePartOfBackground(const CRect* rect);  // grows the invalid rectangle
    void                    MakeBackgroundCompositeFrame(); // the invalid rectangle, then none
    const CRect&            GetInvalidBackground() const        { return m_InvalidBackground; }

    CStats*                 GetStats();
    CDirtyRectFrame*        GetpGameBufferFrame()               { return m_pGameBuffer; }
    CFrame*                 GetBackgroundCompositeFrame()       { return m_pBackgroundComposite; }
    CPlayfield*             GetPlayfield() const                { return m_pPlayfield; }
    CScoreboardAdvertisement* GetAdvertisement() const          { return m_pAdvertisement; }    // null until loaded
    CControlConfiguration*  GetPlayerControls(unsigned int player) override;   // null past slot 2
    CRoundSetList&          RoundSets()                         { return m_RoundSets; }
    CSkinThemeList&         SkinThemes()                        { return CSkinThemeList::Instance(); }
    void                    SetBufferSize(uint32_t width, uint32_t height);  // both buffers, all dirty
    // A demo from the file is drawn into the game buffer, from the next frame on.
    void                    StartDemoPlayback(CFile* file);

    double                  GetSimulationRunningTime() const override   { return 0.0; }
    double                  GetTotalPlayingTime() const override        { return 0.0; }
    bool                    CurrentlyReadingOrWritingSaveGame() const override { return false; }

protected:
    // The playfield's step, where the mode lets it run.
    virtual void            StepPlayfield(CPlayfield* playfield, float seconds);
    // For a host that steps a playfield of its own: the game's is let go.
    void                    DeletePlayfield();

private:
    void                    LoadObjectLists();
    void                    CreatePlayerControls();
    void                    FreeGameData();
    uint32_t                FindMenuStartRound() const;     // kNoRound with an empty round list

    CDirtyRectFrame*        m_pGameBuffer;                  // owned
    CFrame*                 m_pBackgroundComposite;         // owned
    CRect                   m_InvalidBackground;            // empty: all four 0
    CPlayfield*             m_pPlayfield;                   // owned
    CDavUVidoza*            m_pMessageBoard;                // owned; null until the board's layout exists
    CControlConfiguration*  m_pControls[kPlayers];          // owned
    int                     m_Mode;                         // CMode
    CJString                m_RoundBanner;                  // the scrolling round text, twice in a row
    int32_t                 m_BannerWidth;
    int32_t                 m_BannerOffset;
    CArrayPOD<uint32_t>     m_MenuRounds;                   // shuffled round-list indexes
    uint32_t                m_NextMenuRound;
    CRoundSetList           m_RoundSets;
    bool                    m_DataLoaded;
    CScoreboardAdvertisement* m_pAdvertisement;         // owned; made with the data
    bool                    m_DrawingFrame;                 // inside Draw
    bool                    m_MainMenuAfterFrame;           // a demo ended on the frame being drawn
    CJString                m_DamagedFileMessages;          // not yet shown; one paragraph a file
};

// Ball speed (pixels per step) to the miles per hour the scoreboard shows.
const float             kMphPerSpeedUnit = 0.24509805f;
// The music mix (0 full, 1 medium, 2 ambient) for a state of play.
int                     MusicLevelFor(bool windowOpen, float ballSpeed, bool accessory, bool multiball);
extern bool             ShowScoreboard;                 // the scoreboard's frame is drawn; true at start
extern bool             s_GameBufferFrameIsConstructedHack;     // the game buffer has been sized to the screen
// Starts a demo recording, or stops and saves the one running.
void                    ToggleDemoRecorder();
extern CBrixelon*       pBrixelonTheGame;               // the game object as the game's own; null until it exists

// The program folder's "readme.htm" in the system's document opener.
void                    OpenReadmeDocument();
// The opener OpenReadmeDocument hands the path to (tests record it); null: the system's.
typedef int             (*CDocumentOpener)(const char* path);
CDocumentOpener         SetDocumentOpener(CDocumentOpener opener);  // the previous one
// A game may be suspended while the playfield is not over.
bool                    GetIsSuspendAllowedNow();
