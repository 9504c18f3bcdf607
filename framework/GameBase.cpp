/*
 * Starts and stops the engine around one game object and runs its loop. The constructor sets
 * pTheGame, names the settings file, sets the data path, builds the frame, overlay and font lists
 * in that order, loads the palette, shows the splash and starts sound. The destructor takes these
 * down and clears pTheGame. UpdateInternal turns elapsed counter time into fixed steps, draws
 * every m_UpdatesPerDraw turns and notes when the next turn is due, which WaitForNextUpdate sleeps
 * toward. Window work goes through the installed toolkit services and does nothing without them.
 */
#include "framework/GameBase.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "drawing/BlitType.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "drawing/ScreenFrame.h"
#include "drawing/SystemSurfacePrinter.h"
#include "foundation/DebugAids.h"
#include "foundation/EngineNotices.h"
#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/FileList.h"
#include "foundation/JString.h"
#include "foundation/LocalizedText.h"
#include "foundation/PathUtils.h"
#include "foundation/PerformanceMonitor.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "framework/Command.h"
#include "framework/EngineMessages.h"
#include "framework/FrameRate.h"
#include "framework/Keyboard.h"
#include "framework/Mouse.h"
#include "framework/SlideShow.h"
#include "framework/StandAloneFrame.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "objects/ClassInfo.h"
#include "objects/ProgramInfo.h"

CGameBase* pTheGame = nullptr;
bool CGameBase::s_GameIsShuttingDown = false;
CWindowToolkitServices* CWindowToolkitServices::s_pInstalled = nullptr;

namespace {

// The lower layers' notices reach the game object, once there is one.
class CGameNotices : public CEngineNotices {
public:
    // A resolution change reaches the game only once a game object exists; earlier changes are
    // dropped.
    void ChangedResolution() override {
        if (pTheGame)
            pTheGame->ChangedResolution();
    }
    void LeaveFullScreen() override {
        // Only a full-screen display is switched, and the switch then reaches the game as a
        // resolution change.
        if (CScreenFrame::IsInitialized() && CScreenFrame::Instance()->GetFullScreen()) {
            CScreenFrame::Instance()->SetFullScreen(false);
            ChangedResolution();
        }
    }
    void ShowWarningMessage(const char* text) override { GlobalShowWarningMessage(text); }
    // Before the game object exists, the base notices' own handling is used.
    void ShowDamagedFileMessage(const char* text) override {
        if (pTheGame)
            pTheGame->ShowDamagedFileMessage(CJString(text));
        else
            CEngineNotices::ShowDamagedFileMessage(text);
    }
};

// Never destroyed: notices may still come while static objects go away.
void InstallGameNotices() { SetEngineNotices(new CGameNotices); }

// The notices are installed at start-up through this file's kick-start object.
CKickStart InstallGameNoticesAtStartUp(InstallGameNotices);

} // namespace


// The frame-rate counters (GameBase_Draw.cpp reads them) and the update counts
// at which each measurement last began.
CFrameRate UpdateFrameRateCounter;
CFrameRate DrawFrameRateCounter;
CFrameRate PotentialFrameRateCounter;
CFrameRate ActualFrameRateCounter;
// The update rate as last read in Update. It stays 0 until the update counter holds 30 measured
// frames.
float UpdateFPS = 0.0f;
// Each mark holds the update count at which its counter last began a measurement, so a measurement
// begins at most once per update.
uint32_t LastUpdateMark = 0;
uint32_t LastPotentialMark = 0;
uint32_t LastDrawMark = 0;
uint32_t UpdatesPerDrawCounter = 0;
bool LastMovieOrFrameWasFrame = false;

CPerformanceMonitor Update_PMonInstance("Update", kPMonNotRecursive, 1.0f);
// Both monitors are entered in UpdateInternal: the draw monitor around Draw, the update monitor
// only around a turn's last, shorter step.
CPerformanceMonitor Draw_PMonInstance("Draw", kPMonNotRecursive, 1.0f);
CPerformanceMonitor DrawJWindows_PMonInstance("DrawJWindows");
CPerformanceMonitor JWindowUpdate_PMonInstance("JWindow_Update");
CPerformanceMonitor CGameBaseUpdate_PMonInstance("CGameBase_Update");
CPerformanceMonitor Flip_PMonInstance("Flip");
CPerformanceMonitor GameBaseDraw_PMonInstance("GameBase_Draw");

