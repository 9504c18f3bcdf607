// The playfield files its bricks in a grid, and what bricks and missiles do
// with it is what they did walking the whole brick list: a field of drifting,
// shoving and exploding bricks (some off the field, some pushed through
// cells and into walls) ends the same, brick for brick and hit for hit, with
// and without the grid; missiles pick the same bricks.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "bricks/BrickBase.h"
#include "bricks/BrickDestructible.h"
#include "bricks/BrickPlayfieldServices.h"
#include "foundation/Rand.h"
#include "framework/LayeredSprite.h"
#include "framework/Sprite.h"
#include "framework/SpriteGrid.h"
#include "framework/SpriteList.h"
#include "playfield/Playfield.h"
#include "playfield/StingerMissile.h"
#include "tests/common/BrickFixtures.h"

namespace {

// Each brick-on-brick contact, in the order the bricks meet.
std::vector<std::string> g_Contacts;

class CLoggingBrick : public CBrickNormal {
public:
    void WasHitByBrick(CBrickBase* by, const CFPoint& delta, bool shove) override {
        g_Contacts.push_back(std::string(GetScriptingName().GetCharPtr()) + "<" +
                             by->GetScriptingName().GetCharPtr() + (shove ? " shoved " : " bumped ") +
                             std::to_string(delta.x) + "," + std::to_string(delta.y));
        CBrickNormal::WasHitByBrick(by, delta, shove);
    }
};

class BrickListGrid : public BrickFixtures::BrickWorld {
protected:
    void SetUp() override {
        BrickWorld::SetUp();
        InstallBrickPlayfieldServices();
        g_Contacts.clear();
    }
    void UseGrid(bool use) {
        if (use)
            m_Playfield.GetBrickList()->UseGrid(0, 0, 640, 640, 32);
        else
            m_Playfield.GetBrickList()->DropGrid();
    }
    template <class T = CLoggingBrick>
    T* Brick(const char* style, float x, float y, int n) {
        T* brick = Place<T>(style, x, y);
        brick->SetScriptingName(("B" + std::to_string(n)).c_str());
        return brick;
    }
    // A crowded field: rows touching one another, a column standing in a row, bricks off
    // the field and beyond the walls, then ninety steps of pushes, shoves and blasts.
    std::vector<std::string> PlayTheField() {
        g_Contacts.clear();
        std::vector<CBrickBase*> bricks;
        int n = 0;
        for (int row = 0; row < 6; ++row)
            for (int column = 0; column < 14; ++column)
                bricks.push_back(Brick("Common/Normal", 20.0f + float(column) * 39.0f + float(row % 2) * 9.0f,
                                       40.0f + float(row) * 21.0f, n++));
        // Shredders and optional bricks among them.
        for (int i = 0; i < 9; ++i) {
            const float x = 60.0f + float(i) * 60.0f, y = 300.0f + float(i % 3) * 30.0f;
            if (i % 3 == 0)
                bricks.push_back(Brick<CBrickShredder>("Common/Shredder", x, y, n++));
            else if (i % 3 == 1)
                bricks.push_back(Brick<CBrickOptional>("Common/Optional", x, y, n++));
            else
                bricks.push_back(Brick("Common/Normal", x, y, n++));
        }
        bricks.push_back(Brick("Common/Normal", -300.0f, 200.0f, n++));   // off the field
        bricks.push_back(Brick("Common/Normal", 900.0f, 900.0f, n++));
        bricks.push_back(Brick("Common/Normal", 580.0f, 560.0f, n++));    // by the bottom-right walls
        CSpriteList* list = m_Playfield.GetBrickList();
        for (CSprite* s = list->GetFirst(); s; s = s->m_pNext)
            s->SetLastPosition(&s->m_Position);
        std::vector<std::string> log;
        for (int step = 0; step < 90; ++step) {
            // Bricks broken earlier are deleted: only those still in the list are pushed.
            std::set<CBrickBase*> live;
            for (CSprite* s = list->GetFirst(); s; s = s->m_pNext)
                if (!s->IsDead())
                    live.insert(static_cast<CBrickBase*>(s->GetFirstAI()));
            auto alive = [&](size_t i) { return live.count(bricks[i]) != 0 && !bricks[i]->IsDestroyed(); };
            // Drifts every way, across cells and into neighbours.
            for (size_t i = step % 7; i < bricks.size(); i += 7)
                if (alive(i))
                    bricks[i]->AddVelocity(CFPoint(float(int(i % 5) - 2) * 1.7f, float(int(i % 3) - 1) * 2.3f));
            // A row shoved along into the others and the wall.
            if (step % 10 == 3 && alive(14))
                bricks[14]->ApplyMovement(CFPoint(6.0f, 0.0f), true, true, nullptr);
            if (step % 15 == 8 && alive(40))
                bricks[40]->ApplyMovement(CFPoint(-3.0f, 4.0f), true, true, nullptr);
            if (step == 45 && alive(30))
                bricks[30]->ExplodeNeighbors(60.0f, 36.0f, 0.2f);
            list->Update();
            log.push_back(std::to_string(step) + " bricks " + std::to_string(list->GetNum()));
            m_LastCount = list->GetNum();
            for (CSprite* s = list->GetFirst(); s; s = s->m_pNext) {
                CBrickBase* brick = static_cast<CBrickBase*>(s->GetFirstAI());
                log.push_back(std::to_string(step) + " " + brick->GetScriptingName().GetCharPtr() + " " +
                              std::to_string(s->m_Position.x) + "," + std::to_string(s->m_Position.y) +
                              (s->IsDead() ? " dead" : ""));
            }
        }
        m_FirstCount = uint32_t(bricks.size());
        log.insert(log.end(), g_Contacts.begin(), g_Contacts.end());
        m_Playfield.DestryAllSprites();
        return log;
    }
    uint32_t m_FirstCount = 0;
    uint32_t m_LastCount = 0;
};

}  // namespace

