// The program folder of a build tree and of an installed tree, and a
// read-only data folder whose writes go to a writable folder of the same
// names, read back from there first.

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>
#include <cstdlib>
#include <string>

#include "foundation/File.h"
#include "foundation/FileEnum.h"
#include "foundation/Platform.h"
#include "tests/foundation/TempFolder.h"

namespace {

// ProgramFolderChoice builds folder layouts under the temporary root that TempFolderTest provides.
// Each case names its folders as paths below that root, and the helpers make them absolute.
class ProgramFolderChoice : public TempFolderTest {
protected:
    // Joins the parts with "/" and does no normalising, so "tree/bin" becomes the root followed by
    // "/tree/bin".
    std::string Absolute(const std::string& name) const { return m_Root + "/" + name; }
    void Folder(const std::string& name) const { std::filesystem::create_directories(Absolute(name)); }
};

TEST_F(ProgramFolderChoice, DataBesideTheProgramElseTheSharedFolderElseTheProgramsOwn) {
    // Each case lists the folders to make and the folder the choice must land on. It also gives
    // the expected return, which is 1 only when a Data folder sits in the shared folder and none
    // sits beside the program.
    struct Case {
        const char* what;
        std::vector<const char*> folders;
        const char* expected;           // below the temporary folder
        int installed;
    };
    const Case cases[] = {
        {"a build tree", {"tree/Data"}, "tree", 0},
        {"a build tree's data named in another case", {"tree/data"}, "tree", 0},
        {"an installed tree", {"tree/bin", "tree/share/brixelon/Data"}, "tree/share/brixelon", 1},
        {"data beside the program wins", {"tree/bin/Data", "tree/share/brixelon/Data"}, "tree/bin", 0},
        {"a shared folder without data", {"tree/bin", "tree/share/brixelon"}, "tree/bin", 0},
        {"nothing at all", {"tree/bin"}, "tree/bin", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from an empty tree, because folders left over from the previous case
        // would change which folder wins.
        std::filesystem::remove_all(Absolute("tree"));
        for (const char* folder : c.folders)
            Folder(folder);
        // Called after the tree changes and before each choice, here and in the moved-tree test.
        ForgetFolderListings();
        // The program path is "tree/bin" when that folder exists, else "tree". For example, the
        // two build-tree cases make only "tree/Data" or "tree/data", so the program sits in
        // "tree".
        const std::string executable = std::filesystem::exists(Absolute("tree/bin")) ? "tree/bin" : "tree";
        char out[PATH_MAX];
        EXPECT_EQ(ChooseProgramFolder(Absolute(executable).c_str(), out, sizeof(out)), c.installed);
        char expected[PATH_MAX], found[PATH_MAX];
        // Both sides go through realpath, so links and ".." steps in either path do not break the
        // comparison; the case only checks that both name the same folder.
        ASSERT_NE(realpath(Absolute(c.expected).c_str(), expected), nullptr);
        ASSERT_NE(realpath(out, found), nullptr) << out;
        EXPECT_STREQ(found, expected);
    }
}

// The installed tree is built and then renamed, so the shared folder can only be found relative to
// the program path passed in, not at the place where it was made.
TEST_F(ProgramFolderChoice, AnInstalledTreeIsFoundWhereverItWasMoved) {
    Folder("first/bin");
    Folder("first/share/brixelon/Data");
    std::filesystem::rename(Absolute("first"), Absolute("moved"));
    ForgetFolderListings();
    char out[PATH_MAX], expected[PATH_MAX];
    ASSERT_EQ(ChooseProgramFolder(Absolute("moved/bin").c_str(), out, sizeof(out)), 1);
    ASSERT_NE(realpath(Absolute("moved/share/brixelon").c_str(), expected), nullptr);
    // Unlike the table test, out is compared without realpath, so the chosen folder must already
    // come back in resolved form.
    EXPECT_STREQ(out, expected);
    // Too small a buffer answers the program's own folder, cut.
    char small[8];
    // An 8-byte buffer holds 7 characters and the terminator. The tree is installed, yet the
    // answer is 0 and the first 7 characters of the program folder's path.
    EXPECT_EQ(ChooseProgramFolder(Absolute("moved/bin").c_str(), small, sizeof(small)), 0);
    EXPECT_EQ(std::string(small), Absolute("moved/bin").substr(0, 7));
}

// "ship/Data" stands for an installed, read-only data folder and "prefs/Data"
// for the preferences folder's.
class WritableDataFolder : public TempFolderTest {
protected:
    // Order matters here: the shipped files are written, pDataDir is pointed at ship/Data, and the
    // writable folder is set. The snapshot is taken last, so the tests can later prove that
    // nothing under ship changed.
    void SetUp() override {
        TempFolderTest::SetUp();
        WriteBytes("ship/Data/Shipped.txt", "shipped");
        WriteBytes("ship/Data/Rounds/One.txt", "round one");
        WriteBytes("ship/Data/Rounds/Two.txt", "round two");
        // snprintf is bounded by the size of pDataDir, so a long root is cut rather than written
        // past the buffer.
        snprintf(pDataDir, sizeof(pDataDir), "%s/ship/Data", m_Root.c_str());
        CFile::SetWritableDataFolder((m_Root + "/prefs/Data").c_str());
        m_Shipped = Snapshot();
    }
    // Clearing the writable folder keeps it from outliving the temporary folder that
    // TempFolderTest removes next.
    void TearDown() override {
        CFile::SetWritableDataFolder("");
        TempFolderTest::TearDown();
    }

    static std::string Read(const char* name) {
        CFile file;
        if (!file.Open(name, kFileRead))
            return "<none>";
        std::string text(file.GetLength(), 0);
        file.Read(&text[0], uint32_t(text.size()));
        return text;
    }
    static bool Save(const char* name, const std::string& text) {
        return CFile::Save(name, text.data(), text.size()) != 0;
    }
    // Lists every path under ship, with each regular file's contents and an empty value for each
    // folder. A matching snapshot means no file or folder there was added, removed or rewritten.
    std::string Snapshot() const {
        std::string all;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_Root + "/ship"))
            all += entry.path().string() + "=" + (entry.is_regular_file() ? ReadBytes(entry.path().string()) : "") + "\n";
        return all;
    }
    // Enumerates the .txt names of one folder, without subfolders and as names only, into a table
    // of 16 names of 64 bytes. The names are sorted so that the text does not depend on the order
    // of enumeration.
    std::string Listed(const char* folder) const {
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension(folder, "txt");
        inputs.SetRecurseOptions(kRecurseNoSubfolders);
        inputs.SetPathAndNameFlag(kReportNameOnly);
        char names[16][64] = {};
        // The returned count is taken as the number of filled rows of names.
        const uint32_t count = CFile::EnumerateFiles(&inputs, &names[0][0], nullptr, 64, 16, 0);
        std::set<std::string> sorted;
        for (uint32_t i = 0; i < count; ++i)
            sorted.insert(names[i]);
        std::string all;
        for (const std::string& name : sorted)
            all += name + " ";
        return all;
    }

