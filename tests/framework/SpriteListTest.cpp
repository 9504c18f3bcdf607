// Sprite lists: the links after each way of adding, removing and replacing,
// the two-step update pass (updates, then the dead deleted), counts, lookups
// and the passes that walk the list.

#include <gtest/gtest.h>

#include <vector>

#include "framework/Sprite.h"
#include "framework/SpriteAI.h"
#include "framework/SpriteList.h"
#include "tests/common/SpriteFixtures.h"

using namespace SpriteFixtures;

namespace {

// Checks both directions of the links and the ends against the expected order.
void ExpectOrder(const CSpriteList& list, const std::vector<CSprite*>& order) {
    // Asserting the count first stops the walk before it indexes past a list of the wrong length.
    ASSERT_EQ(list.GetNum(), order.size());
    EXPECT_EQ(list.GetFirst(), order.empty() ? nullptr : order.front());
    EXPECT_EQ(list.GetLast(), order.empty() ? nullptr : order.back());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(list.GetSprite(uint32_t(i)), order[i]);
        EXPECT_EQ(order[i]->m_pPrev, i ? order[i - 1] : nullptr) << i;
        EXPECT_EQ(order[i]->m_pNext, i + 1 < order.size() ? order[i + 1] : nullptr) << i;
    }
}

// An AI that runs a scripted action when its sprite updates.
class CScriptAI : public CSpriteAI {
public:
    // The AI logs its sprite before running the action, so the log shows the update order even
    // when the action removes sprites; its destructor counts into deleted, letting tests see when
    // the AI is freed.
    CScriptAI(void (*action)(CSprite*, void*), void* context, std::vector<CSprite*>* log, int* deleted = nullptr)
        : CSpriteAI(1, 1), m_Action(action), m_Context(context), m_pLog(log), m_pDeleted(deleted) {}
    ~CScriptAI() override { if (m_pDeleted) ++*m_pDeleted; }
    void Update(CSprite* sprite, unsigned int) override {
        if (m_pLog)
            m_pLog->push_back(sprite);
        if (m_Action)
            m_Action(sprite, m_Context);
    }
    void CheckSync2() override { CSpriteAI::CheckSync2(); }

    void (*m_Action)(CSprite*, void*);
    void* m_Context;
    std::vector<CSprite*>* m_pLog;
    int* m_pDeleted;
};

// The sprite holds the AI and, as the destroy test counts, deletes it with itself.
CSprite* NewLoggedSprite(std::vector<CSprite*>* log, void (*action)(CSprite*, void*) = nullptr,
                         void* context = nullptr, int* deleted = nullptr) {
    CSprite* sprite = new CSprite;
    sprite->AttachAI(new CScriptAI(action, context, log, deleted));
    return sprite;
}

} // namespace

TEST(SpriteList, LinksStayConsistentThroughAddRemoveAndReplace) {
    CSpriteList list;
    CSprite* a = new CSprite;
    CSprite* b = new CSprite;
    CSprite* c = new CSprite;
    list.AddToBegining(a);                              // empty: first and last
    ExpectOrder(list, {a});
    list.Remove(a);                                     // the only one
    ExpectOrder(list, {});
    CSprite* a2 = new CSprite;
    list.Add(a2);
    list.Add(b);
    list.Remove(a2);                                    // first of two: b first, no previous
    ExpectOrder(list, {b});
    // Remove unlinks without deleting, so the test frees a and a2 itself.
    delete a;
    delete a2;

    CSprite* d = new CSprite;
    list.AddToEnd(c);
    list.AddToBegining(d);
    ExpectOrder(list, {d, b, c});
    list.Remove(c);                                     // last: b last, no next
    ExpectOrder(list, {d, b});
    delete c;

    CSprite* e = new CSprite;
    list.Replace(b, e);                                 // the last one
    ExpectOrder(list, {d, e});
    EXPECT_EQ(b->m_pPrev, d);                           // old is left as it was
    delete b;
    CSprite* f = new CSprite;
    list.Replace(d, f);                                 // the first one
    ExpectOrder(list, {f, e});
    delete d;

    CSpriteList single;
    CSprite* only = new CSprite;
    CSprite* successor = new CSprite;
    single.Add(only);
    single.Replace(only, successor);
    ExpectOrder(single, {successor});
    delete only;

    // stranger lives on the stack, so Remove and Destroy must leave a sprite that is not in the
    // list untouched.
    CSprite stranger;
    // An absent sprite gives -1, e sits at index 1, and an index past the end gives null.
    EXPECT_EQ(list.GetSpriteIndex(&stranger), -1);
    EXPECT_EQ(list.GetSpriteIndex(e), 1);
    EXPECT_EQ(list.GetSprite(5), nullptr);
    list.Remove(&stranger);                             // not in the list: nothing
    list.Destroy(&stranger);
    ExpectOrder(list, {f, e});
}

