// The sprite grid of a sprite list: every query answers as the walk over the
// whole list does (the same sprites, in the same order, the same contacts), on
// lists built by a table of changes (sprites added at either end, removed,
// replaced, moved across cells, larger than a cell, far off the field) run on
// a list with a grid and on a twin without one; sprites moved in every way
// the grid hears of are found in their new cells; changes made while a query
// runs are met as the walk meets them.

#include "framework/SpriteGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/Polygon2D.h"
#include "framework/Sprite.h"
#include "framework/SpriteList.h"

namespace {

// Builds a closed four-corner outline, walking left-top, right-top, right-bottom, left-bottom,
// with the same third argument for each corner.
CPolygon2D Box(float left, float top, float right, float bottom) {
    CPolygon2D polygon;
    polygon.AddPoint(left, top, uint32_t(-1));
    polygon.AddPoint(right, top, uint32_t(-1));
    polygon.AddPoint(right, bottom, uint32_t(-1));
    polygon.AddPoint(left, bottom, uint32_t(-1));
    polygon.Close();
    return polygon;
}

// Outlines are relative to the sprite's position: a ball spans ±2, a brick ±16 by ±9, the slab
// ±100 by ±20, the sliver ±1 by ±30.
const CPolygon2D kBall = Box(-2, -2, 2, 2);
const CPolygon2D kBrick = Box(-16, -9, 16, 9);
const CPolygon2D kSlab = Box(-100, -20, 100, 20);    // wider and taller than a cell
const CPolygon2D kSliver = Box(-1, -30, 1, 30);
// Bricks fill three of the six slots, so Below(6) picks a brick half the time.
const CPolygon2D* const kOutlines[] = {&kBrick, &kBrick, &kBrick, &kBall, &kSlab, &kSliver};

// 32-pixel cells over 0..640 make a 20 by 20 grid, with columns and rows 0 to 19.
const int32_t kCell = 32;
const CRect kArea(0, 0, 640, 640);

// A sprite with its own outline and last position, naming itself by a number.
class CGridSprite : public CSprite {
public:
    // The position goes through SetPosition while the last position is stored directly, so a
    // sprite can start with a last position far from where it is.
    CGridSprite(int id, const CPolygon2D* outline, CFPoint last, CFPoint now)
        : m_Id(id), m_pOutline(outline), m_Last(last) {
        SetPosition(now.x, now.y);
    }
    CPolygon2D* GetCollisionPolygon() override      { return const_cast<CPolygon2D*>(m_pOutline); }
    CFPoint GetLastPosition() const override        { return m_Last; }
    // Calls Moved after storing the new last position so the grid hears of it; the "its last
    // position set" case shows the filed cells widening to cover it.
    void SetLastPosition(const CFPoint* p) override { m_Last = *p; Moved(); }
    // The answer is read from the other sprite's m_PassThrough flag, not from this one's.
    bool GetIsPassable(const CSprite* other, const CCollideInputs*) const override {
        return static_cast<const CGridSprite*>(other)->m_PassThrough;
    }

    int                 m_Id;
    const CPolygon2D*   m_pOutline;
    CFPoint             m_Last;
    bool                m_PassThrough = false;
};

// Null gives -1; the sweeps' movers use -2, so neither clashes with a list id, which starts at 0.
int IdOf(const CSprite* s) {
    return s ? static_cast<const CGridSprite*>(s)->m_Id : -1;
}

// A deterministic stream of numbers for the generated cases.
class CNumbers {
public:
    // The seed is scrambled by a multiply and offset by 1, so seed 0 does not start the state at
    // 0.
    explicit CNumbers(uint32_t seed) : m_State(seed * 2654435761u + 1) {}
    // A linear congruential step; the low 8 bits, the least random part of such a generator, are
    // shifted out.
    uint32_t Next() {
        m_State = m_State * 1664525u + 1013904223u;
        return m_State >> 8;
    }
    // n must be positive; the modulo's slight bias does not matter to these tests.
    int32_t Below(int32_t n)                        { return int32_t(Next() % uint32_t(n)); }
    // 16 bits of the number scaled onto a to b inclusive; 0xFFFF gives exactly b.
    float Between(float a, float b)                 { return a + (b - a) * float(Next() & 0xFFFF) / 65535.0f; }
    // Mostly on the field, sometimes off it, sometimes on a cell edge.
    CFPoint Place() {
        // One draw in eight lands anywhere from -900 to 1500, one in eight on a cell corner at a
        // multiple of 32 from 0 to 640, and the other six on the field.
        switch (Below(8)) {
        case 0:  return CFPoint(Between(-900, 1500), Between(-900, 1500));
        case 1:  return CFPoint(float(Below(21) * kCell), float(Below(21) * kCell));
        default: return CFPoint(Between(0, 640), Between(0, 640));
        }
    }
private:
    uint32_t m_State;
};

// The same sprites in a list with a grid and in a twin list without one.
class CTwinLists {
public:
    // Only the first twin takes a grid, so any difference between the twins' answers comes from
    // it.
    CTwinLists() { m_Gridded.UseGrid(kArea.left, kArea.top, kArea.right, kArea.bottom, kCell); }

