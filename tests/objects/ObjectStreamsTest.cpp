// Objects and their properties on the bit stream, in binary data and in text lines.

#include <gtest/gtest.h>

#include <string>

#include "../foundation/TempFolder.h"
#include "TestClasses.h"
#include "foundation/FileBuf.h"
#include "objects/DynamicProperty.h"
#include "objects/NetworkMessageStream.h"
#include "objects/ObjectStream.h"

namespace {

CProperty* Gloss() {
    static CProperty* s_Gloss = [] {
        // A dynamic property registered once on the CObject root class, so any test object can
        // carry it.
        CProperty* p = new CTestCountingProperty("Test Stream Gloss", 0, 40);
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    return s_Gloss;
}

CProperty* Grip() {
    static CProperty* s_Grip = [] {
        CProperty* p = new CTestCountingProperty("Test Stream Grip", 0, 2);
        // Text written under the old name still finds this property. The text-block test shows the
        // match ignores case.
        p->SetLegacyName("Test Stream Old Grip");
        p->RegisterForUseOn(CObject::SGetClassInfo(), 0);
        return p;
    }();
    return s_Grip;
}

// Reads the int32 stored for the property, or -1 when the object does not carry it, so a test can
// tell "absent" from a stored value.
int32_t ValueOf(const CObject& object, const CProperty* property) {
    const CInstanceData* data = object.FindDynamicProperty(property);
    return data ? *reinterpret_cast<const int32_t*>(data) : -1;
}

// A memory stream holding text, positioned at its start.
void OpenText(CObjectStream& stream, const char* text) {
    // Opened for both writing and reading, so the text written next can be read back after seeking
    // to the start.
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
    stream.WriteString(text);
    stream.SeekAbsolute(0);
}

std::string NextLine(CObjectStream& stream) {
    CJString line;
    // Returns "<end>" when no line is left, so a test can check exactly where reading stopped.
    return stream.ReadLine(&line) ? line.GetCharPtr() : "<end>";
}

TEST(ObjectDeltas, WithoutAPreviousObjectEveryPropertyIsSent) {
    CTestRing ring;
    ring.m_Colour = 1;
    ring.m_Radius = 2;
    ring.m_Segments = 3;
    ring.m_Hole = 4;
    CNetworkMessageStream stream;
    // With no previous object every property is written, and so is the bit telling whether a
    // dynamic-property manager exists.
    ring.WriteDeltasToNetwork(&stream, nullptr);

    CTestRing target;
    target.AddWithDefaultValue(Gloss());
    // The target's Gloss is dropped, because the stream says the sender had no manager.
    target.ReadDeltasFromNetwork(&stream);
    EXPECT_TRUE(target.IsSame(&ring));
    EXPECT_EQ(target.GetDynamicPropertyManager(), nullptr);    // the one bit says there is none
}

TEST(ObjectDeltas, WithAPreviousObjectOnlyChangedPropertiesAreSent) {
    CTestRing previous;
    CTestRing current;
    current.m_Radius = 77;
    CNetworkMessageStream changed;
    current.WriteDeltasToNetwork(&changed, &previous);
    CNetworkMessageStream full;
    current.WriteDeltasToNetwork(&full, nullptr);
    // Only the radius differs, so the delta is smaller than the full write.
    EXPECT_LT(changed.GetNumBytesWriten(), full.GetNumBytesWriten());

    CTestRing target;
    target.m_Colour = 50;
    target.m_Hole = 51;
    target.ReadDeltasFromNetwork(&changed);
    EXPECT_EQ(target.m_Radius, 77);
    EXPECT_EQ(target.m_Colour, 50);                         // unchanged ones are left alone
    EXPECT_EQ(target.m_Hole, 51);

    current.AddWithDefaultValue(Gloss());                   // a manager where there was none
    CNetworkMessageStream withManager;
    current.WriteDeltasToNetwork(&withManager, &previous);
    target.ReadDeltasFromNetwork(&withManager);
    ASSERT_NE(target.GetDynamicPropertyManager(), nullptr);
    EXPECT_EQ(target.GetDynamicPropertyManager()->GetCount(), 0u);    // values themselves never travel
}

TEST(DynamicPropertyStreams, BinaryDataCarriesEveryValueByName) {
    CTestRing ring;
    *reinterpret_cast<int32_t*>(ring.AddWithUninitializedValue(Grip())) = 9;
    *reinterpret_cast<int32_t*>(ring.AddWithUninitializedValue(Gloss())) = 55;
    const CProperty* dynamic = CObject::SGetClassInfo()->GetProperty(0);
    CObjectStream stream;
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
    // The ring's record carries both values by property name. The empty object's record follows,
    // so two reads are checked from one stream.
    EXPECT_TRUE(dynamic->WriteBin(InstanceDataOf(&ring), &stream));
    CTestRing empty;
    EXPECT_TRUE(dynamic->WriteBin(InstanceDataOf(&empty), &stream));

    stream.SeekAbsolute(0);
    CTestRing copy;
    copy.AddWithDefaultValue(Gloss());
    // The copy's default Gloss is replaced, leaving the same values in the same order as the ring.
    EXPECT_TRUE(dynamic->ReadBin(InstanceDataOf(&copy), &stream));
    EXPECT_TRUE(copy.IsSame(&ring));                        // same values, same order
    EXPECT_TRUE(dynamic->ReadBin(InstanceDataOf(&copy), &stream));
    EXPECT_EQ(copy.GetDynamicPropertyManager(), nullptr);

    // An unknown name fails the read and keeps what came before it.
    CObjectStream bad;
    ASSERT_TRUE(bad.Open(new CMemFileBuf, kFileWrite | kFileRead));
    // A hand-built record: a count of 2, then name/value pairs, the second with a name no property
    // has.
    bad << 2u << "Test Stream Grip" << 4 << "No Such Property" << 1;
    bad.SeekAbsolute(0);
    EXPECT_FALSE(dynamic->ReadBin(InstanceDataOf(&copy), &bad));
    // The Grip value read before the unknown name is kept.
    EXPECT_EQ(ValueOf(copy, Grip()), 4);
    EXPECT_EQ(copy.GetDynamicPropertyManager()->GetCount(), 1u);
}

TEST(DynamicPropertyStreams, TextBlockIsReadUpToItsClosingBrace) {
    Gloss();
    Grip();
    const CProperty* dynamic = CObject::SGetClassInfo()->GetProperty(0);
    CObjectStream stream;
    OpenText(stream,
             "{\r\n"
             "\tTest Stream Gloss=41\r\n"
             "\tno equals sign here\r\n"
             "\r\n"
             "\tUnknown Thing=CTestShape\r\n"
             "\t{\r\n"
             "\t\tColour=1\r\n"
             "\t}\r\n"
             "\ttest stream old grip=8\r\n"
             "}\r\n"
             "After=1\r\n");
    CTestRing ring;
    // With the value "3", the brace block that follows is read. The value "0" below reads no
    // block.
    dynamic->SetValueFromAscii(InstanceDataOf(&ring), "3", &stream);
    EXPECT_EQ(ValueOf(ring, Gloss()), 41);
    EXPECT_EQ(ValueOf(ring, Grip()), 8);                    // found by its legacy name
    // The Colour=1 line belonged to the unknown nested block, so the ring keeps its colour of 7.
    EXPECT_EQ(ring.m_Colour, 7);                            // the unknown block was skipped, not read
    EXPECT_EQ(NextLine(stream), "After=1");

    CObjectStream zero;
    OpenText(zero, "Next=1\r\n");
    dynamic->SetValueFromAscii(InstanceDataOf(&ring), "0", &zero);
    EXPECT_EQ(ring.GetDynamicPropertyManager(), nullptr);
    EXPECT_EQ(NextLine(zero), "Next=1");                    // no block is read
}

TEST(DynamicPropertyStreams, UnknownNamesAreSkippedWithTheirNestedBlock) {
    struct Case { const char* name; const char* value; const char* text; const char* next; int32_t gloss; };
    // Cases: an unknown name whose value names a class has its nested block skipped, even with an
    // inner pair of braces or a blank line first. An unknown name with value "1" consumes no line.
    // Gloss=12 is stored. Gloss=0 leaves the ring without the property, so ValueOf gives -1.
    const Case cases[] = {
        {"Gone", "CTestShape", "\tCTestShape\r\n\t{\r\n\t\t{\r\n\t\t}\r\n\t}\r\nNext=1\r\n", "Next=1", -1},
        {"Gone", "1",          "Next=1\r\n",                                              "Next=1", -1},
        {"Gone", "CTestShape", "\r\n\t{\r\n\t}\r\nNext=1\r\n",                            "Next=1", -1},
        {"Test Stream Gloss", "12", "Next=1\r\n",                                         "Next=1", 12},
        {"Test Stream Gloss", "0",  "Next=1\r\n",                                         "Next=1", -1},
    };
    Gloss();
    for (const Case& c : cases) {
        CObjectStream stream;
        OpenText(stream, c.text);
        CTestRing ring;
        // May consume the block on the lines after the name/value pair. NextLine then shows where
        // reading stopped.
        ring.ReadCustomPropertyAscii(c.name, c.value, &stream);
        EXPECT_EQ(NextLine(stream), c.next) << c.name << "=" << c.value;
        EXPECT_EQ(ValueOf(ring, Gloss()), c.gloss) << c.name << "=" << c.value;
    }
}

TEST(PropertyText, ALineIsTheNameEqualsAndTheValue) {
    CTestRing ring;
    CObjectStream stream;
    ASSERT_TRUE(stream.Open(new CMemFileBuf, kFileWrite | kFileRead));
    const CProperty* colour = CTestRing::SGetClassInfo()->FindProperty("Colour");
    // The name with "=" and then the value together make one line; the ring's colour is 7.
    colour->WriteAsciiNameEquals(InstanceDataOf(&ring), &stream);
    colour->WriteAscii(InstanceDataOf(&ring), &stream);
    stream.SeekAbsolute(0);
    EXPECT_EQ(NextLine(stream), "Colour=7");
}

class ClassReportTest : public TempFolderTest {};

TEST_F(ClassReportTest, ClassListFileHoldsTheReportLines) {
    // Writes "Class List.txt" into the test's temporary folder. The file must hold exactly the
    // report text.
    GetClassInfoList().GenerateReport();
    CFile file;
    ASSERT_TRUE(file.Open("Class List.txt", kFileRead | kFileNativePath));
    const std::string expected = GetClassInfoList().GetReportText().GetCharPtr();
    // The buffer is sized to the file's length, so the whole file is read into it.
    std::string got(file.GetLength(), '\0');
    file.Read(&got[0], uint32_t(got.size()));
    EXPECT_EQ(got, expected);
}

}  // namespace