namespace {

// Characters a configuration file name keeps of the program's name.
const char kConfigNameCharacters[] = "abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Set after the constructor first builds the three lists; a later game object builds them again
// with a null first argument in place of their names.
bool s_FrameListRegistered = false;

} // namespace

// Swaps the installed services and hands back the previous ones; nothing is deleted here.
CWindowToolkitServices* CWindowToolkitServices::Install(CWindowToolkitServices* services) {
    CWindowToolkitServices* previous = s_pInstalled;
    s_pInstalled = services;
    return previous;
}

// ---------------------------------------------------------------------------
// Start-up and shut-down

CGameBase::CGameBase(float minimumInterval, float fixedStep, float catchUpLimit, CSlideShow* startUpSlideShow,
                     const char* startUpMusic, char** movieNames)
    : m_ShowFrameRate(false), m_ShowOverlaysInEditor(true), m_UseRealTime(true), m_UpdatesPerDraw(1),
      m_NextStatLine(0), m_UpdateIfInBackground(false), m_InForeground(true), m_PauseRequests(0),
      m_OptionalPauseRequests(0), m_pStatisticsFont(nullptr), m_pRootWindow(nullptr), m_ToolkitHasOurFont(false),
      m_pToolkitElements(nullptr), m_pToolkitTextures(nullptr), m_UpdateCount(0),
      m_DrawCount(0), m_SimulatedTime(0.0), m_LastCounterReading(0.0), m_NextUpdateDue(0.0), m_CarriedTime(0.0f),
      m_MinimumInterval(0.0f), m_FixedStep(0.0f), m_CatchUpLimit(0.0f), m_ApplicationActive(true),
      m_IdleHandler(this, &CGameBase::DoIdleProcessingMessageFunction, CDoIdleProcessingMessage::MessageID),
      m_CharacterTypedHandler(this, &CGameBase::CharacterTypedMessageHandlerFunction,
                              CCharacterTypedMessage::MessageID),
      m_PlaySoundHandler(this, &CGameBase::PlaySoundMessageHandlerFunction, CPlaySoundMessage::MessageID) {
    // The measurements start afresh with the game object.
    LastUpdateMark = LastPotentialMark = LastDrawMark = 0;
    UpdatesPerDrawCounter = 0;
    ResetFrameRateCounters();
    // The class information list is sorted before any object list below is built.
    GetClassInfoList().Sort();
    m_MinimumInterval = minimumInterval;
    m_FixedStep = fixedStep;
    m_CatchUpLimit = catchUpLimit;
    // pTheGame is set before the lists and settings are made, so notices forwarded during start-up
    // reach this object, though by the language's rules only CGameBase's own virtual methods run
    // while it is being constructed.
    pTheGame = this;

    // Load errors of this start-up session are logged under its name, and the session ends at the
    // constructor's last line.
    CFileBuf::SetLoadOrderLogErrorMessageFunction(LoadLogErrorMessageFunc);
    CFileBuf::LoadOrderLogBeginLoadSession("Game Startup");
    CMouse::Instance()->Hide();

    // The program folder is still the working folder: its settings file is
    // named after the program, and after whether the folder takes files. An
    // installed tree's folder is read-only and is not tried.
    const bool writable = !IsProgramFolderInstalledTree() && DiskIsWritable();
    CJString programName;
    CVersion::GetProgramNameString(&programName);
    // The loop stops one short of the buffer, so the terminator always fits: a 300-character name
    // keeps at most 255 characters.
    char name[256];
    size_t length = 0;
    for (const char* c = programName.GetCharPtr(); *c && length + 1 < sizeof(name); ++c)
        if (std::strchr(kConfigNameCharacters, *c))
            name[length++] = *c;
    name[length] = 0;
    // Characters outside the allowed set are dropped: the name "My Game!" gives "My Game".
    ConfigFile.SetFileName(GetGameConfigFilename(name, writable).GetCharPtr());

    // The data path is set while the program folder is still the working folder, before the
    // working folder changes.
    CFile::SetDataPath("Data");
    ChdirToPrefPath();

    // Either an Artist.txt file or /NoJPEG forces lossless frames; /NoCompression turns
    // compression off on its own.
    if (FileExists("Artist.txt") || HalGetCommandLineIsOptionPresent("/NoJPEG"))
        CFrame::SetForceLossLess(true);
    if (HalGetCommandLineIsOptionPresent("/NoCompression"))
        CFrame::SetDoCompression(false);
    // No movie is ever played on this platform, and the game passes no list.
    (void)movieNames;

    CVideoSettings::Init(0, 0, 0);
    SDL_EnableUNICODE(1);                               // key events carry their characters
    CMouse::Instance()->Hide();
    CScreenFrame* screen = CScreenFrame::Instance();
    // The system printer is sized to the screen frame's current width and height.
    CSystemSurfacePrinter::Instance()->SetSurfaceWidthAndHeightAndEnable(screen->GetWidth(), screen->GetHeight());

    MakeFrameListsOfStandAloneFrames();
    // Frames first: overlay sets and bitmap fonts name frames of this list.
    DefaultFrameList.BuildObjectList(s_FrameListRegistered ? nullptr : "Frames", "Resources", 0);
    FrameOverlayOptionsList.BuildObjectList(s_FrameListRegistered ? nullptr : "Frame Overlay Options", "Resources", 0);
    // The TrueType list is found when a font first names its face.
    FontList.BuildObjectList(s_FrameListRegistered ? nullptr : "Fonts", "Resources|Fonts", 0);
    s_FrameListRegistered = true;
    // Lists with an automatic build path build now, after the three explicit ones.
    CFileListList::Instance().TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();
    char palettes[] = "Palettes";
    char palette[] = "GamePalette";
    CBlitType::LoadAndSetGamePaletteFromBMP(palettes, palette);

    ShowSplashFrame("CompanyLogo", startUpSlideShow);

    // Whether the disk is writable decides StartSound's checkMusicNow.
    StartSound(startUpMusic, writable);

    // The fixed seed makes rand's sequence the same on every run.
    srand(0x8787);
    LocalizedText.Load("Local.txt", true);

    const char* ini = ConfigFile.GetFileName();
    const char* section = ConfigFile.GetSectionName();
    // These are read only after the file name above is set; the frame rate defaults to hidden and
    // the editor overlays to shown.
    m_ShowFrameRate = ReadINIInt(ini, section, "Display FPS", 0) != 0;
    m_ShowOverlaysInEditor = ReadINIInt(ini, section, "Show Overlays In Editor", 1) != 0;
    CFileBuf::LoadOrderLogEndSession();
}

