// Object-file lists over a Resources tree made in the test, loose on disk and
// inside archives stored with "zip -0".

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "foundation/DataBuildTracker.h"
#include "foundation/EngineNotices.h"
#include "foundation/File.h"
#include "foundation/FileList.h"
#include "foundation/Platform.h"
#include "foundation/VirtualTree.h"
#include "objects/GeneralObjectArray.h"
#include "objects/IntProperty.h"
#include "objects/NewFileOptions.h"
#include "objects/ObjectArrayTemplate.h"
#include "objects/ObjectSaveHooks.h"
#include "tests/objects/ObjectFileListFixture.h"

// ---------------------------------------------------------------------------
// Item classes of the test lists

class CListTestItem;
// The list that CListTestItem::PostReadCleanUp asks an item of, or null to ask nothing. Tests
// point it at their own stack list, so TearDown resets it before that list is gone.
CObjectArrayTemplate<CListTestItem>* g_pAskingList = nullptr;

// A plain object file "<name>.Item"; "Ask" names an item of g_pAskingList that
// the object asks for while it is being read.
class CListTestItem : public CObject {
    DECLARE_CLASS_INFO(CListTestItem)
public:
    CListTestItem() { InitProperties(); }
    ~CListTestItem() override { FreeProperties(); }

    static const char* GetSourceDataFileMask() { return "Item"; }

    using CObject::PostReadCleanUp;
    // Runs after the object's text is read. Ask=N fetches item N-1 of g_pAskingList. With A.Item
    // at Ask=2 that is index 1 (B). With Loop.Item at Ask=1 it is index 0, the very item being
    // read.
    void PostReadCleanUp(CGenericTypedCObjectPointer*) override {
        if (m_Ask && g_pAskingList)
            g_pAskingList->GetObject(uint32_t(m_Ask - 1));
    }
    // Counts the calls reaching the object, so a test can see how many PreloadItemNow calls got
    // through.
    void PreloadNow() const override { ++s_Preloads; }

    // Set from the "Value=" line. Tests read it back to tell which file, or which copy of a file,
    // was loaded.
    int         m_Value;
    int         m_Ask;                  // 1 + the index asked for; 0 asks nothing
    static int  s_Preloads;
};
// Shared by every test in the program, so a test compares against the count it saw before, never
// against zero.
int CListTestItem::s_Preloads = 0;

