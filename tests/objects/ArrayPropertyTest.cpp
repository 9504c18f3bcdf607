#include <gtest/gtest.h>

#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "TestClasses.h"
#include "foundation/FileBuf.h"
#include "foundation/Platform.h"
#include "foundation/VirtualArray.h"
#include "objects/ArrayProperty.h"
#include "objects/NetworkMessageStream.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectReference.h"
#include "objects/ObjectStream.h"

namespace {

const char* const kSeasonNames[] = {"Spring", "Summer", "Autumn", "Winter", nullptr};

CVirtualArray* Seasons() {
    static CStaticContentsList list(kSeasonNames);
    return &list;
}

}  // namespace

// Three value arrays: one with a capacity member from the pools, one plain,
// and a table with one value per season.
class CTestArrayOwner : public CObject {
    DECLARE_CLASS_INFO(CTestArrayOwner)
public:
    CTestArrayOwner()               { InitProperties(); }
    ~CTestArrayOwner() override     { FreeProperties(); }

    unsigned int    m_Count = 0;
    unsigned int    m_Capacity = 0;
    int32_t*        m_pValues = nullptr;
    unsigned int    m_PlainCount = 0;
    int32_t*        m_pPlain = nullptr;
    unsigned int    m_TableCount = 0;
    int32_t*        m_pTable = nullptr;
};

// Shapes held by value, without a capacity member.
class CTestShelf : public CObject {
    DECLARE_CLASS_INFO(CTestShelf)
public:
    CTestShelf()                    { InitProperties(); }
    ~CTestShelf() override          { FreeProperties(); }

    unsigned int    m_Count = 0;
    CTestShape*     m_pShapes = nullptr;
};

