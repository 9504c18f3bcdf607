// The list box: lines over flat lists and trees, the filter rules, opening
// and closing folders with the selection kept on its item, sorting by column
// (numbers by value, text by case), selection and its notices, keys and
// type-ahead with its time-out and error sound, the mouse and the wheel,
// smooth scrolling, the scroll bar, dimming, tool tips and its pictures.

#include "windows/ListBox.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "tests/common/PngWriter.h"
#include "framework/EventPump.h"
#include "tests/windows/ListFixtures.h"
#include "windows/FrameWindow.h"
#include "windows/ListHeader.h"
#include "windows/ScrollBar.h"

namespace {

// ListBoxControl gives each test two makers that build a list box on the fixture's dialog, hand it
// to Place at (20, 20) and set its height in lines, plus a helper that reads the selected line's
// text.
class ListBoxControl : public ListFixture {
protected:
    // Builds a flat box with a width request of 100. The lines are set after Place, and five lines
    // is the default, so most flat lists here scroll.
    CJListBox* NewFlat(CTestList* list, CJListBox::CSortOption sort = CJListBox::kKeepSourceOrder,
                       unsigned lines = 5, const CListFilter* filter = nullptr) {
        CJListBox* box = new CJListBox(m_pDialog, list, filter, 100, sort);
        Place(box, 20, 20);
        box->SetHeightInItems(lines);
        return box;
    }
    // Trees are always built with kSorted here and default to eight lines, so folders and items
    // come out in sorted order.
    CJListBox* NewTree(CTestTree* tree, unsigned lines = 8, const CListFilter* filter = nullptr) {
        CJListBox* box = new CJListBox(m_pDialog, tree, filter, 100, CJListBox::kSorted);
        Place(box, 20, 20);
        box->SetHeightInItems(lines);
        return box;
    }
    // Returns the text as a std::string so expectations can compare it with plain literals through
    // EXPECT_EQ.
    std::string Selected(const CJListBox* box) { return box->GetCurSelString().GetCharPtr(); }
};

// ---- Lines, filters and folders --------------------------------------------------------------------

TEST_F(ListBoxControl, AFlatListShowsEveryItemInSourceOrderOrSorted) {
    // Source items 0 to 3 are pear, Apple, fig and apple. Capital and lower-case apple differ only
    // by case, which shows how the sort treats case.
    CTestList list({"pear", "Apple", "fig", "apple"});
    CJListBox* plain = NewFlat(&list);
    EXPECT_EQ(Lines(plain), "pear|Apple|fig|apple|");
    // In source order each line maps back to the source item with the same number.
    EXPECT_EQ(plain->GetItemsOriginalItemNumber(2), 2u);
    CJListBox* sorted = NewFlat(&list, CJListBox::kSorted);
    EXPECT_EQ(Lines(sorted), "Apple|apple|fig|pear|");         // case-sensitive: capitals first
    EXPECT_EQ(sorted->GetItemsOriginalItemNumber(0), 1u);
    EXPECT_EQ(sorted->GetOriginalItemsSortedPosition(0), 3u);
    EXPECT_EQ(sorted->GetOriginalItemsSortedPosition(9), CJListBox::kNoLine);
}

TEST_F(ListBoxControl, ConstructionSizesTheListToItsWidestItemWithinTheRequestedWidth) {
    CTestList list({"a", "bb"});
    CJListBox* box = new CJListBox(m_pDialog, &list, nullptr, 100, CJListBox::kKeepSourceOrder);
    // The unit is a fifth of the font's height without descenders. The expected sizes below are
    // built from it.
    const int unit = int(Font()->GetHeightWithoutDecenders() / 5);
    // The width is the widest text ("bb", not "a") plus a unit on each side plus 3 pixels.
    EXPECT_EQ(box->GetWidth(), int(Font()->GetWidth("bb")) + 2 * unit + 3);
    // Before any height is set, the box is one item tall plus a unit on each side plus 2 pixels.
    EXPECT_EQ(box->GetHeight(), box->GetItemHeight() + 2 * unit + 2);
    EXPECT_EQ(box->GetTitleJ().Compare("~CJListBox"), 0);
    CJListBox* narrow = new CJListBox(m_pDialog, &list, nullptr, 1, CJListBox::kKeepSourceOrder);
    // A width request of 1 leaves a text area of one unit, so the box is three units plus 3 pixels
    // wide, whatever the items hold.
    EXPECT_EQ(narrow->GetWidth(), unit + 2 * unit + 3);
    delete box;
    delete narrow;
}

// Each case gives an item fragment and a folder fragment to CFragmentFilter. In Lines' notation,
// '+' marks an open folder, '>' a closed one, and each leading space one level deeper.
TEST_F(ListBoxControl, TheFilterKeepsItemZeroNamingNoneAndAsksAboutFolders) {
    struct Case {
        const char* item;
        const char* folder;
        std::vector<std::string> texts;
        const char* lines;
    } const cases[] = {
        {"red", "", {"<None>", "red", "blue", "dark red"}, "<None>|red|dark red|"},
        {"red", "", {"blue", "red"}, "red|"},                       // item 0 without "none" is filtered
        {"", "Art", {"Art/x", "Music/y", "top"}, "+Art| x|top|"},
        {"", "zzz", {"Art/x", "Music/y", "top"}, "top|"},
    };
    // Case 1 keeps "<None>" at item 0 and "dark red", and drops "blue". Case 3 keeps folder Art
    // with its child, drops Music, and keeps the loose "top" because the empty item fragment
    // passes it. Case 4 matches no folder, so only "top" is left.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        CTestList list(c.texts);
        CTestTree tree(&list);
        CFragmentFilter filter(c.item, c.folder);
        CJListBox* box = new CJListBox(m_pDialog, &tree, &filter, 100, CJListBox::kKeepSourceOrder);
        EXPECT_EQ(Lines(box), c.lines);
        // The box is deleted in the same pass, before the list, tree and filter it was given go
        // out of scope.
        delete box;
    }
}