DEFINE_CLASS_INFO(CListTestItem, CObject, 1.0f, false)
void CListTestItem::AddProperties() {
    // Registers both ints by name at their field offsets. That is how the "Value=" and "Ask="
    // lines of ItemText land in m_Value and m_Ask.
    AddProperty2(new CIntProperty("Value", offsetof(CListTestItem, m_Value), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Ask", offsetof(CListTestItem, m_Ask), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
}

// Pictures: two source kinds, saved beside them in a "txt" file.
class CListTestPicture : public CObject {
    DECLARE_CLASS_INFO(CListTestPicture)
public:
    CListTestPicture() { InitProperties(); }
    ~CListTestPicture() override { FreeProperties(); }

    // Two source extensions, comma-separated. In the enumeration test Ball.TGA and ball.RLA both
    // name Art/Ball, and they give one item, not two.
    static const char* GetSourceDataFileMask() { return "TGA,RLA"; }
    // Files under Cache/ with this extension name items only while no source file exists. The
    // cache test shows .frm16 counted and .frm32 ignored.
    static const char* GetNativeDataFileMask() { return "frm16"; }
    // Ball.txt beside the sources adds no item. New-file options built for this list offer ".txt".
    static const char* GetSaveExtension() { return "txt"; }
};
DEFINE_CLASS_INFO(CListTestPicture, CObject, 1.0f, false)
void CListTestPicture::AddProperties() {}

// Folder items: "-" folders holding "Properties.txt".
class CListTestAnimation : public CObject {
    DECLARE_CLASS_INFO(CListTestAnimation)
public:
    CListTestAnimation() { InitProperties(); }
    ~CListTestAnimation() override { FreeProperties(); }

    // An empty mask together with a count of one makes each "-" folder one item. A "-" folder
    // inside another one, as -Inner in -Big, gives no item of its own.
    static const char* GetSourceDataFileMask() { return ""; }
    static int CountSourceFilesOrFolders() { return 1; }
};
DEFINE_CLASS_INFO(CListTestAnimation, CObject, 1.0f, false)
void CListTestAnimation::AddProperties() {}

typedef CObjectArrayTemplate<CListTestItem> CItemList;
typedef CObjectArrayTemplate<CListTestPicture> CPictureList;
typedef CObjectArrayTemplate<CListTestAnimation> CAnimationList;

namespace {

// The object text a list reads: the class name line, then a braced block of Value and Ask lines
// with CRLF line ends. Ask 0 makes PostReadCleanUp ask for nothing.
std::string ItemText(int value, int ask = 0) {
    return "CListTestItem\r\n{\r\n\tValue=" + std::to_string(value) + "\r\n\tAsk=" + std::to_string(ask) + "\r\n}\r\n";
}

} // namespace

// The lists ask for a folder tree when built; the editors are not in this
// program, so the test stands in for them with a one-level tree.
static CVirtualTree* MakeFlatTree(CVirtualArray* list) { return new CVirtualTreeToVirtualArrayBridge(list); }

// Every list asks for a folder tree when built, so SetUp installs the flat-tree maker. TearDown
// puts the previous maker back and clears g_pAskingList before the fixture's own teardown.
class ObjectFileListTest : public ObjectFileListFixture {
protected:
    void SetUp() override {
        ObjectFileListFixture::SetUp();
        // SetFolderTreeMaker returns the maker it replaces, which TearDown restores.
        m_PreviousTreeMaker = SetFolderTreeMaker(MakeFlatTree);
    }
    void TearDown() override {
        SetFolderTreeMaker(m_PreviousTreeMaker);
        g_pAskingList = nullptr;
        ObjectFileListFixture::TearDown();
    }

    CFolderTreeMaker m_PreviousTreeMaker = nullptr;
};
// The bool parameter is passed to MakeTree as "zipped". Each test runs once on loose files and
// once on members of a writable root archive.
class ObjectFileListEnumerationTest : public ObjectFileListTest, public testing::WithParamInterface<bool> {};

TEST_P(ObjectFileListEnumerationTest, NamesAreCleanedSortedAndUnique) {
    MakeTree({{"Resources/Art/-Logo.TGA", "x"},
              {"Resources/Art/Ball.TGA", "x"},
              {"Resources/Art/ball.RLA", "x"},
              {"Resources/Art/Paddle.RLA", "x"},
              {"Resources/Art/-Parts/Inside.TGA", "x"},     // a dash folder's contents are no items
              {"Resources/Art/Ball.txt", "x"},
              {"Resources/Zebra.TGA", "x"},
              {"Elsewhere/Outside.TGA", "x"}},
             GetParam());
    CPictureList list;
    // Building records the root only. The enumeration test shows the folder is not walked until
    // the names are first asked for.
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_FALSE(list.ListHasBeenEnumerated());
    const std::vector<std::string> names = Names(list);
    // Traced: -Logo.TGA gives Art/Logo with the dash dropped. Ball.TGA and ball.RLA merge into one
    // name. Paddle.RLA stays. -Parts/Inside.TGA and Ball.txt add nothing, Zebra.TGA stays, and
    // Elsewhere lies outside the root. That leaves 4 names.
    ASSERT_EQ(names.size(), 4u);
    // Either spelling of Ball may be the one kept, so only this name is compared without case.
    EXPECT_STRCASEEQ(names[0].c_str(), "Art/Ball");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
              (std::vector<std::string>{"Art/Logo", "Art/Paddle", "Zebra"}));
    EXPECT_TRUE(list.ListHasBeenEnumerated());
    EXPECT_TRUE(list.IsSorted());
    // Find matches names without regard to case and gives the sorted index, here 2.
    EXPECT_EQ(list.Find("art/paddle"), 2);
    EXPECT_NE(list.GetVirtualTree(), nullptr);
    // Naming the items reads no file, so all of them are still unloaded.
    for (uint32_t i = 0; i < list.GetNumItems(); ++i)
        EXPECT_FALSE(list.ObjectIsLoaded(i));      // naming reads no file
}

TEST_P(ObjectFileListEnumerationTest, BarRootSearchesOneSubFolderAndFolderItemsAreDashFolders) {
    MakeTree({{"Resources/Fonts/Small.Item", ItemText(1)},
              {"Resources/Fonts/Sub/Big.Item", ItemText(2)},
              {"Resources/Other.Item", ItemText(3)},
              {"Resources/Explosions/-Big/Properties.txt", "x"},
              {"Resources/Explosions/-Big/-Inner/Properties.txt", "x"},
              {"Resources/-Spin/Properties.txt", "x"}},
             GetParam());
    CItemList fonts;
    // The part before "|" is the root, and only the Fonts subfolder below it is searched. Names
    // keep the "Fonts/" prefix, nested folders such as Sub are walked too, and Other.Item is left
    // out.
    fonts.BuildObjectList(nullptr, "Resources|Fonts", 0);
    EXPECT_EQ(Names(fonts), (std::vector<std::string>{"Fonts/Small", "Fonts/Sub/Big"}));
    EXPECT_STREQ(fonts.GetRootFolderPath(), "Resources");
    ASSERT_NE(fonts.GetObject("Fonts/Sub/Big"), nullptr);
    // Asking by name reads Big.Item on first use, giving the value 2 written for it.
    EXPECT_EQ(fonts.GetObject("Fonts/Sub/Big")->m_Value, 2);

    CAnimationList animations;
    animations.BuildObjectList(nullptr, "Resources", 0);
    // Only the dash folders -Big and -Spin are items, named with their dash dropped. -Inner inside
    // -Big is not one.
    EXPECT_EQ(Names(animations), (std::vector<std::string>{"Explosions/Big", "Spin"}));
    CJString path;
    // For a folder item the property file is the Properties.txt inside its dash folder, given with
    // the root in front.
    animations.GetPropertyFilePathNameForItem(0, &path);
    EXPECT_STREQ(path.GetCharPtr(), "Resources/Explosions/-Big/Properties.txt");
    EXPECT_EQ(animations.AlocateAndSetNewFileOptions(), nullptr);    // no save extension of its own or its sources
}

// Instantiates each parameterised test for false (loose) and true (zipped).
INSTANTIATE_TEST_SUITE_P(LooseAndZipped, ObjectFileListEnumerationTest, testing::Bool());

TEST_F(ObjectFileListTest, CacheFolderNamesTheItemsOnlyWithoutSources) {
    WriteBytes("Cache/Resources/Art/Ball.frm16", "x");
    WriteBytes("Cache/Resources/Art/-Logo.frm16", "x");
    WriteBytes("Cache/Resources/Art/Other.frm32", "x");
    CPictureList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    // -Logo.frm16 gives Art/Logo with its dash dropped. Other.frm32 does not match the native
    // mask.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Art/Ball", "Art/Logo"}));

    WriteBytes("Resources/Real.TGA", "x");
    // Once one source exists under Resources, rebuilding names only sources, and the cache-only
    // names are gone.
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Real"}));

    CItemList empty;
    // A root that does not exist gives an empty list.
    empty.BuildObjectList(nullptr, "Nowhere", 0);
    EXPECT_EQ(empty.GetNumItems(), 0u);
    // With no items there is no item 0 to fall back on, so both lookups give null.
    EXPECT_EQ(empty.GetObject(0u), nullptr);
    EXPECT_EQ(empty.GetObjectArrayItem(0), nullptr);
}

TEST_F(ObjectFileListTest, ItemsLoadOnFirstUseAndIndicesPastTheEndGiveItemZero) {
    WriteBytes("Resources/A.Item", ItemText(10));
    WriteBytes("Resources/B.Item", ItemText(20));
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    WriteBytes("Resources/C.Item", ItemText(30));      // enumeration waits for the first use
    EXPECT_EQ(list.GetObjectIndexU(nullptr), -1);       // never starts the enumeration
    // Three items: C.Item was written after building but before the first use, which is when the
    // folder is read.
    ASSERT_EQ(list.GetNumItems(), 3u);
    EXPECT_FALSE(list.ObjectIsLoaded(1));

    // Only B.Item is read; items 0 and 2 stay unloaded.
    CListTestItem* b = list.GetObject(1u);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_Value, 20);
    EXPECT_FALSE(list.ObjectIsLoaded(0));
    EXPECT_FALSE(list.ObjectIsLoaded(2));
    EXPECT_EQ(list.GetObject(1u), b);                   // read once
    const CObjectFileArrayItem* usage = list.GetItemData(1);
    // One read, two GetObject calls. The last use is stamped with g_FakeTick, which the fixture's
    // SetUp set to 1000.
    EXPECT_EQ(usage->m_LoadCount, 1u);
    EXPECT_EQ(usage->m_TotalUses, 2u);
    EXPECT_EQ(usage->m_LastUsed, 1000u);

    // Index 7 is past the end, so item 0 is returned, and that reads A.Item (value 10).
    EXPECT_EQ(list.GetObject(7u)->m_Value, 10);         // item 0 stands in
    EXPECT_EQ(list.GetObjectIndexU(b), 1);
    EXPECT_EQ(list.GetCObjectsClassInfo(2), CListTestItem::SGetClassInfo());

    // Unloading frees the object but keeps the usage record, so the usage pointer taken above
    // still reads the new unload count.
    list.UnloadItem(1);
    EXPECT_FALSE(list.ObjectIsLoaded(1));
    EXPECT_EQ(usage->m_UnloadCount, 1u);
    WriteBytes("Resources/B.Item", ItemText(21));
    // "b" finds item B without regard to case. The object is read from the rewritten file, giving
    // 21.
    EXPECT_EQ(list.GetObject("b")->m_Value, 21);        // read anew

    WriteBytes("Resources/A.Item", "");                 // unreadable: stays unloaded, tried again next time
    list.UnloadItem(0);
    // The empty file fails to read, so GetObject gives null and the item stays unloaded.
    EXPECT_EQ(list.GetObject(0u), nullptr);
    WriteBytes("Resources/A.Item", ItemText(11));
    EXPECT_EQ(list.GetObject(0u)->m_Value, 11);

    const int preloadsBefore = CListTestItem::s_Preloads;
    // Two preloads of item 2 and one of kArrayAbsent reach PreloadNow once in all.
    list.PreloadItemNow(2);
    list.PreloadItemNow(2);
    list.PreloadItemNow(kArrayAbsent);
    EXPECT_EQ(CListTestItem::s_Preloads, preloadsBefore + 1);
    // Preloading also marks the item as referenced. ClearAllIsReferencedFlags clears that mark
    // again.
    EXPECT_TRUE(list.GetIsReferencedFlag(2));
    list.ClearAllIsReferencedFlags();
    EXPECT_FALSE(list.GetIsReferencedFlag(2));
}

