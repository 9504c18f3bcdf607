// Object-file lists over a Resources tree made in the test, loose on disk and
// inside archives stored with "zip -0".

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

#include "backgrounds/BackgroundDefinitionList.h"
#include "editors/NewFileOptions.h"
#include "foundation/DataBuildTracker.h"
#include "foundation/File.h"
#include "foundation/FileList.h"
#include "foundation/Platform.h"
#include "objects/GeneralObjectArray.h"
#include "objects/IntProperty.h"
#include "objects/ObjectArrayTemplate.h"
#include "objects/ObjectSaveHooks.h"
#include "playfield/PowerUpTypeArray.h"
#include "shell/RoundSetList.h"
#include "tests/foundation/ZipFixture.h"

// ---------------------------------------------------------------------------
// Item classes of the test lists

class CListTestItem;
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
    void PostReadCleanUp(CGenericTypedCObjectPointer*) override {
        if (m_Ask && g_pAskingList)
            g_pAskingList->GetObject(uint32_t(m_Ask - 1));
    }
    void PreloadNow() const override { ++s_Preloads; }

    int         m_Value;
    int         m_Ask;                  // 1 + the index asked for; 0 asks nothing
    static int  s_Preloads;
};
int CListTestItem::s_Preloads = 0;

DEFINE_CLASS_INFO(CListTestItem, CObject, 1.0f, false)
void CListTestItem::AddProperties() {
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

    static const char* GetSourceDataFileMask() { return "TGA,RLA"; }
    static const char* GetNativeDataFileMask() { return "frm16"; }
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

    static const char* GetSourceDataFileMask() { return ""; }
    static int CountSourceFilesOrFolders() { return 1; }
};
DEFINE_CLASS_INFO(CListTestAnimation, CObject, 1.0f, false)
void CListTestAnimation::AddProperties() {}

typedef CObjectArrayTemplate<CListTestItem> CItemList;
typedef CObjectArrayTemplate<CListTestPicture> CPictureList;
typedef CObjectArrayTemplate<CListTestAnimation> CAnimationList;

namespace {

std::string ItemText(int value, int ask = 0) {
    return "CListTestItem\r\n{\r\n\tValue=" + std::to_string(value) + "\r\n\tAsk=" + std::to_string(ask) + "\r\n}\r\n";
}

std::vector<std::string> Names(CVirtualArray& list) {
    std::vector<std::string> names;
    for (uint32_t i = 0; i < list.GetNumItems(); ++i)
        names.push_back(list.GetString(i));
    return names;
}

uint32_t g_FakeTick = 0;
uint32_t FakeTick() { return g_FakeTick; }

} // namespace

class ObjectFileListTest : public ZipFixture {
protected:
    void SetUp() override {
        ZipFixture::SetUp();
        CDataBuildTracker::Instance().DeleteAllPreviusSuccessfulLoadLogData();
        m_PreviousTicks = SetTickSource(FakeTick);
        g_FakeTick = 1000;
    }
    void TearDown() override {
        SetTickSource(m_PreviousTicks);
        g_pAskingList = nullptr;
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
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_FALSE(list.ListHasBeenEnumerated());
    const std::vector<std::string> names = Names(list);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_STRCASEEQ(names[0].c_str(), "Art/Ball");
    EXPECT_EQ(std::vector<std::string>(names.begin() + 1, names.end()),
              (std::vector<std::string>{"Art/Logo", "Art/Paddle", "Zebra"}));
    EXPECT_TRUE(list.ListHasBeenEnumerated());
    EXPECT_TRUE(list.IsSorted());
    EXPECT_EQ(list.Find("art/paddle"), 2);
    EXPECT_NE(list.GetVirtualTree(), nullptr);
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
    fonts.BuildObjectList(nullptr, "Resources|Fonts", 0);
    EXPECT_EQ(Names(fonts), (std::vector<std::string>{"Fonts/Small", "Fonts/Sub/Big"}));
    EXPECT_STREQ(fonts.GetRootFolderPath(), "Resources");
    ASSERT_NE(fonts.GetObject("Fonts/Sub/Big"), nullptr);
    EXPECT_EQ(fonts.GetObject("Fonts/Sub/Big")->m_Value, 2);

    CAnimationList animations;
    animations.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(Names(animations), (std::vector<std::string>{"Explosions/Big", "Spin"}));
    CJString path;
    animations.GetPropertyFilePathNameForItem(0, &path);
    EXPECT_STREQ(path.GetCharPtr(), "Resources/Explosions/-Big/Properties.txt");
    EXPECT_EQ(animations.AlocateAndSetNewFileOptions(), nullptr);    // no save extension of its own or its sources
}

INSTANTIATE_TEST_SUITE_P(LooseAndZipped, ObjectFileListEnumerationTest, testing::Bool());

TEST_F(ObjectFileListTest, CacheFolderNamesTheItemsOnlyWithoutSources) {
    WriteBytes("Cache/Resources/Art/Ball.frm16", "x");
    WriteBytes("Cache/Resources/Art/-Logo.frm16", "x");
    WriteBytes("Cache/Resources/Art/Other.frm32", "x");
    CPictureList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Art/Ball", "Art/Logo"}));

    WriteBytes("Resources/Real.TGA", "x");
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Real"}));

    CItemList empty;
    empty.BuildObjectList(nullptr, "Nowhere", 0);
    EXPECT_EQ(empty.GetNumItems(), 0u);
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
    ASSERT_EQ(list.GetNumItems(), 3u);
    EXPECT_FALSE(list.ObjectIsLoaded(1));

    CListTestItem* b = list.GetObject(1u);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->m_Value, 20);
    EXPECT_FALSE(list.ObjectIsLoaded(0));
    EXPECT_FALSE(list.ObjectIsLoaded(2));
    EXPECT_EQ(list.GetObject(1u), b);                   // read once
    const CObjectFileArrayItem* usage = list.GetItemData(1);
    EXPECT_EQ(usage->m_LoadCount, 1u);
    EXPECT_EQ(usage->m_TotalUses, 2u);
    EXPECT_EQ(usage->m_LastUsed, 1000u);

