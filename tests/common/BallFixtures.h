#pragma once
// Ball fixtures shared by the playfield and bricks suites: the ball's art and
// spark generators made in code and entered under their names in the game's
// lists, real balls on layered sprites, a ship with hull and shield layers,
// and a millisecond tick the test drives.

#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/Platform.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/ParticleGeneratorInfoList.h"
#include "framework/Sequence.h"
#include "framework/SpriteList.h"
#include "playfield/BallAI.h"
#include "playfield/PlayerAI.h"
#include "tests/common/ObjectText.h"
#include "tests/common/SpriteFixtures.h"

namespace BallFixtures {

// While it lives the sequence list holds "!None" (index 0, no sequence),
// "Ball", "Small Ball", "Spark" and "Ship", and the generator list "!None"
// and the six generators of the ball, each making particles of "Spark".
class CBallArt {
public:
    static constexpr uint32_t kSpark = 3;               // index of "Spark"
    static constexpr uint32_t kShip  = 4;

    explicit CBallArt(uint32_t particles = 0) : m_Depth(32) {
        DefaultSequenceList.RemoveAll();
        ParticleGeneratorInfoList.RemoveAll();
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(1, 1, 1), "!None");
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(4, 18, 18, 32, 3), "Ball");
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(2, 6, 6, 32, 7), "Small Ball");
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(3, 4, 4, 32, 9), "Spark");
        DefaultSequenceList.AddObjectToList(SpriteFixtures::NewSequence(1, 64, 12, 32, 11), "Ship");
        ParticleGeneratorInfoList.AddObjectToList(NewGenerator(0), "!None");
        for (const char* name : {"Ball Hit Wall", "Ball Hit Wall Small", "Ball Hit Ship", "Ball Hit Ship Small",
                                 "Ball Hit Brick", "Ball Hit Brick Small"})
            ParticleGeneratorInfoList.AddObjectToList(NewGenerator(particles), name);
    }
    ~CBallArt() {
        DefaultSequenceList.RemoveAll();
        ParticleGeneratorInfoList.RemoveAll();
    }

    // Sparks all around, or within a cone of the given angle (radians) about the burst's direction.
    static CParticleGeneratorInfo* NewGenerator(uint32_t particles, float cone = 0.0f) {
        char coneLine[40] = "";
        if (cone > 0.0f)
            snprintf(coneLine, sizeof(coneLine), "\tCone Angle=%f\n", cone);
        char text[400];
        snprintf(text, sizeof(text),
                 "CParticleGeneratorInfo\n{\n\tParticles=%u\n\tVelocity=60\n%s\tParticle Types=Array\n\t{\n"
                 "\t\tArray Count=1\n\t\tItem=CParticleType\n\t\t{\n\t\t\tParticle Type=Spark\n"
                 "\t\t\tWeight=10\n\t\t}\n\t}\n}\n", particles, coneLine);
        CParticleGeneratorInfo* generator = new CParticleGeneratorInfo;
        ReadAsciiText(generator, text);
        return generator;
    }

private:
    DefaultDepth    m_Depth;                            // the art's own: pixels meet pixels as they are
};

// The millisecond tick, as the test sets it.
class CFakeTick {
public:
    explicit CFakeTick(uint32_t now = 1000) : m_pPrevious(SetTickSource(&Read)) { Now() = now; }
    ~CFakeTick()                                { SetTickSource(m_pPrevious); }
    static uint32_t& Now()                      { static uint32_t now = 0; return now; }
    static uint32_t Read()                      { return Now(); }

private:
    TickSource m_pPrevious;
};

// A real ball at (x, y), its last position there too, added to list when one is given.
inline CLayeredSprite* NewBall(CSpriteList* list, float x, float y, float vx, float vy, bool small = false) {
    CLayeredSprite* sprite = new CLayeredSprite;
    sprite->SetPosition(x, y);
    sprite->SetLastPosition(&sprite->m_Position);
    CBallAI* ai = new CBallAI;
    ai->Initialize(sprite, nullptr, small);
    sprite->m_Velocity.Set(vx, vy);
    if (list)
        list->Add(sprite);
    return sprite;
}

inline CBallAI* BallOf(CSprite* sprite)         { return static_cast<CBallAI*>(sprite->GetFirstAI()); }

// A ship that holds still and steers nothing: the ship the ball aims its bounces by.
class CStillShipAI : public CPlayerAI {
public:
                    CStillShipAI()                                  {}
    void            Update(CSprite* sprite, unsigned int a) override { UpdateNext(sprite, a); }
};

// A ship of a hull and a shield layer ("Ship" both), its AI given.
inline CLayeredSprite* NewShip(CSpriteList* list, float x, float y, CPlayerAI* ai) {
    CLayeredSprite* ship = new CLayeredSprite;
    ship->SetPosition(x, y);
    ship->SetLastPosition(&ship->m_Position);
    ship->AddLayer(DefaultSequenceList.GetObject("Ship"));
    ship->AddLayer(DefaultSequenceList.GetObject("Ship"));
    ship->AttachAI(ai);
    if (list)
        list->Add(ship);
    return ship;
}

// Seeds NetRand so that its next draws of Rand(10) miss the one-in-ten random
// turn of a bounce, so that turns and speeds come out exactly.
inline void SeedWithoutRandomTurns(uint32_t bounces) {
    for (uint32_t seed = 1;; ++seed) {
        NetRand.Seed(seed);
        bool clear = true;
        for (uint32_t i = 0; i < bounces && clear; ++i)
            clear = NetRand.Rand(10u) != 3;
        if (clear) {
            NetRand.Seed(seed);
            return;
        }
    }
}

}  // namespace BallFixtures