namespace {

// Keys pressed before a still appears must not cut it short.
void ShowFrameOnSlideShow(CFrame* frame, CSlideShow* slideShow, const CFrameOverlayOptions* overlay) {
    CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
    slideShow->Show(frame, overlay, nullptr);
    LastMovieOrFrameWasFrame = true;
}

} // namespace

void CGameBase::ShowMovieOrFrame(const char* name, CSlideShow* slideShow, CMovieSubTitles*, unsigned int) {
    // /SkipMovies skips even the key flush. Without a slide show the keys are still flushed, so
    // none carry over.
    if (HalGetCommandLineIsOptionPresent("/SkipMovies"))
        return;
    if (!slideShow) {
        CKeyboard::Instance()->FlushKeys(kFlushPumpEventsFirst);
        return;
    }
    ShowFrameOnSlideShow(DefaultFrameList.GetObject(uint32_t(DefaultFrameList.FindNoFail(name))), slideShow, nullptr);
}

bool CGameBase::ShowSplashFrame(const char* name, CSlideShow* slideShow) {
    if (!slideShow || HalGetCommandLineIsOptionPresent("/SkipMovies"))
        return false;
    // A missing frame gives false and shows nothing; a missing overlay of the same name only drops
    // the overlay.
    const int frame = DefaultFrameList.Find(name);
    if (frame == -1)
        return false;
    const int overlay = FrameOverlayOptionsList.Find(name);
    ShowFrameOnSlideShow(DefaultFrameList.GetObject(uint32_t(frame)), slideShow,
                         overlay == -1 ? nullptr : FrameOverlayOptionsList.GetObject(uint32_t(overlay)));
    return true;
}

