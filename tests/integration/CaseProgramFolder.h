#pragma once
// A program folder of a test's own in the private home: its "Data" holds the
// shipped sounds and music and every shipped resource (linked, read in place),
// except the ones the test leaves out, beside files the test writes in their
// place (real files, which the game may rewrite without touching data/).

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/PathUtils.h"

namespace Integration {

class CCaseProgramFolder {
public:
    // left out: names of data/Resources' own entries (files or folders)
    CCaseProgramFolder(const std::string& name, const std::set<std::string>& leftOut) {
        namespace fs = std::filesystem;
        // Each process has its own: the cases of one suite run side by side.
        m_Root = std::string(BRIX_TEST_HOME) + "/" + name + "-" + std::to_string(getpid());
        std::error_code ignored;
        fs::remove_all(m_Root, ignored);
        const fs::path data = fs::path(BRIX_SOURCE_DIR) / "data";
        fs::create_directories(m_Root / "Data" / "Resources");
        fs::create_directories(BRIX_TEST_HOME "/Cache", ignored);
        for (const char* part : {"Sounds", "Music"})
            fs::create_directory_symlink(data / part, m_Root / "Data" / part);
        fs::create_directory_symlink(BRIX_TEST_HOME "/Cache", m_Root / "Data" / "Cache");
        for (const auto& entry : fs::directory_iterator(data / "Resources"))
            if (!leftOut.count(entry.path().filename().string()))
                fs::create_symlink(entry.path(), m_Root / "Data" / "Resources" / entry.path().filename());
        ForgetFolderListings();
    }
    ~CCaseProgramFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
        ForgetFolderListings();
    }
    CCaseProgramFolder(const CCaseProgramFolder&) = delete;
    CCaseProgramFolder& operator=(const CCaseProgramFolder&) = delete;

    // A copy of a shipped resource at a path of its own below "Resources"; the
    // entry of "Resources" it goes into must be one left out (a linked one is data/'s own).
    void CopyResource(const std::string& from, const std::string& to) const {
        const std::filesystem::path target = Resources() / to;
        const std::filesystem::path top = Resources() / *std::filesystem::path(to).begin();
        if (std::filesystem::is_symlink(top)) {
            ADD_FAILURE() << to << " would be written into the shipped data through " << top;
            return;
        }
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(std::filesystem::path(BRIX_SOURCE_DIR) / "data" / "Resources" / from, target,
                                   std::filesystem::copy_options::overwrite_existing);
        ForgetFolderListings();
    }
    // A resource of the test's own text below "Resources" (into an entry left out).
    void WriteResource(const std::string& path, const std::string& text) const {
        const std::filesystem::path target = Resources() / path;
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << text;
        ForgetFolderListings();
    }
    // The standard round set of the case's own, listing these round list entries,
    // for a case whose "Rounds" lack the shipped set's rounds ("Round Sets" left out).
    void WriteStandardRoundSet(const std::vector<std::string>& rounds) const {
        std::string text = "CRoundSetSeparateFiles\r\n{\r\n\tAuthor=Brixelon\r\n\tRound List=Array\r\n\t{\r\n";
        if (rounds.size() >= 2)
            text += "\t\tItem Count=" + std::to_string(rounds.size()) + "\r\n";
        for (const std::string& round : rounds)
            text += "\t\tRound=" + round + "\r\n";
        WriteResource("Round Sets/Brixelon Deep Realms Standard.BrixelonDR", text + "\t}\r\n}\r\n");
    }
    std::string ReadResource(const std::string& path) const {
        std::ifstream in(Resources() / path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::filesystem::path Resources() const { return m_Root / "Data" / "Resources"; }
    std::string Folder() const { return m_Root.string(); }

private:
    std::filesystem::path m_Root;
};

} // namespace Integration
