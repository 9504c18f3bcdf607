// The overlay set's browser preview: the set's picture with the set drawn
// over it, rendered again once a third of a second of updates has passed,
// drawn at a place and bounded by the preview, and answered by the list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/FontList.h"
#include "drawing/FrameOverlayBrowserItem.h"
#include "drawing/FrameOverlayOptionsList.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/FreeTypeFontFace.h"
#include "tests/foundation/TempFolder.h"

namespace {

class OverlayPreviews : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const char* data = getenv("BRIX_DATA_DIR");
        const std::string source = std::string(data ? data : BRIX_SOURCE_DIR "/data") + "/Resources";
        std::filesystem::copy(source, "Resources", std::filesystem::copy_options::recursive);
        // The frames' options files name a stand-alone frame class of a higher
        // layer: here the frames load as plain frames.
        std::vector<std::filesystem::path> options;
        for (const auto& entry : std::filesystem::recursive_directory_iterator("Resources")) {
            if (entry.path().extension() != ".txt")
                continue;
            for (const char* picture : {".TGA", ".tga", ".RLA", ".rla", ".JPG", ".jpg"})
                if (std::filesystem::exists(std::filesystem::path(entry.path()).replace_extension(picture)))
                    options.push_back(entry.path());
        }
        for (const auto& path : options)
            std::filesystem::remove(path);
        m_SavedDepth = CFrame::GetReferenceToDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        FrameOverlayOptionsList.BuildObjectList("Frame Overlay Options", "Resources", 0);
        FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    }
    void TearDown() override {
        FrameOverlayOptionsList.FreeList();
        FontList.FreeList();
        DefaultFrameList.FreeList();
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
        TempFolderTest::TearDown();
    }
    static bool SamePixels(const CFrame& a, const CFrame& b) {
        if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
            return false;
        for (uint32_t y = 0; y < a.GetHeight(); ++y)
            if (memcmp(a.GetBuffer() + size_t(y) * a.GetScanWidth() * 4, b.GetBuffer() + size_t(y) * b.GetScanWidth() * 4,
                       a.GetWidth() * 4) != 0)
                return false;
        return true;
    }

    uint32_t m_SavedDepth = 0;
};

// The preview is the set's own picture with the set applied, nothing substituted.
TEST_F(OverlayPreviews, ThePreviewIsTheSetOverItsPicture) {
    const int index = FrameOverlayOptionsList.Find("Overlays/Title");
    ASSERT_GE(index, 0);
    CFrameOverlayBrowserItem item(nullptr, unsigned(index));
    ASSERT_NE(item.GetPreview(), nullptr);
    const CFrameOverlayOptions* set = FrameOverlayOptionsList.GetObject(unsigned(index));
    const CFrame* picture = DefaultFrameList.GetObject(set->m_FrameToPreviewOn);
    ASSERT_NE(picture, nullptr);
    CFrame expected;
    expected.Initialize(picture->GetWidth(), picture->GetHeight(), 32);
    expected.Blit(picture, -picture->GetUpperLeftOffsetX(), -picture->GetUpperLeftOffsetY(), &BlitNormal);
    set->ApplyToFrame(&expected, nullptr);
    EXPECT_TRUE(SamePixels(*item.GetPreview(), expected));

    CRect bounds, clip;
    item.GetBoundingRect(&bounds);
    item.GetPreview()->GetClippingRect(&clip);
    EXPECT_EQ(bounds, clip);

    // Drawn with its top-left corner at the place given.
    CFrame target;
    target.Initialize(picture->GetWidth() + 20, picture->GetHeight() + 20, 32);
    target.Fill(CColor(1, 2, 3, 255));
    CPoint at(20, 20);
    item.Draw(&target, &at);
    CColor drawn, source, outside;
    target.PPoint(20 + 5, 20 + 5, &drawn);
    item.GetPreview()->PPoint(5, 5, &source);
    target.PPoint(5, 5, &outside);
    EXPECT_EQ(drawn.GetRed(), source.GetRed());
    EXPECT_EQ(drawn.GetGreen(), source.GetGreen());
    EXPECT_EQ(outside.GetRed(), 1u);
}

// Rendered again only once a third of a second of updates has passed.
TEST_F(OverlayPreviews, RenderedAgainAboutThreeTimesASecond) {
    const int index = FrameOverlayOptionsList.Find("Overlays/Title");
    ASSERT_GE(index, 0);
    CFrameOverlayBrowserItem item(nullptr, unsigned(index));
    struct Step {
        float   seconds;
        bool    rendered;
    } steps[] = {{0.2f, false}, {0.1f, false}, {0.1f, true}, {0.34f, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.seconds);
        item.GetPreview()->Fill(CColor(9, 9, 9, 255));      // a rendered preview is the picture again
        item.Update(step.seconds);
        CColor corner;
        item.GetPreview()->PPoint(0, 0, &corner);
        EXPECT_EQ(corner.GetRed() != 9u || corner.GetGreen() != 9u || corner.GetBlue() != 9u, step.rendered);
        if (step.rendered) {
            EXPECT_FLOAT_EQ(item.GetCountdown(), CFrameOverlayBrowserItem::kRefreshSeconds);
        }
    }
}

TEST_F(OverlayPreviews, TheListAnswersItsFactory) {
    const CImageBrowserItemBridgeFactory factory = &FrameOverlayToImageBrowserBridgeFactory;
    EXPECT_EQ(FrameOverlayOptionsList.GetImageBrowserBridgeFactory(), factory);
}

} // namespace