TEST(SpriteList, TheUpdatePassUpdatesEveryoneThenDeletesTheDead) {
    std::vector<CSprite*> log;
    CSpriteList list;
    // a marks c dead while the pass runs: c still updates, and is gone afterwards.
    CSprite* c = NewLoggedSprite(&log);
    CSprite* victim = c;
    // The lambda marks the victim dead on a's first update, then clears the pointer so the second
    // pass never touches the deleted c.
    CSprite* a = NewLoggedSprite(&log, [](CSprite*, void* p) {
        CSprite*& target = *static_cast<CSprite**>(p);
        if (target)
            target->MarkDead();
        target = nullptr;                               // deleted after this pass
    }, &victim);
    CSprite* b = NewLoggedSprite(&log);
    CSprite* timed = NewLoggedSprite(&log);
    // A time-out of 1 lets timed update in the first pass and expire in the second.
    timed->SetTimeOut(1);
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Add(timed);
    // All four update in order, c included though a marked it dead earlier in the same pass; c is
    // removed and deleted only after the pass.
    list.Update();
    EXPECT_EQ(log, std::vector<CSprite*>({a, b, c, timed}));
    ExpectOrder(list, {a, b, timed});
    log.clear();
    list.Update();                                      // the time-out expires in this pass
    EXPECT_EQ(log, std::vector<CSprite*>({a, b}));      // the expiring update runs no AI
    ExpectOrder(list, {a, b});
    EXPECT_EQ(list.GetNum(), 2u);
}

TEST(SpriteList, AppendedDuringThePassWaitsOnlyWhenTheLastSpriteAppendedIt) {
    struct Context { CSpriteList* list; std::vector<CSprite*>* log; bool done; };
    // Appends one new logged sprite on the first call only; done blocks any more.
    const auto appendOnce = [](CSprite*, void* p) {
        Context* context = static_cast<Context*>(p);
        if (!context->done) {
            context->done = true;
            context->list->Add(NewLoggedSprite(context->log));
        }
    };
    for (bool byLast : {false, true}) {
        std::vector<CSprite*> log;
        CSpriteList list;
        Context context = {&list, &log, false};
        CSprite* appender = NewLoggedSprite(&log, appendOnce, &context);
        CSprite* other = NewLoggedSprite(&log);
        list.Add(byLast ? other : appender);
        list.Add(byLast ? appender : other);
        list.Update();
        // Order appender, other, new gives 3 updates: a sprite appended while others remain is
        // updated in the same pass. Order other, appender leaves the new one unupdated, 2 updates.
        // Either way the list holds 3.
        EXPECT_EQ(log.size(), byLast ? 2u : 3u) << byLast;
        EXPECT_EQ(list.GetNum(), 3u);
    }
}

TEST(SpriteList, ASpriteMayDestroyItselfDuringThePass) {
    std::vector<CSprite*> log;
    CSpriteList list;
    // first destroys itself from inside its own update, and the pass still goes on to second.
    CSprite* first = NewLoggedSprite(&log, [](CSprite* self, void* l) { static_cast<CSpriteList*>(l)->Destroy(self); },
                                     &list);
    CSprite* second = NewLoggedSprite(&log);
    list.Add(first);
    list.Add(second);
    list.Update();
    EXPECT_EQ(log, std::vector<CSprite*>({first, second}));
    ExpectOrder(list, {second});
}

TEST(SpriteList, DestroyingTheListDeletesEverySpriteWithItsAIs) {
    int deleted = 0;
    {
        CSpriteList list;
        for (int i = 0; i < 3; ++i) {
            // Each sprite gets two counting AIs, this one and the one attached below.
            CSprite* sprite = NewLoggedSprite(nullptr, nullptr, nullptr, &deleted);
            sprite->AttachAI(new CScriptAI(nullptr, nullptr, nullptr, &deleted));
            list.Add(sprite);
        }
        CSprite* doomed = list.GetSprite(1);
        list.Destroy(doomed);
        // Destroying one sprite deletes it with both its AIs: 2.
        EXPECT_EQ(deleted, 2);
        list.Destroy();
        // All three sprites with two AIs each make 6; the list stays usable, empty.
        EXPECT_EQ(deleted, 6);
        EXPECT_TRUE(list.IsEmpty());
        // This sprite's one AI is deleted by the list's destructor, bringing the count to 7.
        list.Add(NewLoggedSprite(nullptr, nullptr, nullptr, &deleted));
    }
    EXPECT_EQ(deleted, 7);                              // the destructor's
}

TEST(SpriteList, CountsWalksAndChecks) {
    CSpriteList list;
    for (int i = 0; i < 4; ++i) {
        CSprite* sprite = new CSprite;
        sprite->SetPosition(float(i), 0.0f);
        sprite->SetVisible(i != 2);
        list.Add(sprite);
    }
    // Sprite 2 is hidden, so 3 of the 4 are visible.
    EXPECT_EQ(list.CountVisible(), 3u);
    // A null function is skipped.
    list.DoToAll(nullptr, 7);                           // nothing
    list.DoToAll([](CSprite* s, int v) { s->m_Position.y = float(v); }, 7);
    EXPECT_EQ(list.GetSprite(3)->m_Position.y, 7.0f);

    // kept records the values CheckSync2 emits while it is alive.
    CKeptSyncValues kept;
    list.CheckSync2();
    EXPECT_EQ(kept.m_Kinds.substr(0, 2), "uf");         // the count, then the first sprite
    EXPECT_EQ(kept.m_Floats[0], 4.0f);
    // One count, then 13 values per sprite: 1 + 4 × 13 = 53.
    EXPECT_EQ(kept.m_Kinds.size(), 1u + 4u * 13u);
    // The list's quick check is its count, 4, plus each sprite's own.
    float sum = 4.0f;
    for (uint32_t i = 0; i < 4; ++i)
        sum += list.GetSprite(i)->QuickCheck();
    EXPECT_EQ(list.QuickCheck(), sum);

    CSpriteList empty;
    // Updating an empty list leaves it empty, and its quick check is 0.
    empty.Update();
    EXPECT_EQ(empty.GetNum(), 0u);
    EXPECT_EQ(empty.QuickCheck(), 0.0f);
}
