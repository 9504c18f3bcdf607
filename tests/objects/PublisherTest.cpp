/*
 * Tests CPublisher, CSubscriberReference and CTranslator. A publisher notifies its subscribers
 * from the last added to the first, skips references whose subscriber was cleared and lets a
 * subscriber leave while hearing a message. After a read, PostReadCleanUp appends legacy
 * subscribers behind the current references, last first. The file tests save a CTestNewsroom with
 * references on and read it back as text or binary. Every read must rebuild the made subscriber
 * order C, A, B with its member offsets and names. The translator tests use static translators
 * that link themselves into one list and turn one test class into another.
 */
#include "objects/Publisher.h"
#include "objects/Translator.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/FileBuf.h"
#include "objects/ArrayProperty.h"
#include "objects/IntProperty.h"
#include "objects/ObjectProperty.h"
#include "objects/ObjectStream.h"
#include "objects/StringProperty.h"
#include "TestClasses.h"

// A named subscriber that can be saved: it notes what it hears in a shared log.
class CTestListener : public CObject {
    DECLARE_CLASS_INFO(CTestListener)
public:
    CTestListener()             { InitProperties(); }
    ~CTestListener() override   { FreeProperties(); }
    void MessageFromPublisher(CObject*, const char* message) override {
        Log().push_back(std::string(m_Name.GetCharPtr()) + ":" + message);
    }
    // A function-local static shared by every listener, including those created while reading a
    // file; tests clear it before publishing.
    static std::vector<std::string>& Log() { static std::vector<std::string> s_Log; return s_Log; }

    // The only saved property, so listeners read back from a file can be told apart by name.
    CJString    m_Name;
};

DEFINE_CLASS_INFO(CTestListener, CObject, 1.0f, false)
void CTestListener::AddProperties() {
    AddProperty2(new CJStringProperty("Name", offsetof(CTestListener, m_Name), sizeof(CJString),
                                      static_cast<CJString*>(nullptr), CProperty::kEditable, "", nullptr),
                 __FILE__, __LINE__);
}

// One file holding a publisher and the listeners it refers to; the publisher
// comes first, so its references point forward in the file.
class CTestNewsroom : public CObject {
    DECLARE_CLASS_INFO(CTestNewsroom)
public:
    static constexpr int kListeners = 3;

    CTestNewsroom()             { InitProperties(); }
    ~CTestNewsroom() override   { FreeProperties(); }
    // Returns true; the file tests rely on object references being written when this class is
    // saved.
    bool GetShouldEnableReferencesWhenSaving() const override { return true; }

    CPublisher*     m_pPublisher = nullptr;
    CTestListener*  m_pListeners[kListeners] = {};
};

DEFINE_CLASS_INFO(CTestNewsroom, CObject, 1.0f, false)
void CTestNewsroom::AddProperties() {
    AddProperty2(new CPObjectProperty("Publisher", offsetof(CTestNewsroom, m_pPublisher), sizeof(CPublisher*),
                                      nullptr, CPublisher::SGetClassInfo(), CProperty::kEditable, nullptr, nullptr),
                 __FILE__, __LINE__);
    // These property names are also the keys in the hand-written files of the legacy tests, so the
    // listener blocks there must use them.
    const char* names[kListeners] = { "Listener 1", "Listener 2", "Listener 3" };
    for (int i = 0; i < kListeners; ++i)
        AddProperty2(new CPObjectProperty(names[i], unsigned(offsetof(CTestNewsroom, m_pListeners) + i * sizeof(void*)),
                                          sizeof(CTestListener*), nullptr, CTestListener::SGetClassInfo(),
                                          CProperty::kEditable, nullptr, nullptr),
                     __FILE__, __LINE__);
}

namespace {

// Notes every message it hears, with its own name, in one shared log.
class CListeningObject : public CObject {
public:
    // The log pointer is shared by A, B and C so one vector records the order across all three.
    CListeningObject(const char* name, std::vector<std::string>* log) : m_Name(name), m_pLog(log) {}
    // Records the sender passed to Publish, which need not be the publisher. If m_pLeaveFrom is
    // set, the listener then removes itself from inside the notification.
    void MessageFromPublisher(CObject* publisher, const char* message) override {
        m_pLog->push_back(m_Name + ":" + message);
        m_pLastPublisher = publisher;
        if (m_pLeaveFrom)
            m_pLeaveFrom->RemoveSubscriber(this, 0, nullptr);
    }

