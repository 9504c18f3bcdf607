#pragma once
// Fixtures of the platform tests, shared with the suites above that reach the
// platform layer through its seams: temporary folders, executables written for
// the occasion, and a stand-in xdg-open.

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace PlatformFixtures {

namespace fs = std::filesystem;

inline std::string RealPath(const std::string& path) {
    char out[PATH_MAX];
    return realpath(path.c_str(), out) ? std::string(out) : std::string();
}

inline std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A fresh folder below the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        char pattern[] = "/tmp/brix-platform-XXXXXX";
        m_Path = RealPath(mkdtemp(pattern));
    }
    ~TempFolder() { fs::remove_all(m_Path); }
    const std::string& Path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    std::string m_Path;
};

inline void WriteExecutable(const std::string& path, const std::string& text, bool executable = true) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path) << text;
    fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

// A stand-in xdg-open first on the search list records each call's arguments
// in a file of its own, named by its process number. Held, it stays running
// until released (at most fifteen seconds), as an opener that lasts as long as
// its viewer does.
class DocumentOpener : public testing::Test {
protected:
    void SetUp() override {
        m_Calls = m_Temp / "calls";
        fs::create_directories(m_Calls);
        WriteExecutable(m_Temp / "bin/xdg-open",
                        "#!/bin/sh\n"
                        "printf '%s\\0' \"$@\" > '" + m_Calls + "/.'$$\n"
                        "mv '" + m_Calls + "/.'$$ '" + m_Calls + "/'$$\n"
                        "n=0\n"
                        "while [ -e '" + (m_Temp / "hold") + "' ] && [ ! -e '" + (m_Temp / "release") +
                        "' ] && [ $n -lt 300 ]; do sleep 0.05; n=$((n+1)); done\n");
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        setenv("PATH", (m_Temp.Path() + "/bin:" + m_OldPath).c_str(), 1);
    }
    void TearDown() override {
        Release();
        setenv("PATH", m_OldPath.c_str(), 1);
    }

    void Hold() { std::ofstream(m_Temp / "hold") << "hold"; }
    void Release() { std::ofstream(m_Temp / "release") << "release"; }

    // Waits (ten seconds at most) for a call the stand-in recorded and returns
    // its arguments, forgetting the call; empty when none came.
    std::vector<std::string> Arguments(pid_t* opener = nullptr) {
        std::vector<std::string> arguments;
        for (int tries = 0; tries < 1000; ++tries) {
            for (const fs::directory_entry& entry : fs::directory_iterator(m_Calls)) {
                const std::string name = entry.path().filename().string();
                if (name[0] == '.')
                    continue;
                std::string text = ReadWholeFile(entry.path().string());
                size_t start = 0;
                for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
                    arguments.push_back(text.substr(start, end - start));
                if (opener)
                    *opener = pid_t(std::atol(name.c_str()));
                fs::remove(entry.path());
                return arguments;
            }
            usleep(10000);
        }
        return arguments;
    }

    bool AnyCall() const { return !fs::is_empty(m_Calls); }

    // The state letter of a process ('R', 'S', 'Z' for a zombie...), 0 once gone.
    static char ProcessState(pid_t process) {
        const std::string stat = ReadWholeFile("/proc/" + std::to_string(process) + "/stat");
        const size_t close = stat.rfind(')');
        return close != std::string::npos && close + 2 < stat.size() ? stat[close + 2] : 0;
    }

    // Waits (ten seconds at most) for a process to be gone, reaped by its parent.
    static bool Vanishes(pid_t process) {
        for (int tries = 0; tries < 1000 && ProcessState(process); ++tries)
            usleep(10000);
        return ProcessState(process) == 0;
    }

    TempFolder m_Temp;
    std::string m_Calls;
    std::string m_OldPath;
};

} // namespace PlatformFixtures
