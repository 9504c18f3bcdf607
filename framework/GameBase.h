#pragma once
// The engine's game object, from which the game derives: it starts the engine,
// turns real time into fixed update steps, draws and presents each frame, keeps
// the frame-rate counters, owns the root window of the window tree and answers
// the engine messages. One exists at a time and is reached through pTheGame.
// (GameBase.cpp: start-up, loop and messages; GameBase_Draw.cpp: the frame.)

#include <cstdint>

#include "foundation/Array.h"
#include "objects/GamePlugIn.h"

class CCommand;
class CControlConfiguration;
class CFont;
class CFrame;
class CFrameInterface;
class CFrameList;
class CJString;
class CJWindow;
class CMessage;
class CMovieSubTitles;
class CSlideShow;

// What the game base needs of the window toolkit, which lies above the
// framework; the toolkit installs it at start-up. With none installed the game
// has no root window and every window operation does nothing.
class CWindowToolkitServices {
public:
    virtual             ~CWindowToolkitServices() {}
    virtual void        SetSystemFontAndFrameLists(CFont* font, CFrameList* first, CFrameList* second) = 0;
    virtual CJWindow*   CreateScreenWindow(CFrameInterface* surface, CFont* font) = 0;
    virtual void        DestroyWindow(CJWindow* window) = 0;
    virtual void        UpdateWindow(CJWindow* window, float seconds) = 0;
    virtual void        DrawWindow(CJWindow* window) = 0;
    virtual bool        HasChild(const CJWindow* window) = 0;
    virtual bool        GetFrontChildOpacity(const CJWindow* window, float* opacity) = 0;  // false: no child
    virtual void        OpenWindow(CJWindow* parent, CJWindow* window, uint32_t placement) = 0;

    static CWindowToolkitServices* Get()                { return s_pInstalled; }
    static CWindowToolkitServices* Install(CWindowToolkitServices* services);  // the previous one

private:
    static CWindowToolkitServices* s_pInstalled;
};

enum CWindowType : uint32_t {
    kAnyWindowOpen          = 0,                        // the root has a child
    kOpaqueWindowOpen       = 1                         // the front-most child is more than a third opaque
};

enum CAssetsToMark : uint32_t { kMarkAllAssets = 0 };

class CGameBase : public CGamePlugIn {
public:
    // The loop constants in seconds; the slide show, music name and movie list
    // may each be null (the list ends with a null entry).
                        CGameBase(float minimumInterval, float fixedStep, float catchUpLimit,
                                  CSlideShow* startUpSlideShow, const char* startUpMusic, char** movieNames);
                        ~CGameBase() override;

