// Stand-alone frames: their options, the filter chain and cache settings a
// build runs with, and the rebuild an edited option starts in the level editor.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/FileBuf.h"
#include "foundation/JString.h"
#include "foundation/LevelEditorHook.h"
#include "framework/StandAloneFrame.h"
#include "images/FrameFilter.h"
#include "images/FrameList.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ObjectStream.h"
#include "tests/common/FrameFixtures.h"
#include "tests/foundation/TempFolder.h"
#include "tests/images/ImageBytes.h"
#include "tests/common/ObjectText.h"

using namespace ImageBytes;

namespace {

// The chain's filter types; the one depth-change node counts as 12 when it dithers.
std::set<int> Types(const CFrameFilter& chain) {
    std::set<int> types;
    for (const CFrameFilter* node = chain.GetNext(); node; node = node->GetNext()) {
        const bool dithers = node->GetType() == CFrameFilter::kChangeBitDepth &&
                             static_cast<const CFilterChangeBitDepth*>(node)->GetDither();
        types.insert(dithers ? CFrameFilter::kChangeBitDepthDither : node->GetType());
    }
    return types;
}

unsigned BlitIndex(const char* name) {
    RegisterAllBlitters();
    return unsigned(CBlitTypeList::Instance()->FindNoFail(name));
}

// The level editor as the frames see it, open or closed for one scope.
bool g_EditorOpen = false;
bool EditorOpen() { return g_EditorOpen; }

class EditorScope {
public:
    explicit EditorScope(bool open) : m_Previous(SetLevelEditorActiveHook(&EditorOpen)) { g_EditorOpen = open; }
    ~EditorScope() { SetLevelEditorActiveHook(m_Previous); g_EditorOpen = false; }

private:
    CLevelEditorActiveHook m_Previous;
};

// The frame under test knows its properties file, as a frame list's item does.
const CObject* g_pListedFrame = nullptr;
const char* g_pListedPath = "";
uint32_t g_Saves = 0;

bool ListedFramePath(const CObject* object, CJString* path) {
    if (object != g_pListedFrame)
        return false;
    *path = g_pListedPath;
    return true;
}

bool CountSave(const CObject* object, bool& /*result*/) {
    if (object == g_pListedFrame)
        ++g_Saves;
    return false;                       // the text writer still saves it
}

struct CRegisterListedFrameHooks {
    CRegisterListedFrameHooks() {
        RegisterObjectPathNameFunc(&ListedFramePath);
        RegisterObjectSaveFunc(&CountSave);
    }
};

} // namespace

TEST(StandAloneFrame, NewFrameHoldsThePropertyDefaults) {
    // Version 9 and eleven properties of its own over the image's.
    EXPECT_EQ(CStandAloneFrame::SGetClassInfo()->GetVersion(),
              3.0f * CFrame::SGetClassInfo()->GetVersion() + 9.0f + 7.0f * 11.0f);
    CStandAloneFrame frame;
    frame.ResetToDefault();
    EXPECT_EQ(frame.GetOptionFlags(), 0x11Eu);
    EXPECT_EQ(frame.GetQuality(), 80u);
    EXPECT_EQ(frame.GetBlitTypeIndex(), BlitIndex("Transparent Mask"));
    EXPECT_EQ(frame.GetBlitType(), CBlitTypeList::Instance()->GetBlitType(BlitIndex("Transparent Mask")));

    // Old option names are read and dropped; older files that only set the
    // black-bias flag get the black-bias blit type.
    CStandAloneFrame old;
    ASSERT_TRUE(ReadAsciiText(&old, "CStandAloneFrame\n{\n\tDither=0\n\tJPEG Quality=12\n\tFinal Bit Depth=8\n"
                               "\tLoad Black Biased=1\n}\n"));
    EXPECT_EQ(old.GetOptionFlags(), 0x11Eu | kSAFLoadBlackBiased);
    EXPECT_EQ(old.GetQuality(), 80u);
    EXPECT_EQ(old.GetBlitTypeIndex(), BlitIndex("Blend Black Bias"));
}

