/*
 * Exercises the growable array containers in their POD and non-POD forms, along with the shared
 * block mover and the memory pools they allocate from. Most tests follow table-driven steps and
 * check three things after each one: capacity, count and the pool pieces in use. Growth is checked
 * to follow the larger of the request and a truncated twelve-tenths of the old capacity, and every
 * block is checked to go back to the pool that matches its capacity. Non-POD arrays are checked
 * through CTracked's life counters, so that construction, assignment and destruction stay
 * balanced.
 */
#include "foundation/Array.h"

#include "tests/foundation/ArrayTestItems.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// A twelve-byte item with three words, so that sorting and moving are checked on items that are
// not a single machine word.
struct CRecord12 {
    uint32_t a, b, c;
    bool operator==(const CRecord12& o) const { return a == o.a && b == o.b && c == o.c; }
};

// Adds the given number of items one by one to a new array and returns each distinct capacity it
// passes through, in order.
template <class Array>
std::vector<uint32_t> CapacitiesWhileAdding(uint32_t items) {
    Array array;
    std::vector<uint32_t> seen;
    for (uint32_t i = 0; i < items; ++i) {
        // The item type is taken from what operator[] returns, so the same helper builds a
        // uint32_t or a CTracked from the loop index.
        array.AddByVal(typename std::remove_reference<decltype(array[0])>::type(int(i)));
        // A capacity is recorded only when it changes, so the vector holds the sequence of growth
        // steps, not one entry per item.
        if (seen.empty() || seen.back() != array.GetCapacity())
            seen.push_back(array.GetCapacity());
    }
    return seen;
}

// From 10 each step is the truncated 12/10 of the last step: 10→12, 12*1.2=14.4→14, 14→16,
// 16*1.2=19.2→19. Below 10 that product adds less than one item, so the steps go up by one.
TEST(Array, CapacityGrowsByTwelveTenthsTruncated) {
    EXPECT_EQ(CapacitiesWhileAdding<CArrayPOD<uint32_t>>(312), kGrowthCapacities);
    EXPECT_EQ(CapacitiesWhileAdding<CArrayNonPOD<CTracked>>(312), kGrowthCapacities);
    // The count is cumulative, so it stays at zero only if every CTracked the non-POD run
    // constructed was also destroyed.
    EXPECT_EQ(CTracked::Live(), 0);
}

struct GrowToFitCase { uint32_t capacity, request, expected; };

// The new capacity is the larger of the request and the truncated 12/10 of the current capacity.
// For example, {10,11}: 10*1.2=12 is more than 11, so the capacity becomes 12. For {10,20}, 20 is
// more than 12, so the request wins. A request at or below the capacity leaves it as it is.
TEST(Array, GrowToFitTakesTheLargerOfRequestAndSlack) {
    const GrowToFitCase cases[] = {
        {10, 5, 10}, {10, 10, 10}, {10, 11, 12}, {10, 20, 20}, {0, 1000, 1000},
        {0, 0, 0}, {0, 1, 1}, {9, 10, 10}, {12, 13, 14}, {260, 261, 312},
        {1747629, 1747630, 2097155}}; // single precision rounds up where double would not
    for (const GrowToFitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.capacity << " -> " << c.request);
        CArrayPOD<uint32_t> array;
        array.GrowToSize(c.capacity);
        array.GrowToFit(c.request);
        EXPECT_EQ(array.GetCapacity(), c.expected);
        // Storage exists only when the capacity is non-zero, so the {0,0} case must leave the
        // items pointer null.
        EXPECT_EQ(array.GetItems() == nullptr, c.expected == 0);
    }
}

// After each step the array must hold exactly one pool piece, of its capacity's byte size.
void ExpectHoldsOneBlockOfItsCapacity(const CArrayPOD<uint32_t>& array, const std::vector<uint32_t>& baseline) {
    std::vector<uint32_t> expected = baseline;
    // Blocks larger than the largest pooled size are expected to leave every pool count at the
    // baseline.
    const size_t bytes = size_t(array.GetCapacity()) * sizeof(uint32_t);
    if (bytes != 0 && bytes <= CMemoryPoolArray::Instance()->GetLargestPooledSize())
        ++expected[CMemoryPoolArray::PoolIndex(bytes)];
    EXPECT_EQ(PoolPiecesInUse(), expected);
}

