/*
 * Tests for CList covering capacity growth, layout, element lifetimes, virtual dispatch, insertion
 * and removal, lookup, sorting, copying and freeing. Values flattens any list into ints through
 * ValueOf, so each expectation compares against a vector literal. The CTracked counters are read
 * before and after each scope to show that every element built during a test is destroyed by the
 * time the list goes away.
 */
#include "foundation/List.h"

#include "tests/foundation/ArrayTestItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Reads elements in index order up to GetCount, so slots beyond the count never appear in the
// result.
template <class T>
std::vector<int> Values(const CList<T>& list) {
    std::vector<int> out;
    for (uint32_t i = 0; i < list.GetCount(); ++i)
        out.push_back(ValueOf(list[i]));
    return out;
}

TEST(List, CapacityGrowsLikeTheArrays) {
    CList<uint32_t> plain;
    CList<CTracked> tracked;
    std::vector<uint32_t> plainSeen, trackedSeen;
    // A capacity is recorded only when it differs from the last one recorded, so each vector lists
    // every distinct capacity once; both element types must follow the same kGrowthCapacities
    // sequence.
    for (uint32_t i = 0; i < 312; ++i) {
        plain.Add(i);
        tracked.Add(CTracked(int(i)));
        if (plainSeen.empty() || plainSeen.back() != plain.GetCapacity())
            plainSeen.push_back(plain.GetCapacity());
        if (trackedSeen.empty() || trackedSeen.back() != tracked.GetCapacity())
            trackedSeen.push_back(tracked.GetCapacity());
    }
    EXPECT_EQ(plainSeen, kGrowthCapacities);
    EXPECT_EQ(trackedSeen, kGrowthCapacities);
    // After all the regrowth, every tracked element must still hold the value it was added with.
    for (uint32_t i = 0; i < 312; ++i)
        ASSERT_EQ(tracked[i].Value(), int(i));
}

TEST(List, StorageNeverComesFromThePools) {
    // The pool usage is compared after every Add, so an allocation from the pools at any size from
    // 1 to 40 fails and reports the item count.
    const std::vector<uint32_t> baseline = PoolPiecesInUse();
    CList<uint32_t> list;
    for (uint32_t i = 0; i < 40; ++i) {
        list.Add(i);
        ASSERT_EQ(PoolPiecesInUse(), baseline) << "after " << i + 1 << " items";
    }
}

TEST(List, FieldsFollowTheVirtualTableInOrder) {
    // The vtable pointer comes first, then the items pointer, then two 4-byte fields, count before
    // capacity; on a 64-bit build that is offsets 8, 16 and 20 and a size of 24.
    EXPECT_EQ(CList<int>::ItemsOffset(), sizeof(void*));
    EXPECT_EQ(CList<int>::CountOffset(), 2 * sizeof(void*));
    EXPECT_EQ(CList<int>::CapacityOffset(), 2 * sizeof(void*) + 4);
    EXPECT_EQ(sizeof(CList<int>), 2 * sizeof(void*) + 8);
}

TEST(List, GrowthConstructsEveryElementAndCopiesByAssignment) {
    const int live = CTracked::Live();
    {
        CList<CTracked> list;
        list.GrowToSize(2);
        list.Add(CTracked(1));
        list.Add(CTracked(2));
        // The counters are read after the list is filled, so only the effect of GrowToSize(3) is
        // measured.
        const int constructed = CTracked::sm_Constructed;
        const int assigned = CTracked::sm_Assigned;
        const int destroyed = CTracked::sm_Destroyed;
        list.GrowToSize(3);
        // Growing from 2 to 3 default-constructs all 3 new slots, copies the 2 old elements by
        // assignment and destroys the 2 old slots; Live rising by 3 shows that slots beyond the
        // count hold live objects.
        EXPECT_EQ(CTracked::sm_Constructed - constructed, 3);
        EXPECT_EQ(CTracked::sm_Assigned - assigned, 2);
        EXPECT_EQ(CTracked::sm_Destroyed - destroyed, 2);
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
        EXPECT_EQ(list.GetItems()[2].Value(), 0);
        EXPECT_EQ(CTracked::Live() - live, 3);
    }
    // Leaving the scope must destroy all three slots, including the one past the count.
    EXPECT_EQ(CTracked::Live(), live);
}

TEST(List, ZeroKeepsStorageAndTheOldElements) {
    CList<CTracked> list;
    for (int v : {1, 2, 3})
        list.Add(CTracked(v));
    const CTracked* items = list.GetItems();
    list.Zero();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetCapacity(), 3u);
    // Zero resets only the count: Add with no argument returns the first slot of the same storage,
    // which still holds the old element 1.
    CTracked* slot = list.Add();
    EXPECT_EQ(slot, items);
    EXPECT_EQ(slot->Value(), 1);
    EXPECT_EQ(list.GetCount(), 1u);
}