DEFINE_CLASS_INFO(CTestArrayOwner, CObject, 1.0f, false)
void CTestArrayOwner::AddProperties() {
    AddProperty2(new CPropertyArrayProperty("Values", offsetof(CTestArrayOwner, m_Count), sizeof(unsigned int), nullptr,
                                            offsetof(CTestArrayOwner, m_Capacity), sizeof(unsigned int), nullptr,
                                            offsetof(CTestArrayOwner, m_pValues), sizeof(int32_t*), nullptr,
                                            offsetof(CTestArrayOwner, m_Count), 3 * 8, nullptr, "m_Values", true,
                                            new CTestCountingProperty("Value", 0, 5), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CPropertyArrayProperty("Plain", offsetof(CTestArrayOwner, m_PlainCount), sizeof(unsigned int),
                                            nullptr, offsetof(CTestArrayOwner, m_pPlain), sizeof(int32_t*), nullptr,
                                            new CTestCountingProperty("Item", 0, 0), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CPropertyArrayProperty("Table", offsetof(CTestArrayOwner, m_TableCount), sizeof(unsigned int),
                                            nullptr, offsetof(CTestArrayOwner, m_pTable), sizeof(int32_t*), nullptr,
                                            new CTestCountingProperty("Day", 0, 1), CProperty::kEditable, Seasons()),
                 __FILE__, __LINE__);
}

// A link to another object of the same file, held by value in an array.
class CTestLink : public CObject {
    DECLARE_CLASS_INFO(CTestLink)
public:
    CTestLink()                     { InitProperties(); }
    ~CTestLink() override           { FreeProperties(); }

    CObject*        m_pTarget = nullptr;
};

// Links held by value without a capacity member (every added link moves the
// array), followed in the file by the shapes they point at.
class CTestChain : public CObject {
    DECLARE_CLASS_INFO(CTestChain)
public:
    static constexpr int kShapes = 3;

    CTestChain()                    { InitProperties(); }
    ~CTestChain() override          { FreeProperties(); }
    bool GetShouldEnableReferencesWhenSaving() const override { return true; }

    unsigned int    m_Count = 0;
    CTestLink*      m_pLinks = nullptr;
    CTestShape*     m_pShapes[kShapes] = {};
};

DEFINE_CLASS_INFO(CTestLink, CObject, 1.0f, false)
void CTestLink::AddProperties() {
    AddProperty2(new CPObjectReferenceProperty("Target", offsetof(CTestLink, m_pTarget), sizeof(CObject*), nullptr,
                                               nullptr, CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CTestChain, CObject, 1.0f, false)
void CTestChain::AddProperties() {
    AddProperty2(new CObjectArrayProperty("Links", offsetof(CTestChain, m_Count), sizeof(unsigned int), nullptr,
                                          offsetof(CTestChain, m_pLinks), sizeof(CTestLink*), nullptr,
                                          CTestLink::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
    const char* names[kShapes] = { "Shape 1", "Shape 2", "Shape 3" };
    for (int i = 0; i < kShapes; ++i)
        AddProperty2(new CPObjectProperty(names[i], unsigned(offsetof(CTestChain, m_pShapes) + i * sizeof(void*)),
                                          sizeof(CTestShape*), nullptr, CTestShape::SGetClassInfo(),
                                          CProperty::kEditable, nullptr, nullptr),
                     __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CTestShelf, CObject, 1.0f, false)
void CTestShelf::AddProperties() {
    AddProperty2(new CObjectArrayProperty("Shapes", offsetof(CTestShelf, m_Count), sizeof(unsigned int), nullptr,
                                          offsetof(CTestShelf, m_pShapes), sizeof(CTestShape*), nullptr,
                                          CTestShape::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

namespace {

const CPropertyArrayProperty* ArrayNamed(const char* name) {
    return static_cast<const CPropertyArrayProperty*>(CTestArrayOwner::SGetClassInfo()->FindProperty(name));
}

const CPropertyArrayProperty* Values() { return ArrayNamed("Values"); }

CInstanceData* Data(CObject& object) { return InstanceDataOf(&object); }

void SetValues(CTestArrayOwner& owner, std::vector<int32_t> values) {
    Values()->SetCount(Data(owner), 0);
    Values()->SetCount(Data(owner), uint32_t(values.size()), kArrayAbsent, true);
    for (size_t i = 0; i < values.size(); ++i)
        owner.m_pValues[i] = values[i];
}

std::vector<int32_t> GetValues(const CTestArrayOwner& owner) {
    return std::vector<int32_t>(owner.m_pValues, owner.m_pValues + owner.m_Count);
}

std::string Written(const CObject& object) {
    CObjectStream stream;
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOff);
    object.WriteAscii(&stream, true);
    stream.Flush();
    std::string text(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    stream.Read(&text[0], uint32_t(text.size()));
    return text;
}

bool ReadText(CObject& object, const std::string& text) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CObjectStream stream;
    stream.Open(buffer, kFileRead, CObjectStream::kReferencesOff);
    return object.ReadAscii(&stream);
}

// A stream reading exactly these bytes, so the sanitizer sees any read past them.
void OpenBytes(CObjectStream& stream, const std::vector<unsigned char>& bytes) {
    unsigned char* block = new unsigned char[bytes.size() + 1];
    if (!bytes.empty())
        memcpy(block, bytes.data(), bytes.size());
    stream.Open(new CMemFileBuf(block, uint32_t(bytes.size()), true), kFileRead);
}

}  // namespace

TEST(PropertyArray, CapacityGrowsDoubleAndShrinksOnlyWhenFarTooLarge) {
    struct Case {
        uint32_t count, to, capacity;
    } const cases[] = {
        {5, 6, 12},         // past the capacity: twice the new count
        {100, 4, 4},        // below a sixteenth of a capacity over 20: n + n / 16
        {100, 10, 100},     // not that far below: kept
        {20, 0, 20},        // a capacity of 20 or less never shrinks
        {20, 1, 20},
        {21, 1, 21},        // 1 is not below 21 / 16
        {21, 0, 0},
    };
    for (const Case& c : cases) {
        CTestArrayOwner owner;
        std::vector<int32_t> values(c.count);
        for (uint32_t i = 0; i < c.count; ++i)
            values[i] = int32_t(i * 3);
        SetValues(owner, values);
        ASSERT_EQ(owner.m_Capacity, c.count);
        Values()->SetCount(Data(owner), c.to);
        EXPECT_EQ(owner.m_Capacity, c.capacity) << c.count << " to " << c.to;
        ASSERT_EQ(owner.m_Count, c.to);
        for (uint32_t i = 0; i < c.to; ++i)
            EXPECT_EQ(owner.m_pValues[i], i < c.count ? int32_t(i * 3) : 5) << i;
    }
}

// Without a capacity member the storage holds the count up to a power of two,
// so appending one element at a time moves the elements only when the count
// passes one: a long list read item by item costs linear time, not quadratic.
TEST(PropertyArray, AppendingWithoutCapacityMemberMovesOnlyAtPowersOfTwo) {
    const CPropertyArrayProperty* plain = ArrayNamed("Plain");
    CTestArrayOwner owner;
    const uint32_t kItems = 1000;
    uint32_t moves = 0;
    const int32_t* storage = nullptr;
    for (uint32_t i = 0; i < kItems; ++i) {
        *reinterpret_cast<int32_t*>(plain->AddItem(Data(owner))) = int32_t(i * 7);
        if (owner.m_pPlain != storage)
            ++moves;
        storage = owner.m_pPlain;
        ASSERT_EQ(plain->GetCapacity(Data(owner)) & (plain->GetCapacity(Data(owner)) - 1), 0u) << i;
        ASSERT_GE(plain->GetCapacity(Data(owner)), i + 1);
    }
    EXPECT_EQ(moves, 11u);                              // 1, 2, 4, ... 1024
    ASSERT_EQ(owner.m_PlainCount, kItems);
    for (uint32_t i = 0; i < kItems; ++i)
        ASSERT_EQ(owner.m_pPlain[i], int32_t(i * 7)) << i;

    // Removing keeps the rest in order; the storage follows the count down.
    plain->RemoveItem(Data(owner), 0);
    plain->SetCount(Data(owner), 3);
    ASSERT_EQ(owner.m_PlainCount, 3u);
    EXPECT_EQ(plain->GetCapacity(Data(owner)), 4u);
    EXPECT_EQ(owner.m_pPlain[0], 7);
    EXPECT_EQ(owner.m_pPlain[2], 21);

    // Written and read again as text, the count is what was kept.
    CTestArrayOwner copy;
    ASSERT_TRUE(ReadText(copy, Written(owner)));
    ASSERT_EQ(copy.m_PlainCount, 3u);
    EXPECT_EQ(copy.m_pPlain[2], 21);
}

TEST(PropertyArray, InsertAndRemoveShiftTheOthers) {
    for (bool spare : {false, true}) {              // moved in place, and into new storage
        CTestArrayOwner owner;
        SetValues(owner, {10, 11, 12});
        if (spare) {
            Values()->SetCount(Data(owner), 8);
            Values()->SetCount(Data(owner), 3);
        }
        Values()->SetCount(Data(owner), 4, 1);
        EXPECT_EQ(GetValues(owner), (std::vector<int32_t>{10, 5, 11, 12})) << spare;
        Values()->RemoveItem(Data(owner), 0);
        EXPECT_EQ(GetValues(owner), (std::vector<int32_t>{5, 11, 12})) << spare;
    }
}

TEST(PropertyArray, TextWritesItemCountOnlyAboveOneAndReadsBack) {
    CTestArrayOwner owner;
    owner.ResetToDefault();
    SetValues(owner, {42});
    std::string text = Written(owner);
    EXPECT_NE(text.find("Values=Array\r\n\t{\r\n\t\tValue=42\r\n\t}\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Item Count"), std::string::npos);

    SetValues(owner, {1, 2, 3});
    text = Written(owner);
    EXPECT_NE(text.find("\t\tItem Count=3\r\n\t\tValue=1\r\n\t\tValue=2\r\n\t\tValue=3\r\n"), std::string::npos) << text;
    CTestArrayOwner copy;
    ASSERT_TRUE(ReadText(copy, text));
    EXPECT_EQ(GetValues(copy), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(copy.m_TableCount, 4u);                           // one per season, all defaults
}

TEST(PropertyArray, ElementsWithoutHeaderStandAmongTheOwnersLines) {
    CPropertyArrayProperty* plain = const_cast<CPropertyArrayProperty*>(ArrayNamed("Plain"));
    plain->SetWriteArrayHeaderAndFooter(false);
    CTestArrayOwner owner;
    owner.ResetToDefault();
    plain->SetCount(Data(owner), 2);
    owner.m_pPlain[0] = 7;
    owner.m_pPlain[1] = 8;
    const std::string text = Written(owner);
    plain->SetWriteArrayHeaderAndFooter(true);
    EXPECT_NE(text.find("\tItem Count=2\r\n\tItem=7\r\n\tItem=8\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Plain="), std::string::npos);
    CTestArrayOwner copy;
    ASSERT_TRUE(ReadText(copy, "CTestArrayOwner\r\n{\r\n\tItem=7\r\n\tItem=8\r\n}\r\n"));
    ASSERT_EQ(copy.m_PlainCount, 2u);
    EXPECT_EQ(copy.m_pPlain[1], 8);
}

TEST(PropertyArray, TableReadsNamedItemsInAnyOrderAndSkipsUnknownOnes) {
    CTestArrayOwner owner;
    ASSERT_TRUE(ReadText(owner, "CTestArrayOwner\r\n{\r\n\tTable=Array\r\n\t{\r\n\t\tWinter=40\r\n\t\tMonsoon=9\r\n"
                                "\t\tSpring=10\r\n\t}\r\n}\r\n"));
    ASSERT_EQ(owner.m_TableCount, 4u);
    EXPECT_EQ(std::vector<int32_t>(owner.m_pTable, owner.m_pTable + 4), (std::vector<int32_t>{10, 1, 1, 40}));
    const std::string text = Written(owner);
    EXPECT_NE(text.find("\t\tSpring=10\r\n\t\tSummer=1\r\n\t\tAutumn=1\r\n\t\tWinter=40\r\n"), std::string::npos) << text;
}

TEST(PropertyArray, LyingCountsAreRefused) {
    // A negative count, and one far beyond the text that follows, change nothing.
    for (const char* count : {"-1", "2000000000"}) {
        CTestArrayOwner owner;
        const std::string text = std::string("CTestArrayOwner\r\n{\r\n\tValues=Array\r\n\t{\r\n\t\tItem Count=") + count +
                                 "\r\n\t\tValue=4\r\n\t}\r\n}\r\n";
        ASSERT_TRUE(ReadText(owner, text));
        EXPECT_EQ(GetValues(owner), (std::vector<int32_t>{4})) << count;
        EXPECT_LT(owner.m_Capacity, 100u);
    }
    // In binary: a count larger than the bytes left fails before anything is allocated.
    CTestArrayOwner owner;
    CObjectStream stream;
    OpenBytes(stream, {0x00, 0x00, 0x00, 0x40, 1, 0, 0, 0});
    EXPECT_FALSE(Values()->ReadBin(Data(owner), &stream));
    EXPECT_EQ(owner.m_Count, 0u);
    EXPECT_EQ(owner.m_Capacity, 0u);
}

TEST(PropertyArray, BinaryRoundTripAllocatesExactlyTheCount) {
    CTestArrayOwner owner;
    SetValues(owner, {1, 2, 3});
    const CPropertyArrayProperty* table = ArrayNamed("Table");
    table->ResetToDefault(Data(owner));
    owner.m_pTable[2] = 33;
    CObjectStream out;
    CMemFileBuf* buffer = new CMemFileBuf;
    out.Open(buffer, kFileWrite | kFileCreate);
    ASSERT_TRUE(Values()->WriteBin(Data(owner), &out));
    ASSERT_TRUE(table->WriteBin(Data(owner), &out));
    const std::vector<unsigned char> bytes(buffer->GetData(), buffer->GetData() + buffer->GetLength());

    CTestArrayOwner copy;
    CObjectStream in;
    OpenBytes(in, bytes);
    ASSERT_TRUE(Values()->ReadBin(Data(copy), &in));
    ASSERT_TRUE(table->ReadBin(Data(copy), &in));
    EXPECT_EQ(GetValues(copy), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(copy.m_Capacity, 3u);
    EXPECT_TRUE(table->IsSame(Data(copy), Data(owner), table));

    // Cut anywhere, the read fails and never reads past the data.
    for (size_t length = 0; length < bytes.size(); ++length) {
        CTestArrayOwner cut;
        CObjectStream part;
        OpenBytes(part, std::vector<unsigned char>(bytes.begin(), bytes.begin() + long(length)));
        const bool first = Values()->ReadBin(Data(cut), &part);
        EXPECT_FALSE(first && table->ReadBin(Data(cut), &part) && !part.GetReadFellShort()) << length;
    }
}

TEST(PropertyArray, DeltasAgainstFivePreviousElements) {
    // The receiver holds the previous state; unchanged elements cost one bit.
    const std::vector<int32_t> previousValues = {1, 2, 3, 4, 5};
    const std::vector<std::vector<int32_t>> sent = {{1, 9, 3}, {1, 2, 3, 8, 5, 6, 7}, {1, 2, 3, 4, 5}};
    for (const std::vector<int32_t>& values : sent) {
        CTestArrayOwner previous, current, receiver;
        SetValues(previous, previousValues);
        SetValues(receiver, previousValues);
        SetValues(current, values);
        CNetworkMessageStream stream;
        Values()->WriteDeltasToNetwork(Data(current), &stream, Data(previous));
        Values()->ReadDeltasFromNetwork(Data(receiver), &stream);
        EXPECT_EQ(GetValues(receiver), values);
        EXPECT_EQ(stream.GetReadPosition(), stream.GetNumBytesWriten());
    }
    // The size shows what travels: count bit, 4-byte count, and per element a
    // bit for those the receiver held plus a 4-byte value for each one changed.
    auto bytesFor = [&](const std::vector<int32_t>& values) {
        CTestArrayOwner previous, current;
        SetValues(previous, previousValues);
        SetValues(current, values);
        CNetworkMessageStream stream;
        Values()->WriteDeltasToNetwork(Data(current), &stream, Data(previous));
        return stream.GetNumBytesWriten();
    };
    // A raw value closes the byte of bits before it, so bits after it start a new byte.
    EXPECT_EQ(bytesFor({1, 2, 3, 4, 5}), 1u);                   // six bits
    EXPECT_EQ(bytesFor({1, 9, 3}), 1u + 4u + 1u + 4u + 1u);
    EXPECT_EQ(bytesFor({1, 2, 3, 8, 5, 6, 7}), 1u + 4u + 1u + 4u + 1u + 4u + 4u);   // 5 and 6: no bits
}

TEST(ObjectArray, ArrayCountTwoFollowedByThreeItemsKeepsTwo) {
    CTestShelf shelf;
    ASSERT_TRUE(ReadText(shelf, "CTestShelf\r\n{\r\n\tShapes=Array\r\n\t{\r\n\t\tArray Count=2\r\n"
                                "\t\tArray Item=CTestShape\r\n\t\t{\r\n\t\t\tColour=1\r\n\t\t}\r\n"
                                "\t\tArray Item=CTestShape\r\n\t\t{\r\n\t\t\tColour=2\r\n\t\t}\r\n"
                                "\t\tArray Item=CTestShape\r\n\t\t{\r\n\t\t\tColour=3\r\n\t\t}\r\n\t}\r\n}\r\n"));
    ASSERT_EQ(shelf.m_Count, 2u);
    EXPECT_EQ(shelf.m_pShapes[0].m_Colour, 1);
    EXPECT_EQ(shelf.m_pShapes[1].m_Colour, 2);

    const std::string text = Written(shelf);
    EXPECT_NE(text.find("\tShapes=Array\r\n\t{\r\n\t\tArray Count=2\r\n\t\tArray Item=CTestShape\r\n\t\t{\r\n"),
              std::string::npos) << text;
    CTestShelf copy;
    ASSERT_TRUE(ReadText(copy, text));
    EXPECT_TRUE(copy.IsSame(&shelf));
}

TEST(ObjectArray, ItemsWithoutCountAppendAndBinaryRefusesALyingCount) {
    CTestShelf shelf;
    ASSERT_TRUE(ReadText(shelf, "CTestShelf\r\n{\r\n\tShapes=Array\r\n\t{\r\n"
                                "\t\tArray Item=CTestShape\r\n\t\t{\r\n\t\t\tColour=4\r\n\t\t}\r\n"
                                "\t\tArray Item=CTestShape\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n"));
    ASSERT_EQ(shelf.m_Count, 2u);
    EXPECT_EQ(shelf.m_pShapes[0].m_Colour, 4);
    EXPECT_EQ(shelf.m_pShapes[1].m_Colour, 7);

    const CObjectArrayProperty* shapes =
        static_cast<const CObjectArrayProperty*>(CTestShelf::SGetClassInfo()->FindProperty("Shapes"));
    shapes->AddItem(Data(shelf), 0)->ResetToDefault();
    shelf.m_pShapes[0].m_Colour = 9;
    EXPECT_EQ(shelf.m_pShapes[1].m_Colour, 4);
    shapes->RemoveItem(Data(shelf), 1);
    ASSERT_EQ(shelf.m_Count, 2u);
    EXPECT_EQ(shelf.m_pShapes[1].m_Colour, 7);

    CObjectStream stream;
    OpenBytes(stream, {0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0});
    EXPECT_FALSE(shapes->ReadBin(Data(shelf), &stream));
}

// Every link names a shape stored later in the file, so its slot waits until
// the stream closes; meanwhile each added link moves the whole array. The
// waiting slots must follow their links, never write into the released block.
TEST(ObjectArrayReferences, LinksReadBeforeTheirTargetsArriveThroughAMovingArray) {
    std::string text = "CTestChain\r\n{\r\n\tObject ID=0x00000001\r\n\tLinks=Array\r\n\t{\r\n";
    const int targets[] = { 4, 2, 3, 4 };
    for (int target : targets) {
        char line[96];
        snprintf(line, sizeof(line), "\t\tTarget=0x%08X (CTestShape) [s]\r\n", target);
        text += std::string("\t\tArray Item=CTestLink\r\n\t\t{\r\n") + "\t" + line + "\t\t}\r\n";
    }
    text += "\t}\r\n";
    for (int i = 0; i < CTestChain::kShapes; ++i) {
        char block[128];
        snprintf(block, sizeof(block), "\tShape %d=CTestShape\r\n\t{\r\n\t\tObject ID=0x%08X\r\n\t}\r\n", i + 1, i + 2);
        text += block;
    }
    text += "}\r\n";

    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CObject* object = CObject::NewAndLoad(buffer, 0, nullptr, true);
    CTestChain* chain = TemplateSafeCast<CTestChain>(object);
    ASSERT_NE(chain, nullptr) << text;
    ASSERT_EQ(chain->m_Count, 4u);
    for (int i = 0; i < CTestChain::kShapes; ++i)
        ASSERT_NE(chain->m_pShapes[i], nullptr) << i;
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(chain->m_pLinks[i].m_pTarget, chain->m_pShapes[targets[i] - 2]) << i;
    delete object;
}


// A reader refused part-way (an unknown class, here or in a nested object)
// leaves nothing behind when the fatal-exit handler carries on: the loader's
// stream, the half-read object and the class line are released by the refusal
// (the leak check at exit sees any that are not), and the name of the file
// being read is back to what it was.
namespace {

std::jmp_buf g_Refused;

[[noreturn]] void JumpBack(int) {
    std::longjmp(g_Refused, 1);
}

// A shape any chain may carry as a dynamic value, so a nested object can be
// refused inside the "Dynamic Properties" block.
void RegisterSpareShape() {
    static CAutoRegisterDynamicProperty s_Register(
        new CPObjectProperty("Test Spare Shape", 0, sizeof(CTestShape*), nullptr, CTestShape::SGetClassInfo(),
                             CProperty::kEditable, nullptr, nullptr),
        CTestChain::SGetClassInfo(), CDynamicPropertyOptions(0), "A shape read inside the dynamic block");
}

} // namespace

namespace {

// The text as a file of 16-bit text: the byte-order mark, then each character's two bytes.
std::string Wide(const std::string& text) {
    std::string wide("\xFF\xFE", 2);
    for (char c : text)
        wide += std::string(1, c) + std::string(1, '\0');
    return wide;
}

}  // namespace

TEST(ObjectFileRefusal, ARefusedReadLeavesNothingBehind) {
    RegisterSpareShape();
    const std::string texts[] = {
        "CNoSuchClassAnywhere" + std::string(300, 'x') + "\n{\n}\n",      // a class line too long for the pool
        "CTestChain\n{\nShape 2=CNoSuchShape\n}\n",
        "CTestChain\n{\nLinks=Array\n{\nItem Count=1\nArray Item=CTestLink\n{\n}\n}\nShape 1=CNoSuchShape\n}\n",
        // a property's value too long for the pool, refused while being set
        "CTestChain\n{\nShape 2=CNoSuchShape" + std::string(600, 'y') + "\n}\n",
        // an array's line too long for the pool, then a block refused inside it
        "CTestChain\n{\nLinks=Array\n{\nArray Item" + std::string(600, ' ') + "\n{\n{\n}\n}\n}\n}\n",
        // a long line, then a dynamic value's object refused inside the dynamic block
        "CTestChain\n{\nDynamic Properties=1\n{\n" + std::string(800, 'z') +
            "\nTest Spare Shape=CNoSuchShape" + std::string(300, 'w') + "\n}\n}\n",
        // 16-bit text, its lines kept apart from 8-bit ones, refused inside a block
        Wide("CTestChain\n{\nLinks=Array\n{\nItem Count=1\nArray Item=CTestLink\n{\n}\n}\nShape 1=CNoSuchShape\n}\n"),
    };
    LastPropertyFileOpened = "Outer.txt";
    for (const std::string& text : texts) {
        for (bool flat : {false, true}) {
            CObject* volatile object = nullptr;
            static CObject* s_pRead = nullptr;              // the loader hands over what it made before reading
            const FatalExitHandler previous = SetFatalExitHandler(JumpBack);
            const bool refused = setjmp(g_Refused) != 0;
            if (!refused) {
                if (flat) {
                    object = CObject::NewFromFlatMemoryBlock(reinterpret_cast<const unsigned char*>(text.data()),
                                                             uint32_t(text.size()));
                } else {
                    CMemFileBuf* buffer = new CMemFileBuf;
                    buffer->Write(text.data(), uint32_t(text.size()));
                    buffer->SeekAbsolute(0);
                    object = CObject::NewAndLoad(buffer, 0, &s_pRead, true);
                }
            }
            SetFatalExitHandler(previous);
            delete s_pRead;
            s_pRead = nullptr;
            EXPECT_TRUE(refused) << text;
            EXPECT_EQ(object, nullptr) << text;
            EXPECT_STREQ(LastPropertyFileOpened.GetCharPtr(), "Outer.txt") << text;
        }
    }
    LastPropertyFileOpened = "Program.EXE";
}

// The binary form names a held object's class by a counted string; one too long
// for the pool and naming no class is refused with the name released.
TEST(ObjectFileRefusal, ARefusedBinaryClassNameLeavesNothingBehind) {
    const std::string name = "CNoSuchShape" + std::string(600, 'v');
    std::vector<unsigned char> bytes(4);
    const uint32_t length = uint32_t(name.size());
    memcpy(bytes.data(), &length, 4);
    bytes.insert(bytes.end(), name.begin(), name.end());
    CTestChain chain;
    CObjectStream stream;
    OpenBytes(stream, bytes);
    const CProperty* shape = CTestChain::SGetClassInfo()->FindProperty("Shape 2");
    ASSERT_NE(shape, nullptr);
    const FatalExitHandler previous = SetFatalExitHandler(JumpBack);
    const bool refused = setjmp(g_Refused) != 0;
    if (!refused)
        shape->ReadBin(InstanceDataOf(&chain), &stream);
    SetFatalExitHandler(previous);
    EXPECT_TRUE(refused);
    EXPECT_EQ(chain.m_pShapes[1], nullptr);
    LastPropertyFileOpened = "Program.EXE";
}