    // Both twins get the same id, which is also the sprite's index in m_InGrid and m_InPlain.
    void AddAtEnd(const CPolygon2D* outline, CFPoint last, CFPoint now) {
        const int id = m_NextId++;
        m_Gridded.AddToEnd(New(&m_InGrid, id, outline, last, now));
        m_Plain.AddToEnd(New(&m_InPlain, id, outline, last, now));
    }
    void AddAtFront(const CPolygon2D* outline, CFPoint last, CFPoint now) {
        const int id = m_NextId++;
        m_Gridded.AddToBegining(New(&m_InGrid, id, outline, last, now));
        m_Plain.AddToBegining(New(&m_InPlain, id, outline, last, now));
    }
    // The new pair's last position equals their position. The old pair are deleted here once the
    // lists have swapped them out, and their slots are cleared so AnyLive skips them.
    void Replace(int id, const CPolygon2D* outline, CFPoint now) {
        const int newId = m_NextId++;
        CGridSprite* g = New(&m_InGrid, newId, outline, now, now);
        CGridSprite* p = New(&m_InPlain, newId, outline, now, now);
        m_Gridded.Replace(m_InGrid[id], g);
        m_Plain.Replace(m_InPlain[id], p);
        delete m_InGrid[id];
        delete m_InPlain[id];
        m_InGrid[id] = m_InPlain[id] = nullptr;
    }
    // The slots are only cleared here; this test deletes nothing after Destroy.
    void Remove(int id) {
        m_Gridded.Destroy(m_InGrid[id]);
        m_Plain.Destroy(m_InPlain[id]);
        m_InGrid[id] = m_InPlain[id] = nullptr;
    }
    // Both twins through the same door: fn(sprite) for each.
    template <class F> void Change(int id, F fn) {
        fn(m_InGrid[id]);
        fn(m_InPlain[id]);
    }
    // Makes up to 100 random tries for a slot still live. It returns -1 when there are no ids yet
    // or every try hit a gone one.
    int AnyLive(CNumbers* n) const {
        for (int tries = 0; m_NextId > 0 && tries < 100; ++tries) {
            const int id = n->Below(m_NextId);
            if (m_InGrid[id])
                return id;
        }
        return -1;
    }
    // A table of changes, as many as asked, of each kind the list knows.
    void Shuffle(CNumbers* n, int changes) {
        for (int i = 0; i < changes; ++i) {
            const CPolygon2D* outline = kOutlines[n->Below(6)];
            const CFPoint at = n->Place();
            const int id = AnyLive(n);
            // Without a live sprite only the two adds can come up. With one, there are ten choices
            // and the default also appends, so appends come up three times in ten.
            switch (n->Below(id < 0 ? 2 : 10)) {
            case 0: AddAtEnd(outline, at, at); break;
            // Half of the sprites put in front start with a last position far off the field.
            case 1: AddAtFront(outline, n->Below(2) ? at : CFPoint(-9999, -9999), at); break;
            case 2: Remove(id); break;
            case 3: Replace(id, outline, at); break;
            case 4:                                 // across cells, the last position left behind
                Change(id, [&](CGridSprite* s) { s->SetPosition(at.x, at.y); });
                break;
            case 5:                                 // a short drift, as a moving brick's
                Change(id, [&](CGridSprite* s) {
                    const CFPoint last = s->m_Position;
                    s->SetLastPosition(&last);
                    s->SetPosition(last.x + 7.5f, last.y - 3.0f);
                });
                break;
            case 6:                                 // written directly, then told
                Change(id, [&](CGridSprite* s) {
                    s->m_Position = at;
                    s->Moved();
                });
                break;
            case 7:                                 // written directly by its own update
                Change(id, [&](CGridSprite* s) {
                    s->m_Velocity = CFPoint(0, 0);
                    s->m_Position = at;
                    s->Update();
                });
                break;
            case 8:                                 // another outline, seen at its update
                Change(id, [&](CGridSprite* s) {
                    s->m_pOutline = outline;
                    s->m_Velocity = CFPoint(0, 0);
                    s->Update();
                });
                break;
            default:
                AddAtEnd(outline, at, at);
                break;
            }
        }
    }