// Counts the calls of its own Add, to see that AddByVal goes through it.
class CCountingList : public CList<int> {
public:
    // Storing item + 100 lets the test see from the value 101 that AddByVal went through this
    // override.
    uint32_t Add(const int& item) override { ++m_Adds; return CList<int>::Add(item + 100); }
    int      m_Adds = 0;
};

// Notes its own destruction, to see that deleting through the base runs it.
class CNotingList : public CList<CTracked> {
public:
    explicit CNotingList(bool* destroyed) : m_pDestroyed(destroyed) {}
    // The flag is reached through the pointer, so the bool must outlive the list.
    ~CNotingList() override { *m_pDestroyed = true; }

private:
    bool* m_pDestroyed;
};

TEST(List, VirtualOperationsReachTheDerivedList) {
    CCountingList counting;
    EXPECT_EQ(counting.AddByVal(1), 0u);
    EXPECT_EQ(counting.m_Adds, 1);
    EXPECT_EQ(counting[0], 101);

    const int live = CTracked::Live();
    bool destroyed = false;
    CList<CTracked>* list = new CNotingList(&destroyed);
    for (int v : {1, 2, 3})
        list->AddByVal(CTracked(v));
    // Deleting through a base pointer must run the derived destructor and destroy all three
    // tracked elements.
    delete list;
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(CTracked::Live(), live);
}

TEST(List, InsertAtOpensASlotAndMovesTheRestUp) {
    int a = 0, b = 0, p = 0;
    CList<int*> pointers;
    pointers.Add(&a);
    pointers.Add(&b);
    // InsertAt returns the new slot and shifts the old elements up; inserting at index 3, equal to
    // the count, appends.
    int** slot = pointers.InsertAt(0, &p);
    EXPECT_EQ(slot, &pointers[0]);
    EXPECT_EQ((std::vector<int*>(pointers.begin(), pointers.end())), (std::vector<int*>{&p, &a, &b}));
    pointers.InsertAt(3, &b);
    EXPECT_EQ(pointers.GetCount(), 4u);
    EXPECT_EQ(pointers[3], &b);

    // Elements that own memory are moved one by one, never as shared bytes.
    const int live = CTracked::Live();
    {
        CList<CTracked> records;
        // This leaves spare capacity before the insert, so the shift happens inside the existing
        // storage.
        records.GrowToSize(8);
        for (int v : {1, 2, 3})
            records.Add(CTracked(v));
        records.InsertAt(1, CTracked(9));
        EXPECT_EQ(Values(records), (std::vector<int>{1, 9, 2, 3}));
        // Assigning to one shifted element must leave its neighbours unchanged, and Live returning
        // to its start shows no element was destroyed twice.
        records[2] = CTracked(5);
        EXPECT_EQ(Values(records), (std::vector<int>{1, 9, 5, 3}));
        EXPECT_TRUE(records.RemoveByIndex(0));
        EXPECT_EQ(Values(records), (std::vector<int>{9, 5, 3}));
        records[0] = CTracked(4);
        EXPECT_EQ(Values(records), (std::vector<int>{4, 5, 3}));
    }
    EXPECT_EQ(CTracked::Live(), live);
}

struct RemoveCase { uint32_t index; bool removed; std::vector<int> after; };

TEST(List, RemoveByIndexIgnoresIndicesOutOfRange) {
    // Indices 0 to 2 remove and close the gap; 3, equal to the count, and kArrayAbsent return
    // false and leave the list as it was; the capacity stays 3 in every case.
    const RemoveCase cases[] = {
        {0, true, {2, 3}}, {1, true, {1, 3}}, {2, true, {1, 2}}, {3, false, {1, 2, 3}}, {kArrayAbsent, false, {1, 2, 3}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.index);
        CList<int> list;
        for (int v : {1, 2, 3})
            list.Add(v);
        EXPECT_EQ(list.RemoveByIndex(c.index), c.removed);
        EXPECT_EQ(Values(list), c.after);
        EXPECT_EQ(list.GetCapacity(), 3u);
    }
    // Removing the only element empties the list but keeps its storage.
    CList<int> one;
    one.Add(7);
    EXPECT_TRUE(one.RemoveByIndex(0));
    EXPECT_EQ(one.GetCount(), 0u);
    EXPECT_EQ(one.GetCapacity(), 1u);
}

