/*
 * Implements the game's typed test codes. Each procedure changes the play, the display or the
 * current player's progress, and most confirm with a board message and the score sound. Helpers in
 * the unnamed namespace find the first ball, the first ship's AI, the number of rounds and the
 * current player's stats, and each one yields null or zero when there is nothing to find, which
 * the procedures check before acting. RegisterBrixelonCheatCodes hands every procedure to the
 * cheat manager, and the two display flags are globals read by other code.
 */
#include "shell/Cheats.h"

#include <cmath>

#include "foundation/LocalizedText.h"
#include "framework/CheatManager.h"
#include "framework/GameBase.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/DavUVidoza.h"
#include "playfield/Playfield.h"
#include "playfield/PlayerAI.h"
#include "shell/Brixelon.h"
#include "shell/RoundSet.h"
#include "shell/ScoreboardAdvertisement.h"
#include "shell/Stats.h"
#include "sound/SoundList.h"

// Once a code sets this, nothing in this file turns it off again.
bool g_AllowShowDirtyRects = false;
bool ShowBallSpeed = false;

namespace {

CTranslatedJString DirtyRectsString("Direct rect display enabled. Press = to show",
                                    "a test code's message; = is the key that shows the rectangles");
CTranslatedJString BallSpeedString("Ball speed display activated", "a test code's message");
CTranslatedJString CrazyPointsString("Crazy points display", "a test code's message");
CTranslatedJString NormalPointsString("Normal points display", "a test code's message");
CTranslatedJString ControlsReversedString("Controls reversed", "a test code's message");
CTranslatedJString AllCheckpointsString("All Checkpoints Unlocked", "a test code's message");
CTranslatedJString LastCheckpointsString("Last Checkpoints Unlocked", "a test code's message");
CTranslatedJString AllRingsString("All but 2 ring collected", "a test code's message");

// The points display is multiplied by this while the crazy display is on; 1 is the normal display.
const int kCrazyMultiplier = 57;
const float kMessageSeconds = 4.0f;
const float kSidewaysDrift = 0.02f;                     // a slight fall, so the ball never travels level for ever
const uint32_t kEveryRound = 999;
const uint32_t kRingsPerRound = 5;
const float kLostBallX = 320.0f;                        // below the ship: lost on the next step
const float kLostBallY = 600.0f;

void ShowMessage(const CJString& text) {
    if (CDavUVidoza* board = CDavUVidoza::Instance())
        board->Set(&text, CDavUVidoza::kMedium, kMessageSeconds, false);
}

// Returns null when there is no playfield, no ball list or no ball.
CSprite* FirstBall() {
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield && playfield->GetBallList() ? playfield->GetBallList()->GetFirst() : nullptr;
}

CPlayerAI* ShipAI() {
    CPlayfield* playfield = CPlayfield::Instance();
    CSprite* ship = playfield && playfield->GetShipList() ? playfield->GetShipList()->GetFirst() : nullptr;
    // The ship's first AI is cast to CPlayerAI without any check.
    return ship ? static_cast<CPlayerAI*>(ship->m_pFirstAI) : nullptr;
}

// The rounds of the set being played: the active set's, else the playfield's.
uint32_t RoundsInSet() {
    if (CRoundSet* set = CRoundSet::Active())
        return set->GetNumItems();
    CPlayfield* playfield = CPlayfield::Instance();
    return playfield ? playfield->GetTotalNumberOfRounds() : 0u;
}

CPlayerStatsForRoundSet* Progress() {
    return CStats::Instance()->GetCurrentPlayerStats();
}

// The game marked as cheated, then the first ball sent sideways at its speed.
void SendBallSideways(float direction) {
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->CheatUsed(true);
    if (CSprite* ball = FirstBall()) {
        // The speed is kept while the direction changes. A velocity of (3, 4) has speed 5; with
        // direction -1 it becomes (-5, 0.02).
        const float speed = std::sqrt(ball->m_Velocity.x * ball->m_Velocity.x + ball->m_Velocity.y * ball->m_Velocity.y);
        ball->m_Velocity = CFPoint(direction * speed, kSidewaysDrift);
    }
    PlayCheatSound();
}

} // namespace

void PlayCheatSound() {
    SoundList.Play("Score.wav");
}

void ReverseControlsCheatProc() {
    if (CPlayerAI* ship = ShipAI())
        ship->SetReversedControls(!ship->GetReversedControls());
    ShowMessage(ControlsReversedString);
    PlayCheatSound();
}

void FlipAdvertismentCheatProc() {
    if (CScoreboardAdvertisement* box = CScoreboardAdvertisement::Instance())
        box->ForceRotation();
    PlayCheatSound();
}

void RightCheatProc() {
    SendBallSideways(1.0f);
}