    CSpriteList                 m_Gridded;
    CSpriteList                 m_Plain;
    std::vector<CGridSprite*>   m_InGrid;           // by id; null once gone
    std::vector<CGridSprite*>   m_InPlain;
    int                         m_NextId = 0;

private:
    // Ids are handed out in rising order, so resizing to id + 1 grows each vector by one and keeps
    // the earlier entries.
    static CGridSprite* New(std::vector<CGridSprite*>* byId, int id, const CPolygon2D* outline, CFPoint last,
                            CFPoint now) {
        CGridSprite* s = new CGridSprite(id, outline, last, now);
        byId->resize(size_t(id) + 1);
        (*byId)[size_t(id)] = s;
        return s;
    }
};

// Edges are compared inclusively, so a place sharing only an edge with the area counts as
// touching.
bool Touches(CSprite* s, const CFRect& area) {
    const CFRect place = CSpriteGrid::GetPlace(s);
    return place.left <= area.right && place.right >= area.left && place.top <= area.bottom &&
           place.bottom >= area.top;
}

// Keeps only the sprites that really touch, so the lists are compared on what a caller would
// accept, whatever extra candidates a query hands out.
std::vector<int> Ids(CSpriteListQuery* query, const CFRect& area) {
    std::vector<int> ids;
    while (CSprite* s = query->Next())
        if (Touches(s, area))
            ids.push_back(IdOf(s));
    return ids;
}

struct CReport {
    int         obstacle;
    bool        passable;
    float       ratio;
};
// Global because the collision callback is a plain function with no context pointer; Sweep clears
// it before each use.
std::vector<CReport> g_Reports;
void Record(CSprite*, CSprite* obstacle, bool passable, const CCollideOutputs& out) {
    g_Reports.push_back({IdOf(obstacle), passable, out.m_Ratio});
}

// Everything a sweep answers, from one list.
struct CSweepAnswer {
    bool                    found;
    int                     hit;
    float                   ratio;
    CFPoint                 normal;
    CFPoint                 toContact;
    bool                    blocked;
    bool                    blockedWithHint;
    std::vector<CReport>    reports;
};

// Asks one list the same sweep three ways: with the report callback and outputs, with neither, and
// through PolygonCheckBlocked with the hint.
CSweepAnswer Sweep(CSpriteList* list, CSprite* mover, CFPoint from, CFPoint move, CSprite* hint) {
    CSweepAnswer answer;
    CCollideInputs in;
    in.CalcNormalAndLength(&move);
    g_Reports.clear();
    CFPoint at = from;
    CCollideOutputs out;
    CSprite* hit = nullptr;
    answer.found = list->PolygonCheckCollide(&Record, &at, &in, &out, &hit, mover);
    answer.hit = IdOf(hit);
    answer.ratio = out.m_Ratio;
    answer.normal = out.m_Normal;
    answer.toContact = out.m_MoveToContact;
    answer.reports = g_Reports;
    // The start point is passed by pointer, so it is set back to from before each call; otherwise
    // one call's writing to it would move the next call's start.
    at = from;
    // With no callback and no outputs, the call answers only whether anything blocks.
    answer.blocked = list->PolygonCheckCollide(nullptr, &at, &in, nullptr, nullptr, mover);
    at = from;
    answer.blockedWithHint = list->PolygonCheckBlocked(&at, &in, mover, &hint);
    return answer;
}

// Besides matching the plain list, the gridded list must agree with itself: the bare check and the
// hinted check give the same yes or no as the full sweep.
void ExpectSame(const CSweepAnswer& grid, const CSweepAnswer& plain, const std::string& name) {
    EXPECT_EQ(grid.found, plain.found) << name;
    EXPECT_EQ(grid.hit, plain.hit) << name;
    EXPECT_EQ(grid.ratio, plain.ratio) << name;
    EXPECT_EQ(grid.normal, plain.normal) << name;
    EXPECT_EQ(grid.toContact, plain.toContact) << name;
    EXPECT_EQ(grid.blocked, plain.blocked) << name;
    EXPECT_EQ(grid.blocked, grid.found) << name;
    EXPECT_EQ(grid.blockedWithHint, plain.blocked) << name;
    // ASSERT, so a size mismatch stops the test before the loop indexes past the shorter list.
    ASSERT_EQ(grid.reports.size(), plain.reports.size()) << name;
    for (size_t i = 0; i < grid.reports.size(); ++i) {
        EXPECT_EQ(grid.reports[i].obstacle, plain.reports[i].obstacle) << name << " report " << i;
        EXPECT_EQ(grid.reports[i].passable, plain.reports[i].passable) << name << " report " << i;
        EXPECT_EQ(grid.reports[i].ratio, plain.reports[i].ratio) << name << " report " << i;
    }
}

}  // namespace

