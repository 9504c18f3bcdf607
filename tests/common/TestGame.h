#pragma once
// A game object for tests: the engine's game base with the game's loop
// constants and no slide show, music or movies. It answers the queries the
// base leaves to the game and counts its steps and frames.

#include "framework/ControlConfiguration.h"
#include "framework/EventPump.h"
#include "framework/GameBase.h"

class CTestGame : public CGameBase {
public:
    static constexpr float kStep = 1.0f / 60.0f;
    static constexpr float kCatchUp = 1.0f / 12.0f;

                CTestGame() : CGameBase(kStep, kStep, kCatchUp, nullptr, nullptr, nullptr) {}

    double      GetSimulationRunningTime() const override   { return GetSimulatedTime(); }
    double      GetTotalPlayingTime() const override        { return GetSimulatedTime(); }
    bool        CurrentlyReadingOrWritingSaveGame() const override { return false; }
    bool        IsMainMenuVisible() const override          { return false; }
};

// A test game with the players' controls the game keeps: three configurations
// of its two actions, "Shoot" and "Timeout", with the game's default keys, and
// every step updating them before the engine's part.
class CControlsGame : public CTestGame {
public:
    enum : unsigned int { kShoot = 0, kTimeout = 1, kPlayers = 3 };

    CControlsGame() {
        static const unsigned int kDefaultKeys[kPlayers][2] = {
            {kKeySpace, kKeyEscape}, {'5', kKeyLeftControl}, {0, 0},   // keypad 5 types its digit
        };
        for (unsigned int player = 0; player < kPlayers; ++player) {
            CControlConfiguration* controls = new CControlConfiguration(true, player, ~0u, 2);
            controls->DefineAction(kShoot, "General", "Shoot", kActionRepeat, 250, 0, false);
            controls->DefineAction(kTimeout, "General", "Timeout", kActionOnce, 0, 250, false);
            controls->SetActionConfig(kShoot, kDefaultKeys[player][0], 0, 0, 0);
            controls->SetActionConfig(kTimeout, kDefaultKeys[player][1], 0, 0, 0);
            controls->SaveCurrentConfigurationAsDefault();
            controls->Load();
            m_pControls[player] = controls;
        }
    }
    ~CControlsGame() override {
        for (CControlConfiguration* controls : m_pControls)
            delete controls;
    }
    CControlConfiguration* GetPlayerControls(unsigned int player) override {
        return player < kPlayers ? m_pControls[player] : nullptr;
    }
    void Update(float seconds) override {
        for (CControlConfiguration* controls : m_pControls) {
            controls->UpdateAutoReconnectJoystick();
            controls->Update(true, false);
        }
        CTestGame::Update(seconds);
    }

private:
    CControlConfiguration* m_pControls[kPlayers];
};