TEST(StandAloneFrame, OptionsShapeTheBuildChain) {
    DefaultDepth depth(8);
    typedef void (*CEdit)(CStandAloneFrame*);
    const struct { const char* name; CEdit edit; std::set<int> types; } cases[] = {
        {"defaults", [](CStandAloneFrame*) {}, {3, 6, 7, 8, 12}},
        {"centre hot spot adds 2", [](CStandAloneFrame* f) { f->SetCenterHotSpot(1); }, {2, 3, 6, 7, 8, 12}},
        {"no dither changes depth without dithering", [](CStandAloneFrame* f) { f->SetDither(0); },
         {3, 6, 7, 8, 11}},
        {"no crop drops 6", [](CStandAloneFrame* f) { f->SetCropColor0(0); }, {3, 7, 8, 12}},
        {"no run-length drops 8", [](CStandAloneFrame* f) { f->SetRLE(0); }, {3, 6, 7, 12}},
        {"not blended with black drops 7", [](CStandAloneFrame* f) { f->SetBlendedWithBlack(0); }, {3, 6, 8, 12}},
        {"black-bias blit type swaps 7 for 4",
         [](CStandAloneFrame* f) { f->EditorSetBlitType(BlitIndex("Blend Black Bias")); }, {3, 4, 6, 8, 12}},
        {"no depth change keeps only the starting dithered change",
         [](CStandAloneFrame* f) { f->SetFlag(kSAFChangeBitDepth, false); f->SetDither(0); }, {3, 6, 7, 8, 12}},
    };
    for (const auto& c : cases) {
        CStandAloneFrame frame;
        frame.ResetToDefault();
        c.edit(&frame);
        CFrameFilter chain;
        frame.MakeBuildFilter(nullptr, &chain);
        EXPECT_EQ(Types(chain), c.types) << c.name;
    }

    // A given chain is the start instead of the image default chain; its
    // undithered change and run-length go, centring follows the option.
    CStandAloneFrame frame;
    frame.ResetToDefault();
    CFrameFilter given;
    given.Add(CFrameFilter::kChangeBitDepth);
    given.Add(CFrameFilter::kCenterHotSpot);
    given.Add(CFrameFilter::kZeroAlphaOnBlack);
    given.Add(CFrameFilter::kRLE);
    CFrameFilter chain;
    frame.MakeBuildFilter(&given, &chain);
    EXPECT_EQ(Types(chain), (std::set<int>{5, 6, 7, 8, 12}));
    frame.SetDither(0);
    frame.SetRLE(0);
    frame.MakeBuildFilter(&given, &chain);
    EXPECT_EQ(Types(chain), (std::set<int>{5, 6, 7, 11}));
}

TEST(StandAloneFrame, BlackBiasAboveEightBitsKeepsTheBlendingRemover) {
    // The black-bias filter brings the blending remover along when the chain
    // ends above 8 bits: its premultiplied colours need undoing.
    DefaultDepth depth(16);
    CStandAloneFrame frame;
    frame.ResetToDefault();
    frame.SetBlackBias(1);
    CFrameFilter chain;
    frame.MakeBuildFilter(nullptr, &chain);
    EXPECT_EQ(Types(chain), (std::set<int>{3, 4, 6, 7, 8, 12}));
}

TEST(StandAloneFrame, BlitTypeAndBlackBiasFollowEachOther) {
    CStandAloneFrame frame;
    frame.ResetToDefault();
    frame.EditorSetBlitType(BlitIndex("Blend Black Bias"));
    EXPECT_TRUE(frame.GetFlag(kSAFLoadBlackBiased));
    EXPECT_EQ(frame.GetBlitType(), &BlackBiasBlit);
    frame.EditorSetBlitType(BlitIndex("Blend Amplify Light"));
    EXPECT_FALSE(frame.GetFlag(kSAFLoadBlackBiased));

    frame.SetBlackBias(1);
    EXPECT_EQ(frame.GetBlitTypeIndex(), BlitIndex("Blend Black Bias"));
    frame.SetBlackBias(0);
    EXPECT_EQ(frame.GetBlitTypeIndex(), BlitIndex("Transparent Mask"));
    EXPECT_EQ(frame.SetQuality(55), 55u);
    EXPECT_EQ(frame.GetQuality(), 55u);
}