CGameBase::~CGameBase() {
    // Commands that never ran are deleted first, then the shutting-down flag is set before sound
    // and files stop.
    for (uint32_t i = 0; i < m_ScheduledCommands.GetCount(); ++i)
        delete m_ScheduledCommands[i];
    m_ScheduledCommands.RemoveAll();
    SetGameIsShuttingDown();
    // Sound stops in two parts: the device's pre-shutdown part before the windows and lists go,
    // the whole device after the lists are unloaded.
    StopSound(false);
    CFile::CloseDataPath();
    if (m_pRootWindow && CWindowToolkitServices::Get())
        CWindowToolkitServices::Get()->DestroyWindow(m_pRootWindow);
    m_pRootWindow = nullptr;
    // The system font is one of our lists' fonts, which go now: the toolkit
    // keeps no pointer to it for the windows made after us.
    if (m_ToolkitHasOurFont && CWindowToolkitServices::Get())
        CWindowToolkitServices::Get()->SetSystemFontAndFrameLists(nullptr, m_pToolkitElements, m_pToolkitTextures);
    m_ToolkitHasOurFont = false;
    m_pStatisticsFont = nullptr;
    CFileListList::Instance().UnloadAllLists();
    StopSound(true);
    // Until this line, forwarded notices and global messages still reach this object.
    pTheGame = nullptr;
    DebugDestroy();
}

// Makes and removes a test file; failing to open it counts as not writable.
bool CGameBase::DiskIsWritable() {
    FILE* file = std::fopen("TestSave.dat", "wb");
    if (!file)
        return false;
    std::fclose(file);
    std::remove("TestSave.dat");
    return true;
}

// ---------------------------------------------------------------------------
// The loop

float CGameBase::UpdateInternal() {
    // Example with a minimum interval of 1/60 s, a step of 1/120 s and 0.02 s elapsed: one 1/120
    // step runs and leaves about 0.0117 s, which is under the interval. The loop ends, the frame
    // draws, 0.0117 is carried and the next update is due in about 0.005 s.
    const double now = double(GetPerformanceCounter());
    float elapsed;
    // Real time adds what the last turn carried. On the first turn the last reading is 0, so the
    // huge difference is clamped to the catch-up limit, as any stall is.
    if (m_UseRealTime) {
        elapsed = float((now - m_LastCounterReading) / double(GetPerformanceFrequency())) + m_CarriedTime;
        if (elapsed > m_CatchUpLimit) {
            m_CarriedTime = 0.0f;
            elapsed = m_CatchUpLimit;
        }
    } else {
        // Without real time, each turn simulates exactly one step.
        elapsed = m_FixedStep;
    }
    // A profiled turn is always one step, so that turns compare.
    if (CPerformanceMonitor::s_SomethingIsEnabled)
        elapsed = m_FixedStep;
    m_LastCounterReading = now;
    // A turn that comes too early runs nothing and keeps all its time for the next one.
    if (elapsed < m_MinimumInterval) {
        m_CarriedTime = elapsed;
        return NoteNextUpdateDue(now, m_MinimumInterval - elapsed);
    }

    do {
        // Whole steps run while more than a step remains; a remainder of up to one step runs as
        // one shorter step and empties elapsed.
        if (elapsed > m_FixedStep) {
            Update(m_FixedStep);
            m_SimulatedTime += m_FixedStep;
            elapsed -= m_FixedStep;
        } else {
            Update_PMonInstance.Enter();
            Update(elapsed);
            Update_PMonInstance.Exit();
            m_SimulatedTime += elapsed;
            elapsed = 0.0f;
        }
    } while (m_UpdatesPerDraw == 1 && elapsed >= m_MinimumInterval);

    // The counter is global across turns: with 3 updates per draw only every third turn draws, and
    // 0 draws every turn, just as 1 does.
    if (++UpdatesPerDrawCounter >= m_UpdatesPerDraw) {
        UpdatesPerDrawCounter = 0;
        Draw_PMonInstance.Enter();
        Draw();
        Draw_PMonInstance.Exit();
    }
    // What remains is carried, and the next update is due after the interval less that remainder.
    m_CarriedTime = elapsed;
    return NoteNextUpdateDue(now, m_MinimumInterval - elapsed);
}

float CGameBase::NoteNextUpdateDue(double now, float due) {
    // Seconds are turned into counter ticks to match the readings WaitForNextUpdate compares
    // against.
    m_NextUpdateDue = now + double(due) * double(GetPerformanceFrequency());
    return due;
}

