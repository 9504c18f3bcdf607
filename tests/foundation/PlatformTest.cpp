/*
 * Tests the platform layer through its seams. Covered are fatal errors with a replaceable exit
 * handler, release registrations and reads that return refusals; the stored command line and its
 * option parsing; finding the program file and folder from argument zero, a search list or the
 * running executable; clocks with replaceable tick, counter and sleep sources; document opening
 * through the first xdg-open on PATH; and messages, SDL, processor information, a mutex and the
 * 32-bit fixed-point helpers. Handlers and sources are process-wide, so each test that swaps one
 * puts the previous one back. The same program also serves as a child process: g_ChildMode runs
 * during static initialization, before any test, and exits after reporting.
 */
#include "foundation/Platform.h"

#include "foundation/CPUInfo.h"
#include "foundation/JString.h"
#include "foundation/Mutex.h"
#include "tests/foundation/PlatformFixtures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace PlatformFixtures;

// Started as a child by the program-folder tests, the test program reports its
// folder and the working folder after moving there, and ends before any test.
const bool g_ChildMode = [] {
    // Only a process started with BRIX_PLATFORM_CHILD=program-path reports and exits; any other
    // run goes on to the tests.
    const char* mode = std::getenv("BRIX_PLATFORM_CHILD");
    if (!mode || std::strcmp(mode, "program-path") != 0)
        return false;
    char folder[PATH_MAX];
    int found = GetProgramPath(folder, sizeof(folder));
    // Called after GetProgramPath so the working folder printed next shows where the move landed;
    // RunChild compares all four fields.
    int changed = SetCurrentDirectoryToProgramDirectory();
    char cwd[PATH_MAX];
    std::printf("%d|%s|%d|%s\n", found, folder, changed, getcwd(cwd, sizeof(cwd)) ? cwd : "?");
    // Flushed by hand because _exit skips stdio flushing and static destructors, leaving exactly
    // this one line on the parent's pipe.
    std::fflush(stdout);
    _exit(0);
}();





// ---------------------------------------------------------------------------
// Fatal errors

TEST(PlatformDeathTest, FatalErrorPrintsItsMessageAndExitsMinusOne) {
    // The parent sees the exit code -1 as 255; the message is matched as a regular expression, so
    // the dots are escaped.
    EXPECT_EXIT(FatalError("Fatal Error", "Broken archive"), testing::ExitedWithCode(255),
                "SYSTEM MESSAGE: Fatal Error \\.\\.\\. Broken archive");
}

// CatchExit returns control to the test's setjmp instead of ending the process, keeping the code
// the fatal path passed.
std::jmp_buf g_Escape;
int g_ExitCode = 0;
[[noreturn]] void CatchExit(int code) {
    g_ExitCode = code;
    std::longjmp(g_Escape, 1);
}

// setjmp first returns 0, so FatalError runs; the handler's longjmp makes it return 1 and takes
// the else branch; the previous handler goes back in right after.
TEST(Platform, FatalExitHandlerInterceptsTheEnding) {
    FatalExitHandler previous = SetFatalExitHandler(CatchExit);
    bool intercepted = false;
    if (setjmp(g_Escape) == 0)
        FatalError("FATAL ERROR", "intercepted");
    else
        intercepted = true;
    SetFatalExitHandler(previous);
    EXPECT_TRUE(intercepted);
    // FatalError hands the exit handler the code -1.
    EXPECT_EQ(g_ExitCode, -1);
}

// A fatal error releases what the frames it abandons registered, innermost
// first, and only those still registered: a scope that ended took its own back.
namespace {

std::string g_Released;

void NoteRelease(void* name) {
    g_Released += static_cast<const char*>(name);
}

// Three releases are registered, but the middle one's scope ends first and takes its registration
// back; control then leaves through the exit handler's longjmp, which skips the remaining
// destructors.
void RefuseInside(CJString* report) {
    CFatalErrorRelease outer(NoteRelease, const_cast<char*>("outer "));
    { CFatalErrorRelease ended(NoteRelease, const_cast<char*>("ended ")); }
    CFatalErrorRelease inner(NoteRelease, const_cast<char*>("inner "));
    report->Format("bad value %d in a long enough report to need a block of its own", 7);
    FatalError("FATAL ERROR", *report);
}

} // namespace

