/*
 * Checks CVirtualArray's search and report rules through CNamesList, a fixed-name list that logs
 * every index its GetString or GetJString is asked for. Tests can therefore check which items a
 * search looked at, not only its answer. Find tries a hint index, then each item in order, then a
 * match by file-name part. FindBinSearchOnly halves a sorted list. GetNotFoundReport and the fatal
 * paths build text from the list name, the folder and the global LastPropertyFileOpened. Also
 * covered: list-ID reuse, the index-lookup view, static string tables and code tables.
 */
#include "foundation/VirtualArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/JString.h"
#include "foundation/List.h"

namespace {

// A list over fixed names that records which items a search looked at.
class CNamesList : public CSimpleVirtualArray {
public:
    // The flag goes to SetSorted, which makes Find halve the list before it tries file names.
    explicit CNamesList(std::vector<std::string> names, bool sorted = false) : m_Names(std::move(names)) {
        SetSorted(sorted);
    }

    // The index is logged before the bounds check, so a probe past the end still counts; such a
    // probe returns null.
    const char* GetString(uint32_t i) const override {
        m_Probes.push_back(i);
        return i < m_Names.size() ? m_Names[i].c_str() : nullptr;
    }
    // Logs like GetString does, but returns an empty string past the end.
    CJString GetJString(uint32_t i) const override {
        m_Probes.push_back(i);
        return CJString(i < m_Names.size() ? m_Names[i].c_str() : "");
    }
    uint32_t GetNumItems() const override { return uint32_t(m_Names.size()); }
    CJString GetListName() const override { return CJString(m_ListName.c_str()); }
    const char* GetRootFolderPath() const override { return m_pFolder; }

    // Hands back the log and clears it in one swap, so each check sees only the probes made since
    // the last call.
    std::vector<uint32_t> TakeProbes() const { std::vector<uint32_t> p; p.swap(m_Probes); return p; }

    std::vector<std::string>        m_Names;
    std::string                     m_ListName;
    const char*                     m_pFolder = nullptr;
    // Mutable so that the const getters can append to it.
    mutable std::vector<uint32_t>   m_Probes;
};

// Counts its names through the base body, which stops at the first null name.
class CCountingList : public CNamesList {
public:
    using CNamesList::CNamesList;
    // With three names the base body reads indices 0, 1 and 2, gets null at 3, and returns 3.
    uint32_t GetNumItems() const override { return CVirtualArray::GetNumItems(); }
};

// Makes "Item0" to "Item(n-1)", so the numbered lines of a report can be matched.
std::vector<std::string> Numbered(int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n; ++i)
        names.push_back("Item" + std::to_string(i));
    return names;
}

// One row of the Find table: the list's names, the query, the hint, the expected index (-1 when
// absent) and the expected probe count.
struct FindCase {
    const char* what;
    std::vector<std::string> names;
    const char* name;
    uint32_t hint;
    int expected;
    size_t probes;              // items looked at; 0 means "not checked"
};

