// The shell's entry services: quitting closes every open editor (which saves
// what it edits) before the statistics are saved, the crash handler ends the
// process with 42, the read-me goes to the document opener, and the
// editors' hooks are quiet until the editors install theirs.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "foundation/Platform.h"
#include "framework/EventPump.h"
#include "shell/Brixelon.h"
#include "shell/EditorHooks.h"
#include "shell/Entry.h"
#include "shell/Stats.h"
#include "tests/common/PushedEvents.h"

namespace {

// Reads the whole file as bytes and returns "<missing>" when it cannot be opened, so callers can
// tell an absent file from an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// An editor holding unsaved text, written out only when it is closed.
class CUnsavedEditor : public CEditorHooks {
public:
    explicit CUnsavedEditor(std::string path) : m_Path(std::move(path)) {}
    void CloseAllEditors() override {
        std::ofstream(m_Path, std::ios::binary) << "Display Name=Edited before quitting\n";
        // The statistics are saved after the editors closed, not before.
        m_StatsSavedBefore = ReadFile("Stats.dat") != "<missing>";
        // The order is written to a file next to the edited one because this runs inside the
        // quitting child, and the test body can only read it back from disk afterwards.
        std::ofstream(m_Path + ".order", std::ios::binary) << (m_StatsSavedBefore ? "stats first" : "editors first");
    }
    std::string m_Path;
    bool        m_StatsSavedBefore = false;
};

TEST(Entry, QuittingWithAnEditorOpenSavesItsWorkThenTheStatistics) {
    // mkdtemp rewrites the XXXXXX in place, so the template must be a writable array and not a
    // string literal.
    char folder[] = "/tmp/brix-quit-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string edited = std::string(folder) + "/Round.Brixelon";
    EXPECT_EQ(ExitCodeOfQuittingChild([&] {
                  // Working in the temporary folder makes the relative "Stats.dat" land where the
                  // test later looks for it; exit code 5 marks a failed chdir, which differs from
                  // the expected 0.
                  if (chdir(folder) != 0)
                      _exit(5);
                  InstallSaveOnQuit(SaveGameOnQuit);
                  CEditorHooks::Install(new CUnsavedEditor(edited));
                  CStats::Replace(nullptr);
                  CStats::Instance()->AddPlayer("Quitter");
              }),
              0);
    EXPECT_EQ(ReadFile(edited), "Display Name=Edited before quitting\n") << "the editor's work was lost";
    EXPECT_EQ(ReadFile(edited + ".order"), "editors first");
    const std::string stats = ReadFile(std::string(folder) + "/Stats.dat");
    EXPECT_NE(stats, "<missing>") << "the statistics were not saved";
    // The files go first because rmdir fails on a folder that is not empty.
    std::remove(edited.c_str());
    std::remove((edited + ".order").c_str());
    std::remove((std::string(folder) + "/Stats.dat").c_str());
    rmdir(folder);
}

TEST(Entry, ACrashSignalEndsTheProcessWith42) {
    // Forking keeps the handler's process exit confined to the child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        struct sigaction action = {};
        action.sa_handler = CrashCatcher;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, nullptr);
        raise(SIGBUS);
        // If the handler returned, the child would exit with 3 and fail the expectation of 42.
        _exit(3);                                   // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by the signal itself would fail here, not report an exit status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

std::string s_Opened;
int RecordOpened(const char* path) {
    s_Opened = path;
    return 0;
}

TEST(Entry, TheReadMeIsTheProgramFoldersOwnAndTheProductIsBrixelon) {
    // The previous opener is restored at once so later tests open documents as before.
    const CDocumentOpener previous = SetDocumentOpener(RecordOpened);
    OpenReadmeDocument();
    SetDocumentOpener(previous);
    char folder[1024] = {};
    ASSERT_EQ(GetProgramPath(folder, sizeof(folder)), 1);
    std::string expected = folder;
    // The slash is added only when missing, so "/opt/brix" and "/opt/brix/" both expect
    // "/opt/brix/readme.htm".
    if (expected.empty() || expected.back() != '/')
        expected += "/";
    EXPECT_EQ(s_Opened, expected + "readme.htm");
    EXPECT_STREQ(GetProductName(), "Brixelon");
}

TEST(Entry, WithoutTheEditorsTheLevelEditorIsNeverOpen) {
    CEditorHooks* hooks = CEditorHooks::Get();
    ASSERT_NE(hooks, nullptr);
    hooks->ActivateLevelEditor();
    EXPECT_FALSE(hooks->IsLevelEditorActive());
    hooks->CloseAllEditors();
    CUnsavedEditor editor("/dev/null");
    // Install returns the hooks it replaces, here the quiet ones, kept for the check below.
    CEditorHooks* quiet = CEditorHooks::Install(&editor);
    EXPECT_EQ(CEditorHooks::Get(), &editor);
    // The editor lives on the stack, so it is uninstalled before the test returns.
    EXPECT_EQ(CEditorHooks::Install(nullptr), &editor);
    EXPECT_EQ(CEditorHooks::Get(), quiet) << "null puts the quiet hooks back";
}

} // namespace
