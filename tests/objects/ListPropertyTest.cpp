#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestClasses.h"
#include "foundation/FileBuf.h"
#include "foundation/TypedDynamicList.h"
#include "foundation/LastFileScope.h"
#include "objects/ListProperty.h"
#include "objects/MissingListNames.h"
#include "objects/NetworkMessageStream.h"
#include "objects/ObjectFileArray.h"
#include "objects/ObjectStream.h"

namespace {

void Fill(CDynamicList& list, std::initializer_list<const char*> names) {
    list.RemoveAll();
    for (const char* name : names)
        list.Add(name);
}

CInstanceData* Data(unsigned int* value) { return reinterpret_cast<CInstanceData*>(value); }

// A list property over a plain unsigned int at offset 0.
struct CListFixture {
    CDynamicList  list;
    CListProperty property{"Sound", 0, sizeof(unsigned int), nullptr, &list, CProperty::kEditable, nullptr, nullptr,
                           false};
    unsigned int  value = 0;

    CListFixture()                  { Fill(list, {"Boom", "Zap", "Hum", "Buzz"}); }
    unsigned int  Read(const char* text) { property.SetValueFromAscii(Data(&value), text, nullptr); return value; }
    std::string   Text()            { CJString out; property.GetValueAsAscii(Data(&value), out); return out.GetCharPtr(); }
};

std::vector<unsigned char> Bytes(CMemFileBuf* buffer) {
    return std::vector<unsigned char>(buffer->GetData(), buffer->GetData() + buffer->GetLength());
}

// A stream reading exactly these bytes, so the sanitizer sees any read past them.
void OpenBytes(CObjectStream& stream, const std::vector<unsigned char>& bytes) {
    unsigned char* block = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        memcpy(block, bytes.data(), bytes.size());
    stream.Open(new CMemFileBuf(block, uint32_t(bytes.size()), true), kFileRead);
}

}  // namespace

TEST(ListProperty, ResolvesTextInItsOrder) {
    struct Case {
        const char* text;
        bool        numbers;
        bool        missingDefault;
        bool        add;
        unsigned    expected;
    } const cases[] = {
        {"Zap", false, false, false, 1},
        {"zap", false, false, false, 1},        // names ignore case
        {"", false, false, false, 0},
        {" \t ", false, false, false, 0},
        {"3", true, false, false, 3},           // no item is called "3": the number
        {"0", true, false, false, 0},           // "0" itself, though atoi reads any word as 0
        {"Zap", true, false, false, 1},         // a name wins over a number
        {"Gone", false, true, false, 0},        // missing name: the default item, 0 without a default name
        {"Gone", false, false, true, 4},        // added as a new item
        {"Gone", true, true, true, 4},          // adding comes before numbers and defaults
    };
    for (const Case& c : cases) {
        CListFixture f;
        f.property.m_AcceptNumberAsIndex = c.numbers;
        f.property.m_UseDefaultWhenNameMissing = c.missingDefault;
        f.property.m_AddUnknownNamesToList = c.add;
        f.value = 77;
        EXPECT_EQ(f.Read(c.text), c.expected) << c.text;
    }
    CListFixture added;
    added.property.m_AddUnknownNamesToList = true;
    added.Read("Gone");
    EXPECT_EQ(added.list.GetNumItems(), 5u);
    EXPECT_STREQ(added.list.GetString(4), "Gone");
}

TEST(ListPropertyDeathTest, UnknownNamesAndBadNumbersAreFatal) {
    // A negative number, one past the list, and a word that is no number all
    // fall through to the not-found report naming the file and property.
    for (const char* text : {"-1", "4", "Gone"}) {
        CListFixture f;
        f.property.m_AcceptNumberAsIndex = true;
        EXPECT_EXIT(f.Read(text), testing::ExitedWithCode(255), "Sound") << text;
    }
}

