#pragma once
// The platform layer: how the rest of the system reaches the operating system
// for everything that is not a file.

#include <cstdint>

class CJString;

// The program's argument vector as the entry function received it; argument 0 is
// the path by which the program was started. Null until HalSetProgramArguments.
extern int      __argc;
extern char**   __argv;

// Command line. Options are given with their leading "/" ("/exit") and found at
// their first occurrence, ignoring case.
void        HalSetProgramArguments(int argc, char** argv);      // stores the vector, fills the command line
void        HalSetCommandLine(const char* text);
const char* HalGetCommandLine();                                 // never null
bool        HalGetCommandLineIsOptionPresent(const char* option);    // followed by white space or the end
bool        HalGetCommandLineWordAfterOption(const char* option, CJString* word);  // word untouched on false
int         HalGetCommandLineNumberAfterOption(const char* option, int defaultValue);  // atoi of the word

// Program location. Each answers 1 on success, 0 on failure; texts are cut to
// size - 1 characters and always terminated.
int         GetProgramPath(char* out, unsigned size);           // the program's folder (cached)
int         SetCurrentDirectoryToProgramDirectory();            // chdir's result; -1 when nothing changed
int         GetProgramFileName(char* out, unsigned size);       // argument 0 after its last "/"
int         GetSimpleProgramName(char* out, unsigned size);     // the file name cut at "." and blank
int         GetTemporaryPath(char* out, unsigned size);         // "/tmp"
int         GetSystemPath(char* out, unsigned size);            // 0: no system folder here
int         findBinaryInPath(const char* name, char* pathList, char* out, unsigned size);  // splits pathList in place
int         FindProgramFolderFromArgument(const char* argument0, const char* pathList, char* out, unsigned size);  // no cache
// The program folder for the executable's folder: that folder when "Data" lies
// in it, else "../share/brixelon" from it (resolved) when "Data" lies there,
// else that folder. 1 when the installed tree's shared folder was chosen. No cache.
int         ChooseProgramFolder(const char* executableFolder, char* out, unsigned size);
bool        IsProgramFolderInstalledTree();                     // GetProgramPath chose the shared folder

// Clocks. The tick count is milliseconds of a monotonic clock since its first
// reading; the performance counter is a monotonic clock in microseconds. Tests
// may drive either with a clock of their own; the tick stays on the real clock
// whatever drives the performance counter.
typedef uint32_t (*TickSource)();
TickSource  SetTickSource(TickSource source);                   // null restores the real clock; the previous one
uint32_t    GetSystemTickCount();
uint32_t    ReadTick();
uint32_t    GetSystemTickCountSafeForFPS();                     // low 24 bits: wraps after 4.66 hours
uint32_t    WaitTicks(uint32_t ticks);                          // busy-waits; the last count read
typedef int64_t (*PerformanceCounterSource)();
// Another counter with its counts per second; null restores the real clock. Answers the previous counter.
PerformanceCounterSource SetPerformanceCounterSource(PerformanceCounterSource source, int64_t frequency = 1000000);
int64_t     GetPerformanceCounter();
int64_t     GetPerformanceFrequency();                          // 1,000,000 counts per second on the real clock

// Sleeping. The loop's and the fades' waits go through one sleeper, so a test
// on a clock of its own can make them move that clock instead of waiting.
typedef void (*Sleeper)(double seconds);
Sleeper     SetSleeper(Sleeper sleeper);                        // null restores the real sleep; the previous one
void        SleepSeconds(double seconds);                       // nothing for 0 or less
// The end of a frame drawn outside the game loop (a fade) that began at
// *frameStart on the tick: the rest of a sixtieth of a second is slept, at
// least a millisecond, so the loop draws at the display's pace instead of
// holding a whole core. *frameStart moves on to when the next frame begins.
void        RestAfterFrame(uint32_t* frameStart);

// System messages. On this platform a message is a line on standard output and
// standard error; no dialog is shown.
void        ShowSystemMessage(const char* caption, const char* text);
void        ShowSystemMessageBeforeGame(const char* caption, const char* text);
bool        ShowSystemYesNoMessage(const char* caption, const char* text, bool defaultYes);  // false
void        HalOutputDebugString(const char* text);            // "DEBUG: %s\n" on standard output

// Progress texts of loaders (lists, archives, images). The loading-message
// printer installs the sink at start-up; with none installed a text goes nowhere.
typedef void (*CProgressPrintSink)(const char* text);
CProgressPrintSink SetProgressPrintSink(CProgressPrintSink sink);  // the previous sink; null: none
void        PrintProgress(const char* text);