// Because the longjmp skips RefuseInside's destructors, the only releases that run are those
// FatalError performs, inner before outer.
TEST(Platform, FatalErrorReleasesTheAbandonedFramesInnermostFirst) {
    g_Released.clear();
    CJString report;
    FatalExitHandler previous = SetFatalExitHandler(CatchExit);
    if (setjmp(g_Escape) == 0)
        RefuseInside(&report);
    SetFatalExitHandler(previous);
    EXPECT_EQ(g_Released, "inner outer ");
    EXPECT_TRUE(report.IsEmpty());          // the fatal path keeps the report, the caller's frame holds nothing

    // Nothing stays registered: a later fatal error releases none of them again.
    g_Released.clear();
    // A second fatal error with nothing registered releases nothing, showing the first one
    // unregistered both entries.
    previous = SetFatalExitHandler(CatchExit);
    if (setjmp(g_Escape) == 0)
        FatalError("FATAL ERROR", "again");
    SetFatalExitHandler(previous);
    EXPECT_EQ(g_Released, "");
}

// A read with refusals returned: a fatal error inside it comes back to the
// read as false with its text, releasing only what the read registered; the
// program's own ending is never reached; scopes nest, and once the read is
// over a fatal error ends the program again.
namespace {

int g_Refusals = 0;

// Adapter with the callback signature that RunWithRefusalsReturned takes.
void RefuseRead(void* report) { RefuseInside(static_cast<CJString*>(report)); }

void ReadWell(void* done) { *static_cast<bool*>(done) = true; }

// An inner read refused; the outer one goes on to its end.
void ReadAroundARefusal(void* inner) {
    // The nested read's refusal text is appended after the releases it triggered, giving the order
    // the test checks.
    CJString report, refusal;
    *static_cast<bool*>(inner) = RunWithRefusalsReturned(RefuseRead, &report, &refusal);
    g_Released += std::string("then ") + refusal.GetCharPtr();
}

// Counts arrivals at the program's ending; while a read is running none are expected.
void CountExit(int) {
    ++g_Refusals;
    std::longjmp(g_Escape, 1);
}

} // namespace

// The caller's registration, made outside the read, survives the refusal: only releases registered
// inside the read run, and the refusal text is the caption, a colon, a space and the report.
TEST(Platform, ARefusalInsideAReadWithRefusalsReturnedComesBackAsFalse) {
    FatalExitHandler previous = SetFatalExitHandler(CountExit);
    g_Refusals = 0;
    g_Released.clear();
    CFatalErrorRelease callers(NoteRelease, const_cast<char*>("caller's "));
    CJString report, refusal;
    EXPECT_FALSE(AreRefusalsReturned());
    EXPECT_FALSE(RunWithRefusalsReturned(RefuseRead, &report, &refusal));
    EXPECT_EQ(g_Released, "inner outer ");          // the caller's own release stays registered
    EXPECT_STREQ(refusal.GetCharPtr(),
                 "FATAL ERROR: bad value 7 in a long enough report to need a block of its own");
    EXPECT_FALSE(AreRefusalsReturned());

    bool done = false;
    // With no refusal the read returns true; the refusal argument is left out here.
    EXPECT_TRUE(RunWithRefusalsReturned(ReadWell, &done));
    EXPECT_TRUE(done);

    g_Released.clear();
    bool inner = true;
    // The outer read returns true because the inner read caught its own refusal, which sets inner
    // to false.
    EXPECT_TRUE(RunWithRefusalsReturned(ReadAroundARefusal, &inner));
    EXPECT_FALSE(inner);
    EXPECT_EQ(g_Released, "inner outer then FATAL ERROR: bad value 7 in a long enough report to need a block of "
                          "its own");
    EXPECT_EQ(g_Refusals, 0);                       // nothing reached the program's ending

    // Outside every read the ending is reached, and the caller's release runs with it.
    g_Released.clear();
    // Outside every read the handler runs once and the caller's registration is released with it.
    if (setjmp(g_Escape) == 0)
        FatalError("FATAL ERROR", "outside");
    EXPECT_EQ(g_Refusals, 1);
    EXPECT_EQ(g_Released, "caller's ");
    SetFatalExitHandler(previous);
}

// ---------------------------------------------------------------------------
// Command line

class CommandLine : public testing::Test {
protected:
    // Empties the stored command line after each test so the next one starts clean.
    ~CommandLine() override { HalSetCommandLine(""); }
};

struct PresenceCase { const char* line; const char* option; bool present; };

// Matching ignores case, so "/NoJPEG" finds "/nojpeg". Only the first occurrence is checked: in
// "/exitnow /exit" it is followed by 'n', so the answer is false despite the later word. Space,
// tab, CR, LF or the end of the line ends a word; a comma does not.
TEST_F(CommandLine, OptionIsPresentOnlyWhenItsFirstOccurrenceEndsAWord) {
    const PresenceCase cases[] = {
        {"", "/exit", false},
        {"/EXIT", "/exit", true},
        {"a /exit b", "/exit", true},
        {"run /exit", "/exit", true},
        {"run/exit", "/exit", true},                // the end of a longer word counts
        {"/exitnow /exit", "/exit", false},         // only the first occurrence is examined
        {"/exit\tnext", "/exit", true},
        {"/exit\r\n", "/exit", true},
        {"/exit,", "/exit", false},
        {"/NoJPEG /exit", "/nojpeg", true},
    };
    for (const PresenceCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\" option " << c.option);
        HalSetCommandLine(c.line);
        EXPECT_EQ(HalGetCommandLineIsOptionPresent(c.option), c.present);
    }
}