// ---------------------------------------------------------------------------
// Answers as the whole list's

TEST(SpriteGrid, SweepsAnswerAsTheWholeListDoes) {
    struct CSweepCase {
        const char*         name;
        CFPoint             from;
        CFPoint             move;
        const CPolygon2D*   mover;
    };
    const CSweepCase cases[] = {
        {"along a row's edge", {0, 64}, {640, 0}, &kBall},
        {"along a column's edge", {96, 0}, {0, 640}, &kBall},
        {"diagonal through cell corners", {0, 0}, {320, 320}, &kBall},
        {"diagonal the other way", {640, 0}, {-640, 640}, &kBall},
        {"upwards from below the field", {300, 700}, {-120, -690}, &kBall},
        {"shallow across the whole field", {-50, 300}, {760, 37}, &kBall},
        {"from far off the field into it", {-2000, -2000}, {2300, 2250}, &kBall},
        {"wholly off the field", {1000, 900}, {400, 50}, &kBall},
        {"a short step", {320, 320}, {3, -2}, &kBall},
        {"no move", {320, 320}, {0, 0}, &kBall},
        {"a brick-sized mover", {100, 500}, {200, -300}, &kBrick},
        {"a mover larger than a cell", {320, 0}, {10, 600}, &kSlab},
    };
    // Six seeds, each building 400 changes on fresh twins.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        CTwinLists lists;
        CNumbers numbers(seed);
        lists.Shuffle(&numbers, 400);
        // Some of them let the mover through, so the passable reports are compared too.
        for (int id = 0; id < lists.m_NextId; id += 7)
            if (lists.m_InGrid[id])
                lists.Change(id, [](CGridSprite* s) { s->m_PassThrough = true; });
        // Every sprite in the gridded list must be filed before any sweep.
        ASSERT_EQ(lists.m_Gridded.GetGrid()->GetNumFiled(), lists.m_Gridded.GetNum());
        for (const CSweepCase& c : cases) {
            // The mover is in neither list, and its last position is its start.
            CGridSprite mover(-2, c.mover, c.from, c.from);
            const CSweepAnswer grid = Sweep(&lists.m_Gridded, &mover, c.from, c.move, nullptr);
            const CSweepAnswer plain = Sweep(&lists.m_Plain, &mover, c.from, c.move, nullptr);
            ExpectSame(grid, plain, std::string(c.name) + " seed " + std::to_string(seed));
        }
        for (int i = 0; i < 300; ++i) {
            const CFPoint from = numbers.Place();
            const CFPoint move(numbers.Between(-400, 400), numbers.Between(-400, 400));
            const CPolygon2D* outline = kOutlines[numbers.Below(6)];
            CGridSprite mover(-2, outline, from, from);
            // A hint from the list itself, as a missile keeps the last brick in its way.
            const int hintId = lists.AnyLive(&numbers);
            // Only the gridded sweep gets the hint and the plain one gets none, so the hint must
            // not change the blocked answer.
            CSprite* hint = hintId < 0 ? nullptr : lists.m_InGrid[size_t(hintId)];
            const CSweepAnswer grid = Sweep(&lists.m_Gridded, &mover, from, move, hint);
            const CSweepAnswer plain = Sweep(&lists.m_Plain, &mover, from, move, nullptr);
            ExpectSame(grid, plain, "generated sweep " + std::to_string(i) + " seed " + std::to_string(seed));
        }
    }
}

