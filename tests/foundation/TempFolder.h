#pragma once
// A fresh folder under the system's temporary folder, made the working folder
// for one test and removed afterwards. The data folder is "." inside it.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/File.h"
#include "foundation/PathUtils.h"

// Keeps an environment variable's value and puts it back when destroyed.
class ScopedEnvironmentVariable {
public:
    explicit ScopedEnvironmentVariable(const char* name) : m_Name(name) {
        const char* value = getenv(name);
        m_WasSet = value != nullptr;
        if (value)
            m_Value = value;
    }
    ~ScopedEnvironmentVariable() {
        if (m_WasSet)
            setenv(m_Name.c_str(), m_Value.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::string m_Value;
    bool        m_WasSet;
};

class TempFolderTest : public testing::Test {
protected:
    // Tests that save in a loop use a folder in memory where there is one: the
    // disk's sync time is not what they test.
    explicit TempFolderTest(bool inMemory = false) : m_InMemory(inMemory) {}

    void SetUp() override {
        const char* base = m_InMemory && access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        char pattern[64];
        snprintf(pattern, sizeof(pattern), "%s/brix-files-XXXXXX", base);
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_Previous = previous;
        ASSERT_EQ(chdir(m_Root.c_str()), 0);
        strcpy(m_SavedDataDir, pDataDir);
        strcpy(pDataDir, ".");
        ForgetFolderListings();
    }

    void TearDown() override {
        strcpy(pDataDir, m_SavedDataDir);
        if (!m_Previous.empty()) {
            EXPECT_EQ(chdir(m_Previous.c_str()), 0);
        }
        ForgetFolderListings();
        std::error_code ignored;
        std::filesystem::permissions(m_Root, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_Root, ignored);
    }

    // Writes the bytes to a file below the temporary folder, making its folders.
    static void WriteBytes(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path(name);
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        FILE* f = fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr) << name;
        if (!bytes.empty()) {
            ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
        }
        fclose(f);
    }

    static std::string ReadBytes(const std::string& name) {
        std::string bytes;
        FILE* f = fopen(name.c_str(), "rb");
        if (!f)
            return "<missing>";
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof(chunk), f)) > 0)
            bytes.append(chunk, n);
        fclose(f);
        return bytes;
    }

    static bool OnDisk(const std::string& name) { return access(name.c_str(), F_OK) == 0; }

    bool        m_InMemory;
    std::string m_Root;
    std::string m_Previous;
    char        m_SavedDataDir[256];
};
