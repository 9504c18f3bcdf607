// The sequence browser item: positions, steps and wraps as a table (a
// sequence without frames staying at 0), coordinates placed only when paused
// with them shown, the markers it draws, and the sequence list answering its
// factory.

#include <gtest/gtest.h>

#include "drawing/BlitTypes.h"
#include "framework/Sequence.h"
#include "framework/SequenceBrowserItem.h"
#include "framework/SequenceOfCoordinates.h"
#include "images/Frame.h"
#include "objects/ObjectProperty.h"

namespace {

CSequence* MakeSequence(uint32_t count, float fps) {
    CSequence* sequence = new CSequence;
    for (uint32_t i = 0; i < count; ++i) {
        CFrame* frame = new CFrame;
        frame->Initialize(4, 4, 32);
        sequence->AddFrame(frame);
    }
    sequence->SetFPS(fps);
    return sequence;
}

// The 32-bit pixel at (x, y), and the pixel a colour fills with.
uint32_t At(const CFrame& frame, int x, int y) {
    return reinterpret_cast<const uint32_t*>(frame.GetBuffer())[size_t(y) * frame.GetScanWidth() + size_t(x)];  // pixels a line
}
uint32_t Encoded(const CColor& colour) {
    CFrame one;
    one.Initialize(1, 1, 32);
    one.Fill(colour);
    return At(one, 0, 0);
}

TEST(SequenceBrowserItem, PositionsStepsAndWraps) {
    struct Case {
        const char*     name;
        uint32_t        frames;
        float           position;
        float           seconds;                        // of one update at 1 frame a second
        float           after;
        unsigned int    shown, next, previous;
    } cases[] = {
        {"3.7 of 4 shows 3", 4, 3.7f, 0.0f, 3.7f, 3, 0, 2},
        {"9.5 wraps twice", 4, 0.0f, 9.5f, 1.5f, 1, 2, 0},
        {"from 0 back to the last", 4, 0.2f, 0.0f, 0.2f, 0, 1, 3},
        {"exactly the count wraps to 0", 4, 3.0f, 1.0f, 0.0f, 0, 1, 3},
        {"no frames stays at 0", 0, 0.0f, 5.0f, 0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSequence* sequence = MakeSequence(c.frames, 1.0f);
        ASSERT_EQ(sequence->GetTotalFrames(), c.frames);
        const float fps = sequence->GetFPS();
        CSequenceBrowserItem item(sequence);
        EXPECT_TRUE(item.IsPlaying());
        item.SetPosition(c.position);
        item.Update(c.seconds / fps);
        EXPECT_NEAR(item.GetPosition(), c.after, 1e-4f);
        EXPECT_EQ(item.GetCurFrame(), c.shown);
        CSequenceBrowserItem next(sequence), previous(sequence);
        next.SetPosition(item.GetPosition());
        next.NextFrame();
        EXPECT_EQ(next.GetCurFrame(), c.next);
        previous.SetPosition(item.GetPosition());
        previous.PreviousFrame();
        EXPECT_EQ(previous.GetCurFrame(), c.previous);
        delete sequence;
    }
    // A paused item stays where it is.
    CSequence* sequence = MakeSequence(4, 1.0f);
    CSequenceBrowserItem paused(sequence);
    paused.Pause();
    paused.SetCurFrame(2);
    paused.Update(10.0f);
    EXPECT_EQ(paused.GetPosition(), 2.0f);
    delete sequence;
}

// A click places the current frame's coordinate only while paused, with
// coordinates shown and the left button; the list is padded to the frame count.
TEST(SequenceBrowserItem, AClickPlacesACoordinateOnlyWhenPausedAndShown) {
    CSequence* sequence = MakeSequence(4, 10.0f);
    CSequenceOfCoordinates::GetProperty()->AddDefaultValueTo(sequence);
    CSequenceOfCoordinates* coordinates = CSequenceOfCoordinates::GetSequenceOfCoordinates(sequence);
    ASSERT_NE(coordinates, nullptr);
    CSequenceBrowserItem item(sequence);
    item.SetCurFrame(2);
    CPoint point(5, -3);
    struct Case {
        const char*     name;
        bool            playing, shown;
        unsigned int    button;
        bool            placed;
    } cases[] = {
        {"playing", true, true, 0, false},
        {"not shown", false, false, 0, false},
        {"right button", false, true, 1, false},
        {"paused and shown", false, true, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.playing ? item.Play() : item.Pause();
        item.SetShowCoordinates(c.shown);
        EXPECT_EQ(item.MouseDown(c.button, &point), c.placed);
        EXPECT_EQ(coordinates->GetCount(), c.placed ? 4u : 0u);
    }
    EXPECT_EQ(coordinates->GetCoordinate(2), CPoint(5, -3));
    EXPECT_EQ(coordinates->GetCoordinate(0), CPoint(0, 0));
    delete sequence;
}

// The hot-spot marker: one white pixel with the eight around it black, drawn
// even for a sequence without frames.
TEST(SequenceBrowserItem, MarkersAreDrawnWithOrWithoutFrames) {
    for (uint32_t frames : {0u, 2u}) {
        SCOPED_TRACE(frames);
        CSequence* sequence = MakeSequence(frames, 10.0f);
        CSequenceBrowserItem item(sequence);
        item.SetShowHotSpot(true);
        CFrame target;
        target.Initialize(20, 20, 32);
        target.Fill(CColor(0, 0, 255, 255));
        CPoint at(10, 10);
        item.Draw(&target, &at);
        EXPECT_EQ(At(target, 10, 10), Encoded(CColor(255, 255, 255, 255)));
        for (CPoint p : {CPoint(9, 9), CPoint(11, 10), CPoint(10, 11), CPoint(11, 11)})
            EXPECT_EQ(At(target, p.x, p.y), Encoded(CColor(0, 0, 0, 255)));
        EXPECT_EQ(At(target, 13, 13), Encoded(CColor(0, 0, 255, 255)));
        delete sequence;
    }
}

// The sequence list answers this item for its nodes.
TEST(SequenceBrowserItem, TheSequenceListAnswersItsFactory) {
    CSequenceList list;
    const CImageBrowserItemBridgeFactory factory = &SequenceToImageBrowserBridgeFactory;
    EXPECT_EQ(list.GetImageBrowserBridgeFactory(), factory);
    CSequence* sequence = MakeSequence(3, 10.0f);
    CImageBrowserItemBridge* item = SequenceToImageBrowserBridgeFactory(sequence);
    CRect bounds, expected;
    item->GetBoundingRect(&bounds);
    sequence->GetBoundingRect(&expected);
    EXPECT_EQ(bounds, expected);
    delete item;
    delete sequence;
}

} // namespace