void CGameBase::WaitForNextUpdate() const {
    // Half a millisecond covers the usual lateness of a wake-up on a desktop
    // system; a frame that comes late anyway is carried into the next turn's time.
    const double kWakeUpMargin = 0.0005;
    // The rest is slept a hair past the due time: a turn that came exactly on
    // it could find the step a rounding short of due and turn once more.
    const double kPastDue = 0.00002;
    // A turn already due, or the first one before any due time is set, returns at once.
    const double left = (m_NextUpdateDue - double(GetPerformanceCounter())) / double(GetPerformanceFrequency());
    // Example: 3 ms left sleeps 2.5 ms; 0.8 ms left sleeps 0.82 ms.
    if (left <= 0.0)
        return;
    // Only a rest longer than the margin is cut short: a rest of about the
    // margin itself, what the turn after a cut one finds, is slept whole.
    SleepSeconds(left > 2.0 * kWakeUpMargin ? left - kWakeUpMargin : left + kPastDue);
}

// One step runs in this order: measurement marks, the step count, scheduled commands, sound, the
// screen frame, the root window, then the rate reading.
void CGameBase::Update(float seconds) {
    CMonitorScope monitor(CGameBaseUpdate_PMonInstance);
    SetStartUpdateMark();
    ++m_UpdateCount;
    RunScheduledCommands();
    UpdateSound(seconds);
    if (CScreenFrame::IsInitialized()) {
        CMonitorScope windows(JWindowUpdate_PMonInstance);
        CScreenFrame::Instance()->Update(seconds);
    }
    if (m_pRootWindow && CWindowToolkitServices::Get())
        CWindowToolkitServices::Get()->UpdateWindow(m_pRootWindow, seconds);
    // From the second update on, the mark set at this update's start makes each reading time the
    // update's own work, not the gap between updates.
    UpdateFPS = UpdateFrameRateCounter.UpdateAndRead();
}

void CGameBase::RunScheduledCommands() {
    // From the front, one at a time: a command may schedule more, and those run
    // in this same pass.
    while (m_ScheduledCommands.GetCount()) {
        CCommand* command = m_ScheduledCommands[0];
        m_ScheduledCommands.RemoveByIndex(0);
        command->Execute();
        // The list owns the command until it runs; it is deleted right after.
        delete command;
    }
}

void CGameBase::ScheduleCommandToExecuteOnceBeforeNextUpdate(CCommand* command) {
    m_ScheduledCommands.Add(command);
}

void CGameBase::SetStartUpdateMark() {
    // The update count is still 0 on the first update, so that update sets no mark; each later
    // update marks once.
    if (LastUpdateMark < m_UpdateCount) {
        UpdateFrameRateCounter.MarkBegin();
        LastUpdateMark = m_UpdateCount;
    }
    if (LastPotentialMark < m_UpdateCount) {
        PotentialFrameRateCounter.MarkBegin();
        LastPotentialMark = m_UpdateCount;
    }
}

void CGameBase::SetStartDrawMark() {
    // Keyed on the update count too: at most one draw measurement per update.
    if (LastDrawMark < m_UpdateCount) {
        DrawFrameRateCounter.MarkBegin();
        LastDrawMark = m_UpdateCount;
    }
}

void CGameBase::ResetFrameRateCounters() {
    UpdateFrameRateCounter.Reset();
    DrawFrameRateCounter.Reset();
    PotentialFrameRateCounter.Reset();
    ActualFrameRateCounter.Reset();
}

void CGameBase::SetShowFrameRate(bool show) {
    m_ShowFrameRate = show;
    // Written at once to the settings file the constructor reads, so the choice holds in the next
    // run.
    WriteINIInt(ConfigFile.GetFileName(), ConfigFile.GetSectionName(), "Display FPS", show ? 1 : 0);
}

// ---------------------------------------------------------------------------
// Pauses and focus

void CGameBase::PauseGame(bool optional) {
    // Requests are counted, so each PauseGame needs its own ResumeGame, and the two kinds count
    // apart.
    ++(optional ? m_OptionalPauseRequests : m_PauseRequests);
}

void CGameBase::ResumeGame(bool optional) {
    --(optional ? m_OptionalPauseRequests : m_PauseRequests);
}

bool CGameBase::IsGamePaused() {
    if (m_PauseRequests > 0)
        return true;
    // Compulsory requests always pause; optional ones pause only when the game does not ignore
    // them.
    return m_OptionalPauseRequests >= 1 && !GetIgnoreOptionalPauseRequests();
}