TEST(VirtualArray, FindTriesTheHintThenEveryItemThenTheFileName) {
    const std::vector<std::string> greek = {"Alpha", "beta", "Gamma"};
    const std::vector<std::string> art = {"Art/Ball.tga", "Art/Brick.tga"};
    // Probe counts are traced from the log. A right hint costs 1 probe. No hint walks from 0 and
    // hits "beta" at the second probe. A wrong hint (1) costs one probe, then the walk restarts at
    // 0 and reads 0, 1 and 2, for 4 in all. A hint of 7 is never probed. The file-name pass
    // compares only the part after the last '/' or '\\', without regard to case, and needs the
    // whole part to match: "BigBall.tga" does not match "Ball.tga". A whole-name hit at 1 beats
    // the earlier file-name hit at 0.
    const FindCase cases[] = {
        {"right hint costs one comparison", greek, "BETA", 1, 1, 1},
        {"no hint searches in order", greek, "BETA", kArrayAbsent, 1, 2},
        {"wrong hint falls back to the linear search", greek, "gamma", 1, 2, 4},
        {"hint past the end is ignored", greek, "alpha", 7, 0, 1},
        {"absent name", greek, "delta", kArrayAbsent, -1, 0},
        {"legacy match by file-name part", art, "Old/ball.TGA", kArrayAbsent, 0, 0},
        {"legacy match from a deeper folder", art, "Art/Old/Brick.tga", kArrayAbsent, 1, 0},
        {"legacy miss", art, "Old/Bat.tga", kArrayAbsent, -1, 0},
        {"legacy match across backslash folders", {"Art\\Ball.tga"}, "ball.tga", kArrayAbsent, 0, 0},
        {"legacy match of an item without folder", {"Ball.tga"}, "x\\BALL.TGA", kArrayAbsent, 0, 0},
        {"a longer file name only ending the same is no match", {"Art/BigBall.tga"}, "Old/Ball.tga", kArrayAbsent, -1, 0},
        {"an item shorter than the file name", {"a"}, "x/ab", kArrayAbsent, -1, 0},
        {"the whole name wins over an earlier file-name match", {"Old/Ball.tga", "Art/ball.tga"}, "ART/BALL.TGA",
         kArrayAbsent, 1, 0},
    };
    for (const FindCase& c : cases) {
        CNamesList list(c.names);
        EXPECT_EQ(list.Find(c.name, c.hint), c.expected) << c.what << " (C string)";
        // Only the C-string call's probes are counted. Each case builds a fresh list, so no probes
        // carry over between cases.
        const size_t probes = list.TakeProbes().size();
        if (c.probes) {
            EXPECT_EQ(probes, c.probes) << c.what;
        }
        EXPECT_EQ(list.Find(CJString(c.name), c.hint), c.expected) << c.what << " (CJString)";
        const CNamesList direct(c.names);
        // The qualified call skips any override on a const object, so the base body alone must
        // give the same answers.
        EXPECT_EQ(direct.CVirtualArray::Find(c.name, c.hint), c.expected) << c.what << " (base body)";
    }
}

struct BinCase {
    const char* what;
    std::vector<std::string> names;
    const char* name;
    uint32_t hint;
    int expected;
    std::vector<uint32_t> probes;
};

TEST(VirtualArray, BinarySearchProbesFromTheHintOrTheMiddle) {
    const std::vector<std::string> letters = {"a", "b", "c", "d", "e"};
    // With five items and no hint, the first probe is the middle, index 2 ("c"). "d" sorts after
    // it, so index 3 comes next. A hint of 4 probes "e" first, then index 1 of the range 0 to 3.
    // For "bb" the probes are 2, then 0, then 1, and the range empties, giving -1. A name starting
    // with '!' is probed at 0 first, even over a hint. An empty list is never probed.
    const BinCase cases[] = {
        {"middle first", letters, "d", kArrayAbsent, 3, {2, 3}},
        {"hint hit at the first probe", letters, "D", 3, 3, {3}},
        {"hint past the end uses the middle", letters, "d", 5, 3, {2, 3}},
        {"wrong hint still converges", letters, "b", 4, 1, {4, 1}},
        {"absent", letters, "bb", kArrayAbsent, -1, {2, 0, 1}},
        {"'!' starts at index 0", {"!x", "a", "b", "c", "d"}, "!x", kArrayAbsent, 0, {0}},
        {"'!' overrides the hint", {"!x", "a", "b", "c", "d"}, "!x", 3, 0, {0}},
        {"empty list never probes", {}, "a", kArrayAbsent, -1, {}},
    };
    for (const BinCase& c : cases) {
        // The names are already in order, as halving needs.
        CNamesList list(c.names, true);
        EXPECT_EQ(list.FindBinSearchOnly(c.name, c.hint), c.expected) << c.what;
        EXPECT_EQ(list.TakeProbes(), c.probes) << c.what;
        EXPECT_EQ(list.FindBinSearchOnly(CJString(c.name), c.hint), c.expected) << c.what << " (CJString)";
        EXPECT_EQ(list.TakeProbes(), c.probes) << c.what << " (CJString)";
    }
}