TEST_F(ObjectFileListTest, ObjectOfAnotherClassLeavesTheItemUnloaded) {
    // The file under the .Item name holds a CListTestPicture. The list of CListTestItem therefore
    // gives null and does not keep the object.
    WriteBytes("Resources/Stray.Item", "CListTestPicture\r\n{\r\n}\r\n");
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(list.GetObject(0u), nullptr);
    EXPECT_FALSE(list.ObjectIsLoaded(0));
}


TEST_F(ObjectFileListTest, SweepSparesItemZeroKeptLockedAndRecentItemsAcrossTheTickWrap) {
    for (const char* name : {"A", "B", "C", "D", "E"})
        WriteBytes(std::string("Resources/") + name + ".Item", ItemText(1));
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    // Starts near the top of the 32-bit range, so later ticks wrap past zero. Elapsed time must
    // come from the unsigned difference, not from the raw tick.
    g_FakeTick = 0xFFFFFF00u;
    for (uint32_t i = 0; i < 5; ++i)
        list.GetObject(i);
    list.SetAlwaysKeepLoadedFlag(2, true);
    list.GetItemData(3)->m_LockCount = 1;

    // 0xFFFFFF00 + 179999 wraps to 179743, yet 179999 ticks have passed since the five uses.
    g_FakeTick = 0xFFFFFF00u + 179999u;                 // wrapped past 0
    // After 179999 ticks this sweep unloads nothing.
    list.UnloadItemsNotUsedRecently(0.0f);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(list.ObjectIsLoaded(i)) << i;

    g_FakeTick = 0xFFFFFF00u + 180000u;
    list.UnloadItemsNotUsedRecently(-1.0f);
    const std::vector<bool> loaded = {list.ObjectIsLoaded(0), list.ObjectIsLoaded(1), list.ObjectIsLoaded(2),
                                      list.ObjectIsLoaded(3), list.ObjectIsLoaded(4)};
    EXPECT_EQ(loaded, (std::vector<bool>{true, false, true, true, false}));

    list.GetObject(1u);
    // Item 1 was used again, then 1500 ticks pass. A sweep with 1.5f unloads it.
    g_FakeTick += 1500;
    list.UnloadItemsNotUsedRecently(1.5f);
    EXPECT_FALSE(list.ObjectIsLoaded(1));

    list.GetObject(4u);
    list.UnloadNonreferencedItems();                    // item 2 is kept, the rest go
    // Item 0, which the sweeps spared, is unloaded here. Item 2 survives by its always-keep flag.
    EXPECT_EQ(std::vector<bool>({list.ObjectIsLoaded(0), list.ObjectIsLoaded(2), list.ObjectIsLoaded(4)}),
              std::vector<bool>({false, true, false}));
    // Unloads item 2 as well, despite its always-keep flag.
    list.UnloadAllItems();
    EXPECT_FALSE(list.ObjectIsLoaded(2));
}