    std::string                 m_Name;
    std::vector<std::string>*   m_pLog;
    CObject*                    m_pLastPublisher = nullptr;
    CPublisher*                 m_pLeaveFrom = nullptr;     // unsubscribes while hearing a message
};

class PublisherTest : public testing::Test {
protected:
    std::vector<std::string>    m_Log;
    CListeningObject            m_A{"A", &m_Log};
    CListeningObject            m_B{"B", &m_Log};
    CListeningObject            m_C{"C", &m_Log};
    // Declared last, so it is destroyed before the listeners its references point to.
    CPublisher                  m_Publisher;
};

TEST_F(PublisherTest, PublishingRunsFromTheLastSubscriberToTheFirst) {
    // With no subscribers, Publish delivers nothing.
    m_Publisher.Publish(&m_Publisher, "nobody");
    EXPECT_TRUE(m_Log.empty());

    // The offsets and names are only stored and read back; they play no part in delivery.
    m_Publisher.AddSubscriber(&m_A, 8, "m_A");
    m_Publisher.AddSubscriber(&m_B, 12, "m_B");
    // A null member name is stored as an empty string, as the check on reference 2 shows.
    m_Publisher.AddSubscriber(&m_C, 16, nullptr);
    CObject sender;
    // C, added last, hears first. The sender given here, not the publisher, is what reaches the
    // subscriber.
    m_Publisher.Publish(&sender, "Changed");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"C:Changed", "B:Changed", "A:Changed"}));
    EXPECT_EQ(m_A.m_pLastPublisher, &sender);

    ASSERT_EQ(m_Publisher.GetNumSubscribers(), 3u);
    EXPECT_EQ(m_Publisher.GetSubscriberReference(1)->GetSubscriber(), &m_B);
    EXPECT_EQ(m_Publisher.GetSubscriberReference(1)->GetMemberOffset(), 12u);
    EXPECT_STREQ(m_Publisher.GetSubscriberReference(1)->GetMemberName().GetCharPtr(), "m_B");
    EXPECT_STREQ(m_Publisher.GetSubscriberReference(2)->GetMemberName().GetCharPtr(), "");

    // A reference whose object was cleared is passed over.
    m_Log.clear();
    // Clearing the subscriber keeps the reference, so the count stays 3, but that entry is skipped
    // when publishing.
    m_Publisher.GetSubscriberReference(1)->SetSubscriber(nullptr);
    m_Publisher.Publish(&sender, "Again");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"C:Again", "A:Again"}));
}

// Subscriptions are not de-duplicated: A added twice hears each message twice, in reverse order of
// addition.
TEST_F(PublisherTest, TwiceSubscribedHearsTwiceAndRemovalTakesTheFirstOnly) {
    m_Publisher.AddSubscriber(&m_A, 1, "first");
    m_Publisher.AddSubscriber(&m_B, 2, nullptr);
    m_Publisher.AddSubscriber(&m_A, 3, "second");
    EXPECT_TRUE(m_Publisher.SubscriberAlreadyAdded(&m_A));
    EXPECT_FALSE(m_Publisher.SubscriberAlreadyAdded(&m_C));
    m_Publisher.Publish(nullptr, "x");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A:x", "B:x", "A:x"}));

    m_Publisher.RemoveSubscriber(&m_C, 0, nullptr);         // not there: nothing happens
    // Removal matches by object only and takes the first match: offset 99 and the name "ignored"
    // match neither A entry, yet the entry at offset 1 goes, leaving B and the A entry at offset
    // 3.
    m_Publisher.RemoveSubscriber(&m_A, 99, "ignored");
    ASSERT_EQ(m_Publisher.GetNumSubscribers(), 2u);
    EXPECT_EQ(m_Publisher.GetSubscriberReference(0)->GetSubscriber(), &m_B);
    EXPECT_EQ(m_Publisher.GetSubscriberReference(1)->GetMemberOffset(), 3u);
    EXPECT_TRUE(m_Publisher.SubscriberAlreadyAdded(&m_A));
    // The second removal takes the remaining A entry. Validate must still hold on the shortened
    // list.
    m_Publisher.RemoveSubscriber(&m_A, 0, nullptr);
    EXPECT_FALSE(m_Publisher.SubscriberAlreadyAdded(&m_A));
    EXPECT_TRUE(m_Publisher.Validate());
}

