// The sound list: building over a folder and its archives, finding by either
// extension, playing, private copies, unloading and reloading; and the game's
// own sample sounds, every one listed, found and loaded.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/FileList.h"
#include "foundation/VirtualTree.h"
#include "objects/FileListList.h"
#include "sound/SoundList.h"
#include "sound/SoundOpenAL.h"
#include "tests/foundation/ZipFixture.h"
#include "tests/sound/FakeSoundDevice.h"
#include "tests/sound/SoundTestFiles.h"

namespace {

// Names the data folder's sample sounds must answer to through Find, both at the top level and
// under Electric.
const char* const kGameSounds[] = {
    "Bounce.wav", "Thrust.wav", "Electric/Can Catch.wav", "Electric/Hold.wav", "Electric/Catch.wav",
    "Start Round.wav", "Ball In Play.wav", "Lost Ball.wav", "Game Over.wav", "Level Ending Tune.wav", "Score.wav",
    "Default Spark.wav", "Player Error.wav", "Multiply 8.wav", "Completed Game.wav",
};

// The lists ask for a folder tree when built; the editors are not in this
// program, so the test stands in for them with a one-level tree.
CVirtualTree* MakeFlatTree(CVirtualArray* list) { return new CVirtualTreeToVirtualArrayBridge(list); }

} // namespace

class SoundListTest : public ZipFixture {
protected:
    void SetUp() override {
        ZipFixture::SetUp();
        // The flat tree maker is swapped in before any list is built, and TearDown puts the
        // previous maker back.
        m_PreviousTreeMaker = SetFolderTreeMaker(MakeFlatTree);
        for (const char* name : {"Sounds/Hit.ogg", "Sounds/Bounce.wav", "Sounds/Electric/Catch.wav", "Sounds/a.wav",
                                 "Sounds/notes.txt"})
            WriteBytes(name, "x");
    }
    void TearDown() override {
        // Built lists register with the global list of lists, as the GetListInfo check shows.
        // Clearing that registry here keeps one test's lists out of the next test.
        CFileListList::Instance().RemoveAllLists();
        SetFolderTreeMaker(m_PreviousTreeMaker);
        ZipFixture::TearDown();
    }

    // The fake device hands out CFakeSound objects, so this cast lets tests read their start, load
    // and playing counters.
    CFakeSound* SoundOf(CSoundList& list, const char* name) {
        return static_cast<CFakeSound*>(list.GetSound(name));
    }

    // The fake device counts the sounds created and sets the limit on how many sounds the list may
    // play at once.
    CScopedFakeSoundDevice m_Device;
    CFolderTreeMaker m_PreviousTreeMaker = nullptr;
};

TEST_F(SoundListTest, BuildListsSoundFilesSortedWithASoundEach) {
    CSoundList list;
    // The .txt file is skipped. Names are relative to the folder and sorted without regard to
    // case: a, Bounce, Electric/Catch, Hit.
    ASSERT_EQ(list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 4u);
    const char* expected[] = {"a.wav", "Bounce.wav", "Electric/Catch.wav", "Hit.ogg"};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_STREQ(list.GetString(i), expected[i]);
        ASSERT_NE(list.GetSound(i), nullptr);
        // Each sound records the index of the row it sits in.
        EXPECT_EQ(list.GetSound(i)->GetSoundListIndex(), i);
        EXPECT_FALSE(list.ObjectIsLoaded(i));               // nothing is read by the build
    }
    // The build creates one sound per row but reads no file. Each sound keeps its folder-qualified
    // path pending until it is first used.
    EXPECT_EQ(m_Device.m_Created, 4);
    EXPECT_STREQ(list.GetSound(3)->GetPendingFileName(), "Sounds/Hit.ogg");
    EXPECT_NE(CFileListList::Instance().GetListInfo(&list), nullptr);
    EXPECT_EQ(list.GetListName().CompareNoCase("Sound List"), 0);
    EXPECT_STREQ(list.GetPreviewButtonName(), "Play");
    EXPECT_NE(list.GetVirtualTree(), nullptr);

    // A build starts over.
    WriteBytes("Sounds/b.wav", "x");
    // Drops the folder listings kept from the earlier build so that the new b.wav is seen.
    ForgetFolderListings();
    // With only .wav asked for, the four rows are a, b, Bounce and Electric/Catch. Hit.ogg is
    // gone, so a build replaces the old rows rather than adding to them.
    EXPECT_EQ(list.BuildFileList("Sounds", "Sounds", ".wav", nullptr), 4u);
    EXPECT_EQ(list.Find("Hit.ogg"), -1);
}