TEST(List, FindTriesTheHintThenScansFromTheStart) {
    CList<int> empty;
    // An empty list gives kArrayAbsent even when the hint is 0.
    EXPECT_EQ(empty.Find(5), kArrayAbsent);
    EXPECT_EQ(empty.Find(5, 0), kArrayAbsent);

    CList<int> list;
    for (int v : {5, 7, 5})
        list.Add(v);
    // The element at the hint is checked first; when it does not match, or the hint is past the
    // end (3), the scan starts at 0, so hints 1 and 3 both find index 0.
    EXPECT_EQ(list.Find(5, 2), 2u);
    EXPECT_EQ(list.Find(5, 1), 0u);
    EXPECT_EQ(list.Find(5, 3), 0u);
    EXPECT_EQ(list.Find(5), 0u);
    EXPECT_EQ(list.Find(7, 0), 1u);
    EXPECT_EQ(list.Find(9, 1), kArrayAbsent);
    EXPECT_TRUE(list.IsInArray(7));
    EXPECT_TRUE(list.IsNotInArray(9));
}

int CompareInts(const void* a, const void* b) {
    const int x = *static_cast<const int*>(a), y = *static_cast<const int*>(b);
    // Comparison rather than subtraction keeps the result correct when x - y would overflow.
    return x < y ? -1 : x > y ? 1 : 0;
}

TEST(List, QSortOrdersElements) {
    CList<int> list;
    // Sorting an empty list and a one-element list must be harmless; duplicates survive the sort.
    list.QSort(&CompareInts);
    list.Add(4);
    list.QSort(&CompareInts);
    EXPECT_EQ(Values(list), (std::vector<int>{4}));
    for (int v : {2, 9, -3, 2})
        list.Add(v);
    list.QSort(&CompareInts);
    EXPECT_EQ(Values(list), (std::vector<int>{-3, 2, 2, 4, 9}));
}

TEST(List, SetCopiesIntoExactlySizedStorage) {
    CList<uint32_t> source;
    for (uint32_t v : {1u, 2u, 3u})
        source.Add(v);
    CList<uint32_t> target;
    target.GrowToSize(10);
    target.Add(8);
    // Set drops the old element 8 and shrinks the capacity from 10 to exactly the source's 3.
    target.Set(&source);
    EXPECT_EQ(target.GetCapacity(), 3u);
    EXPECT_EQ(Values(target), (std::vector<int>{1, 2, 3}));
    // The source range here lies inside the target's own storage, and {3} is still expected.
    target.Set(target.GetItems() + 2, 1);
    EXPECT_EQ(Values(target), (std::vector<int>{3}));

    const int live = CTracked::Live();
    {
        CList<CTracked> records;
        records.Add(CTracked(1));
        records.Add(CTracked(2));
        CList<CTracked> copy;
        copy.Set(&records);
        // Changing the original afterwards leaves the copy as it was, so Set copies the elements
        // themselves.
        records[0] = CTracked(6);
        EXPECT_EQ(Values(copy), (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(CTracked::Live(), live);
}

TEST(List, DestroyAllDeletesPointedToObjectsLastFirst) {
    std::vector<int> deleted;
    CList<CDoomedBase*> list;
    list.Add(new CDoomed(1, &deleted));
    list.Add(nullptr);
    list.Add(new CDoomed(2, &deleted));
    // Pointed-to objects are deleted from last to first and the null entry is skipped; the count
    // drops to 0 but the capacity of 3 stays.
    list.DestroyAll();
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetCapacity(), 3u);

    deleted.clear();
    for (int id : {1, 2, 3})
        list.Add(new CDoomed(id, &deleted));
    // Index 0 is deleted and removed; index 5 is out of range and does nothing. The remaining {2,
    // 3} are then deleted as 3, 2.
    list.DestroyByIndex(0);
    list.DestroyByIndex(5);
    EXPECT_EQ(deleted, (std::vector<int>{1}));
    EXPECT_EQ(list.GetCount(), 2u);
    list.DestroyAll();
    EXPECT_EQ(deleted, (std::vector<int>{1, 3, 2}));
}

TEST(List, RemoveAllReleasesStorage) {
    CList<int> list;
    list.RemoveAll();
    // On a list that never allocated, RemoveAll leaves the items pointer null; after an Add it
    // frees the storage and zeroes the capacity.
    EXPECT_EQ(list.GetItems(), nullptr);
    list.Add(1);
    list.RemoveAll();
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(list.GetCapacity(), 0u);
    EXPECT_EQ(list.GetItems(), nullptr);
}

TEST(List, AddingAnElementOfTheSameListWhileItGrowsCopiesTheRightValue) {
    CList<CTracked> list;
    for (int v = 0; v < 10; ++v)
        list.Add(CTracked(v));
    ASSERT_EQ(list.GetCount(), list.GetCapacity());
    // The list is full, so this Add must grow while its argument still refers into the old
    // storage; the new slot must hold 3.
    list.Add(list[3]);
    EXPECT_EQ(list[10].Value(), 3);
}

} // namespace
