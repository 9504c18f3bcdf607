/*
 * Tests drive the CGamePlugInManager singleton, whose HandleMessage asks each registered plug-in
 * in order and ORs their answers. As the test counts show, a CRecordingPlugIn joins the manager
 * when it is built and leaves when it is destroyed. Each plug-in appends its name to the shared
 * g_Calls log, which is cleared before every broadcast it is compared against. Further tests cover
 * plug-ins registered during a broadcast, removal of one entry at a time, function and
 * member-function plug-ins filtered by message type, and the ids and fields kept by the engine
 * message classes.
 */
#include "objects/GamePlugIn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/EngineMessages.h"
#include "objects/Message.h"

namespace {

// This holds the names of plug-ins in the order the manager asked them, and all tests in this file
// share it.
std::vector<std::string> g_Calls;

// Records each offer; answers as told. One may register a newcomer when it
// hears a message, or destroy a neighbour.
class CRecordingPlugIn : public CGamePlugIn {
public:
    CRecordingPlugIn(const char* name, bool handles) : m_Name(name), m_Handles(handles) {}
    bool HandleMessage(CMessage*) override {
        g_Calls.push_back(m_Name);
        // A plug-in created here is added while a broadcast is still running.
        if (m_pNewcomer)
            m_pNewcomer->reset(new CRecordingPlugIn("newcomer", false));
        // This is cleared after the first message, so a plug-in creates at most one newcomer.
        m_pNewcomer = nullptr;
        return m_Handles;
    }