struct WordCase { const char* line; bool found; const char* word; };

// The word may follow the option at once or after white space; a quoted word runs to the closing
// quote, and an unclosed quote is dropped, leaving the text up to the next white space. On a miss
// the CJString keeps "keep", so a caller's default survives.
TEST_F(CommandLine, WordAfterOptionFollowsTheQuotingRules) {
    const WordCase cases[] = {
        {"", false, "keep"},
        {"/Other x", false, "keep"},
        {"/Name", false, "keep"},
        {"/Name  \t ", false, "keep"},
        {"/Name word /x", true, "word"},
        {"/NAMEword", true, "word"},                // no white space needed
        {"/name\tword\r\n", true, "word"},
        {"/Name \"two words\" /x", true, "two words"},
        {"/Name \"open", true, "open"},             // unclosed: up to the first white space
        {"/Name \"open and more", true, "open"},
        {"/Name \"\"", true, ""},                   // empty quotes: an empty word, still found
        {"/Name first /Name second", true, "first"},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\"");
        HalSetCommandLine(c.line);
        CJString word("keep");
        EXPECT_EQ(HalGetCommandLineWordAfterOption("/Name", &word), c.found);
        EXPECT_STREQ(word.GetCharPtr(), c.word);
    }
}

struct NumberCase { const char* line; int number; };

// The word is read as atoi does: an optional sign and leading digits, 0 when there are none; the
// default 77 comes back only when the option or its word is missing, and quotes are stripped
// first, so "640" gives 640.
TEST_F(CommandLine, NumberAfterOptionReadsTheWordAsAtoiDoes) {
    const NumberCase cases[] = {
        {"", 77},
        {"/ScreenWidth", 77},
        {"/ScreenWidth1024", 1024},
        {"/ScreenWidth 1024", 1024},
        {"/screenwidth   800 /exit", 800},
        {"/ScreenWidth abc", 0},                    // a word without digits is 0, not the default
        {"/ScreenWidth -12x", -12},
        {"/ScreenWidth \"640\"", 640},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "line \"" << c.line << "\"");
        HalSetCommandLine(c.line);
        EXPECT_EQ(HalGetCommandLineNumberAfterOption("/ScreenWidth", 77), c.number);
    }
}

// Argument zero is left out, and words holding spaces or nothing are quoted, so the store reads
// back word for word; the vector itself stays in __argc and __argv, and an empty vector empties
// the store.
TEST_F(CommandLine, ProgramArgumentsFillTheStoreAndKeepWordsWhole) {
    char a0[] = "/opt/brix/Brixelon", a1[] = "/Name", a2[] = "two words", a3[] = "/exit", a4[] = "/Empty",
         a5[] = "";
    char* argv[] = {a0, a1, a2, a3, a4, a5, nullptr};
    HalSetProgramArguments(6, argv);
    EXPECT_STREQ(HalGetCommandLine(), "/Name \"two words\" /exit /Empty \"\"");
    CJString word;
    EXPECT_TRUE(HalGetCommandLineWordAfterOption("/name", &word));
    EXPECT_STREQ(word.GetCharPtr(), "two words");
    EXPECT_TRUE(HalGetCommandLineIsOptionPresent("/exit"));
    word = "keep";
    EXPECT_TRUE(HalGetCommandLineWordAfterOption("/Empty", &word));
    EXPECT_STREQ(word.GetCharPtr(), "");
    EXPECT_EQ(__argc, 6);
    EXPECT_EQ(__argv, argv);
    HalSetProgramArguments(0, nullptr);
    EXPECT_STREQ(HalGetCommandLine(), "");
}

// ---------------------------------------------------------------------------
// Program location

struct NameCase { const char* argument0; int found; const char* fileName; const char* simpleName; };

