// Polygons: the numeric examples of outlines and swept collision in one table,
// then editing, queries and the POLY2D record.

#include "framework/Polygon2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "tests/common/FakeSurface.h"

namespace {

// The float nearest 2π; the winding rows compare sums of angles against it within 1e-5.
const float kTwoPi = 6.2831855f;
// As the index for AddPoint this appends, since the editing test shows that any index past the end
// appends.
const uint32_t kAppend = uint32_t(-1);

// Appends each point in turn, so AddPoint's rules apply. A point equal to the last one is dropped,
// and a last point equal to the first closes the outline.
CPolygon2D Open(std::initializer_list<CFPoint> points) {
    CPolygon2D polygon;
    for (const CFPoint& p : points)
        polygon.AddPoint(p.x, p.y, kAppend);
    return polygon;
}

// Close adds a copy of the first point at the end, so Square(10) holds 5 points.
CPolygon2D Closed(std::initializer_list<CFPoint> points) {
    CPolygon2D polygon = Open(points);
    polygon.Close();
    return polygon;
}

// Listed clockwise as seen on the screen (y down): normals point outwards.
CPolygon2D Square(float side) {
    return Closed({{0, 0}, {side, 0}, {side, side}, {0, side}});
}

// Writes the polygon's POLY2D record into a memory file opened for both writing and reading, then
// rewinds it and returns every byte written.
std::string Saved(const CPolygon2D& polygon) {
    CFile file;
    EXPECT_TRUE(file.Open(new CMemFileBuf, kFileWrite | kFileRead));
    EXPECT_TRUE(polygon.Save(&file));
    std::string bytes(file.GetLength(), '\0');
    file.SeekAbsolute(0);
    file.Read(&bytes[0], uint32_t(bytes.size()));
    return bytes;
}

// Puts the bytes into a fresh memory file, rewinds it and returns Load's result, so that cut or
// altered records can be fed in.
bool LoadFrom(const std::string& bytes, CPolygon2D* polygon) {
    CFile file;
    EXPECT_TRUE(file.Open(new CMemFileBuf, kFileWrite | kFileRead));
    file.Write(bytes.data(), uint32_t(bytes.size()));
    file.SeekAbsolute(0);
    return polygon->Load(&file);
}

// Moves a, placed at posA, by move against b at posB. The result is flattened to eight floats: hit
// as 0 or 1, ratio, normal, move to contact and contact point. CalcNormalAndLength must fill the
// inputs before Collide reads them. Example from the first swept row: the squares are 5 apart and
// contact stops one unit short, so the mover goes 4 of its 20, giving ratio 0.2. The contact is at
// (14,0) and the normal is (-1,0), taken from the other square's left face.
std::vector<float> Swept(const CPolygon2D& a, CFPoint posA, const CPolygon2D& b, CFPoint posB, CFPoint move) {
    CCollideInputs in;
    in.CalcNormalAndLength(&move);
    CCollideOutputs out;
    const bool hit = a.Collide(&posA, &b, &posB, &in, &out);
    return {float(hit), out.m_Ratio, out.m_Normal.x, out.m_Normal.y, out.m_MoveToContact.x, out.m_MoveToContact.y,
            out.m_ContactPoint.x, out.m_ContactPoint.y};
}

// ---------------------------------------------------------------------------
// Every numeric example, one row each: what the code gives against the figure.

struct CExample {
    // Printed with each failure so the row can be found.
    const char*                         name;
    // Run only when the test runs, so every row builds its own polygons.
    std::function<std::vector<float>()> actual;
    // Compared value by value with actual, and the two lists must be the same length.
    std::vector<float>                  expected;
};

// A vertex running along y = -0.5 towards the corner (0,0) meets the unit circle around that
// corner where x*x + 0.25 = 1, that is at (-sqrt(0.75), -0.5). Starting at x = -5, that is 5 -
// sqrt(0.75) of its 10 units of move. The normal is the contact's direction from the corner.
const float kRoundEnd = sqrtf(0.75f);               // the contact on a rounded end, below

// Each lambda returns its values in the order of its expected list.
const CExample kExamples[] = {
    // Outlines
    {"a point equal to the last is refused",
     [] {
         // (4,2) equals the last point, so AddPoint returns false and the count stays at 2.
         CPolygon2D p = Open({{1, 1}, {4, 2}});
         return std::vector<float>{float(p.AddPoint(4, 2, kAppend)), float(p.GetNumPoints())};
     },
     {0, 2}},
    {"the 301st point is refused",
     [] {
         CPolygon2D p;
         // The i % 7 in y keeps consecutive points distinct, so all 300 are taken and only the
         // limit refuses the next one.
         for (int i = 0; i < 300; ++i)
             p.AddPoint(float(i), float(i % 7), kAppend);
         return std::vector<float>{float(p.AddPoint(-1, -1, kAppend)), float(p.GetNumPoints())};
     },
     {0, 300}},
    {"a closed square: 5 points, 4 edges, centre the mean of its corners, Close changes nothing",
     [] {
         // The edges 10 + 12 + 10 + 12 give 44, and the mean of the four corners is (7,10). The
         // second Close must not add a point.
         CPolygon2D p = Closed({{2, 4}, {12, 4}, {12, 16}, {2, 16}});
         p.Close();
         return std::vector<float>{float(p.GetNumPoints()), float(p.IsClosed()), p.GetCircumference(0),
                                   p.GetCenter().x, p.GetCenter().y};
     },
     {5, 1, 44, 7, 10}},
    {"points on one vertical line have bounds one unit wide",
     [] {
         // An x range of 3 to 3 still gets right = left + 1, and the y of 7.5 pushes the bottom up
         // to 8.
         const CRect b = Open({{3, 1}, {3, 7.5f}, {3, 4}}).GetBoundsRect();
         return std::vector<float>{float(b.left), float(b.top), float(b.right), float(b.bottom)};
     },
     {3, 1, 4, 8}},
    {"a centre x of 0.04 becomes 0, a centre y of 0.04 stays",
     [] {
         const CFPoint c = Open({{-1, -1}, {1.08f, 1.08f}, {50, 50}}).GetCenter();
         return std::vector<float>{c.x, c.y};
     },
     {0, 0.04f}},
    {"deleting point 0 of a closed polygon keeps it closed",
     [] {
         CPolygon2D p = Square(10);
         // The old closing copy goes, and the new first point (10,0) is copied to the end, leaving
         // 4 points.
         p.DeletePoint(0);
         const CFPoint last = p.GetPoint(p.GetNumPoints() - 1);
         return std::vector<float>{float(p.GetNumPoints()), float(p.IsClosed()), last.x, last.y};
     },
     {4, 1, 10, 0}},
    {"setting point 0 of a closed polygon moves its last point",
     [] {
         CPolygon2D p = Square(10);
         // Point 4 is the closing copy of point 0, so it moves with it, and the bounds take the
         // new left of -2.
         p.SetPoint(0, -2, -3);
         const CFPoint last = p.GetPoint(4);
         return std::vector<float>{float(p.IsClosed()), last.x, last.y, float(p.GetBoundsRect().left)};
     },
     {1, -2, -3, -2}},
    {"a square clockwise on the screen turns +2 pi: flag 2, not concave",
     [] {
         // Corners running clockwise on a y-down screen turn by +2π in total. This sets flag value
         // 2 and leaves value 1 clear; the concave rows below add value 1.
         const CPolygon2D p = Square(10);
         return std::vector<float>{p.GetSumOfAngles(), float(p.GetFlags())};
     },
     {kTwoPi, 2}},
    {"the same square listed the other way turns -2 pi without flag 2",
     [] {
         // The same corners in reverse order sum to -2π and leave the flags at 0.
         const CPolygon2D p = Closed({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
         return std::vector<float>{p.GetSumOfAngles(), float(p.GetFlags())};
     },
     {-kTwoPi, 0}},
    {"ForceClockwiseWinding reverses the first square and leaves the second",
     [] {
         CPolygon2D first = Square(10);
         CPolygon2D second = Closed({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
         // The square at +2π is reversed, so point 1 becomes (0,10) and the sum becomes -2π. The
         // one already at -2π is kept as it is.
         first.ForceClockwiseWinding();
         second.ForceClockwiseWinding();
         return std::vector<float>{first.GetPoint(1).x, first.GetPoint(1).y, first.GetSumOfAngles(),
                                   second.GetPoint(1).x, second.GetPoint(1).y};
     },
     {0, 10, -kTwoPi, 0, 10}},
    {"an L shape is concave",
     [] {
         // The turn at (4,6) goes the other way from the rest, giving flags 3: winding value 2
         // plus concave value 1.
         return std::vector<float>{
             float(Closed({{0, 0}, {4, 0}, {4, 6}, {8, 6}, {8, 10}, {0, 10}}).GetFlags())};
     },
     {3}},
    {"a square with a point in the middle of a side is concave (a zero turn counts)",
     [] {
         // (5,0) sits on a straight side with a turn of 0. CalculateIsConcave counts that as
         // concave, so the flags are 3 and the direct call returns 1.
         const CPolygon2D p = Closed({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}});
         return std::vector<float>{float(p.GetFlags()), float(p.CalculateIsConcave())};
     },
     {3, 1}},
    {"a point on the bounds but outside the shape is not inside",
     [] {
         // (10,10) is a corner of the triangle's bounds but lies beyond its slanted side. (5,4)
         // lies in the notch between x 3 and 7, which runs from y 0 to 8. Both must test outside
         // although the bounds hold them.
         const CPolygon2D triangle = Closed({{0, 0}, {10, 0}, {0, 10}});
         const CPolygon2D notched = Closed({{0, 0}, {3, 0}, {3, 8}, {7, 8}, {7, 0}, {10, 0}, {10, 10}, {0, 10}});
         return std::vector<float>{float(triangle.PointInPoly(10, 10)), float(triangle.PointInPoly(2, 2)),
                                   float(notched.PointInPoly(5, 4)), float(notched.PointInPoly(5, 9))};
     },
     {0, 1, 0, 1}},
    {"a POLY2D record of version 6 is refused and leaves the polygon empty",
     [] {
         // Byte 7 holds the version, which is 7 in a saved record.
         std::string bytes = Saved(Square(4));
         bytes[7] = 6;
         // The target starts as another square, to show that a refused load empties it instead of
         // keeping its old points.
         CPolygon2D p = Square(8);
         const bool loaded = LoadFrom(bytes, &p);
         return std::vector<float>{float(loaded), float(p.GetNumPoints()), float(p.GetBoundsRect().right)};
     },
     {0, 0, 0}},
    {"a POLY2D record with a point far outside any playfield or not a number is refused",
     [] {
         std::vector<float> loaded;
         // -2.0e6 must be refused on load too, although the bounds test below shows AddPoint
         // taking 3.0e9.
         for (const float bad : {3.0e9f, -2.0e6f, std::nanf(""), INFINITY}) {
             std::string bytes = Saved(Square(4));
             // The header takes 12 bytes and each point 8, x then y, so the second point starts at
             // byte 20 and its y at byte 24.
             memcpy(&bytes[12 + 8 + 4], &bad, 4);            // the second point's y
             CPolygon2D p = Square(8);
             // The sum is 0 only when the load fails and the target is left empty.
             loaded.push_back(float(LoadFrom(bytes, &p)) + float(p.GetNumPoints()));
         }
         return loaded;
     },
     {0, 0, 0, 0}},
    {"a polygon without points saves 12 bytes",
     [] { return std::vector<float>{float(Saved(CPolygon2D()).size())}; },
     {12}},
    {"one point draws a pixel and a box 10 units wide",
     [] {
         CFakeSurface surface(0x40, 32, 64, 64);
         // The fake surface records each drawing call as a line of text.
         Open({{20.4f, 30.5f}}).Draw(&surface, 1, 1, CColor(9, 9, 9, 255), true, 0);
         int x = 0, y = 0;
         CRect top;
         // The first call must be the pixel and the second the box. Their text is parsed back with
         // sscanf, so a change in the fake's wording breaks this row.
         sscanf(surface.m_Calls[0].c_str(), "PSet %d,%d", &x, &y);
         sscanf(surface.m_Calls[1].c_str(), "FillBox %d,%d,%d,%d", &top.left, &top.top, &top.right, &top.bottom);
         // A single point at (20.4,30.5) must give the pixel at (21,32), a first box 10 units wide
         // and five calls in all.
         return std::vector<float>{float(x), float(y), float(top.Width()), float(surface.m_Calls.size())};
     },
     {21, 32, 10, 5}},

    // Swept collision: hit, ratio, normal, move to contact, contact point
    {"a square of 10 moving 20 right at a square 15 away stops one unit short",
     [] { return Swept(Square(10), {0, 0}, Square(10), {15, 0}, {20, 0}); },
     {1, 0.2f, -1, 0, 4, 0, 14, 0}},
    {"a face running onto a corner is caught by the reverse test with the face's negated normal",
     [] {
         // The diamond's top corner (5,15) is 5 below the square's bottom face. Moving down 20,
         // the square stops one unit short after 4, so the ratio is 0.2 and the contact is (5,14).
         // The normal (0,-1) is the negation of that face's (0,1).
         const CPolygon2D diamond = Closed({{5, 15}, {8, 18}, {5, 21}, {2, 18}});
         return Swept(Square(10), {0, 0}, diamond, {0, 0}, {0, 20});
     },
     {1, 0.2f, 0, -1, 0, 4, 5, 14}},
    {"a vertex 0.5 from an edge moving in is stopped where it stands",
     [] { return Swept(Open({{0, 0}}), {-0.5f, 5}, Square(10), {0, 0}, {2, 0}); },
     {1, -0.5f, -1, 0, 0, 0, -0.5f, 5}},
    {"a vertex 0.5 from an edge moving away meets nothing",
     [] { return Swept(Open({{0, 0}}), {-0.5f, 5}, Square(10), {0, 0}, {-2, 0}); },
     {0, 1, 0, 0, 0, 0, 0, 0}},
    {"a vertex passing an edge's end within one unit hits the rounded end",
     [] { return Swept(Open({{0, 0}}), {-5, -0.5f}, Square(10), {0, 0}, {10, 0}); },
     {1, (5 - kRoundEnd) / 10, -kRoundEnd, -0.5f, 5 - kRoundEnd, 0, -kRoundEnd, -0.5f}},
    {"BoundsTouching with margin 1: squares half a unit apart touch, one unit apart do not",
     [] {
         // The second square's left side lies 0.5 or 1 beyond the first square's right side at x =
         // 10. With margin 1, only the 0.5 gap counts as touching.
         const CPolygon2D a = Square(10);
         const CFPoint origin(0, 0), half(10.5f, 0), one(11, 0), still(0, 0);
         return std::vector<float>{float(a.BoundsTouching(&origin, &a, &half, &still, 1)),
                                   float(a.BoundsTouching(&origin, &a, &one, &still, 1))};
     },
     {1, 0}},
    {"IsTouching: squares sharing an edge touch, two units apart they do not",
     [] {
         // Sharing the line x = 10 counts as touching, while a gap of 2 does not.
         const CPolygon2D a = Square(10);
         const CFPoint origin(0, 0), shared(10, 0), apart(12, 0);
         return std::vector<float>{float(a.IsTouching(&origin, &a, &shared)),
                                   float(a.IsTouching(&origin, &a, &apart))};
     },
     {1, 0}},
    {"GetClipRatio crosses at 0.3; parallel overlapping segments give 2",
     [] {
         // Both outputs start at -1, so the parallel call can be seen to leave its ratio
         // unwritten.
         float ratio = -1, untouched = -1;
         // The segment (0,0)-(10,0) meets x = 3 at 3/10 of its length, so the call returns 1 with
         // ratio 0.3.
         const int crossing = GetClipRatio(0, 0, 10, 0, 3, -5, 3, 5, &ratio);
         // Overlapping segments on one line return 2 instead of a crossing.
         const int parallel = GetClipRatio(0, 0, 10, 0, 2, 0, 5, 0, &untouched);
         return std::vector<float>{float(crossing), ratio, float(parallel), untouched};
     },
     {1, 0.3f, 2, -1}},
    {"SolveQuadric: c = (1, 2) gives -1 twice, c = (2, 0) no root",
     [] {
         // Both rows fit x*x + c[1]*x + c[0] = 0. x*x + 2x + 1 has the double root -1, counted
         // once with both slots written, and x*x + 2 has no real root.
         const float twice[2] = {1, 2}, none[2] = {2, 0};
         // Filled with 9 so that written roots show.
         float roots[2] = {9, 9};
         const int n = SolveQuadric(twice, roots);
         return std::vector<float>{float(n), roots[0], roots[1], float(SolveQuadric(none, roots))};
     },
     {1, -1, -1, 0}},
};

// A length mismatch stops the whole test through ASSERT. Each value must match within 1e-5, with
// the row name and value index in the message.
TEST(Polygon2D, EveryNumericExampleHolds) {
    for (const CExample& example : kExamples) {
        const std::vector<float> actual = example.actual();
        ASSERT_EQ(actual.size(), example.expected.size()) << example.name;
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], example.expected[i], 1e-5f) << example.name << ", value " << i;
    }
}

// ---------------------------------------------------------------------------
// Editing

TEST(Polygon2D, AddPointInsertsAfterTheGivenIndexAndUpdatesTheBounds) {
    // The points go (1,1); then (1,1),(3,1); then (1,1),(2,5),(3,1). The second (1,1) after point
    // 0 is refused, and the last one is appended because 7 is past the end. That point equals
    // point 0, closing the outline at 4 points with x from 1 to 3 and y from 1 to 5.
    CPolygon2D polygon;
    EXPECT_TRUE(polygon.AddPoint(1, 1, kAppend));
    EXPECT_TRUE(polygon.AddPoint(3, 1, 0));
    EXPECT_TRUE(polygon.AddPoint(2, 5, 0));             // after point 0
    EXPECT_FALSE(polygon.AddPoint(1, 1, 0));            // equal to the point it would follow
    EXPECT_TRUE(polygon.AddPoint(1, 1, 7));             // past the end appends
    EXPECT_EQ(polygon.GetPoint(1).x, 2.0f);
    EXPECT_EQ(polygon.GetPoint(2).x, 3.0f);
    EXPECT_EQ(polygon.GetNumPoints(), 4u);
    EXPECT_TRUE(polygon.IsClosed());
    EXPECT_EQ(polygon.GetBoundsRect(), CRect(1, 1, 3, 5));
}

TEST(Polygon2D, ConstructionCopyAndAssignment) {
    // (10,0) appears twice in a row: the constructor drops the repeat, leaving 4 corners, and then
    // adds the closing point.
    const CFPoint corners[] = {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}};
    CPolygon2D built(5, corners);                       // the repeat is dropped, then closed
    EXPECT_EQ(built.GetNumPoints(), 5u);
    EXPECT_TRUE(built.IsClosed());
    EXPECT_TRUE(built == Square(10));

    // 0x100 lies outside the shape flags and shows which ways of copying keep it.
    built.OrInFlags(0x100);
    const CPolygon2D copy(built);                       // exact: every flag kept
    EXPECT_EQ(copy.GetFlags(), 0x102u);
    const CPolygon2D rebuilt(&built);                   // from the points: only the shape flags
    EXPECT_EQ(rebuilt.GetFlags(), 2u);
    CPolygon2D assigned;
    assigned = built;
    assigned = assigned;                                // through the build list: safe on itself
    EXPECT_TRUE(assigned == built);
    // Assignment rebuilds from the points like the pointer constructor, so 0x100 is lost and only
    // 2 remains, while the edge lengths are rebuilt.
    EXPECT_EQ(assigned.GetFlags(), 2u);
    EXPECT_EQ(assigned.GetEdge(3).length, 10.0f);
    EXPECT_FALSE(assigned == Open({{0, 0}, {10, 0}}));

    // Clearing resets the bounds to an empty rectangle at 0 and the flags to 0.
    assigned.DeleteAllPoints();
    EXPECT_EQ(assigned.GetNumPoints(), 0u);
    EXPECT_EQ(assigned.GetBoundsRect(), CRect(0, 0, 0, 0));
    EXPECT_EQ(assigned.GetFlags(), 0u);
}

TEST(Polygon2D, NormalsAndTheFlagBits) {
    const CPolygon2D square = Square(10);
    const CFPoint expected[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};   // outwards
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(square.GetNormal(i).x, expected[i].x) << i;
        EXPECT_EQ(square.GetNormal(i).y, expected[i].y) << i;
    }
    // Moving point 1 back onto point 0 leaves a zero-length edge, whose normal must be (0,1) and
    // whose sum of angles is 0.
    CPolygon2D line = Open({{0, 0}, {0, 0.5f}});
    line.SetPoint(1, 0, 0);                             // a zero-length edge
    EXPECT_EQ(line.GetNormal(0).x, 0.0f);
    EXPECT_EQ(line.GetNormal(0).y, 1.0f);
    EXPECT_EQ(line.GetSumOfAngles(), 0.0f);

