/*
 * Tests the binary form that CObject::WriteBin writes and ReadBin reads through a CObjectStream
 * over in-memory buffers. The test classes each isolate one concern: a record with a member of
 * every property kind, dynamic properties on its base, a class whose class info can be swapped to
 * mimic a changed base, a blob kind with no binary form, and objects that refer to each other.
 * WriteBytes captures a stream's output, and ReadBytes feeds a possibly shortened copy back in a
 * block of exactly that size. Most tests then overwrite one 32-bit field at a known offset and
 * expect the read to be refused. The dynamic property accessors register their property with the
 * base class info on their first call, so registration happens in the order the tests first call
 * them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestClasses.h"
#include "foundation/FileBuf.h"
#include "objects/DynamicProperty.h"
#include "objects/FloatProperty.h"
#include "objects/IntProperty.h"
#include "objects/Object.h"
#include "objects/ObjectReference.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"

// A base with one value, so dynamic properties can be registered above the record.
class CTestBinaryBase : public CObject {
    DECLARE_CLASS_INFO(CTestBinaryBase)
public:
    CTestBinaryBase()               { InitProperties(); }
    ~CTestBinaryBase() override     { FreeProperties(); }

    // The base's only property; dynamic properties registered on this class info are also found on
    // the record, as a later test checks.
    int             m_Base = 0;
};

// One member of every property kind with a binary form, one kept out of
// binary data, and a custom trailer.
class CTestBinaryRecord : public CTestBinaryBase {
    DECLARE_CLASS_INFO(CTestBinaryRecord)
public:
    CTestBinaryRecord()             { InitProperties(); }
    ~CTestBinaryRecord() override   { FreeProperties(); }

    // The trailer follows every property value, so in the record's bytes it is always the last
    // four; the refused-trailer test relies on that position.
    void WriteCustomPropertiesBin(CObjectStream* stream) const override { *stream << m_Custom; }
    // Returning false here makes the whole ReadBin fail, after the properties have already been
    // read.
    bool ReadCustomPropertiesBin(CObjectStream* stream) override {
        unsigned int v = 0;
        *stream >> v;
        m_Custom = v;
        return v != 0xDEADu;        // a class may refuse its own trailer
    }

    int             m_Int = 0;
    int32_t         m_Long = 0;
    unsigned int    m_Uint = 0;
    bool            m_Bool = false;
    // Shared by the two bit properties, with masks 1 and 0x80000000. Fill stores 1, which sets Low
    // Bit (default false) and clears High Bit (default true), so both differ from their defaults.
    unsigned int    m_Flags = 0;
    float           m_Float = 0.0f;
    double          m_Double = 0.0;
    long long       m_LongLong = 0;
    CJString        m_Text;
    // Fill sets this through the Path property's SetValueFromAscii rather than by assigning to the
    // member.
    char*           m_pPath = nullptr;
    int             m_TextOnly = 0;     // not in binary data
    int             m_SaveGameOnly = 0; // only with references on
    unsigned int    m_Custom = 0;       // not a property
};

DEFINE_CLASS_INFO(CTestBinaryBase, CObject, 1.0f, false)
void CTestBinaryBase::AddProperties() {
    AddProperty2(new CIntProperty("Base", offsetof(CTestBinaryBase, m_Base), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
}

// The base and the record both declare 1.0f, yet the refusal test uses the base's GetVersion as a
// wrong value for the record, so the two versions read back must differ.
DEFINE_CLASS_INFO(CTestBinaryRecord, CTestBinaryBase, 1.0f, false)
void CTestBinaryRecord::AddProperties() {
    // The default of 5 is what InitProperties leaves in m_Int, so the refusal tests check m_Int ==
    // 5 to show that nothing was read. Fill's -999 lies inside the -1000..1000 range.
    AddProperty2(new CIntProperty("Int", offsetof(CTestBinaryRecord, m_Int), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 5, nullptr, -1000, 1000), __FILE__, __LINE__);
    // Fill stores INT32_MIN here to carry the extreme negative value through the binary form.
    AddProperty2(new CLongProperty("Long", offsetof(CTestBinaryRecord, m_Long), sizeof(int32_t), (int32_t*)nullptr,
                                   CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CUintProperty("Uint", offsetof(CTestBinaryRecord, m_Uint), sizeof(unsigned), (unsigned*)nullptr,
                                   CProperty::kEditable, 1, nullptr, 0, 0), __FILE__, __LINE__);
    AddProperty2(new CBoolProperty("Bool", offsetof(CTestBinaryRecord, m_Bool), sizeof(bool), (bool*)nullptr,
                                   CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    AddProperty2(new CBitProperty("Low Bit", offsetof(CTestBinaryRecord, m_Flags), sizeof(unsigned), (unsigned*)nullptr,
                                  1, CProperty::kEditable, false, nullptr), __FILE__, __LINE__);
    // The mask is the top bit of the word, and the default is true, the opposite of the Low Bit
    // property.
    AddProperty2(new CBitProperty("High Bit", offsetof(CTestBinaryRecord, m_Flags), sizeof(unsigned), (unsigned*)nullptr,
                                  0x80000000u, CProperty::kEditable, true, nullptr), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<float>("Float", offsetof(CTestBinaryRecord, m_Float), sizeof(float),
                                                   (float*)nullptr, CProperty::kEditable, 0.5f, nullptr, 0.0f, 0.0f,
                                                   0.0f), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<double>("Double", offsetof(CTestBinaryRecord, m_Double), sizeof(double),
                                                    (double*)nullptr, CProperty::kEditable, 0.0, nullptr, 0.0, 0.0,
                                                    0.0), __FILE__, __LINE__);
    AddProperty2(new CTemplateValueProperty<long long, CStringSLongLongConverter>(
                     "Long Long", offsetof(CTestBinaryRecord, m_LongLong), sizeof(long long), (long long*)nullptr,
                     CProperty::kEditable, 0, nullptr, 0, 0, 0), __FILE__, __LINE__);
    // The default is "Untitled"; Fill stores text with a carriage return and a line feed, which
    // must survive the binary form unchanged.
    AddProperty2(new CJStringProperty("Text", offsetof(CTestBinaryRecord, m_Text), sizeof(CJString), (CJString*)nullptr,
                                      CProperty::kEditable, "Untitled", nullptr), __FILE__, __LINE__);
    AddProperty2(new CPStringProperty("Path", offsetof(CTestBinaryRecord, m_pPath), sizeof(char*), (char**)nullptr,
                                      CProperty::kEditable, nullptr, nullptr), __FILE__, __LINE__);
    AddProperty2(new CIntProperty("Text Only", offsetof(CTestBinaryRecord, m_TextOnly), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // These flags keep Text Only out of binary data. The round-trip test shows a read leaves the
    // member untouched.
    GetLastProperty()->SetFileFlags(true, false, true, true);
    AddProperty2(new CIntProperty("Save Game Only", offsetof(CTestBinaryRecord, m_SaveGameOnly), sizeof(int),
                                  (int*)nullptr, CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // With these flags the value is not written when references are off, so a references-off read
    // leaves m_SaveGameOnly as it was (55 and 77 in the round-trip test).
    GetLastProperty()->SetFileFlags(true, true, false, true);
}

namespace {

// Dynamic properties registered on the base before the program runs.
CIntProperty* BonusProperty() {
    // Function-local static, so the lambda runs once, on the first call, and registers the
    // property with the base class info. Every later call returns the same pointer.
    static CIntProperty* s_Property = [] {
        CIntProperty* p = new CIntProperty("Test Binary Bonus", 0, sizeof(int), nullptr, CProperty::kEditable, 0,
                                           nullptr, 0, 0);
        p->RegisterForUseOn(CTestBinaryBase::SGetClassInfo(), 0);
        return p;
    }();
    return s_Property;
}

CJStringProperty* NoteProperty() {
    static CJStringProperty* s_Property = [] {
        CJStringProperty* p = new CJStringProperty("Test Binary Note", 0, sizeof(CJString), (CJString*)nullptr,
                                                   CProperty::kEditable, "", nullptr);
        p->RegisterForUseOn(CTestBinaryBase::SGetClassInfo(), 0);
        return p;
    }();
    return s_Property;
}

CBitProperty* MarkProperty() {
    static CBitProperty* s_Property = [] {
        // A bit property with mask 4, stored as a dynamic value rather than in a member.
        CBitProperty* p = new CBitProperty("Test Binary Mark", 0, sizeof(unsigned), nullptr, 4, CProperty::kEditable,
                                           false, nullptr);
        p->RegisterForUseOn(CTestBinaryBase::SGetClassInfo(), 0);
        return p;
    }();
    return s_Property;
}

// Opens the stream without a references mode, so the bytes have no list position and no reference
// list, matching the layout the layout test checks.
std::vector<unsigned char> WriteBytes(const CObject& object) {
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf;
    stream.Open(buffer, kFileWrite | kFileCreate);
    object.WriteBin(&stream);
    // The bytes are copied while the stream is still alive, because locals are destroyed only
    // after the return value is built.
    return std::vector<unsigned char>(buffer->GetData(), buffer->GetData() + buffer->GetLength());
}

// Reads the first `length` bytes from a block of exactly that size, so that any
// read past the end is caught by the address sanitizer.
bool ReadBytes(CObject& object, const std::vector<unsigned char>& bytes, size_t length = size_t(-1)) {
    // The default size_t(-1) means the whole vector; any larger request is clamped to the vector's
    // size.
    if (length > bytes.size())
        length = bytes.size();
    // new[] with a length of zero still returns a valid pointer, so a cut at 0 opens an empty
    // buffer rather than a null one.
    unsigned char* block = new unsigned char[length];
    if (length)
        memcpy(block, bytes.data(), length);
    CObjectStream stream;
    stream.Open(new CMemFileBuf(block, length, true), kFileRead);
    return object.ReadBin(&stream);
}

// Writes in host byte order with memcpy, the same way the tests read fields back, so offsets and
// values line up.
void PutU32(std::vector<unsigned char>& bytes, size_t at, uint32_t v) { memcpy(&bytes[at], &v, 4); }
void PutFloat(std::vector<unsigned char>& bytes, size_t at, float v) { memcpy(&bytes[at], &v, 4); }

// A record holding non-default values everywhere, two dynamic values included.
void Fill(CTestBinaryRecord& record) {
    // Every value differs from its property default. m_TextOnly is left to the caller.
    record.m_Base = -7;
    record.m_Int = -999;
    record.m_Long = INT32_MIN;
    record.m_Uint = 0xFFFFFFFFu;
    record.m_Bool = true;
    record.m_Flags = 1;
    record.m_Float = -1.0e-30f;
    record.m_Double = 3.141592653589793;
    record.m_LongLong = -1234567890123456789LL;
    record.m_Text = "two\r\nlines";
    CTestBinaryRecord::SGetClassInfo()->FindProperty("Path")->SetValueFromAscii(InstanceDataOf(&record), "a/b.txt",
                                                                                nullptr);
    // This value is not carried in references-off data, so a record read from plain data keeps 77.
    record.m_SaveGameOnly = 77;
    record.m_Custom = 0x1234;
    // These three calls set the dynamic values, which is why the read record's manager reports a
    // count of 3.
    BonusProperty()->SetValue(&record, 4242);
    MarkProperty()->SetValue(&record, true);
    NoteProperty()->SetValue(&record, "noted");
}

}  // namespace

TEST(BinaryObject, RoundTripKeepsEveryBinaryValue) {
    CTestBinaryRecord written;
    Fill(written);
    // Written but never expected to arrive, because Text Only is kept out of binary data.
    written.m_TextOnly = 31;
    const std::vector<unsigned char> bytes = WriteBytes(written);

    CTestBinaryRecord read;
    // Preset to values different from both the writer's and the defaults, to show the read neither
    // fills nor resets these members.
    read.m_TextOnly = 99;
    read.m_SaveGameOnly = 55;
    ASSERT_TRUE(ReadBytes(read, bytes));
    EXPECT_EQ(read.m_Custom, 0x1234u);
    // Values outside binary data are not read, and the object is not reset first.
    EXPECT_EQ(read.m_TextOnly, 99);
    EXPECT_EQ(read.m_SaveGameOnly, 55);
    // Copies the two excluded members across so that IsSame compares only what the binary form
    // carries.
    read.m_TextOnly = written.m_TextOnly;
    read.m_SaveGameOnly = written.m_SaveGameOnly;
    EXPECT_TRUE(read.IsSame(&written));
    EXPECT_EQ(BonusProperty()->GetValue(&read), 4242);
    EXPECT_TRUE(MarkProperty()->GetValue(&read));
    EXPECT_STREQ(NoteProperty()->GetValue(&read)->GetCharPtr(), "noted");
    EXPECT_STREQ(read.m_pPath, "a/b.txt");
    EXPECT_EQ(read.m_Double, 3.141592653589793);
    ASSERT_NE(read.GetDynamicPropertyManager(), nullptr);
    // Three dynamic values: Bonus, Mark and Note.
    EXPECT_EQ(read.GetDynamicPropertyManager()->GetCount(), 3u);

    // Reading again replaces the dynamic values rather than adding to them.
    ASSERT_TRUE(ReadBytes(read, bytes));
    EXPECT_EQ(read.GetDynamicPropertyManager()->GetCount(), 3u);

    CTestBinaryRecord plain;
    CTestBinaryRecord fromPlain;
    Fill(fromPlain);
    // Data from a record with no dynamic values, read into a filled record, must clear its dynamic
    // values along with its other binary values.
    ASSERT_TRUE(ReadBytes(fromPlain, WriteBytes(plain)));
    EXPECT_EQ(fromPlain.GetDynamicPropertyManager(), nullptr);     // count 0: no manager
    EXPECT_EQ(fromPlain.m_SaveGameOnly, 77);                        // not in data written with references off
    fromPlain.m_SaveGameOnly = plain.m_SaveGameOnly;
    EXPECT_TRUE(fromPlain.IsSame(&plain));
}

TEST(BinaryObject, LayoutIsFormatVersionClassVersionValuesThenCustomData) {
    CTestShape shape;
    shape.m_Colour = -2;
    const std::vector<unsigned char> bytes = WriteBytes(shape);
    // References off: no list position and no identity; the second field is the version.
    ASSERT_EQ(bytes.size(), 16u);
    float format, version;
    uint32_t dynamicCount;
    int32_t colour;
    memcpy(&format, &bytes[0], 4);
    memcpy(&version, &bytes[4], 4);
    memcpy(&dynamicCount, &bytes[8], 4);
    memcpy(&colour, &bytes[12], 4);
    // Compared exactly; the refusal test shows that even 27.0001 is rejected.
    EXPECT_EQ(format, 27.0f);
    EXPECT_EQ(version, CTestShape::SGetClassInfo()->GetVersion());
    EXPECT_EQ(dynamicCount, 0u);
    EXPECT_EQ(colour, -2);

    // Without properties selected for binary data: 27, the version and the custom data only.
    CClassThatCanNotBeConstructedOrDerivedFrom none;
    // Property 0 gets the flags that keep it out of binary data. They are restored right after
    // writing, because the class info is shared by every later test.
    const CProperty* dynamic = none.GetClassInfo()->GetProperty(0);
    const_cast<CProperty*>(dynamic)->SetFileFlags(true, false, true, true);
    const std::vector<unsigned char> bare = WriteBytes(none);
    const_cast<CProperty*>(dynamic)->SetFileFlags(true, true, true, true);
    // Only eight bytes are written, so no dynamic count is written at all when no property is
    // selected for binary data.
    ASSERT_EQ(bare.size(), 8u);
    memcpy(&version, &bare[4], 4);
    EXPECT_EQ(version, 21.0f);
}

TEST(BinaryObject, OtherFormatOrClassVersionsAreRefused) {
    CTestBinaryRecord written;
    Fill(written);
    const std::vector<unsigned char> good = WriteBytes(written);
    const float version = CTestBinaryRecord::SGetClassInfo()->GetVersion();
    struct Case { const char* what; size_t at; float value; };
    // Each case replaces one float in otherwise valid bytes. Offset 0 holds the format and offset
    // 4 the class version.
    const Case cases[] = {
        {"format 26", 0, 26.0f},
        {"format 28", 0, 28.0f},
        {"format 27 and a bit", 0, 27.0001f},
        {"class version one lower", 4, version - 1.0f},
        {"class version of the base", 4, CTestBinaryBase::SGetClassInfo()->GetVersion()},
    };
    for (const Case& c : cases) {
        // Starts each case from a fresh copy, so every case changes only its own field.
        std::vector<unsigned char> bytes = good;
        PutFloat(bytes, c.at, c.value);
        CTestBinaryRecord read;
        EXPECT_FALSE(ReadBytes(read, bytes)) << c.what;
        // 5 is the Int default set by InitProperties, so an unchanged value shows the read stopped
        // before any value was stored.
        EXPECT_EQ(read.m_Int, 5) << c.what << ": nothing read";
    }
    std::vector<unsigned char> refusedTrailer = good;
    // Places the value that ReadCustomPropertiesBin refuses in the last four bytes, where the
    // trailer is written.
    PutU32(refusedTrailer, refusedTrailer.size() - 4, 0xDEADu);
    CTestBinaryRecord read;
    EXPECT_FALSE(ReadBytes(read, refusedTrailer));
}

// A class whose class info a test can exchange, standing for the same class
// built by two programs whose base classes differ by one property.
class CTestBinarySwappable : public CObject {
public:
    CTestBinarySwappable()                          { InitProperties(); }
    ~CTestBinarySwappable() override                { FreeProperties(); }
    // Returns the static pointer, so a test can choose which class info an instance uses.
    CClassInfo* GetClassInfo() const override       { return s_pClassInfo; }

    // Tests set this before creating an instance and set it back to nullptr at the end.
    static CClassInfo* s_pClassInfo;
    // Slots for First, Second and Own; Second is used only when the base callback adds it.
    int32_t m_Values[3] = {0, 0, 0};
};
CClassInfo* CTestBinarySwappable::s_pClassInfo = nullptr;

namespace {

// Both class infos receive this variable's address, and the add-property callbacks call
// AddProperty2 through it.
CClassInfo* s_pBuilding = nullptr;
// Read by the base callback to decide whether to add Second.
bool        s_BaseHasSecondProperty = false;

void AddSwappableBaseProperties() {
    s_pBuilding->AddProperty2(new CTestCountingProperty("First", offsetof(CTestBinarySwappable, m_Values[0]), 0),
                              __FILE__, __LINE__);
    if (s_BaseHasSecondProperty)
        s_pBuilding->AddProperty2(new CTestCountingProperty("Second", offsetof(CTestBinarySwappable, m_Values[1]), 0),
                                  __FILE__, __LINE__);
}

void AddSwappableOwnProperties() {
    s_pBuilding->AddProperty2(new CTestCountingProperty("Own", offsetof(CTestBinarySwappable, m_Values[2]), 0),
                              __FILE__, __LINE__);
}

struct CSwappableHierarchy {
    // Builds a base and a derived class info, both declared as 1.0f, whose property lists differ
    // only by the base's optional second property.
    explicit CSwappableHierarchy(bool baseHasSecondProperty) {
        s_BaseHasSecondProperty = baseHasSecondProperty;
        m_pBase = new CNormalClassInfo(&s_pBuilding, "CFakeBinaryBase", 1.0f, CClassInfo::NoBaseClass(),
                                       sizeof(CTestBinarySwappable), false, nullptr, nullptr, &AddSwappableBaseProperties);
        m_pDerived = new CNormalClassInfo(&s_pBuilding, "CFakeBinaryDerived", 1.0f, m_pBase,
                                          sizeof(CTestBinarySwappable), false, nullptr, nullptr, &AddSwappableOwnProperties);
    }
    // Deletes the derived class info before the base it was built on.
    ~CSwappableHierarchy() {
        delete m_pDerived;
        delete m_pBase;
    }
    CClassInfo* m_pBase;
    CClassInfo* m_pDerived;
};

}  // namespace

TEST(BinaryObject, DataIsRefusedAfterAPropertyIsAddedToABaseClass) {
    CSwappableHierarchy before(false);
    CSwappableHierarchy after(true);
    // Both hierarchies declare 1.0f, so this difference has to come from the extra base property.
    ASSERT_NE(before.m_pDerived->GetVersion(), after.m_pDerived->GetVersion());

    std::vector<unsigned char> bytes;
    CTestBinarySwappable::s_pClassInfo = before.m_pDerived;
    {
        CTestBinarySwappable written;
        written.m_Values[0] = 11;
        written.m_Values[2] = 33;
        bytes = WriteBytes(written);
        CTestBinarySwappable sameProgram;
        // Data read back under the same class info is accepted.
        EXPECT_TRUE(ReadBytes(sameProgram, bytes));
        EXPECT_EQ(sameProgram.m_Values[2], 33);
    }
    CTestBinarySwappable::s_pClassInfo = after.m_pDerived;
    {
        CTestBinarySwappable newerProgram;
        // Reading under the class info with the extra base property is refused before any value is
        // stored, as the zero checks below show.
        EXPECT_FALSE(ReadBytes(newerProgram, bytes));
        EXPECT_EQ(newerProgram.m_Values[0], 0);
        EXPECT_EQ(newerProgram.m_Values[2], 0);
    }
    // Reset so that no later code sees a class info owned by a hierarchy that is about to be
    // destroyed.
    CTestBinarySwappable::s_pClassInfo = nullptr;
}

TEST(BinaryObject, EveryTruncationIsRefusedWithoutReadingPastTheEnd) {
    CTestBinaryRecord written;
    Fill(written);
    const std::vector<unsigned char> bytes = WriteBytes(written);
    // Each length from 0 to one byte short of the full data must fail. Because ReadBytes allocates
    // exactly that length, any read past the end is caught.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CTestBinaryRecord read;
        EXPECT_FALSE(ReadBytes(read, bytes, cut)) << "cut at " << cut << " of " << bytes.size();
    }
    CTestBinaryRecord read;
    // The full length must still succeed, showing the refusals above come from the cut and not
    // from the buffer.
    EXPECT_TRUE(ReadBytes(read, bytes, bytes.size()));
}

TEST(BinaryObject, LyingCountsAndLengthsAreRefused) {
    CTestBinaryRecord written;
    // Only the Bonus value is set, so the dynamic count is 1 even if other tests have already
    // registered Note and Mark.
    BonusProperty()->SetValue(&written, 1);
    const std::vector<unsigned char> good = WriteBytes(written);
    // Base, then the dynamic count at 8 (after the two versions), then the first name's length.
    const size_t countAt = 8;
    const size_t nameLengthAt = 12;
    uint32_t count;
    memcpy(&count, &good[countAt], 4);
    ASSERT_EQ(count, 1u);

    struct Case { const char* what; size_t at; uint32_t value; };
    // "count one too many" makes the reader look for a second entry in bytes that belong to the
    // values. "name one byte too long" claims one more byte than the name's strlen.
    const Case cases[] = {
        {"count far too large", countAt, 0xFFFFFFFFu},
        {"count one too many", countAt, 2},
        {"name longer than the file", nameLengthAt, 0x7FFFFFF0u},
        {"name of all bits set", nameLengthAt, 0xFFFFFFFFu},
        {"name one byte too long", nameLengthAt, uint32_t(strlen("Test Binary Bonus") + 1)},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        PutU32(bytes, c.at, c.value);
        CTestBinaryRecord read;
        EXPECT_FALSE(ReadBytes(read, bytes)) << c.what;
    }

    // A name that no registry knows fails the read and keeps what was read.
    std::vector<unsigned char> unknown = good;
    // Offset 16 is the first byte of the name, just after its length, so the name no longer
    // matches any registered property.
    unknown[nameLengthAt + 4] = 'X';
    CTestBinaryRecord read;
    EXPECT_FALSE(ReadBytes(read, unknown));
}

TEST(BinaryObject, DynamicPropertyRegisteredOnABaseLaterIsFoundOnDerivedClasses) {
    // The record's class info exists since start-up; this registration comes after.
    static CUintProperty* s_Late = new CUintProperty("Test Binary Late", 0, sizeof(unsigned), nullptr,
                                                     CProperty::kEditable, 0, nullptr, 0, 0);
    // The guard keeps one registration when the test body runs again; the loop below checks that
    // the global registry holds exactly one copy.
    if (!s_Late->IsRegisteredForUseOn(CTestBinaryBase::SGetClassInfo()))
        s_Late->RegisterForUseOn(CTestBinaryBase::SGetClassInfo(), 0);
    EXPECT_TRUE(s_Late->IsRegisteredForUseOn(CTestBinaryRecord::SGetClassInfo()));
    // A lower-case name finds the property, so lookup by name ignores case.
    EXPECT_EQ(CTestBinaryRecord::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("test binary late"),
              s_Late);
    // The shape class does not derive from the base, so a property registered there is not visible
    // on it.
    EXPECT_EQ(CTestShape::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName("Test Binary Late"),
              nullptr);
    // Properties without a legacy name do not answer to an empty one.
    EXPECT_EQ(CTestBinaryRecord::SGetClassInfo()->GetDynamicPropertyRegistry()->FindPropertyByName(""), nullptr);
    CDynamicPropertyRegistry* global = CDynamicPropertyRegistry::GetGlobalInstance();
    int copies = 0;
    for (uint32_t i = 0; i < global->GetNumItems(); ++i)
        copies += global->GetPropertyDescriptor(i) == s_Late;
    EXPECT_EQ(copies, 1);

    CTestBinaryRecord written;
    // The late property must also reach the binary form and come back on read.
    s_Late->SetValue(&written, 0xCAFEu);
    CTestBinaryRecord read;
    ASSERT_TRUE(ReadBytes(read, WriteBytes(written)));
    EXPECT_EQ(s_Late->GetValue(&read), 0xCAFEu);
}

TEST(BinaryObject, KindsThatCannotBeDynamicAreNotRegistered) {
    CDynamicPropertyProperty* manager = new CDynamicPropertyProperty("Test Nested Managers", 0,
                                                                     sizeof(CDynamicPropertyManager*), nullptr,
                                                                     CProperty::kNotEditable);
    // Registering a manager property as a dynamic property is expected to be refused: no flag set,
    // no class sees it, and the global registry does not hold it.
    CTestBinaryBase::SGetClassInfo()->RegisterDynamicProperty(manager, 0);
    EXPECT_FALSE(manager->GetIsRegisteredForuseByDynamicProperties());
    EXPECT_FALSE(manager->IsRegisteredForUseOn(CTestBinaryRecord::SGetClassInfo()));
    EXPECT_EQ(CDynamicPropertyRegistry::GetGlobalInstance()->FindProperty(manager), -1);
    // The test created the property and deletes it itself.
    delete manager;
}

// A kind without a binary form.
class CTestBinaryBlob : public CObject {
    DECLARE_CLASS_INFO(CTestBinaryBlob)
public:
    CTestBinaryBlob()               { InitProperties(); }
    ~CTestBinaryBlob() override     { FreeProperties(); }

    unsigned char*  m_pBytes = nullptr;
    unsigned int    m_Size = 0;
};

DEFINE_CLASS_INFO(CTestBinaryBlob, CObject, 1.0f, false)
void CTestBinaryBlob::AddProperties() {
    // A pointer-and-size pair: the bytes at m_pBytes and their count in m_Size.
    AddProperty2(new CBlobProperty("Bytes", offsetof(CTestBinaryBlob, m_pBytes), sizeof(unsigned char*),
                                   (unsigned char**)nullptr, offsetof(CTestBinaryBlob, m_Size), sizeof(unsigned int),
                                   (unsigned int*)nullptr, CProperty::kNotEditable), __FILE__, __LINE__);
}

TEST(BinaryObject, AKindWithoutABinaryFormFailsTheRead) {
    CTestBinaryBlob written;
    CTestBinaryBlob read;
    // Writing succeeds, but the read must fail because this kind has no binary form.
    EXPECT_FALSE(ReadBytes(read, WriteBytes(written)));
}

// Objects that point at each other, for streams with references on.
class CTestBinaryLinked : public CObject {
    DECLARE_CLASS_INFO(CTestBinaryLinked)
public:
    CTestBinaryLinked()             { InitProperties(); }
    ~CTestBinaryLinked() override   { FreeProperties(); }

    int             m_Value = 0;
    CObject*        m_pOther = nullptr;
};

DEFINE_CLASS_INFO(CTestBinaryLinked, CObject, 1.0f, false)
void CTestBinaryLinked::AddProperties() {
    AddProperty2(new CIntProperty("Value", offsetof(CTestBinaryLinked, m_Value), sizeof(int), (int*)nullptr,
                                  CProperty::kEditable, 0, nullptr, 0, 0), __FILE__, __LINE__);
    // A reference to any CObject, written as an identity when references are on.
    AddProperty2(new CPObjectReferenceProperty("Other", offsetof(CTestBinaryLinked, m_pOther), sizeof(CObject*),
                                               nullptr, CObject::SGetClassInfo(), CProperty::kEditable, nullptr),
                 __FILE__, __LINE__);
}

namespace {

// Two objects in one stream with references on: the first refers forward to the second.
std::vector<unsigned char> WriteLinkedPair() {
    CTestBinaryLinked first, second;
    first.m_Value = 1;
    second.m_Value = 2;
    // The first object refers forward to the second, and the second refers to itself, so both
    // references name the same object and the list gets one entry.
    first.m_pOther = &second;
    second.m_pOther = &second;
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf;
    // With references on, each object's identity is written, and the first object also gets a list
    // position.
    stream.Open(buffer, kFileWrite | kFileCreate, CObjectStream::kReferencesOn);
    first.WriteBin(&stream);
    second.WriteBin(&stream);
    stream.Flush();                                 // writes the reference list
    return std::vector<unsigned char>(buffer->GetData(), buffer->GetData() + buffer->GetLength());
}

// Reads both objects back; true only when both reads succeed and the references resolve.
bool ReadLinkedPair(const std::vector<unsigned char>& bytes, size_t length = size_t(-1)) {
    // Clamps the length in the same way as ReadBytes, so truncation tests can pass a cut.
    if (length > bytes.size())
        length = bytes.size();
    unsigned char* block = new unsigned char[length];
    if (length)
        memcpy(block, bytes.data(), length);
    CObjectStream stream;
    stream.Open(new CMemFileBuf(block, length, true), kFileRead, CObjectStream::kReferencesOn);
    CTestBinaryLinked first, second;
    // The second object is read only if the first succeeds. A refused reference list must make one
    // of these reads fail, because false is returned before any pointer is checked.
    const bool read = first.ReadBin(&stream) && second.ReadBin(&stream);
    // The pointer checks run after Close, once the identities of both objects have been read.
    stream.Close();
    if (!read)
        return false;
    EXPECT_EQ(first.m_Value, 1);
    EXPECT_EQ(second.m_Value, 2);
    EXPECT_EQ(first.m_pOther, &second);
    EXPECT_EQ(second.m_pOther, &second);
    return true;
}

}  // namespace

TEST(BinaryObject, ReferencesResolveAcrossTheObjectsOfAStream) {
    const std::vector<unsigned char> bytes = WriteLinkedPair();
    // First object: 27, list position, identity, version, dynamic count, value,
    // reference; the second has no list position; then the marker, the count
    // and one identity.
    ASSERT_EQ(bytes.size(), 28u + 24u + 12u);
    uint32_t position, firstId, secondId, marker, count, listed, reference;
    memcpy(&position, &bytes[4], 4);
    memcpy(&firstId, &bytes[8], 4);
    memcpy(&reference, &bytes[24], 4);
    memcpy(&secondId, &bytes[32], 4);
    memcpy(&marker, &bytes[52], 4);
    memcpy(&count, &bytes[56], 4);
    memcpy(&listed, &bytes[60], 4);
    // 52 = 28 + 24, the offset just past both objects, where the marker starts.
    EXPECT_EQ(position, 52u);
    EXPECT_NE(firstId, secondId);
    EXPECT_EQ(reference, secondId);
    EXPECT_EQ(marker, 0x12345678u);
    EXPECT_EQ(count, 1u);                           // two references to one object: one entry
    EXPECT_EQ(listed, secondId);
    EXPECT_TRUE(ReadLinkedPair(bytes));
}

TEST(BinaryObject, LyingReferenceListsAndTruncatedStreamsAreRefused) {
    const std::vector<unsigned char> good = WriteLinkedPair();
    struct Case { const char* what; size_t at; uint32_t value; };
    // In the 64-byte stream, a list position of 60 leaves the marker only four bytes before the
    // end and no room for the count. A count of 2 needs four more bytes than remain after offset
    // 60.
    const Case cases[] = {
        {"list position past the end", 4, 1000},
        {"list position of all bits set", 4, 0xFFFFFFFFu},
        {"list position leaving no room for the count", 4, uint32_t(good.size() - 4)},
        {"wrong marker", 52, 0x87654321u},
        {"count beyond the file", 56, 2},
        {"count of all bits set", 56, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        PutU32(bytes, c.at, c.value);
        EXPECT_FALSE(ReadLinkedPair(bytes)) << c.what;
    }
    // Every shorter length must be refused, including cuts that remove only part of the reference
    // list.
    for (size_t cut = 0; cut < good.size(); ++cut)
        EXPECT_FALSE(ReadLinkedPair(good, cut)) << "cut at " << cut << " of " << good.size();
}
