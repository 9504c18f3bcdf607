// The makers of the object editor's own pages: an object goes to the maker of
// the most derived registered class it is, whatever the order they were
// installed in; replacing or removing a maker answers the one before.

#include <gtest/gtest.h>

#include "objects/CustomEditorMaker.h"
#include "tests/objects/TestClasses.h"

namespace {

int g_Made = 0;
void ShapeMaker(CObject*, CObjectEditor*)  { g_Made = 1; }
void RingMaker(CObject*, CObjectEditor*)   { g_Made = 2; }

TEST(CustomEditorMakers, TheMostDerivedRegisteredClassDecides) {
    // The derived class registered first, its base after: still the derived one's.
    EXPECT_EQ(SetCustomEditorMaker(CTestRing::SGetClassInfo(), &RingMaker), nullptr);
    EXPECT_EQ(SetCustomEditorMaker(CTestShape::SGetClassInfo(), &ShapeMaker), nullptr);
    CTestShape shape;
    CTestCircle circle;
    CTestRing ring;
    CTestSound sound;
    const struct {
        const char*         name;
        CObject*            object;
        int                 made;
    } cases[] = {{"shape", &shape, 1}, {"circle: its base's", &circle, 1}, {"ring: its own", &ring, 2},
                 {"unrelated: none", &sound, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_Made = 0;
        c.object->NewCustomEditor(nullptr);
        EXPECT_EQ(g_Made, c.made);
    }
    // Replaced and removed, each answering the one before.
    EXPECT_EQ(SetCustomEditorMaker(CTestRing::SGetClassInfo(), &ShapeMaker), &RingMaker);
    EXPECT_EQ(SetCustomEditorMaker(CTestRing::SGetClassInfo(), nullptr), &ShapeMaker);
    EXPECT_EQ(SetCustomEditorMaker(CTestShape::SGetClassInfo(), nullptr), &ShapeMaker);
    g_Made = 0;
    ring.NewCustomEditor(nullptr);
    EXPECT_EQ(g_Made, 0);
    EXPECT_EQ(FindCustomEditorMaker(nullptr), nullptr);
}

} // namespace
