#pragma once
// A data folder of the test's own for editor tests that make files: every
// entry of the repository's data folder linked into a fresh folder (so the
// theme, fonts and frames load as ever), beside which the test writes its
// own files and may mount one archive. The asset-list registry is emptied for
// the test and put back afterwards, so a search over every list sees only the
// lists the test registers; the windows' settings go to an INI file of the
// test's own, so tests running side by side never read each other's.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "foundation/ZipArchive.h"
#include "objects/FileListList.h"
#include "tests/windows/ControlFixture.h"

class EditorDataFolderFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        if (HasFatalFailure())
            return;
        CFileListList& registry = CFileListList::Instance();
        for (uint32_t i = 0; i < registry.GetNumItems(); ++i)
            m_SavedRecords.push_back(*registry.GetListInfoAt(i));
        registry.RemoveAllLists();
        m_pTheme = UseBrixelonTheme();
        ASSERT_NE(m_pTheme, nullptr);
        Screen()->SetSkinTheme(m_pTheme);
        registry.RemoveAllLists();                      // the theme's lists are not the test's

        std::string pattern = std::string(getenv("HOME")) + "/editor-data-XXXXXX";
        ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
        m_Folder = pattern;
        for (const auto& entry : std::filesystem::directory_iterator(std::string(pDataDir)))
            std::filesystem::create_symlink(entry.path(), m_Folder + "/" + entry.path().filename().string());
        ASSERT_LT(m_Folder.size(), sizeof(pDataDir));
        strcpy(pDataDir, m_Folder.c_str());
        ForgetFolderListings();
        m_SavedUsingZipFile = UsingZipFile;
        m_IniName = "Editor Test " + std::filesystem::path(m_Folder).filename().string() + ".ini";
        m_pSavedIniName = CJWindow::INIFileName;
        CJWindow::INIFileName = m_IniName.c_str();
    }

    void TearDown() override {
        if (Screen())
            Screen()->CloseAllChildren();
        CFileListList& registry = CFileListList::Instance();
        registry.RemoveAllLists();
        for (const CFileListInfo& record : m_SavedRecords)
            registry.AddList(record.m_Name.GetCharPtr(), record.m_AutoBuildPath.GetCharPtr(), record.m_pList,
                             record.m_Factory, record.m_AllowUnload != 0);
        if (m_Mounted)
            CZipArchiveTree::GetpZipArchiveTree()->CloseAndReset();
        UsingZipFile = m_SavedUsingZipFile;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder);      // the links go, never what they point to
        ScreenFixture::TearDown();                     // the data folder put back
        if (m_pSavedIniName) {
            CJWindow::INIFileName = m_pSavedIniName;
            char prefs[kMaxPathLength];
            if (MakePrefPathName(prefs, sizeof(prefs)))
                std::filesystem::remove_all(std::string(prefs) + "/INI/" + m_IniName);
        }
    }

    std::string Path(const std::string& name) const { return m_Folder + "/" + name; }

    void WriteFile(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(Path(name)).parent_path());
        std::ofstream(Path(name), std::ios::binary) << text;
        ForgetFolderListings();
    }
    bool OnDisk(const std::string& name) const { return std::filesystem::exists(Path(name)); }

    // The members stored in "test.zip" in the test folder and mounted over the data folder.
    void MountArchive(const std::vector<std::pair<std::string, std::string>>& members) {
        const std::string stage = Path("zip-stage");
        std::string names;
        for (const auto& member : members) {
            std::filesystem::create_directories(std::filesystem::path(stage + "/" + member.first).parent_path());
            std::ofstream(stage + "/" + member.first, std::ios::binary) << member.second;
            names += " '" + member.first + "'";
        }
        const std::string command = "cd '" + stage + "' && zip -q -0 '" + Path("test.zip") + "'" + names +
                                    " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        std::filesystem::remove_all(stage);
        ASSERT_TRUE(CZipArchiveTree::GetpZipArchiveTree()->AddArchiveToTree(
            Path("test.zip").c_str(), CZipArchiveTree::kNewTree, CZipArchive::kReadOnly, "", false, kFileNativePath));
        UsingZipFile = 1;
        m_Mounted = true;
    }

    // Every path below the test folder, links not entered.
    std::set<std::string> Everything() const {
        std::set<std::string> all;
        const std::filesystem::path root(m_Folder);
        for (auto it = std::filesystem::recursive_directory_iterator(root);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            all.insert(std::filesystem::relative(it->path(), root).string());
        return all;
    }

    CSkinTheme*                 m_pTheme = nullptr;
    std::string                 m_Folder;
    std::vector<CFileListInfo>  m_SavedRecords;
    int32_t                     m_SavedUsingZipFile = 0;
    bool                        m_Mounted = false;
    std::string                 m_IniName;
    const char*                 m_pSavedIniName = nullptr;
};