// A reader of a player's own file holds a CMissingListNames: a missing name of
// that file's lines reads as an empty value and is noted once; any other file
// read meanwhile, a name that only begins like the file's, and every read after
// the holder has gone keep the fatal report.
TEST(ListPropertyDeathTest, AHolderSparesMissingNamesOnlyInTheFileItWasMadeFor) {
    CLastFileScope file("Rounds/Mine.BrixelonDR");
    CListFixture f;
    CListProperty withDefault("Sound", 0, sizeof(unsigned int), nullptr, &f.list, CProperty::kEditable, "Hum", nullptr,
                              false);
    {
        CMissingListNames spared;
        const uint32_t before = CMissingListNames::GetTotalDropped();
        f.value = 3;
        EXPECT_EQ(f.Read("Gone"), 0u);                  // empty: the first item
        withDefault.SetValueFromAscii(Data(&f.value), "Gone", nullptr);
        EXPECT_EQ(f.value, 2u);                         // the property's default
        {
            CLastFileScope line("Rounds/Mine.BrixelonDR:Round List:Bricks");
            EXPECT_EQ(f.Read("Lost"), 0u);
        }
        EXPECT_EQ(f.Read("Zap"), 1u);                   // names it has read as ever
        ASSERT_EQ(spared.GetCount(), 2u);               // "Gone" noted once
        EXPECT_STREQ(spared.GetName(0).GetCharPtr(), "\"Gone\"");
        EXPECT_STREQ(spared.Describe().GetCharPtr(), "\"Gone\", \"Lost\"");
        EXPECT_EQ(CMissingListNames::GetTotalDropped(), before + 3);
        for (const char* other : {"Resources/Brick Style Sheets/Red.txt", "Rounds/Mine.BrixelonDR.bak"}) {
            CLastFileScope elsewhere(other);
            EXPECT_EXIT(f.Read("Gone"), testing::ExitedWithCode(255), "Sound") << other;
        }
    }
    EXPECT_EXIT(f.Read("Gone"), testing::ExitedWithCode(255), "Sound");
}

TEST(ListProperty, FilesHoldNamesSoIndicesSurviveAReorderedList) {
    CListFixture f;
    f.Read("Hum");
    ASSERT_EQ(f.value, 2u);
    const std::string text = f.Text();

    CObjectStream out;
    CMemFileBuf* buffer = new CMemFileBuf;
    out.Open(buffer, kFileWrite | kFileCreate);
    ASSERT_TRUE(f.property.WriteBin(Data(&f.value), &out));
    const std::vector<unsigned char> bytes = Bytes(buffer);

    // Items arrive ahead of the one referred to.
    Fill(f.list, {"Alarm", "Bell", "Boom", "Zap", "Hum", "Buzz"});
    EXPECT_EQ(f.Read(text.c_str()), 4u);
    f.value = 0;
    CObjectStream in;
    OpenBytes(in, bytes);
    ASSERT_TRUE(f.property.ReadBin(Data(&f.value), &in));
    EXPECT_EQ(f.value, 4u);
}

TEST(ListProperty, AnIndexPastTheListWritesNothing) {
    CListFixture f;
    f.value = 9;
    EXPECT_EQ(f.Text(), "");
    CObjectStream out;
    CMemFileBuf* buffer = new CMemFileBuf;
    out.Open(buffer, kFileWrite | kFileCreate);
    ASSERT_TRUE(f.property.WriteBin(Data(&f.value), &out));
    EXPECT_EQ(Bytes(buffer), std::vector<unsigned char>(4, 0));     // an empty file string

    f.property.m_FileNameOnly = true;
    Fill(f.list, {"Sounds/Boom", "Sounds\\Zap"});
    f.value = 1;
    EXPECT_EQ(f.Text(), "Zap");
}

TEST(ListProperty, BinaryNamesAreCheckedAgainstTheDataLeft) {
    CListFixture f;
    // An unknown name gives -1; with the add flag it becomes an item.
    std::vector<unsigned char> unknown = {4, 0, 0, 0, 'G', 'o', 'n', 'e'};
    CObjectStream a;
    OpenBytes(a, unknown);
    ASSERT_TRUE(f.property.ReadBin(Data(&f.value), &a));
    EXPECT_EQ(f.value, 0xFFFFFFFFu);

    f.property.m_AddUnknownNamesToList = true;
    CObjectStream b;
    OpenBytes(b, unknown);
    ASSERT_TRUE(f.property.ReadBin(Data(&f.value), &b));
    EXPECT_EQ(f.value, 4u);

    // A name whose length runs past the data, or a cut length, fails and leaves the member alone.
    for (const std::vector<unsigned char>& cut : {std::vector<unsigned char>{0x00, 0x10, 0x00, 0x00, 'Z', 'a', 'p'},
                                                  std::vector<unsigned char>{3, 0}}) {
        f.value = 2;
        CObjectStream c;
        OpenBytes(c, cut);
        EXPECT_FALSE(f.property.ReadBin(Data(&f.value), &c));
        EXPECT_EQ(f.value, 2u);
    }
}