// The folders hold 6 + 5 + 1 = 12 items. Padding with loose x items brings the total to exactly 14
// or 15. At 14 every folder is opened; at 15 only the top level shows, with each folder closed.
TEST_F(ListBoxControl, ATreeOfFourteenItemsOpensFullyAndOfFifteenOnlyItsTopLevel) {
    struct Case {
        int items;
        const char* lines;
    } const cases[] = {
        // a: 6 items, b: 5 items, c: 1 item in a sub-folder chain, then loose items
        {14, "+a| a0| a1| a2| a3| a4| a5|+b| b0| b1| b2| b3| b4|+c| +d|  c0|x0|x1|"},
        {15, ">a|>b|>c|x0|x1|x2|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        std::vector<std::string> texts;
        for (int i = 0; i < 6; ++i)
            texts.push_back("a/a" + std::to_string(i));
        for (int i = 0; i < 5; ++i)
            texts.push_back("b/b" + std::to_string(i));
        texts.push_back("c/d/c0");                              // a chain of single children
        // Pads with x0, x1 and so on until the count reaches c.items. That is two loose items for
        // 14 and three for 15.
        for (int i = 0; int(texts.size()) < c.items; ++i)
            texts.push_back("x" + std::to_string(i));
        CTestList list(texts);
        CTestTree tree(&list);
        CJListBox* box = new CJListBox(m_pDialog, &tree, nullptr, 100, CJListBox::kSorted);
        EXPECT_EQ(Lines(box), c.lines);
        // Both cases hold folders, whether they are shown open or closed.
        EXPECT_TRUE(box->GetHasFolders());
        if (c.items == 15) {
            box->Expand(2);                                     // c: the chain below it opens too
            EXPECT_EQ(Lines(box), ">a|>b|+c| +d|  c0|x0|x1|x2|");
        }
        delete box;
    }
}

TEST_F(ListBoxControl, AFolderWithTwoChildrenOpensItsLastOneAndLastChildBitsMarkTheEnds) {
    std::vector<std::string> texts = Numbered("pad", 15);
    texts.push_back("t/u/v1");
    texts.push_back("t/w/v2");
    CTestList list(texts);
    CTestTree tree(&list);
    CJListBox* box = NewTree(&tree);
    ASSERT_EQ(box->GetNumLines(), 16u);
    box->Expand(15);                                            // t: its last child opens
    const std::string lines = Lines(box);
    EXPECT_NE(lines.find("+t| >u| +w|  v2|"), std::string::npos) << lines;
    // Looks t up by its folder node rather than by line number, so the check does not depend on
    // where the pads put it.
    const uint32_t t = box->GetOriginalItemsSortedPosition(tree.FolderNode("t"));
    ASSERT_NE(t, CJListBox::kNoLine);
    // Opening t adds three lines: u (closed), w (opened because it is t's last child) and w's only
    // child v2.
    ASSERT_EQ(box->GetNumLines(), t + 4);
    // Bit n of m_LastChildBits is set when the line, or its ancestor at depth n, is the last child
    // at that depth. t is the last top-level line, so only bit 0 is set, giving 1.
    EXPECT_EQ(box->GetLine(t).m_LastChildBits, 1u);             // the last top-level line
    EXPECT_EQ(box->GetLine(t + 1).m_LastChildBits, 1u);         // u: not last below t
    EXPECT_EQ(box->GetLine(t + 2).m_LastChildBits, 3u);         // w: last below t
    // v2 is last below w, w is last below t, and t is last at the top, so the bits are 1 + 2 + 4 =
    // 7.
    EXPECT_EQ(box->GetLine(t + 3).m_LastChildBits, 7u);         // v2: last below w
}

TEST_F(ListBoxControl, OpeningAndClosingFoldersKeepsTheSelectedItem) {
    // f holds a0 to a9 as source items 0 to 9, and g holds b0 to b9 as items 10 to 19. "z" is item
    // 20. SetCurSel takes source item numbers, not line numbers.
    std::vector<std::string> texts = Numbered("f/a", 10);
    for (const std::string& text : Numbered("g/b", 10))
        texts.push_back(text);
    texts.push_back("z");
    CTestList list(texts);
    CTestTree tree(&list);
    CJListBox* box = NewTree(&tree);
    ASSERT_EQ(Lines(box), ">f|>g|z|");
    box->SetCurSel(20, kDoNotNotifyParent);                     // "z", on line 2
    ASSERT_EQ(Selected(box), "z");
    box->Expand(0);                                             // ten lines above it
    EXPECT_EQ(Selected(box), "z");
    // The selected line is f, ten a-lines, g, then z, which is 12.
    EXPECT_EQ(box->GetSelectedLine(), 12u);
    box->ExpandAll();
    EXPECT_EQ(Selected(box), "z");
    box->Collapse(0);
    EXPECT_EQ(Selected(box), "z");
    EXPECT_EQ(box->GetSelectedLine(), 12u);
    box->CollapseAll();
    EXPECT_EQ(Selected(box), "z");
    EXPECT_EQ(box->GetSelectedLine(), 2u);
    // A selection inside a folder that closes moves to the folder.
    box->SetCurSel(13, kDoNotNotifyParent);                     // "b3", inside g
    ASSERT_EQ(Selected(box), "b3");
    // b3 is source item 10 + 3 = 13. Closing g hides it, so the selection moves up to g instead of
    // being lost.
    box->Collapse(box->GetOriginalItemsSortedPosition(tree.FolderNode("g")));
    EXPECT_EQ(Selected(box), "g");
}

TEST_F(ListBoxControl, SelectingAHiddenItemOpensItsFolders) {
    // The three deep items are source items 15, 16 and 17. Item 16 is x2, two folders down below
    // "deep" and "er".
    std::vector<std::string> texts = Numbered("pad", 15);
    texts.push_back("deep/er/x1");
    texts.push_back("deep/er/x2");
    texts.push_back("deep/other/y");
    CTestList list(texts);
    CTestTree tree(&list);
    CJListBox* box = NewTree(&tree);
    box->CollapseAll();
    // After CollapseAll, x2 is hidden inside two closed folders, yet it still becomes the
    // selection.
    box->SetCurSel(16, kDoNotNotifyParent);
    EXPECT_EQ(Selected(box), "x2");
    box->SetCurSel(999, kDoNotNotifyParent);                    // no such item: nothing selected
    EXPECT_EQ(box->GetCurSel(), -1);
}

TEST_F(ListBoxControl, ARootOnlyListShowsTheRootOpen) {
    CTestList list({"x/one", "two"});
    CTestTree tree(&list);
    CJListBox* box = NewTree(&tree);
    // Passing true as the third argument adds a "Root" line above everything. Root is the only
    // top-level line, so its last-child bits are 1.
    box->SetDataSource(&tree, nullptr, true);
    EXPECT_EQ(Lines(box), "+Root| two| +x|  one|");             // two children: the last opens
    EXPECT_EQ(box->GetLine(0).m_LastChildBits, 1u);
    box->Refresh();                                             // the same source and filter again
    // Refresh drops the root line. Its children move up one level, and x stays open.
    EXPECT_EQ(Lines(box), "two|+x| one|");
}

// ---- Sorting ---------------------------------------------------------------------------------------

TEST_F(ListBoxControl, ANumericColumnSortsByTheWholeNumberWithoutOverflow) {
    // The second column holds numbers. f has a leading space, e is the largest 32-bit signed
    // value, c and d share the whole part 12, and g and h hold no digits.
    CTestList list({"a\t10", "b\t9", "c\t12.9", "d\t12.5", "e\t2147483647", "f\t 2147483000", "g\t", "h\t0x"});
    CJListBox* box = NewFlat(&list, CJListBox::kSorted, 8);
    CJHeader* header = new CJHeader(m_pDialog);
    const CJString name("Name"), size("Size");
    // Column 0 is text and column 1 numeric, both ascending at first. The box only sorts by the
    // header once SetHeader links them and SortByClickingHeader runs.
    header->AddColumn(&name, 60, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    header->AddColumn(&size, 60, nullptr, kJustifyRight, kColumnNumeric, kSortAscending);
    m_pDialog->AddChild(header);
    box->SetHeader(header);
    header->SetSortColumn(1);
    box->SortByClickingHeader();
    std::string order;
    // The first letter of each line's text names its item, so the order reads as a short string
    // such as "ghbacdfe".
    for (uint32_t i = 0; i < box->GetNumLines(); ++i)
        order += box->GetItemText(i).GetChar(0);
    // Empty and "0x" both count as 0; 12.5 and 12.9 are equal.
    EXPECT_TRUE(order.substr(0, 2) == "gh" || order.substr(0, 2) == "hg") << order;
    // 9 comes before 10, which shows the sort compares values, not text.
    EXPECT_EQ(order.substr(2, 2), "ba");
    EXPECT_TRUE(order.substr(4, 2) == "cd" || order.substr(4, 2) == "dc") << order;
    // f (2147483000) comes before e (2147483647). The largest value still sorts last, so reading
    // it does not wrap to a negative.
    EXPECT_EQ(order.substr(6), "fe");
    // Turning the same column descending and sorting again reverses the order of the value groups.
    // Within an equal pair the order stays open.
    header->SetColumnSortOrder(1, kSortDescending);
    box->SortByClickingHeader();
    order.clear();
    for (uint32_t i = 0; i < box->GetNumLines(); ++i)
        order += box->GetItemText(i).GetChar(0);
    EXPECT_EQ(order.substr(0, 2), "ef") << order;
    EXPECT_TRUE(order.substr(2, 2) == "cd" || order.substr(2, 2) == "dc") << order;
    EXPECT_EQ(order.substr(4, 2), "ab") << order;
}

TEST_F(ListBoxControl, ColumnTextsAreFoundByTabs) {
    struct Case {
        const char* text;
        int column;
        const char* expected;
    } const cases[] = {
        {"a\tb\tc", 0, "a"}, {"a\tb\tc", 1, "b"}, {"a\tb\tc", 2, "c"}, {"a\tb\tc", 3, ""},
        {"a\t\tc", 1, ""},   {"plain", 0, "plain"}, {"plain", 1, ""}, {"", 0, ""},
    };
    for (const Case& c : cases) {
        // out starts as "junk", so each case also shows that the result replaces the old contents,
        // even when the column is empty.
        CJString out("junk");
        // Column n is the text between the n-th and (n+1)-th tab. A column past the last tab, or
        // an empty field between two tabs, gives "". Text without tabs is entirely column 0.
        ListItemExtractColumnText(CJString(c.text), &out, c.column);
        EXPECT_STREQ(out.GetCharPtr(), c.expected) << c.text << " " << c.column;
    }
}

// Orders by length only and ignores the int and the three pointers. For "a" against "ccc" it
// returns 1 - 3 = -2, so "a" sorts first.
int ByLength(int, const CJString& a, const CJString& b, CVirtualTree*, void*, void*) {
    return int(a.GetLen()) - int(b.GetLen());
}

TEST_F(ListBoxControl, ACustomCompareAndSortingKeepTheSelectedItem) {
    CTestList list({"ccc", "a", "bb", "dddd"});
    CJListBox* box = NewFlat(&list, CJListBox::kSorted);
    box->SetCurSel(0, kDoNotNotifyParent);                      // "ccc"
    box->SetCompareFunction(&ByLength);
    // SortByClickingHeader re-sorts with the compare function now set, even though no header is
    // attached.
    box->SortByClickingHeader();
    EXPECT_EQ(Lines(box), "a|bb|ccc|dddd|");
    EXPECT_EQ(Selected(box), "ccc");
    EXPECT_EQ(box->GetSelectedLine(), 2u);
}

// ---- Selection and its notices ---------------------------------------------------------------------

TEST_F(ListBoxControl, ProgrammaticSelectionNotifiesOnlyWithOption0AndOnlyOnAChange) {
    // SetCurSelBySortedItemNumber takes a line number. m_pCodes records each notice the parent
    // receives, and code 1 is a change of selection.
    CTestList list({"a", "b", "c"});
    CJListBox* box = NewFlat(&list);
    box->SetCurSelBySortedItemNumber(1, kDoNotNotifyParent);
    EXPECT_TRUE(m_pCodes->m_Codes.empty());
    box->SetCurSelBySortedItemNumber(1, kNotifyParentOfChange);
    EXPECT_TRUE(m_pCodes->m_Codes.empty());                     // no change
    box->SetCurSelBySortedItemNumber(2, kNotifyParentOfChange);
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1}));
    box->SetCurSelBySortedItemNumber(7, kNotifyParentOfChange);   // out of range: nothing
    EXPECT_EQ(Selected(box), "c");
    list.SetSelectable(0, false);
    box->SetCurSelBySortedItemNumber(0, kNotifyParentOfChange);   // not selectable: nothing
    EXPECT_EQ(Selected(box), "c");
    EXPECT_EQ(m_pCodes->m_Codes.size(), 1u);
    // SetValue(-1) clears the selection, and GetIntValue reports the same -1 as GetCurSel.
    box->SetValue(-1, kNotifyParentOfChange);
    EXPECT_EQ(box->GetCurSel(), -1);
    EXPECT_EQ(box->GetIntValue(), -1);
}

