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

// A stand-in xdg-open first on the search list records each argument it gets,
// after a pause that shows whether the caller waits for it.
class DocumentOpener : public testing::Test {
protected:
    void SetUp() override {
        m_Log = m_Temp / "arguments";
        WriteExecutable(m_Temp / "bin/xdg-open",
                        "#!/bin/sh\nsleep 0.2\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + m_Log + "'\n");
        const char* path = std::getenv("PATH");
        m_OldPath = path ? path : "";
        setenv("PATH", (m_Temp.Path() + "/bin:" + m_OldPath).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_OldPath.c_str(), 1); }

    std::vector<std::string> Arguments() {
        std::vector<std::string> arguments;
        std::string text = ReadWholeFile(m_Log);
        size_t start = 0;
        for (size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
            arguments.push_back(text.substr(start, end - start));
        fs::remove(m_Log);
        return arguments;
    }

    TempFolder m_Temp;
    std::string m_Log;
    std::string m_OldPath;
};

} // namespace PlatformFixtures