TEST_F(PublisherTest, ASubscriberMayLeaveWhileHearingAMessage) {
    m_Publisher.AddSubscriber(&m_A, 0, nullptr);
    m_Publisher.AddSubscriber(&m_B, 0, nullptr);
    m_Publisher.AddSubscriber(&m_C, 0, nullptr);
    // C was added last, so it hears first and removes itself mid-publish. B and A must still hear
    // the message, and afterwards only they remain.
    m_C.m_pLeaveFrom = &m_Publisher;
    m_Publisher.Publish(nullptr, "bye");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"C:bye", "B:bye", "A:bye"}));
    EXPECT_FALSE(m_Publisher.SubscriberAlreadyAdded(&m_C));
    EXPECT_EQ(m_Publisher.GetNumSubscribers(), 2u);
}

TEST_F(PublisherTest, LegacySubscribersBecomeReferencesAfterTheRead) {
    m_Publisher.AddSubscriber(&m_A, 4, "current");
    m_Publisher.GetLegacySubscribers().Add(&m_B);
    m_Publisher.GetLegacySubscribers().Add(&m_C);
    // Converts the legacy list into references appended after the current ones and leaves the
    // legacy list empty; a null argument is accepted.
    m_Publisher.PostReadCleanUp(nullptr);

    EXPECT_EQ(m_Publisher.GetLegacySubscribers().GetCount(), 0u);
    ASSERT_EQ(m_Publisher.GetNumSubscribers(), 3u);
    const CObject* expected[] = { &m_A, &m_C, &m_B };       // after the current ones, last first
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_Publisher.GetSubscriberReference(i)->GetSubscriber(), expected[i]) << i;
    for (uint32_t i = 1; i < 3; ++i) {
        // Converted entries get the unknown offset 0xFFFFFFFF and an empty name, the same values a
        // default-constructed reference has.
        EXPECT_EQ(m_Publisher.GetSubscriberReference(i)->GetMemberOffset(), 0xFFFFFFFFu);
        EXPECT_STREQ(m_Publisher.GetSubscriberReference(i)->GetMemberName().GetCharPtr(), "");
    }
}

TEST(SubscriberReference, ReadOnlyPropertiesWithUnknownOffsetByDefault) {
    CClassInfo* info = CSubscriberReference::SGetClassInfo();
    // The class version is 43, and exactly three read-only properties follow the base ones, in
    // this order.
    EXPECT_FLOAT_EQ(info->GetVersion(), 43.0f);
    const char* names[] = { "Subscriber", "Member Offset", "Member Name" };
    ASSERT_EQ(info->GetPropertyCount(), info->GetBasePropertyCount() + 3);
    for (uint32_t i = 0; i < 3; ++i) {
        const CProperty* property = info->GetProperty(info->GetBasePropertyCount() + i);
        EXPECT_STREQ(property->GetName(), names[i]);
        EXPECT_EQ(property->GetEditable(), CProperty::kReadOnly) << names[i];
    }
    CSubscriberReference reference;
    EXPECT_EQ(reference.GetSubscriber(), nullptr);
    EXPECT_EQ(reference.GetMemberOffset(), 0xFFFFFFFFu);
    EXPECT_TRUE(reference.GetMemberName().IsEmpty());

    // Old files name the publisher by its former class name.
    EXPECT_EQ(GetClassInfoList().Find("CBroadcaster", nullptr), CPublisher::SGetClassInfo());
}

// ---------------------------------------------------------------------------
// Saving and reading