    EXPECT_EQ(list.GetObject(7u)->m_Value, 10);         // item 0 stands in
    EXPECT_EQ(list.GetObjectIndexU(b), 1);
    EXPECT_EQ(list.GetCObjectsClassInfo(2), CListTestItem::SGetClassInfo());

    list.UnloadItem(1);
    EXPECT_FALSE(list.ObjectIsLoaded(1));
    EXPECT_EQ(usage->m_UnloadCount, 1u);
    WriteBytes("Resources/B.Item", ItemText(21));
    EXPECT_EQ(list.GetObject("b")->m_Value, 21);        // read anew

    WriteBytes("Resources/A.Item", "");                 // unreadable: stays unloaded, tried again next time
    list.UnloadItem(0);
    EXPECT_EQ(list.GetObject(0u), nullptr);
    WriteBytes("Resources/A.Item", ItemText(11));
    EXPECT_EQ(list.GetObject(0u)->m_Value, 11);

    const int preloadsBefore = CListTestItem::s_Preloads;
    list.PreloadItemNow(2);
    list.PreloadItemNow(2);
    list.PreloadItemNow(kArrayAbsent);
    EXPECT_EQ(CListTestItem::s_Preloads, preloadsBefore + 1);
    EXPECT_TRUE(list.GetIsReferencedFlag(2));
    list.ClearAllIsReferencedFlags();
    EXPECT_FALSE(list.GetIsReferencedFlag(2));
}

TEST_F(ObjectFileListTest, ObjectOfAnotherClassLeavesTheItemUnloaded) {
    WriteBytes("Resources/Stray.Item", "CListTestPicture\r\n{\r\n}\r\n");
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(list.GetObject(0u), nullptr);
    EXPECT_FALSE(list.ObjectIsLoaded(0));
}

TEST_F(ObjectFileListTest, LookupsByNameUseLegacyNamesOnlyAfterRealNames) {
    WriteBytes("Resources/Power Ups/!None.PowerUp", "CPowerUpBase\r\n{\r\n}\r\n");
    WriteBytes("Resources/Power Ups/Speed.PowerUp", "CPowerUpBase\r\n{\r\n}\r\n");
    CPowerUpTypeArray list;
    list.BuildObjectList(nullptr, "Resources/Power Ups", 0);
    EXPECT_EQ(list.Find("No Power-Up"), -1);
    EXPECT_EQ(list.GetObjectIndex("No Power-Up"), 0);   // unknown names give 0
    EXPECT_EQ(list.GetObjectIndex("speed"), 1);
    list.AddLegacyNames();
    EXPECT_EQ(list.Find("no power-up"), 0);
    list.AddRemapLegacyNameEntry("Speed", "!None");     // a real name wins over a legacy one
    EXPECT_EQ(list.Find("Speed"), 1);
}