TEST(SpriteGrid, AreasHandOutEverySpriteTouchingThemInListOrder) {
    for (uint32_t seed = 11; seed <= 16; ++seed) {
        CTwinLists lists;
        CNumbers numbers(seed);
        lists.Shuffle(&numbers, 500);
        for (int i = 0; i < 300; ++i) {
            const CFPoint corner = numbers.Place();
            // One area in four has zero width.
            const float w = numbers.Below(4) == 0 ? 0.0f : numbers.Between(0, 300);
            const CFRect area(corner.x, corner.y, corner.x + w, corner.y + numbers.Between(0, 200));
            CSpriteListQuery grid(&lists.m_Gridded, area);
            CSpriteListQuery plain(&lists.m_Plain, area);
            EXPECT_EQ(Ids(&grid, area), Ids(&plain, area)) << "area " << i << " seed " << seed;
        }
    }
}

TEST(SpriteGrid, SweepsWalkedInAnyOrderHandOutEachSpriteOnce) {
    CTwinLists lists;
    CNumbers numbers(21);
    lists.Shuffle(&numbers, 600);
    for (int i = 0; i < 200; ++i) {
        const CFPoint from = numbers.Place();
        const CFPoint move(numbers.Between(-500, 500), numbers.Between(-500, 500));
        const CFRect box(from.x - 5, from.y - 5, from.x + 5, from.y + 5);
        std::vector<int> inOrder, anyOrder;
        // Passing the move makes the query a sweep from the 10-pixel box.
        CSpriteListQuery ordered(&lists.m_Gridded, box, move);
        while (CSprite* s = ordered.Next())
            inOrder.push_back(IdOf(s));
        CSpriteListQuery any(&lists.m_Gridded, box, move, CSpriteListQuery::kAnyOrder);
        while (CSprite* s = any.Next())
            anyOrder.push_back(IdOf(s));
        // After sorting, adjacent_find finds no equal neighbours, so no sprite came twice; the
        // sorted ids must also equal the ordered walk's.
        std::vector<int> sorted = anyOrder;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "sweep " << i;
        std::vector<int> expected = inOrder;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << "sweep " << i;
    }
}

TEST(SpriteGrid, QueriesNestedBeyondTheGatheringDepthStillAnswer) {
    CTwinLists lists;
    CNumbers numbers(31);
    lists.Shuffle(&numbers, 300);
    const CFRect area(100, 100, 400, 300);
    std::vector<CSpriteListQuery*> open;
    // kMaxDepth + 2 queries stay open together, each walked while the earlier ones are alive, so
    // the last two are opened beyond that depth.
    for (uint32_t i = 0; i < CSpriteGrid::kMaxDepth + 2; ++i) {
        open.push_back(new CSpriteListQuery(&lists.m_Gridded, area));
        CSpriteListQuery plain(&lists.m_Plain, area);
        EXPECT_EQ(Ids(open.back(), area), Ids(&plain, area)) << "depth " << i;
    }
    // Deleted in reverse order of opening, innermost first.
    for (size_t i = open.size(); i-- > 0;)
        delete open[i];
}

// ---------------------------------------------------------------------------
// Changes while a query runs

