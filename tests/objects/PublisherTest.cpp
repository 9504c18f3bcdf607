#include "objects/Publisher.h"
#include "objects/Translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/IntProperty.h"
#include "TestClasses.h"

namespace {

// Notes every message it hears, with its own name, in one shared log.
class CListeningObject : public CObject {
public:
    CListeningObject(const char* name, std::vector<std::string>* log) : m_Name(name), m_pLog(log) {}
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
    CPublisher                  m_Publisher;
};

TEST_F(PublisherTest, PublishingRunsFromTheLastSubscriberToTheFirst) {
    m_Publisher.Publish(&m_Publisher, "nobody");
    EXPECT_TRUE(m_Log.empty());

    m_Publisher.AddSubscriber(&m_A, 8, "m_A");
    m_Publisher.AddSubscriber(&m_B, 12, "m_B");
    m_Publisher.AddSubscriber(&m_C, 16, nullptr);
    CObject sender;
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
    m_Publisher.GetSubscriberReference(1)->SetSubscriber(nullptr);
    m_Publisher.Publish(&sender, "Again");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"C:Again", "A:Again"}));
}

TEST_F(PublisherTest, TwiceSubscribedHearsTwiceAndRemovalTakesTheFirstOnly) {
    m_Publisher.AddSubscriber(&m_A, 1, "first");
    m_Publisher.AddSubscriber(&m_B, 2, nullptr);
    m_Publisher.AddSubscriber(&m_A, 3, "second");
    EXPECT_TRUE(m_Publisher.SubscriberAlreadyAdded(&m_A));
    EXPECT_FALSE(m_Publisher.SubscriberAlreadyAdded(&m_C));
    m_Publisher.Publish(nullptr, "x");
    EXPECT_EQ(m_Log, (std::vector<std::string>{"A:x", "B:x", "A:x"}));

    m_Publisher.RemoveSubscriber(&m_C, 0, nullptr);         // not there: nothing happens
    m_Publisher.RemoveSubscriber(&m_A, 99, "ignored");
    ASSERT_EQ(m_Publisher.GetNumSubscribers(), 2u);
    EXPECT_EQ(m_Publisher.GetSubscriberReference(0)->GetSubscriber(), &m_B);
    EXPECT_EQ(m_Publisher.GetSubscriberReference(1)->GetMemberOffset(), 3u);
    EXPECT_TRUE(m_Publisher.SubscriberAlreadyAdded(&m_A));
    m_Publisher.RemoveSubscriber(&m_A, 0, nullptr);
    EXPECT_FALSE(m_Publisher.SubscriberAlreadyAdded(&m_A));
    EXPECT_TRUE(m_Publisher.Validate());
}

TEST_F(PublisherTest, ASubscriberMayLeaveWhileHearingAMessage) {
    m_Publisher.AddSubscriber(&m_A, 0, nullptr);
    m_Publisher.AddSubscriber(&m_B, 0, nullptr);
    m_Publisher.AddSubscriber(&m_C, 0, nullptr);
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
    m_Publisher.PostReadCleanUp(nullptr);

    EXPECT_EQ(m_Publisher.GetLegacySubscribers().GetCount(), 0u);
    ASSERT_EQ(m_Publisher.GetNumSubscribers(), 3u);
    const CObject* expected[] = { &m_A, &m_C, &m_B };       // after the current ones, last first
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_Publisher.GetSubscriberReference(i)->GetSubscriber(), expected[i]) << i;
    for (uint32_t i = 1; i < 3; ++i) {
        EXPECT_EQ(m_Publisher.GetSubscriberReference(i)->GetMemberOffset(), 0xFFFFFFFFu);
        EXPECT_STREQ(m_Publisher.GetSubscriberReference(i)->GetMemberName().GetCharPtr(), "");
    }
}

TEST(SubscriberReference, ReadOnlyPropertiesWithUnknownOffsetByDefault) {
    CClassInfo* info = CSubscriberReference::SGetClassInfo();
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
// Translators

// Defined in this order, so the second heads the list before the first.
CGenericTranslator<CTestShape, CTestCircle> s_ShapeToCircle;
CGenericTranslator<CTestShape, CTestSound> s_ShapeToSound("Make A Sound", "Colour", "Volume");

TEST(Translator, StaticTranslatorsLinkThemselvesMostRecentFirst) {
    EXPECT_EQ(s_ShapeToSound.GetNextTranslator(), &s_ShapeToCircle);
    bool found = false;
    for (CTranslator* t = CTranslator::GetpFirstTranslator(); t; t = t->GetNextTranslator())
        found = found || t == &s_ShapeToCircle;
    EXPECT_TRUE(found);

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
        CClassInfo* target = nullptr;
        const char* text = c.translator->CanTranslate(c.object, &target);
        if (c.text) {
            EXPECT_STREQ(text, c.text);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        EXPECT_EQ(target, c.target) << (c.text ? c.text : "null");
    }
    EXPECT_STREQ(s_ShapeToCircle.CanTranslate(&shape, nullptr), "TestCircle");   // no target asked for
}

TEST(Translator, DoTranslateCopiesTheSharedPartAndDeletesTheOriginal) {
    CTestRing* ring = new CTestRing;
    ring->m_Colour = 99;
    ring->m_Radius = 7;
    ring->m_Hole = 1;
    const int freedBefore = CTestCountingProperty::Frees()["Hole"];
    CObject* made = s_ShapeToCircle.DoTranslate(ring);
    EXPECT_EQ(CTestCountingProperty::Frees()["Hole"], freedBefore + 1);     // the ring is gone
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->GetClassInfo(), CTestCircle::SGetClassInfo());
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
    EXPECT_EQ(static_cast<CTestSound*>(made)->m_Volume, 42);
    delete made;
}

} // namespace
