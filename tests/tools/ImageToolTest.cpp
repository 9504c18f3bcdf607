// The sample image tool (tools/MakeSampleImages.cpp) with its root: two runs
// into fresh folders write the same files byte for byte, every file they write
// is the repository's file of that name (pictures, their option files, the
// icons and the image readers' fuzzing seeds), and no picture in data/ or
// among the icons is left that the tool does not draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/integration/ChildProcess.h"

namespace fs = std::filesystem;

namespace {

// The folders of the repository the tool writes below: their tree is laid in
// a fresh root before a run, as the tool writes into folders that exist.
const char* const kWrittenFolders[] = {"data", "fuzz/corpus", "package/icons"};

// Where a picture the tool does not draw would come from nowhere.
const char* const kPictureFolders[] = {"data", "package/icons"};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every regular file below root, by its path relative to root, sorted.
std::vector<std::string> FilesBelow(const fs::path& root) {
    std::vector<std::string> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), root).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

bool IsPicture(const std::string& name) {
    std::string ext = fs::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(tolower(c)); });
    return ext == ".tga" || ext == ".rla" || ext == ".jpg" || ext == ".jpeg" || ext == ".png" || ext == ".bmp";
}

// The tool started on root, no shell; the caller waits for it.
pid_t StartTool(const fs::path& root) {
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execl(BRIX_MAKE_IMAGES, BRIX_MAKE_IMAGES, root.c_str(), static_cast<char*>(nullptr));
        _exit(121);
    }
    return child;
}

class ImageTool : public ::testing::Test {
protected:
    void SetUp() override {
        m_Folder = fs::temp_directory_path() / ("brixelon-images-" + std::to_string(getpid()));
        fs::remove_all(m_Folder);
        for (const char* run : {"first", "second"})
            for (const char* written : kWrittenFolders) {
                const fs::path source = fs::path(BRIX_SOURCE_DIR) / written;
                fs::create_directories(m_Folder / run / written);
                for (const fs::directory_entry& entry : fs::recursive_directory_iterator(source))
                    if (entry.is_directory())
                        fs::create_directories(m_Folder / run / written / fs::relative(entry.path(), source));
            }
    }
    void TearDown() override { fs::remove_all(m_Folder); }

    fs::path m_Folder;
};

TEST_F(ImageTool, TwoRunsWriteTheSameFilesAndTheyAreTheRepositorys) {
    // Both runs at once: the tool takes a few seconds in this build.
    const pid_t first = StartTool(m_Folder / "first");
    const pid_t second = StartTool(m_Folder / "second");
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int firstCode = Integration::WaitForChild(first, 240);
    const int secondCode = Integration::WaitForChild(second, 240);
    ASSERT_EQ(firstCode, 0);
    ASSERT_EQ(secondCode, 0);

    const std::vector<std::string> made = FilesBelow(m_Folder / "first");
    ASSERT_EQ(made, FilesBelow(m_Folder / "second")) << "the runs write different files";
    ASSERT_GT(made.size(), 500u) << "the tool wrote the sample pictures";
    std::set<std::string> stale;
    for (const std::string& name : made) {
        const std::string bytes = ReadAll(m_Folder / "first" / name);
        EXPECT_TRUE(bytes == ReadAll(m_Folder / "second" / name)) << name << " differs between runs";
        const fs::path shipped = fs::path(BRIX_SOURCE_DIR) / name;
        if (!fs::is_regular_file(shipped) || bytes != ReadAll(shipped))
            stale.insert(name);
    }
    std::string staleList;
    for (const std::string& name : stale)
        staleList += "\n  " + name;
    EXPECT_TRUE(stale.empty()) << "the repository does not hold what the tool writes (run the tool on the "
                                  "repository's root and commit what it writes):"
                               << staleList;

    const std::set<std::string> madeSet(made.begin(), made.end());
    std::string strays;
    for (const char* folder : kPictureFolders)
        for (const std::string& name : FilesBelow(fs::path(BRIX_SOURCE_DIR) / folder)) {
            const std::string path = std::string(folder) + "/" + name;
            if (IsPicture(path) && !madeSet.count(path))
                strays += "\n  " + path;
        }
    EXPECT_TRUE(strays.empty()) << "pictures the tool does not draw:" << strays;
}

} // namespace