TEST(ArrayPOD, EachBlockComesFromThePoolsAndGoesBackWithItsOwnSize) {
    const std::vector<uint32_t> baseline = PoolPiecesInUse();
    {
        CArrayPOD<uint32_t> array;
        // Each Add that grows copies the old items into a new block. The inner loop checks that
        // all earlier values survived the copy, and the helper checks that the old block went back
        // to its pool.
        for (uint32_t i = 0; i < 23; ++i) {
            array.Add(i * 7);
            SCOPED_TRACE(array.GetCapacity());
            ExpectHoldsOneBlockOfItsCapacity(array, baseline);
            for (uint32_t j = 0; j <= i; ++j)
                ASSERT_EQ(array[j], j * 7);
        }
        // The 23rd item does not fit in capacity 22, so the array grows to 22*1.2=26.4, truncated
        // to 26.
        EXPECT_EQ(array.GetCapacity(), 26u);
    }
    EXPECT_EQ(PoolPiecesInUse(), baseline);
}

// One step of a scripted sequence: a captureless lambda, which converts to the function pointer,
// and the capacity and count expected after it runs.
struct StorageStep {
    const char* what;
    void (*run)(CArrayPOD<uint32_t>&);
    uint32_t capacity;
    uint32_t count;
};

// The steps run in order on one array, so each expected value follows from the state the previous
// step left. If a block were freed by its count instead of its capacity, the per-step pool check
// would find a piece counted in the wrong size class.
TEST(ArrayPOD, GrowthBelowFullCapacityFreesTheOldCapacityNotTheCount) {
    const StorageStep steps[] = {
        {"reserve 10", [](CArrayPOD<uint32_t>& a) { a.GrowToSize(10); }, 10, 0},
        {"add 3", [](CArrayPOD<uint32_t>& a) { a.Add(1); a.Add(2); a.Add(3); }, 10, 3},
        {"fit 5 does nothing", [](CArrayPOD<uint32_t>& a) { a.GrowToFit(5); }, 10, 3},
        {"fit 11 takes slack", [](CArrayPOD<uint32_t>& a) { a.GrowToFit(11); }, 12, 3},
        {"fit 20 is exact", [](CArrayPOD<uint32_t>& a) { a.GrowToFit(20); }, 20, 3},
        {"size 8 never shrinks", [](CArrayPOD<uint32_t>& a) { a.GrowToSize(8); }, 20, 3},
        {"uninitialised 19 is exact", [](CArrayPOD<uint32_t>& a) { a.AddUninitializedItems(19); }, 22, 22},
        {"fewer items keep storage", [](CArrayPOD<uint32_t>& a) { a.SetNumItems(2); }, 22, 2},
        {"removal keeps storage", [](CArrayPOD<uint32_t>& a) { a.RemoveByIndex(0); }, 22, 1},
        {"remove all", [](CArrayPOD<uint32_t>& a) { a.RemoveAll(); }, 0, 0},
        {"heap block", [](CArrayPOD<uint32_t>& a) { a.GrowToFit(1000); a.Add(5); }, 1000, 1},
        {"back to pooled", [](CArrayPOD<uint32_t>& a) { a.RemoveAll(); a.Add(5); }, 1, 1},
    };
    // The baseline is taken after the steps table is built and before the array exists, so only
    // the array's own blocks show up as differences.
    const std::vector<uint32_t> baseline = PoolPiecesInUse();
    {
        CArrayPOD<uint32_t> array;
        for (const StorageStep& step : steps) {
            SCOPED_TRACE(step.what);
            step.run(array);
            EXPECT_EQ(array.GetCapacity(), step.capacity);
            EXPECT_EQ(array.GetCount(), step.count);
            ExpectHoldsOneBlockOfItsCapacity(array, baseline);
        }
    }
    EXPECT_EQ(PoolPiecesInUse(), baseline);
}

