// Frame lists: items found from their source images, each built (or read from
// its built data) only when first asked for; reference lists share the items.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
    EXPECT_EQ(list.GetStartingFrameFilter()->GetNext()->GetType(), CFrameFilter::kRemoveDeadAlpha);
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