TEST(VirtualArray, SortedListsFindByHalvingThenByLegacyName) {
    // Four sorted paths. "old/bat.tga" misses by halving, then the file-name rule finds
    // "art/bat.tga" at 1.
    CNamesList list({"art/ball.tga", "art/bat.tga", "art/brick.tga", "art/wall.tga"}, true);
    EXPECT_EQ(list.Find("Art/Brick.tga"), 2);
    EXPECT_LE(list.TakeProbes().size(), 3u);   // halving, not a walk
    EXPECT_EQ(list.Find(CJString("ART/WALL.TGA")), 3);
    EXPECT_EQ(list.Find("old/bat.tga"), 1);     // binary miss, then the file-name rule
    EXPECT_EQ(list.Find(CJString("old/bat.tga")), 1);
    EXPECT_EQ(list.Find("old/none.tga"), -1);
}

TEST(VirtualArray, BaseCountStopsAtTheFirstNullName) {
    // GetNumItems here comes from the base count, and Find uses it to reach index 2.
    CCountingList list({"a", "b", "c"});
    EXPECT_EQ(list.GetNumItems(), 3u);
    EXPECT_EQ(list.Find("c"), 2);
}

TEST(VirtualArray, NotFoundReportListsTenItemsAtMost) {
    // The report names this file as the one that referenced the item.
    LastPropertyFileOpened = "Data/Round1.txt";
    CNamesList twelve(Numbered(12));
    // Items 0 to 9 are listed as " n) name" lines. Twelve items add a " ..." line and leave out
    // "10) Item10". Exactly ten items list every item with no ellipsis.
    const CJString report = twelve.GetNotFoundReport("Missing");
    const std::string text = report.GetCharPtr();
    EXPECT_EQ(text.find("The game is looking for some data or a file but can not find it.  The item we are looking "
                        "for is \"Missing\"\r\n\r\nThat list does contain the following items but \"Missing\" is "
                        "missing:\r\n 0) Item0\r\n 1) Item1"), 0u);
    EXPECT_NE(text.find("\r\n 9) Item9\r\n ...\r\n\r\nThe item was referenced by \"Data/Round1.txt\""),
              std::string::npos);
    EXPECT_EQ(text.find("10) Item10"), std::string::npos);
    EXPECT_NE(text.find("possible \"Data/Round1.txt\", and the new file requires some other new file, \"Missing\""),
              std::string::npos);
    EXPECT_NE(text.find("\r\n\r\n or\r\n\r\n   B) You (or someone else) deleted \"Missing\" but it is being used by "
                        "\"Data/Round1.txt\".  You need to un-delete \"Missing\" or manually edit the text for "
                        "\"Data/Round1.txt\" to make it no longer reference \"Missing\""),
              std::string::npos);

    CNamesList ten(Numbered(10));
    const std::string tenText = ten.GetNotFoundReport("Missing").GetCharPtr();
    EXPECT_NE(tenText.find("\r\n 9) Item9\r\n\r\nThe item was referenced by"), std::string::npos);
    EXPECT_EQ(tenText.find("..."), std::string::npos);

    // An empty list prints a placeholder line. An empty LastPropertyFileOpened is reported as "an
    // unknown source".
    CNamesList empty({});
    LastPropertyFileOpened.Empty();
    const std::string emptyText = empty.GetNotFoundReport("Missing").GetCharPtr();
    EXPECT_NE(emptyText.find("\"Missing\"\r\n\r\n***List contains no items*** \r\n\r\nThe item was referenced by "
                             "an unknown source\r\n\r\nThis could mean:"),
              std::string::npos);
    // Ends the test with the global set to a fixed name.
    LastPropertyFileOpened = "Program.EXE";
}

TEST(VirtualArray, NotFoundReportNamesTheListAndItsFolder) {
    // An empty list name drops the list phrase. The folder phrase appears only for a non-null,
    // non-empty folder that differs from the list name, compared without regard to case ("SOUNDS"
    // is left out). A folder with no list name stands alone.
    struct Case {
        const char* listName;
        const char* folder;
        const char* expected;           // what follows the item's name
    } const cases[] = {
        {"", nullptr, "\"Missing\"\r\n"},
        {"Sounds", nullptr, "\"Missing\" which should be in the \"Sounds\" list\r\n"},
        {"Sounds", "Data/Sounds", "\"Missing\" which should be in the \"Sounds\" list located in the \"Data/Sounds\" folder\r\n"},
        {"Sounds", "SOUNDS", "\"Missing\" which should be in the \"Sounds\" list\r\n"},
        {"Sounds", "", "\"Missing\" which should be in the \"Sounds\" list\r\n"},
        {"", "Data/Art", "\"Missing\" which should be in the \"Data/Art\" folder\r\n"},
    };
    for (const Case& c : cases) {
        CNamesList list({"a"});
        list.m_ListName = c.listName;
        list.m_pFolder = c.folder;
        const std::string text = list.GetNotFoundReport("Missing").GetCharPtr();
        EXPECT_NE(text.find(std::string("looking for is ") + c.expected), std::string::npos)
            << c.listName << " / " << (c.folder ? c.folder : "null");
    }
}

