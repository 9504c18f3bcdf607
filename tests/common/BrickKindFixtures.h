#pragma once
// A headless playfield over the shipped styles for the brick kinds' scenarios:
// bricks placed by their sprite position, real balls sent in, the game run
// frame by frame, and the frame each brick of a set went counted.

#include <gtest/gtest.h>

#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickPlayfieldServices.h"
#include "framework/CommandQueue.h"
#include "framework/LayeredSprite.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "objects/Property.h"
#include "playfield/BallAI.h"
#include "playfield/Playfield.h"
#include "tests/common/BallFixtures.h"
#include "tests/common/BrickFixtures.h"

namespace BrickKindFixtures {

const float kStep = 1.0f / 60.0f;

// Sets a property of a loaded object from its text form, as a file would.
inline void SetPropertyText(CObject* object, const char* name, const char* value) {
    const CProperty* property = object->GetClassInfo()->FindProperty(name);
    ASSERT_NE(property, nullptr) << name;
    property->SetValueFromAscii(InstanceDataOf(object), value, nullptr);
}

class BrickKindWorld : public BrickFixtures::BrickWorld {
protected:
    void SetUp() override {
        BrickWorld::SetUp();
        InstallBrickPlayfieldServices();
        BallFixtures::SeedWithoutRandomTurns(8);
    }
    void TearDown() override {
        CCommandQueue::Instance()->ExecuteAllNow();     // nothing queued outlives the styles
        BrickWorld::TearDown();
    }

    // A red brick far away, so that the round goes on whatever the scenario destroys.
    void KeepTheRoundGoing()                        { At<CBrickNormal>("Common/Normal", 580, 40); }
    // A ball held still at the far right, so that play goes on without the one sent in.
    CLayeredSprite* KeepABallInPlay() {
        CLayeredSprite* ball = Ball(610, 300, 0, 0);
        ball->m_Flags |= kSpriteFrozen;
        return ball;
    }
    CLayeredSprite* Ball(float x, float y, float vx, float vy) {
        return BallFixtures::NewBall(m_Playfield.GetBallList(), x, y, vx, vy);
    }
    // Runs until every brick has gone or the frames run out: the frame each went in (-1: stands).
    std::vector<int> FramesGone(const std::vector<CBrickBase*>& bricks, int frames) {
        std::vector<int> gone(bricks.size(), -1);
        for (int frame = 1; frame <= frames; ++frame) {
            Run(1);
            bool all = true;
            for (size_t i = 0; i < bricks.size(); ++i) {
                if (gone[i] < 0 && Gone(bricks[i]))
                    gone[i] = frame;
                all &= gone[i] >= 0;
            }
            if (all)
                break;
        }
        return gone;
    }

    BallFixtures::CFakeTick m_Tick;
};

}  // namespace BrickKindFixtures