TEST_F(BrickListGrid, MovingBricksEndTheSameWithAndWithoutTheGrid) {
    ASSERT_NE(m_Playfield.GetBrickList()->GetGrid(), nullptr);     // the playfield's own
    const std::vector<std::string> withGrid = PlayTheField();
    UseGrid(false);
    const std::vector<std::string> walked = PlayTheField();
    ASSERT_EQ(withGrid.size(), walked.size());
    for (size_t i = 0; i < walked.size(); ++i)
        ASSERT_EQ(withGrid[i], walked[i]) << "line " << i;
    // The field did move: contacts were made and some bricks broke (walls, shredders, fuses).
    EXPECT_GT(g_Contacts.size(), 20u);
    EXPECT_LT(m_LastCount, m_FirstCount);
}

TEST_F(BrickListGrid, MissilesPickTheSameBricksWithAndWithoutTheGrid) {
    // A wall of bricks with gaps, missiles below and beside it at several headings.
    for (int i = 0; i < 120; ++i) {
        if (i % 17 == 5)
            continue;
        CLoggingBrick* brick = Brick("Common/Normal", 20.0f + float(i % 15) * 40.0f, 30.0f + float(i / 15) * 26.0f, i);
        brick->GetOwnerSprite()->SetLastPosition(&brick->GetOwnerSprite()->m_Position);
    }
    std::vector<CShotStingerMissile*> missiles;
    for (int i = 0; i < 30; ++i) {
        CShotStingerMissile* missile = new CShotStingerMissile;
        missile->SetFlight(150.0f, 0.8f, 6.0f);
        CSprite* sprite = new CSprite;
        sprite->SetPosition(30.0f + 20.0f * float(i), i % 3 == 0 ? 560.0f : 330.0f + float(i) * 7.0f);
        sprite->SetLastPosition(&sprite->m_Position);
        missile->Initialize(sprite);
        missile->SetHeading(4.712389f + float(i % 5 - 2) * 0.4f);
        missiles.push_back(missile);
    }
    // Each missile claims what it finds, so later ones look further; then all give up.
    std::vector<CSprite*> picked[2];
    for (int pass = 0; pass < 2; ++pass) {
        UseGrid(pass == 0);
        for (CShotStingerMissile* missile : missiles) {
            missile->SetTarget(missile->FindTarget());
            picked[pass].push_back(missile->GetTarget());
        }
        for (CShotStingerMissile* missile : missiles)
            missile->SetTarget(nullptr);
    }
    EXPECT_EQ(picked[0], picked[1]);
    size_t found = 0;
    for (CSprite* target : picked[0])
        found += target != nullptr;
    EXPECT_GT(found, 10u);
    EXPECT_LT(found, missiles.size());              // some find every visible brick taken
}