TEST_F(SoundListTest, FindTakesEitherExtensionButNotABareName) {
    CSoundList list;
    list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    struct Case {
        const char* name;
        int         index;
    } cases[] = {
        {"Hit.ogg", 3}, {"Hit.wav", 3}, {"hit.WAV", 3}, {"Hit", -1}, {"Bounce.ogg", 1}, {"BOUNCE.wav", 1},
        {"Electric/Catch.wav", 2}, {"electric/catch.OGG", 2}, {"Catch.wav", 2},     // by its file-name part
        {"Miss.wav", -1}, {"notes.txt", -1}, {"a.mp3", -1},
    };
    // The extension asked for is swapped for either of the build's two: Hit.wav finds Hit.ogg and
    // Bounce.ogg finds Bounce.wav, with case ignored. A name with no extension or with a third
    // extension finds nothing. A nested file answers both to its relative path and to its last
    // part alone.
    for (const Case& c : cases)
        EXPECT_EQ(list.Find(c.name), c.index) << c.name;
}

TEST_F(SoundListTest, AFileOnDiskAndInAnArchiveIsListedOnce) {
    // The archive repeats Bounce.wav and adds Zap.wav, so only Zap adds a row and it sorts last,
    // at index 4.
    MakeZip("extra.zip", "stage", {{"Sounds/Bounce.wav", "y"}, {"Sounds/Zap.wav", "z"}});
    ASSERT_TRUE(CZipArchiveTree::GetpZipArchiveTree()->AddArchiveToTree(
        AbsolutePath("extra.zip").c_str(), CZipArchiveTree::kNewTree, CZipArchive::kReadOnly, "", false,
        kFileNativePath));
    UsingZipFile = 1;
    CSoundList list;
    EXPECT_EQ(list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 5u);
    EXPECT_EQ(list.Find("Zap.wav"), 4);
    // The duplicate keeps its single place from the disk listing.
    EXPECT_EQ(list.Find("Bounce.wav"), 1);
}

TEST_F(SoundListTest, PlayByNameOrIndex) {
    CSoundList list;
    list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    // Unknown names and indexes past the end return false.
    EXPECT_FALSE(list.Play("Miss.wav"));
    EXPECT_FALSE(list.Play(uint32_t(99)));
    // Play loads the sound on demand. The fake records one start from the folder-qualified path,
    // and the row then counts as loaded, reports the fake's 1000-byte size and counts a use.
    EXPECT_TRUE(list.Play("Bounce.wav"));
    CFakeSound* bounce = SoundOf(list, "Bounce.wav");
    EXPECT_EQ(bounce->m_Starts, 1);
    EXPECT_EQ(bounce->m_LastFile, "Sounds/Bounce.wav");
    EXPECT_TRUE(list.ObjectIsLoaded(1));
    EXPECT_EQ(list.GetItemsMemorySize(1), 1000u);
    EXPECT_GT(list.GetItemData(1)->m_TotalUses, 0u);

    // A known sound at its limit answers true and plays nothing.
    m_Device.SetMaxSimultaneousSounds(1);
    EXPECT_TRUE(list.Play(uint32_t(0)));
    EXPECT_EQ(SoundOf(list, "a.wav")->m_Starts, 0);
    list.Preview(0);
    EXPECT_EQ(SoundOf(list, "a.wav")->m_Starts, 0);
    bounce->m_Playing = false;
    list.Preview(0);
    EXPECT_EQ(SoundOf(list, "a.wav")->m_Starts, 1);

    // A list that was never built has no sounds, so GetSound gives null and Play gives false.
    CSoundList empty;
    EXPECT_EQ(empty.GetSound("Bounce.wav"), nullptr);
    EXPECT_FALSE(empty.Play("Bounce.wav"));
}

