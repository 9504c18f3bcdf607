// A sequence's points per frame: made only when the sequence's property is on,
// padded as points are placed, and kept in the sequence's settings text.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/FileBuf.h"
#include "framework/Sequence.h"
#include "framework/SequenceOfCoordinates.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectStream.h"
#include "tests/common/ObjectText.h"

namespace {

} // namespace

// The property can be used on sequences. A null sequence, or one whose property is off, gets no
// list.
TEST(SequenceOfCoordinates, OnlyASequenceWithThePropertySwitchedOnGetsAList) {
    CPObjectProperty* property = CSequenceOfCoordinates::GetProperty();
    EXPECT_TRUE(property->IsRegisteredForUseOn(CSequence::SGetClassInfo()));
    EXPECT_EQ(CSequenceOfCoordinates::GetSequenceOfCoordinates(nullptr), nullptr);

    CSequence off;
    EXPECT_EQ(CSequenceOfCoordinates::GetSequenceOfCoordinates(&off), nullptr);
    EXPECT_FALSE(property->IsOn(&off));
    EXPECT_EQ(property->GetValue(&off), nullptr);

    CSequence on;
    property->AddDefaultValueTo(&on);
    ASSERT_TRUE(property->IsOn(&on));
    // Turning the property on still leaves its value null. The list appears only when
    // GetSequenceOfCoordinates is first called, and from then on GetValue answers it.
    EXPECT_EQ(property->GetValue(&on), nullptr);
    CSequenceOfCoordinates* list = CSequenceOfCoordinates::GetSequenceOfCoordinates(&on);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 0u);
    // The sequence owns it from now on; asking again answers the same list.
    EXPECT_EQ(property->GetValue(&on), list);
    EXPECT_EQ(CSequenceOfCoordinates::GetSequenceOfCoordinates(&on), list);
}

TEST(SequenceOfCoordinates, PlacingAPointPadsTheListToTheFrameCount) {
    CSequenceOfCoordinates list;
    // ResetToDefault leaves the list empty before any point is placed.
    list.ResetToDefault();
    // SetCoordinate grows the list to the larger of the frame count and frame + 1. Frame 5 of 8
    // gives 8 entries, and frame 9 of 8 gives 10.
    const struct { uint32_t frame; CPoint point; uint32_t frames; uint32_t count; } steps[] = {
        {5, CPoint(12, -7), 8, 8},      // frame 5 of 8: (0, 0) up to 8 entries
        {2, CPoint(3, 4), 8, 8},        // inside: only that entry changes
        {9, CPoint(-1, 1), 8, 10},      // past the frame count: just far enough
    };
    for (const auto& s : steps) {
        list.SetCoordinate(s.frame, s.point, s.frames);
        EXPECT_EQ(list.GetCount(), s.count) << s.frame;
        ASSERT_TRUE(list.HasCoordinate(s.frame));
        EXPECT_EQ(list.GetCoordinate(s.frame).x, s.point.x);
        EXPECT_EQ(list.GetCoordinate(s.frame).y, s.point.y);
    }
    // Every entry added by padding reads (0, 0); entry 8 came from the third step's padding up to
    // 10.
    for (uint32_t frame : {0u, 1u, 3u, 4u, 6u, 7u, 8u}) {
        EXPECT_EQ(list.GetCoordinate(frame).x, 0) << frame;
        EXPECT_EQ(list.GetCoordinate(frame).y, 0) << frame;
    }
    // Index 10 is one past a count of 10, so it has no coordinate.
    EXPECT_FALSE(list.HasCoordinate(10));
}

TEST(SequenceOfCoordinates, PointsTravelWithTheSequenceSettings) {
    CSequence sequence;
    sequence.ResetToDefault();
    CSequenceOfCoordinates::GetProperty()->AddDefaultValueTo(&sequence);
    CSequenceOfCoordinates* list = CSequenceOfCoordinates::GetSequenceOfCoordinates(&sequence);
    ASSERT_NE(list, nullptr);
    list->SetCoordinate(1, CPoint(10, 20), 3);
    // The list is written into the sequence's own settings text under its property name.
    const std::string written = AsciiText(sequence);
    EXPECT_NE(written.find("Sequence of Coordinates"), std::string::npos) << written;

    CSequence again;
    // Reading that text into a fresh sequence makes a new list, with the count of 3 that came from
    // the frames argument.
    ASSERT_TRUE(ReadAsciiText(&again, written));
    CSequenceOfCoordinates* read = CSequenceOfCoordinates::GetSequenceOfCoordinates(&again);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetCount(), 3u);
    EXPECT_EQ(read->GetCoordinate(1).x, 10);
    EXPECT_EQ(read->GetCoordinate(1).y, 20);
    // Writing the read sequence gives back identical text, so a second round trip changes nothing.
    EXPECT_EQ(AsciiText(again), written);
}
