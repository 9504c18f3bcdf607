// Polygon points on the clipboard and in object files: a new object and a
// filled one come back unchanged from text and binary object data, and the
// XML export writes one element per value.

#include "framework/PolygonPoints.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/FileBuf.h"
#include "framework/Polygon2D.h"
#include "objects/ClassInfo.h"
#include "objects/ObjectStream.h"

namespace {

// Flushes pending output before measuring, then rewinds and reads back everything written,
// skipping the read when nothing was written.
std::string Contents(CObjectStream& stream) {
    stream.Flush();
    std::string bytes(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    if (!bytes.empty())
        stream.Read(&bytes[0], uint32_t(bytes.size()));
    return bytes;
}

// Copies the bytes into a memory buffer and rewinds it, then opens a read stream over it with
// references off. The caller deletes the stream returned.
CObjectStream* Reading(const std::string& bytes) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(bytes.data(), uint32_t(bytes.size()));
    buffer->SeekAbsolute(0);
    CObjectStream* stream = new CObjectStream;
    stream->Open(buffer, kFileRead, CObjectStream::kReferencesOff);
    return stream;
}

// Written with references off, the way Reading opens it for ReadAscii.
std::string Text(const CPolygonPoints& points) {
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileRead, CObjectStream::kReferencesOff);
    points.WriteAscii(&stream, true);
    return Contents(stream);
}

// Binary and XML are written in the stream's default mode.
std::string Binary(const CPolygonPoints& points) {
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileRead);
    points.WriteBin(&stream);
    return Contents(stream);
}

std::string Xml(const CPolygonPoints& points) {
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileRead);
    points.WriteXML(&stream);
    return Contents(stream);
}

// Coordinates are compared exactly, so each form must give every float back unchanged, and IsSame
// must agree with the field comparison.
void ExpectSame(const CPolygonPoints& a, const CPolygonPoints& b, const char* form) {
    ASSERT_EQ(a.GetNumPoints(), b.GetNumPoints()) << form;
    for (uint32_t i = 0; i < a.GetNumPoints(); ++i) {
        EXPECT_EQ(a.GetX(i), b.GetX(i)) << form << " " << i;
        EXPECT_EQ(a.GetY(i), b.GetY(i)) << form << " " << i;
    }
    EXPECT_EQ(a.GetIsWhole(), b.GetIsWhole()) << form;
    EXPECT_TRUE(a.IsSame(&b)) << form;
}

TEST(PolygonPoints, TheClassIsRegisteredWithItsThreeProperties) {
    // Found by name in the registry, it must be the same info that the static accessor returns.
    CClassInfo* info = GetClassInfoList().Find("CPolygonPoints", nullptr);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info, CPolygonPoints::SGetClassInfo());
    // Its own three follow what every object carries.
    ASSERT_EQ(info->GetPropertyCount(), CObject::SGetClassInfo()->GetPropertyCount() + 3);
    const uint32_t own = info->GetPropertyCount() - 3;
    EXPECT_STREQ(info->GetProperty(own)->GetName(), "Xs");
    EXPECT_STREQ(info->GetProperty(own + 1)->GetName(), "Ys");
    EXPECT_STREQ(info->GetProperty(own + 2)->GetName(), "IsWhole");
    // New builds an instance from the class info, given the file and line, and the test deletes
    // it.
    CObject* made = info->New(__FILE__, __LINE__);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetClassInfo(), info);
    delete made;
}

TEST(PolygonPoints, NewAndFilledObjectsComeBackUnchangedFromTextAndBinary) {
    CPolygonPoints empty;
    EXPECT_EQ(empty.GetNumPoints(), 0u);
    EXPECT_FALSE(empty.GetIsWhole());
    CPolygonPoints filled;
    // A negative, a zero, a large value and fractions such as 0.1 and 123.456 must all come back
    // exactly from the text form.
    const float xs[] = {-3.5f, 0, 1e6f, 0.1f}, ys[] = {2, -7.25f, 0, 123.456f};
    filled.SetPoints(xs, ys, 4);
    filled.SetIsWhole(true);

    for (const CPolygonPoints* original : {&empty, &filled}) {
        CPolygonPoints fromText;
        fromText.SetIsWhole(!original->GetIsWhole());    // every value must come from the file
        CObjectStream* stream = Reading(Text(*original));
        EXPECT_TRUE(fromText.ReadAscii(stream));
        delete stream;
        ExpectSame(*original, fromText, "text");

        CPolygonPoints fromBinary;
        stream = Reading(Binary(*original));
        EXPECT_TRUE(fromBinary.ReadBin(stream));
        delete stream;
        ExpectSame(*original, fromBinary, "binary");
    }
    EXPECT_NE(Text(filled).find("IsWhole"), std::string::npos);
}

TEST(PolygonPoints, TheXmlExportWritesEveryValue) {
    CPolygonPoints points;
    const float xs[] = {1.5f, -2}, ys[] = {3, 4.25f};
    points.SetPoints(xs, ys, 2);
    points.SetIsWhole(true);
    const std::string xml = Xml(points);
    // The export must start with the class element and hold one element per coordinate and one for
    // the flag.
    EXPECT_EQ(xml.find("<CPolygonPoints>"), 0u) << xml;
    for (const char* value : {"<X>1.5", "<X>-2", "<Y>3", "<Y>4.25", "<IsWhole>1</IsWhole>"})
        EXPECT_NE(xml.find(value), std::string::npos) << value << " in " << xml;
}

// The data folder's sample: a whole brick outline, as the polygon editor copies it.
TEST(PolygonPoints, TheSampleOfTheDataFolderIsAWholeBrickOutline) {
    const std::string path = std::string(BRIX_SOURCE_DIR) + "/data/Resources/Brick Outline Points.Object.txt";
    FILE* file = fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr) << path;
    // The sample is read whole in 256-byte chunks and parsed as text.
    std::string text;
    char chunk[256];
    size_t n;
    while ((n = fread(chunk, 1, sizeof(chunk), file)) > 0)
        text.append(chunk, n);
    fclose(file);
    CObjectStream* stream = Reading(text);
    CPolygonPoints points;
    EXPECT_TRUE(points.ReadAscii(stream));
    delete stream;
    // Appending the five points must close the outline, with no flag but the outward winding and
    // with bounds of 64 by 24.
    ASSERT_EQ(points.GetNumPoints(), 5u);
    EXPECT_TRUE(points.GetIsWhole());
    CPolygon2D outline;
    for (uint32_t i = 0; i < points.GetNumPoints(); ++i)
        outline.AddPoint(points.GetX(i), points.GetY(i), uint32_t(-1));
    EXPECT_TRUE(outline.IsClosed());
    EXPECT_EQ(outline.GetFlags(), uint32_t(CPolygon2D::kFlagOutwardWinding));
    EXPECT_EQ(outline.GetBoundsRect(), CRect(0, 0, 64, 24));
}

}  // namespace