TEST_F(ObjectFileListTest, FileThatAsksForItselfWhileReadIsFatal) {
    // Ask=1 asks for index 0, which is Loop itself, so reading it asks for the item being read.
    WriteBytes("Resources/Loop.Item", ItemText(1, 1));
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    g_pAskingList = &list;
    // A death test: the process exits with code 255 and prints the message. The backslashes escape
    // the period for the regex match.
    EXPECT_EXIT(list.GetObject(0u), testing::ExitedWithCode(255),
                "Got stuck in an infinite loop while trying to load \"Loop\"\\.  This is usually caused by that "
                "file refering to itself");
}

// Keeps the damaged-file messages told to the player.
class CDamagedCopyNotices : public CEngineNotices {
public:
    void ShowDamagedFileMessage(const char* text) override { m_Messages.push_back(text); }
    std::vector<std::string> m_Messages;
};

// A copy of an item in the writable data folder is the player's (an edit
// saved there): one that cannot be read is kept beside under its ".damaged"
// name as it was, the player told once, and the shipped file read instead.
TEST_F(ObjectFileListTest, ADamagedCopyInTheWritableDataFolderIsSetAsideAndTheShippedFileReadInItsPlace) {
    CDamagedCopyNotices notices;
    // SetEngineNotices returns the notices it replaces, which the test puts back at its end.
    CEngineNotices* previous = SetEngineNotices(&notices);
    WriteBytes("Resources/A.Item", ItemText(10));
    CFile::SetWritableDataFolder(AbsolutePath("prefs/Data").c_str());
    const std::string good = ItemText(30);
    // Each case writes one copy of A.Item to the writable folder. The expected value 10 means the
    // shipped file was read instead; 30 means the player's copy was used.
    const struct { const char* name; std::string bytes; int value; } cases[] = {
        {"garbage bytes", std::string("\xEE\x01\x9Azq\x00\x7F\xC3", 8) + std::string(40, '\xA5'), 10},
        {"cut at half", good.substr(0, good.size() / 2), 10},
        {"an unknown class", "CNoClassOfThisName\r\n{\r\n\tValue=30\r\n}\r\n", 10},
        {"a good copy", good, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices.m_Messages.clear();
        WriteBytes("prefs/Data/Resources/A.Item", c.bytes);
        // Drops remembered folder listings, so each case builds its list from the copy just
        // written.
        ForgetFolderListings();
        CItemList list;
        list.BuildObjectList(nullptr, "Resources", 0);
        ASSERT_NE(list.GetObject(0u), nullptr);
        EXPECT_EQ(list.GetObject(0u)->m_Value, c.value);
        // A readable copy is used as it stands, and the player is told nothing.
        if (c.value == 30) {
            EXPECT_TRUE(notices.m_Messages.empty());
            continue;
        }
        // The unreadable copy is kept byte for byte under its ".damaged" name, and the copy itself
        // is no longer there.
        EXPECT_EQ(ReadBytes("prefs/Data/Resources/A.Item.damaged"), c.bytes);
        EXPECT_EQ(ReadBytes("prefs/Data/Resources/A.Item"), "<missing>");
        ASSERT_EQ(notices.m_Messages.size(), 1u);
        // The single message quotes the path of the ".damaged" file.
        EXPECT_NE(notices.m_Messages[0].find("Resources/A.Item.damaged\""), std::string::npos) << notices.m_Messages[0];
        // Removes the set-aside copy so the next case starts without one.
        std::remove(AbsolutePath("prefs/Data/Resources/A.Item.damaged").c_str());
    }
    CFile::SetWritableDataFolder("");
    SetEngineNotices(previous);
}

TEST_F(ObjectFileListTest, FileMayAskForAnotherItemWhileRead) {
    // Ask=2 makes reading A fetch index 1 (B), a different item, so both end up loaded and nothing
    // is fatal.
    WriteBytes("Resources/A.Item", ItemText(1, 2));
    WriteBytes("Resources/B.Item", ItemText(2));
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    g_pAskingList = &list;
    ASSERT_NE(list.GetObject(0u), nullptr);
    EXPECT_TRUE(list.ObjectIsLoaded(1));
}

TEST_F(ObjectFileListTest, BuildAllReadsEachItemOnceAndLogsOnlyWhatWasRead) {
    WriteBytes("Resources/A.Item", ItemText(1));
    WriteBytes("Resources/B.Item", "");                 // cannot be read yet
    CItemList list;
    // The list name is the key under which the build log records each item it read.
    list.BuildObjectList("Build Test Items", "Resources", 0);
    list.GetObject(0u);
    // B.Item is empty, so it is neither loaded nor logged. Because one item failed, the list is
    // not logged under "All Items in list".
    list.BuildAll(false);
    CDataBuildTracker& log = CDataBuildTracker::Instance();
    EXPECT_TRUE(list.ObjectIsLoaded(0));                // was loaded before: stays
    EXPECT_FALSE(list.ObjectIsLoaded(1));
    EXPECT_FALSE(log.HasFileBeenSuccessfullyLoaded("Build Test Items", CJString("B")));
    EXPECT_FALSE(log.HasFileBeenSuccessfullyLoaded("All Items in list", CJString("Build Test Items")));

    WriteBytes("Resources/B.Item", ItemText(2));
    list.BuildAll(false);
    // After the second build B's load count is 2, and it is unloaded again. Items not loaded
    // before BuildAll are not left loaded.
    EXPECT_EQ(list.GetItemData(1)->m_LoadCount, 2u);
    EXPECT_FALSE(list.ObjectIsLoaded(1));
    EXPECT_TRUE(log.HasFileBeenSuccessfullyLoaded("Build Test Items", CJString("B")));
    EXPECT_TRUE(log.HasFileBeenSuccessfullyLoaded("All Items in list", CJString("Build Test Items")));

    list.BuildAll(true);                                // logged as built: nothing is read
    EXPECT_EQ(list.GetItemData(1)->m_LoadCount, 2u);
    // The list is the last entry of the list registry.
    EXPECT_EQ(CFileListList::Instance().GetListIndex(&list), int(CFileListList::Instance().GetNumItems()) - 1);
}


// Reading never rewrites an archive member or a file that may not be written;
// the designer's own loose files are still tidied.

TEST_F(ObjectFileListTest, GeneralObjectsOfAnyClassAndNewItemsSavedAtTheirPath) {
    // Only names ending in ".Object.txt" are items here, and the class each object gets comes from
    // its text. Foo.txt does not end that way and is not listed.
    WriteBytes("Resources/Foo.Object.txt", ItemText(4));
    WriteBytes("Resources/Bar.Object.txt", "CListTestPicture\r\n{\r\n}\r\n");
    WriteBytes("Resources/Foo.txt", "x");
    WriteBytes("Resources/New/Old.Object.txt", "CListTestPicture\r\n{\r\n}\r\n");
    CGeneralObjectArray general;
    general.BuildObjectList("Test General Objects", "Resources", 0);
    ASSERT_EQ(Names(general), (std::vector<std::string>{"Bar", "Foo", "New/Old"}));
    EXPECT_EQ(general.GetObject(0u)->GetClassInfo(), CListTestPicture::SGetClassInfo());
    EXPECT_EQ(TemplateSafeCast<CListTestItem>(general.GetObject(1u))->m_Value, 4);

    CJString path;
    EXPECT_TRUE(GetObjectPathName(general.GetObject(1u), &path));    // through the registry
    EXPECT_STREQ(path.GetCharPtr(), "Resources/Foo.Object.txt");

    EXPECT_EQ(general.Add(CJString("Plain")), -1);     // no object of the abstract root class
    CNewFileOptions* generalOptions = general.AlocateAndSetNewFileOptions();
    ASSERT_NE(generalOptions, nullptr);
    EXPECT_STREQ(generalOptions->m_Extension.GetCharPtr(), ".Object.txt");
    // Picks the concrete class of the new object, because the list's own root class makes none
    // (see Add above).
    static_cast<CNewFileOptionsCObject*>(generalOptions)->m_pClass = CListTestItem::SGetClassInfo();
    generalOptions->m_Path = "New/Thing.Object.txt";
    // Writes the new object's file at the given path below the root and appends the item at the
    // end, index 3.
    const int added = general.AddUsingNewFileOptions(generalOptions);
    delete generalOptions;
    ASSERT_EQ(added, 3);
    EXPECT_EQ(general.GetObject(3u)->GetClassInfo(), CListTestItem::SGetClassInfo());
    EXPECT_STREQ(general.GetString(3), "New/Thing");
    // Appending at the end clears the sorted flag. Find still locates the new name without regard
    // to case.
    EXPECT_FALSE(general.IsSorted());
    EXPECT_EQ(general.Find("new/thing"), 3);
    EXPECT_TRUE(OnDisk("Resources/New/Thing.Object.txt"));

    WriteBytes("Resources/Art/Old.TGA", "x");
    CPictureList pictures;
    pictures.BuildObjectList("Test Pictures", "Resources", 0);
    CNewFileOptions* options = pictures.AlocateAndSetNewFileOptions();
    ASSERT_NE(options, nullptr);
    CNewFileOptionsCObject* objectOptions = static_cast<CNewFileOptionsCObject*>(options);
    EXPECT_STREQ(options->m_RootFolder.GetCharPtr(), "Resources");
    EXPECT_STREQ(options->m_Location.GetCharPtr(), "");  // below the root: not the root a second time
    EXPECT_STREQ(options->m_Extension.GetCharPtr(), ".txt");
    // The kind is the class name without its leading "C".
    EXPECT_STREQ(options->m_Kind.GetCharPtr(), "ListTestPicture");
    EXPECT_EQ(objectOptions->m_pBaseClass, CListTestPicture::SGetClassInfo());
    options->m_Path = "Art/Fresh.txt";
    // Appended after the one existing picture, so the new item is index 1.
    EXPECT_EQ(pictures.AddUsingNewFileOptions(options), 1);
    EXPECT_STREQ(pictures.GetString(1), "Art/Fresh");
    EXPECT_TRUE(OnDisk("Resources/Art/Fresh.txt"));
    delete options;
}

TEST_F(ObjectFileListTest, DestroyedListLeavesTheRegistry) {
    CFileListList& registry = CFileListList::Instance();
    const uint32_t before = registry.GetNumItems();
    {
        // While the list lives, the registry holds two more entries than before. Once it is
        // destroyed the count returns to what it was.
        CItemList list("Short Lived", "Resources");
        list.BuildObjectList("Short Lived", "Resources", 0);
        EXPECT_EQ(registry.GetNumItems(), before + 2);
        EXPECT_STREQ(list.GetListName().GetCharPtr(), "Short Lived");
    }
    EXPECT_EQ(registry.GetNumItems(), before);
}
