#pragma once
// Archives made in the test with the system's zip tool, below a temporary folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "foundation/ZipArchive.h"
#include "tests/foundation/TempFolder.h"

class ZipFixture : public TempFolderTest {
protected:
    explicit ZipFixture(bool inMemory = false) : TempFolderTest(inMemory) {}

    void SetUp() override {
        TempFolderTest::SetUp();
        m_SavedUsingZipFile = UsingZipFile;
        UsingZipFile = 0;
    }

    void TearDown() override {
        CFile::CloseDataPath();
        CZipArchiveTree::GetpZipArchiveTree()->CloseAndReset();
        UsingZipFile = m_SavedUsingZipFile;
        TempFolderTest::TearDown();
    }

    // Runs a shell command inside the temporary folder; true when it succeeded.
    bool Shell(const std::string& command) {
        const std::string line = "cd '" + m_Root + "' && " + command + " >/dev/null 2>&1";
        return std::system(line.c_str()) == 0;
    }

    // Writes the members (name, content) below folder and stores them in archive
    // with "zip -0", from inside folder so that the member names are as given.
    void MakeZip(const std::string& archive, const std::string& folder,
                 const std::vector<std::pair<std::string, std::string>>& members, const std::string& options = "-0") {
        std::string names;
        for (const auto& member : members) {
            WriteBytes(folder + "/" + member.first, member.second);
            names += " '" + member.first + "'";
        }
        const std::string target = archive[0] == '/' ? archive : m_Root + "/" + archive;
        std::filesystem::create_directories(std::filesystem::path(target).parent_path());
        ASSERT_TRUE(Shell("cd '" + folder + "' && zip -q " + options + " '" + target + "'" + names)) << archive;
    }

    std::string AbsolutePath(const std::string& name) const { return m_Root + "/" + name; }

    // The whole member read through the file layer, or "<none>".
    static std::string ReadAll(const char* name, unsigned int flags = kFileRead) {
        CFile file;
        if (!file.Open(name, flags))
            return "<none>";
        std::string bytes(file.GetLength(), '\0');
        if (!bytes.empty() && file.Read(&bytes[0], uint32_t(bytes.size())) != bytes.size())
            return "<short>";
        return bytes;
    }

    static std::string ReadAll(CFileBuf* buffer) {
        if (!buffer)
            return "<none>";
        CFile file;
        file.Open(buffer, kFileRead);
        std::string bytes(file.GetLength(), '\0');
        if (!bytes.empty() && file.Read(&bytes[0], uint32_t(bytes.size())) != bytes.size())
            return "<short>";
        return bytes;
    }

    int32_t m_SavedUsingZipFile = 0;
};