// The file name is the text after the last '/', keeping backslashes, while the simple name also
// drops everything up to a backslash and stops at the first '.' or space, hence "My" for "My
// Game.x86_64". A trailing slash gives empty names but still reports 1, and no vector reports 0.
TEST(ProgramLocation, FileNamesComeFromArgumentZero) {
    const NameCase cases[] = {
        {"/opt/games/Brixelon.bin", 1, "Brixelon.bin", "Brixelon"},
        {"./My Game.x86_64", 1, "My Game.x86_64", "My"},
        {"Brixelon", 1, "Brixelon", "Brixelon"},
        {"dir\\Brix.exe", 1, "dir\\Brix.exe", "Brix"},
        {"/opt/games/", 1, "", ""},
        {nullptr, 0, "", ""},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.argument0 ? c.argument0 : "(no vector)");
        std::string copy = c.argument0 ? c.argument0 : "";
        char* argv[] = {copy.data(), nullptr};
        if (c.argument0)
            HalSetProgramArguments(1, argv);
        else
            HalSetProgramArguments(0, nullptr);
        // Starts as junk so a buffer left unwritten would show in the comparison.
        char out[64] = "junk";
        EXPECT_EQ(GetProgramFileName(out, sizeof(out)), c.found);
        EXPECT_STREQ(out, c.fileName);
        std::strcpy(out, "junk");
        EXPECT_EQ(GetSimpleProgramName(out, sizeof(out)), c.found);
        if (c.found) {
            EXPECT_STREQ(out, c.simpleName);
        }
        // A four-byte buffer takes the first three characters plus the terminator and still
        // reports 1.
        char small[4];
        if (c.found && std::strlen(c.fileName) >= sizeof(small)) {
            EXPECT_EQ(GetProgramFileName(small, sizeof(small)), 1);
            EXPECT_EQ(std::string(small), std::string(c.fileName).substr(0, 3));
        }
    }
    HalSetProgramArguments(0, nullptr);
}

// Folders of a fake search list: only bin2 holds an executable "Game".
class ProgramFolderSearch : public testing::Test {
protected:
    // Only bin2 holds an executable regular file named Game: bin3's Game is a folder and noexec's
    // lacks the execute bit; the X.app layout is for the bundle cut.
    void SetUp() override {
        fs::create_directories(m_Temp / "bin1");
        WriteExecutable(m_Temp / "bin2/Game", "#!/bin/sh\n");
        fs::create_directories(m_Temp / "bin3/Game");       // a folder, not a program
        WriteExecutable(m_Temp / "noexec/Game", "#!/bin/sh\n", false);
        WriteExecutable(m_Temp / "X.app/Contents/MacOS/X", "#!/bin/sh\n");
    }
    TempFolder m_Temp;
};

struct FolderCase { const char* label; std::string argument0; std::string path; int found; std::string folder; };

// Folders from the search list are resolved, so "bin1/../bin2/" yields .../bin2, and an argument
// containing a '/' bypasses the list; a path ending in .app/Contents/MacOS/<name>, in any case, is
// cut to the .app folder, and a program in the root gives an empty folder.
TEST_F(ProgramFolderSearch, ArgumentZeroAndTheSearchListGiveTheResolvedFolder) {
    const std::string t = m_Temp.Path();
    const FolderCase cases[] = {
        {"found in the second folder", "Game", t + "/bin1:" + t + "/bin2", 1, t + "/bin2"},
        {"folder, non-executable and trailing slash", "Game",
         t + "/bin3:" + t + "/noexec:" + t + "/bin1/../bin2/", 1, t + "/bin2"},
        {"not on the list", "Game", t + "/bin1", 0, ""},
        {"no list at all", "Game", "<null>", 0, ""},
        {"argument with folders skips the list", t + "/bin1/../bin2/Game", "<null>", 1, t + "/bin2"},
        {"bundle folder is cut", t + "/X.app/Contents/MacOS/X", "", 1, t + "/X.app"},
        {"bundle folder in other case", t + "/x.app/contents/macos/X", "", 1, t + "/x.app"},
        {"program in the root", "/Game", "", 1, ""},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.label);
        char out[PATH_MAX] = "junk";
        // "<null>" selects a null search list, which differs from an empty one.
        const char* list = c.path == "<null>" ? nullptr : c.path.c_str();
        ASSERT_EQ(FindProgramFolderFromArgument(c.argument0.c_str(), list, out, sizeof(out)), c.found);
        if (c.found) {
            EXPECT_EQ(std::string(out), c.folder);
        }
    }
}