    // 0x30 sets two bits and ClearFlags drops 0x10. AddPoint then recomputes the shape value 2
    // while 0x20 survives.
    CPolygon2D flags = Square(4);
    flags.SetFlag(0x30, true);
    flags.ClearFlags(0x10);
    flags.AddPoint(2, -1, 0);                           // edits keep the other bits
    EXPECT_EQ(flags.GetFlags(), 0x20u | 2u);
    flags.SetFlag(0x20, false);
    EXPECT_EQ(flags.GetFlags(), 2u);
}

TEST(Polygon2D, OffsetsMoveThePointsAndKeepTheEdges) {
    CPolygon2D square = Square(10);
    // The points move to x 2.5..12.5 and y -1..9. The bounds round left down to 2 and right up to
    // 13, and the normals stay as they were.
    square.Offset(2.5f, -1);
    EXPECT_EQ(square.GetBoundsRect(), CRect(2, -1, 13, 9));
    EXPECT_EQ(square.GetCenter().x, 7.5f);
    EXPECT_EQ(square.GetNormal(1).x, 1.0f);
    EXPECT_TRUE(square.IsClosed());

    square.OffsetPoint(0, 1, 1);                        // the closing point follows
    // After the offset point 0 was (2.5,-1), so both it and its closing copy become (3.5,0).
    EXPECT_EQ(square.GetPoint(4).x, 3.5f);
    const CFPoint d(-1, -1);
    // Point 2 at (12.5,9) moves by (-1,-1) to (11.5,8).
    square.OffsetPoint(2, &d);
    EXPECT_EQ(square.GetPoint(2).x, 11.5f);
    EXPECT_EQ(square.GetPoint(2).y, 8.0f);
}

