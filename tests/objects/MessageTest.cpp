/*
 * Checks the process-wide message-type registry and how CItemAddedToVirtualArrayMessage is
 * delivered to plug-ins. Lookups by name extend the shared registry, so the first test measures
 * the registry's size before adding names. The last test builds a CItemAddedListener plug-in that
 * records the list and index of each item-added message that
 * CDynamicList::SendItemAddedNotificationMessage routes to it.
 */
#include "objects/Message.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/TypedDynamicList.h"
#include "objects/GamePlugIn.h"

namespace {

// The registry is shared with every other test, so ids are checked against its size on entry. An
// unknown name is appended at that index. Later spellings in any case resolve to the same id
// without growing the list, and the next new name takes the following index.
TEST(Message, TypeIdsAreAssignedByNameIgnoringCase) {
    const uint32_t count = CMessage::GetMessageTypeList()->GetNumItems();
    const uint32_t id = CMessage::GetMessageTypeID("Test_BrickHit");
    EXPECT_EQ(id, count);                                   // the next free index
    EXPECT_EQ(CMessage::GetMessageTypeID("test_brickhit"), id);
    EXPECT_EQ(CMessage::GetMessageTypeID("TEST_BRICKHIT"), id);
    EXPECT_EQ(CMessage::GetMessageTypeList()->GetNumItems(), count + 1);
    EXPECT_EQ(CMessage::GetMessageTypeID("Test_BallLost"), id + 1);

    CMessage upper("TEST_BRICKHIT");
    CMessage lower("test_brickhit");
    EXPECT_EQ(upper.GetTypeID(), lower.GetTypeID());
    EXPECT_FALSE(upper.WasHandled());
    EXPECT_STREQ(CMessage::GetMessageTypeName(id), "Test_BrickHit");

    CMessage byId(id + 1);
    EXPECT_TRUE(byId.IsType("test_balllost"));
    EXPECT_FALSE(byId.IsType("Test_BrickHit"));
    // An id far past every registered one matches no name, so IsType is false.
    CMessage unknown(0xFFFFFFF0u);
    EXPECT_FALSE(unknown.IsType("Test_BrickHit"));
}

// s_MessageID already holds a valid id when the test body runs, with the class name as its type
// name.
TEST(Message, ItemAddedTypeIsRegisteredBeforeTheProgramStarts) {
    EXPECT_STREQ(CMessage::GetMessageTypeName(CItemAddedToVirtualArrayMessage::s_MessageID),
                 "CItemAddedToVirtualArrayMessage");
    EXPECT_EQ(CMessage::GetMessageTypeID("citemaddedtovirtualarraymessage"), CItemAddedToVirtualArrayMessage::s_MessageID);
}

// Remembers each item-added message it is offered.
class CItemAddedListener : public CGamePlugIn {
public:
    // Returning false for other types leaves them unhandled, which is what lets the manager report
    // Test_Other as unhandled below.
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() != CItemAddedToVirtualArrayMessage::s_MessageID)
            return false;
        // The static_cast is sound only because the type id was checked just above.
        const CItemAddedToVirtualArrayMessage* added = static_cast<CItemAddedToVirtualArrayMessage*>(message);
        m_Lists.push_back(added->GetList());
        m_Indices.push_back(added->GetIndex());
        m_Typed = message->IsType("CItemAddedToVirtualArrayMessage");
        return true;
    }

    std::vector<CVirtualArray*> m_Lists;
    std::vector<uint32_t>       m_Indices;
    bool                        m_Typed = false;
};

TEST(Message, ItemAddedNotificationReachesThePlugIns) {
    CDynamicList list;
    list.Add("a");
    // The first notification goes out before the listener exists, so the single recorded entry
    // afterwards must come from index 1.
    list.SendItemAddedNotificationMessage(0);               // nobody listening: nothing happens

    // No explicit registration follows; the test relies on a constructed CGamePlugIn being offered
    // messages by CGamePlugInManager.
    CItemAddedListener listener;
    list.Add("b");
    list.SendItemAddedNotificationMessage(1);
    ASSERT_EQ(listener.m_Lists.size(), 1u);
    EXPECT_EQ(listener.m_Lists[0], &list);
    EXPECT_EQ(listener.m_Indices[0], 1u);
    EXPECT_TRUE(listener.m_Typed);

    CMessage other("Test_Other");
    EXPECT_FALSE(CGamePlugInManager::Instance()->HandleMessage(&other));
    EXPECT_EQ(listener.m_Lists.size(), 1u);
}

} // namespace