TEST_F(ObjectFileListTest, SweepSparesItemZeroKeptLockedAndRecentItemsAcrossTheTickWrap) {
    for (const char* name : {"A", "B", "C", "D", "E"})
        WriteBytes(std::string("Resources/") + name + ".Item", ItemText(1));
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    g_FakeTick = 0xFFFFFF00u;
    for (uint32_t i = 0; i < 5; ++i)
        list.GetObject(i);
    list.SetAlwaysKeepLoadedFlag(2, true);
    list.GetItemData(3)->m_LockCount = 1;

    g_FakeTick = 0xFFFFFF00u + 179999u;                 // wrapped past 0
    list.UnloadItemsNotUsedRecently(0.0f);
    for (uint32_t i = 0; i < 5; ++i)
        EXPECT_TRUE(list.ObjectIsLoaded(i)) << i;

    g_FakeTick = 0xFFFFFF00u + 180000u;
    list.UnloadItemsNotUsedRecently(-1.0f);
    const std::vector<bool> loaded = {list.ObjectIsLoaded(0), list.ObjectIsLoaded(1), list.ObjectIsLoaded(2),
                                      list.ObjectIsLoaded(3), list.ObjectIsLoaded(4)};
    EXPECT_EQ(loaded, (std::vector<bool>{true, false, true, true, false}));

    list.GetObject(1u);
    g_FakeTick += 1500;
    list.UnloadItemsNotUsedRecently(1.5f);
    EXPECT_FALSE(list.ObjectIsLoaded(1));

    list.GetObject(4u);
    list.UnloadNonreferencedItems();                    // item 2 is kept, the rest go
    EXPECT_EQ(std::vector<bool>({list.ObjectIsLoaded(0), list.ObjectIsLoaded(2), list.ObjectIsLoaded(4)}),
              std::vector<bool>({false, true, false}));
    list.UnloadAllItems();
    EXPECT_FALSE(list.ObjectIsLoaded(2));
}

TEST_F(ObjectFileListTest, FileThatAsksForItselfWhileReadIsFatal) {
    WriteBytes("Resources/Loop.Item", ItemText(1, 1));
    CItemList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    g_pAskingList = &list;
    EXPECT_EXIT(list.GetObject(0u), testing::ExitedWithCode(255),
                "Got stuck in an infinite loop while trying to load \"Loop\"\\.  This is usually caused by that "
                "file refering to itself");
}

TEST_F(ObjectFileListTest, FileMayAskForAnotherItemWhileRead) {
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
    list.BuildObjectList("Build Test Items", "Resources", 0);
    list.GetObject(0u);
    list.BuildAll(false);
    CDataBuildTracker& log = CDataBuildTracker::Instance();
    EXPECT_TRUE(list.ObjectIsLoaded(0));                // was loaded before: stays
    EXPECT_FALSE(list.ObjectIsLoaded(1));
    EXPECT_FALSE(log.HasFileBeenSuccessfullyLoaded("Build Test Items", CJString("B")));
    EXPECT_FALSE(log.HasFileBeenSuccessfullyLoaded("All Items in list", CJString("Build Test Items")));

    WriteBytes("Resources/B.Item", ItemText(2));
    list.BuildAll(false);
    EXPECT_EQ(list.GetItemData(1)->m_LoadCount, 2u);
    EXPECT_FALSE(list.ObjectIsLoaded(1));
    EXPECT_TRUE(log.HasFileBeenSuccessfullyLoaded("Build Test Items", CJString("B")));
    EXPECT_TRUE(log.HasFileBeenSuccessfullyLoaded("All Items in list", CJString("Build Test Items")));

    list.BuildAll(true);                                // logged as built: nothing is read
    EXPECT_EQ(list.GetItemData(1)->m_LoadCount, 2u);
    EXPECT_EQ(CFileListList::Instance().GetListIndex(&list), int(CFileListList::Instance().GetNumItems()) - 1);
}

TEST_F(ObjectFileListTest, RoundSetsAreReadFromRoundsFolderPlainOrCompressed) {
    const std::string text = "CRoundSetSeparateFiles\r\n{\r\n}\r\n";
    WriteBytes("Resources/Round Sets/Shipped.BrixelonDR", text);
    WriteBytes("Rounds/Plain.BrixelonDR", text);
    {
        CFile packed;
        ASSERT_TRUE(packed.Open("Rounds/Packed.BrixelonDR", kFileCompressed | kFileWrite | kFileCreate));
        packed.WriteString(text.c_str());
        ASSERT_TRUE(packed.Close());
    }
    const std::string packedBefore = ReadBytes("Rounds/Packed.BrixelonDR");
    ASSERT_NE(packedBefore.substr(0, 10), text.substr(0, 10));
    CRoundSetList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"./Rounds/Packed", "./Rounds/Plain", "Round Sets/Shipped"}));
    for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
        ASSERT_NE(list.GetObject(i), nullptr) << i;
        EXPECT_EQ(list.GetObject(i)->GetClassInfo(), CRoundSetSeparateFiles::SGetClassInfo());
    }
    CJString path;
    list.GetPropertyFilePathNameForItem(1, &path);
    EXPECT_STREQ(path.GetCharPtr(), "./Rounds/Plain.BrixelonDR");
    // A player's compressed set whose text is unchanged stays as it was.
    EXPECT_EQ(ReadBytes("Rounds/Packed.BrixelonDR"), packedBefore);
}