TEST_F(ListBoxControl, TheSelectableLineSearchesSkipUnselectableLines) {
    CTestList list({"a", "b", "c", "d", "e"});
    for (uint32_t i : {0u, 2u, 4u})
        list.SetSelectable(i, false);
    CJListBox* box = NewFlat(&list);
    EXPECT_EQ(box->FindFirstSelectableItem(), 1u);
    EXPECT_EQ(box->FindLastSelectableItem(), 3u);
    box->SetCurSelBySortedItemNumber(1, kDoNotNotifyParent);
    EXPECT_EQ(box->FindNextSelectableItem(), 3u);
    EXPECT_EQ(box->FindPrevSelectableItem(), CJListBox::kNoLine);
    EXPECT_EQ(box->FindSelectableItemAfter(4), CJListBox::kNoLine);
    // Both a start on the last line and a start past the end give kNoLine rather than wrapping
    // round.
    EXPECT_EQ(box->FindSelectableItemAfter(9), CJListBox::kNoLine);
    EXPECT_EQ(box->FindSelectableItemBefore(2), 1u);
}

TEST_F(ListBoxControl, MovementKeysChooseTheLineAndUpOrDownAtTheEndsKeepIt) {
    CTestList list(Numbered("item", 20));
    list.SetSelectable(0, false);
    CJListBox* box = NewFlat(&list, CJListBox::kKeepSourceOrder, 5);
    struct Step {
        SDLKey key;
        int expected;   // line
    } const steps[] = {
        {SDLK_DOWN, 1}, {SDLK_UP, 1}, {SDLK_PAGEDOWN, 6}, {SDLK_PAGEDOWN, 11}, {SDLK_PAGEUP, 6},
        {SDLK_END, 19}, {SDLK_DOWN, 19}, {SDLK_PAGEDOWN, 19}, {SDLK_HOME, 1}, {SDLK_PAGEUP, 1},
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(box->GetSelectedLine(), uint32_t(step.expected)) << step.key;
    }
    list.SetSelectable(0, true);
    box->SetCurSelBySortedItemNumber(0, kDoNotNotifyParent);
    Key(SDLK_UP);
    EXPECT_EQ(box->GetSelectedLine(), 0u);
    // Each move that changed the line was told once.
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>(6, 1));
}