TEST(SpriteGrid, ChangesDuringAQueryAreMetAsTheWalkMeetsThem) {
    // After the k-th sprite the caller accepts, it changes the list; both twins see the same changes.
    struct CChangeCase {
        const char* name;
        // Receives the twins and the id of the sprite the walk has just accepted.
        void (*change)(CTwinLists* lists, int current);
    };
    const CChangeCase cases[] = {
        {"a later sprite moves into the area",
         [](CTwinLists* l, int) { l->Change(40, [](CGridSprite* s) { s->SetPosition(210, 210); }); }},
        {"a later sprite moves out of it",
         [](CTwinLists* l, int) { l->Change(30, [](CGridSprite* s) { s->SetPosition(900, 900); }); }},
        {"the current sprite moves away",
         [](CTwinLists* l, int id) { l->Change(id, [](CGridSprite* s) { s->SetPosition(-500, 10); }); }},
        {"a sprite is appended inside it",
         [](CTwinLists* l, int) { l->AddAtEnd(&kBrick, CFPoint(220, 220), CFPoint(220, 220)); }},
        {"a sprite is put in front inside it",
         [](CTwinLists* l, int) { l->AddAtFront(&kBrick, CFPoint(220, 220), CFPoint(220, 220)); }},
        {"a later sprite is removed",
         [](CTwinLists* l, int) { if (l->m_InGrid[45]) l->Remove(45); }},
        {"a later sprite is replaced by one inside it",
         [](CTwinLists* l, int) { if (l->m_InGrid[47]) l->Replace(47, &kBrick, CFPoint(230, 205)); }},
        {"an earlier sprite moves to another cell of it",
         [](CTwinLists* l, int) { l->Change(2, [](CGridSprite* s) { s->SetPosition(250, 240); }); }},
    };
    // The area covers most of the rows of bricks built below, so the walk meets the changed
    // sprites inside it.
    const CFRect area(150, 150, 300, 260);
    for (const CChangeCase& c : cases) {
        // Fifty bricks in rows over the area, every one in or near it.
        std::vector<int> seen[2];
        // t 0 walks the gridded list and t 1 the plain one; each walk builds fresh twins the same
        // way, so ids and positions match between the walks.
        for (int t = 0; t < 2; ++t) {
            // Each walk has twins of its own: the change reaches both, only one is walked.
            CTwinLists lists;
            for (int i = 0; i < 50; ++i) {
                // Eight bricks to a row, 24 apart across and 22 down. For example, brick 49 sits
                // at column 1, row 6, which is (154, 262).
                const CFPoint at(130.0f + float(i % 8) * 24.0f, 130.0f + float(i / 8) * 22.0f);
                lists.AddAtEnd(&kBrick, at, at);
            }
            CSpriteListQuery query(t == 0 ? &lists.m_Gridded : &lists.m_Plain, area);
            int accepted = 0;
            while (CSprite* s = query.Next()) {
                // Candidates that do not touch are neither recorded nor counted toward the third
                // acceptance.
                if (!Touches(s, area))
                    continue;
                seen[t].push_back(IdOf(s));
                // The change runs once, right after the third accepted sprite.
                if (++accepted == 3)
                    c.change(&lists, IdOf(s));
            }
        }
        // Both walks must see the same ids in the same order, and at least one.
        EXPECT_EQ(seen[0], seen[1]) << c.name;
        EXPECT_FALSE(seen[0].empty()) << c.name;
    }
}

// ---------------------------------------------------------------------------
// Filing

TEST(SpriteGrid, MovedSpritesAreFoundInTheirNewCells) {
    struct CMoveCase {
        const char*         name;
        void                (*move)(CGridSprite* s);
        CRect               cells;                  // first column, first row, last column, last row
    };
    // A brick at (500, 90) spans x 484..516 and y 81..99, so columns 15..16 and rows 2..3. With
    // last position (50, 50) the cells run from column 1, row 1 to column 3, row 2. The slab at
    // (100, 80) reaches x -20, clamped to column 0. (-3000, 9000) clamps to column 0, row 19.
    const CMoveCase cases[] = {
        {"SetPosition", [](CGridSprite* s) { s->SetPosition(500, 90); }, CRect(15, 2, 16, 3)},
        {"written, then Moved", [](CGridSprite* s) { s->m_Position = CFPoint(500, 90); s->Moved(); },
         CRect(15, 2, 16, 3)},
        {"written by its own update", [](CGridSprite* s) { s->m_Position = CFPoint(500, 90); s->Update(); },
         CRect(15, 2, 16, 3)},
        {"its velocity in its update", [](CGridSprite* s) { s->m_Velocity = CFPoint(400, 10); s->m_Damping = 1; s->Update(); },
         CRect(15, 2, 16, 3)},
        {"its last position set", [](CGridSprite* s) { const CFPoint far(50, 50); s->SetLastPosition(&far); },
         CRect(1, 1, 3, 2)},
        {"another outline seen at its update", [](CGridSprite* s) { s->m_pOutline = &kSlab; s->Update(); },
         CRect(0, 1, 6, 3)},
        {"far off the field", [](CGridSprite* s) { s->SetPosition(-3000, 9000); }, CRect(0, 19, 0, 19)},
    };
    for (const CMoveCase& c : cases) {
        CSpriteList list;
        list.UseGrid(kArea.left, kArea.top, kArea.right, kArea.bottom, kCell);
        CGridSprite* s = new CGridSprite(1, &kBrick, CFPoint(-9999, -9999), CFPoint(100, 80));   // not updated yet
        list.Add(new CGridSprite(0, &kBrick, CFPoint(300, 300), CFPoint(300, 300)));
        list.Add(s);
        // At (100, 80) the brick spans x 84..116 and y 71..89, which is columns 2 and 3 in row 2.
        // The far last position does not widen this first filing.
        EXPECT_EQ(list.GetGrid()->GetFiledCells(s), CRect(2, 2, 3, 2)) << c.name;
        c.move(s);
        const CRect cells = list.GetGrid()->GetFiledCells(s);
        EXPECT_EQ(cells, c.cells) << c.name;
        // Found by an area over its new place, and no longer by one where it was.
        const CFRect now = CSpriteGrid::GetPlace(s);
        CSpriteListQuery there(&list, now);
        std::vector<int> found;
        while (CSprite* t = there.Next())
            found.push_back(IdOf(t));
        EXPECT_NE(std::find(found.begin(), found.end(), 1), found.end()) << c.name;
        // The old place, the brick's extent at (100, 80), is checked only when the new cells lie
        // clear of it; the last-position and slab cases still cover it.
        if (cells.top > 3 || cells.left > 4) {
            CSpriteListQuery before(&list, CFRect(84, 71, 116, 89));
            while (CSprite* t = before.Next())
                EXPECT_NE(IdOf(t), 1) << c.name;
        }
    }
}

