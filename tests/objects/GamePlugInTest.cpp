/*
 * Tests the plug-in manager singleton, which offers each message to every registered plug-in in
 * registration order and reports whether any of them handled it. Plug-ins register when
 * constructed and unregister when destroyed, so the test counts them against the total before and
 * after a scope. CRecordingPlugIn logs each offer into a shared vector that the test compares with
 * the expected order.
 */
#include "objects/GamePlugIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/Message.h"

namespace {

// Shared by every recording plug-in, so one vector shows the order of offers across them all.
std::vector<std::string> g_Calls;

// Records each offer; answers as told.
class CRecordingPlugIn : public CGamePlugIn {
public:
    CRecordingPlugIn(const char* name, bool handles) : m_Name(name), m_Handles(handles) {}
    bool HandleMessage(CMessage*) override {
        g_Calls.push_back(m_Name);
        return m_Handles;
    }

private:
    std::string m_Name;
    bool        m_Handles;
};

TEST(GamePlugInManager, OffersEveryMessageToEveryPlugInInOrder) {
    g_Calls.clear();
    CGamePlugInManager* manager = CGamePlugInManager::Instance();
    EXPECT_EQ(manager, CGamePlugInManager::Instance());
    const uint32_t before = manager->GetNumPlugIns();
    CMessage message("Test_Ping");
    {
        CRecordingPlugIn first("first", false);
        CRecordingPlugIn second("second", true);     // handles it, yet the third still hears it
        CRecordingPlugIn third("third", false);
        EXPECT_EQ(manager->GetNumPlugIns(), before + 3);
        // True because one plug-in handled it.
        EXPECT_TRUE(manager->HandleMessage(&message));
        EXPECT_EQ(g_Calls, (std::vector<std::string>{"first", "second", "third"}));
    }
    EXPECT_EQ(manager->GetNumPlugIns(), before);    // each unregistered itself

    g_Calls.clear();
    {
        CRecordingPlugIn* a = new CRecordingPlugIn("a", false);
        CRecordingPlugIn b("b", false);
        // Neither plug-in handles the message, so the result is false.
        EXPECT_FALSE(manager->HandleMessage(&message));
        // Deleting a unregisters it, so the next offer reaches only b, and the log ends a, b, b.
        delete a;
        EXPECT_FALSE(manager->HandleMessage(&message));
    }
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a", "b", "b"}));
}

} // namespace