TEST_F(SoundListTest, UnloadItemRecreatesTheSoundReadyToLoadAgain) {
    CSoundList list;
    list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    list.UnloadItem(1);                                     // never loaded: nothing changes
    EXPECT_EQ(m_Device.m_Created, 4);
    EXPECT_EQ(list.GetItemData(1)->m_UnloadCount, 0u);

    list.LoadItem(1);
    EXPECT_TRUE(list.ObjectIsLoaded(1));
    // Unloading a loaded row destroys its sound and creates a fresh one, which raises the device's
    // count to five. Nothing stays loaded on the device, and the unload is counted.
    list.UnloadItem(1);
    EXPECT_FALSE(list.ObjectIsLoaded(1));
    EXPECT_EQ(m_Device.m_Created, 5);
    EXPECT_EQ(list.GetItemData(1)->m_UnloadCount, 1u);
    EXPECT_EQ(m_Device.GetNumSoundsLoaded(), 0);
    // The fresh sound still loads from the same path on the next Play.
    EXPECT_TRUE(list.Play("Bounce.wav"));
    EXPECT_TRUE(list.ObjectIsLoaded(1));
    EXPECT_EQ(SoundOf(list, "Bounce.wav")->m_Starts, 1);
    EXPECT_EQ(SoundOf(list, "Bounce.wav")->m_LastFile, "Sounds/Bounce.wav");
}

TEST_F(SoundListTest, PreloadsAndPrivateCopies) {
    CSoundList list;
    list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    // A private copy raises the row's lock count to 1 and comes back unloaded, marked to load on
    // its first use.
    CFakeSound* copy = static_cast<CFakeSound*>(list.LockPrivateCopyOf(2));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(list.GetItemData(2)->m_LockCount, 1u);
    EXPECT_FALSE(list.ObjectIsLoaded(2));                  // the copy waits for its first use
    EXPECT_TRUE(copy->NeedsDelayedLoad());
    // Playing the copy marks the list's row as loaded while the copy's own Load count stays 0, so
    // the delayed load is not done by the copy's Load.
    copy->Play(0);
    EXPECT_TRUE(list.ObjectIsLoaded(2));
    EXPECT_EQ(copy->m_Starts, 1);
    EXPECT_EQ(copy->m_Loads, 0);
    list.UnlockPrivateCopyOf(2);
    EXPECT_EQ(list.GetItemData(2)->m_LockCount, 0u);
    m_Device.DestroySound(copy);
    // Index 7 is past the four rows, so no copy is made.
    EXPECT_EQ(list.LockPrivateCopyOf(7), nullptr);

    // These preload calls take either extension just as Find does, so Hit.wav reaches Hit.ogg. The
    // first sets the keep-loaded flag, and the second only marks the row as referenced.
    list.PreLoadAndNeverUnload("Hit.wav");
    EXPECT_TRUE(list.ObjectIsLoaded(3));
    EXPECT_TRUE(list.GetAlwaysKeepLoadedFlag(3));
    list.PreLoadTemp("Bounce.wav");
    EXPECT_TRUE(list.ObjectIsLoaded(1));
    EXPECT_TRUE(list.GetIsReferencedFlag(1));
    list.PreLoadAll();
    for (uint32_t i = 0; i < list.GetNumItems(); ++i)
        EXPECT_TRUE(list.ObjectIsLoaded(i)) << i;
}

TEST_F(SoundListTest, FullPathNames) {
    CSoundList list;
    list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    // The path starts as "stale" so the checks show that every call overwrites it. A miss by index
    // or by name leaves it empty, not unchanged.
    CJString path("stale");
    list.GetFullPathName(uint32_t(2), &path);
    EXPECT_STREQ(path.GetCharPtr(), "Sounds/Electric/Catch.wav");
    // A name lookup resolves like Find, so hit.wav gives the folder-qualified Hit.ogg.
    list.GetFullPathName("hit.wav", &path);
    EXPECT_STREQ(path.GetCharPtr(), "Sounds/Hit.ogg");
    list.GetFullPathName(uint32_t(5), &path);
    EXPECT_STREQ(path.GetCharPtr(), "");
    list.GetFullPathName("Miss.wav", &path);
    EXPECT_STREQ(path.GetCharPtr(), "");
}