TEST(SpriteGrid, FilingFollowsTheList) {
    CSpriteList list;
    CGridSprite* a = new CGridSprite(0, &kBrick, CFPoint(100, 100), CFPoint(100, 100));
    CGridSprite* b = new CGridSprite(1, &kBrick, CFPoint(110, 100), CFPoint(110, 100));
    list.Add(a);
    list.Add(b);
    // A grid taken up later files what the list holds, in its order.
    list.UseGrid(kArea.left, kArea.top, kArea.right, kArea.bottom, kCell);
    // Both sprites are filed when the grid is taken up after they were added.
    EXPECT_EQ(list.GetGrid()->GetNumFiled(), 2u);
    CGridSprite* front = new CGridSprite(2, &kBrick, CFPoint(105, 100), CFPoint(105, 100));
    list.AddToBegining(front);
    CGridSprite* c = new CGridSprite(3, &kBrick, CFPoint(120, 100), CFPoint(120, 100));
    list.Replace(a, c);                             // in a's place in the order
    delete a;
    std::vector<int> order;
    {
        CSpriteListQuery query(&list, CFRect(90, 90, 130, 110));
        while (CSprite* s = query.Next())
            order.push_back(IdOf(s));
    }
    // front first, then c in a's old place, then b.
    EXPECT_EQ(order, (std::vector<int>{2, 3, 1}));
    list.Remove(b);
    // Removing takes b off the grid, leaving front and c filed.
    EXPECT_FALSE(b->IsFiledInGrid());
    EXPECT_EQ(list.GetGrid()->GetNumFiled(), 2u);
    delete b;
    // Dropping the grid unfiles its sprites; the grid taken up again is emptied by the list's
    // Destroy.
    list.DropGrid();
    EXPECT_FALSE(front->IsFiledInGrid());
    list.UseGrid(kArea.left, kArea.top, kArea.right, kArea.bottom, kCell);
    list.Destroy();
    EXPECT_EQ(list.GetGrid()->GetNumFiled(), 0u);
}

// An inverted area (left 10 past right 5), areas with infinite edges and a sweep with an infinite
// move each hand out every sprite in the list.
TEST(SpriteGrid, OddAreasAndSweepsWalkTheWholeList) {
    CTwinLists lists;
    CNumbers numbers(41);
    lists.Shuffle(&numbers, 100);
    // HUGE_VALF is float positive infinity.
    const float inf = HUGE_VALF;
    const CFRect odd[] = {CFRect(10, 10, 5, 20), CFRect(-inf, 0, 100, 100), CFRect(0, 0, inf, inf)};
    for (const CFRect& area : odd) {
        CSpriteListQuery grid(&lists.m_Gridded, area);
        size_t n = 0;
        while (grid.Next())
            ++n;
        EXPECT_EQ(n, size_t(lists.m_Gridded.GetNum()));
    }
    CSpriteListQuery endless(&lists.m_Gridded, CFRect(0, 0, 4, 4), CFPoint(inf, 0));
    size_t n = 0;
    while (endless.Next())
        ++n;
    EXPECT_EQ(n, size_t(lists.m_Gridded.GetNum()));
}