// A newsroom whose publisher has the three listeners subscribed in the order
// C, A, B (not the file order), the second without a member name.
void MakeNewsroom(CTestNewsroom& room) {
    // The listeners are created in file order A, B, C, while subscribing below uses a different
    // order.
    const char* names[] = { "A", "B", "C" };
    for (int i = 0; i < CTestNewsroom::kListeners; ++i) {
        room.m_pListeners[i] = new CTestListener;
        room.m_pListeners[i]->m_Name = names[i];
    }
    room.m_pPublisher = new CPublisher;
    // A gets a null name, which reads back as empty, and B gets the unknown offset explicitly;
    // kMadeMembers mirrors these three calls.
    room.m_pPublisher->AddSubscriber(room.m_pListeners[2], 8, "m_C");
    room.m_pPublisher->AddSubscriber(room.m_pListeners[0], 12, nullptr);
    room.m_pPublisher->AddSubscriber(room.m_pListeners[1], 0xFFFFFFFFu, "m_B");
}

std::string WrittenText(const CObject& object) {
    CObjectStream stream;
    // Opened with references on, so pointers to other objects are written as references.
    stream.Open(new CMemFileBuf, kFileWrite | kFileCreate, CObjectStream::kReferencesOn);
    object.WriteAscii(&stream, true);
    stream.Flush();                                         // with the reference list
    // The length after Flush includes the reference list; the stream is rewound and the whole text
    // read back into the string.
    std::string text(stream.GetLength(), '\0');
    stream.SeekAbsolute(0);
    stream.Read(&text[0], uint32_t(text.size()));
    return text;
}

// The caller owns and deletes the object NewAndLoad returns, as each test does.
CObject* ReadText(const std::string& text) {
    CMemFileBuf* buffer = new CMemFileBuf;
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    return CObject::NewAndLoad(buffer, 0, nullptr, true);
}

// The subscribers of the read newsroom's publisher, as listener names, in order.
std::vector<std::string> SubscriberNames(const CTestNewsroom& room) {
    // Maps each reference back to a listener index by pointer. A null or unknown subscriber
    // becomes "?", so a lost reference shows up in the comparison.
    std::vector<std::string> names;
    for (uint32_t i = 0; i < room.m_pPublisher->GetNumSubscribers(); ++i) {
        const CObject* subscriber = room.m_pPublisher->GetSubscriberReference(i)->GetSubscriber();
        int found = -1;
        for (int j = 0; j < CTestNewsroom::kListeners; ++j)
            if (subscriber && subscriber == room.m_pListeners[j])
                found = j;
        names.push_back(found < 0 ? "?" : room.m_pListeners[found]->m_Name.GetCharPtr());
    }
    return names;
}

struct CMember { unsigned m_Offset; const char* m_pName; };
const CMember kMadeMembers[3] = { { 8, "m_C" }, { 12, "" }, { 0xFFFFFFFFu, "m_B" } };