// Checks the byte layout of the array: the items pointer first, then the 32-bit count and the
// 32-bit capacity, with nothing after them. The second half of the test depends on this layout to
// write the fields directly.
TEST(ArrayPOD, FieldsAreItemsCountCapacityInThatOrder) {
    using Array = CArrayPOD<uint32_t>;
    EXPECT_EQ(Array::ItemsOffset(), 0u);
    EXPECT_EQ(Array::CountOffset(), sizeof(void*));
    EXPECT_EQ(Array::CapacityOffset(), sizeof(void*) + 4);
    EXPECT_EQ(sizeof(Array), sizeof(void*) + 8);

    Array array;
    array.AddByVal(4);
    array.AddByVal(5);
    const unsigned char* raw = reinterpret_cast<const unsigned char*>(&array);
    uint32_t* items;
    uint32_t count, capacity;
    std::memcpy(&items, raw + Array::ItemsOffset(), sizeof(items));
    std::memcpy(&count, raw + Array::CountOffset(), 4);
    std::memcpy(&capacity, raw + Array::CapacityOffset(), 4);
    EXPECT_EQ(items, array.GetItems());
    EXPECT_EQ(count, 2u);
    // Two single additions grow the capacity 0→1→2, so the capacity equals the count here.
    EXPECT_EQ(capacity, 2u);

    // Storage replaced from outside, as array properties do, is released by its capacity.
    array.RemoveAll();
    // The first RemoveAll frees the array's block, so the baseline taken here still counts the
    // 7-item block allocated next. Releasing that block brings the counts back to this baseline
    // only if it goes back by its 28-byte capacity size, not by the 12 bytes the count of 3
    // covers.
    const std::vector<uint32_t> baseline = PoolPiecesInUse();
    unsigned char* mutableRaw = reinterpret_cast<unsigned char*>(&array);
    uint32_t* block = static_cast<uint32_t*>(CMemoryPoolArray::Instance()->Allocate(7 * sizeof(uint32_t)));
    count = 3;
    capacity = 7;
    std::memcpy(mutableRaw + Array::ItemsOffset(), &block, sizeof(block));
    std::memcpy(mutableRaw + Array::CountOffset(), &count, 4);
    std::memcpy(mutableRaw + Array::CapacityOffset(), &capacity, 4);
    array.RemoveAll();
    EXPECT_EQ(PoolPiecesInUse(), baseline);
}

TEST(Array, ContainsPODFollowsTheAllocator) {
    EXPECT_TRUE(CArrayPOD<uint32_t>::ContainsPOD());
    // Arrays of pointers use the POD allocator as well, which is what DestroyAll later relies on.
    EXPECT_TRUE(CArrayPOD<CDoomedBase*>::ContainsPOD());
    EXPECT_FALSE(CArrayNonPOD<CTracked>::ContainsPOD());
}