// findBinaryInPath writes a terminator over each ':' as it splits, so the caller's list is
// changed, and the leading empty element finds nothing.
TEST_F(ProgramFolderSearch, SearchListIsSplitInPlaceAndStopsAtAnElementTooLong) {
    const std::string t = m_Temp.Path();
    std::string list = ":" + t + "/bin2";
    char out[PATH_MAX];
    ASSERT_EQ(findBinaryInPath("Game", list.data(), out, sizeof(out)), 1);
    EXPECT_EQ(std::string(out), t + "/bin2");                 // the element as written
    EXPECT_EQ(list[0], '\0');                                 // the separator was overwritten

    // Room for ".../bin2/Game" and its terminator, but not for the longer first element.
    const unsigned size = unsigned((t + "/bin2/Game").size() + 1);
    std::string longFirst = t + "/a-much-longer-folder-name:" + t + "/bin2";
    EXPECT_EQ(findBinaryInPath("Game", longFirst.data(), out, size), 0);
    std::string shortFirst = t + "/bin2:" + t + "/a-much-longer-folder-name";
    EXPECT_EQ(findBinaryInPath("Game", shortFirst.data(), out, size), 1);
    // The unresolved folder stays when the resolved one would not fit.
    const std::string longFolder = t + "/a-folder-name-longer-than-the-link";
    WriteExecutable(longFolder + "/Game", "#!/bin/sh\n");
    fs::create_symlink(longFolder, t + "/l");
    const std::string viaLink = t + "/l/Game";
    char out2[PATH_MAX];
    ASSERT_EQ(FindProgramFolderFromArgument(viaLink.c_str(), nullptr, out2, unsigned(viaLink.size() + 1)), 1);
    EXPECT_EQ(std::string(out2), t + "/l");
    ASSERT_EQ(FindProgramFolderFromArgument(viaLink.c_str(), nullptr, out2, sizeof(out2)), 1);
    EXPECT_EQ(std::string(out2), longFolder);
}

// The expected folder is the resolved parent of /proc/self/exe; after chdir("/") the answer is
// unchanged, a five-byte buffer gets four characters and still reports 1, and
// SetCurrentDirectoryToProgramDirectory returns 0 when it moves there.
TEST(ProgramLocation, ProgramPathIsTheExecutablesFolderAndStaysCached) {
    const std::string expected = fs::path(RealPath("/proc/self/exe")).parent_path().string();
    char first[PATH_MAX];
    ASSERT_EQ(GetProgramPath(first, sizeof(first)), 1);
    EXPECT_EQ(std::string(first), expected);

    const std::string before = fs::current_path().string();
    ASSERT_EQ(chdir("/"), 0);
    char again[PATH_MAX];
    ASSERT_EQ(GetProgramPath(again, sizeof(again)), 1);
    EXPECT_STREQ(again, first);
    char cut[5];
    ASSERT_EQ(GetProgramPath(cut, sizeof(cut)), 1);
    EXPECT_EQ(std::string(cut), expected.substr(0, 4));

    EXPECT_EQ(SetCurrentDirectoryToProgramDirectory(), 0);
    EXPECT_EQ(fs::current_path().string(), expected);
    ASSERT_EQ(chdir(before.c_str()), 0);
}

