#pragma once
// Playfield fixtures shared by the playfield and bricks suites: box-shaped
// sprites that overlap by a box test and sweep a square outline, AIs of every
// role that log what the world step asks of them, and a game object that
// answers player 0's controls and records menu-animation requests.

#include <cmath>
#include <string>
#include <vector>

#include "foundation/File.h"
#include "framework/ControlConfiguration.h"
#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/PlayfieldActors.h"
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
// box test; its last position is where its velocity brought it from.
class CBoxSprite : public CSprite {
public:
    CBoxSprite(float x, float y, float half, CSpriteAI* ai, float vx = 0, float vy = 0)
        : m_pOutline(NewBox(-half, -half, half, half)), m_HalfX(half), m_HalfY(half) {
        SetPosition(x, y);
        m_Velocity = CFPoint(vx, vy);
        m_Damping = 1.0f;
        m_Flags = kSpriteDefaultFlags;
        m_pFirstAI = ai;
    }
    ~CBoxSprite() override                      { delete m_pOutline; }
    void Resize(float halfX, float halfY) {
        delete m_pOutline;
        m_pOutline = NewBox(-halfX, -halfY, halfX, halfY);
        m_HalfX = halfX;
        m_HalfY = halfY;
    }
    CPolygon2D* GetCollisionPolygon() override  { return m_pOutline; }
    CFPoint GetLastPosition() const override    { return m_Position - m_Velocity; }
    bool Collide(CSprite* other) override {
        const CBoxSprite* o = static_cast<const CBoxSprite*>(other);
        return std::fabs(m_Position.x - o->m_Position.x) < m_HalfX + o->m_HalfX &&
               std::fabs(m_Position.y - o->m_Position.y) < m_HalfY + o->m_HalfY;
    }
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

class CLogBallAI : public CBallAI {
public:
    explicit CLogBallAI(const char* tag) : m_Tag(tag) {}
    void Update(CSprite* sprite, unsigned int a) override { Log().push_back(m_Tag); CBallAI::Update(sprite, a); }
    void HitBrick(CSprite* ball, CSprite* brick, bool passable, const CFPoint& normal) override {
        Log().push_back(m_Tag + ">brick");
        CBallAI::HitBrick(ball, brick, passable, normal);
    }
    void HitPaddle(CSprite* ball, CSprite* ship) override {
        Log().push_back(m_Tag + ">ship");
        CBallAI::HitPaddle(ball, ship);
    }
    std::string m_Tag;
};

class CLogPlayerAI : public CPlayerAI {
public:
    void Update(CSprite* sprite, unsigned int a) override { Log().push_back("ship"); CPlayerAI::Update(sprite, a); }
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
    void HitBrick(CSpriteAI*) override                     { Log().push_back("shot>brick"); }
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
};

}  // namespace PlayfieldFixtures