TEST(Polygon2D, SubdivideReverseAndExpand) {
    CPolygon2D square = Square(10);
    // (10.5,4) lies 0.5 from edge 1, which runs from (10,0) to (10,10). It is inserted as point 2,
    // growing the count from 5 to 6.
    square.SubdivideEdge(10.5f, 4, 1);                  // near edge 1 only
    ASSERT_EQ(square.GetNumPoints(), 6u);
    EXPECT_EQ(square.GetPoint(2).x, 10.5f);
    EXPECT_EQ(square.GetPoint(2).y, 4.0f);
    square.SubdivideEdge(30, 30, 2);                    // near nothing
    EXPECT_EQ(square.GetNumPoints(), 6u);

    CPolygon2D polyline = Open({{0, 0}, {5, 0}, {5, 5}});
    polyline.OrInFlags(0x40);
    // (0,0),(5,0),(5,5) becomes (5,5),(5,0),(0,0), and the 0x40 set before is kept.
    polyline.ReversePointOrder();
    EXPECT_EQ(polyline.GetPoint(0).y, 5.0f);
    EXPECT_EQ(polyline.GetPoint(2).x, 0.0f);
    EXPECT_EQ(polyline.GetFlags() & 0x40, 0x40u);

    // Each corner moves to where its two offset edges meet (to the float precision of the line crossing).
    struct { float distance; float low, high; } cases[] = {
        {1, -1, 11},                                    // grown
        {-2, 2, 8},                                     // shrunk
    };
    // Growing by 1 moves each side out by 1, so the corners go from 0 and 10 to -1 and 11;
    // shrinking by 2 gives 2 and 8. The count and the closure must not change.
    for (const auto& c : cases) {
        CPolygon2D expanded = Square(10);
        expanded.UniformExpand(c.distance);
        ASSERT_EQ(expanded.GetNumPoints(), 5u);
        EXPECT_TRUE(expanded.IsClosed());
        const CFPoint corners[] = {{c.low, c.low}, {c.high, c.low}, {c.high, c.high}, {c.low, c.high}};
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(expanded.GetPoint(i).x, corners[i].x, 1e-5f) << c.distance << " corner " << i;
            EXPECT_NEAR(expanded.GetPoint(i).y, corners[i].y, 1e-5f) << c.distance << " corner " << i;
        }
    }
    CPolygon2D empty;
    // With no points there is nothing to offset, and the polygon stays empty.
    empty.UniformExpand(3);
    EXPECT_EQ(empty.GetNumPoints(), 0u);
}