// Runs a copy of this test program as a child from the root folder and returns
// the line it prints in child mode.
std::string RunChild(const std::string& program) {
    // Starting from / means a program that used the working folder would report /; the quotes keep
    // the space in "copy dir" inside one shell word.
    std::string command = "cd / && BRIX_PLATFORM_CHILD=program-path '" + program + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "";
    // Room for two paths plus the two numbers and the separators.
    char line[2 * PATH_MAX + 64] = "";
    if (!std::fgets(line, sizeof(line), pipe))
        line[0] = 0;
    pclose(pipe);
    std::string text = line;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

TEST(ProgramLocation, RealProcessFindsItsOwnFolderWhereverItIsStartedFrom) {
    TempFolder temp;
    const std::string self = RealPath("/proc/self/exe");
    const std::string selfFolder = fs::path(self).parent_path().string();

    const std::string copy = temp / "copy dir/Game";
    fs::create_directories(fs::path(copy).parent_path());
    fs::copy_file(self, copy);
    // Fields are GetProgramPath's result, the folder, SetCurrentDirectoryToProgramDirectory's
    // result and the working folder after the move.
    EXPECT_EQ(RunChild(copy), "1|" + temp.Path() + "/copy dir|0|" + temp.Path() + "/copy dir");

    // A link runs the program where it really lies, so its data is found beside it.
    const std::string link = temp / "link/Game";
    fs::create_directories(fs::path(link).parent_path());
    fs::create_symlink(self, link);
    EXPECT_EQ(RunChild(link), "1|" + selfFolder + "|0|" + selfFolder);
}

// GetTemporaryPath reports 1 and gives /tmp, while GetSystemPath reports 0.
TEST(ProgramLocation, FixedFolders) {
    char out[16] = "junk";
    EXPECT_EQ(GetTemporaryPath(out, sizeof(out)), 1);
    EXPECT_STREQ(out, "/tmp");
    EXPECT_EQ(GetSystemPath(out, sizeof(out)), 0);
}

// ---------------------------------------------------------------------------
// Clocks

uint32_t g_FakeTicks = 0;
// FakeTicks returns the current tick and then advances it by g_FakeStep, so a waiting loop sees
// time move one step per read; g_FakeReads counts the reads.
uint32_t g_FakeStep = 0;
uint32_t g_FakeReads = 0;
uint32_t FakeTicks() {
    ++g_FakeReads;
    uint32_t now = g_FakeTicks;
    g_FakeTicks += g_FakeStep;
    return now;
}

class FakeClock : public testing::Test {
protected:
    void SetUp() override { m_Previous = SetTickSource(FakeTicks); }
    void TearDown() override { SetTickSource(m_Previous); }
    TickSource m_Previous = nullptr;
};

// A step of 0 freezes the clock, so all three reads see the same tick; the FPS tick masks to 24
// bits, e.g. 0x12345678 gives 0x345678, while the other two return the tick whole.
TEST_F(FakeClock, TickForAnimationKeepsTheLow24Bits) {
    const uint32_t cases[][2] = {
        {0, 0}, {0xFFFFFF, 0xFFFFFF}, {0x1000000, 0}, {0x1000005, 5}, {0x12345678, 0x345678}, {0xFFFFFFFF, 0xFFFFFF},
    };
    g_FakeStep = 0;
    for (const auto& c : cases) {
        g_FakeTicks = c[0];
        EXPECT_EQ(GetSystemTickCountSafeForFPS(), c[1]) << std::hex << c[0];
        EXPECT_EQ(GetSystemTickCount(), c[0]);
        EXPECT_EQ(ReadTick(), c[0]);
    }
}

// With 3 ticks per read, start 1000 and wait 10 read 1000, 1003, 1006, 1009, 1012 and return the
// first count at least 10 later. From 0xFFFFFFFC the reads are 0xFFFFFFFF, 2, 5, 8; the wrapped
// difference reaches 12 only at 8, and a wait of 0 returns the first read.
TEST_F(FakeClock, WaitTicksWaitsTheWholeSpanEvenAcrossTheWrap) {
    const uint32_t cases[][3] = {   // start, wait, last count read
        {1000, 10, 1012},
        {0xFFFFFFF0u, 10, 0xFFFFFFFCu},
        {0xFFFFFFFCu, 10, 8},           // start + wait wraps: still 12 ms later
        {500, 0, 500},
    };
    g_FakeStep = 3;
    for (const auto& c : cases) {
        g_FakeTicks = c[0];
        EXPECT_EQ(WaitTicks(c[1]), c[2]) << c[0] << " + " << c[1];
    }
}

// A null tick source puts the real clock back; at a frequency of 1000000, 1000 counter units are
// one millisecond.
TEST(Clocks, RealClocksNeverRunBackwards) {
    SetTickSource(nullptr);
    uint32_t tick = GetSystemTickCount();
    int64_t counter = GetPerformanceCounter();
    uint32_t waited = WaitTicks(2);
    EXPECT_GE(waited - tick, 2u);
    // Two tick boundaries crossed prove only one whole millisecond: the first
    // may have been just ahead when the wait began.
    EXPECT_GE(GetPerformanceCounter() - counter, 1000);
    EXPECT_EQ(GetPerformanceFrequency(), 1000000);
}

std::vector<double> g_Sleeps;
void RecordSleep(double seconds) { g_Sleeps.push_back(seconds); }

// Zero and negative times never reach the sleeper, while any positive one does; SetSleeper returns
// the sleeper it replaces, and null restores the real one.
TEST(Clocks, SleepsGoThroughTheSleeperAndNothingIsSleptForNoTime) {
    const Sleeper real = SetSleeper(RecordSleep);
    g_Sleeps.clear();
    for (double seconds : {0.0, -0.25, 1e-7, 0.016})
        SleepSeconds(seconds);
    EXPECT_EQ(g_Sleeps, (std::vector<double>{1e-7, 0.016}));
    EXPECT_EQ(SetSleeper(nullptr), &RecordSleep);
    EXPECT_EQ(SetSleeper(nullptr), real);           // null put the real sleep back
    // The real sleep takes at least what it was asked for.
    const int64_t before = GetPerformanceCounter();
    SleepSeconds(0.003);
    // 3000 units are 3 ms at a million units per second.
    EXPECT_GE(GetPerformanceCounter() - before, 3000);
}

int64_t g_FakeCounter = 0;
int64_t FakeCounter() { return g_FakeCounter; }

// The counter source and its frequency are replaced together, while ticks still come from the real
// clock: WaitTicks finishes even though the counter stays at 123456789.
TEST(Clocks, AFakePerformanceCounterLeavesTheTickOnTheRealClock) {
    g_FakeCounter = 123456789;
    const PerformanceCounterSource real = SetPerformanceCounterSource(FakeCounter, 42000);
    EXPECT_NE(real, nullptr);
    EXPECT_EQ(GetPerformanceCounter(), 123456789);
    EXPECT_EQ(GetPerformanceFrequency(), 42000);
    const uint32_t tick = GetSystemTickCount();
    WaitTicks(2);                                   // would never end on a frozen clock
    EXPECT_GE(GetSystemTickCount() - tick, 2u);
    EXPECT_EQ(GetPerformanceCounter(), 123456789);
    EXPECT_EQ(SetPerformanceCounterSource(nullptr), &FakeCounter);
    EXPECT_EQ(SetPerformanceCounterSource(nullptr), real);   // null put the real clock back
    // Restoring the real counter also restores its frequency of 1000000.
    EXPECT_EQ(GetPerformanceFrequency(), 1000000);
}

// ---------------------------------------------------------------------------
// Document opener


TEST_F(DocumentOpener, NameReachesTheOpenerAsOneUninterpretedArgument) {
    // Each name should reach the opener as a single argument, which it records separated by NULs;
    // a name run by a shell as text would create this marker file, so its absence after the loop
    // shows none was.
    const std::string trap = m_Temp / "PWNED";
    const std::string names[] = {
        "readme.htm",
        "a;touch " + trap,
        "$(touch " + trap + ")",
        "`touch " + trap + "`",
        "it's \"quoted\" | touch " + trap,
        "with  spaces\tand tab",
        "http://example.com/docs?a=1&b=2 && touch " + trap,
        "* ? ~ > " + trap,
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // OpenDocument returns 0 here and also, in the next test, when no opener is found.
        EXPECT_EQ(OpenDocument(name.c_str()), 0);
        std::vector<std::string> arguments = Arguments();
        ASSERT_EQ(arguments.size(), 1u);
        EXPECT_EQ(arguments[0], name);
    }
    EXPECT_FALSE(fs::exists(trap));
}

TEST_F(DocumentOpener, MissingOpenerIsHarmless) {
    // With no xdg-open on PATH the call still returns 0 and nothing is recorded.
    setenv("PATH", (m_Temp.Path() + "/nothing-here").c_str(), 1);
    EXPECT_EQ(OpenDocument("readme.htm"), 0);
    EXPECT_FALSE(AnyCall());
}

// Hold keeps the opener running, yet OpenDocument returns; after Release the process must be
// reaped by its parent rather than left a zombie.
TEST_F(DocumentOpener, TheViewerRunsApartAndIsReapedWhenItEnds) {
    Hold();
    EXPECT_EQ(OpenDocument("manual.htm"), 0);
    pid_t opener = 0;
    EXPECT_EQ(Arguments(&opener), std::vector<std::string>{"manual.htm"});
    ASSERT_GT(opener, 0);
    // Still running, not a zombie: the call came back while the viewer is open.
    const char state = ProcessState(opener);
    EXPECT_NE(state, 0);
    EXPECT_NE(state, 'Z');
    Release();
    EXPECT_TRUE(Vanishes(opener)) << "state " << ProcessState(opener);
}



// ---------------------------------------------------------------------------
// Messages, SDL and system information

TEST(SystemServices, MessagesAndFixedAnswers) {
    // Debug strings and pre-game messages go to stdout with fixed prefixes; the yes/no question
    // answers false, LaunchProgram returns 0, the launched program never reads as running, and
    // total RAM is a fixed value.
    testing::internal::CaptureStdout();
    HalOutputDebugString("loaded 3 lists");
    ShowSystemMessageBeforeGame("Note", "before the game");
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "DEBUG: loaded 3 lists\nSYSTEM MESSAGE: Note ... before the game\n");
    EXPECT_FALSE(ShowSystemYesNoMessage("Quit?", "Really?", true));
    uint32_t process = 1234;
    EXPECT_EQ(LaunchProgram("convert", "-quality 90", kLaunchProgramNormal, &process, "/tmp",
                            kLaunchProgramAddQuotes), 0);
    EXPECT_EQ(IsLaunchedProgramStillRunning(process), 0);
    EXPECT_EQ(GetTotalSystemRAM(), 0x100000u);
}