    // The game's overrides and the engine's answers.
    bool                HandleMessage(CMessage* message) override;      // false
    virtual void*       GetNetGame()                                    { return nullptr; }
    virtual void        LoadGameData(CSlideShow* slideShow);            // builds the sound list
    virtual void        Update(float seconds);                          // the engine part of one step
    virtual void        Draw();                                         // frame-rate line and flip
    virtual bool        DoIdleProcessingMessageFunction(CMessage* message);  // the music check; true
    virtual void        ChangedResolution()                             {}
    virtual bool        SetApplicationActive(bool active);              // false when unchanged
    virtual bool        CharTyped(unsigned int)                         { return false; }
    virtual void        InitializeJWindowingServices(CFrameInterface* surface, CFrameList* first,
                                                     CFrameList* second, CFont* systemFont, CFont* statisticsFont);
    virtual double      GetSimulationRunningTime() const = 0;
    virtual double      GetTotalPlayingTime() const = 0;
    virtual bool        GetIsEditorFeatureAccessible(const char*)       { return true; }
    virtual void        ShowInfoMessage(const char* text);              // the string form
    virtual void        ShowInfoMessage(const CJString&)                {}
    virtual void        ShowWarningMessage(const char* text);
    virtual void        ShowWarningMessage(const CJString&)             {}
    virtual void        ShowDamagedFileMessage(const CJString& text)    { ShowWarningMessage(text); }   // a player's file set aside
    virtual void        ShowErrorMessage(const char* text);
    virtual void        ShowErrorMessage(const CJString&)               {}
    virtual void        ShowTraceMessage(const char* text);
    virtual void        ShowTraceMessage(const CJString&)               {}
    virtual void        DrawJWindows();                                 // the root window's Draw
    virtual CJWindow*   CreateScreenWindow(CFrameInterface* surface, CFont* font);  // through the toolkit
    virtual void        OpenWindow(CJWindow* window, bool centred);     // in the root window
    virtual bool        ReadingOrWritingCompressedSaveGame() const      { return false; }
    virtual bool        CurrentlyReadingOrWritingSaveGame() const = 0;
    virtual bool        IsMainMenuVisible() const = 0;
    virtual bool        IsInMainMenuMode() const                        { return false; }  // a round plays behind the main menu
    virtual void        MarkUsedAssets(CAssetsToMark assets, bool);     // clears every referenced flag
    virtual CFrameInterface* CreateScreenFrame()                        { return nullptr; }
    virtual CJWindow*   CreateScreenWindow(CFrame*, CFont*)             { return nullptr; }
    virtual void        PauseGame(bool optional);
    virtual void        ResumeGame(bool optional);
    virtual bool        IsGamePaused();
    virtual bool        GetIgnoreOptionalPauseRequests()                { return false; }
    virtual CControlConfiguration* GetPlayerControls(unsigned int)      { return nullptr; }
    virtual void        ChangeMenuAnimation(const char* /*name*/)        {}    // the menu round behind the main menu moves on
    // What the playfield tells the game of a game it plays.
    virtual void        ActivatMainMenu(uint32_t /*page*/)              {}    // back to the main menu
    virtual void        SetModeLimbo()                                  {}    // no game and no menu round
    virtual bool        IsGameMode() const                              { return false; }
    virtual void        NumLivesChangedMessage()                        {}
    virtual void        RoundNumerChangedMessage()                      {}
    virtual bool        SaveScreenShot(const char* /*pattern*/, CFrame* /*frame*/ = nullptr) { return false; }
    virtual void        ChangedAntiAliasing()                           {}
    virtual void        ModalDialogCallMeAnyTime()                      {}
    virtual void        MusicVolumeChangedNotification()                {}

    // The loop.
    float               UpdateInternal();               // one turn; seconds until the next update is due
    // The main loop's rest between turns: sleeps until the next update is due
    // as the last turn found it, short by a margin for the scheduler's
    // wake-up; a rest within the margin is slept whole, so the loop never spins.
    void                WaitForNextUpdate() const;
    void                SetStartUpdateMark();
    void                SetStartDrawMark();
    uint32_t            GetNextStatLineNumber()                         { return m_NextStatLine++; }
    static void         ResetFrameRateCounters();
    void                SetShowFrameRate(bool show);    // also written to the settings at once
    bool                GetShowFrameRate() const                        { return m_ShowFrameRate; }
    bool                GetShowOverlaysInEditor() const                 { return m_ShowOverlaysInEditor; }
    void                SetUseRealTime(bool real)                       { m_UseRealTime = real; }
    void                SetUpdatesPerDraw(uint32_t updates)             { m_UpdatesPerDraw = updates; }
    uint32_t            GetUpdatesPerDraw() const                       { return m_UpdatesPerDraw; }
    uint32_t            GetUpdateCount() const                          { return m_UpdateCount; }
    uint32_t            GetDrawCount() const                            { return m_DrawCount; }
    void                AdvanceDrawCount()                              { ++m_DrawCount; }  // the slide show's frames
    double              GetSimulatedTime() const                        { return m_SimulatedTime; }
    float               GetCarriedTime() const                          { return m_CarriedTime; }
    CFont*              GetStatisticsFont() const                       { return m_pStatisticsFont; }

    // Runs the command once before the next update; the game base owns it.
    void                ScheduleCommandToExecuteOnceBeforeNextUpdate(CCommand* command);

    CJWindow*           GetRootJWindow() const                          { return m_pRootWindow; }
    bool                WindowIsOpen(CWindowType kind) const;