TEST(Polygon2D, ForceCounterClockwiseWinding) {
    CPolygon2D clockwise = Square(10);
    clockwise.ForceCounterClockwiseWinding();           // already above zero: kept
    EXPECT_NEAR(clockwise.GetSumOfAngles(), kTwoPi, 1e-5f);
    CPolygon2D other = Closed({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
    other.ForceCounterClockwiseWinding();
    EXPECT_NEAR(other.GetSumOfAngles(), kTwoPi, 1e-5f);
    EXPECT_EQ(other.GetFlags(), 2u);
}

// ---------------------------------------------------------------------------
// Queries

TEST(Polygon2D, PointTests) {
    const CPolygon2D square = Square(10);
    // Each row checks plain containment and then containment within the radius of the outline.
    struct { float x, y, radius; bool in, near; } cases[] = {
        {5, 5, 1, true, true},
        {-0.5f, 5, 1, false, true},                     // within the radius of the left edge
        {-1.5f, 5, 1, false, false},
        {12, 12, 2.5f, false, false},                   // inside the grown bounds, beyond the corner's reach
        {10.5f, 10.5f, 1, false, true},
    };
    // (12,12) with radius 2.5 falls within bounds grown by 2.5, yet lies sqrt(8), about 2.83, from
    // the nearest corner (10,10). (10.5,10.5) lies about 0.71 from that corner.
    for (const auto& c : cases) {
        EXPECT_EQ(square.PointInPoly(c.x, c.y), c.in) << c.x << "," << c.y;
        EXPECT_EQ(square.PointInPoly(c.x, c.y, c.radius), c.near) << c.x << "," << c.y;
    }
    // A single point encloses nothing, even at its own position.
    EXPECT_FALSE(Open({{1, 1}}).PointInPoly(1, 1));

    // (10.5,0.5) lies about 0.71 from point 1 at (10,0), within reach 1.
    EXPECT_EQ(square.GetTouchingPointIndex(10.5f, 0.5f, 1), 1);
    EXPECT_EQ(square.GetTouchingPointIndex(0.5f, 0, 1), 0);   // the first, not the closing copy
    // The centre is at least 5 from every point.
    EXPECT_EQ(square.GetTouchingPointIndex(5, 5, 1), -1);
}

TEST(Polygon2D, NearestPointAndLine) {
    const CPolygon2D square = Square(10);
    const CFPoint p(9, 2);
    float d2 = -1;
    // The squared distances from (9,2) to the corners are 85, 5, 65 and 145, so point 1 wins and
    // d2 receives the squared value 5.
    EXPECT_EQ(square.FindClosestPoint(&p, &d2, uint32_t(-1)), 1);
    EXPECT_EQ(d2, 5.0f);
    // Passing 1 leaves point 1 out, so point 2 at 65 beats point 0 at 85. A null distance pointer
    // is accepted.
    EXPECT_EQ(square.FindClosestPoint(&p, nullptr, 1), 2);
    const CFPoint far(20000, 0);
    d2 = -1;
    EXPECT_EQ(square.FindClosestPoint(&far, &d2, uint32_t(-1)), -1);   // beyond 10^8 squared
    // Without a winner the distance output keeps its -1.
    EXPECT_EQ(d2, -1.0f);

    float distance = -1, along = -1;
    // Edge 1, at x = 10, is 1 from (9,2), and the point projects 2 along it from (10,0). Edge 0 is
    // 2 away and the others lie beyond 3.
    EXPECT_EQ(square.FindClosestLine(&p, 3, &distance, uint32_t(-1), &along), 1);
    EXPECT_EQ(distance, 1.0f);
    EXPECT_EQ(along, 2.0f);
    EXPECT_EQ(square.FindClosestLine(&p, 3, &distance, 1, &along), 0);    // edge 0 only
    // On edge 0, from (0,0) to (10,0), (9,2) is 2 away and projects 9 along it.
    EXPECT_EQ(distance, 2.0f);
    EXPECT_EQ(along, 9.0f);
    along = -1;
    // No edge lies within 0.5 of (9,2), and a null distance pointer is accepted.
    EXPECT_EQ(square.FindClosestLine(&p, 0.5f, nullptr, uint32_t(-1), &along), -1);
    EXPECT_EQ(along, 0.0f);                             // written even without a winner

    float outline = -1, edge = -1;
    const CFPoint bottom(4, 10.5f);
    // (4,10.5) is 0.5 from edge 2, within 1.
    EXPECT_TRUE(square.FindDistanceToPointFromStart(&bottom, 1, &outline, &edge));
    EXPECT_EQ(outline, 26.0f);                          // 10 + 10 along, 6 into edge 2
    EXPECT_EQ(edge, 6.0f);
    // (20000,0) lies beyond 1 from every edge, and a null edge output is accepted.
    EXPECT_FALSE(square.FindDistanceToPointFromStart(&far, 1, &outline, nullptr));
}

TEST(Polygon2D, LengthsAndPlacedBounds) {
    const CPolygon2D rectangle = Closed({{0, 0}, {6, 0}, {6, 4}, {0, 4}});
    // The full outline is 6 + 4 + 6 + 4 = 20. Starting at edge 2, only edges 2 and 3 count: 6 + 4
    // = 10.
    EXPECT_EQ(rectangle.GetCircumference(0), 20.0f);
    EXPECT_EQ(rectangle.GetCircumference(2), 10.0f);
    EXPECT_EQ(rectangle.GetSideLength(1), 4.0f);
    EXPECT_EQ(rectangle.GetAverageRadius(), 2.5f);
    CFPoint on;
    // 1 unit along edge 1 from (6,0) gives (6,1).
    rectangle.GetPointOnLine(1, 1, &on);
    EXPECT_EQ(on.x, 6.0f);
    EXPECT_EQ(on.y, 1.0f);
    CFPoint centre;
    EXPECT_TRUE(rectangle.GetCenterPoint(&centre));
    EXPECT_EQ(centre.y, 2.0f);

    // Each side is rounded by itself, with halves going away from zero. x 10.5 and 16.5 give 11
    // and 17, and y -2.5 and 1.5 give -3 and 2. -0.4, 5.6, 0.4 and 4.4 give 0, 6, 0 and 4.
    struct { CFPoint position; CRect bounds; } cases[] = {
        {{10.5f, -2.5f}, CRect(11, -3, 17, 2)},         // halves away from zero
        {{-0.4f, 0.4f}, CRect(0, 0, 6, 4)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rectangle.GetBounds(c.position), c.bounds) << c.position.x;
}

// Points set past any screen (a brick style's damaged outline) leave bounds
// whose width, height and average radius are still whole, sensible numbers.
TEST(Polygon2D, BoundsOfPointsBeyondAnyScreenStayMeasurable) {
    // 3.0e9 is beyond an int's range, and the bounds clamp each coordinate to plus or minus 1 <<
    // 28.
    const float kFar = 3.0e9f;
    // In the last row both points clamp to 1 << 28, yet the bounds still get one unit of width and
    // height, like the vertical line in the table.
    struct { std::vector<CFPoint> points; CRect bounds; } cases[] = {
        {{{-20, 0}, {kFar, 0}, {kFar, 4}}, CRect(-20, 0, 1 << 28, 4)},
        {{{-kFar, -kFar}, {kFar, kFar}, {0, 1}}, CRect(-(1 << 28), -(1 << 28), 1 << 28, 1 << 28)},
        {{{kFar, kFar}, {kFar, kFar + 1e3f}}, CRect(1 << 28, 1 << 28, (1 << 28) + 1, (1 << 28) + 1)},
    };
    for (const auto& c : cases) {
        CPolygon2D polygon;
        for (const CFPoint& p : c.points)
            polygon.AddPoint(p.x, p.y, kAppend);
        // Width, height and average radius must stay above zero, so the clamped bounds can still
        // be measured.
        EXPECT_EQ(polygon.GetBoundsRect(), c.bounds);
        EXPECT_GT(polygon.GetBoundsRect().Width(), 0);
        EXPECT_GT(polygon.GetBoundsRect().Height(), 0);
        EXPECT_GT(polygon.GetAverageRadius(), 0.0f);
    }
}

TEST(Polygon2D, CircleCrossingNearestTheStartingAngle) {
    // A square around the origin, crossed by a circle of radius 5 at eight angles.
    const CPolygon2D square = Closed({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
    const CFPoint origin(0, 0);
    const float crossing = acosf(0.8f);                 // the crossing on the right edge below the x axis
    // The circle of radius 5 meets x = 4 at y = ±3, at the angles acos(0.8), about 0.644, and 2π
    // minus that.
    struct { float start; float limit; CPolygon2D::CRotationDirectionFilter filter; bool found; float angle; } cases[] = {
        {0, 7, CPolygon2D::kEitherDirection, true, crossing},   // the tie is won by the later crossing
        {0.2f, 7, CPolygon2D::kEitherDirection, true, crossing},
        {6.2f, 7, CPolygon2D::kEitherDirection, true, kTwoPi - crossing},
        {0, 7, CPolygon2D::kIncreasingAngle, true, crossing},
        {0, 7, CPolygon2D::kDecreasingAngle, true, kTwoPi - crossing},
        {0, 0.1f, CPolygon2D::kEitherDirection, false, 0},      // nothing within the limit
    };
    for (const auto& c : cases) {
        // The angle output is primed with start + limit before the call, and the rows with limit
        // 0.1 expect no crossing.
        float angle = c.start + c.limit;
        CFPoint point(0, 0);
        EXPECT_EQ(square.FindCircleIntersectionNearestToStartingAngle(origin, 5, c.start, &point, &angle, c.filter),
                  c.found) << c.start << " filter " << c.filter;
        // The point found must lie on the circle at the angle found.
        if (c.found) {
            EXPECT_NEAR(angle, c.angle, 1e-5f) << c.start << " filter " << c.filter;
            EXPECT_NEAR(point.x, 5 * cosf(c.angle), 1e-4f);
            EXPECT_NEAR(point.y, 5 * sinf(c.angle), 1e-4f);
        }
    }
    // A circle at (100,100) misses the square, so the angle keeps its 1, and a null point is
    // accepted.
    float angle = 1;
    const CFPoint away(100, 100);
    EXPECT_FALSE(square.FindCircleIntersectionNearestToStartingAngle(away, 5, 0, nullptr, &angle,
                                                                     CPolygon2D::kEitherDirection));
    EXPECT_EQ(angle, 1.0f);

    // Distances go from a to b. Either direction takes the shorter way, so 6 to 0.5 is 0.5 + 2π -
    // 6 ≈ 0.783. Increasing goes up from a, so 0.5 to 0 costs 2π - 0.5, and equal angles give a
    // full 2π instead of 0.
    struct { float a, b; CPolygon2D::CRotationDirectionFilter filter; float distance; } distances[] = {
        {0.5f, 0, CPolygon2D::kEitherDirection, 0.5f},
        {6, 0.5f, CPolygon2D::kEitherDirection, 0.78318548f},   // wrapped the short way
        {0, 0.5f, CPolygon2D::kIncreasingAngle, 0.5f},
        {0.5f, 0, CPolygon2D::kIncreasingAngle, kTwoPi - 0.5f},
        {0.5f, 0, CPolygon2D::kDecreasingAngle, 0.5f},
        {1, 1, CPolygon2D::kIncreasingAngle, kTwoPi},
    };
    for (const auto& d : distances)
        EXPECT_NEAR(CPolygon2D::GetAngularDistanceForDirection(d.a, d.b, d.filter), d.distance, 1e-5f)
            << d.a << " " << d.b << " filter " << d.filter;
}

// ---------------------------------------------------------------------------
// The POLY2D record

TEST(Polygon2D, Poly2DRoundTripAndRefusals) {
    CPolygon2D polygon;
    polygon.AddPoint(-1.25f, 2, kAppend);
    polygon.AddPoint(7, 8.5f, kAppend);
    const std::string bytes = Saved(polygon);
    // Two points make 28 bytes: 12 of header and 8 per point.
    ASSERT_EQ(bytes.size(), 28u);
    // The tag is POLY2D, then a zero byte, then version 7 at byte 7.
    EXPECT_EQ(bytes.substr(0, 8), std::string("POLY2D\0\7", 8));
    EXPECT_EQ(Saved(CPolygon2D()).size(), 12u);

    CPolygon2D back;
    // The loaded copy must match in points, bounds and rebuilt edge lengths.
    ASSERT_TRUE(LoadFrom(bytes, &back));
    EXPECT_TRUE(back == polygon);
    EXPECT_EQ(back.GetBoundsRect(), polygon.GetBoundsRect());
    EXPECT_EQ(back.GetEdge(0).length, polygon.GetEdge(0).length);

    std::string wrongVersion = bytes;
    wrongVersion[7] = 6;
    std::string wrongTag = bytes;
    wrongTag[0] = 'X';
    std::string tooMany = bytes;
    // Bytes 8 and 9 hold the count low byte first: 0x2D + 1 * 256 = 301, one more than AddPoint
    // accepts.
    tooMany[8] = char(0x2D);                            // 301 points: more than a polygon holds
    tooMany[9] = 1;
    // Cut at 20 bytes, the second point is missing; cut at 11, the count is incomplete. Then come
    // the wrong version, the wrong tag, too many points and an empty record.
    const std::string damaged[] = {bytes.substr(0, 20), bytes.substr(0, 11), wrongVersion, wrongTag, tooMany,
                                   std::string()};
    for (const std::string& d : damaged) {
        CPolygon2D target;
        // One point is added first, so every refusal is seen to empty the target.
        target.AddPoint(5, 5, kAppend);
        EXPECT_FALSE(LoadFrom(d, &target)) << d.size();
        EXPECT_EQ(target.GetNumPoints(), 0u);
    }
}

}  // namespace
