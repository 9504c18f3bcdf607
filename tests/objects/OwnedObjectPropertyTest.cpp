/*
 * Tests owned (pointer) and embedded object properties through text and binary round trips,
 * network deltas, copying, reset, the object-deleted hook, array allocation and fatal text errors.
 * CTestPlate holds one owned shape written with its class name, one embedded circle, one owned
 * sound written without header and footer, and a counting int. CTestStack nests a plate and owns
 * any object, so nesting goes two deep. The helpers write a whole object to a memory buffer and
 * read it back: text through Written and OpenText, binary through WriteBytes and ReadBytes. Fill
 * and ExpectFilled set and check a pattern that differs from the defaults in every field.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "TestClasses.h"
#include "foundation/FileBuf.h"
#include "objects/NetworkMessageStream.h"
#include "objects/Object.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectSaveHooks.h"
#include "objects/ObjectStream.h"

// An owner of every kind of nested object: an owned shape written with its
// header, an embedded circle, an owned sound written without header and
// footer (its first line must be no shape's), then a plain value that must
// still be read after them.
class CTestPlate : public CObject {
    DECLARE_CLASS_INFO(CTestPlate)
public:
    // InitProperties and FreeProperties pair up, so each property's value is set up on
    // construction and released on destruction.
    CTestPlate()                    { InitProperties(); }
    ~CTestPlate() override          { FreeProperties(); }

    // Merely constructing a plate leaves both pointers null; ResetToDefault gives m_pInner a new
    // CTestSound, because that property names a default class.
    CObject*        m_pShape = nullptr;
    CTestCircle     m_Rim;
    CObject*        m_pInner = nullptr;
    int32_t         m_Weight = 0;
};

// A plate inside a plate, to nest owned and embedded objects two deep.
class CTestStack : public CObject {
    DECLARE_CLASS_INFO(CTestStack)
public:
    CTestStack()                    { InitProperties(); }
    ~CTestStack() override          { FreeProperties(); }

    CTestPlate      m_Bottom;
    CObject*        m_pTop = nullptr;
};

DEFINE_CLASS_INFO(CTestPlate, CObject, 1.0f, false)
void CTestPlate::AddProperties() {
    // Shape accepts CTestShape or a class derived from it and names no default class, so its reset
    // value is null.
    AddProperty2(new CPObjectProperty("Shape", offsetof(CTestPlate, m_pShape), sizeof(CObject*), nullptr,
                                      CTestShape::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    AddProperty2(new CObjectProperty("Rim", offsetof(CTestPlate, m_Rim), sizeof(CTestCircle), nullptr,
                                     CTestCircle::SGetClassInfo(), CProperty::kEditable), __FILE__, __LINE__);
    // Inner accepts CTestSound and names CTestSound as its default class as well.
    CPObjectProperty* inner = new CPObjectProperty("Inner", offsetof(CTestPlate, m_pInner), sizeof(CObject*), nullptr,
                                                   CTestSound::SGetClassInfo(), CProperty::kEditable,
                                                   CTestSound::SGetClassInfo(), nullptr);
    // Without header and footer, Inner's lines sit directly in the plate's block. Its first line
    // must therefore be recognisable as the sound's own property.
    inner->SetWriteObjectHeaderAndFooter(false);
    AddProperty2(inner, __FILE__, __LINE__);
    // The third argument is the default, as with the dynamic properties in the object tests.
    AddProperty2(new CTestCountingProperty("Weight", offsetof(CTestPlate, m_Weight), 1), __FILE__, __LINE__);
}

DEFINE_CLASS_INFO(CTestStack, CObject, 1.0f, false)
void CTestStack::AddProperties() {
    AddProperty2(new CObjectProperty("Bottom", offsetof(CTestStack, m_Bottom), sizeof(CTestPlate), nullptr,
                                     CTestPlate::SGetClassInfo(), CProperty::kEditable), __FILE__, __LINE__);
    // Top accepts any CObject, so a whole plate can be owned here.
    AddProperty2(new CPObjectProperty("Top", offsetof(CTestStack, m_pTop), sizeof(CObject*), nullptr,
                                      CObject::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
}

namespace {

const CPObjectProperty* ShapeProperty() {
    return static_cast<const CPObjectProperty*>(CTestPlate::SGetClassInfo()->FindProperty("Shape"));
}

// The buffer is rewound to 0 after writing so that the stream reads from the start. An ASSERT
// failure here returns only from this helper, not from the calling test.
void OpenText(CObjectStream& stream, const std::string& text) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    ASSERT_TRUE(stream.Open(buffer, kFileRead, CObjectStream::kReferencesOff));
}

// Flush comes first so that the length covers everything written. The stream is then rewound and
// read back into a string of exactly that length.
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

// The bytes are copied out of the buffer while the stream that holds it is still in scope.
std::vector<unsigned char> WriteBytes(const CObject& object) {
    CObjectStream stream;
    CMemFileBuf* buffer = new CMemFileBuf;
    stream.Open(buffer, kFileWrite | kFileCreate);
    object.WriteBin(&stream);
    return std::vector<unsigned char>(buffer->GetData(), buffer->GetData() + buffer->GetLength());
}

// Reads from a block of exactly `length` bytes, so the address sanitizer sees
// any read past the end.
bool ReadBytes(CObject& object, const std::vector<unsigned char>& bytes, size_t length) {
    // A zero-length cut still allocates one byte so that new[] gets a nonzero size. The buffer is
    // given the real length, 0, either way.
    unsigned char* block = new unsigned char[length ? length : 1];
    if (length)
        memcpy(block, bytes.data(), length);
    CObjectStream stream;
    stream.Open(new CMemFileBuf(block, length, true), kFileRead);
    return object.ReadBin(&stream);
}

// A plate with values away from the defaults everywhere.
void Fill(CTestPlate& plate) {
    // Fill dereferences m_pInner, so the plate must have been reset first to hold its default
    // sound.
    CTestRing* ring = new CTestRing;
    ring->m_Radius = 21;
    ring->m_Hole = 4;
    plate.m_pShape = ring;
    plate.m_Rim.m_Radius = 77;
    plate.m_Rim.m_Colour = 3;
    static_cast<CTestSound*>(plate.m_pInner)->m_Volume = 55;
    plate.m_Weight = 9;
}

void ExpectFilled(const CTestPlate& plate) {
    ASSERT_NE(plate.m_pShape, nullptr);
    ASSERT_EQ(plate.m_pShape->GetClassInfo(), CTestRing::SGetClassInfo());
    EXPECT_EQ(static_cast<CTestRing*>(plate.m_pShape)->m_Radius, 21);
    EXPECT_EQ(static_cast<CTestRing*>(plate.m_pShape)->m_Hole, 4);
    EXPECT_EQ(plate.m_Rim.m_Radius, 77);
    EXPECT_EQ(plate.m_Rim.m_Colour, 3);
    ASSERT_NE(plate.m_pInner, nullptr);
    EXPECT_EQ(static_cast<CTestSound*>(plate.m_pInner)->m_Volume, 55);
    EXPECT_EQ(plate.m_Weight, 9);
}

}  // namespace

// The owned shape and the embedded rim each name their class after "=". Inner's name never
// appears. After the rim's closing brace, Volume and Weight follow directly at the plate's depth.
TEST(OwnedObjectProperty, TextFormNestsOwnedAndEmbeddedBlocks) {
    CTestPlate plate;
    plate.ResetToDefault();
    Fill(plate);
    const std::string text = Written(plate);
    // The owned shape names its class after "=", the embedded rim too; the
    // headerless circle is only its own lines, in the plate's block.
    EXPECT_NE(text.find("Shape=CTestRing\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Rim=CTestCircle\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Inner"), std::string::npos) << text;
    // After reading back, the copy must hold a new ring with the filled values and compare equal
    // to the source.
    EXPECT_NE(text.find("}\r\n\tVolume=55\r\n\tWeight=9\r\n}"), std::string::npos) << text;

    CTestPlate copy;
    CObjectStream stream;
    OpenText(stream, text);
    ASSERT_TRUE(copy.ReadAscii(&stream));
    ExpectFilled(copy);

    EXPECT_TRUE(copy.IsSame(&plate));
}

// The stack nests a filled plate by value and owns a second plate with weight 13. Both round-trip
// through text, and the owned top is recreated as a CTestPlate.
TEST(OwnedObjectProperty, TwoDeepNestingRoundTripsAsText) {
    CTestStack stack;
    stack.ResetToDefault();
    Fill(stack.m_Bottom);
    CTestPlate* top = new CTestPlate;
    top->ResetToDefault();
    Fill(*top);
    top->m_Weight = 13;
    stack.m_pTop = top;

    CTestStack copy;
    CObjectStream stream;
    OpenText(stream, Written(stack));
    ASSERT_TRUE(copy.ReadAscii(&stream));
    ExpectFilled(copy.m_Bottom);
    ASSERT_NE(copy.m_pTop, nullptr);
    ASSERT_EQ(copy.m_pTop->GetClassInfo(), CTestPlate::SGetClassInfo());
    EXPECT_EQ(static_cast<CTestPlate*>(copy.m_pTop)->m_Weight, 13);
    EXPECT_TRUE(copy.IsSame(&stack));
}

TEST(OwnedObjectProperty, SameClassNameKeepsTheObjectAndEmptyTextDeletesIt) {
    // Read without the whole-object reset, as a second file read over the same
    // objects is: the property alone decides what happens to the held object.
    CTestPlate plate;
    // Case 1: "ctestring" matches the held ring's class, so the same object is kept. It is reset
    // to defaults before its block is read, so radius goes back to 10 and hole becomes 6.
    plate.ResetToDefault();
    CTestRing* ring = new CTestRing;
    ring->m_Hole = 40;
    ring->m_Radius = 41;
    plate.m_pShape = ring;
    CObject* inner = plate.m_pInner;
    {
        // The class name in other case still names the held object's class.
        CObjectStream stream;
        OpenText(stream, "{\r\nShape=ctestring\r\n{\r\nHole=6\r\n}\r\nVolume=2\r\n}\r\n");
        ASSERT_TRUE(plate.ReadAsciiNoReset(&stream, false));
    }
    EXPECT_EQ(plate.m_pShape, ring);
    EXPECT_EQ(ring->m_Hole, 6);
    EXPECT_EQ(ring->m_Radius, 10);                  // reset before the block was read
    EXPECT_EQ(plate.m_pInner, inner);               // the headerless object was read in place
    EXPECT_EQ(static_cast<CTestSound*>(inner)->m_Volume, 2);
    {
        CObjectStream stream;
        // Case 2: a different class replaces the ring with a new circle whose radius is read as 3.
        OpenText(stream, "{\r\nShape=CTestCircle\r\n{\r\nRadius=3\r\n}\r\n}\r\n");
        ASSERT_TRUE(plate.ReadAsciiNoReset(&stream, false));
    }
    ASSERT_NE(plate.m_pShape, nullptr);
    EXPECT_EQ(plate.m_pShape->GetClassInfo(), CTestCircle::SGetClassInfo());
    EXPECT_EQ(static_cast<CTestCircle*>(plate.m_pShape)->m_Radius, 3);
    {
        CObjectStream stream;
        // Case 3: an empty class name deletes the held object and leaves null. The plate's Weight
        // line after it is still read.
        OpenText(stream, "{\r\nShape=\r\nWeight=4\r\n}\r\n");
        ASSERT_TRUE(plate.ReadAsciiNoReset(&stream, false));
    }
    EXPECT_EQ(plate.m_pShape, nullptr);
    EXPECT_EQ(plate.m_Weight, 4);
}

TEST(OwnedObjectProperty, HeaderlessFormRoundTripsAndIsRecognisedByItsFirstLine) {
    // A headerless property answers for its class's property names without regard to case. Shape
    // answers for "Colour" from CTestShape but not for "Radius", so only properties of the base
    // class count.
    const CProperty* inner = CTestPlate::SGetClassInfo()->FindProperty("Inner");
    EXPECT_TRUE(inner->GetDoesPropertyContainASubPropertyNamed("volume"));
    EXPECT_FALSE(inner->GetDoesPropertyContainASubPropertyNamed("Colour"));
    EXPECT_TRUE(ShapeProperty()->GetDoesPropertyContainASubPropertyNamed("Colour"));
    EXPECT_FALSE(ShapeProperty()->GetDoesPropertyContainASubPropertyNamed("Radius"));

    // Nothing held: the line makes an object of the base class; the plate's
    // own line that follows ends the sound's lines.
    CTestPlate plate;
    CObjectStream stream;
    // The Volume line is recognised as the sound's, so a CTestSound is made to hold it. The Weight
    // line is the plate's own and ends the sound's lines.
    OpenText(stream, "{\r\nVolume=6\r\nWeight=8\r\n}\r\n");
    ASSERT_TRUE(plate.ReadAsciiNoReset(&stream, false));
    const CTestSound* sound = static_cast<CTestSound*>(plate.m_pInner);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetClassInfo(), CTestSound::SGetClassInfo());
    EXPECT_EQ(sound->m_Volume, 6);
    EXPECT_EQ(plate.m_Weight, 8);

    // Writing back and reading again must give an equal plate. The failure message shows the text.
    const std::string text = Written(plate);
    CTestPlate copy;
    CObjectStream again;
    OpenText(again, text);
    ASSERT_TRUE(copy.ReadAscii(&again));
    EXPECT_TRUE(copy.IsSame(&plate)) << text;
}

// The copy already holds a default ring. Binary reading discards it and makes a new object, which
// the extra free of the ring's Hole shows.
TEST(OwnedObjectProperty, BinaryRoundTripReplacesTheObject) {
    CTestPlate plate;
    plate.ResetToDefault();
    Fill(plate);
    const std::vector<unsigned char> bytes = WriteBytes(plate);

    CTestPlate copy;
    copy.ResetToDefault();
    copy.m_pShape = new CTestRing;
    // Binary data always makes a new object: the held ring goes (pooled memory
    // may give the new one its address, so its freeing is what shows).
    const int freesBefore = CTestCountingProperty::Frees()["Hole"];
    ASSERT_TRUE(ReadBytes(copy, bytes, bytes.size()));
    EXPECT_EQ(CTestCountingProperty::Frees()["Hole"], freesBefore + 1);
    ExpectFilled(copy);

    // Nothing held: an empty name, read back as nothing.
    delete plate.m_pShape;
    plate.m_pShape = nullptr;
    const std::vector<unsigned char> empty = WriteBytes(plate);
    ASSERT_TRUE(ReadBytes(copy, empty, empty.size()));
    EXPECT_EQ(copy.m_pShape, nullptr);
}

TEST(OwnedObjectProperty, EveryTruncatedBinaryFormIsRefused) {
    CTestPlate plate;
    plate.ResetToDefault();
    Fill(plate);
    const std::vector<unsigned char> bytes = WriteBytes(plate);
    // Every prefix of the full data, from 0 bytes up to one short of the full length, must make
    // ReadBin fail.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CTestPlate read;
        EXPECT_FALSE(ReadBytes(read, bytes, cut)) << "cut at " << cut << " of " << bytes.size();
    }
}

TEST(OwnedObjectProperty, LyingOrUnfitClassNamesInBinaryAreRefused) {
    CTestPlate plate;
    plate.ResetToDefault();
    Fill(plate);
    std::vector<unsigned char> bytes = WriteBytes(plate);
    const std::string all(bytes.begin(), bytes.end());
    ASSERT_NE(all.find("CTestRing"), std::string::npos);
    // The class name is preceded by a 4-byte length in host byte order. This finds that length and
    // checks that it is 9 and followed by "CTestRing".
    const size_t at = all.find("CTestRing") - 4;
    uint32_t length = 0;
    memcpy(&length, &bytes[at], 4);
    ASSERT_EQ(length, strlen("CTestRing"));
    ASSERT_EQ(std::string(bytes.begin() + at + 4, bytes.begin() + at + 4 + length), "CTestRing");

    // A length far beyond the data must be refused without leaving any object in the shape slot.
    std::vector<unsigned char> lying = bytes;
    const uint32_t huge = 0xFFFFFFF0u;
    memcpy(&lying[at], &huge, 4);
    CTestPlate read;
    EXPECT_FALSE(ReadBytes(read, lying, lying.size()));
    EXPECT_EQ(read.m_pShape, nullptr);

    // A real class outside the base class is not held as a shape.
    std::vector<unsigned char> unfit(bytes.begin(), bytes.begin() + at);
    const uint32_t soundLength = 10;
    unfit.insert(unfit.end(), (const unsigned char*)&soundLength, (const unsigned char*)&soundLength + 4);
    unfit.insert(unfit.end(), (const unsigned char*)"CTestSound", (const unsigned char*)"CTestSound" + 10);
    unfit.insert(unfit.end(), bytes.begin() + at + 4 + length, bytes.end());
    CTestPlate other;
    EXPECT_FALSE(ReadBytes(other, unfit, unfit.size()));
    EXPECT_EQ(other.m_pShape, nullptr);
}

// The table covers a change to a derived class, a change to the base class, the same class, a
// first object and a removed object.
TEST(OwnedObjectProperty, DeltasSendAClassChangeWholeAndASameClassChangeByProperty) {
    const CPObjectProperty* shape = ShapeProperty();
    struct Case {
        const char*  what;
        CClassInfo*  previousClass;                 // null: nothing held before
        CClassInfo*  currentClass;                  // null: nothing held now
    };
    const Case cases[] = {
        {"class change to a derived class", CTestRing::SGetClassInfo(), CTestCircle::SGetClassInfo()},
        {"class change to the base class", CTestCircle::SGetClassInfo(), CTestShape::SGetClassInfo()},
        {"same class", CTestRing::SGetClassInfo(), CTestRing::SGetClassInfo()},
        {"first object", nullptr, CTestRing::SGetClassInfo()},
        {"object removed", CTestRing::SGetClassInfo(), nullptr},
    };
    for (const Case& c : cases) {
        CTestPlate previous, current, receiver;
        previous.m_pShape = c.previousClass ? c.previousClass->New(__FILE__, __LINE__) : nullptr;
        if (previous.m_pShape)
            static_cast<CTestShape*>(previous.m_pShape)->m_Colour = 70;
        // The receiver starts as a copy of previous, as a peer that already has the earlier state.
        // The delta from previous to current applied to it must give a value equal to current.
        receiver.Copy(&previous);
        CObject* received = receiver.m_pShape;
        current.m_pShape = c.currentClass ? c.currentClass->New(__FILE__, __LINE__) : nullptr;
        if (current.m_pShape)
            static_cast<CTestShape*>(current.m_pShape)->m_Colour = 71;

        CNetworkMessageStream stream;
        shape->WriteDeltasToNetwork(InstanceDataOf(&current), &stream, InstanceDataOf(&previous));
        shape->ReadDeltasFromNetwork(InstanceDataOf(&receiver), &stream);
        EXPECT_TRUE(shape->IsSame(InstanceDataOf(&receiver), InstanceDataOf(&current), shape)) << c.what;
        // Only when the class is unchanged is the receiver's object updated in place rather than
        // replaced.
        if (c.previousClass && c.previousClass == c.currentClass) {
            EXPECT_EQ(receiver.m_pShape, received) << c.what;       // changed in place
        }
    }
}

// A ring has five properties. With the same class, only Hole's int is sent. With previous null,
// the whole object goes with its four ints, so the same-class delta is more than 12 bytes (three
// ints) smaller.
TEST(OwnedObjectProperty, SameClassDeltasCarryOnlyTheChangedProperties) {
    const CPObjectProperty* shape = ShapeProperty();
    CTestPlate previous, current;
    previous.m_pShape = new CTestRing;
    current.m_pShape = new CTestRing;
    static_cast<CTestRing*>(current.m_pShape)->m_Hole = 99;
    CNetworkMessageStream same, whole;
    shape->WriteDeltasToNetwork(InstanceDataOf(&current), &same, InstanceDataOf(&previous));
    shape->WriteDeltasToNetwork(InstanceDataOf(&current), &whole, nullptr);
    // Ring: five properties; same class sends one int, a new object all four ints.
    EXPECT_LT(same.GetNumBytesWriten() + 12, whole.GetNumBytesWriten());
}

// The copy owns its own shape and sound, so deleting a's shape leaves b's ring with hole 4. After
// that deletion, b and a differ.
TEST(OwnedObjectProperty, CopiesAreIndependentAndResetMakesTheDefault) {
    CTestPlate a;
    a.ResetToDefault();
    Fill(a);
    CTestPlate b;
    b.Copy(&a);
    ASSERT_NE(b.m_pShape, nullptr);
    EXPECT_NE(b.m_pShape, a.m_pShape);
    EXPECT_NE(b.m_pInner, a.m_pInner);
    EXPECT_EQ(b.m_Rim.m_Radius, 77);
    EXPECT_TRUE(b.IsSame(&a));
    delete a.m_pShape;
    a.m_pShape = nullptr;
    EXPECT_EQ(static_cast<CTestRing*>(b.m_pShape)->m_Hole, 4);     // b's own copy survives
    EXPECT_FALSE(b.IsSame(&a));

    // A default class: an object is made, and the value is never "default".
    b.ResetToDefault();
    EXPECT_EQ(b.m_pShape, nullptr);
    ASSERT_NE(b.m_pInner, nullptr);
    EXPECT_EQ(b.m_pInner->GetClassInfo(), CTestSound::SGetClassInfo());
    const CClassInfo* plate = CTestPlate::SGetClassInfo();
    EXPECT_FALSE(plate->FindProperty("Inner")->GetHasDefaultValue(InstanceDataOf(&b)));
    EXPECT_TRUE(plate->FindProperty("Shape")->GetHasDefaultValue(InstanceDataOf(&b)));
    EXPECT_TRUE(plate->FindProperty("Rim")->GetHasDefaultValue(InstanceDataOf(&b)));
    b.m_Rim.m_Radius = 1;
    EXPECT_FALSE(plate->FindProperty("Rim")->GetHasDefaultValue(InstanceDataOf(&b)));
}

// Every announced object is recorded, and TimesAnnounced counts repeats, so a double announcement
// shows up as 2.
std::vector<const CObject*> g_Deleted;
void RecordDeleted(const CObject* object) { g_Deleted.push_back(object); }

size_t TimesAnnounced(const CObject* object) { return size_t(std::count(g_Deleted.begin(), g_Deleted.end(), object)); }

// Whoever keeps plain pointers to objects hears of each owned object before it goes.
TEST(OwnedObjectProperty, EveryOwnedObjectIsAnnouncedBeforeItIsDeleted) {
    // SetObjectDeletedHook returns the previous hook. The test expects none at the start and
    // restores that state at the end, when RecordDeleted comes back.
    EXPECT_EQ(SetObjectDeletedHook(RecordDeleted), nullptr);       // no editors in this program
    g_Deleted.clear();
    CTestPlate* plate = new CTestPlate;
    plate->ResetToDefault();
    Fill(*plate);
    const CObject* shape = plate->m_pShape;
    const CObject* inner = plate->m_pInner;
    // The reset deletes the filled ring and replaces the filled sound with a new one, so each old
    // object is announced once.
    plate->ResetToDefault();                                        // both replaced
    EXPECT_EQ(TimesAnnounced(shape), 1u);
    EXPECT_EQ(TimesAnnounced(inner), 1u);
    const CObject* made = plate->m_pInner;
    ASSERT_NE(made, nullptr);
    // Deleting the plate announces the sound that the reset made.
    delete plate;
    EXPECT_EQ(TimesAnnounced(made), 1u);
    EXPECT_EQ(SetObjectDeletedHook(nullptr), RecordDeleted);
}

// Allocating an array through the embedded property builds each element through its class, so all
// three circles have the default radius 10. Deallocating frees each circle's Radius once, which
// adds 3.
TEST(OwnedObjectProperty, EmbeddedArraysAreBuiltAndDestroyedByTheirClass) {
    CProperty* rim = CTestPlate::SGetClassInfo()->FindProperty("Rim");
    CInstanceData* array = rim->ArrayAlloc(3, __FILE__, __LINE__);
    ASSERT_NE(array, nullptr);
    CTestCircle* circles = reinterpret_cast<CTestCircle*>(array);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(circles[i].m_Radius, 10);
    const int freesBefore = CTestCountingProperty::Frees()["Radius"];
    rim->ArrayDealloc(array);
    EXPECT_EQ(CTestCountingProperty::Frees()["Radius"], freesBefore + 3);
}

// Each case reads a plate whose shape names an unusable class: one that is unknown, and one that
// exists but is not a shape. The process must exit with code 255. The message is matched as a
// regular expression, hence the escaped parentheses and dots, and it ends with the last file name
// set inside the child.
TEST(OwnedObjectPropertyDeathTest, UnfitClassNamesInTextAreFatal) {
    struct Case {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"CTestNoSuchShape", "Tried to use an unknown class \"CTestNoSuchShape\" for a \"Shape\" \\(CTestShape\\)\\. "
                             "Last file opened = \"Plates.txt\""},
        {"CTestSound", "Tried to use a CTestSound for a Shape when a CTestShape is expected\\. "
                       "Last file opened = \"Plates.txt\""},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                LastPropertyFileOpened = "Plates.txt";
                CTestPlate plate;
                CObjectStream stream;
                OpenText(stream, std::string("{\r\nShape=") + c.name + "\r\n{\r\n}\r\n}\r\n");
                plate.ReadAscii(&stream);
            },
            testing::ExitedWithCode(255), c.message);
    }
}

// An abstract shape: registered, never created.
class CTestAbstractShape : public CTestShape {
    DECLARE_CLASS_INFO(CTestAbstractShape)
public:
    CTestAbstractShape()            { InitProperties(); }
    ~CTestAbstractShape() override  { FreeProperties(); }
};
// The last argument marks the class abstract, so it is registered but never created.
DEFINE_CLASS_INFO(CTestAbstractShape, CTestShape, 1.0f, true)
void CTestAbstractShape::AddProperties() {}

// Naming an abstract class for an owned object in text ends the process with code 255 and names
// the class, the property and the last file opened.
TEST(OwnedObjectPropertyDeathTest, AnAbstractClassInTextIsFatal) {
    EXPECT_EXIT(
        {
            LastPropertyFileOpened = "Plates.txt";
            CTestPlate plate;
            CObjectStream stream;
            OpenText(stream, "{\r\nShape=CTestAbstractShape\r\n{\r\n}\r\n}\r\n");
            plate.ReadAscii(&stream);
        },
        testing::ExitedWithCode(255),
        "Tried to use the abstract class \"CTestAbstractShape\" for a \"Shape\" \\(CTestShape\\)\\. "
        "Last file opened = \"Plates.txt\"");
}