// Sorted, the lines are f, g and z. f holds a0 to a9 and g holds b0 to b9.
TEST_F(ListBoxControl, TreeKeysOpenCloseAndClimb) {
    std::vector<std::string> texts = Numbered("f/a", 10);
    for (const std::string& text : Numbered("g/b", 10))
        texts.push_back(text);
    texts.push_back("z");
    CTestList list(texts);
    CTestTree tree(&list);
    CJListBox* box = NewTree(&tree);
    ASSERT_EQ(Lines(box), ">f|>g|z|");
    Key(SDLK_DOWN);
    EXPECT_EQ(Selected(box), "f");
    Key(SDLK_RIGHT);
    EXPECT_EQ(Lines(box).substr(0, 10), "+f| a0| a1");
    Key(SDLK_DOWN);
    Key(SDLK_DOWN);
    EXPECT_EQ(Selected(box), "a1");
    Key(SDLK_LEFT);                                             // a leaf: to its folder
    EXPECT_EQ(Selected(box), "f");
    Key(SDLK_LEFT);                                             // an open folder: closes
    EXPECT_EQ(Lines(box), ">f|>g|z|");
    // '*' opens every folder: 3 + 10 + 10 = 23 lines. '/' closes them all.
    Key(SDLK_ASTERISK, '*');
    EXPECT_EQ(box->GetNumLines(), 23u);
    Key(SDLK_SLASH, '/');
    EXPECT_EQ(Lines(box), ">f|>g|z|");
    // '+' opens only the selected folder f (3 + 10 = 13 lines), and '-' closes it again.
    Key(SDLK_PLUS, '+');
    EXPECT_EQ(box->GetNumLines(), 13u);
    Key(SDLK_MINUS, '-');
    EXPECT_EQ(box->GetNumLines(), 3u);
}

// ---- Type-ahead ------------------------------------------------------------------------------------

TEST_F(ListBoxControl, TypingSelectsTheFirstLeafStartingWithTheTextWithinTwoSeconds) {
    // Each case types one character, waits, then types another. It checks the selection, the kept
    // typed text and how many error sounds played.
    struct Case {
        const char* first;
        uint32_t pause;     // ms between the two keys
        const char* second;
        const char* selected;
        const char* typed;
        size_t errors;
    } const cases[] = {
        {"a", 100, "b", "abacus", "ab", 0},
        {"a", 1900, "b", "abacus", "ab", 0},
        {"a", 2100, "b", "banana", "b", 0},                     // "b" alone
        {"a", 100, "q", "abacus", "a", 1},                      // no "aq": the q is dropped
        {"c", 100, "e", "nice", "ce", 0},                       // found inside a text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + c.second + " " + std::to_string(c.pause));
        CTestList list({"zebra", "apple", "abacus", "banana", "nice"});
        CJListBox* box = NewFlat(&list, CJListBox::kSorted);
        // The sounds are cleared for each case, so Errors counts only this case's sounds.
        m_Sounds.m_Sounds.clear();
        Text(c.first);
        Wait(c.pause);
        Text(c.second);
        EXPECT_EQ(Selected(box), c.selected);
        EXPECT_STREQ(box->GetTypedText().GetCharPtr(), c.typed);
        EXPECT_EQ(m_Sounds.Errors(), c.errors);
        // The box is destroyed so the next case starts on a new box with no typed text left over.
        box->Destroy();
    }
}

