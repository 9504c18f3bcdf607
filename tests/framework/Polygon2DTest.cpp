#include "framework/Polygon2D.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/File.h"
#include "foundation/FileBuf.h"

namespace {

std::string Saved(const CPolygon2D& polygon) {
    CFile file;
    EXPECT_TRUE(file.Open(new CMemFileBuf, kFileWrite | kFileRead));
    EXPECT_TRUE(polygon.Save(&file));
    std::string bytes(file.GetLength(), '\0');
    file.SeekAbsolute(0);
    file.Read(&bytes[0], uint32_t(bytes.size()));
    return bytes;
}

bool LoadFrom(const std::string& bytes, CPolygon2D* polygon) {
    CFile file;
    EXPECT_TRUE(file.Open(new CMemFileBuf, kFileWrite | kFileRead));
    file.Write(bytes.data(), uint32_t(bytes.size()));
    file.SeekAbsolute(0);
    return polygon->Load(&file);
}

TEST(Polygon2D, AddPointRefusesDuplicatesAndThe301st) {
    CPolygon2D polygon;
    EXPECT_TRUE(polygon.AddPoint(1, 1, uint32_t(-1)));
    EXPECT_FALSE(polygon.AddPoint(1, 1, uint32_t(-1)));
    EXPECT_TRUE(polygon.AddPoint(3, 1, 0));
    EXPECT_TRUE(polygon.AddPoint(2, 5, 0));             // inserted after point 0
    EXPECT_EQ(polygon.GetPoint(1).x, 2.0f);
    EXPECT_EQ(polygon.GetPoint(2).x, 3.0f);
    EXPECT_EQ(polygon.GetBoundsRect().left, 1);
    EXPECT_EQ(polygon.GetBoundsRect().bottom, 5);

    CPolygon2D full;
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(full.AddPoint(float(i), 0, uint32_t(-1)));
    EXPECT_FALSE(full.AddPoint(-1, -1, uint32_t(-1)));
    EXPECT_EQ(full.GetNumPoints(), 300u);
}

TEST(Polygon2D, CopyAssignAndDeleteAll) {
    CPolygon2D square;
    const float corners[][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    for (const auto& c : corners)
        square.AddPoint(c[0], c[1], uint32_t(-1));
    EXPECT_EQ(square.GetCenter().x, 5.0f);               // the closing point does not count
    EXPECT_EQ(square.GetEdge(0).normalY, -1.0f);

    CPolygon2D copy;
    copy.Copy(&square);
    EXPECT_TRUE(copy == square);
    CPolygon2D assigned;
    assigned = square;
    assigned = assigned;                                 // through the build list: safe on itself
    EXPECT_TRUE(assigned == square);
    EXPECT_EQ(assigned.GetEdge(3).length, 10.0f);

    copy.DeleteAllPoints();
    EXPECT_EQ(copy.GetNumPoints(), 0u);
    EXPECT_EQ(copy.GetBoundsRect().right, 0);
    EXPECT_EQ(copy.GetCenter().x, 0.0f);
}

TEST(Polygon2D, Poly2DRoundTripAndRefusals) {
    CPolygon2D polygon;
    polygon.AddPoint(-1.25f, 2, uint32_t(-1));
    polygon.AddPoint(7, 8.5f, uint32_t(-1));
    const std::string bytes = Saved(polygon);
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(Saved(CPolygon2D()).size(), 12u);

    CPolygon2D back;
    ASSERT_TRUE(LoadFrom(bytes, &back));
    EXPECT_TRUE(back == polygon);

    std::string wrongVersion = bytes;
    wrongVersion[7] = 6;
    std::string wrongTag = bytes;
    wrongTag[0] = 'X';
    std::string tooMany = bytes;
    tooMany[8] = char(0x2D);                            // 301 points
    tooMany[9] = 1;
    const std::string damaged[] = {bytes.substr(0, 20), bytes.substr(0, 11), wrongVersion, wrongTag, tooMany,
                                   std::string()};
    for (const std::string& d : damaged) {
        CPolygon2D target;
        target.AddPoint(5, 5, uint32_t(-1));
        EXPECT_FALSE(LoadFrom(d, &target)) << d.size();
        EXPECT_EQ(target.GetNumPoints(), 0u);
    }
}

}  // namespace
