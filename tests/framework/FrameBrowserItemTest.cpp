// A frame in the image browser: drawn from its clipping rectangle at the place
// given, a stand-alone frame with its own blit type and any other frame
// transparently; no frame draws nothing; the frame lists answer the factory.

#include <gtest/gtest.h>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "foundation/VirtualTree.h"
#include "framework/FrameBrowserItem.h"
#include "framework/StandAloneFrame.h"
#include "images/FrameList.h"

namespace {

// A 4 x 4 red picture whose top-left pixel is fully transparent.
void Paint(CFrame* frame) {
    frame->Initialize(4, 4, 32);
    frame->Fill(CColor(200, 0, 0, 255));
    frame->PSet(0, 0, CColor(0, 0, 0, 0));
}

TEST(FrameBrowserItems, EachFrameIsDrawnWithItsBlitType) {
    RegisterAllBlitters();
    CStandAloneFrame copied;                            // drawn with "Normal": the clear pixel is copied
    Paint(&copied);
    copied.EditorSetBlitType(unsigned(CBlitTypeList::Instance()->FindNoFail("Normal")));
    ASSERT_EQ(copied.GetBlitType(), &BlitNormal);
    CStandAloneFrame masked;                            // the default "Transparent Mask"
    Paint(&masked);
    CFrame plain;                                       // no blit type of its own: transparent
    Paint(&plain);
    struct Case {
        const char* name;
        CFrame*     frame;
        uint32_t    clearPixelRed;                      // what lands where the clear pixel goes
    } cases[] = {{"stand-alone Normal", &copied, 0u}, {"stand-alone default", &masked, 50u}, {"plain", &plain, 50u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFrameBrowserItem item(c.frame);
        CFrame target;
        target.Initialize(10, 10, 32);
        target.Fill(CColor(50, 50, 50, 255));
        CPoint at(3, 5);
        item.Draw(&target, &at);
        CColor clear, solid, outside;
        target.PPoint(3, 5, &clear);
        target.PPoint(6, 8, &solid);
        target.PPoint(2, 5, &outside);
        EXPECT_EQ(clear.GetRed(), c.clearPixelRed);
        EXPECT_EQ(solid.GetRed(), 200u);
        EXPECT_EQ(outside.GetRed(), 50u);
        CRect bounds;
        item.GetBoundingRect(&bounds);
        EXPECT_EQ(bounds, CRect(0, 0, 4, 4));
    }
}

TEST(FrameBrowserItems, NoFrameDrawsNothing) {
    CFrameBrowserItem item(static_cast<CFrame*>(nullptr));
    CFrame target;
    target.Initialize(4, 4, 32);
    target.Fill(CColor(9, 9, 9, 255));
    CPoint at(0, 0);
    item.Draw(&target, &at);
    CColor pixel;
    target.PPoint(1, 1, &pixel);
    EXPECT_EQ(pixel.GetRed(), 9u);
    CRect bounds(1, 1, 2, 2);
    item.GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(0, 0, 0, 0));
}

// The frame lists sit below this layer: the factory reaches them at start-up,
// and an item made through a list's tree shows that list's frame.
TEST(FrameBrowserItems, TheFrameListsAnswerTheFactory) {
    EXPECT_EQ(DefaultFrameList.GetImageBrowserBridgeFactory(), &FrameToImageBrowserBridgeFactory);
    CFrameList list;
    EXPECT_EQ(list.GetImageBrowserBridgeFactory(), &FrameToImageBrowserBridgeFactory);
    CVirtualTreeToVirtualArrayBridge tree(&list);
    CImageBrowserItemBridge* item = FrameToImageBrowserBridgeFactory(&tree, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(static_cast<CFrameBrowserItem*>(item)->GetFrame(), nullptr);   // an empty list has no item 0
    EXPECT_EQ(item->GetTree(), &tree);
    delete item;
    CImageBrowserItemBridge* made = list.CreateImageBrowser(0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CFrameBrowserItem*>(made)->GetFrame(), nullptr);
    delete made;
}

} // namespace