    static void         SetGameIsShuttingDown()                         { s_GameIsShuttingDown = true; }
    static bool         GetGameIsShuttingDown()                         { return s_GameIsShuttingDown; }
    bool                GetApplicationIsInForeground() const            { return true; }
    void                SetApplicationIsInForeground(bool inForeground) { m_InForeground = inForeground; }
    void                SetUpdateIfBackGround(bool update)              { m_UpdateIfInBackground = update; }
    bool                GetUpdateIfBackGround() const                   { return m_UpdateIfInBackground; }
    bool                GetApplicationActive() const                    { return m_ApplicationActive; }
    static uint32_t     GetDefaultWidthForThisComputer()                { return 800; }
    static uint32_t     GetDefaultHeightForThisComputer()               { return 600; }

    // Shows the frame of that name (the frame list must hold it) on the slide
    // show without overlays, and notes that a frame was shown; nothing at all
    // under "/SkipMovies". No movie is ever played here.
    static void         ShowMovieOrFrame(const char* name, CSlideShow* slideShow, CMovieSubTitles* subTitles,
                                         unsigned int flags);
    // The start-up splash: the frame of that name, when there is a slide show
    // and the frame list holds it, with the overlay options of the same name
    // when the overlay list holds them; quietly nothing otherwise, and nothing
    // under "/SkipMovies". True when shown.
    static bool         ShowSplashFrame(const char* name, CSlideShow* slideShow);
    static bool         DiskIsWritable();               // "TestSave.dat" can be made in the working folder
    static bool         RunRemove()                                     { return false; }  // no helper programs here
    static void         LoadLogErrorMessageFunc(const char*)            {}

    // The engine's three message handlers.
    bool                CharacterTypedMessageHandlerFunction(CMessage* message);  // CharTyped's answer
    bool                PlaySoundMessageHandlerFunction(CMessage* message);       // plays the name; true

private:
                        CGameBase(const CGameBase&) = delete;
    CGameBase&          operator=(const CGameBase&) = delete;
    void                RunScheduledCommands();
    float               NoteNextUpdateDue(double now, float due);  // keeps when it falls; answers due
    void                DrawFrameRateLine(float update, float draw, float potential, float actual);
    // Sound (GameBase_Sound.cpp).
    void                StartSound(const char* startUpMusic, bool checkMusicNow);
    void                UpdateSound(float seconds);
    void                StopSound(bool wholeDevice);    // false: only the device's own pre-shutdown part

    bool                m_ShowFrameRate;
    bool                m_ShowOverlaysInEditor;
    bool                m_UseRealTime;
    uint32_t            m_UpdatesPerDraw;
    uint32_t            m_NextStatLine;
    bool                m_UpdateIfInBackground;
    bool                m_InForeground;
    int32_t             m_PauseRequests;                // compulsory
    int32_t             m_OptionalPauseRequests;
    CFont*              m_pStatisticsFont;
    CJWindow*           m_pRootWindow;                  // owned
    bool                m_ToolkitHasOurFont;            // the toolkit's system font came from us
    CFrameList*         m_pToolkitElements;             // the frame lists handed with it
    CFrameList*         m_pToolkitTextures;
    uint32_t            m_UpdateCount;
    uint32_t            m_DrawCount;
    double              m_SimulatedTime;                // seconds, the sum of all steps
    double              m_LastCounterReading;           // 0 before the first turn
    double              m_NextUpdateDue;                // on the counter; 0 before the first turn
    float               m_CarriedTime;
    float               m_MinimumInterval;
    float               m_FixedStep;
    float               m_CatchUpLimit;
    bool                m_ApplicationActive;
    CArrayPOD<CCommand*> m_ScheduledCommands;           // owned until run
    CGamePlugInObjectFunction<CGameBase> m_IdleHandler;
    CGamePlugInObjectFunction<CGameBase> m_CharacterTypedHandler;
    CGamePlugInObjectFunction<CGameBase> m_PlaySoundHandler;

    static bool         s_GameIsShuttingDown;
};

extern CGameBase* pTheGame;                             // null until the game object exists
extern bool LastMovieOrFrameWasFrame;                   // set when ShowMovieOrFrame or the splash shows a frame

// For code that runs while the game object exists; without one, a warning
// becomes a system message.
void        GlobalShowWarningMessage(const char* text);
void        GlobalShowErrorMessage(const char* text);
