// Cheat codes typed through the keyboard's typed-character hook.

#include "framework/CheatManager.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/Keyboard.h"

namespace {

int g_Abc = 0;
int g_Axe = 0;
void Abc() { ++g_Abc; }
void Axe() { ++g_Axe; }

class CheatManagerTest : public testing::Test {
protected:
    void SetUp() override {
        static bool s_Added = false;                    // codes and the hook stay for the whole run
        if (!s_Added) {
            CheatManager->AddCheatCode("ABC", Abc);
            CheatManager->AddCheatCode("axe", Axe);
            s_Added = true;
        }
        CheatManager->EnableCheats();
        Type("#");                                      // matches nothing: every code starts over
        g_Abc = g_Axe = 0;
        CKeyboard::Instance()->ClearAsciiCharBuffer(kFlushNoPump);
    }
    void TearDown() override { CheatManager->DisableCheats(); }
    static void Type(const std::string& text) {
        for (char c : text)
            CKeyboard::Instance()->PutInAsciiBuffer(static_cast<unsigned char>(c));
    }
};

TEST_F(CheatManagerTest, CodesMatchConsecutiveCharactersInAnyCase) {
    EXPECT_EQ(CheatManager, CCheatManager::Instance());
    const struct { const char* typed; int abc; int axe; } cases[] = {
        {"abc", 1, 0},
        {"aBc", 1, 0},                                  // mixed case fires once
        {"ABCABC", 2, 0},
        {"ab abc", 1, 0},                               // a wrong character starts over
        {"ababc", 0, 0},                                // the mismatching "a" is not a fresh start
        {"axe", 0, 1},                                  // a shared first letter: tracked apart
        {"abcaxe", 1, 1},
        {"xabc", 1, 0},
        {"ab", 0, 0},
    };
    for (const auto& c : cases) {
        SetUp();
        Type(c.typed);
        EXPECT_EQ(g_Abc, c.abc) << c.typed;
        EXPECT_EQ(g_Axe, c.axe) << c.typed;
    }
    // The characters still reach the ring: the hook consumes nothing.
    SetUp();
    Type("abc");
    std::string ring;
    while (unsigned int c = CKeyboard::Instance()->GetAnAsciiChar())
        ring += char(c);
    EXPECT_EQ(ring, "abc");
}

TEST_F(CheatManagerTest, WhileDisabledNothingCountsAndProgressWaits) {
    CheatManager->DisableCheats();
    EXPECT_FALSE(CheatManager->GetCheatsEnabled());
    Type("abc axe");
    EXPECT_EQ(g_Abc + g_Axe, 0);
    // Progress made before the switch waits; what is typed meanwhile is not seen.
    CheatManager->EnableCheats();
    Type("a");
    CheatManager->DisableCheats();
    Type("#");
    CheatManager->EnableCheats();
    Type("bc");
    EXPECT_EQ(g_Abc, 1);
}

} // namespace