TEST(SystemServices, NamesAreCutToTheBuffer) {
    char out[64];
    // Names are cut to the buffer with room for the terminator, so six bytes hold five characters.
    EXPECT_EQ(HalGetComputerName(out, sizeof(out)), 1);
    EXPECT_STREQ(out, "My Linux Computer");
    char small[6];
    HalGetComputerName(small, sizeof(small));
    EXPECT_STREQ(small, "My Li");

    const char* user = std::getenv("USER");
    const std::string saved = user ? user : "";
    setenv("USER", "player-one", 1);
    HalGetUserName(out, sizeof(out));
    EXPECT_STREQ(out, "player-one");
    HalGetUserName(small, sizeof(small));
    EXPECT_STREQ(small, "playe");
    // Without USER the name falls back to "User"; USER is set back afterwards only if it was set
    // before the test.
    unsetenv("USER");
    HalGetUserName(out, sizeof(out));
    EXPECT_STREQ(out, "User");
    if (user)
        setenv("USER", saved.c_str(), 1);
}

TEST(SystemServices, BitDepthStartsVideoAndQuitGameReachesTheEventPump) {
    // Video is stopped first so the test shows that GetSystemBitDepth starts it; QuitGame then
    // posts an SDL_QUIT event that the pump delivers.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_VIDEO));
    EXPECT_GT(GetSystemBitDepth(), 0u);
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_VIDEO));

    QuitGame();
    SDL_Event event;
    bool quit = false;
    while (SDL_PollEvent(&event))
        quit = quit || event.type == SDL_QUIT;
    EXPECT_TRUE(quit);
    MinimizeGameWindow();
    ActivateGameWindow();
    SDL_Quit();
}