TEST(VirtualArrayDeathTest, FindNoFailEndsTheProgramWithItsReport) {
    CNamesList list({"Alpha", "Beta"});
    // A hit returns the index as Find would.
    EXPECT_EQ(list.FindNoFail("beta"), 1);
    EXPECT_EQ(list.FindNoFail(CJString("ALPHA")), 0);
    // On a miss the process ends with code 255 after printing "Fatal Not Found Error" with the
    // full report, so the item lines such as " 1) Beta" show up in the output.
    EXPECT_EXIT(list.FindNoFail("Gamma"), testing::ExitedWithCode(255),
                "SYSTEM MESSAGE: Fatal Not Found Error \\.\\.\\. The game is looking .*\"Gamma\".* 1\\) Beta");
    EXPECT_EXIT(list.FindNoFail(CJString("Delta")), testing::ExitedWithCode(255),
                "Fatal Not Found Error .*looking for is \"Delta\"");
}

TEST(VirtualArrayDeathTest, DuplicateFileNamesAreFatal) {
    CNamesList unique({"Art/Ball.tga", "Art/Brick.tga", "Old/Bat.tga"});
    // File names are compared after their folders without regard to case, so three distinct file
    // names pass.
    unique.AssertThatEachFileNameIsUnique();    // returns

    CNamesList twice({"Art/Ball.tga", "Art/Brick.tga", "Old/BALL.TGA"});
    twice.m_ListName = "Frames";
    twice.m_pFolder = "Data/Art";
    // "Art/Ball.tga" and "Old/BALL.TGA" clash on "ball.tga". The message prints both names, then
    // the list and folder phrase.
    EXPECT_EXIT(twice.AssertThatEachFileNameIsUnique(), testing::ExitedWithCode(255),
                "Fatal Error \\.\\.\\. Found two items with the same name\\.\r\n\r\nArt/Ball\\.tga\r\nOld/BALL\\.TGA"
                "\r\n\r\nThe problem is in the \"Frames\" list located in the \"Data/Art\" folder");
}

// The first GetListID call on a list hands it a number from a counter. When the list with the
// newest number is freed, the counter steps back. Any other freed number waits in a pool and is
// reused first. Trace: a, b and c get f, f+1 and f+2. Freeing b pools f+1, which d takes. Freeing
// c steps the counter back, so e gets f+2 and the next list gets f+3.
TEST(VirtualArray, ListIDsAreReusedLastReturnedFirst) {
    CNamesList* a = new CNamesList({});
    CNamesList* b = new CNamesList({});
    CNamesList* c = new CNamesList({});
    const uint32_t first = a->GetListID();
    EXPECT_EQ(b->GetListID(), first + 1);
    EXPECT_EQ(c->GetListID(), first + 2);
    EXPECT_EQ(a->GetListID(), first);           // kept once allocated

    delete b;                                   // not the last issued: pooled
    CNamesList d({});
    EXPECT_EQ(d.GetListID(), first + 1);
    delete c;                                   // the last issued: the counter steps back
    CNamesList e({});
    EXPECT_EQ(e.GetListID(), first + 2);
    CNamesList f({});
    EXPECT_EQ(f.GetListID(), first + 3);
    delete a;
}