void LeftCheatProc() {
    SendBallSideways(-1.0f);
}

void CrazyScoreCheatProc() {
    // Any value other than 1 counts as crazy, so the toggle always returns to 1 first.
    if (PointsDisplayMultiplier != 1) {
        PointsDisplayMultiplier = 1;
        ShowMessage(NormalPointsString);
    } else {
        PointsDisplayMultiplier = kCrazyMultiplier;
        ShowMessage(CrazyPointsString);
    }
    PlayCheatSound();
}

void ShowFpsCheatProc() {
    if (pTheGame)
        pTheGame->SetShowFrameRate(!pTheGame->GetShowFrameRate());
    PlayCheatSound();
    if (pBrixelonTheGame)
        pBrixelonTheGame->InvalidateWholeBackground();
}

void ShowBallSpeedCheatProc() {
    ShowBallSpeed = !ShowBallSpeed;
    // The message shows only when the display turns on. Turning it off is silent apart from the
    // sound.
    if (ShowBallSpeed)
        ShowMessage(BallSpeedString);
    PlayCheatSound();
}

void EnableDirtyRectsCheatProc() {
    g_AllowShowDirtyRects = true;
    ShowMessage(DirtyRectsString);
    PlayCheatSound();
}

void NextRoundCheatProc() {
    CPlayfield* playfield = CPlayfield::Instance();
    // Moves on only when a later round exists. With 10 rounds, round 8 goes to round 9, and round
    // 9 stays put. The sound plays either way.
    if (playfield && playfield->GetRoundNumber() + 1 < RoundsInSet()) {
        playfield->CheatUsed(true);
        playfield->GoToNextRound3();
    }
    PlayCheatSound();
}

void AllCheckpointsCheatProc() {
    if (CPlayerStatsForRoundSet* progress = Progress())
        progress->SetRoundWasCompleted(kEveryRound);
    ShowMessage(AllCheckpointsString);
    PlayCheatSound();
}

// The round before the last completed; a set of fewer than two rounds has no
// such round, and records nothing rather than every round.
void LastCheckpointsCheatProc() {
    const uint32_t rounds = RoundsInSet();
    CPlayerStatsForRoundSet* progress = Progress();
    if (progress && rounds >= 2)
        progress->SetRoundWasCompleted(rounds - 2);
    ShowMessage(LastCheckpointsString);
    PlayCheatSound();
}

void AllRingsCheatProc() {
    const uint32_t rounds = RoundsInSet();
    // Rounds 2 up to the last one each get five rings, and rounds 0 and 1 are left alone. With 6
    // rounds, rounds 2 to 5 are filled.
    if (CPlayerStatsForRoundSet* progress = Progress())
        for (uint32_t round = 2; round < rounds; ++round)
            progress->RecordRingsFound(round, kRingsPerRound);
    ShowMessage(AllRingsString);
    PlayCheatSound();
}

void KillBallCheatProc() {
    // With no ball, or with the ball still held by the ship, nothing happens and no sound plays.
    CSprite* ball = FirstBall();
    if (!ball)
        return;
    CPlayerAI* ship = ShipAI();
    if (ship && ship->IsHoldingBall(ball))
        return;
    ball->SetPosition(kLostBallX, kLostBallY);
}

void RegisterBrixelonCheatCodes() {
    // The flag lives for the whole run. Later calls only re-enable the manager and add nothing
    // twice.
    static bool s_Registered = false;
    CCheatManager* cheats = CCheatManager::Instance();
    if (s_Registered) {
        cheats->EnableCheats();
        return;
    }
    s_Registered = true;
    cheats->AddCheatCode("TrickMirrorV", ReverseControlsCheatProc);
    cheats->AddCheatCode("wobzek", FlipAdvertismentCheatProc);
    cheats->AddCheatCode("probeeasts", RightCheatProc);
    cheats->AddCheatCode("probewest", LeftCheatProc);
    cheats->AddCheatCode("Fudgeplex", CrazyScoreCheatProc);
    cheats->AddCheatCode("viewRTQ", ShowFpsCheatProc);
    cheats->AddCheatCode("viewKMT", ShowBallSpeedCheatProc);
    cheats->AddCheatCode("smudgebox", EnableDirtyRectsCheatProc);
    // The manager is enabled after the first eight codes; the last five are added after it is
    // enabled.
    cheats->EnableCheats();
    cheats->AddCheatCode("ProbeLeap", NextRoundCheatProc);
    cheats->AddCheatCode("ProbeOpenEvery", AllCheckpointsCheatProc);
    cheats->AddCheatCode("ProbeOpenNewest", LastCheckpointsCheatProc);
    cheats->AddCheatCode("ProbeFetchOrb", AllRingsCheatProc);
    cheats->AddCheatCode("HaltUsNil", KillBallCheatProc);
}