TEST_F(ListBoxControl, TypedTextOlderThanTwoSecondsIsDroppedAtTheNextDrawing) {
    CTestList list({"apple", "banana"});
    CJListBox* box = NewFlat(&list);
    Text("ba");
    EXPECT_STREQ(box->GetTypedText().GetCharPtr(), "ba");
    // Drawing soon after typing keeps the text.
    Draw();
    EXPECT_STREQ(box->GetTypedText().GetCharPtr(), "ba");
    Wait(2100);
    Draw();
    // Once more than two seconds have passed, the next drawing clears the typed text, and the
    // selection it made stays.
    EXPECT_TRUE(box->GetTypedText().IsEmpty());
    EXPECT_EQ(Selected(box), "banana");
}

TEST_F(ListBoxControl, BackspaceTabAndSlashWorkOnTheTypedText) {
    CTestList list({"art/balls/red", "art/bricks", "music/art", "zz"});
    CJListBox* box = NewFlat(&list);
    Text("ar");
    EXPECT_EQ(Selected(box), "art/balls/red");
    Key(SDLK_TAB, 9);                                           // the next file name containing "ar"
    EXPECT_EQ(Selected(box), "music/art");
    Key(SDLK_BACKSPACE, 8);
    // Backspace removes the last typed character: "ar" becomes "a".
    EXPECT_STREQ(box->GetTypedText().GetCharPtr(), "a");
    box->SetCurSelBySortedItemNumber(0, kDoNotNotifyParent);
    box->ResetTypedCharsString();
    Text("a/");                                                 // completes to the first '/'
    EXPECT_STREQ(box->GetTypedText().GetCharPtr(), "art/");
    EXPECT_EQ(Selected(box), "art/balls/red");
    Key(SDLK_ESCAPE, 27);                                       // not typing: resets
    EXPECT_TRUE(box->GetTypedText().IsEmpty());
}

// ---- Mouse and wheel -------------------------------------------------------------------------------

TEST_F(ListBoxControl, PressingAndDraggingSelectTheLineUnderTheMouse) {
    CTestList list(Numbered("item", 10));
    CJListBox* box = NewFlat(&list, CJListBox::kKeepSourceOrder, 6);
    // lineY aims 2 pixels into a line: the top border of one unit, then whole item heights.
    const int unit = int(Font()->GetHeightWithoutDecenders() / 5);
    const int x = box->GetScreenRect().left + 10;
    auto lineY = [&](int line) { return box->GetScreenRect().top + unit + line * box->GetItemHeight() + 2; };
    Click(kMouseButtonLeft, x, lineY(2));
    EXPECT_EQ(box->GetSelectedLine(), 2u);
    // The wait puts the next press outside the double-click time of the earlier click.
    Wait(400);
    Press(kMouseButtonLeft, x, lineY(1));
    Tick();
    MoveTo(x, lineY(4));
    Tick();
    // Dragging with the button held moves the selection to the line under the mouse.
    EXPECT_EQ(box->GetSelectedLine(), 4u);
    Release(kMouseButtonLeft, x, lineY(4));
    Tick();
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1, 1}));
}

TEST_F(ListBoxControl, ADoubleClickOnAFolderTogglesItAndSendsActivated) {
    // Sorted, the lines are f, q0 to q4, then z. Closing f brings back "q0" directly below it,
    // which is what the prefix ">f|q" checks.
    std::vector<std::string> texts = Numbered("f/a", 10);
    texts.push_back("z");
    for (const std::string& text : Numbered("q", 5))
        texts.push_back(text);
    CTestList list(texts);
    CTestTree tree(&list);
    CJListBox* box = NewTree(&tree);
    box->SetCurSelBySortedItemNumber(0, kDoNotNotifyParent);
    CPoint at(box->GetScreenRect().left + 20, box->GetScreenRect().top + 4);
    bool alsoPress = false;
    EXPECT_TRUE(box->MouseDoubleClick(kMouseButtonLeft, &at, &alsoPress));
    EXPECT_EQ(Lines(box).substr(0, 6), "+f| a0");
    // Code 0 is activation. No code 1 comes with it, because the selection did not change.
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({0}));
    EXPECT_TRUE(box->MouseDoubleClick(kMouseButtonLeft, &at, &alsoPress));
    EXPECT_EQ(Lines(box).substr(0, 4), ">f|q");
    // The right button returns false and leaves the folder alone.
    EXPECT_FALSE(box->MouseDoubleClick(kMouseButtonRight, &at, &alsoPress));
}

// Two presses within the double-click time whose first went elsewhere select
// the line the second lands on and activate nothing; two on one line still
// activate it.
TEST_F(ListBoxControl, ADoubleClickActivatesOnlyTheLineBothPressesLandedOn) {
    CTestList list(Numbered("item", 10));
    CJListBox* box = NewFlat(&list, CJListBox::kKeepSourceOrder, 6);
    const int unit = int(Font()->GetHeightWithoutDecenders() / 5);
    const int x = box->GetScreenRect().left + 10;
    auto lineY = [&](int line) { return box->GetScreenRect().top + unit + line * box->GetItemHeight() + 2; };
    // A press and release a frame apart, right after whatever came before.
    auto quickClick = [&](int atX, int atY) {
        Press(kMouseButtonLeft, atX, atY);
        Tick();
        Release(kMouseButtonLeft, atX, atY);
        Tick();
    };
    box->SetCurSelBySortedItemNumber(0, kDoNotNotifyParent);
    // The first press outside the list (on the dialog beside it), the second on line 3 at once.
    Wait(400);
    quickClick(box->GetScreenRect().right + 20, lineY(3));
    quickClick(x, lineY(3));
    EXPECT_EQ(box->GetSelectedLine(), 3u) << "the second press selects its line";
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1})) << "and activates nothing";
    // A press on line 5 and at once another on line 1: line 1 is selected, nothing activated.
    Wait(400);
    quickClick(x, lineY(5));
    quickClick(x, lineY(1));
    EXPECT_EQ(box->GetSelectedLine(), 1u);
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1, 1}));
    // Both presses on line 4: selected by the first, activated by the second.
    Wait(400);
    quickClick(x, lineY(4));
    quickClick(x, lineY(4));
    EXPECT_EQ(box->GetSelectedLine(), 4u);
    EXPECT_EQ(m_pCodes->m_Codes, std::vector<int>({1, 1, 1, 1, 0}));
}