TEST(SystemServices, ProcessorInformation) {
    // Instance returns the same object on every call; the values checked here are all fixed, with
    // SSE and SSE2 reported on x86-64 only.
    CCPUInfo* info = CCPUInfo::Instance();
    EXPECT_EQ(info, CCPUInfo::Instance());
    EXPECT_FALSE(info->HasMMXSupport());
    EXPECT_EQ(info->GetType(), 8);
    EXPECT_STREQ(info->GetVendorName().GetCharPtr(), "Unknown");
    EXPECT_STREQ(info->GetModelName().GetCharPtr(), "Unknown");
    EXPECT_EQ(info->GetFamily() + info->GetModel() + info->GetStepping(), 0);
    EXPECT_FALSE(info->HasAltivecSupport());
#if defined(__x86_64__)
    EXPECT_TRUE(info->HasSSESupport());             // every x86-64 processor has both
    EXPECT_TRUE(info->HasSSE2Support());
#endif
}

TEST(SystemServices, MutexKeepsTwoThreadsApart) {
    CMutex mutex;
    int counter = 0;
    // The yield between read and write widens the gap in which an unlocked counter would lose
    // updates; the total reaches 2 × 20000 = 40000 only if every increment runs under the lock.
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            ASSERT_EQ(mutex.Lock(), 0);
            int seen = counter;
            std::this_thread::yield();
            counter = seen + 1;
            ASSERT_EQ(mutex.UnLock(), 0);
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}

// ---------------------------------------------------------------------------
// Fixed point

struct FixedCase { const char* label; int32_t (*op)(int32_t, int32_t, int32_t); int32_t a, b, c, result; };

// Each helper computes in 64 bits and keeps the low 32: mullong gives (a·b)<<c, divlong (a<<c)/b,
// and muldivlong a·b/c, all truncating toward zero. For example, divlong(1, 3, 16) is 65536/3 =
// 21845, and mullong(0x10000, 0x10001, 0) keeps only the low word 0x10000. Division by zero yields
// -1, and 2^63 / −1 yields 0.
TEST(FixedPoint, HelpersWrapLikeThe32BitRegisters) {
    const FixedCase cases[] = {
        {"mullong", mullong, 3, 5, 2, 60},
        {"mullong keeps the low 32 bits", mullong, 0x10000, 0x10001, 0, 0x10000},
        {"mullong negative", mullong, -3, 5, 1, -30},
        {"mullong shift 32 gives 0", mullong, 1, 1, 32, 0},
        {"divlong 16.16 third", divlong, 1, 3, 16, 21845},
        {"divlong truncates toward zero", divlong, -7, 2, 0, -3},
        {"divlong forms 64 bits first", divlong, 0x40000, 0x100, 16, 0x4000000},
        {"divlong low 32 bits", divlong, 3, 1, 31, INT32_MIN},
        {"divlong shift 40", divlong, 1, 1, 40, 0},
        {"divlong by zero", divlong, 5, 0, 4, -1},
        {"divlong 2^63 by -1", divlong, -1, -1, 63, 0},
        {"modlong", modlong, 7, 2, 0, 1},
        {"modlong negative", modlong, -7, 2, 0, -1},
        {"modlong shifted", modlong, 7, 2, 1, -21},          // 7 - ((14 / 2) * 2 << 1),
        {"muldivlong", muldivlong, 100000, 100000, 1000, 10000000},
        {"muldivlong truncates toward zero", muldivlong, -7, 3, 2, -10},
        {"muldivlong low 32 bits", muldivlong, INT32_MAX, INT32_MAX, 1, 1},
        {"muldivlong largest product", muldivlong, INT32_MIN, INT32_MIN, -1, 0},
        {"muldivlong by zero", muldivlong, 1, 2, 0, -1},
    };
    for (const FixedCase& c : cases)
        EXPECT_EQ(c.op(c.a, c.b, c.c), c.result) << c.label;
}

} // namespace