// Reading never rewrites an archive member or a file that may not be written;
// the designer's own loose files are still tidied.
TEST_F(ObjectFileListTest, LoadingRewritesOnlyLooseWritableFiles) {
    const std::string untidy = "CBackgroundDefinition\n{\nDraw Shadows=1\n}\n";
    const std::string tidy = "CBackgroundDefinition\r\n{\r\n\tDraw Shadows=1\r\n}\r\n";
    MakeTree({{"Resources/Skies/Packed.Background", untidy}}, true);
    WriteBytes("Resources/Skies/Loose.Background", untidy);
    WriteBytes("Resources/Skies/Locked.Background", untidy);
    ASSERT_EQ(chmod("Resources/Skies/Locked.Background", 0444), 0);
    const std::string archiveBefore = ReadBytes("data.zip");

    CBackgroundDefinitionList list;
    list.BuildObjectList(nullptr, "Resources", 0);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"Skies/Locked", "Skies/Loose", "Skies/Packed"}));
    list.ForceLoadAllNow();
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_TRUE(list.GetObject(i)->GetDrawShadows()) << i;
    EXPECT_EQ(ReadBytes("data.zip"), archiveBefore);
    EXPECT_EQ(ReadAll("Resources/Skies/Packed.Background"), untidy);
    if (geteuid() != 0) {                               // the superuser may write any file
        EXPECT_EQ(ReadBytes("Resources/Skies/Locked.Background"), untidy);
    }
    EXPECT_EQ(ReadBytes("Resources/Skies/Loose.Background"), tidy);
}

TEST_F(ObjectFileListTest, GeneralObjectsOfAnyClassAndNewItemsSavedAtTheirPath) {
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
    static_cast<CNewFileOptionsCObject*>(generalOptions)->m_pClass = CListTestItem::SGetClassInfo();
    generalOptions->m_Path = "New/Thing.Object.txt";
    const int added = general.AddUsingNewFileOptions(generalOptions);
    delete generalOptions;
    ASSERT_EQ(added, 3);
    EXPECT_EQ(general.GetObject(3u)->GetClassInfo(), CListTestItem::SGetClassInfo());
    EXPECT_STREQ(general.GetString(3), "New/Thing");
    EXPECT_FALSE(general.IsSorted());
    EXPECT_EQ(general.Find("new/thing"), 3);
    EXPECT_TRUE(OnDisk("Resources/New/Thing.Object.txt"));

    WriteBytes("Resources/Art/Old.TGA", "x");
    CPictureList pictures;
    pictures.BuildObjectList("Test Pictures", "Resources", 0);
    CNewFileOptions* options = pictures.AlocateAndSetNewFileOptions();
    ASSERT_NE(options, nullptr);
    CNewFileOptionsCObject* objectOptions = static_cast<CNewFileOptionsCObject*>(options);
    EXPECT_STREQ(options->m_Location.GetCharPtr(), "Resources");
    EXPECT_STREQ(options->m_Extension.GetCharPtr(), ".txt");
    EXPECT_STREQ(options->m_Kind.GetCharPtr(), "ListTestPicture");
    EXPECT_EQ(objectOptions->m_pBaseClass, CListTestPicture::SGetClassInfo());
    options->m_Path = "Art/Fresh.txt";
    EXPECT_EQ(pictures.AddUsingNewFileOptions(options), 1);
    EXPECT_STREQ(pictures.GetString(1), "Art/Fresh");
    EXPECT_TRUE(OnDisk("Resources/Art/Fresh.txt"));
    delete options;
}

TEST_F(ObjectFileListTest, DestroyedListLeavesTheRegistry) {
    CFileListList& registry = CFileListList::Instance();
    const uint32_t before = registry.GetNumItems();
    {
        CItemList list("Short Lived", "Resources");
        list.BuildObjectList("Short Lived", "Resources", 0);
        EXPECT_EQ(registry.GetNumItems(), before + 2);
        EXPECT_STREQ(list.GetListName().GetCharPtr(), "Short Lived");
    }
    EXPECT_EQ(registry.GetNumItems(), before);
}