// The read newsroom's publisher holds the made one's subscribers, in order,
// with the given members, has no legacy subscribers left and publishes last first.
void ExpectTheMadeSubscribers(const CTestNewsroom& room, const CMember* members = kMadeMembers) {
    // ASSERT in a void helper returns only from the helper, so the calling test keeps running.
    ASSERT_NE(room.m_pPublisher, nullptr);
    for (int i = 0; i < CTestNewsroom::kListeners; ++i)
        ASSERT_NE(room.m_pListeners[i], nullptr) << i;
    EXPECT_EQ(SubscriberNames(room), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(room.m_pPublisher->GetLegacySubscribers().GetCount(), 0u);
    // The loop below indexes three entries, so it is skipped when the count differs; the name
    // comparison above has already failed in that case.
    if (room.m_pPublisher->GetNumSubscribers() != 3)
        return;
    for (uint32_t i = 0; i < 3; ++i) {
        const CSubscriberReference* reference = room.m_pPublisher->GetSubscriberReference(i);
        EXPECT_EQ(reference->GetMemberOffset(), members[i].m_Offset) << i;
        EXPECT_STREQ(reference->GetMemberName().GetCharPtr(), members[i].m_pName) << i;
    }
    CTestListener::Log().clear();
    room.m_pPublisher->Publish(room.m_pPublisher, "News");
    // The subscription order C, A, B is published in reverse: B, A, C.
    EXPECT_EQ(CTestListener::Log(), (std::vector<std::string>{"B:News", "A:News", "C:News"}));
}

TEST(PublisherFiles, TextFileKeepsTheSubscribersInOrder) {
    CTestNewsroom room;
    MakeNewsroom(room);
    // The newsroom is written with references on, and the read-back text must match this text
    // exactly.
    const std::string text = WrittenText(room);
    // The references are written inside the publisher's block, as owned objects.
    EXPECT_NE(text.find("\t\tObjects Listening=Array\r\n\t\t{\r\n\t\t\tItem Count=3\r\n"
                        "\t\t\tObject Listening=CSubscriberReference\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\tSubscriber=Array"), std::string::npos) << text;     // no legacy subscribers, no line

    CObject* object = ReadText(text);
    CTestNewsroom* read = TemplateSafeCast<CTestNewsroom>(object);
    ASSERT_NE(read, nullptr);
    ExpectTheMadeSubscribers(*read);
    EXPECT_EQ(WrittenText(*read), text);                    // nothing lost or added on the way
    delete object;
}

// Files from before subscriber references list bare subscribers, as a block or
// one line each, under the publisher's former class name; they are appended
// after the current references, last first.
TEST(PublisherFiles, LegacySubscribersAreConvertedAfterTheRead) {
    // The Object ID of each listener block is the value the Subscriber lines use to refer to it.
    const char* listeners =
        "\tListener 1=CTestListener\r\n\t{\r\n\t\tObject ID=0x00000002\r\n\t\tName=A\r\n\t}\r\n"
        "\tListener 2=CTestListener\r\n\t{\r\n\t\tObject ID=0x00000003\r\n\t\tName=B\r\n\t}\r\n"
        "\tListener 3=CTestListener\r\n\t{\r\n\t\tObject ID=0x00000004\r\n\t\tName=C\r\n\t}\r\n";
    // One current reference, to C at offset 8 named m_C, which is the first of the expected
    // members.
    const char* current =
        "\t\tObjects Listening=Array\r\n\t\t{\r\n"
        "\t\t\tObject Listening=CSubscriberReference\r\n\t\t\t{\r\n"
        "\t\t\t\tSubscriber=0x00000004 (CTestListener) [C]\r\n"
        "\t\t\t\tMember Offset=8\r\n\t\t\t\tMember Name=m_C\r\n"
        "\t\t\t}\r\n\t\t}\r\n";
    // Both legacy forms list B then A. Appended last first after C, they give C, A, B, the same
    // order as the made newsroom.
    const char* asBlock =
        "\t\tSubscriber=Array\r\n\t\t{\r\n\t\t\tItem Count=2\r\n"
        "\t\t\tSubscriber=0x00000003 (CTestListener) [B]\r\n"
        "\t\t\tSubscriber=0x00000002 (CTestListener) [A]\r\n"
        "\t\t}\r\n";
    const char* asLines =
        "\t\tSubscriber=0x00000003 (CTestListener) [B]\r\n"
        "\t\tSubscriber=0x00000002 (CTestListener) [A]\r\n";
    // Both legacy forms must lead to the same result.
    for (const char* legacy : { asBlock, asLines }) {
        // Here the listeners precede the publisher, so they are already read when its lines are
        // read.
        const std::string text = std::string("CTestNewsroom\r\n{\r\n\tObject ID=0x00000001\r\n") + listeners +
                                 "\tPublisher=CBroadcaster\r\n\t{\r\n" + legacy + current + "\t}\r\n}\r\n";
        CObject* object = ReadText(text);
        CTestNewsroom* read = TemplateSafeCast<CTestNewsroom>(object);
        ASSERT_NE(read, nullptr) << text;
        // Only the current reference keeps its offset and name; both converted ones get the
        // unknown offset and an empty name.
        const CMember converted[3] = { { 8, "m_C" }, { 0xFFFFFFFFu, "" }, { 0xFFFFFFFFu, "" } };
        ExpectTheMadeSubscribers(*read, converted);
        delete object;
    }
}

// Listeners stored after the publisher are still unread when the conversion
// runs, and three lines one by one make the legacy array move to a larger block
// while its slots wait for them: every subscriber must still arrive.
TEST(PublisherFiles, LegacySubscribersLaterInTheFileArriveThroughAGrowingArray) {
    const char* listeners =
        "\tListener 1=CTestListener\r\n\t{\r\n\t\tObject ID=0x00000002\r\n\t\tName=A\r\n\t}\r\n"
        "\tListener 2=CTestListener\r\n\t{\r\n\t\tObject ID=0x00000003\r\n\t\tName=B\r\n\t}\r\n"
        "\tListener 3=CTestListener\r\n\t{\r\n\t\tObject ID=0x00000004\r\n\t\tName=C\r\n\t}\r\n";
    // Listed as B, A, C; converted last first, they become C, A, B.
    const char* legacy =
        "\t\tSubscriber=0x00000003 (CTestListener) [B]\r\n"
        "\t\tSubscriber=0x00000002 (CTestListener) [A]\r\n"
        "\t\tSubscriber=0x00000004 (CTestListener) [C]\r\n";
    // The listener blocks come after the publisher's closing brace, so none of them has been read
    // when the Subscriber lines are.
    const std::string text = std::string("CTestNewsroom\r\n{\r\n\tObject ID=0x00000001\r\n") +
                             "\tPublisher=CBroadcaster\r\n\t{\r\n" + legacy + "\t}\r\n" + listeners + "}\r\n";
    CObject* object = ReadText(text);
    CTestNewsroom* read = TemplateSafeCast<CTestNewsroom>(object);
    ASSERT_NE(read, nullptr) << text;
    const CMember converted[3] = { { 0xFFFFFFFFu, "" }, { 0xFFFFFFFFu, "" }, { 0xFFFFFFFFu, "" } };
    ExpectTheMadeSubscribers(*read, converted);
    delete object;
}

TEST(PublisherFiles, BinaryDataKeepsTheSubscribersInOrder) {
    CTestNewsroom room;
    MakeNewsroom(room);
    CObjectStream writer;
    CMemFileBuf* written = new CMemFileBuf;
    writer.Open(written, kFileWrite | kFileCreate, CObjectStream::kReferencesOn);
    room.WriteBin(&writer);
    writer.Flush();                                         // writes the reference list
    // The bytes are copied out and then into a new block for the reader's buffer, so reading does
    // not touch the writer's buffer.
    const std::vector<unsigned char> bytes(written->GetData(), written->GetData() + written->GetLength());

    unsigned char* block = new unsigned char[bytes.size()];
    memcpy(block, bytes.data(), bytes.size());
    CObjectStream reader;
    reader.Open(new CMemFileBuf(block, uint32_t(bytes.size()), true), kFileRead, CObjectStream::kReferencesOn);
    // Read with ReadBin into a stack newsroom rather than through NewAndLoad; it must report
    // success.
    CTestNewsroom read;
    ASSERT_TRUE(read.ReadBin(&reader));
    reader.Close();
    ExpectTheMadeSubscribers(read);
}

TEST(PublisherFiles, BothListsAreDescribedAndCountInTheVersion) {
    CClassInfo* info = CPublisher::SGetClassInfo();
    // Version 39. The legacy Subscriber list is not editable, and the current Objects Listening
    // list is read-only.
    EXPECT_FLOAT_EQ(info->GetVersion(), 39.0f);
    ASSERT_EQ(info->GetPropertyCount(), info->GetBasePropertyCount() + 2);
    const CProperty* legacy = info->GetProperty(info->GetBasePropertyCount());
    const CProperty* current = info->GetProperty(info->GetBasePropertyCount() + 1);
    EXPECT_STREQ(legacy->GetName(), "Subscriber");
    EXPECT_EQ(legacy->GetEditable(), CProperty::kNotEditable);
    EXPECT_STREQ(current->GetName(), "Objects Listening");
    EXPECT_EQ(current->GetEditable(), CProperty::kReadOnly);

    // A copy owns copies of the references, each deleted with its own publisher.
    CTestNewsroom room;
    MakeNewsroom(room);
    CPublisher copy;
    // Copy must create new reference objects that point to the same subscribers.
    copy.Copy(room.m_pPublisher);
    ASSERT_EQ(copy.GetNumSubscribers(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy.GetSubscriberReference(i), room.m_pPublisher->GetSubscriberReference(i));
        EXPECT_EQ(copy.GetSubscriberReference(i)->GetSubscriber(),
                  room.m_pPublisher->GetSubscriberReference(i)->GetSubscriber());
    }
}

// ---------------------------------------------------------------------------
// Translators

// Defined in this order, so the second heads the list before the first.
CGenericTranslator<CTestShape, CTestCircle> s_ShapeToCircle;
// The first argument is the text CanTranslate returns. The property named "Colour" is carried over
// into "Volume", as the last test shows.
CGenericTranslator<CTestShape, CTestSound> s_ShapeToSound("Make A Sound", "Colour", "Volume");

TEST(Translator, StaticTranslatorsLinkThemselvesMostRecentFirst) {
    // Constructed after s_ShapeToCircle, so it links in front of it.
    EXPECT_EQ(s_ShapeToSound.GetNextTranslator(), &s_ShapeToCircle);
    bool found = false;
    // The whole list is walked because other translators in the program may come before it.
    for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetNextTranslator())
        found = found || t == &s_ShapeToCircle;
    EXPECT_TRUE(found);

    // A function-local static is constructed on first reaching this line, after all
    // namespace-scope translators, so it becomes the new head.
    static CGenericTranslator<CTestCircle, CTestRing> s_Latest("Punch A Hole");
    EXPECT_EQ(CTranslator::GetpFirstTranslator(), &s_Latest);
    EXPECT_EQ(*CTranslator::GetppFirstTranslator(), &s_Latest);
}

