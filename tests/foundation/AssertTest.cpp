// Contract checks of the sanitizer build: an index past the count stops the
// program at the call that made it.

#include "foundation/Assert.h"

#include <gtest/gtest.h>

#include "foundation/Array.h"
#include "foundation/List.h"

namespace {

#if defined(BRIX_SANITIZE)

TEST(AssertDeathTest, IndexingPastTheCountStopsAtTheCall) {
    CArrayPOD<int> array;
    array.Add(1);
    array.GrowToSize(8);                                // room is not an element
    CList<int> list;
    list.Add(1);
    EXPECT_EQ(array[0] + list[0], 2);
    EXPECT_DEATH(array[1] = 0, "assertion failed: i < m_Count");
    EXPECT_DEATH(list[1] = 0, "assertion failed: i < m_Count");
    EXPECT_DEATH(BRIX_ASSERT(1 + 1 == 3), "AssertTest.cpp:[0-9]+: assertion failed: 1 \\+ 1 == 3");
}

#else

TEST(Assert, ReleaseBuildsNeverEvaluateTheCondition) {
    int evaluated = 0;
    BRIX_ASSERT(++evaluated == 5);
    EXPECT_EQ(evaluated, 0);
}

#endif

} // namespace