// Unrecoverable data errors: shows the message, then ends the program with
// exit code -1 through the fatal-exit handler. A report built for the call is
// best handed over whole: the fatal path keeps it, so nothing is left behind
// in the frames the ending abandons.
[[noreturn]] void FatalError(const char* caption, const char* text);
[[noreturn]] void FatalError(const char* caption, CJString& report);   // report is left empty

// What a frame owns on the heap and a fatal error would abandon (an open stream
// of a loader): registered for the frame's life, released by FatalError, last
// registered first, before the program ends. A fatal-exit handler that carries
// on (a harness, a test) so inherits nothing half-read.
class CFatalErrorRelease {
public:
    typedef void (*CRelease)(void* owner);

                        CFatalErrorRelease(CRelease release, void* owner);
                        ~CFatalErrorRelease();
                        CFatalErrorRelease(const CFatalErrorRelease&) = delete;
    CFatalErrorRelease& operator=(const CFatalErrorRelease&) = delete;

    static void         ReleaseAll();                           // what FatalError runs
    static CFatalErrorRelease* Innermost();                     // the last registered; null: none
    static void         ReleaseDownTo(CFatalErrorRelease* kept);    // those registered after kept
    static void         ForgetText(void* text);                 // a release for a CJString of a reader's frame

private:
    CRelease            m_Release;
    void*               m_pOwner;
    CFatalErrorRelease* m_pOuter;                               // registered before this one
};

// Reads of files the player owns (their own round sets, statistics, caches):
// a refusal inside read(context) comes back here as false instead of ending
// the program. What the reader's frames registered for release is released,
// as a fatal error would, and the refusal's text is kept in *refusal (when
// given). Scopes nest; outside every scope a fatal error ends the program.
typedef void (*CRefusableRead)(void* context);
bool        RunWithRefusalsReturned(CRefusableRead read, void* context, CJString* refusal = nullptr);
bool        AreRefusalsReturned();                              // inside such a read

// Every ending for an unrecoverable error goes through this one handler, so a
// harness can tell a clean refusal from a crash. The default calls exit(code).
// A handler must not return.
typedef void (*FatalExitHandler)(int code);
FatalExitHandler SetFatalExitHandler(FatalExitHandler handler);  // the previous handler
[[noreturn]] void ExitProgram(int code);

// Windows and processes.
enum CLaunchProgramOptions { kLaunchProgramNormal = 0, kLaunchProgramHidden = 1 };
enum HAL_LAUNCH_PROGRAM_ADD_QUOTES { kLaunchProgramDontAddQuotes = 0, kLaunchProgramAddQuotes = 1 };

void        QuitGame();                                         // pushes SDL's quit event
void        MinimizeGameWindow();                               // nothing to do here
void        ActivateGameWindow();                               // nothing to do here
int         OpenDocument(const char* pathOrAddress);            // starts xdg-open, never waits; always 0
int         LaunchProgram(const char* program, const char* arguments, CLaunchProgramOptions options,
                          uint32_t* processId, const char* folder, HAL_LAUNCH_PROGRAM_ADD_QUOTES quotes);  // 0: starts nothing
int         IsLaunchedProgramStillRunning(uint32_t processId);  // 0

// System information.
uint32_t    GetSystemBitDepth();                                // initialises SDL video when needed
uint32_t    GetTotalSystemRAM();                                // fixed 0x100000
int         HalGetComputerName(char* out, unsigned size);       // "My Linux Computer"
int         HalGetUserName(char* out, unsigned size);           // $USER, else "User"

// 32-bit fixed-point helpers. Shifts of 32 or more shift everything out.
int32_t     mullong(int32_t a, int32_t b, int32_t shift);       // low 32 bits of a * b, << shift
int32_t     divlong(int32_t a, int32_t b, int32_t shift);       // (a << shift in 64 bits) / b; -1 when b is 0
int32_t     modlong(int32_t a, int32_t b, int32_t shift);       // a - mullong(divlong(a, b, shift), b, shift)
int32_t     muldivlong(int32_t a, int32_t b, int32_t c);        // 64-bit a * b / c; -1 when c is 0

// Start-up hooks: a static CKickStart runs its function once while the static
// objects of its file are built, before the entry function.
class CKickStart {
public:
    explicit    CKickStart(void (*function)())                  { function(); }
};

// Shut-down hook: runs its function once when it is destroyed, so a static one
// runs it among the static destructors at exit.
class CCallAtShutdown {
public:
    explicit    CCallAtShutdown(void (*function)())             : m_pFunction(function) {}
                ~CCallAtShutdown();                             // calls the function unless it is null
                CCallAtShutdown(const CCallAtShutdown&) = delete;
    CCallAtShutdown& operator=(const CCallAtShutdown&) = delete;

private:
    void        (*m_pFunction)();                               // null once called
};