    std::string m_Shipped;
};

TEST_F(WritableDataFolder, WritesLandInTheWritableFolderAndAreReadBackFirst) {
    EXPECT_EQ(Read("Shipped.txt"), "shipped");
    ASSERT_TRUE(Save("Shipped.txt", "saved again"));
    // ReadBytes reads the disk below the root directly, so this proves where the save landed,
    // while Read goes through CFile's choice of folder.
    EXPECT_EQ(ReadBytes("prefs/Data/Shipped.txt"), "saved again");
    EXPECT_EQ(Read("Shipped.txt"), "saved again");
    // A name of a shipped folder the writable one lacks: its folders are made there.
    ASSERT_TRUE(Save("Rounds/Two.txt", "round two, edited"));
    ASSERT_TRUE(Save("Cache/Rounds/Two.Frame", "built"));
    EXPECT_EQ(ReadBytes("prefs/Data/Rounds/Two.txt"), "round two, edited");
    EXPECT_EQ(Read("Cache/Rounds/Two.Frame"), "built");
    // One.txt was never saved, so it still comes from the shipped folder.
    EXPECT_EQ(Read("Rounds/One.txt"), "round one");
    EXPECT_EQ(Snapshot(), m_Shipped) << "the read-only data folder changed";
}

TEST_F(WritableDataFolder, EnumerationListsBothFoldersEachNameOnce) {
    ASSERT_TRUE(Save("Rounds/Two.txt", "round two, edited"));
    ASSERT_TRUE(Save("Rounds/Three.txt", "round three"));
    // Two.txt is in both folders, Three.txt is only in the writable one and One.txt is only in the
    // shipped one. The expected text has each once.
    EXPECT_EQ(Listed("Rounds/"), "One.txt Three.txt Two.txt ");
}

TEST_F(WritableDataFolder, QuestionsAboutNamesSeeBothFoldersAndChangesOnlyTheWritableOne) {
    EXPECT_TRUE(CFile::Exists("Rounds/One.txt", 0));
    EXPECT_TRUE(CFile::FolderExists("Rounds", 0));
    EXPECT_FALSE(CFile::Exists("Rounds/Four.txt", 0));
    // The shipped file counts as writable because a save of that name goes to prefs/Data, as the
    // first test shows.
    EXPECT_EQ(CFile::IsWritable("Rounds/One.txt", 0), 1) << "saving it again goes to the writable folder";
    EXPECT_EQ(CFile::IsWritable("New/Deeper/File.txt", 0), 1);
    EXPECT_TRUE(CFile::IsLooseWritableFile("Shipped.txt", 0));
    char name[kMaxPathLength];
    // Neither folder has Rounds/One0.txt, so the pattern's %d is filled with 0.
    ASSERT_TRUE(CFile::GetAvilableName(name, "Rounds/One%d.txt", 0));
    EXPECT_STREQ(name, "Rounds/One0.txt");

    // Deleting the saved copy shows the shipped file again; the shipped one stays.
    ASSERT_TRUE(Save("Shipped.txt", "saved again"));
    // The first delete removes the saved copy and returns 1. The second call finds only the
    // shipped file, returns 0 and leaves that file in place.
    EXPECT_EQ(CFile::Delete("Shipped.txt", 0), 1);
    EXPECT_EQ(Read("Shipped.txt"), "shipped");
    EXPECT_EQ(CFile::Delete("Shipped.txt", 0), 0) << "a shipped file is never deleted";
    EXPECT_EQ(CFile::CreateFolderRecursive("Made/Here", 0), 1);
    // OnDisk checks below the root, so this shows that the folders were made under prefs/Data.
    EXPECT_TRUE(OnDisk("prefs/Data/Made/Here"));
    EXPECT_EQ(Snapshot(), m_Shipped) << "the read-only data folder changed";
}

} // namespace
