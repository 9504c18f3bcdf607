// The object editor's back history: bounded, emptied by a fresh selection and
// by deleting any object it names.

#include <gtest/gtest.h>

#include "editors/ObjectEditor.h"
#include "editors/ObjectEditorHistory.h"
#include "objects/Object.h"
#include "objects/ObjectSaveHooks.h"

namespace {

// Makes distinct, aligned, non-null pointer values from small numbers, for example Fake(3) is 48;
// the history tests only store and compare them.
CObject* Fake(uintptr_t n) { return reinterpret_cast<CObject*>(n * 16); }

TEST(ObjectEditorHistory, PushPopAndPagesFollowTheTopEntry) {
    CObjectEditorHistory history(100);
    EXPECT_FALSE(history.Pop());
    // With no entries, SetCurPage has no top entry to write into, so the count stays 0.
    history.SetCurPage(3, 4);                           // empty: nothing
    EXPECT_EQ(history.GetCount(), 0u);
    history.Push(Fake(1), Fake(2), 1, 10);
    history.Push(Fake(3), Fake(4), 0, 0);
    // Only the top entry, Fake(3), takes page 2 and scroll 40; the entry below keeps the 1 and 10
    // it was pushed with.
    history.SetCurPage(2, 40);
    ASSERT_NE(history.GetTop(), nullptr);
    EXPECT_EQ(history.GetTop()->m_pObject, Fake(3));
    EXPECT_EQ(history.GetTop()->m_pFileObject, Fake(4));
    EXPECT_EQ(history.GetTop()->m_Page, 2u);
    EXPECT_EQ(history.GetTop()->m_Scroll, 40u);
    EXPECT_TRUE(history.Pop());
    EXPECT_EQ(history.GetTop()->m_pObject, Fake(1));
    EXPECT_EQ(history.GetTop()->m_Page, 1u);            // the entry below kept its own page
    EXPECT_EQ(history.GetTop()->m_Scroll, 10u);
    history.Reset();
    EXPECT_EQ(history.GetTop(), nullptr);
}

TEST(ObjectEditorHistory, TheHundredAndFirstPushDropsTheOldest) {
    // With a capacity of 100, the 101st push drops Fake(1), leaving Fake(2) oldest; after 350
    // pushes the oldest is 350 - 100 + 1 = 251.
    CObjectEditorHistory history(100);
    for (uintptr_t i = 1; i <= 101; ++i)
        history.Push(Fake(i), nullptr, uint32_t(i), 0);
    EXPECT_EQ(history.GetCount(), 100u);
    EXPECT_EQ(history.GetEntry(0).m_pObject, Fake(2));
    EXPECT_EQ(history.GetTop()->m_pObject, Fake(101));
    for (uintptr_t i = 102; i <= 350; ++i)
        history.Push(Fake(i), nullptr, 0, 0);
    EXPECT_EQ(history.GetCount(), 100u);
    EXPECT_EQ(history.GetEntry(0).m_pObject, Fake(251));
}

TEST(ObjectEditorHistory, RemovingAnyNamedObjectEmptiesTheWholeStack) {
    const struct {
        uintptr_t   removed;
        uint32_t    left;
    } cases[] = {
        {1, 0},                                         // the oldest entry's object
        {5, 0},                                         // the top entry's
        {3, 0},                                         // one in the middle
        {6, 0},                                         // a file object
        {9, 3},                                         // named by none: kept
    };
    // Each case builds a fresh three-entry stack in which Fake(2) is the file object of two
    // entries, so a match on either pointer of any entry clears everything.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        CObjectEditorHistory history(100);
        history.Push(Fake(1), Fake(2), 0, 0);
        history.Push(Fake(3), Fake(2), 0, 0);
        history.Push(Fake(5), Fake(6), 0, 0);
        history.Remove(Fake(c.removed));
        EXPECT_EQ(history.GetCount(), c.left);
    }
}

TEST(ObjectEditorHistory, AnObjectDeletedThroughTheHookLeavesTheEditorsHistoryEmpty) {
    // The editor's static history is shared across tests, so it is reset before counts are
    // checked.
    CObjectEditorHistory& history = CObjectEditor::History;
    history.Reset();
    CStringWrappedInAnObject* object = new CStringWrappedInAnObject;
    CStringWrappedInAnObject other;
    history.Push(object, object, 0, 0);
    history.Push(&other, &other, 0, 0);
    // A null deletion names no entry and leaves both entries.
    TellObjectEditorSomethingWasDeleted(nullptr);
    EXPECT_EQ(history.GetCount(), 2u);
    // The notice clears the history before the object is freed; `other` is still alive, yet its
    // entry goes too.
    NotifyObjectDeleted(object);                        // as an owner freeing it does
    delete object;
    EXPECT_EQ(history.GetCount(), 0u);
}

} // namespace