TEST_F(ListBoxControl, AOneLineListIgnoresClicksAndTheWheelStepsItsSelection) {
    CTestList list({"a", "b", "c"});
    CJListBox* box = NewFlat(&list, CJListBox::kKeepSourceOrder, 1);
    box->SetCurSelBySortedItemNumber(1, kDoNotNotifyParent);
    // With a single line, a click leaves the selection where it is.
    Click(kMouseButtonLeft, box->GetScreenRect().left + 5, box->GetScreenRect().top + 5);
    EXPECT_EQ(box->GetSelectedLine(), 1u);
    CPoint at(box->GetScreenRect().left + 5, box->GetScreenRect().top + 5);
    // A negative wheel step moves to the next item, and a positive one to the previous.
    EXPECT_TRUE(box->MouseWheelMoved(-1, &at));
    EXPECT_EQ(Selected(box), "c");
    EXPECT_TRUE(box->MouseWheelMoved(1, &at));
    EXPECT_EQ(Selected(box), "b");
}

// ---- Scrolling -------------------------------------------------------------------------------------

TEST_F(ListBoxControl, MoveTowardsJumpsWithinAStepAndThenGlides) {
    // Each case calls MoveTowards(current, target, 4, 18). Farther than 18 it jumps to 18 short of
    // the target: 0 to 100 gives 82. Within 18 it moves 4 and stops at the target: 0 to 18 gives
    // 4, 0 to 3 gives 3, and 96 to 100 gives 100.
    struct Case {
        int current, target, expected;
    } const cases[] = {
        {0, 100, 82}, {0, 18, 4}, {0, 5, 4}, {0, 4, 4}, {0, 3, 3}, {82, 100, 86}, {96, 100, 100},
        {100, 0, 18}, {18, 0, 14}, {4, 0, 0}, {50, 50, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MoveTowards(c.current, c.target, 4, 18), c.expected) << c.current << " -> " << c.target;
}

TEST_F(ListBoxControl, TheWheelSetsATargetAndEachDrawnFrameMovesTowardsIt) {
    CTestList list(Numbered("item", 40));
    CJListBox* box = NewFlat(&list, CJListBox::kKeepSourceOrder, 5);
    const int height = box->GetItemHeight();
    CPoint at(box->GetScreenRect().left + 5, box->GetScreenRect().top + 5);
    // Three wheel steps down set the target to three lines. The offset stays at 0 until something
    // is drawn.
    box->MouseWheelMoved(-3, &at);
    EXPECT_EQ(box->GetTargetVScrollOffset(), uint32_t(3 * height));
    EXPECT_EQ(box->GetVScrollOffset(), 0u);
    std::vector<uint32_t> steps;
    for (int frame = 0; frame < 8 && box->GetVScrollOffset() != box->GetTargetVScrollOffset(); ++frame) {
        Draw();
        steps.push_back(box->GetVScrollOffset());
    }
    ASSERT_FALSE(steps.empty());
    // The first frame jumps to one line short of the target, 2 × height. Each later frame moves at
    // most 4 pixels.
    EXPECT_EQ(steps[0], uint32_t(2 * height));                  // within one line at once
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_LE(steps[i] - steps[i - 1], 4u);
    EXPECT_EQ(steps.back(), uint32_t(3 * height));
    // Once scrolling stops, the scroll bar shows the same pixel offset.
    EXPECT_EQ(box->GetScrollBar()->GetValue(), float(3 * height));
    box->MouseWheelMoved(-100, &at);                            // clamped to the last page
    EXPECT_EQ(box->GetTargetVScrollOffset(), box->GetMaxVScrollOffset());
    // 40 lines with 5 visible leave a largest offset of 35 lines.
    EXPECT_EQ(box->GetMaxVScrollOffset(), uint32_t(35 * height));
}

// A window drawn alone onto a plain grey frame: its own pixels, whatever the
// screen holds.
std::vector<unsigned char> DrawnAlone(CJWindow* window) {
    // The frame is the window's size at 32 bits and filled with a flat colour, so pixels the
    // window leaves undrawn are easy to tell apart.
    CFrame target;
    target.Initialize(uint32_t(window->GetWidth()), uint32_t(window->GetHeight()), 32);
    target.Fill(CColor(40, 60, 80, 255));
    // Gives the frame the window's screen position as its offset, so the window's drawing in
    // screen coordinates lands in this frame. The offset is zeroed again before FrameToRGBA reads
    // it.
    target.SetUpperLeftOffset(window->GetScreenRect().left, window->GetScreenRect().top);
    COffsetClippedProxyFrame surface(&target);
    window->SetupOffsetAndClipForDrawingThisWindow(&surface);
    window->Draw(&surface);
    target.SetUpperLeftOffset(0, 0);
    return FrameToRGBA(&target);
}

// Scrolling a line a frame (the smooth scroll's steps between) draws at each
// offset what a list made at that offset draws: lines, scroll bar and all.
TEST_F(ListBoxControl, AListScrolledFrameByFrameDrawsWhatAFreshListDrawsThere) {
    // 300 lines with 8 visible leave room for many scroll steps.
    CTestList list(Numbered("Wide jig item ", 300));
    CJListBox* scrolled = NewFlat(&list, CJListBox::kKeepSourceOrder, 8);
    const long line = scrolled->GetItemHeight();
    // One drawing before the loop, so none of the compared pictures is the box's first drawing.
    DrawnAlone(scrolled);
    std::set<uint32_t> offsets;
    for (int frame = 0; frame < 14; ++frame) {
        // Every third frame raises the target: by one line at first, then by five. The two frames
        // between let the smooth scroll take steps that fall between whole lines.
        if (frame % 3 == 0)
            scrolled->SetDesiredVScrollOffsetPixels(long(scrolled->GetTargetVScrollOffset()) + (frame ? 5 : 1) * line);
        const uint32_t offset = scrolled->GetVScrollOffset();
        offsets.insert(offset);
        SCOPED_TRACE(offset);
        const std::vector<unsigned char> picture = DrawnAlone(scrolled);   // then a step towards the target
        CJListBox* fresh = NewFlat(&list, CJListBox::kKeepSourceOrder, 8);
        // SetVScrollOffsetPixels places the fresh box at the offset at once, with no gliding, so
        // both boxes draw at the same offset.
        fresh->SetVScrollOffsetPixels(offset);
        EXPECT_TRUE(DrawnAlone(fresh) == picture);
        fresh->Destroy();
        // Makes the scrolled box the dialog's active child again before it is drawn next.
        m_pDialog->ActivateChild(scrolled);
    }
    EXPECT_GT(offsets.size(), 8u);                      // whole lines and the steps between them
    std::set<uint32_t> colours;
    const std::vector<unsigned char> last = DrawnAlone(scrolled);
    for (size_t i = 0; i + 4 <= last.size(); i += 4)
        colours.insert(uint32_t(last[i]) | uint32_t(last[i + 1]) << 8 | uint32_t(last[i + 2]) << 16);
    EXPECT_GT(colours.size(), 6u);                      // the pictures hold the list's drawing
}

TEST_F(ListBoxControl, SelectingBelowTheViewScrollsItIntoViewAndCenterSelectionCentres) {
    CTestList list(Numbered("item", 40));
    CJListBox* box = NewFlat(&list, CJListBox::kKeepSourceOrder, 5);
    const uint32_t height = uint32_t(box->GetItemHeight());
    box->SetCurSelBySortedItemNumber(9, kDoNotNotifyParent);
    EXPECT_EQ(box->GetTargetVScrollOffset(), 5 * height);
    // Centring sets the offset itself, not only the target: 9 − 2 = 7 lines.
    box->CenterSelection();
    EXPECT_EQ(box->GetVScrollOffset(), 7 * height);
    box->SetCurSelBySortedItemNumber(39, kDoNotNotifyParent);
    // 39 − 2 = 37 lines is past the largest offset, so centring clamps to 40 − 5 = 35.
    box->CenterSelection();
    EXPECT_EQ(box->GetVScrollOffset(), 35 * height);
    box->SetCurSelBySortedItemNumber(2, kDoNotNotifyParent);
    // A line above the view is brought to the top.
    EXPECT_EQ(box->GetTargetVScrollOffset(), 2 * height);
    box->SelectLastItem();
    EXPECT_EQ(Selected(box), "item39");
    EXPECT_EQ(box->GetVScrollOffset(), 35 * height);
}

TEST_F(ListBoxControl, HeightInItemsAddsTheScrollBarInsideTheSameOuterWidth) {
    CTestList list(Numbered("item", 12));
    CJListBox* box = new CJListBox(m_pDialog, &list, nullptr, 100, CJListBox::kKeepSourceOrder);
    Place(box, 20, 20);
    const int width = box->GetWidth();
    const int border = box->GetTopBoarderHeight();
    box->SetHeightInItems(5);
    // The height is five items plus the top border twice.
    EXPECT_EQ(box->GetHeight(), 5 * box->GetItemHeight() + 2 * border);
    EXPECT_EQ(box->GetVisibleLines(), 5u);
    ASSERT_NE(box->GetScrollBar(), nullptr);
    EXPECT_EQ(box->GetWidth(), width);
    // The bar sits inside the box's existing width, with its right edge on the box's right edge
    // and its height equal to the box's height.
    EXPECT_EQ(box->GetScrollBar()->GetPos().right, box->GetWidth());
    EXPECT_EQ(box->GetScrollBar()->GetHeight(), box->GetHeight());
    // 12 lines with 5 visible give a largest value of 7 lines in pixels.
    EXPECT_EQ(box->GetScrollBar()->GetMaxValue(), float(7 * box->GetItemHeight()));
    box->SetHeightInItems(12);                                  // everything fits: the bar goes
    EXPECT_EQ(box->GetScrollBar(), nullptr);
    // An external bar is never removed.
    CJScrollBar* external = new CJScrollBar(m_pDialog, CJScrollBar::kVertical);
    m_pDialog->AddChild(external);
    // Passing true with an outside bar makes it the box's bar. SetHeightInItems keeps it even when
    // everything fits, and it stays a child of the dialog.
    box->SetScrollBar(external, true);
    box->SetHeightInItems(3);
    EXPECT_EQ(box->GetScrollBar(), external);
    box->SetHeightInItems(12);
    EXPECT_EQ(box->GetScrollBar(), external);
    EXPECT_EQ(external->GetParent(), m_pDialog);
}

TEST_F(ListBoxControl, EditingGoesThroughTheSourceList) {
    CTestList list({"b", "a"});
    CJListBox* box = NewFlat(&list, CJListBox::kSorted);
    // Add goes into the source list, and the sorted view shows it in its place.
    box->Add("c");
    EXPECT_EQ(Lines(box), "a|b|c|");
    // Remove takes a source item number: item 0 is "b", which leaves a and c.
    box->Remove(0);
    EXPECT_EQ(Lines(box), "a|c|");
    // Swap swaps source items, so the source order changes.
    box->Swap(0, 1);
    EXPECT_EQ(list.m_Texts, std::vector<std::string>({"c", "a"}));
    box->RemoveAll();
    EXPECT_EQ(box->GetNumLines(), 0u);
}

// ---- Dimming and tool tips -------------------------------------------------------------------------

// Writes down the text opacity each line is printed with.
class COpacityList : public CJListBox {
public:
    // Builds a box over items with no filter, a width request of 100 and source order.
    COpacityList(const CJWindow* parent, CVirtualArray* items) : CJListBox(parent, items, nullptr, 100, kKeepSourceOrder) {}
    // Records the opacity BlitTrans holds when each line's text is printed, then prints as usual.
    void PrintText(COffsetClippedProxyFrame* frame, int x, int y, const CJString& text) override {
        m_Opacities.push_back(BlitTrans.GetOpacity());
        CJListBox::PrintText(frame, x, y, text);
    }
    std::vector<float> m_Opacities;
};

TEST_F(ListBoxControl, ADisabledListKeepsTheLinesAfterAnUnselectableLineDimmed) {
    CTestList list({"a", "b", "c"});
    list.SetSelectable(1, false);
    COpacityList* box = new COpacityList(m_pDialog, &list);
    Place(box, 20, 20);
    box->SetHeightInItems(3);
    Draw();
    EXPECT_EQ(box->m_Opacities, std::vector<float>({1.0f, 0.5f, 1.0f}));
    box->m_Opacities.clear();
    box->SetEnabled(false);
    Draw();
    EXPECT_EQ(box->m_Opacities, std::vector<float>({0.4f, 0.5f, 0.4f}));
    // After drawing, all three blitters are back at full opacity, so later drawing is not dimmed.
    EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
    EXPECT_EQ(BlitNormal.GetOpacity(), 1.0f);
    EXPECT_EQ(BlackBiasBlit.GetOpacity(), 1.0f);
}

TEST_F(ListBoxControl, ACutOffLineShowsItsTextOnTheLineAndASourceTipShowsAtTheMouse) {
    CTestList list({"short", "a rather long line that does not fit in the list at all", "tipped"});
    list.SetTip(2, "From the source");
    CJListBox* box = new CJListBox(m_pDialog, &list, nullptr, 30, CJListBox::kKeepSourceOrder);
    Place(box, 20, 20);
    box->SetHeightInItems(3);
    const int unit = int(Font()->GetHeightWithoutDecenders() / 5);
    auto hover = [&](int line) {
        // Each hover waits 50 ms and then moves 3 pixels into the line. The tick lets the screen
        // update its tool tip text.
        Wait(50);
        MoveTo(box->GetScreenRect().left + 8, box->GetScreenRect().top + unit + line * box->GetItemHeight() + 3);
        Tick();
        return std::string(Screen()->GetToolTipText().GetCharPtr());
    };
    EXPECT_EQ(hover(1), "a rather long line that does not fit in the list at all");
    EXPECT_EQ(hover(0), "");
    EXPECT_EQ(hover(2), "From the source");
}

// ---- Pictures --------------------------------------------------------------------------------------

TEST_F(ListBoxControl, LooksUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    // The frame lists are set to the UI textures before the frame window is made under the theme.
    CJWindow::SetFrameLists(&DefaultFrameList, CJWindow::s_pFrameListWithUITextures);
    m_pDialog->SetSkinTheme(theme);
    CJFrameWindow* window = new CJFrameWindow(m_pDialog, CJString("Lists"));
    window->SetPosAndSize(0, 0, 420, 200);
    m_pDialog->AddChild(window, kWinPosKeep, nullptr, kNoCoordinate, kNoCoordinate, kPlaceNoGrow);
    m_pDialog->ActivateChild(window);
    window->SetActiveFlag(true);

    std::vector<std::string> texts = {"art/balls/red", "art/balls/blue", "art/bricks/gold", "art/bricks/steel",
                                      "sounds/pop", "sounds/crash", "readme", "a very long name that is cut off"};
    for (const std::string& text : Numbered("pad/p", 8))
        texts.push_back(text);
    CTestList list(texts);
    // Item 6, "readme", cannot be selected, so it is drawn dimmed in the picture.
    list.SetSelectable(6, false);
    CTestTree tree(&list);
    CJListBox* focused = new CJListBox(window, &tree, nullptr, 60, CJListBox::kSorted);
    window->AddChild(focused, kWinPosClientOffset, nullptr, 10, 10, kPlacePixels | kPlaceNoGrow);
    focused->SetHeightInItems(8);
    // Selecting source item 0, art/balls/red, opens the folders above it before the picture is
    // taken.
    focused->SetCurSel(0, kDoNotNotifyParent);                  // art/balls/red: opens its folders
    window->ActivateChild(focused);
    CTestList flat({"alpha", "beta", "gamma", "delta"});
    flat.SetSelectable(2, false);
    CJListBox* disabled = new CJListBox(window, &flat, nullptr, 50, CJListBox::kKeepSourceOrder);
    window->AddChild(disabled, kWinPosClientOffset, nullptr, 250, 10, kPlacePixels | kPlaceNoGrow);
    disabled->SetHeightInItems(4);
    disabled->SetCurSelBySortedItemNumber(1, kDoNotNotifyParent);
    // The second box is flat, has beta selected and gamma unselectable, and is then disabled. It
    // shows the disabled look beside the focused tree.
    disabled->SetEnabled(false);
    CJWindow::ShowFocusRect = true;
    // The tool tip of the cut-off line.
    Tick();
    // Source item 7 is the long name. GetItemPos gives its line's position within the box, which
    // the mouse then hovers over.
    const uint32_t cut = focused->GetOriginalItemsSortedPosition(7);
    ASSERT_NE(cut, CJListBox::kNoLine);
    CPoint at;
    focused->GetItemPos(cut, &at);
    MoveTo(focused->GetScreenRect().left + 40, focused->GetScreenRect().top + at.y + 3);
    Tick();
    ASSERT_STREQ(Screen()->GetToolTipText().GetCharPtr(), "a very long name that is cut off");
    Draw();
    // An empty string from CompareWithGolden means the cut region matched the stored picture.
    EXPECT_EQ(CompareWithGolden(Cut(100, 100, 420, 200), "tests/windows/golden/listbox_brixelon.png"), "");
}

} // namespace
