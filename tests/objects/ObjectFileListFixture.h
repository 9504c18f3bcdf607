#pragma once
// The object-file list fixture: a fresh data folder, an empty build log and a
// tick clock the test sets (g_FakeTick), with the files of a test loose or in
// one writable root archive.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/DataBuildTracker.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "foundation/ZipArchive.h"
#include "tests/foundation/ZipFixture.h"

// The names of a list's items, in order.
inline std::vector<std::string> Names(CVirtualArray& list) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.GetNumItems(); ++i)
        names.push_back(list.GetString(i));
    return names;
}

inline uint32_t g_FakeTick = 0;
inline uint32_t FakeTick() { return g_FakeTick; }

class ObjectFileListFixture : public ZipFixture {
protected:
    void SetUp() override {
        ZipFixture::SetUp();
        CDataBuildTracker::Instance().DeleteAllPreviusSuccessfulLoadLogData();
        m_PreviousTicks = SetTickSource(FakeTick);
        g_FakeTick = 1000;
    }
    void TearDown() override {
        SetTickSource(m_PreviousTicks);
        CDataBuildTracker::Instance().DeleteAllPreviusSuccessfulLoadLogData();
        ZipFixture::TearDown();
    }

    // The files loose below the data folder, or as members of one writable root archive.
    void MakeTree(const std::vector<std::pair<std::string, std::string>>& files, bool zipped) {
        if (!zipped) {
            for (const auto& file : files)
                WriteBytes(file.first, file.second);
            return;
        }
        MakeZip("data.zip", "stage", files);
        ASSERT_TRUE(CZipArchiveTree::GetpZipArchiveTree()->AddArchiveToTree(
            AbsolutePath("data.zip").c_str(), CZipArchiveTree::kNewTree, CZipArchive::kWritable, "", false,
            kFileNativePath));
        UsingZipFile = 1;
    }

    TickSource m_PreviousTicks = nullptr;
};