TEST(VirtualArray, IndexLookupShowsTheSourceThroughItsIndices) {
    CNamesList source({"x", "y", "z"});
    CList<uint32_t> indices;
    indices.Add(2);
    indices.Add(0);
    // View index i shows source item indices[i]: view 0 is source 2 ("z") and view 1 is source 0
    // ("x"). Find returns view indices, so "X" gives 1. A null source or a null index list gives
    // zero items.
    CIndexLookupVirtualArray view(&source, &indices);
    ASSERT_EQ(view.GetNumItems(), 2u);
    EXPECT_STREQ(view.GetString(0), "z");
    EXPECT_STREQ(view.GetString(1), "x");
    EXPECT_EQ(view.GetString(2), nullptr);
    EXPECT_STREQ(view.GetJString(0).GetCharPtr(), "z");
    EXPECT_TRUE(view.GetJString(2).IsEmpty());
    EXPECT_EQ(view.Find("X"), 1);

    CIndexLookupVirtualArray noSource(nullptr, &indices);
    EXPECT_EQ(noSource.GetNumItems(), 0u);
    EXPECT_EQ(noSource.GetString(0), nullptr);
    CIndexLookupVirtualArray noIndices(&source, nullptr);
    EXPECT_EQ(noIndices.GetNumItems(), 0u);
}

// A null entry ends the table. kOldColours runs alongside it, giving an older name per row, or
// null where there is none.
const char* const kColours[] = {"Red", "Green", "Blue", nullptr};
const char* const kOldColours[] = {nullptr, "Lime", nullptr, nullptr};

TEST(StaticContentsList, FindsByTextThenByLegacyText) {
    // Entries lie sizeof(char*) apart. "lime" matches row 1 by its old name, and "Paint/Red"
    // reaches row 0 by the file-name rule. Without the old-name table, "Lime" is not found.
    CStaticContentsList list(kColours, sizeof(char*), nullptr, kOldColours);
    EXPECT_EQ(list.GetNumItems(), 3u);
    EXPECT_STREQ(list.GetString(2), "Blue");
    const struct { const char* name; uint32_t hint; int expected; } cases[] = {
        {"green", kArrayAbsent, 1}, {"BLUE", 2, 2}, {"blue", 0, 2}, {"lime", kArrayAbsent, 1},
        {"Paint/Red", kArrayAbsent, 0}, {"Purple", kArrayAbsent, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(list.Find(c.name, c.hint), c.expected) << c.name;
        EXPECT_EQ(list.Find(CJString(c.name), c.hint), c.expected) << c.name << " (CJString)";
    }
    CStaticContentsList plain(kColours);
    EXPECT_EQ(plain.Find("Lime"), -1);
}

// The row with a null name ends the table and is not counted as a row.
const CCodeStringTable kActionTable[] = {
    {0, "Repeat Sequence", nullptr},
    {1, "Repeat Last Action", "Repeat Last"},
    {2, "Do Nothing", nullptr},
    {3, nullptr, nullptr},
};

TEST(CodeTableList, RowsAreWholeRecordsApart) {
    // Rows are read as whole CCodeStringTable records. "repeat last" matches row 1 only through
    // its legacy name.
    CCodeTableList list(kActionTable);
    ASSERT_EQ(list.GetNumItems(), 3u);
    EXPECT_STREQ(list.GetString(0), "Repeat Sequence");
    EXPECT_STREQ(list.GetString(1), "Repeat Last Action");
    EXPECT_STREQ(list.GetString(2), "Do Nothing");
    EXPECT_EQ(list.GetCode(2), 2u);
    EXPECT_STREQ(list.GetLegacyName(1), "Repeat Last");
    EXPECT_EQ(list.Find("do nothing"), 2);
    EXPECT_EQ(list.Find("repeat last"), 1);
    EXPECT_EQ(list.Find(CJString("REPEAT SEQUENCE")), 0);
}

const CCodeStringTable kScoreTable[] = {
    {10, "Ten", nullptr},
    {20, "Twenty", nullptr},
    {30, "Thirty", nullptr},
    {3, nullptr, nullptr},
};

TEST(CodeTableList, NotOrderedFindsTheRowOfACode) {
    // Codes are not indices, so GetIndexForCode scans the rows for a matching code. A code no row
    // holds, such as 15, gives -1.
    CCodeTableListNotOrdered list(kScoreTable);
    EXPECT_EQ(list.GetNumItems(), 3u);
    EXPECT_EQ(list.GetIndexForCode(20), 1);
    EXPECT_EQ(list.GetIndexForCode(30), 2);
    EXPECT_EQ(list.GetIndexForCode(15), -1);
    EXPECT_EQ(list.GetIndexForCode(3), -1);     // the end row's code is no row
    EXPECT_EQ(list.Find("twenty"), 1);
}

} // namespace