bool CGameBase::SetApplicationActive(bool active) {
    // An unchanged state returns false without flushing keys.
    if (active == m_ApplicationActive)
        return false;
    // Keys are flushed on every change of focus, in either direction, and the mouse's system use
    // is locked or unlocked to match.
    CKeyboard::Instance()->FlushKeys(kFlushNoPump);
    if (active)
        CMouse::Instance()->UnlockSystemUse();
    else
        CMouse::Instance()->LockSystemUse();
    m_ApplicationActive = active;
    return true;
}

// ---------------------------------------------------------------------------
// Windows

void CGameBase::InitializeJWindowingServices(CFrameInterface* surface, CFrameList* first, CFrameList* second,
                                             CFont* systemFont, CFont* statisticsFont) {
    // Without toolkit services no lists are handed over, and the destructor does not reset the
    // toolkit's font.
    if (CWindowToolkitServices* toolkit = CWindowToolkitServices::Get()) {
        toolkit->SetSystemFontAndFrameLists(systemFont, first, second);
        m_ToolkitHasOurFont = true;
        m_pToolkitElements = first;
        m_pToolkitTextures = second;
    }
    // The statistics font falls back to the system font.
    m_pStatisticsFont = statisticsFont ? statisticsFont : systemFont;
    // Without a surface or a toolkit the game has no root window, and the window methods below do
    // nothing.
    if (surface)
        m_pRootWindow = CreateScreenWindow(surface, systemFont);
}

CJWindow* CGameBase::CreateScreenWindow(CFrameInterface* surface, CFont* font) {
    CWindowToolkitServices* toolkit = CWindowToolkitServices::Get();
    return toolkit ? toolkit->CreateScreenWindow(surface, font) : nullptr;
}

void CGameBase::DrawJWindows() {
    CMonitorScope monitor(DrawJWindows_PMonInstance);
    if (m_pRootWindow && CWindowToolkitServices::Get())
        CWindowToolkitServices::Get()->DrawWindow(m_pRootWindow);
}

void CGameBase::OpenWindow(CJWindow* window, bool centred) {
    if (m_pRootWindow && CWindowToolkitServices::Get())
        CWindowToolkitServices::Get()->OpenWindow(m_pRootWindow, window, centred ? 6 : 0);
}

bool CGameBase::WindowIsOpen(CWindowType kind) const {
    CWindowToolkitServices* toolkit = CWindowToolkitServices::Get();
    if (!m_pRootWindow || !toolkit)
        return false;
    float opacity = 0.0f;
    switch (kind) {
    case kAnyWindowOpen:    return toolkit->HasChild(m_pRootWindow);
    // A front window at opacity 0.5 counts as opaque and one at 0.3 does not; with no child the
    // opacity call answers false.
    case kOpaqueWindowOpen: return toolkit->GetFrontChildOpacity(m_pRootWindow, &opacity) && opacity > 0.333f;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Messages

bool CGameBase::HandleMessage(CMessage*) { return false; }

bool CGameBase::CharacterTypedMessageHandlerFunction(CMessage* message) {
    // The message's character goes to CharTyped, whose answer says whether it was handled.
    return CharTyped(static_cast<CCharacterTypedMessage*>(message)->GetCharacter());
}

void CGameBase::ShowInfoMessage(const char* text) { ShowInfoMessage(CJString(text)); }

void CGameBase::ShowWarningMessage(const char* text) { ShowWarningMessage(CJString(text)); }

void CGameBase::ShowErrorMessage(const char* text) { ShowErrorMessage(CJString(text)); }

void CGameBase::ShowTraceMessage(const char* text) { ShowTraceMessage(CJString(text)); }

void CGameBase::MarkUsedAssets(CAssetsToMark, bool) {
    // Clears every list's referenced flags, whatever assets are asked for.
    CFileListList::Instance().ClearAllIsReferencedFlags();
}

void GlobalShowWarningMessage(const char* text) {
    // Without a game object the text goes to ShowSystemMessage under "Warning"; the error form
    // below does the same under "Error".
    if (pTheGame)
        pTheGame->ShowWarningMessage(text);
    else
        ShowSystemMessage("Warning", text);
}

void GlobalShowErrorMessage(const char* text) {
    if (pTheGame)
        pTheGame->ShowErrorMessage(text);
    else
        ShowSystemMessage("Error", text);
}