// The data folder's own sounds, on the library's null output.
TEST(SoundListSampleTest, EveryGameSoundIsListedAndLoads) {
    // Points the global data folder at the sample sounds for this test alone. The strcpy calls
    // need the size check to keep the new path within the buffer.
    const std::string data = SoundTestFiles::SampleSound("..");
    char saved[sizeof(pDataDir)];
    strcpy(saved, pDataDir);
    ASSERT_LT(data.size(), sizeof(pDataDir));
    strcpy(pDataDir, data.c_str());
    ForgetFolderListings();
    // Uses the real OpenAL device on the library's null output in place of a fake.
    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    ASSERT_TRUE(device->StartupSoundSystem());
    {
        CSoundList list;
        list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
        for (const char* name : kGameSounds)
            EXPECT_NE(list.Find(name), -1) << name;
        // Every listed file, including ones not named in kGameSounds, must load and report a
        // nonzero size.
        list.PreLoadAll();
        for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
            EXPECT_TRUE(list.ObjectIsLoaded(i)) << list.GetString(i);
            EXPECT_GT(list.GetItemsMemorySize(i), 0u) << list.GetString(i);
        }
        // This test has no fixture TearDown, so it clears the global registry here, while the list
        // is still alive and before the device shuts down.
        CFileListList::Instance().RemoveAllLists();
    }
    device->ShutdownSoundSystem();
    // Restores the data folder and drops its listings so that later tests do not see the sample
    // folder.
    strcpy(pDataDir, saved);
    ForgetFolderListings();
}

// The copies kept for overlapping plays: a sound asked for again while it
// plays starts a copy, the copies are counted over the whole list, the chain
// stops growing at the device's limit, and finished copies are used again.
TEST_F(SoundListTest, TheCopiesKeptForOverlappingPlaysStopAtTheDevicesLimitAndAreUsedAgain) {
    CSoundList list;
    list.BuildFileList("Sounds", "Sounds", ".wav", ".ogg");
    EXPECT_EQ(list.GetNumCopies(), 0u);
    const uint32_t kLimit = 4;
    m_Device.SetMaxSimultaneousSounds(kLimit);
    // Each tick advances the device's counter and plays Bounce again. The fake's sounds keep
    // playing until they are stopped, so every play after the first overlaps.
    auto playTicks = [&](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            m_Device.IncrementTicCounter();
            list.Play("Bounce.wav");
        }
    };
    // Counts the copies linked after the named sound, leaving out the sound itself.
    auto chainOf = [&](const char* name) {
        uint32_t copies = 0;
        for (CSound* copy = SoundOf(list, name)->GetNextCopy(); copy; copy = copy->GetNextCopy())
            ++copies;
        return copies;
    };
    playTicks(3);
    // At this point all copies hang off Bounce, so the list-wide count must equal Bounce's chain.
    const uint32_t overlapping = list.GetNumCopies();
    EXPECT_GE(overlapping, 2u) << "each tick's play overlaps the ones still playing";
    EXPECT_EQ(overlapping, chainOf("Bounce.wav"));
    playTicks(20);
    // The chain is capped by the device's limit of four sounds at once.
    EXPECT_LE(chainOf("Bounce.wav"), kLimit) << "no more copies than the sounds the device plays at once";
    const uint32_t most = list.GetNumCopies();
    playTicks(20);
    EXPECT_EQ(list.GetNumCopies(), most) << "at the limit the chain stays as it is";

    // Every copy finished: the next plays use them again.
    for (CSound* sound = SoundOf(list, "Bounce.wav"); sound; sound = sound->GetNextCopy())
        static_cast<CFakeSound*>(sound)->Stop();
    // With every copy stopped, the next plays reuse the copies and add none.
    playTicks(20);
    EXPECT_EQ(list.GetNumCopies(), most);

    // Another sound's copies count with them.
    for (CSound* sound = SoundOf(list, "Bounce.wav"); sound; sound = sound->GetNextCopy())
        static_cast<CFakeSound*>(sound)->Stop();
    // Bounce's copies were stopped first so that the limit does not hold Hit back. Hit's second
    // play comes on a later tick while its first still plays, so it adds exactly one copy to the
    // list-wide count.
    list.Play("Hit.ogg");
    m_Device.IncrementTicCounter();
    list.Play("Hit.ogg");
    EXPECT_EQ(chainOf("Hit.ogg"), 1u);
    EXPECT_EQ(list.GetNumCopies(), most + 1);
}