// Insertion and removal with overlapping moves, for both allocators.
template <class Array, class T>
void CheckInsertAndRemoveKeepOrder() {
    Array array;
    // Reserving 10 up front means that none of the insertions below grow the array, so the
    // capacity at the end must still be 10.
    array.GrowToSize(10);
    for (int v : {1, 2, 3, 4})
        array.AddByVal(T(v));
    // Reads the values through ValueOf, which is overloaded for int and CTracked, so one check
    // covers both item types.
    auto values = [&array] {
        std::vector<int> out;
        for (uint32_t i = 0; i < array.GetCount(); ++i)
            out.push_back(ValueOf(array[i]));
        return out;
    };

    T* slot = array.InsertAt(1);
    EXPECT_EQ(slot, &array[1]);
    EXPECT_EQ(values(), (std::vector<int>{1, 2, 2, 3, 4})); // the opened slot keeps what it held
    *slot = T(9);
    EXPECT_EQ(values(), (std::vector<int>{1, 9, 2, 3, 4}));
    *array.InsertAt(0) = T(8);
    *array.InsertAt(array.GetCount()) = T(7);
    EXPECT_EQ(values(), (std::vector<int>{8, 1, 9, 2, 3, 4, 7}));

    // Index 2 holds the 9 inserted earlier. The later removals take the first and last items,
    // which leaves the original four in order.
    EXPECT_TRUE(array.RemoveByIndex(2));
    EXPECT_EQ(values(), (std::vector<int>{8, 1, 2, 3, 4, 7}));
    EXPECT_TRUE(array.RemoveByIndex(0));
    EXPECT_TRUE(array.RemoveByIndex(array.GetCount() - 1));
    EXPECT_EQ(values(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(array.GetCapacity(), 10u);
}

TEST(Array, InsertAndRemoveKeepTheOrderOfTheOtherItems) {
    CheckInsertAndRemoveKeepOrder<CArrayPOD<int>, int>();
    // The counters are reset here so that Live() reflects only the non-POD run below.
    CTracked::ResetCounts();
    CheckInsertAndRemoveKeepOrder<CArrayNonPOD<CTracked>, CTracked>();
    EXPECT_EQ(CTracked::Live(), 0);
}

TEST(Array, InsertAtGrowsWhenFull) {
    CArrayPOD<int> array;
    for (int v : {1, 2, 3})
        array.AddByVal(v);
    *array.InsertAt(1) = 5;
    ASSERT_EQ(array.GetCount(), 4u);
    // An array with three items is full at capacity 3, so InsertAt grows it by one step, to 4,
    // before shifting the items.
    EXPECT_EQ(array.GetCapacity(), 4u);
    EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{1, 5, 2, 3}));
}

struct RemoveCase { uint32_t index; bool removed; std::vector<uint32_t> after; };

// Index 4 equals the count and is out of range, as is the largest unsigned value. Both return
// false and leave the items and capacity untouched.
TEST(Array, RemoveByIndexIgnoresIndicesOutOfRange) {
    const RemoveCase cases[] = {
        {0, true, {20, 30, 40}},
        {1, true, {10, 30, 40}},
        {3, true, {10, 20, 30}},
        {4, false, {10, 20, 30, 40}},
        {0xFFFFFFFFu, false, {10, 20, 30, 40}},
    };
    for (const RemoveCase& c : cases) {
        SCOPED_TRACE(c.index);
        CArrayPOD<uint32_t> array;
        for (uint32_t v : {10u, 20u, 30u, 40u})
            array.Add(v);
        EXPECT_EQ(array.RemoveByIndex(c.index), c.removed);
        EXPECT_EQ((std::vector<uint32_t>(array.begin(), array.end())), c.after);
        EXPECT_EQ(array.GetCapacity(), 4u);
    }
}

struct FindCase { int item; uint32_t hint; uint32_t expected; };

// The array holds {5,7,5}. Hint 2 holds a 5, so it returns 2 even though 0 matches first. Hint 1
// holds 7, and hints 3 and 100 are past the count, so these fall back to a scan from index 0.
TEST(Array, FindTriesTheHintThenScansFromTheStart) {
    const FindCase cases[] = {
        {5, 2, 2}, {5, kArrayAbsent, 0}, {5, 1, 0}, {5, 3, 0}, {5, 0, 0},
        {7, 1, 1}, {7, 0, 1}, {7, 100, 1}, {9, kArrayAbsent, kArrayAbsent}, {9, 1, kArrayAbsent},
    };
    CArrayPOD<int> array;
    for (int v : {5, 7, 5})
        array.AddByVal(v);
    for (const FindCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.item << " hint " << c.hint);
        EXPECT_EQ(array.Find(c.item, c.hint), c.expected);
    }
    EXPECT_TRUE(array.IsInArray(7));
    EXPECT_FALSE(array.IsNotInArray(7));
    EXPECT_FALSE(array.IsInArray(9));
    EXPECT_TRUE(array.IsNotInArray(9));

    CArrayPOD<int> empty;
    EXPECT_EQ(empty.Find(5), kArrayAbsent);
    // An empty array returns kArrayAbsent even for hint 0, so the hint is never read beyond the
    // count.
    EXPECT_EQ(empty.Find(5, 0), kArrayAbsent);
}

