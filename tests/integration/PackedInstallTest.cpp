// A packed installation: the shipped data zipped into "Data.ZIP" beside the
// program (stored, as the engine reads archives), "Credits.txt" among it. The program starts as it does for a
// player (in a process of its own whose program folder is that folder): the
// editors are not offered, and once started it reads no object file during
// its first 600 frames, everything having been read at start-up.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/File.h"
#include "foundation/Platform.h"
#include "objects/Object.h"
#include "shell/Brixelon.h"
#include "shell/Entry.h"
#include "shell/MainMenu.h"

namespace {

namespace fs = std::filesystem;

const char kChildVariable[] = "BRIX_PACKED_INSTALL_CHILD";
const char kTest[] = "PackedInstall.EditorsAreNotOfferedAndNoObjectFileIsReadInTheFirst600Frames";

int s_ObjectsRead = 0;
void CountObjectRead() { ++s_ObjectsRead; }

int64_t s_Counter = 0;
int64_t ReadCounter() { return s_Counter; }

// The program folder of a packed installation, with this test program in it.
fs::path MakePackedFolder() {
    const fs::path folder = fs::path(BRIX_TEST_HOME) / "packed-install";
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder / "Data");
    fs::create_directories(fs::path(BRIX_TEST_HOME) / "Cache", ignored);
    fs::create_directory_symlink(fs::path(BRIX_TEST_HOME) / "Cache", folder / "Data" / "Cache");
    const fs::path data = fs::path(BRIX_SOURCE_DIR) / "data";
    std::string parts;
    for (const char* part : {"Interface", "Resources", "Sounds", "Music", "Credits.txt"})
        if (fs::exists(data / part))
            parts += std::string(" '") + part + "'";
    EXPECT_TRUE(fs::exists(data / "Credits.txt")) << "the file that marks a packed installation";
    const std::string zip = "cd '" + data.string() + "' && zip -q -0 -r '" + (folder / "Data.ZIP").string() + "'" +
                            parts + " -x '*/.*'";
    EXPECT_EQ(std::system(zip.c_str()), 0) << zip;
    fs::copy_file(fs::canonical("/proc/self/exe"), folder / "integration_tests");
    return folder;
}

} // namespace

TEST(PackedInstall, EditorsAreNotOfferedAndNoObjectFileIsReadInTheFirst600Frames) {
    if (!getenv(kChildVariable)) {
        if (system("command -v zip > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "zip is not installed: no packed installation to make";
        const fs::path folder = MakePackedFolder();
        ASSERT_FALSE(HasFailure());
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            setenv(kChildVariable, "1", 1);
            const std::string program = (folder / "integration_tests").string();
            const std::string filter = std::string("--gtest_filter=") + kTest;
            execl(program.c_str(), program.c_str(), filter.c_str(), static_cast<char*>(nullptr));
            _exit(121);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the run in the packed folder failed";
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        return;
    }

    // In the packed folder.
    ASSERT_TRUE(fs::exists(fs::canonical("/proc/self/exe").parent_path() / "Data.ZIP"));
    const fs::path previous = fs::current_path();
    SetCurrentDirectoryToProgramDirectory();
    s_Counter = 1000000;
    const PerformanceCounterSource previousCounter = SetPerformanceCounterSource(ReadCounter, 1000000);
    SetupGame();
    CBrixelon* game = pBrixelonTheGame;
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(CFile::IsFileInAnArchive("Credits.txt", 0));
    EXPECT_FALSE(game->GetIsEditorFeatureAccessible("Level Editor"));
    EXPECT_TRUE(game->IsInMainMenuMode());

    CObject::SetNotifyReadObjectCallback(CountObjectRead);
    const uint32_t drawn = game->GetDrawCount();
    for (int turn = 0; turn < 600; ++turn) {
        s_Counter += 1000000 / 60 + 1;
        RunMainLoopTurn();
    }
    CObject::SetNotifyReadObjectCallback(nullptr);
    EXPECT_GE(game->GetDrawCount() - drawn, 590u) << "600 frames drawn";
    EXPECT_EQ(s_ObjectsRead, 0) << "object files read during play";
    EXPECT_TRUE(game->IsInMainMenuMode());
    delete game;
    SetPerformanceCounterSource(previousCounter);
    fs::current_path(previous);
}