TEST(StandAloneFrame, ABuildRestoresTheCacheSettingsAndFillSize) {
    const uint32_t fill = CFilterRLEColor0::GetMinFillSize();
    const struct { bool lossless, rle, allCopy; uint32_t quality; } cases[] = {
        {true, true, true, 95}, {false, false, true, 10}, {false, true, false, 80},
    };
    for (const auto& c : cases) {
        CStandAloneFrame frame;
        frame.ResetToDefault();
        frame.SetLossLess(c.lossless);
        frame.SetRLE(c.rle);
        frame.SetRLEAllCopy(c.allCopy);
        frame.SetQuality(c.quality);
        EXPECT_FALSE(frame.LoadAndBuildIfRequired("Nowhere", "Missing", nullptr, true, 0));
        // Whatever is saved to the cache next is lossy at 65.
        EXPECT_FALSE(CFrame::GetSingleFrameLossLess());
        EXPECT_EQ(CFrame::GetSingleFrameLossyQuality0To100(), 65u);
        EXPECT_EQ(CFilterRLEColor0::GetMinFillSize(), fill);
    }
}

class StandAloneFrameRebuild : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        static CRegisterListedFrameHooks s_Hooks;
        // A 20 x 10 opaque source and a stale native cache beside it.
        WriteBytes("Frames/Test.TGA", AsBytes(MakeTGA(Solid(20, 10), 32, false, true)));
        WriteBytes("Cache/Frames/-Test.frm16", "old");
        g_pListedPath = "Frames/Test.txt";
        g_Saves = 0;
    }
    void TearDown() override {
        g_pListedFrame = nullptr;
        TempFolderTest::TearDown();
    }
    static Picture Solid(uint32_t width, uint32_t height) {
        Picture p;
        p.width = width;
        p.height = height;
        p.bgra.assign(size_t(width) * height * 4, 200);
        return p;
    }
    static std::string AsBytes(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }
};

TEST_F(StandAloneFrameRebuild, EditingOutsideTheEditorStoresTheOptionOnly) {
    EditorScope editor(false);
    CStandAloneFrame frame;
    frame.ResetToDefault();
    g_pListedFrame = &frame;
    frame.SetCenterHotSpot(1);
    EXPECT_TRUE(frame.GetFlag(kSAFCenterHotSpot));
    EXPECT_EQ(g_Saves, 0u);
    EXPECT_FALSE(std::filesystem::exists("Frames/Test.txt"));
    EXPECT_TRUE(std::filesystem::exists("Cache/Frames/-Test.frm16"));
    EXPECT_EQ(frame.GetBuffer(), nullptr);
}

TEST_F(StandAloneFrameRebuild, EditingInTheEditorSavesDeletesTheOldCacheAndRebuilds) {
    EditorScope editor(true);
    DefaultDepth depth(16);
    CStandAloneFrame frame;
    frame.ResetToDefault();
    g_pListedFrame = &frame;
    frame.SetRLE(0);
    EXPECT_EQ(g_Saves, 1u);
    EXPECT_TRUE(std::filesystem::exists("Frames/Test.txt"));
    EXPECT_FALSE(std::filesystem::exists("Cache/Frames/-Test.frm16"));
    ASSERT_NE(frame.GetBuffer(), nullptr);
    EXPECT_EQ(frame.GetWidth(), 20u);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), 0);

    // The next edit builds again with the new option: the hot spot moves to
    // the centre. (The cache is made older than the settings the edit writes,
    // as it is when edits are more than the file times' step apart.)
    ASSERT_TRUE(std::filesystem::exists("Cache/Frames/Test.Frame"));
    std::filesystem::last_write_time("Cache/Frames/Test.Frame",
                                     std::filesystem::last_write_time("Cache/Frames/Test.Frame") -
                                         std::chrono::seconds(10));
    frame.SetCenterHotSpot(1);
    EXPECT_EQ(g_Saves, 2u);
    EXPECT_EQ(frame.GetUpperLeftOffsetX(), -10);
    EXPECT_EQ(frame.GetUpperLeftOffsetY(), -5);
    // An unchanged value does nothing.
    frame.SetCenterHotSpot(1);
    EXPECT_EQ(g_Saves, 2u);

    // A frame that belongs to no list is not saved.
    CStandAloneFrame loose;
    loose.ResetToDefault();
    loose.SetCenterHotSpot(1);
    EXPECT_EQ(g_Saves, 2u);
}

