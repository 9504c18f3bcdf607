#pragma once
// The enumeration fixture: loose files below the data folder "." and one root
// archive mounted beside them, with helpers that read a list's names.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "foundation/FileList.h"
#include "foundation/VirtualArray.h"
#include "tests/foundation/ZipFixture.h"

namespace FileEnumFixture {

inline std::vector<std::string> Names(const CVirtualArray& list) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.GetNumItems(); ++i)
        names.push_back(list.GetString(i));
    return names;
}

inline std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace FileEnumFixture

using FileEnumFixture::Names;
using FileEnumFixture::Sorted;

// Loose files below the data folder "." and one root archive mounted beside them.
class FileEnumTest : public ZipFixture {
protected:
    void MountRoot(const std::vector<std::pair<std::string, std::string>>& members) {
        MakeZip("root.zip", "stage", members);
        ASSERT_TRUE(CZipArchiveTree::GetpZipArchiveTree()->AddArchiveToTree(
            AbsolutePath("root.zip").c_str(), CZipArchiveTree::kNewTree, CZipArchive::kReadOnly, "", false,
            kFileNativePath));
        UsingZipFile = 1;
    }

    std::vector<std::string> Enumerate(CFileEnumInputs* inputs) {
        CFileNameArray names;
        const uint32_t count = names.BuildList(inputs, 0);
        EXPECT_EQ(count, names.GetNumItems());
        return Sorted(Names(names));
    }
};