TEST(ListProperty, DefaultNameDrivesResetDefaultTestAndWriting) {
    CListFixture f;
    CListProperty withDefault("Sound", 0, sizeof(unsigned int), nullptr, &f.list, CProperty::kEditable, "Hum", nullptr,
                              false);
    withDefault.ResetToDefault(Data(&f.value));
    EXPECT_EQ(f.value, 2u);
    EXPECT_TRUE(withDefault.GetHasDefaultValue(Data(&f.value)));
    withDefault.SetWriteToAsciiEvenWhenEmpty(false);
    EXPECT_FALSE(withDefault.GetHasAValueThatShouldBeWrittenToAscii(Data(&f.value)));
    f.value = 0;
    EXPECT_FALSE(withDefault.GetHasDefaultValue(Data(&f.value)));
    EXPECT_TRUE(withDefault.GetHasAValueThatShouldBeWrittenToAscii(Data(&f.value)));

    // IsSame compares indices, even where two lists name them differently.
    unsigned int other = 0;
    EXPECT_TRUE(withDefault.IsSame(Data(&f.value), Data(&other), &f.property));
}

TEST(ListPropertyDeathTest, ADefaultMissingFromTheListIsFatal) {
    CListFixture f;
    CListProperty broken("Sound", 0, sizeof(unsigned int), nullptr, &f.list, CProperty::kEditable, "Silence", nullptr,
                         false);
    EXPECT_EXIT(broken.ResetToDefault(Data(&f.value)), testing::ExitedWithCode(255), "built-in default");
}

TEST(ListProperty, DeltasTravelAsListIndices) {
    CListFixture f;
    f.value = 3;
    CNetworkMessageStream stream;
    f.property.WriteDeltasToNetwork(Data(&f.value), &stream, nullptr);
    unsigned int read = 0;
    f.property.ReadDeltasFromNetwork(Data(&read), &stream);
    EXPECT_EQ(read, 3u);
}

namespace {

// A file list that knows the object being read as its item 1, "Zap".
class CTestAutomaticList : public CObjectFileArray {
public:
    const char*   GetString(uint32_t i) const override      { return i < 2 ? (i ? "Zap" : "Boom") : nullptr; }
    CJString      GetJString(uint32_t i) const override     { return CJString(GetString(i)); }
    uint32_t      GetNumItems() const override              { return 2; }
    int           GetObjectIndexForPObject(const CObject*) override { return 1; }
};

}  // namespace

TEST(ListProperty, AValueReadAsZeroFromAFileTakesTheItemNamedLikeTheObject) {
    CListFixture f;
    CTestAutomaticList automatic;
    f.property.SetFileArrayToGetDefaultValueFrom(&automatic);
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate);
    f.property.SetValueFromAscii(Data(&f.value), "", &stream);
    EXPECT_EQ(f.value, 1u);
    f.property.SetValueFromAscii(Data(&f.value), "Hum", &stream);
    EXPECT_EQ(f.value, 2u);                                     // a named value stays
    f.property.SetValueFromAscii(Data(&f.value), "", nullptr);
    EXPECT_EQ(f.value, 0u);                                     // only while reading a file
}

TEST(ClassInfoProperty, ReadsEmptyAsNullAndNamesAsClasses) {
    CClassInfo* value = nullptr;
    CInstanceData* data = reinterpret_cast<CInstanceData*>(&value);
    CPClassInfoProperty property("Kind", 0, sizeof(CClassInfo*), nullptr, CTestShape::SGetClassInfo(),
                                 CProperty::kEditable, CTestCircle::SGetClassInfo());
    property.ResetToDefault(data);
    EXPECT_EQ(value, CTestCircle::SGetClassInfo());
    property.SetValueFromAscii(data, "CTestRing", nullptr);
    EXPECT_EQ(value, CTestRing::SGetClassInfo());
    CJString text;
    property.GetValueAsAscii(data, text);
    EXPECT_STREQ(text.GetCharPtr(), "CTestRing");

    CObjectStream out;
    CMemFileBuf* buffer = new CMemFileBuf;
    out.Open(buffer, kFileWrite | kFileCreate);
    property.WriteBin(data, &out);
    property.SetValueFromAscii(data, "", nullptr);
    EXPECT_EQ(value, nullptr);
    CObjectStream in;
    OpenBytes(in, Bytes(buffer));
    ASSERT_TRUE(property.ReadBin(data, &in));
    EXPECT_EQ(value, CTestRing::SGetClassInfo());

    CObjectStream cut;
    OpenBytes(cut, {40, 0, 0, 0, 'C'});
    EXPECT_FALSE(property.ReadBin(data, &cut));
}

TEST(ClassInfoPropertyDeathTest, AnUnknownClassIsFatal) {
    CClassInfo* value = nullptr;
    CPClassInfoProperty property("Kind", 0, sizeof(CClassInfo*), nullptr, CTestShape::SGetClassInfo(),
                                 CProperty::kEditable, nullptr);
    EXPECT_EXIT(property.SetValueFromAscii(reinterpret_cast<CInstanceData*>(&value), "CNoSuchClass", nullptr),
                testing::ExitedWithCode(255), "CNoSuchClass");
}
