// The runs under Xvfb themselves: each has an X server of its own that is
// ended and reaped before the run returns, no program started for a run holds
// the machine's X-server lock, the server takes a connection made just after
// its last client left (as SDL makes its own), a run that fails is not run
// again, and only a run whose server refused the connection is, once, saying
// so on the console.

#include <gtest/gtest.h>

#include <dirent.h>
#include <dlfcn.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/common/XvfbWindow.h"

namespace {

std::string Folder() {
    const std::string folder = std::string(getenv("HOME")) + "/xvfb-runs";
    std::filesystem::create_directories(folder);
    return folder;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each run of a case adds a line to its file; the number of runs.
int CountRun(const char* name) {
    std::ofstream(Folder() + "/" + name, std::ios::app) << "run\n";
    const std::string runs = ReadAll(Folder() + "/" + name);
    return int(std::count(runs.begin(), runs.end(), '\n'));
}

int Runs(const char* name) {
    const std::string runs = ReadAll(Folder() + "/" + name);
    return int(std::count(runs.begin(), runs.end(), '\n'));
}

TEST(RunUnderXvfb, TheServerIsReapedAndNothingStartedHoldsTheLock) {
    const std::string serverFile = Folder() + "/server-pid";
    if (IsXvfbChild()) {
        // No descriptor of this run names the lock file.
        if (DIR* fds = opendir("/proc/self/fd")) {
            while (const dirent* entry = readdir(fds)) {
                char target[4096] = {};
                const std::string link = std::string("/proc/self/fd/") + entry->d_name;
                if (readlink(link.c_str(), target, sizeof(target) - 1) > 0) {
                    EXPECT_STRNE(target, "/tmp/brixelon-xvfb.lock") << "descriptor " << entry->d_name;
                }
            }
            closedir(fds);
        }
        // The server's process: the one started with this run's authority file.
        const char* authority = getenv("XAUTHORITY");
        ASSERT_NE(authority, nullptr);
        int server = 0;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
            const std::string name = entry.path().filename().string();
            if (name.find_first_not_of("0123456789") != std::string::npos)
                continue;
            std::string command = ReadAll(entry.path().string() + "/cmdline");
            std::replace(command.begin(), command.end(), '\0', ' ');
            if (command.find("Xvfb") != std::string::npos &&
                command.find(std::string("-auth ") + authority) != std::string::npos)
                server = std::atoi(name.c_str());
        }
        ASSERT_GT(server, 0) << "no X server started with " << authority;
        std::ofstream(serverFile) << server;
        return;
    }
    std::remove(serverFile.c_str());
    const int status = RunTestUnderXvfb("RunUnderXvfb.TheServerIsReapedAndNothingStartedHoldsTheLock");
    if (status == -1)
        GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(status, 0);
    const int server = std::atoi(ReadAll(serverFile).c_str());
    ASSERT_GT(server, 0);
    // Gone, not merely asked to go: no Xvfb under that process id.
    const std::string name = ReadAll("/proc/" + std::to_string(server) + "/comm");
    EXPECT_NE(name, "Xvfb\n") << "the server " << server << " outlived its run";
}

// SDL looks for a display with a connection it closes at once, then makes the
// one it keeps: the server must take that one every time.
TEST(RunUnderXvfb, AConnectionJustAfterTheLastClientLeftIsTaken) {
    if (IsXvfbChild()) {
        void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(x11, nullptr);
        typedef void* (*OpenFunction)(const char*);
        typedef int (*CloseFunction)(void*);
        OpenFunction openDisplay = reinterpret_cast<OpenFunction>(dlsym(x11, "XOpenDisplay"));
        CloseFunction closeDisplay = reinterpret_cast<CloseFunction>(dlsym(x11, "XCloseDisplay"));
        ASSERT_TRUE(openDisplay && closeDisplay);
        int refused = 0;
        for (int i = 0; i < 200; ++i) {
            if (void* display = openDisplay(nullptr))
                closeDisplay(display);
            else
                ++refused;
        }
        EXPECT_EQ(refused, 0) << "of 200 connections, each made as the one before left";
        dlclose(x11);
        return;
    }
    const int status = RunTestUnderXvfb("RunUnderXvfb.AConnectionJustAfterTheLastClientLeftIsTaken");
    if (status == -1)
        GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(status, 0);
}

TEST(RunUnderXvfb, AFailingRunIsNotRunAgain) {
    if (IsXvfbChild()) {
        CountRun("failing");
        ADD_FAILURE() << "this run fails on purpose";
        return;
    }
    std::remove((Folder() + "/failing").c_str());
    testing::internal::CaptureStderr();
    const int status = RunTestUnderXvfb("RunUnderXvfb.AFailingRunIsNotRunAgain");
    const std::string printed = testing::internal::GetCapturedStderr();
    if (status == -1)
        GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_NE(status, 0);
    EXPECT_EQ(Runs("failing"), 1);
    EXPECT_EQ(printed.find("XVFB RERUN"), std::string::npos) << printed;
}

TEST(RunUnderXvfb, ARunWhoseServerRefusedTheConnectionRunsOnceMoreAndSaysSo) {
    if (IsXvfbChild()) {
        if (CountRun("refused") == 1) {
            ReportRefusedConnection("refused as the test asks");
            ADD_FAILURE() << "no connection";
        }
        return;
    }
    std::remove((Folder() + "/refused").c_str());
    testing::internal::CaptureStderr();
    const int status = RunTestUnderXvfb("RunUnderXvfb.ARunWhoseServerRefusedTheConnectionRunsOnceMoreAndSaysSo");
    const std::string printed = testing::internal::GetCapturedStderr();
    if (status == -1)
        GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Runs("refused"), 2);
    EXPECT_NE(printed.find("[ XVFB RERUN ] RunUnderXvfb.ARunWhoseServerRefusedTheConnectionRunsOnceMoreAndSaysSo: "
                           "the X server :"),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("(refused as the test asks); run again on a new server"), std::string::npos) << printed;
}

} // namespace
