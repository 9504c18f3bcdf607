#include "foundation/Platform.h"

#include "foundation/EngineNotices.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "foundation/TextHelpers.h"

#include <SDL.h>

#include <cerrno>
#include <csetjmp>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pthread.h>
#include <spawn.h>
#include <strings.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

int     __argc = 0;
char**  __argv = nullptr;

namespace {

[[noreturn]] void DefaultFatalExit(int code) { std::exit(code); }

FatalExitHandler& CurrentFatalExitHandler() {
    static FatalExitHandler s_Handler = DefaultFatalExit;
    return s_Handler;
}

CJString& CommandLineStore() {
    static CJString s_CommandLine;
    return s_CommandLine;
}

// The first successful program-folder search; kept for the life of the process
// so a later change of the working folder cannot move it.
char*& ProgramPathCache() {
    static char* s_Cache = nullptr;
    return s_Cache;
}

// Whether the cached folder is an installed tree's shared folder.
bool& ProgramFolderIsInstalledTree() {
    static bool s_Installed = false;
    return s_Installed;
}

const char kDataFolderName[] = "Data";
const char kInstalledFolder[] = "../share/brixelon";

bool HoldsDataFolder(const char* folder) {
    char path[kMaxPathLength];
    if (std::strlen(folder) + sizeof(kDataFolderName) + 1 > sizeof(path))
        return false;
    MakePathName(path, folder, kDataFolderName);
    struct stat info;
    return findFileCase(path) && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

inline bool IsOptionWhite(char c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }

// Copies at most size - 1 characters and always terminates.
void CopyCut(char* out, unsigned size, const char* text) {
    if (size == 0)
        return;
    size_t n = std::strlen(text);
    if (n > size - 1)
        n = size - 1;
    std::memcpy(out, text, n);
    out[n] = 0;
}

// The text right after the option's first occurrence, or null when it is absent.
const char* FindAfterOption(const char* option) {
    const char* line = HalGetCommandLine();
    const char* at = stristr(line, option);
    return at ? at + std::strlen(option) : nullptr;
}

// Folder of the running executable as the kernel sees it, links resolved.
bool ReadExecutableFolder(char* out, unsigned size) {
    char link[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", link, sizeof(link) - 1);
    if (n <= 0)
        return false;
    link[n] = 0;
    char* slash = std::strrchr(link, '/');
    if (!slash)
        return false;
    *slash = 0;
    if (std::strlen(link) + 1 > size)
        return false;
    std::strcpy(out, link);
    return true;
}

// A program inside an application bundle reports the bundle's own folder.
void CutBundleFolder(char* out) {
    static const char kBundleTail[] = "/Contents/MacOS";
    const size_t tail = sizeof(kBundleTail) - 1;
    size_t n = std::strlen(out);
    if (n >= tail && strcasecmp(out + n - tail, kBundleTail) == 0)
        out[n - tail] = 0;
}

int64_t RealPerformanceCounter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

// The tick reads the real clock even while a fake performance counter is in,
// so a test may drive the one without the other.
uint32_t RealTickSource() {
    static const int64_t s_Start = RealPerformanceCounter();
    return uint32_t((RealPerformanceCounter() - s_Start) / 1000);
}

TickSource& CurrentTickSource() {
    static TickSource s_Source = RealTickSource;
    return s_Source;
}

const int64_t kRealCounterFrequency = 1000000;

PerformanceCounterSource& CurrentCounterSource() {
    static PerformanceCounterSource s_Source = RealPerformanceCounter;
    return s_Source;
}

int64_t& CurrentCounterFrequency() {
    static int64_t s_Frequency = kRealCounterFrequency;
    return s_Frequency;
}

void RealSleep(double seconds) {
    timespec left;
    left.tv_sec = time_t(seconds);
    left.tv_nsec = long((seconds - double(left.tv_sec)) * 1e9);
    // A signal cuts a sleep short; the rest is slept.
    while (nanosleep(&left, &left) == -1 && errno == EINTR) {
    }
}

Sleeper& CurrentSleeper() {
    static Sleeper s_Sleeper = RealSleep;
    return s_Sleeper;
}

} // namespace

// ---------------------------------------------------------------------------
// Command line

void HalSetProgramArguments(int argc, char** argv) {
    __argc = argc;
    __argv = argv;
    // The arguments are joined by blanks; an empty one, or one that holds white
    // space, is quoted so the option rules read it back as one word.
    CJString line;
    for (int i = 1; i < argc && argv && argv[i]; ++i) {
        const char* arg = argv[i];
        bool quote = (*arg == 0 || *FindFirstWhiteSpace(arg) != 0) && !std::strchr(arg, '"');
        if (i > 1)
            line += " ";
        if (quote)
            line += "\"";
        line += arg;
        if (quote)
            line += "\"";
    }
    HalSetCommandLine(line.GetCharPtr());
}

void HalSetCommandLine(const char* text) { CommandLineStore().Set(text); }

const char* HalGetCommandLine() { return CommandLineStore().GetCharPtr(); }

bool HalGetCommandLineIsOptionPresent(const char* option) {
    const char* after = FindAfterOption(option);
    return after && (*after == 0 || IsOptionWhite(*after));
}

bool HalGetCommandLineWordAfterOption(const char* option, CJString* word) {
    const char* p = FindAfterOption(option);
    if (!p)
        return false;
    while (IsOptionWhite(*p))
        ++p;
    if (*p == 0)
        return false;
    if (*p == '"') {
        const char* start = p + 1;
        const char* close = std::strchr(start, '"');
        const char* end = close ? close : FindFirstWhiteSpace(start);
        word->Set(start, uint32_t(end - start));
        return true;
    }
    word->Set(p, uint32_t(FindFirstWhiteSpace(p) - p));
    return true;
}

int HalGetCommandLineNumberAfterOption(const char* option, int defaultValue) {
    CJString word;
    if (!HalGetCommandLineWordAfterOption(option, &word))
        return defaultValue;
    return std::atoi(word.GetCharPtr());
}

// ---------------------------------------------------------------------------
// Program location

int findBinaryInPath(const char* name, char* pathList, char* out, unsigned size) {
    const size_t nameLength = std::strlen(name);
    char* element = pathList;
    for (;;) {
        char* colon = std::strchr(element, ':');
        if (colon)
            *colon = 0;
        const size_t length = std::strlen(element);
        if (length + nameLength + 2 > size)
            return 0;
        std::strcpy(out, element);
        if (length == 0 || element[length - 1] != '/')
            std::strcat(out, "/");
        std::strcat(out, name);
        // A folder that happens to carry the program's name is not the program.
        struct stat info;
        if (access(out, X_OK) == 0 && stat(out, &info) == 0 && S_ISREG(info.st_mode)) {
            std::strcpy(out, element);
            return 1;
        }
        if (!colon)
            return 0;
        element = colon + 1;
    }
}

int FindProgramFolderFromArgument(const char* argument0, const char* pathList, char* out, unsigned size) {
    if (!argument0 || size == 0)
        return 0;
    CopyCut(out, size, argument0);
    if (char* slash = std::strrchr(out, '/')) {
        *slash = 0;
    } else {
        if (!pathList)
            return 0;
        CJString copy(pathList);
        char* list = copy.GetBuffer(copy.GetLen());
        if (!findBinaryInPath(argument0, list, out, size))
            return 0;
    }
    char resolved[PATH_MAX];
    if (realpath(out, resolved) && std::strlen(resolved) + 1 <= size)
        std::strcpy(out, resolved);
    CutBundleFolder(out);
    return 1;
}

int ChooseProgramFolder(const char* executableFolder, char* out, unsigned size) {
    if (size == 0)
        return 0;
    CopyCut(out, size, executableFolder);
    if (HoldsDataFolder(executableFolder))
        return 0;
    char shared[PATH_MAX], resolved[PATH_MAX];
    if (std::strlen(executableFolder) + sizeof(kInstalledFolder) + 1 > sizeof(shared))
        return 0;
    MakePathName(shared, executableFolder, kInstalledFolder);
    if (!realpath(shared, resolved) || !HoldsDataFolder(resolved) || std::strlen(resolved) + 1 > size)
        return 0;
    std::strcpy(out, resolved);
    return 1;
}

int GetProgramPath(char* out, unsigned size) {
    if (size == 0)
        return 0;
    char*& cache = ProgramPathCache();
    if (cache) {
        CopyCut(out, size, cache);
        return 1;
    }
    char executable[PATH_MAX];
    if (ReadExecutableFolder(executable, sizeof(executable))) {
        CutBundleFolder(executable);
    } else {
        if (!__argv || __argc < 1)
            return 0;
        if (!FindProgramFolderFromArgument(__argv[0], std::getenv("PATH"), executable, sizeof(executable)))
            return 0;
    }
    // The build tree keeps "Data" beside the program; an installed tree keeps
    // it with the other shared files, wherever the tree was moved.
    ProgramFolderIsInstalledTree() = ChooseProgramFolder(executable, out, size) != 0;
    cache = AllocateDString(out, __FILE__, __LINE__);
    return 1;
}

bool IsProgramFolderInstalledTree() {
    char folder[PATH_MAX];
    return GetProgramPath(folder, sizeof(folder)) && ProgramFolderIsInstalledTree();
}

int SetCurrentDirectoryToProgramDirectory() {
    char folder[PATH_MAX];
    if (!GetProgramPath(folder, sizeof(folder)) || folder[0] == 0)
        return -1;
    size_t n = std::strlen(folder);
    while (n > 1 && folder[n - 1] == '/')
        folder[--n] = 0;
    return chdir(folder);
}

int GetProgramFileName(char* out, unsigned size) {
    if (!__argv || __argc < 1 || !__argv[0]) {
        if (size)
            out[0] = 0;
        return 0;
    }
    const char* slash = std::strrchr(__argv[0], '/');
    CopyCut(out, size, slash ? slash + 1 : __argv[0]);
    return 1;
}

int GetSimpleProgramName(char* out, unsigned size) {
    char name[PATH_MAX];
    if (!GetProgramFileName(name, sizeof(name)))
        return 0;
    char* start = name;
    if (char* back = std::strrchr(start, '\\'))
        start = back + 1;
    if (char* slash = std::strrchr(start, '/'))
        start = slash + 1;
    if (char* dot = std::strchr(start, '.'))
        *dot = 0;
    if (char* blank = std::strchr(start, ' '))
        *blank = 0;
    CopyCut(out, size, start);
    return 1;
}

int GetTemporaryPath(char* out, unsigned size) {
    CopyCut(out, size, "/tmp");
    return 1;
}

int GetSystemPath(char*, unsigned) { return 0; }

// ---------------------------------------------------------------------------
// Clocks

TickSource SetTickSource(TickSource source) {
    TickSource previous = CurrentTickSource();
    CurrentTickSource() = source ? source : RealTickSource;
    return previous;
}

uint32_t GetSystemTickCount() { return CurrentTickSource()(); }

uint32_t ReadTick() { return GetSystemTickCount(); }

uint32_t GetSystemTickCountSafeForFPS() { return GetSystemTickCount() & 0xFFFFFF; }

uint32_t WaitTicks(uint32_t ticks) {
    // Elapsed time is measured as a difference, so a wait across the 32-bit
    // wrap of the clock lasts as long as any other.
    const uint32_t start = GetSystemTickCount();
    uint32_t now = start;
    while (now - start < ticks)
        now = GetSystemTickCount();
    return now;
}

PerformanceCounterSource SetPerformanceCounterSource(PerformanceCounterSource source, int64_t frequency) {
    PerformanceCounterSource previous = CurrentCounterSource();
    CurrentCounterSource() = source ? source : RealPerformanceCounter;
    CurrentCounterFrequency() = source && frequency > 0 ? frequency : kRealCounterFrequency;
    return previous;
}

int64_t GetPerformanceCounter() { return CurrentCounterSource()(); }

int64_t GetPerformanceFrequency() { return CurrentCounterFrequency(); }

Sleeper SetSleeper(Sleeper sleeper) {
    Sleeper previous = CurrentSleeper();
    CurrentSleeper() = sleeper ? sleeper : RealSleep;
    return previous;
}

void SleepSeconds(double seconds) {
    if (seconds > 0.0)
        CurrentSleeper()(seconds);
}

void RestAfterFrame(uint32_t* frameStart) {
    const uint32_t kFrameMilliseconds = 16;
    const uint32_t now = GetSystemTickCount();
    const uint32_t spent = now - *frameStart;
    const uint32_t rest = spent + 1 < kFrameMilliseconds ? kFrameMilliseconds - spent : 1;
    SleepSeconds(double(rest) * 0.001);
    *frameStart = now + rest;
}

// ---------------------------------------------------------------------------
// Messages

void ShowSystemMessage(const char* caption, const char* text) {
    std::printf("SYSTEM MESSAGE: %s ... %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stdout);
    std::fprintf(stderr, "SYSTEM MESSAGE: %s ... %s\n", caption ? caption : "", text ? text : "");
}

void ShowSystemMessageBeforeGame(const char* caption, const char* text) {
    ShowSystemMessage(caption, text);
}

bool ShowSystemYesNoMessage(const char*, const char*, bool) { return false; }

void HalOutputDebugString(const char* text) {
    std::printf("DEBUG: %s\n", text ? text : "");
}

namespace {

CProgressPrintSink& ProgressPrintSink() {
    static CProgressPrintSink s_Sink = nullptr;
    return s_Sink;
}

} // namespace

CProgressPrintSink SetProgressPrintSink(CProgressPrintSink sink) {
    const CProgressPrintSink previous = ProgressPrintSink();
    ProgressPrintSink() = sink;
    return previous;
}

void PrintProgress(const char* text) {
    if (CProgressPrintSink sink = ProgressPrintSink())
        sink(text);
}

FatalExitHandler SetFatalExitHandler(FatalExitHandler handler) {
    FatalExitHandler previous = CurrentFatalExitHandler();
    CurrentFatalExitHandler() = handler ? handler : DefaultFatalExit;
    return previous;
}

void ExitProgram(int code) {
    CurrentFatalExitHandler()(code);
    std::exit(code); // a handler that returns still ends the program
}

namespace {

CFatalErrorRelease*& InnermostRelease() {
    static CFatalErrorRelease* s_pInnermost = nullptr;
    return s_pInnermost;
}

} // namespace

CFatalErrorRelease::CFatalErrorRelease(CRelease release, void* owner)
    : m_Release(release), m_pOwner(owner), m_pOuter(InnermostRelease()) {
    InnermostRelease() = this;
}

CFatalErrorRelease::~CFatalErrorRelease() {
    if (InnermostRelease() == this)
        InnermostRelease() = m_pOuter;
}

void CFatalErrorRelease::ReleaseAll() { ReleaseDownTo(nullptr); }

CFatalErrorRelease* CFatalErrorRelease::Innermost() { return InnermostRelease(); }

void CFatalErrorRelease::ReleaseDownTo(CFatalErrorRelease* kept) {
    // Each is taken off before it runs: a release that itself ends in a fatal
    // error finds only the ones still waiting.
    while (CFatalErrorRelease* release = InnermostRelease()) {
        if (release == kept)
            break;
        InnermostRelease() = release->m_pOuter;
        release->m_Release(release->m_pOwner);
    }
}

void CFatalErrorRelease::ForgetText(void* text) {
    static_cast<CJString*>(text)->Empty();
}

namespace {

// One read whose refusals return to it: where to jump back to, and the
// releases registered before it began (those belong to frames it leaves alive).
struct CRefusalScope {
    std::jmp_buf        m_Jump;
    CFatalErrorRelease* m_pReleasesBefore;
    CRefusalScope*      m_pOuter;
    CJString*           m_pRefusal;
};

CRefusalScope*& InnermostRefusalScope() {
    static CRefusalScope* s_pInnermost = nullptr;
    return s_pInnermost;
}

// The read's own releases run, last registered first; the scope's caller's stay.
[[noreturn]] void ReturnRefusal(CRefusalScope* scope, const char* caption, const char* text) {
    InnermostRefusalScope() = scope->m_pOuter;
    if (scope->m_pRefusal) {
        scope->m_pRefusal->Format("%s: %s", caption ? caption : "", text ? text : "");
    }
    CFatalErrorRelease::ReleaseDownTo(scope->m_pReleasesBefore);
    std::longjmp(scope->m_Jump, 1);
}

} // namespace

bool RunWithRefusalsReturned(CRefusableRead read, void* context, CJString* refusal) {
    CRefusalScope scope;
    scope.m_pReleasesBefore = CFatalErrorRelease::Innermost();
    scope.m_pOuter = InnermostRefusalScope();
    scope.m_pRefusal = refusal;
    if (refusal)
        refusal->Empty();
    // Nothing of this frame changes after setjmp, so it holds its values when jumped back to.
    if (setjmp(scope.m_Jump) != 0)
        return false;
    InnermostRefusalScope() = &scope;
    read(context);
    InnermostRefusalScope() = scope.m_pOuter;
    return true;
}

bool AreRefusalsReturned() { return InnermostRefusalScope() != nullptr; }

void FatalError(const char* caption, const char* text) {
    if (CRefusalScope* scope = InnermostRefusalScope()) {
        HalOutputDebugString(text ? text : "");
        ReturnRefusal(scope, caption, text);
    }
    ShowSystemMessage(caption, text);
    CFatalErrorRelease::ReleaseAll();
    ExitProgram(-1);
}

void FatalError(const char* caption, CJString& report) {
    // The last report stays here; the one before it goes now.
    static CJString s_Report;
    s_Report = report;
    report.Empty();
    FatalError(caption, s_Report.GetCharPtr());
}

// ---------------------------------------------------------------------------
// Windows and processes

void QuitGame() {
    SDL_Event event;
    std::memset(&event, 0, sizeof(event));
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void MinimizeGameWindow() {}

void ActivateGameWindow() {}

namespace {

void* ReapOpener(void* argument) {
    const pid_t child = pid_t(reinterpret_cast<intptr_t>(argument));
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return nullptr;
}

} // namespace

int OpenDocument(const char* pathOrAddress) {
    GetEngineNotices()->LeaveFullScreen();
    if (!pathOrAddress)
        return 0;
    // The opener is started directly, never through a shell, so no character of
    // the name or address is interpreted on the way.
    char opener[] = "xdg-open";
    char* arguments[] = {opener, const_cast<char*>(pathOrAddress), nullptr};
    pid_t child = 0;
    int error = posix_spawnp(&child, opener, nullptr, nullptr, arguments, environ);
    if (error != 0) {
        CJString report;
        report.Format("cannot start xdg-open: %s", std::strerror(error));
        HalOutputDebugString(report.GetCharPtr());
        return 0;
    }
    // Many openers last as long as the viewer they start, so the game never
    // waits for one: a detached thread reaps it when it ends, leaving no zombie
    // and the game drawing and answering meanwhile.
    pthread_t reaper;
    void* argument = reinterpret_cast<void*>(intptr_t(child));
    if (pthread_create(&reaper, nullptr, ReapOpener, argument) == 0)
        pthread_detach(reaper);
    else
        HalOutputDebugString("cannot watch xdg-open: it stays a zombie once it ends");
    return 0;
}

int LaunchProgram(const char*, const char*, CLaunchProgramOptions, uint32_t*, const char*,
                  HAL_LAUNCH_PROGRAM_ADD_QUOTES) {
    return 0;
}

int IsLaunchedProgramStillRunning(uint32_t) { return 0; }

// ---------------------------------------------------------------------------
// System information

uint32_t GetSystemBitDepth() {
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    return info && info->vfmt ? info->vfmt->BitsPerPixel : 0;
}

uint32_t GetTotalSystemRAM() { return 0x100000; }

int HalGetComputerName(char* out, unsigned size) {
    if (size)
        std::snprintf(out, size, "My %s Computer", "Linux");
    return 1;
}

int HalGetUserName(char* out, unsigned size) {
    const char* user = std::getenv("USER");
    CopyCut(out, size, user ? user : "User");
    return 1;
}

// ---------------------------------------------------------------------------
// Fixed point. Everything wraps in unsigned arithmetic, as the 32-bit
// processor's registers do.

int32_t mullong(int32_t a, int32_t b, int32_t shift) {
    uint32_t product = uint32_t(a) * uint32_t(b);
    return int32_t(uint32_t(shift) < 32 ? product << shift : 0);
}

int32_t divlong(int32_t a, int32_t b, int32_t shift) {
    if (b == 0)
        return -1;
    int64_t numerator = uint32_t(shift) < 64 ? int64_t(uint64_t(int64_t(a)) << shift) : 0;
    if (numerator == INT64_MIN && b == -1)
        return 0; // the quotient 2^63 keeps nothing in its low 32 bits
    return int32_t(uint32_t(uint64_t(numerator / b)));
}

int32_t modlong(int32_t a, int32_t b, int32_t shift) {
    return int32_t(uint32_t(a) - uint32_t(mullong(divlong(a, b, shift), b, shift)));
}

int32_t muldivlong(int32_t a, int32_t b, int32_t c) {
    if (c == 0)
        return -1;
    return int32_t(uint32_t(uint64_t((int64_t(a) * b) / c)));
}

// ---------------------------------------------------------------------------
// Shut-down hooks

CCallAtShutdown::~CCallAtShutdown() {
    if (m_pFunction) {
        m_pFunction();
        m_pFunction = nullptr;
    }
}