TEST_F(StandAloneFrameRebuild, FrameListsMakeStandAloneFrames) {
    MakeFrameListsOfStandAloneFrames();
    EXPECT_EQ(DefaultFrameList.GetFrameClass(), CStandAloneFrame::SGetClassInfo());
    EXPECT_EQ(UiTextureFrameList.GetFrameClass(), CStandAloneFrame::SGetClassInfo());
    CFrame* frame = CFrame::NewAndLoadAndBuildIfRequired("Frames", "Test", nullptr, true, 0,
                                                         CStandAloneFrame::SGetClassInfo());
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(TemplateSafeCast<CStandAloneFrame>(frame), nullptr);
    // The new item got its properties file, so that its options can be edited.
    EXPECT_TRUE(std::filesystem::exists("Frames/Test.txt"));
    delete frame;
    DefaultFrameList.SetFrameClass(nullptr);
    UiTextureFrameList.SetFrameClass(nullptr);
}

// A settings file that is there but does not read as a frame's keeps its
// bytes: the image loads with the defaults, and nothing is written over it.
TEST_F(StandAloneFrameRebuild, ASettingsFileThatCannotBeReadIsNotOverwritten) {
    MakeFrameListsOfStandAloneFrames();
    const std::string damaged = "CStandAloneFrame\r\n{\r\n\tRun Length Encode=0\r\n";   // no end
    WriteBytes("Frames/Test.txt", damaged);
    CFrame* frame = CFrame::NewAndLoadAndBuildIfRequired("Frames", "Test", nullptr, true, 0,
                                                         CStandAloneFrame::SGetClassInfo());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(ReadBytes("Frames/Test.txt"), damaged);
    delete frame;
    DefaultFrameList.SetFrameClass(nullptr);
    UiTextureFrameList.SetFrameClass(nullptr);
}

// The game's frames as the data folder holds them: each with its options file,
// loaded as the game's frame list loads them, and no file rewritten.
TEST_F(StandAloneFrameRebuild, EveryFrameOfTheDataFolderLoadsWithItsOptions) {
    const std::string frames = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Frames";
    std::filesystem::create_directories("Resources");
    std::filesystem::copy(frames, "Resources/Frames", std::filesystem::copy_options::recursive);
    DefaultDepth depth(16);
    MakeFrameListsOfStandAloneFrames();
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    ASSERT_GE(DefaultFrameList.GetNumItems(), 5u);
    for (uint32_t i = 0; i < DefaultFrameList.GetNumItems(); ++i) {
        const char* name = DefaultFrameList.GetString(i);
        CStandAloneFrame* frame = TemplateSafeCast<CStandAloneFrame>(DefaultFrameList.GetObject(i));
        ASSERT_NE(frame, nullptr) << name;
        EXPECT_NE(frame->GetBuffer(), nullptr) << name;
        // The splash and slide screens are drawn straight to the screen: not run-length.
        const bool slide = strncmp(name, "Frames/Splash", 13) == 0 || strcmp(name, "Frames/Completed Game") == 0 ||
                           strcmp(name, "Frames/Completed Ring Game") == 0 || strcmp(name, "Frames/CompanyLogo") == 0;
        EXPECT_EQ(frame->GetFlag(kSAFRunLengthEncode), !slide) << name;
        EXPECT_EQ(frame->IsRunLength(), frame->GetFlag(kSAFRunLengthEncode)) << name;
    }
    for (const auto& entry : std::filesystem::directory_iterator(frames)) {
        std::ifstream original(entry.path(), std::ios::binary), copy("Resources/Frames/" + entry.path().filename().string(),
                                                                      std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(original), {}),
                  std::string(std::istreambuf_iterator<char>(copy), {})) << entry.path() << " was rewritten";
    }
    DefaultFrameList.FreeList();
    DefaultFrameList.SetFrameClass(nullptr);
    UiTextureFrameList.SetFrameClass(nullptr);
}
