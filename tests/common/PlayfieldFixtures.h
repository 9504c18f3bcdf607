#pragma once
// Playfield fixtures shared by the playfield and bricks suites: box-shaped
// sprites that overlap by a box test and sweep a square outline, AIs of every
// role that log what the world step asks of them, and a game object that
// answers player 0's controls and records menu-animation requests.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "framework/ControlConfiguration.h"
#include "framework/LayeredSprite.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/PlayerAI.h"
#include "playfield/BallAI.h"
#include "playfield/ShotAI.h"
#include "playfield/PowerUpBase.h"
#include "tests/common/TestGame.h"

namespace PlayfieldFixtures {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

inline CPolygon2D* NewBox(float left, float top, float right, float bottom) {
    CPolygon2D* polygon = new CPolygon2D;
    polygon->AddPoint(left, top, uint32_t(-1));
    polygon->AddPoint(right, top, uint32_t(-1));
    polygon->AddPoint(right, bottom, uint32_t(-1));
    polygon->AddPoint(left, bottom, uint32_t(-1));
    polygon->Close();
    return polygon;
}

// A sprite whose outline is a box around its position, overlapping others by a
// box test; its last position is where its velocity brought it from. It has
// no layers; it is a layered sprite only because the playfield's balls, bricks
// and ship are.
class CBoxSprite : public CLayeredSprite {
public:
    CBoxSprite(float x, float y, float half, CSpriteAI* ai, float vx = 0, float vy = 0)
        : m_pOutline(NewBox(-half, -half, half, half)), m_HalfX(half), m_HalfY(half) {
        SetPosition(x, y);
        m_Velocity = CFPoint(vx, vy);
        m_Damping = 1.0f;
        m_Flags = kSpriteDefaultFlags;
        m_pFirstAI = ai;
        Boxes().insert(this);
    }
    ~CBoxSprite() override                      { Boxes().erase(this); delete m_pOutline; }
    void Resize(float halfX, float halfY) {
        delete m_pOutline;
        m_pOutline = NewBox(-halfX, -halfY, halfX, halfY);
        m_HalfX = halfX;
        m_HalfY = halfY;
    }
    CPolygon2D* GetCollisionPolygon() override  { return m_pOutline; }
    CFPoint GetLastPosition() const override    { return m_Position - m_Velocity; }
    // Another box by both boxes; any other sprite (a real ball) as a point.
    bool Collide(CSprite* other) override {
        const bool box = Boxes().count(other) != 0;
        const float halfX = box ? static_cast<const CBoxSprite*>(other)->m_HalfX : 0.0f;
        const float halfY = box ? static_cast<const CBoxSprite*>(other)->m_HalfY : 0.0f;
        return std::fabs(m_Position.x - other->m_Position.x) < m_HalfX + halfX &&
               std::fabs(m_Position.y - other->m_Position.y) < m_HalfY + halfY;
    }
    static std::set<const CSprite*>& Boxes()    { static std::set<const CSprite*> boxes; return boxes; }
    bool CollideCircleWithRect(CSprite* other) override { return Collide(other); }

    CPolygon2D* m_pOutline;
    float       m_HalfX;
    float       m_HalfY;
};

// An AI that logs its updates under its tag.
class CLogAI : public CSpriteAI {
public:
    explicit CLogAI(const char* tag) : CSpriteAI(1, 1), m_Tag(tag) {}
    void Update(CSprite* sprite, unsigned int a) override { Log().push_back(m_Tag); UpdateNext(sprite, a); }
    void CheckSync2() override                            { CSpriteAI::CheckSync2(); }
    std::string m_Tag;
};

// A stand-in ball that logs its updates and contacts instead of running the
// ball's own step; it only turns back up off the ship.
class CLogBallAI : public CBallAI {
public:
    explicit CLogBallAI(const char* tag) : m_Tag(tag) {}
    void Update(CSprite* sprite, unsigned int a) override { Log().push_back(m_Tag); UpdateNext(sprite, a); }
    void HitBrick(CLayeredSprite*, CLayeredSprite*, bool, const CFPoint&) override {
        Log().push_back(m_Tag + ">brick");
    }
    void HitPaddle(CLayeredSprite* ball, CLayeredSprite*) override {
        Log().push_back(m_Tag + ">ship");
        if (ball->m_Velocity.y > 0.0f)
            ball->m_Velocity.y = -ball->m_Velocity.y;
    }
    std::string m_Tag;
};

// A ship AI on a sprite of the test's own art: it logs and steers nothing.
class CLogPlayerAI : public CPlayerAI {
public:
    void Update(CSprite* sprite, unsigned int a) override { Log().push_back("ship"); UpdateNext(sprite, a); }
};

class CLogCapsuleAI : public CPowerUpBase {
public:
    void Update(CSprite* sprite, unsigned int a) override { Log().push_back("capsule"); CPowerUpBase::Update(sprite, a); }
    void HitPaddle(CLayeredSprite*) override               { Log().push_back("capsule>ship"); }
    void HitBall(CBallAI* ball) override {
        Log().push_back("capsule>" + static_cast<CLogBallAI*>(ball)->m_Tag);
    }
};

class CLogShotAI : public CShotAI {
public:
    void Update(CSprite* sprite, unsigned int a) override { Log().push_back("shot"); CShotAI::Update(sprite, a); }
    void HitBrick(CBrickBase*) override                    { Log().push_back("shot>brick"); }
    void HitBall(CBallAI* ball) override {
        Log().push_back("shot>" + static_cast<CLogBallAI*>(ball)->m_Tag);
    }
};

// A game answering player 0's controls, with Shoot (action 0) held or not, and
// recording each menu-animation request.
class CPlayfieldGame : public CTestGame {
public:
    CPlayfieldGame() : m_Controls(false, 0, ~0u, 2) {}
    CControlConfiguration* GetPlayerControls(unsigned int player) override {
        return player == 0 ? &m_Controls : nullptr;
    }
    void ChangeMenuAnimation(const char* name) override { ++m_MenuAnimationChanges; (void)name; }
    void ActivatMainMenu(uint32_t) override             { ++m_MainMenuActivations; }

    // The current bits come in as a demo would bring them.
    void HoldShoot(bool held, const char* scratchPath) {
        CControlInput bits(2);
        bits.SetBit(0, held);
        {
            CFile file;
            file.Open(scratchPath, kFileCreate | kFileWrite | kFileNativePath);
            bits.Write(&file);
            const float cursor = 0.0f;
            file << cursor << cursor;
        }
        CFile file;
        file.Open(scratchPath, kFileRead | kFileNativePath);
        m_Controls.UpdateFromDemoFile(&file);
    }

    CControlConfiguration   m_Controls;
    int                     m_MenuAnimationChanges = 0;
    int                     m_MainMenuActivations = 0;
};

}  // namespace PlayfieldFixtures
