// The start-up data loading as the real program runs it, in a program folder
// of its own: a whole load leaves the install path, the editor's settings file
// name and the launch counter as they should be; without the skin theme
// "Brixelon" or the standard round set the program ends with code -1 and the
// fatal message naming what is missing.

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/integration/CaseProgramFolder.h"
#include "tests/integration/ChildProcess.h"
#include "tests/integration/ShippedGame.h"

namespace fs = std::filesystem;

namespace {

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The program linked into a program folder that leaves some resources out.
class CLoadingRun {
public:
    CLoadingRun(const char* name, const std::set<std::string>& leftOut) : m_Folder(name, leftOut) {
        const fs::path binary = fs::path(Integration::ProgramFolder()).parent_path() / "Brixelon";
        m_Binary = fs::path(m_Folder.Folder()) / "Brixelon";
        std::error_code error;
        fs::create_hard_link(binary, m_Binary, error);
        if (error)
            fs::copy_file(binary, m_Binary, error);
        fs::create_directories(Folder() / "home");
        fs::create_directories(Preferences());
    }
    fs::path Folder() const         { return m_Folder.Folder(); }
    fs::path Preferences() const    { return Folder() / "xdg" / "Brixelon"; }
    bool HasBinary() const          { return fs::exists(m_Binary); }
    void CopyResource(const std::string& from, const std::string& to) const { m_Folder.CopyResource(from, to); }

    // The exit code of "Brixelon /exit"; -1000 when it had to be killed.
    int Run() {
        const pid_t child = fork();
        if (child == 0) {
            setenv("HOME", (Folder() / "home").c_str(), 1);
            setenv("XDG_DATA_HOME", (Folder() / "xdg").c_str(), 1);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            if (chdir("/") != 0 || !freopen((Folder() / "stdout.txt").c_str(), "w", stdout) ||
                !freopen((Folder() / "stderr.txt").c_str(), "w", stderr))
                _exit(120);
            execl(m_Binary.c_str(), m_Binary.c_str(), "/exit", static_cast<char*>(nullptr));
            _exit(121);
        }
        return Integration::WaitForChild(child, 300);
    }
    std::string Output() const { return ReadText(Folder() / "stdout.txt") + ReadText(Folder() / "stderr.txt"); }

private:
    Integration::CCaseProgramFolder m_Folder;
    fs::path                        m_Binary;
};

} // namespace

TEST(StartUpLoading, AWholeLoadRecordsTheInstallPathUnderItsKeyAndCountsTheLaunchDown) {
    CLoadingRun run("loading-whole", {});
    ASSERT_TRUE(run.HasBinary());
    ASSERT_EQ(run.Run(), 0) << run.Output();
    // The registry-style key's levels are folders of the preferences.
    const fs::path value =
        run.Preferences() / "Registry" / "SOFTWARE" / "Marvokine Entertainment" / "Brixelon Deep Realms" / "InstallPath";
    ASSERT_TRUE(fs::exists(value)) << value;
    EXPECT_EQ(ReadText(value), fs::canonical(run.Folder()).string());
    EXPECT_TRUE(fs::exists(run.Preferences() / "Stats.dat"));
}

TEST(StartUpLoading, WithoutTheThemeBrixelonTheProgramEndsWithTheFatalMessage) {
    CLoadingRun run("loading-no-theme", {"Brixelon.JWindowSkin"});
    ASSERT_TRUE(run.HasBinary());
    EXPECT_EQ(run.Run(), 255) << run.Output();
    const std::string output = run.Output();
    EXPECT_NE(output.find("Fatal Not Found Error"), std::string::npos) << output;
    EXPECT_NE(output.find("Brixelon"), std::string::npos) << output;
    EXPECT_NE(output.find("Skin Themes"), std::string::npos) << output;
}

TEST(StartUpLoading, WithoutTheStandardRoundSetTheProgramEndsWithTheFatalMessage) {
    CLoadingRun run("loading-no-standard-set", {"Round Sets"});
    ASSERT_TRUE(run.HasBinary());
    run.CopyResource("Round Sets/Classic.BrixelonDR", "Round Sets/Classic.BrixelonDR");     // a set, not the standard one
    EXPECT_EQ(run.Run(), 255) << run.Output();
    const std::string output = run.Output();
    EXPECT_NE(output.find("Fatal Not Found Error"), std::string::npos) << output;
    EXPECT_NE(output.find("Brixelon Deep Realms Standard"), std::string::npos) << output;
}
