#pragma once
// The player of the sessions of PlayerSession.h on the in-process driver
// (SessionDriver.h): each step done as the person would do it, the page it
// leads to waited for, and the window compared with its golden picture after
// the steps that have one. A test plays a whole road (Play) or a part of one
// (Start, then PlaySteps over the steps it wants).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "drawing/ScreenFrame.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/PlayerAI.h"
#include "playfield/Playfield.h"
#include "shell/Brixelon.h"
#include "tests/common/PushedEvents.h"
#include "tests/integration/PlayerSession.h"
#include "tests/integration/SessionDriver.h"

namespace Integration {

// The note the session leaves in its home: the score the scoreboard showed last.
constexpr const char kScoreNote[] = "last-score.txt";

// The golden pictures of the window after the steps so named: each page's
// first visit on the mouse road (the installed program's driver compares its
// window with the same pictures).
inline const std::map<std::string, const char*>& SessionGoldens() {
    static const std::map<std::string, const char*> goldens = [] {
        std::map<std::string, const char*> pictures;
        for (const PlayerSession::SPagePicture& picture : PlayerSession::kMouseSessionPictures)
            if (picture.m_IsGolden)
                pictures[picture.m_Step] = picture.m_Golden;
        return pictures;
    }();
    return goldens;
}

inline std::string SessionPictureName(const std::string& step) {
    std::string name = "session-";
    for (char c : step)
        name += c == ' ' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// The lowest live ball, or null.
inline const CSprite* LowestBall(CPlayfield* playfield) {
    const CSprite* lowest = nullptr;
    for (CSprite* ball = playfield->GetBallList()->GetFirst(); ball; ball = ball->m_pNext)
        if (!ball->IsDead() && (!lowest || ball->m_Position.y > lowest->m_Position.y))
            lowest = ball;
    return lowest;
}

inline uint32_t LiveBricks(CPlayfield* playfield) {
    uint32_t live = 0;
    for (CSprite* brick = playfield->GetBrickList()->GetFirst(); brick; brick = brick->m_pNext)
        live += !brick->IsDead();
    return live;
}

// The mouse's x that puts the ship's centre at x.
inline int16_t PointerXForShip(float x) {
    const float u = (x - float(CPlayerAI::kSteeringLeft)) / float(CPlayerAI::kSteeringRange);
    return int16_t(std::clamp(u, 0.0f, 1.0f) * 799.0f);
}

// The place of the step so named in a road; the road's length when none is.
template <size_t N>
size_t SessionStepIndex(const PlayerSession::SStep (&steps)[N], const char* name) {
    for (size_t i = 0; i < N; ++i)
        if (strcmp(steps[i].m_Name, name) == 0)
            return i;
    return N;
}

class CSessionPlayer {
public:
    // goldens: the window is compared with its golden pictures on the way
    explicit CSessionPlayer(CSessionDriver& driver, bool goldens = true) : m_Driver(driver), m_Goldens(goldens) {}

    // Every step of a road in turn; false at the first that does not hold (the
    // test has failed then, naming it). The road's last step, the program's
    // end, returns not.
    template <size_t N>
    bool Play(const PlayerSession::SStep (&steps)[N]) {
        return Start() && PlaySteps(steps, N);
    }

    // The main menu in front as the program has started, the screen at its full brightness.
    bool Start() {
        if (!Check("Start", [] { return CSessionDriver::FrontTitle() == "Main Menu"; }, 600))
            return false;
        if (m_Goldens)
            m_Driver.ExpectWindowAsGolden(SessionGoldens().at("Start"), SessionPictureName("Start").c_str());
        else
            m_Driver.TurnUntil([] { return CScreenFrame::Instance()->GetFadeMode() == CScreenFrame::kNoFade; }, 300);
        return true;
    }

    // The given steps in turn; false at the first that does not hold.
    bool PlaySteps(const PlayerSession::SStep* steps, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            const PlayerSession::SStep& step = steps[i];
            // Failures before the end are the test's outcome: the step that quits ends the process with 0.
            if (i + 1 < count && steps[i + 1].m_Action == PlayerSession::kWaitForExit) {
                if (::testing::Test::HasFailure())
                    return false;
                // The score the scoreboard showed last, for the outer run to find in the file.
                WriteSessionNote(kScoreNote, std::to_string(m_LastScore));
            }
            if (!Do(step))
                return false;
            if (step.m_Page && !Check(step.m_Name, [&] { return CSessionDriver::FrontTitle() == step.m_Page; }, 600))
                return false;
            if (CSessionDriver::Game()->IsGameMode())
                m_LastScore = Field()->GetScore();
            const auto golden = SessionGoldens().find(step.m_Name);
            if (m_Goldens && golden != SessionGoldens().end())
                m_Driver.ExpectWindowAsGolden(golden->second, SessionPictureName(step.m_Name).c_str());
        }
        return true;
    }

private:
    // Waits for the test, at most the turns given; a failure names the step and keeps the window's picture.
    bool Check(const char* step, const std::function<bool()>& test, int turns) {
        if (m_Driver.TurnUntil(test, turns))
            return true;
        CFrame shown;
        m_Driver.GrabWindow(&shown, ("failed-" + SessionPictureName(step)).c_str());
        ADD_FAILURE() << "step \"" << step << "\" did not come about; the front page is \""
                      << CSessionDriver::FrontTitle() << "\"";
        return false;
    }

    // The visible controls below the window, titles and places, for a failure's message.
    static std::string Controls(const CJWindow* window) {
        std::string list;
        for (CJWindow* child = window ? window->GetFirstChild() : nullptr; child; child = child->GetNextSibling()) {
            const CRect& at = child->GetVisibleScreenRect();
            if (at.Width() > 0)
                list += "\n  \"" + CSessionDriver::Shown(child->GetTitleJ()) + "\" at " + std::to_string(at.left) + "," +
                        std::to_string(at.top) + " - " + std::to_string(at.right) + "," + std::to_string(at.bottom) +
                        Controls(child);
        }
        return list;
    }

    static CPlayfield* Field() { return CSessionDriver::Game()->GetPlayfield(); }

    bool Do(const PlayerSession::SStep& step) {
        using namespace PlayerSession;
        switch (step.m_Action) {
        case kClick: {
            CJWindow* control = CSessionDriver::FindControl(step.m_Control, CSessionDriver::Front());
            if (!control) {
                ADD_FAILURE() << "step \"" << step.m_Name << "\": no control \"" << step.m_Control << "\" on \""
                              << CSessionDriver::FrontTitle() << "\"" << Controls(CSessionDriver::Front());
                return false;
            }
            const CRect& at = control->GetVisibleScreenRect();
            int16_t x = step.m_X, y = step.m_Y;
            if (!at.PtInRect(x, y)) {
                ADD_FAILURE() << "step \"" << step.m_Name << "\": \"" << step.m_Control << "\" is at " << at.left
                              << "," << at.top << " - " << at.right << "," << at.bottom << ", centre "
                              << (at.left + at.right) / 2 << "," << (at.top + at.bottom) / 2;
                x = int16_t((at.left + at.right) / 2);
                y = int16_t((at.top + at.bottom) / 2);
            }
            m_Driver.Click(x, y);
            return true;
        }
        case kKey:
            m_Driver.Key(step.m_Key, step.m_Unicode, step.m_Mod);
            return true;
        case kType:
            m_Driver.Type(step.m_Control);
            return true;
        case kWaitForRound:
            return Check(step.m_Name, [] {
                return CSessionDriver::Game()->IsGameMode() && !Field()->IsBrickLayerStillLaying() &&
                       Field()->GetBallList()->GetFirst();
            }, 1800);
        case kShoot:
            if (step.m_Key != SDLK_UNKNOWN)
                m_Driver.Key(step.m_Key, step.m_Unicode, step.m_Mod);
            else
                m_Driver.Click(PointerXForShip(300.0f), 500);
            return Check(step.m_Name, [] {
                const CSprite* ball = LowestBall(Field());
                return ball && ball->m_Velocity.y != 0.0f;
            }, 60);
        case kWaitForBricksToFall: {
            const uint32_t before = LiveBricks(Field());
            return Check(step.m_Name, [&] { return LiveBricks(Field()) < before && Field()->GetScore() > 0; }, 3600);
        }
        case kPlayUntilBricksFall: {
            const uint32_t before = LiveBricks(Field());
            return Check(step.m_Name, [&] {
                // The ship under the lowest ball.
                if (const CSprite* ball = LowestBall(Field()))
                    PushMotion(uint16_t(PointerXForShip(ball->m_Position.x)), 500);
                return LiveBricks(Field()) < before && Field()->GetScore() > 0;
            }, 3600);
        }
        case kWaitForPlay:
            return Check(step.m_Name, [] {
                return !CSessionDriver::Front() && Field()->GetResumeCountDown() <= 0.0f;
            }, 600);
        case kWaitForScreenshot:
            return Check(step.m_Name, [] { return std::filesystem::exists(kScreenshotFile); }, 60);
        case kWaitForExit:
            // The quit ends the process within these turns.
            m_Driver.Turn(600);
            ADD_FAILURE() << "the program did not end";
            return false;
        }
        return false;
    }

    CSessionDriver& m_Driver;
    bool            m_Goldens;
    int32_t         m_LastScore = 0;
};

} // namespace Integration
