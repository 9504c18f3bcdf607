// Frame lists: items found from their source images, each built (or read from
// its built data) only when first asked for; reference lists share the items.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "images/FrameList.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/ImageBytes.h"

using namespace ImageBytes;

namespace {

std::string AsString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::string DataFolder() {
    if (const char* data = getenv("BRIX_DATA_DIR"))
        return data;
    return std::string(BRIX_SOURCE_DIR) + "/data";
}

// The filter types of the chain the list hands to a frame it builds.
std::vector<int> Types(CFrameList* list) {
    CFrameFilter chain;
    list->GetStartingFrameFilter(&chain);
    std::vector<int> types;
    for (const CFrameFilter* filter = chain.GetNext(); filter; filter = filter->GetNext())
        types.push_back(filter->GetType());
    return types;
}

} // namespace

class FrameListTest : public TempFolderTest {};

TEST_F(FrameListTest, ItemsLoadOnDemandAndAReferenceListSharesThem) {
    WriteBytes("Resources/Frames/Ball.TGA", AsString(MakeTGA(MakePicture(8, 4, 1), 32, true, false)));
    WriteBytes("Resources/Frames/-Logo.TGA", AsString(MakeTGA(MakePicture(5, 3, 2), 24, true, true)));
    WriteBytes("Resources/Frames/Glow.RLA", AsString(MakeRLA(MakePicture(6, 6, 3), "Z")));
    CFrameList list;
    CFrameFilter start;
    start.Add(CFrameFilter::kRemoveDeadAlpha);
    list.SetStartingFrameFilter(&start);
    EXPECT_TRUE(list.GetStartingFrameFilterIsSet());
    EXPECT_EQ(Types(&list), (std::vector<int>{ CFrameFilter::kRemoveDeadAlpha }));
    list.BuildObjectList("Frames", "Resources", 0);
    ASSERT_EQ(list.GetNumItems(), 3u);
    EXPECT_STREQ(list.GetString(0), "Frames/Ball");
    EXPECT_STREQ(list.GetString(1), "Frames/Glow");
    EXPECT_STREQ(list.GetString(2), "Frames/Logo");
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(list.ObjectIsLoaded(i));
    EXPECT_FALSE(OnDisk("Cache/Resources/Frames/Logo.Frame"));
    CFrame* logo = list.GetObject("Frames/Logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetWidth(), 5u);
    EXPECT_TRUE(list.ObjectIsLoaded(2));
    EXPECT_FALSE(list.ObjectIsLoaded(0));
    EXPECT_TRUE(OnDisk("Cache/Resources/Frames/Logo.Frame"));

    CReferenceFrameList* shared = new CReferenceFrameList;
    shared->Set(&list);
    ASSERT_EQ(shared->GetNumItems(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(list.ObjectIsLoaded(i));
        EXPECT_EQ(shared->GetObject(i), list.GetObject(i));
    }
    delete shared;                                          // forgets; the list still owns its frames
    EXPECT_EQ(list.GetObject(1)->GetWidth(), 6u);
}

TEST_F(FrameListTest, AnItemWithoutUsableSourceIsNoFrame) {
    WriteBytes("Resources/Frames/Broken.TGA", "not an image at all");
    CFrameList list;
    list.BuildObjectList("Frames", "Resources", 0);
    ASSERT_EQ(list.GetNumItems(), 1u);
    EXPECT_EQ(list.GetObject(0u), nullptr);
}

// The game's own frames, copied so that their built data go to the copy's cache.
TEST_F(FrameListTest, EveryFrameOfTheDataFolderLoads) {
    const std::string frames = DataFolder() + "/Resources/Frames";
    ASSERT_TRUE(std::filesystem::is_directory(frames)) << frames;
    // The source images only: the options files beside them belong to the
    // game's own kind of frame, which the framework suite loads them with.
    std::filesystem::create_directories("Resources/Frames");
    for (const auto& entry : std::filesystem::directory_iterator(frames))
        if (entry.path().extension() != ".txt")
            std::filesystem::copy(entry.path(), "Resources/Frames/" + entry.path().filename().string());
    CFrameList list;
    list.BuildObjectList("Frames", "Resources", 0);
    ASSERT_GE(list.GetNumItems(), 3u);
    for (uint32_t i = 0; i < list.GetNumItems(); ++i) {
        CFrame* frame = list.GetObject(i);
        ASSERT_NE(frame, nullptr) << list.GetString(i);
        EXPECT_NE(frame->GetBuffer(), nullptr) << list.GetString(i);
        EXPECT_GT(frame->GetWidth(), 0u) << list.GetString(i);
    }
    for (const auto& entry : std::filesystem::directory_iterator(frames))
        if (entry.path().extension() != ".txt") {
            EXPECT_EQ(ReadBytes(entry.path().string()),
                      ReadBytes("Resources/Frames/" + entry.path().filename().string())) << "the source was rewritten";
        }
}

// A list whose starting filter was never set builds with the default chain as
// it stood at its first frame: remove dead alpha, crop colour 0 (the
// picture's two clear columns go), remove black blending, run-length encoding,
// the dithered depth change. Changing the default chain
// afterwards reaches neither a second frame nor the chain it hands out.
TEST_F(FrameListTest, WithoutAStartingFilterTheDefaultChainOfTheFirstFrameIsKept) {
    const std::string picture = AsString(MakeTGA(MakePicture(9, 4, 1), 32, false, false));
    WriteBytes("Resources/Frames/First.TGA", picture);
    WriteBytes("Resources/Frames/Second.TGA", picture);
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(32);
    CFrameList list;
    list.BuildObjectList("Frames", "Resources", 0);
    EXPECT_FALSE(list.GetStartingFrameFilterIsSet());
    const std::vector<int> defaults = { CFrameFilter::kRemoveDeadAlpha, CFrameFilter::kCropColor0,
                                        CFrameFilter::kRemoveBlackBlending, CFrameFilter::kRLE,
                                        CFrameFilter::kChangeBitDepth };    // the dithered kind

    CFrame* first = list.GetObject("Frames/First");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(list.GetStartingFrameFilterIsSet());
    // The default chain changes: no crop, no run-length encoding.
    CFrameFilter* changed = CFrame::GetDefaultFilter();
    changed->Remove(CFrameFilter::kCropColor0);
    changed->Remove(CFrameFilter::kRLE);
    CFrame* second = list.GetObject("Frames/Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Types(&list), defaults);
    const struct { const char* name; CFrame* frame; } built[] = { { "first", first }, { "second", second } };
    for (const auto& b : built) {
        EXPECT_EQ(b.frame->GetWidth(), 7u) << b.name;            // the two clear columns cropped
        EXPECT_EQ(b.frame->GetUpperLeftOffsetX(), 2) << b.name;  // the rest stays where it was
    }
    // Two chains handed out are clones, not the list's own filters.
    CFrameFilter a, b;
    list.GetStartingFrameFilter(&a);
    list.GetStartingFrameFilter(&b);
    EXPECT_NE(a.GetNext(), b.GetNext());
    CFrame::GetDefaultFilter();                                 // refilled as it was
    CFrame::SetDefaultGraphicBitDepth(depth);

    // Unset again, a list takes the default chain once more at its next frame.
    list.SetStartingFrameFilter(nullptr);
    EXPECT_FALSE(list.GetStartingFrameFilterIsSet());
    EXPECT_EQ(Types(&list), defaults);
}

// A reference list's slots are the source list's own item records: set whole,
// slot by slot, truncated and grown.
TEST_F(FrameListTest, AReferenceListRefersToTheRecordsOfItsSource) {
    for (const char* name : { "A", "B", "C" })
        WriteBytes(std::string("Resources/Frames/") + name + ".TGA",
                   AsString(MakeTGA(MakePicture(4 + uint32_t(name[0] - 'A'), 3, 1), 24, false, false)));
    CFrameList source;
    source.BuildObjectList("Frames", "Resources", 0);
    ASSERT_EQ(source.GetNumItems(), 3u);

    CReferenceFrameList whole;
    whole.Set(&source);
    EXPECT_EQ(whole.GetSourceList(), &source);
    ASSERT_EQ(whole.GetNumItems(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(source.ObjectIsLoaded(i)) << i;             // loaded by Set
        EXPECT_EQ(whole.GetItemRecord(i), source.GetItemRecord(i)) << i;
        EXPECT_STREQ(whole.GetString(i), source.GetString(i)) << i;
        EXPECT_EQ(whole.GetObject(i), source.GetObject(i)) << i;
    }

    // Slot by slot, over a source whose items are not loaded yet; a slot past
    // the end grows the list.
    CFrameList lazy;
    lazy.BuildObjectList("Frames", "Resources", 0);
    CReferenceFrameList picked;
    const struct { uint32_t slot, item; uint32_t width; } sets[] = { { 0, 2, 6 }, { 1, 0, 4 }, { 3, 1, 5 } };
    for (const auto& set : sets)
        picked.Set(set.slot, &lazy, set.item);
    ASSERT_EQ(picked.GetNumItems(), 4u);
    EXPECT_EQ(picked.GetItemRecord(2), nullptr);                // grown, not set yet
    for (const auto& set : sets) {
        EXPECT_EQ(picked.GetItemRecord(set.slot), lazy.GetItemRecord(set.item)) << set.slot;
        EXPECT_FALSE(lazy.ObjectIsLoaded(set.item)) << set.slot;
    }
    picked.PreloadAllItemNow();
    for (const auto& set : sets) {
        EXPECT_TRUE(lazy.ObjectIsLoaded(set.item)) << set.slot;
        ASSERT_NE(picked.GetObject(set.slot), nullptr) << set.slot;
        EXPECT_EQ(picked.GetObject(set.slot)->GetWidth(), set.width) << set.slot;
    }

    // Truncated to one slot, then grown to three: the first still refers to
    // item 2, the new ones wait for Set.
    picked.SetSize(1);
    ASSERT_EQ(picked.GetNumItems(), 1u);
    EXPECT_EQ(picked.GetItemRecord(0), lazy.GetItemRecord(2));
    picked.SetSize(3);
    ASSERT_EQ(picked.GetNumItems(), 3u);
    EXPECT_EQ(picked.GetItemRecord(0), lazy.GetItemRecord(2));
    EXPECT_EQ(picked.GetItemRecord(1), nullptr);
    EXPECT_EQ(picked.GetItemRecord(2), nullptr);
    picked.Set(2, &lazy, 1);
    EXPECT_EQ(picked.GetObject(2), lazy.GetObject(1));

    // Forgetting destroys nothing of the source.
    picked.FreeList();
    whole.FreeList();
    EXPECT_EQ(picked.GetNumItems(), 0u);
    for (uint32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(source.ObjectIsLoaded(i)) << i;
        EXPECT_EQ(source.GetObject(i)->GetWidth(), 4 + i) << i;
    }
}
