// The windowed browsable image: its size and draw point from the item's
// rectangle (the unbounded one in a 300 x 300 window), the slide that ends on
// the update reaching its time, clicks offered to the item, then the command or
// the parent, the constructors over a registered list, and the picture windows
// the shell makes through the installed maker.

#include "editors/WindowedBrowsableImage.h"

#include <gtest/gtest.h>

#include "drawing/BlitType.h"
#include "drawing/BlitTypes.h"
#include "framework/Command.h"
#include "framework/Sequence.h"
#include "framework/SequenceBrowserItem.h"
#include "images/Frame.h"
#include "objects/FileListList.h"
#include "objects/ImageBrowserItemBridge.h"
#include "tests/common/WindowTestDriver.h"
#include "windows/BrowsableImageFactory.h"

namespace {

// A bridge over a fixed rectangle that counts what happens to it.
struct CProbe {
    // Counters and last points that a CProbeBridge writes; each test keeps it on the stack, so a
    // bridge must be destroyed before its probe.
    int updates = 0;
    int deleted = 0;
    int presses = 0;
    CPoint lastDraw = CPoint(-1, -1);
    CPoint lastPress = CPoint(-1, -1);
};

// A bridge with a fixed bounding rectangle; it records draws, updates and presses, and its
// MouseDown returns the claim flag it was built with.
class CProbeBridge : public CImageBrowserItemBridge {
public:
    CProbeBridge(CProbe* probe, const CRect& rect, bool claims = false)
        : CImageBrowserItemBridge(nullptr, 0), m_pProbe(probe), m_Rect(rect), m_Claims(claims) {}
    // Counts deletions so the tests can check that the image deletes the items it replaces.
    ~CProbeBridge() override { ++m_pProbe->deleted; }
    void Draw(CFrameInterface*, CPoint* at) override { m_pProbe->lastDraw = *at; }
    void Update(float) override { ++m_pProbe->updates; }
    bool MouseDown(unsigned int, CPoint* at) override {
        ++m_pProbe->presses;
        m_pProbe->lastPress = *at;
        return m_Claims;
    }
    void GetBoundingRect(CRect* out) override { *out = m_Rect; }

private:
    CProbe* m_pProbe;
    CRect   m_Rect;
    bool    m_Claims;
};

// The parent that counts what its children tell it.
class CListener : public CJWindow {
public:
    // The listener counts only kNotifyActivated notices, but it returns true for every notice.
    explicit CListener(const CJWindow* parent) : CJWindow(parent, "Listener") {}
    bool ParentNotify(CJWindow*, CNotifyMessage message) override {
        if (message == kNotifyActivated)
            ++activated;
        return true;
    }
    int activated = 0;
};

int g_CommandRuns = 0;
void CountRun() { ++g_CommandRuns; }

class WindowedBrowsableImages : public WindowTestDriver {
protected:
    // A listener at (100, 100) with the image as its child at its top-left.
    CWindowedBrowsableImage* Open(CListener** listener) {
        *listener = new CListener(Screen());
        // The listener's top-left is at (100, 100), so the image placed at its top-left starts at
        // screen point (100, 100).
        CRect at(100, 100, 600, 500);
        (*listener)->SetPos(&at);
        Screen()->AddChild(*listener);
        CWindowedBrowsableImage* image = new CWindowedBrowsableImage(*listener);
        (*listener)->AddChild(image, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
        return image;
    }
};

// Width and height are right-left and bottom-top, and the draw point is the negated left and top.
// For example (-5,-3,20,10) gives 25 x 13, drawn at (5, 3). A right edge at -9999 or lower, or a
// bottom edge at -9999 or lower, gives a 300 x 300 window drawn from its centre (150, 150). A
// right edge of -9998 is measured as usual: 12 wide, drawn at x = 10010.
TEST_F(WindowedBrowsableImages, TheItemsRectangleSizesTheWindowAndPlacesTheDrawPoint) {
    struct CCase {
        const char* what;
        CRect       rect;
        int         width, height;
        int         drawX, drawY;
    } cases[] = {
        {"a rectangle round its hot spot", CRect(-5, -3, 20, 10), 25, 13, 5, 3},
        {"a rectangle right of its hot spot", CRect(4, 6, 14, 26), 10, 20, -4, -6},
        {"the right edge at -9999", CRect(-20000, 0, -9999, 40), 300, 300, 150, 150},
        {"the bottom edge below -9999", CRect(0, -20000, 40, -10000), 300, 300, 150, 150},
        {"the right edge just above -9999", CRect(-10010, 0, -9998, 7), 12, 7, 10010, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CProbe probe;
        CWindowedBrowsableImage image(Screen());
        image.SetItem(new CProbeBridge(&probe, c.rect));
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        CPoint at;
        image.GetDrawPoint(&at);
        EXPECT_EQ(at.x, c.drawX);
        EXPECT_EQ(at.y, c.drawY);
        // Centred in a larger window: half the extra room either way, rounded toward zero.
        image.SetSize(c.width + 11, c.height + 6);
        image.GetDrawPoint(&at);
        EXPECT_EQ(at.x, c.drawX + 5);
        EXPECT_EQ(at.y, c.drawY + 3);
        // With horizontal centring off, x goes back to the value that had no extra room.
        image.SetCenterHorizontally(false);
        image.GetDrawPoint(&at);
        EXPECT_EQ(at.x, c.drawX);
        // A fixed point set here replaces the computed draw point completely.
        image.SetDrawFromHotSpot(7, 9);
        image.GetDrawPoint(&at);
        EXPECT_EQ(at.x, 7);
        EXPECT_EQ(at.y, 9);
        // Replacing the item with null deletes the old item, so each case ends with exactly one
        // deletion.
        image.SetItem(nullptr);
        EXPECT_EQ(probe.deleted, 1) << "a replaced item is deleted";
    }
}

// 0.5 s at 1/60 s per update takes 30 updates. At update 15 the progress is 0.5, and sin(0.5 x 90
// degrees) is about 0.707; 0.707 x 40 is about 28, so the new item is at 40 - 28 = 12 and the old
// one at -28.
TEST_F(WindowedBrowsableImages, AHalfSecondSlideEndsOnTheThirtiethUpdate) {
    CProbe outgoing, incoming;
    CWindowedBrowsableImage* image = new CWindowedBrowsableImage(Screen());
    Screen()->AddChild(image, kWinPosTopLeft, nullptr, 50, 50, kPlacePixels);
    image->SetItem(new CProbeBridge(&outgoing, CRect(0, 0, 40, 20)));
    image->SetSize(40, 20);
    // Marks the current item as outgoing, so the SetItem that follows starts a slide and does not
    // delete it.
    image->FadeOutCurrentItem(0.5f, -1);
    image->SetItem(new CProbeBridge(&incoming, CRect(0, 0, 40, 20)));
    // The progress stays at 0 until the first update.
    EXPECT_EQ(image->GetSlideProgress(), 0.0f);
    Draw();
    // At the start the new item is a whole width off on the side it comes from, the old one in place.
    EXPECT_EQ(incoming.lastDraw.x, 40);
    EXPECT_EQ(outgoing.lastDraw.x, 0);
    for (int update = 1; update <= 30; ++update) {
        SCOPED_TRACE(update);
        // Checked before each update, so the outgoing item is still alive until the thirtieth
        // update has run.
        EXPECT_EQ(outgoing.deleted, 0);
        image->Update(1.0f / 60.0f);
        if (update == 15) {
            Draw();
            // sin(45 degrees) of the width: 28 pixels on.
            EXPECT_EQ(incoming.lastDraw.x, 12);
            EXPECT_EQ(outgoing.lastDraw.x, -28);
        }
    }
    EXPECT_EQ(outgoing.deleted, 1) << "the outgoing item goes on the thirtieth update";
    EXPECT_EQ(outgoing.updates, 30);
    EXPECT_EQ(image->GetSlideProgress(), 1.0f);
    EXPECT_EQ(image->GetOutgoingItem(), nullptr);
    Draw();
    EXPECT_EQ(incoming.lastDraw.x, 0) << "at rest the item is at its place";
    // After the slide the shared blit types' opacity is back at 1, so nothing drawn later is
    // faded.
    EXPECT_EQ(BlitNormal.GetOpacity(), 1.0f);
    EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
    // The bridges' destructors write into the stack probes, so the image must be destroyed while
    // the probes still exist.
    image->Destroy();                                   // before the probes go
}

// The item is asked first and a claim stops there. Otherwise a left click runs the command if
// there is one, or else tells the parent if notifying is on, and is claimed either way. A right
// click is claimed only when the item claims it.
TEST_F(WindowedBrowsableImages, ClicksGoToTheItemThenTheCommandOrTheParent) {
    struct CCase {
        const char*         what;
        bool                item;
        bool                itemClaims;
        bool                command;
        bool                notify;
        CMouseButtonNumber  button;
        bool                claimed;
        int                 presses, runs, activated;
    } cases[] = {
        {"a left click with nothing shown tells the parent", false, false, false, true, kMouseButtonLeft, true, 0, 0, 1},
        {"a left click the item leaves tells the parent", true, false, false, true, kMouseButtonLeft, true, 1, 0, 1},
        {"a left click runs the command instead", true, false, true, true, kMouseButtonLeft, true, 1, 1, 0},
        {"a left click the item claims goes no further", true, true, true, true, kMouseButtonLeft, true, 1, 0, 0},
        {"without notifying a left click is still claimed", false, false, false, false, kMouseButtonLeft, true, 0, 0, 0},
        {"a right click is not claimed", true, false, true, true, kMouseButtonRight, false, 1, 0, 0},
        {"a right click the item claims is", true, true, false, true, kMouseButtonRight, true, 1, 0, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CListener* listener = nullptr;
        CWindowedBrowsableImage* image = Open(&listener);
        CProbe probe;
        if (c.item) {
            image->SetItem(new CProbeBridge(&probe, CRect(-10, -10, 30, 30), c.itemClaims));
            // Rectangle (-10,-10,30,30) is 40 wide; centred in 60 it gets 10 of extra room, and 10
            // + 10 puts the draw point at (20, 20).
            image->SetSize(60, 60);                     // the draw point at (20, 20)
        } else {
            image->SetSize(60, 60);
        }
        if (c.command)
            image->SetClickedCommand(new CFunctionCommand(CountRun));
        image->SetNotifyOnClick(c.notify);
        g_CommandRuns = 0;
        // The image starts at screen point (100, 100) with its draw point at (20, 20), so this
        // press is (25 - 20, 27 - 20) = (5, 7) in the item's own coordinates.
        CPoint press(100 + 25, 100 + 27);
        EXPECT_EQ(image->MouseDown(c.button, &press), c.claimed);
        EXPECT_EQ(probe.presses, c.presses);
        if (c.presses) {
            EXPECT_EQ(probe.lastPress.x, 5) << "in the item's own coordinates";
            EXPECT_EQ(probe.lastPress.y, 7);
        }
        EXPECT_EQ(g_CommandRuns, c.runs);
        EXPECT_EQ(listener->activated, c.activated);
        // Destroying the listener also takes its image child, so each case starts fresh.
        listener->Destroy();
    }
}

TEST_F(WindowedBrowsableImages, TheToolTipIsItsOwnWhenItHasOne) {
    CListener* listener = nullptr;
    CWindowedBrowsableImage* image = Open(&listener);
    image->SetSize(40, 40);
    // The point (110, 110) lies inside the 40 x 40 image at (100, 100).
    CPoint over(110, 110);
    image->UpdateToolTip(&over);
    EXPECT_TRUE(Screen()->GetToolTipText().IsEmpty()) << "no tip of its own: the parents' handling, none here";
    image->SetToolTip(CJString("Every ring in this round was collected"), CJWindow::kToolTipFloating);
    EXPECT_TRUE(image->UpdateToolTip(&over));
    EXPECT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "Every ring in this round was collected");
    listener->Destroy();
}

// A small sequence list registered for the test, with one 24 x 12 frame of one colour.
class CTestSequences {
public:
    // Registers an empty list and adds one generated sequence, so the constructors under test have
    // a known item at index 0.
    CTestSequences() {
        // Built over a folder that holds nothing, so the list has its folder tree.
        m_List.BuildObjectList("Windowed Image Test Sequences", "Resources|Windowed Image Test Nothing", 0);
        CSequence* sequence = new CSequence;
        CFrame* frame = new CFrame;
        // The 24 x 12 size is what the image windows built from this sequence are expected to
        // take.
        frame->Initialize(24, 12, 32);
        frame->Fill(CColor(200, 40, 90, 255));
        sequence->AddFrame(frame);
        sequence->EditorSetBlitType(unsigned(CBlitTypeList::Instance()->FindNoFail("Normal")));
        m_List.AddObjectToList(sequence, "Sequences/Plum Bar");
    }
    // Removes the list from the registry before deleting its objects.
    ~CTestSequences() {
        CFileListList::Instance().RemoveList(&m_List);
        m_List.DeleteAll();
    }
    CSequenceList m_List;
};

TEST_F(WindowedBrowsableImages, TheListConstructorsShowTheRegisteredItemOrNothing) {
    CTestSequences sequences;
    // Its size is the initial size that an image without an item must keep.
    const CWindowedBrowsableImage empty(Screen());
    struct CCase {
        const char* what;
        bool        byName;
        const char* name;
        unsigned    index;
        bool        shown;
    } cases[] = {
        {"by name", true, "Sequences/Plum Bar", 0, true},
        {"by index", false, nullptr, 0, true},
        {"an unknown name", true, "Sequences/No Such Thing", 0, false},
        {"an index past the end", false, nullptr, 5, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        CWindowedBrowsableImage image = c.byName ? CWindowedBrowsableImage(Screen(), &sequences.m_List, c.name)
                                                 : CWindowedBrowsableImage(Screen(), &sequences.m_List, c.index);
        EXPECT_EQ(image.GetItem() != nullptr, c.shown);
        if (c.shown) {
            EXPECT_EQ(image.GetWidth(), 24);
            EXPECT_EQ(image.GetHeight(), 12);
            // A registered item found by name or by index is node 0, the only entry in the list.
            EXPECT_EQ(image.GetItem()->GetNode(), 0u);
        } else {
            EXPECT_EQ(image.GetWidth(), empty.GetWidth()) << "the initial size is kept";
            EXPECT_EQ(image.GetHeight(), empty.GetHeight());
        }
    }
    // A list that is not registered shows nothing.
    CSequenceList unregistered;
    // The same index 0 that succeeds on the registered list finds nothing here.
    CWindowedBrowsableImage image(Screen(), &unregistered, 0u);
    EXPECT_EQ(image.GetItem(), nullptr);
}

TEST_F(WindowedBrowsableImages, ThePictureWindowsOfTheShellAreMadeThroughTheInstalledMaker) {
    // Setting null hands back the installed maker, which is put back at once so the shell keeps
    // using it.
    const CBrowsableImageFactory installed = SetBrowsableImageFactory(nullptr);
    SetBrowsableImageFactory(installed);
    ASSERT_EQ(installed, &CWindowedBrowsableImage::MakeForSequence);

    CTestSequences sequences;
    CSequence* sequence = sequences.m_List.GetObject(0u);
    // Goes through the installed maker, not the constructor, so the checks below cover what the
    // shell gets.
    CJWindow* picture = MakeBrowsableImage(Screen(), sequence);
    ASSERT_NE(picture, nullptr);
    EXPECT_STREQ(picture->GetTitleASCII(), "~CWindowedBrowsableImage");
    CWindowedBrowsableImage* image = static_cast<CWindowedBrowsableImage*>(picture);
    ASSERT_NE(image->GetItem(), nullptr);
    EXPECT_EQ(static_cast<CSequenceBrowserItem*>(image->GetItem())->GetSequence(), sequence);
    EXPECT_EQ(picture->GetWidth(), 24);
    EXPECT_EQ(picture->GetHeight(), 12);
    Screen()->AddChild(picture, kWinPosTopLeft, nullptr, 300, 200, kPlacePixels);
    Draw();
    const CRect& at = picture->GetScreenRect();
    CColor inside, outside;
    // (12, 6) lies inside the 24 x 12 picture; (30, 6) lies past its right edge.
    Frame()->PPoint(at.left + 12, at.top + 6, &inside);
    Frame()->PPoint(at.left + 30, at.top + 6, &outside);
    EXPECT_EQ(inside.GetRed(), 200u);
    EXPECT_EQ(inside.GetGreen(), 40u);
    EXPECT_EQ(inside.GetBlue(), 90u);
    // Outside the picture the red value is 24, not the frame's 200, so nothing was drawn beyond
    // the 24 pixels.
    EXPECT_EQ(outside.GetRed(), 24u) << "the background stays clear beside it";
    // A null sequence gives no window.
    EXPECT_EQ(MakeBrowsableImage(Screen(), nullptr), nullptr);
}

} // namespace
