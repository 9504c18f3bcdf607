// A font in the image browser: its glyph 'A' drawn at the place given with
// the font's blit type and bounded by the glyph; a leading "none" entry shows
// nothing; the font list answers the factory.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/FontBrowserItem.h"
#include "drawing/FontList.h"
#include "images/Frame.h"
#include "foundation/VirtualTree.h"
#include "images/FreeTypeFontFace.h"
#include "tests/foundation/TempFolder.h"

namespace {

class FontPreviews : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        const char* data = getenv("BRIX_DATA_DIR");
        const std::filesystem::path source = std::string(data ? data : BRIX_SOURCE_DIR "/data") + "/Resources";
        std::filesystem::create_directories("Resources/Fonts");
        std::filesystem::copy_file(source / "!default.ttf", "Resources/!default.ttf");
        std::filesystem::copy_file(source / "Fonts/Default.FONT.TXT", "Resources/Fonts/Default.FONT.TXT");
        // A list may start with an entry standing for no font.
        std::ofstream("Resources/Fonts/(None).FONT.TXT") << "CFont\n{\n\tFont Family=!default.ttf\n\tPoint Size=12\n}\n";
        m_SavedDepth = CFrame::GetReferenceToDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        CFreeTypeFontFace::BuildTrueTypeFontList();
        m_List.BuildObjectList(nullptr, "Resources|Fonts", 0);
    }
    void TearDown() override {
        m_List.FreeList();
        CFrame::SetDefaultGraphicBitDepth(m_SavedDepth);
        TempFolderTest::TearDown();
    }

    CFontList m_List;
    uint32_t  m_SavedDepth = 0;
};

TEST_F(FontPreviews, AnItemDrawsGlyphAWithTheFontsBlitType) {
    const int index = m_List.Find("Fonts/Default");
    ASSERT_GT(index, 0);
    CVirtualTreeToVirtualArrayBridge tree(&m_List);
    CFontBrowserItem item(&tree, unsigned(index));
    CFont* font = m_List.GetObject(unsigned(index));
    ASSERT_EQ(item.GetFont(), font);
    CFrame* glyph = font->GetFrame(unsigned('A'));
    ASSERT_NE(glyph, nullptr);

    CRect bounds, clip;
    item.GetBoundingRect(&bounds);
    glyph->GetClippingRect(&clip);
    EXPECT_EQ(bounds, clip);
    EXPECT_GT(bounds.Width(), 0);

    // The same blit by hand, at the same place, gives the same pixels.
    CFrame drawn, expected;
    for (CFrame* frame : {&drawn, &expected}) {
        frame->Initialize(64, 64, 32);
        frame->Fill(CColor(10, 20, 30, 255));
    }
    CPoint at(20, 24);
    item.Draw(&drawn, &at);
    CRect destination = clip;
    destination.OffsetRect(at.x, at.y);
    expected.Blit(glyph, &clip, &destination, font->GetBlitType());
    uint32_t inked = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            CColor a, b;
            drawn.PPoint(x, y, &a);
            expected.PPoint(x, y, &b);
            ASSERT_EQ(a.GetRed(), b.GetRed()) << x << "," << y;
            inked += a.GetRed() > 128 ? 1u : 0u;
        }
    EXPECT_GT(inked, 10u);                              // a white 'A' stands on the dark ground
}

// Item 0 of a list whose first name says "none" shows nothing; other items and
// other lists keep their font.
TEST_F(FontPreviews, ANoneEntryShowsNothing) {
    ASSERT_EQ(m_List.Find("Fonts/(None)"), 0);
    CVirtualTreeToVirtualArrayBridge tree(&m_List);
    CFontBrowserItem none(&tree, 0);
    EXPECT_EQ(none.GetFont(), nullptr);
    CRect bounds(1, 2, 3, 4);
    none.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 0, 0));
    CFrame target;
    target.Initialize(16, 16, 32);
    target.Fill(CColor(7, 7, 7, 255));
    CPoint at(0, 0);
    none.Draw(&target, &at);
    CColor pixel;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            target.PPoint(x, y, &pixel);
            ASSERT_EQ(pixel.GetRed(), 7u);
        }
    // Past the end there is no font either.
    CFontBrowserItem past(&tree, m_List.GetNumItems());
    EXPECT_EQ(past.GetFont(), nullptr);
}

TEST_F(FontPreviews, TheFontListAnswersItsFactory) {
    ASSERT_EQ(m_List.GetImageBrowserBridgeFactory(), &FontToImageBrowserBridgeFactory);
    CVirtualTreeToVirtualArrayBridge tree(&m_List);
    CImageBrowserItemBridge* item = m_List.GetImageBrowserBridgeFactory()(&tree, 1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<CFontBrowserItem*>(item)->GetFont(), m_List.GetObject(1));
    delete item;
}

} // namespace