// Counts comparator calls, so the test can see whether QSort compares anything.
int g_Comparisons = 0;
int CompareInts(int* a, int* b) { ++g_Comparisons; return *a < *b ? -1 : *a > *b ? 1 : 0; }
// Subtraction is enough here because the b values are small.
int CompareRecordsByB(CRecord12* a, CRecord12* b) { return int(a->b) - int(b->b); }

TEST(Array, QSortOrdersItemsAndSkipsTrivialArrays) {
    CArrayPOD<int> array;
    for (int v : {5, -1, 4, 1, 3, 1})
        array.AddByVal(v);
    array.QSort(&CompareInts);
    EXPECT_EQ((std::vector<int>(array.begin(), array.end())), (std::vector<int>{-1, 1, 1, 3, 4, 5}));

    CArrayPOD<CRecord12> records;
    for (uint32_t b : {30u, 10u, 20u})
        records.Add(CRecord12{b + 1, b, b + 2});
    records.QSort(&CompareRecordsByB);
    EXPECT_EQ(records[0], (CRecord12{11, 10, 12}));
    EXPECT_EQ(records[1], (CRecord12{21, 20, 22}));
    EXPECT_EQ(records[2], (CRecord12{31, 30, 32}));

    g_Comparisons = 0;
    CArrayPOD<int> one;
    one.QSort(&CompareInts);
    one.AddByVal(1);
    one.QSort(&CompareInts);
    // Neither the empty array nor the one-item array caused a single comparison.
    EXPECT_EQ(g_Comparisons, 0);
}

TEST(Array, SetNumItemsShrinksTheCountOrGrowsExactly) {
    CArrayPOD<int> array;
    for (int v : {1, 2, 3, 4, 5})
        array.AddByVal(v);
    ASSERT_EQ(array.GetCapacity(), 5u);
    array.SetNumItems(5);
    EXPECT_EQ(array.GetCount(), 5u);
    array.SetNumItems(2);
    EXPECT_EQ(array.GetCount(), 2u);
    EXPECT_EQ(array.GetCapacity(), 5u);
    array.SetNumItems(5);
    // Growing the count past the capacity gives a capacity of exactly 8. Only the first two values
    // are checked after the shrink and the regrowth.
    array.SetNumItems(8);
    EXPECT_EQ(array.GetCount(), 8u);
    EXPECT_EQ(array.GetCapacity(), 8u);
    EXPECT_EQ((std::vector<int>(array.begin(), array.begin() + 2)), (std::vector<int>{1, 2}));
}

TEST(Array, AddedSlotsAndCopiesLandAtTheEnd) {
    struct CPoint { int32_t x, y; };
    CArrayPOD<CPoint> points;
    // Add with no argument appends an uninitialised slot and returns a pointer to it. Add with a
    // value and AddByVal return the new index instead.
    CPoint* slot = points.Add();
    EXPECT_EQ(points.GetCount(), 1u);
    EXPECT_EQ(slot, &points[0]);
    slot->x = 3;
    slot->y = 4;
    EXPECT_EQ(points.Add(CPoint{5, 6}), 1u);
    EXPECT_EQ(points.AddByVal(CPoint{7, 8}), 2u);
    EXPECT_EQ(points[0].y, 4);
    EXPECT_EQ(points[2].x, 7);
}

TEST(Array, AddingAnItemOfTheSameArrayWhileItGrowsCopiesTheRightValue) {
    CArrayPOD<uint32_t> pod;
    for (uint32_t v = 0; v < 10; ++v)
        pod.Add(v * 3);
    // The array is full, so the next Add must move to a new block. pod[4] refers into the old
    // block, and the test expects the value 12 to be read before that block is freed.
    ASSERT_EQ(pod.GetCount(), pod.GetCapacity());
    pod.Add(pod[4]);
    EXPECT_EQ(pod[10], 12u);

    CArrayNonPOD<CTracked> strings;
    for (int v = 0; v < 10; ++v)
        strings.AddByVal(CTracked(v));
    ASSERT_EQ(strings.GetCount(), strings.GetCapacity());
    // Here the reference is to a CTracked whose old block is replaced during growth, and the value
    // 9 must still arrive.
    strings.Add(strings[9]);
    EXPECT_EQ(strings[10].Value(), 9);
}

