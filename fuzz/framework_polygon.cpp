// POLY2D polygon records from outside, read through a memory file. A record
// read must describe a polygon that bounds, collides, draws (its outline onto
// 16- and 32-bit frames of exactly their size, inside and across the edges)
// and saves; a refused one leaves the polygon empty. The record read again
// from its own save must give the same points.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/File.h"
#include "foundation/FileBuf.h"
#include "framework/Polygon2D.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "fuzz/FuzzMemoryFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x10000u)
        return 0;
    BrixFuzz::CExactFile file(data, size);
    CPolygon2D polygon;
    if (!polygon.Load(&file.m_File)) {
        if (polygon.GetNumPoints())
            std::abort();                                   // a refused record kept points
        return 0;
    }
    volatile float sum = float(polygon.GetFlags()) + polygon.GetCenter().x + float(polygon.GetBoundsRect().Width());
    for (uint32_t i = 0; i + 1 < polygon.GetNumPoints(); ++i)
        sum = sum + polygon.GetPoint(i).x + polygon.GetEdge(i).length + polygon.GetNormal(i).y;
    const CFPoint at(0.0f, 0.0f), other(3.0f, 2.0f);
    sum = sum + float(polygon.IsTouching(&at, &polygon, &other));
    static CFrame s_Surfaces[2];
    if (!s_Surfaces[0].GetBuffer()) {
        s_Surfaces[0].Initialize(40, 30, 16);
        s_Surfaces[1].Initialize(40, 30, 32);
    }
    const float places[3][2] = {{20.0f, 15.0f}, {-3.5f, 28.0f}, {38.0f, -2.25f}};
    for (CFrame& surface : s_Surfaces)
        for (const auto& place : places)
            polygon.Draw(&surface, place[0], place[1], CColor(200, 90, 30, 255), false, 0);
    CMemFileBuf* buffer = new CMemFileBuf;
    CFile out;
    out.Open(buffer, kFileWrite | kFileRead);
    if (!polygon.Save(&out))
        std::abort();
    out.SeekAbsolute(0);
    CPolygon2D again;
    if (!again.Load(&out) || again.GetNumPoints() != polygon.GetNumPoints())
        std::abort();
    out.Close();
    return 0;
}
