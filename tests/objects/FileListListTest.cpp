/*
 * Exercises the singleton list registry with three recording lists: registration hands out indices
 * in order, lookups work by pointer, index and name, auto-build reaches only lists given a build
 * path, unloading runs in reverse registration order, and path and index lookups are answered by
 * the lists themselves. CRecordingList appends each build and unload request to a shared log, and
 * the test compares that log with the expected sequence. Since the registry outlives the test, it
 * must be emptied before the stack lists go away.
 */
#include "objects/FileListList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/JString.h"
#include "objects/ObjectFileArray.h"
#include "objects/ObjectSaveHooks.h"


namespace {

// A list that records what the registry asks of it.
class CRecordingList : public CObjectFileArray {
public:
    // The log is borrowed, not owned; the name labels log entries and is also the path this list
    // reports for itself.
    CRecordingList(std::vector<std::string>* log, const char* name) : m_pLog(log), m_Name(name) {}

    const char* GetString(uint32_t) const override              { return "item"; }
    CJString    GetJString(uint32_t) const override             { return CJString("item"); }
    // Each list holds exactly one item, so item 0 is the only index that FindAssetIndex can
    // report.
    uint32_t    GetNumItems() const override                    { return 1; }
    bool        ObjectIsLoaded(uint32_t) const override         { return m_Loaded; }
    CObjectFileArrayItem* GetItemData(uint32_t) override        { return &m_Usage; }
    CObject*    LoadItem(uint32_t) override                     { m_Loaded = true; return nullptr; }
    void        UnloadItem(uint32_t) override                   { m_Loaded = false; m_pLog->push_back("unload " + m_Name); }
    void        BuildObjectList(const char*, const char* root, unsigned int) override {
                    m_pLog->push_back("build " + m_Name + " from " + root);
                }
    bool        GetPropertyFilePathName(const CObject* object, CJString* path) override {
                    // The list's own address stands in as the object, so a list claims only itself
                    // and leaves every other object to the other lists.
                    if (object != reinterpret_cast<const CObject*>(this))
                        return false;
                    *path = m_Name.c_str();
                    return true;
                }
    // Item 0 for itself and -1 for anything else, which makes FindAssetIndex answer list 2, item 0
    // for the sounds list.
    int         GetObjectIndexForPObject(const CObject* object) override {
                    return object == reinterpret_cast<const CObject*>(this) ? 0 : -1;
                }

    std::vector<std::string>* m_pLog;
    std::string m_Name;
    bool        m_Loaded = false;
    CObjectFileArrayItem m_Usage = {};
};

} // namespace

TEST(FileListList, RegistryBuildsUnloadsAndFindsPathsThroughItsLists) {
    std::vector<std::string> log;
    CRecordingList frames(&log, "Frames"), fonts(&log, "Fonts"), sounds(&log, "Sounds");
    CFileListList& registry = CFileListList::Instance();
    EXPECT_EQ(registry.AddList("Frames", "Resources", &frames, nullptr, false), 0u);
    // Fonts gets an empty build path, so the auto-build pass below skips it, and it is the only
    // list given true.
    EXPECT_EQ(registry.AddList("Fonts", "", &fonts, nullptr, true), 1u);
    EXPECT_EQ(registry.AddList("Sounds", "Sounds", &sounds, nullptr, false), 2u);
    EXPECT_EQ(registry.GetListIndex(&fonts), 1);
    EXPECT_EQ(registry.GetListInfo(&sounds)->m_AutoBuildPath.GetCharPtr(), std::string("Sounds"));
    EXPECT_STREQ(registry.GetString(1), "Fonts");
    // Three lists are registered, so index 3 is past the end and yields null.
    EXPECT_EQ(registry.GetString(3), nullptr);
    // Lowercase "fonts" is expected to match "Fonts", so name lookup ignores case.
    EXPECT_EQ(registry.Find("fonts"), 1);

    registry.TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();
    // Fonts is missing because its build path is empty; the order follows registration.
    EXPECT_EQ(log, (std::vector<std::string>{"build Frames from Resources", "build Sounds from Sounds"}));

    log.clear();
    registry.LoadAllItemsInAllLists(false);
    registry.UnloadItemsNotUsedRecently(0.001f);    // only Fonts allows it; item 0 is never swept
    // Fonts survives the sweep because its only item is index 0.
    EXPECT_TRUE(fonts.m_Loaded);
    registry.UnloadAllLists();
    EXPECT_EQ(g_UnloadedEverything, 1);
    // Unloading walks the lists from last registered to first.
    EXPECT_EQ(log, (std::vector<std::string>{"unload Sounds", "unload Fonts", "unload Frames"}));

    CJString path;
    // The global lookup asks the registered lists, and only fonts accepts its own address.
    EXPECT_TRUE(GetObjectPathName(reinterpret_cast<const CObject*>(&fonts), &path));   // the registered hook
    EXPECT_STREQ(path.GetCharPtr(), "Fonts");
    // Both outputs start at 9 so the test can see that they are overwritten.
    unsigned int list = 9, item = 9;
    EXPECT_TRUE(registry.FindAssetIndex(reinterpret_cast<CObject*>(&sounds), &list, &item));
    EXPECT_EQ(list, 2u);
    EXPECT_EQ(item, 0u);
    // A null object belongs to no list, so the call fails.
    EXPECT_FALSE(registry.FindAssetIndex(nullptr, &list, &item));
    // Clears the shared registry while the stack lists still exist, so it keeps no pointers to
    // destroyed objects.
    registry.RemoveAllLists();
}