    // The newcomer is owned by the unique_ptr this points at, so the test decides when it is
    // destroyed and unregistered.
    std::unique_ptr<CRecordingPlugIn>* m_pNewcomer = nullptr;

private:
    std::string m_Name;
    bool        m_Handles;
};

TEST(GamePlugInManager, EveryPlugInIsAskedInOrderAndTheAnswersAreOred) {
    CGamePlugInManager* manager = CGamePlugInManager::Instance();
    EXPECT_EQ(manager, CGamePlugInManager::Instance());
    const uint32_t before = manager->GetNumPlugIns();
    CMessage message("Test_Ping");
    // The last case has no plug-ins, so nothing is called and the result stays false.
    struct { std::vector<bool> answers; bool result; } cases[] = {
        {{false, false, false}, false},                 // nobody answers, everybody is asked
        {{false, true, true}, true},                    // two answer: both run, in order
        {{true, false, false}, true},                   // an early answer stops nobody
        {{}, false},
    };
    for (const auto& c : cases) {
        g_Calls.clear();
        // These plug-ins are destroyed at the end of each pass, which takes them off the manager
        // again; the check after the loop relies on this.
        std::vector<std::unique_ptr<CRecordingPlugIn>> plugIns;
        std::vector<std::string> names;
        for (bool answer : c.answers) {
            // This gives the expected order: "p0", "p1", "p2" are registered and must be asked in
            // that order.
            names.push_back("p" + std::to_string(names.size()));
            plugIns.emplace_back(new CRecordingPlugIn(names.back().c_str(), answer));
        }
        EXPECT_EQ(manager->GetNumPlugIns(), before + c.answers.size());
        EXPECT_EQ(manager->HandleMessage(&message), c.result);
        EXPECT_EQ(g_Calls, names);
    }
    EXPECT_EQ(manager->GetNumPlugIns(), before);        // each unregistered itself
}

TEST(GamePlugInManager, ANewcomerHearsTheSameBroadcastAndALeaverTakesOnlyItsOwnEntry) {
    CGamePlugInManager* manager = CGamePlugInManager::Instance();
    CMessage message("Test_Ping");
    g_Calls.clear();
    std::unique_ptr<CRecordingPlugIn> newcomer;
    CRecordingPlugIn first("first", false);
    first.m_pNewcomer = &newcomer;
    // The manager must reach the entry that first's handler added mid-broadcast, so "newcomer"
    // follows "first" in the log.
    manager->HandleMessage(&message);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first", "newcomer"}));

    g_Calls.clear();
    std::unique_ptr<CRecordingPlugIn> a(new CRecordingPlugIn("a", false));
    CRecordingPlugIn b("b", false);
    // Destroying newcomer and a must remove only their own entries, so first and b are still asked
    // afterwards.
    newcomer.reset();
    a.reset();
    manager->HandleMessage(&message);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first", "b"}));

    // An entry twice goes one at a time; an absent one changes nothing.
    const uint32_t count = manager->GetNumPlugIns();
    // b is now registered twice, and one unregister call removes one of those entries.
    // Unregistering a pointer that was never registered must leave the count unchanged.
    manager->RegisterPlugIn(&b);
    manager->UnRegisterPlugIn(&b);
    manager->UnRegisterPlugIn(reinterpret_cast<CGamePlugIn*>(&g_Calls));
    EXPECT_EQ(manager->GetNumPlugIns(), count);
    g_Calls.clear();
    manager->HandleMessage(&message);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first", "b"}));
}

int g_FunctionCalls = 0;
// This always returns true, so a false result from a wrapper means the filter stopped the call
// before it reached the function.
bool Answer(CMessage*) {
    ++g_FunctionCalls;
    return true;
}

class CTarget {
public:
    virtual ~CTarget() {}
    virtual bool Hear(CMessage*) { ++m_Base; return true; }
    int m_Base = 0;
};
class CDerivedTarget : public CTarget {
public:
    bool Hear(CMessage*) override { ++m_Derived; return true; }
    int m_Derived = 0;
};

TEST(GamePlugIns, FunctionAndMemberPlugInsAnswerTheirTypeOrEverything) {
    const uint32_t gamma = CChangedGammaMessage::MessageID;
    CChangedGammaMessage gammaMessage(1.5f);
    CDoIdleProcessingMessage idle;
    struct { const char* name; uint32_t id; bool gamma; bool idle; } functionCases[] = {
        {"CChangedGammaMessage", 0, true, false},
        {nullptr, 0, false, false},                     // no name: answers no message at all
    };
    for (const auto& c : functionCases) {
        CGamePlugInFunctionPointer byName(Answer, c.name);
        g_FunctionCalls = 0;
        EXPECT_EQ(byName.HandleMessage(&gammaMessage), c.gamma);
        EXPECT_EQ(byName.HandleMessage(&idle), c.idle);
        // The function runs only for messages that pass the filter. With a name, gamma passes and
        // idle does not, so the count is 1; with no name the count is 0.
        EXPECT_EQ(g_FunctionCalls, int(c.gamma) + int(c.idle));
    }
    // Filtering by id gives the same result as filtering by the type name.
    CGamePlugInFunctionPointer byId(Answer, gamma);
    EXPECT_TRUE(byId.HandleMessage(&gammaMessage));
    EXPECT_FALSE(byId.HandleMessage(&idle));

    CDerivedTarget target;
    // With the all-ones id, the wrapper passes both gamma and idle through.
    CGamePlugInObjectFunction<CTarget> everything(&target, &CTarget::Hear, 0xFFFFFFFFu);
    CGamePlugInObjectFunction<CTarget> onlyIdle(&target, &CTarget::Hear, CDoIdleProcessingMessage::MessageID);
    EXPECT_TRUE(everything.HandleMessage(&gammaMessage));
    EXPECT_TRUE(everything.HandleMessage(&idle));
    EXPECT_FALSE(onlyIdle.HandleMessage(&gammaMessage));
    EXPECT_TRUE(onlyIdle.HandleMessage(&idle));
    // The count is 3 because everything passes two messages and onlyIdle passes one; all of them
    // reach CDerivedTarget::Hear.
    EXPECT_EQ(target.m_Derived, 3);                     // the virtual member went through the table
    EXPECT_EQ(target.m_Base, 0);
}

TEST(EngineMessages, EachKeepsTheIdOfItsTypeNameAndItsField) {
    CChangedGammaMessage gamma(0.8f);
    CChangedAntiAliasingMessage antiAliasing;
    CCharacterTypedMessage typed(0xE9);
    CDoIdleProcessingMessage idle;
    CPlaySoundMessage fromText("Electric/Catch.wav");
    // The CJString constructor must keep the same name as the char* one.
    CPlaySoundMessage fromString(CJString("Thrust.wav"));
    CGetConfigControlWindowPluginMessage config(nullptr, nullptr);
    struct { CMessage* message; uint32_t id; const char* name; } cases[] = {
        {&gamma, CChangedGammaMessage::MessageID, "CChangedGammaMessage"},
        {&antiAliasing, CChangedAntiAliasingMessage::MessageID, "CChangedAntiAliasingMessage"},
        {&typed, CCharacterTypedMessage::MessageID, "CCharacterTypedMessage"},
        {&idle, CDoIdleProcessingMessage::MessageID, "CDoIdleProcessingMessage"},
        {&fromText, CPlaySoundMessage::MessageID, "CPlaySoundMessage"},
        {&fromString, CPlaySoundMessage::MessageID, "CPlaySoundMessage"},
        {&config, CGetConfigControlWindowPluginMessage::sm_GetConfigControlWindowPluginMessageID,
         "CGetConfigControlWindowPluginMessage"},
    };
    for (const auto& c : cases) {
        // Each message reports its class's id, and that id matches the lookup by type name. A
        // message is not marked handled when it is created.
        EXPECT_EQ(c.message->GetTypeID(), c.id) << c.name;
        EXPECT_EQ(c.id, CMessage::GetMessageTypeID(c.name));
        EXPECT_TRUE(c.message->IsType(c.name));
        EXPECT_FALSE(c.message->WasHandled());
    }
    EXPECT_EQ(gamma.GetGamma(), 0.8f);
    EXPECT_EQ(typed.GetCharacter(), 0xE9u);
    EXPECT_STREQ(fromText.GetSoundName().GetCharPtr(), "Electric/Catch.wav");
    EXPECT_STREQ(fromString.GetSoundName().GetCharPtr(), "Thrust.wav");
    EXPECT_EQ(config.GetWindow(), nullptr);
}

} // namespace