TEST(Array, SetCopiesIntoExactlySizedStorage) {
    int a = 1, b = 2, c = 3;
    CArrayPOD<int*> source;
    for (int* p : {&a, &b, &c})
        source.Add(p);
    CArrayPOD<int*> target;
    target.GrowToSize(10);
    target.Add(&b);
    // Set drops the reserved room and sizes the storage to the source's count, 3, as the check
    // below it confirms.
    target.Set(&source);
    EXPECT_EQ(target.GetCapacity(), 3u);
    EXPECT_EQ((std::vector<int*>(target.begin(), target.end())), (std::vector<int*>{&a, &b, &c}));

    CArrayPOD<int*> empty;
    // Setting from an empty array frees the storage and leaves the pointer null.
    target.Set(&empty);
    EXPECT_EQ(target.GetCount(), 0u);
    EXPECT_EQ(target.GetCapacity(), 0u);
    EXPECT_EQ(target.GetItems(), nullptr);

    // A slice of its own storage: the slice is read before the old block goes.
    source.Set(source.GetItems() + 1, 2);
    EXPECT_EQ((std::vector<int*>(source.begin(), source.end())), (std::vector<int*>{&b, &c}));
}

TEST(ArrayNonPOD, GrowthKeepsEveryElementConstructedAndCopiesByAssignment) {
    CTracked::ResetCounts();
    {
        CArrayNonPOD<CTracked> array;
        // The array is reserved at 2, so both additions fit, and the growth counted below is only
        // the one GrowToSize(3) causes.
        array.GrowToSize(2);
        array.AddByVal(CTracked(1));
        array.AddByVal(CTracked(2));
        const int constructed = CTracked::sm_Constructed;
        const int assigned = CTracked::sm_Assigned;
        const int destroyed = CTracked::sm_Destroyed;
        array.GrowToSize(3);
        EXPECT_EQ(CTracked::sm_Constructed - constructed, 3); // the whole new block
        EXPECT_EQ(CTracked::sm_Assigned - assigned, 2);       // the items in use
        EXPECT_EQ(CTracked::sm_Destroyed - destroyed, 2);     // the whole old block
        EXPECT_EQ(array[0].Value(), 1);
        EXPECT_EQ(array[1].Value(), 2);
        // Slot 2 is beyond the count, so it is read through GetItems rather than operator[]. It
        // holds a default-constructed CTracked with value 0.
        EXPECT_EQ(array.GetItems()[2].Value(), 0);

        CArrayNonPOD<CTracked> copy;
        copy.Set(&array);
        array[0] = CTracked(5);
        EXPECT_EQ(copy.GetCount(), 2u);
        EXPECT_EQ(copy[0].Value(), 1); // its own elements, not shared ones
        // Five live objects: the three slots of the array plus the two slots of the copy, which
        // Set sized exactly.
        EXPECT_EQ(CTracked::Live(), 5);
    }
    EXPECT_EQ(CTracked::Live(), 0);
}