TEST(Translator, CanTranslateOnlyObjectsOfTheSourceThatAreNotTheTargetYet) {
    CTestShape shape;
    CTestCircle circle;
    CTestRing ring;
    CTestSound sound;
    struct { const CObject* object; CTranslator* translator; const char* text; CClassInfo* target; } cases[] = {
        { &shape,  &s_ShapeToCircle, "TestCircle",   CTestCircle::SGetClassInfo() },    // default: name without C
        { &ring,   &s_ShapeToCircle, "TestCircle",   CTestCircle::SGetClassInfo() },    // derived from the target is fine
        { &circle, &s_ShapeToCircle, nullptr,        nullptr },                        // already the target
        { &sound,  &s_ShapeToCircle, nullptr,        nullptr },                        // not a shape
        { nullptr, &s_ShapeToCircle, nullptr,        nullptr },
        { &circle, &s_ShapeToSound,  "Make A Sound", CTestSound::SGetClassInfo() },
    };
    for (const auto& c : cases) {
        // target starts null, so the failing cases check that it is null afterwards.
        CClassInfo* target = nullptr;
        const char* text = c.translator->CanTranslate(c.object, &target);
        if (c.text) {
            EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        EXPECT_EQ(target, c.target) << (c.text ? c.text : "null");
    }
    // A null target pointer is accepted when only the text is wanted.
    EXPECT_STREQ(s_ShapeToCircle.CanTranslate(&shape, nullptr), "TestCircle");   // no target asked for
}

TEST(Translator, DoTranslateCopiesTheSharedPartAndDeletesTheOriginal) {
    CTestRing* ring = new CTestRing;
    ring->m_Colour = 99;
    ring->m_Radius = 7;
    ring->m_Hole = 1;
    // Frees counts by property name. One more free of "Hole" shows the ring's properties were
    // freed, which means the original was deleted.
    const int freedBefore = CTestCountingProperty::Frees()["Hole"];
    CObject* made = s_ShapeToCircle.DoTranslate(ring);
    EXPECT_EQ(CTestCountingProperty::Frees()["Hole"], freedBefore + 1);     // the ring is gone
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetClassInfo(), CTestCircle::SGetClassInfo());
    // The class-info assertion above comes before this static_cast.
    CTestCircle* circle = static_cast<CTestCircle*>(made);
    EXPECT_EQ(circle->m_Colour, 99);
    EXPECT_EQ(circle->m_Radius, 7);
    delete made;

    // Unrelated classes share only the root; the named property is carried over.
    CTestShape* shape = new CTestShape;
    shape->m_Colour = 42;
    made = s_ShapeToSound.DoTranslate(shape);
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetClassInfo(), CTestSound::SGetClassInfo());
    // Colour 42 arrives as Volume, since the two classes share no property other than the named
    // one.
    EXPECT_EQ(static_cast<CTestSound*>(made)->m_Volume, 42);
    delete made;
}

} // namespace
