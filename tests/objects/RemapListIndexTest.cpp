/*
 * These tests cover name-based index remapping between a writer's lists and local lists.
 * CRemapList maps names to indices, matching names regardless of case. CRemapListIndexManager
 * keeps a separate record for each list, made of the announced old item count, a mapping from old
 * indices to local ones (built by finding each announced name in the local list) and a sent flag
 * for each old item. SetListHeaderHasBeenSent must come first; until then no mapping is kept and
 * every lookup reads as 0 or false. Records are dropped by ReInit and by any item-added
 * notification, and a new list that reuses a freed ID starts without one.
 */
#include "objects/RemapListIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/JString.h"
#include "foundation/VirtualArray.h"
#include "objects/Message.h"

namespace {

// A fixed list of names served as a virtual array; an index past the end gives nullptr from
// GetString.
class CNamesList : public CSimpleVirtualArray {
public:
    explicit CNamesList(std::vector<std::string> names) : m_Names(std::move(names)) {}
    const char* GetString(uint32_t i) const override { return i < m_Names.size() ? m_Names[i].c_str() : nullptr; }
    CJString GetJString(uint32_t i) const override { return CJString(GetString(i)); }
    uint32_t GetNumItems() const override { return uint32_t(m_Names.size()); }

private:
    std::vector<std::string> m_Names;
};

// When two names differ only in case, Find returns the index added first, so "OLDBRICK" gives 4
// rather than 9. An empty list and an unknown name both give -1.
TEST(RemapList, FindsTheFirstEntryIgnoringCase) {
    CRemapList remap;
    EXPECT_EQ(remap.Find("Anything"), -1);
    remap.Add("OldBrick", 4);
    remap.Add("OldBall", 7);
    remap.Add("oldbrick", 9);
    EXPECT_EQ(remap.GetNumEntries(), 3u);
    EXPECT_EQ(remap.Find("OLDBRICK"), 4);
    EXPECT_EQ(remap.Find("oldball"), 7);
    EXPECT_EQ(remap.Find("OldBat"), -1);
}

// Worked example: the header announces 3 old items. Old item 2 is named "BRICK", which matches
// local "Brick" at index 5 regardless of case, so it maps to 5. Old item 0 maps to local 0.
// "Missing" has no local match, so AddMapping returns false.
TEST(RemapListIndexManager, ReceivedNamesMapOldIndicesToLocalOnes) {
    CNamesList local({"a", "b", "c", "d", "e", "Brick", "g"});
    CRemapListIndexManager remap;
    EXPECT_FALSE(remap.GetListHeaderHasBeenSent(&local));
    EXPECT_EQ(remap.GetNewIndex(&local, 2), 0u);        // no record at all

    remap.SetListHeaderHasBeenSent(&local, 3);
    EXPECT_TRUE(remap.GetListHeaderHasBeenSent(&local));
    EXPECT_EQ(remap.GetOldListSize(&local), 3u);
    EXPECT_TRUE(remap.AddMapping(&local, 2, "BRICK"));   // the writer's item 2 is our item 5
    EXPECT_TRUE(remap.AddMapping(&local, 0, "a"));
    EXPECT_FALSE(remap.AddMapping(&local, 1, "Missing"));
    // Mapped item 0 and unmapped item 1 both translate to 0, so only GetListItemHasBeenSent tells
    // them apart.
    EXPECT_EQ(remap.GetNewIndex(&local, 2), 5u);
    EXPECT_EQ(remap.GetNewIndex(&local, 0), 0u);
    EXPECT_TRUE(remap.GetListItemHasBeenSent(&local, 0));
    EXPECT_TRUE(remap.GetListItemHasBeenSent(&local, 2));
    EXPECT_FALSE(remap.GetListItemHasBeenSent(&local, 1));   // never announced: translates to 0
    EXPECT_EQ(remap.GetNewIndex(&local, 1), 0u);
}

TEST(RemapListIndexManager, ListsKeepSeparateRecordsAndTheArrayGrows) {
    // The filler lists are heap-allocated and stay alive until the end, so their IDs stay taken
    // and the second list must get a later one.
    std::vector<CNamesList*> filler;                    // pushes the second list's ID well beyond the first
    CNamesList first({"x", "y"});
    // Each list's ID is requested in creation order, so the assertion below can rely on the gap
    // between the first and second IDs.
    first.GetListID();
    for (int i = 0; i < 5; ++i) {
        filler.push_back(new CNamesList({}));
        filler.back()->GetListID();
    }
    CNamesList second({"y", "x"});
    ASSERT_GT(second.GetListID(), first.GetListID() + 1);

    CRemapListIndexManager remap;
    // The list with the higher ID is recorded first; the lower-ID and filler lists must still read
    // as having no record.
    remap.SetListHeaderHasBeenSent(&second, 2);
    EXPECT_FALSE(remap.GetListHeaderHasBeenSent(&first));
    for (CNamesList* list : filler)
        EXPECT_FALSE(remap.GetListHeaderHasBeenSent(list));
    remap.SetListHeaderHasBeenSent(&first, 2);
    remap.SetListItemHasBeenSent(&first, 1);
    EXPECT_TRUE(remap.GetListItemHasBeenSent(&first, 1));
    EXPECT_FALSE(remap.GetListItemHasBeenSent(&second, 1));

    // Assignment must copy the records, so that ReInit on the source leaves the copy intact.
    CRemapListIndexManager copy;
    copy = remap;
    remap.ReInit();
    EXPECT_TRUE(copy.GetListItemHasBeenSent(&first, 1));    // a copy, not shared records
    EXPECT_TRUE(copy.GetListHeaderHasBeenSent(&second));
    EXPECT_FALSE(remap.GetListHeaderHasBeenSent(&first));
    EXPECT_FALSE(remap.GetListHeaderHasBeenSent(&second));  // every record goes, whatever its list ID
    for (CNamesList* list : filler)
        delete list;
}

// A list deleted after getting a record gives up its ID; the next list receives that same ID but
// must not see the old header or size.
TEST(RemapListIndexManager, ARecordDoesNotOutliveItsListsID) {
    CRemapListIndexManager remap;
    CNamesList* gone = new CNamesList({"x"});
    remap.SetListHeaderHasBeenSent(gone, 1);
    const uint32_t id = gone->GetListID();
    delete gone;                                        // its ID is issued again
    CNamesList next({"y", "z"});
    ASSERT_EQ(next.GetListID(), id);
    EXPECT_FALSE(remap.GetListHeaderHasBeenSent(&next));
    remap.SetListHeaderHasBeenSent(&next, 2);
    EXPECT_EQ(remap.GetOldListSize(&next), 2u);
}

// Two managers hold records for the same list, to show that one notification clears both.
TEST(RemapListIndexManager, AnAddedItemResetsEveryManager) {
    CNamesList list({"a", "b"});
    CNamesList other({"c"});
    CRemapListIndexManager sending;
    CRemapListIndexManager receiving;
    sending.SetListHeaderHasBeenSent(&list, 2);
    receiving.SetListHeaderHasBeenSent(&list, 2);

    // A message of another kind is not handled (false) and leaves the records alone.
    CMessage unrelated("Test_SomethingElse");
    EXPECT_FALSE(sending.HandleMessage(&unrelated));
    EXPECT_TRUE(sending.GetListHeaderHasBeenSent(&list));

    // Without any call to HandleMessage, an item added to a list with no record at all clears the
    // header records in both managers.
    other.SendItemAddedNotificationMessage(0);          // any list
    EXPECT_FALSE(sending.GetListHeaderHasBeenSent(&list));
    EXPECT_FALSE(receiving.GetListHeaderHasBeenSent(&list));
    CItemAddedToVirtualArrayMessage added(&list, 1);
    // HandleMessage reports an item-added message as handled.
    EXPECT_TRUE(sending.HandleMessage(&added));
}

// A record keeps only what was announced, in any order, whatever the count.
TEST(RemapListIndexList, AnnouncedIndicesInAnyOrderOfALargeCount) {
    CNamesList local({"a", "b", "c"});
    // A record for 50000 old items, mapped against a three-name local list in which "b" is 1 and
    // "c" is 2.
    CRemapListIndexList record(50000, &local);
    EXPECT_EQ(record.GetNumOldItems(), 50000u);
    // Old item 7 is first mapped to "b" (1), then to "c", so it ends at 2. Index 50000 equals the
    // count and is rejected, as is an unknown name.
    const struct { uint32_t old; const char* name; bool mapped; } announced[] = {
        {49999, "c", true}, {7, "b", true}, {30000, "a", true}, {7, "c", true},   // announced again: the last wins
        {50000, "a", false},                                                       // past the count
        {12, "Missing", false},
    };
    for (const auto& a : announced)
        EXPECT_EQ(record.AddMapping(a.old, a.name, &local), a.mapped) << a.old;
    const struct { uint32_t old; bool sent; uint32_t local; } expected[] = {
        {0, false, 0}, {7, true, 2}, {12, false, 0}, {30000, true, 0}, {49999, true, 2}, {50000, false, 0},
    };
    // SetWasSent marks an item without mapping it; an index past the count is ignored.
    record.SetWasSent(3);
    record.SetWasSent(50001);                           // past the count: nothing
    EXPECT_TRUE(record.GetWasSent(3));
    EXPECT_FALSE(record.GetWasSent(50001));
    // The copy is made after every change, so it must carry both the sent flags and the mappings.
    const CRemapListIndexList copy(&record);
    for (const auto& e : expected) {
        EXPECT_EQ(record.GetWasSent(e.old), e.sent) << e.old;
        EXPECT_EQ(record.GetNewIndex(e.old), e.local) << e.old;
        EXPECT_EQ(copy.GetWasSent(e.old), e.sent) << e.old;
        EXPECT_EQ(copy.GetNewIndex(e.old), e.local) << e.old;
    }
}

}  // namespace
