#pragma once
// A game object for tests: the engine's game base with the game's loop
// constants and no slide show, music or movies. It answers the queries the
// base leaves to the game and counts its steps and frames.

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