TEST(Array, DestroyAllDeletesPointedToObjectsLastFirstAndKeepsStorage) {
    const std::vector<uint32_t> baseline = PoolPiecesInUse();
    std::vector<int> deleted;
    CArrayPOD<CDoomedBase*> array;
    array.Add(new CDoomed(1, &deleted));
    array.Add(nullptr);
    array.Add(new CDoomed(2, &deleted));
    // The deletions run from the last item to the first and skip the null entry, as the log {2,1}
    // shows. The count drops to zero but the block is kept.
    array.DestroyAll();
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 3u);
    EXPECT_NE(array.GetItems(), nullptr);
    array.RemoveAll();
    // CDoomed derives from the pooled base, so the deleted objects and the array block all have to
    // be returned for the counts to match.
    EXPECT_EQ(PoolPiecesInUse(), baseline); // objects went back to their own pool

    deleted.clear();
    for (int id : {1, 2, 3})
        array.Add(new CDoomed(id, &deleted));
    // Deletes the object with id 2 and removes its entry, which leaves a count of 2. Index 2 then
    // equals the count.
    array.DestroyByIndex(1);
    array.DestroyByIndex(2); // past the count: nothing to delete
    EXPECT_EQ(deleted, (std::vector<int>{2}));
    ASSERT_EQ(array.GetCount(), 2u);
    array.RemoveAll(); // the pointed-to objects stay alive
    EXPECT_EQ(deleted, (std::vector<int>{2}));
}

TEST(Array, RemoveAllWithoutStorageOnlyClearsTheCount) {
    CArrayPOD<int> array;
    array.RemoveAll();
    EXPECT_EQ(array.GetCount(), 0u);
    EXPECT_EQ(array.GetCapacity(), 0u);
    EXPECT_EQ(array.GetItems(), nullptr);
}

struct MoveCase { uint32_t to, from; const char* after; };

template <class T>
void CheckArrayMoveFunc() {
    // The `to` value comes before `from`, as in the call below. The item at `from` is carried to
    // `to`, and the items between them shift by one. Swapping adjacent items gives "acbd" in
    // either direction.
    const MoveCase cases[] = {
        {0, 3, "dabc"}, {3, 0, "bcda"}, {2, 2, "abcd"}, {1, 2, "acbd"}, {2, 1, "acbd"}, {3, 2, "abdc"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << sizeof(T) << " bytes, " << c.from << " to " << c.to);
        T items[4];
        for (int i = 0; i < 4; ++i)
            std::memset(&items[i], 'a' + i, sizeof(T));
        ArrayMoveFunc(reinterpret_cast<unsigned char*>(items), sizeof(T), c.to, c.from);
        for (int i = 0; i < 4; ++i) {
            T expected;
            std::memset(&expected, c.after[i], sizeof(T));
            EXPECT_EQ(std::memcmp(&items[i], &expected, sizeof(T)), 0) << "item " << i;
        }
    }
}

TEST(Array, ArrayMoveFuncCarriesOneItemAcrossTheOthers) {
    CheckArrayMoveFunc<uint32_t>();
    CheckArrayMoveFunc<CRecord12>();
    // Item sizes of 4, 12 and 1 bytes check that the move handles sizes that are not a single
    // machine word.
    CheckArrayMoveFunc<uint8_t>();
}

} // namespace

#include "foundation/JString.h"

namespace {

TEST(ArrayNonPOD, HoldsStringsAndKeepsThemWhileGrowingAndRemoving) {
    CArrayNonPOD<CJString> extensions;
    const char* names[] = {"TGA", "RLA", "JPG", "frm", "frm16", "frm24", "frm32", "FRAME",
                           "txt", "wav", "ogg", "zip", "QXD"};
    for (const char* n : names)
        extensions.Add(CJString(n));
    ASSERT_EQ(extensions.GetCount(), 13u);
    // Removing "TGA" shifts every string down by one, which puts "frm32" at index 5. InsertAt(5)
    // then pushes it to index 6, and "QXD" stays last, at index 12 of 13.
    EXPECT_TRUE(extensions.RemoveByIndex(0));
    extensions.InsertAt(5)->Set("inserted");
    EXPECT_EQ(extensions[0].Compare("RLA"), 0);
    EXPECT_EQ(extensions[5].Compare("inserted"), 0);
    EXPECT_EQ(extensions[6].Compare("frm32"), 0);
    EXPECT_EQ(extensions[12].Compare("QXD"), 0);
    EXPECT_EQ(AppendNewSlotButtonLabel.Compare("<new %s slot>"), 0);
}

} // namespace
