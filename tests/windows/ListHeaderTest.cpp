// The list header: columns laid out by their widths, dividers dragged never
// below 4 pixels, a fixed width filled exactly with the last column taking
// the rest, proportions kept when scaled, title presses choosing or reversing
// the sort column only when released on the title, its commands, the saved
// widths and its picture.

#include "windows/ListHeader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/Settings.h"
#include "framework/Command.h"
#include "images/Frame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/ListFixtures.h"

namespace {

// Counts each run into the caller's integer, which must outlive the command.
class CCountCommand : public CCommand {
public:
    explicit CCountCommand(int* count) : m_pCount(count) {}
    void Execute() override { ++*m_pCount; }
    int* m_pCount;
};

class ListHeaderControl : public ListFixture {
protected:
    // The width of 300 is set before the columns are added; titles run "Col0", "Col1" and so on,
    // and a fixed width is applied only when nonzero.
    CJHeader* NewHeader(std::vector<int> widths, unsigned fixed = 0) {
        CJHeader* header = new CJHeader(m_pDialog);
        header->SetWidth(300);
        for (size_t i = 0; i < widths.size(); ++i) {
            const CJString title(("Col" + std::to_string(i)).c_str());
            header->AddColumn(&title, unsigned(widths[i]), nullptr, kJustifyLeft, kColumnText, kSortAscending);
        }
        if (fixed)
            header->SetFixedWidth(fixed);
        return Place(header, 10, 10);
    }
    // Each column reads as "x+width "; widths {50, 70, 30} give "0+50 50+70 120+30 ".
    static std::string Widths(const CJHeader* header) {
        std::string text;
        for (uint32_t i = 0; i < header->GetNumColumns(); ++i)
            text += std::to_string(header->GetColumnX(i)) + "+" + std::to_string(header->GetColumnWidth(i)) + " ";
        return text;
    }
    // A drag of the left button from header x to header x + dx, in one move.
    void Drag(CJHeader* header, int x, int dx, int endY = 5) {
        // Header coordinates are turned into screen ones from the header's screen rectangle.
        const int left = header->GetScreenRect().left, top = header->GetScreenRect().top;
        // The wait sets this press apart in time from the release of any earlier drag.
        Wait(400);
        Press(kMouseButtonLeft, left + x, top + 5);
        Tick();
        MoveTo(left + x + dx, top + endY);
        Tick();
        Release(kMouseButtonLeft, left + x + dx, top + endY);
        Tick();
    }
};

TEST_F(ListHeaderControl, ColumnsFollowOneAnotherAndReadBackBeyondTheLast) {
    CJHeader* header = NewHeader({50, 70, 30});
    EXPECT_EQ(Widths(header), "0+50 50+70 120+30 ");
    // Index 3 is past the last of three columns and reads as width 0, not numeric, and ascending.
    EXPECT_EQ(header->GetColumnWidth(3), 0);
    EXPECT_FALSE(header->GetColumnIsNumeric(3));
    EXPECT_EQ(header->GetColumnSortOrder(9), kSortAscending);
    header->SetColumnSortOrder(9, kSortDescending);             // ignored
    EXPECT_EQ(header->GetTitleJ().Compare("~CJHeader"), 0);
    // The header is one pixel taller than the font.
    EXPECT_EQ(header->GetHeight(), int(Font()->GetHeight()) + 1);
    const CPoint onEnd(49, 3), beyond(151, 3);
    // Column 0 covers x 0 to 49, and 151 lies past the total width of 150.
    EXPECT_EQ(header->GetColumnUnderMouse(&onEnd), 0);
    EXPECT_EQ(header->GetColumnUnderMouse(&beyond), -1);
    const CPoint nearDivider(51, 3), farFromIt(45, 3);
    // x 51 is one pixel past the divider at 50, close enough to pick column 0; x 45 is too far.
    EXPECT_EQ(header->GetColumnNearMouse(&nearDivider), 0);
    EXPECT_EQ(header->GetColumnNearMouse(&farFromIt), -1);
}

// The press at 49 sits on column 0's divider, so dx changes only column 0 and the later columns
// shift with it.
TEST_F(ListHeaderControl, DraggingADividerResizesItsColumnNeverBelowFourPixels) {
    struct Case {
        int dx;
        const char* widths;
    } const cases[] = {
        {20, "0+70 70+70 140+30 "},
        {-30, "0+20 20+70 90+30 "},
        {-46, "0+4 4+70 74+30 "},
        {-100, "0+4 4+70 74+30 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        // A fresh header per case, so each drag starts from widths {50, 70, 30}.
        CJHeader* header = NewHeader({50, 70, 30});
        int resized = 0;
        header->SetCommandToExecuteWhenColumnResized(new CCountCommand(&resized));
        // Cleared so the check below sees only notices from this drag.
        m_pCodes->m_Notices.clear();
        Drag(header, 49, c.dx);
        EXPECT_EQ(Widths(header), c.widths);
        // At least one run, not exactly one: the count per drag is left open.
        EXPECT_GE(resized, 1);
        EXPECT_EQ(header->GetSortColumn(), 0u);                 // a divider drag is no title press
        EXPECT_FALSE(m_pCodes->m_Notices.empty());
        header->Destroy();
    }
}

TEST_F(ListHeaderControl, AFixedWidthIsFilledByTheLastColumnWhichKeepsFourPixels) {
    struct Case {
        unsigned column;
        int width;
        const char* widths;
    } const cases[] = {
        {0, 60, "0+60 60+70 130+70 "},
        {1, 500, "0+50 50+146 196+4 "},
        {0, 1, "0+4 4+70 74+126 "},
        {2, 10, "0+50 50+70 120+80 "},                          // the last column always reaches the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.column) + " " + std::to_string(c.width));
        CJHeader* header = NewHeader({50, 70, 30}, 200);
        // Columns of 150 in a fixed 200 stretch the last column to 200 - 120 = 80.
        EXPECT_EQ(header->GetColumnWidth(2), 80);
        // Traced from the cases: column 1 set to 500 leaves the last column at 4, so column 1 gets
        // 200 - 50 - 4 = 146; column 0 set to 1 is raised to 4, and the last column takes 200 - 74
        // = 126.
        header->SetColumnWidth(c.column, c.width, true);
        EXPECT_EQ(Widths(header), c.widths);
        header->Destroy();
    }
}

TEST_F(ListHeaderControl, ScalingAFixedWidthKeepsTheProportions) {
    CJHeader* header = new CJHeader(m_pDialog);
    header->SetWidth(200);
    const CJString a("A"), b("B");
    header->AddColumn(&a, 50, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    header->AddColumn(&b, 150, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    Place(header, 10, 10);
    // Doubling 200 to 400 doubles 50 and 150 to 100 and 300.
    header->ScaleFixedWidth(400);
    EXPECT_EQ(Widths(header), "0+100 100+300 ");
    EXPECT_EQ(header->GetWidth(), 400);
    // Column 0 at 200 of 400 leaves 200 for the last column; halving to 200 then gives 100 and
    // 100.
    header->SetColumnWidth(0, 200, true);                       // the user's change becomes the proportion
    header->ScaleFixedWidth(200);
    EXPECT_EQ(Widths(header), "0+100 100+100 ");
}

// Column 0 starts as the sort column, and column 1 is set to descending so that its own order can
// be seen kept.
TEST_F(ListHeaderControl, ATitlePressChoosesTheSortColumnAndAgainReversesIt) {
    CJHeader* header = NewHeader({50, 70, 30});
    int pressed = 0;
    header->SetCommandToExecuteWhenColumnPressed(new CCountCommand(&pressed));
    header->SetColumnSortOrder(1, kSortDescending);
    struct Step {
        int x, dx, endY;
        unsigned sortColumn;
        CColumnSortOrder order0, order1;
        int pressed;
    } const steps[] = {
        {20, 5, 5, 0, kSortDescending, kSortDescending, 1},    // the sort column pressed: reversed
        {20, 0, 5, 0, kSortAscending, kSortDescending, 2},     // and back
        {80, 0, 5, 1, kSortAscending, kSortDescending, 3},     // another column keeps its own order
        {20, 40, 5, 1, kSortAscending, kSortDescending, 3},    // released on another title: nothing
        {80, 200, 5, 1, kSortAscending, kSortDescending, 3},   // released beyond the titles: nothing
    };
    // Column 0 covers x 0 to 49 and column 1 covers 50 to 119; a press counts only when it is
    // released over the title it started on.
    for (const Step& step : steps) {
        SCOPED_TRACE(std::to_string(step.x) + " " + std::to_string(step.dx));
        Drag(header, step.x, step.dx, step.endY);
        EXPECT_EQ(header->GetSortColumn(), step.sortColumn);
        EXPECT_EQ(header->GetColumnSortOrder(0), step.order0);
        EXPECT_EQ(header->GetColumnSortOrder(1), step.order1);
        EXPECT_EQ(pressed, step.pressed);
        // Each release leaves no column pressed.
        EXPECT_EQ(header->GetPressedColumn(), -1);
    }
    // Exactly three recorded notice codes are 0, matching the three presses counted.
    EXPECT_EQ(std::count(m_pCodes->m_Codes.begin(), m_pCodes->m_Codes.end(), 0), 3);
    // With fixed columns, even a press and release on the same title runs nothing.
    header->SetFixedColumns(true);                              // fixed: no presses at all
    Drag(header, 20, 0);
    EXPECT_EQ(pressed, 3);
}

TEST_F(ListHeaderControl, WidthsAreSavedUnderTheParentsPositionSection) {
    const char* const saved = CJWindow::INIFileName;
    const std::string file = testing::TempDir() + "lists_header.ini";
    std::remove(file.c_str());
    // INIFileName points into file, so it must be restored before file goes out of scope.
    CJWindow::INIFileName = file.c_str();
    // LoadPosition names the section the header's widths are saved under.
    m_pDialog->LoadPosition("Browser", false);
    ASSERT_STREQ(m_pDialog->GetPositionSection().GetCharPtr(), "Browser");
    CJHeader* header = NewHeader({50, 70});
    header->SetColumnWidth(1, 90, true);
    header->SaveColumnWidths();
    // Keys are the column title followed by " Column Width".
    EXPECT_EQ(ReadINIInt(file.c_str(), "Browser", "Col1 Column Width", -1), 90);
    EXPECT_EQ(ReadINIInt(file.c_str(), "Browser", "Col0 Column Width", -1), 50);
    CJHeader* other = NewHeader({10, 20, 33});
    // Col0 and Col1 are read back as 50 and 90, while Col2's 33 stays.
    other->LoadColumnWidths();                                  // "Col2" has no entry: kept
    EXPECT_EQ(Widths(other), "0+50 50+90 140+33 ");
    // Puts the dialog back at the position and size the fixture gave it.
    m_pDialog->SetPosAndSize(100, 100, 500, 300);
    CJWindow::INIFileName = saved;
    std::remove(file.c_str());
}

TEST_F(ListHeaderControl, AMissingColumnImageChangesNothing) {
    CJHeader* header = NewHeader({50, 70});
    Tick();
    Draw();
    // A 32-bit copy of the frame before any image is set, for comparing pixels.
    CFrame before;
    before.Initialize(Frame()->GetWidth(), Frame()->GetHeight(), 32);
    before.Blit(Frame(), 0, 0, &BlitNormal);
    // Both an existing column and one past the end must leave columns, widths and pixels
    // unchanged.
    for (uint32_t column : {0u, 4u}) {                          // 4: beyond the last column
        SCOPED_TRACE(column);
        header->SetColumnImage(column, "No Such Picture", "Frames");
        EXPECT_EQ(header->GetColumnImage(0), nullptr);
        EXPECT_EQ(header->GetColumnImage(1), nullptr);
        EXPECT_EQ(header->GetNumColumns(), 2u);
        EXPECT_EQ(Widths(header), "0+50 50+70 ");
        Tick();
        Draw();
        // An empty string from CompareFrames means the frames match.
        EXPECT_EQ(CompareFrames(&before, Frame()), "") << "the header looks as it did";
    }
}

// A right-justified title keeps the text margin clear before its column's
// divider, as a left-justified one keeps it after the divider before it: the
// title's ink is found by drawing the header with and without it.
TEST_F(ListHeaderControl, ARightJustifiedTitleKeepsTheMarginBeforeItsDivider) {
    CJHeader* header = new CJHeader(m_pDialog);
    header->SetWidth(300);
    const CJString name("Name"), rounds("Rounds"), blank("");
    header->AddColumn(&name, 100, nullptr, kJustifyLeft, kColumnText, kSortAscending);
    header->AddColumn(&rounds, 80, nullptr, kJustifyRight, kColumnNumeric, kSortDescending);
    Place(header, 10, 10);
    Tick();
    const CRect at = header->GetScreenRect();
    Draw();
    CFrame titled;
    const CRect whole(0, 0, at.Width(), at.Height());
    // titled is initialized from the cut to keep its own copy of the titled picture; untitled
    // below is used as Cut returns it.
    titled.Initialize(Cut(at.left, at.top, at.Width(), at.Height()), &whole);
    header->SetColumnName(1, blank);
    Draw();
    CFrame* untitled = Cut(at.left, at.top, at.Width(), at.Height());
    int rightmost = -1;
    // Only column 1's pixels are scanned, x 100 to 179.
    for (int32_t y = 0; y < at.Height(); ++y)
        for (int32_t x = 100; x < 180; ++x) {
            // Four bytes per pixel; the Y table gives each row's start in pixels.
            const uint8_t* a = titled.GetBuffer() + (size_t(titled.GetYTable()[y]) + size_t(x)) * 4;
            const uint8_t* b = untitled->GetBuffer() + (size_t(untitled->GetYTable()[y]) + size_t(x)) * 4;
            // Only the first three bytes are compared, so alpha differences do not count as ink.
            if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2])
                rightmost = std::max(rightmost, int(x));
        }
    ASSERT_GE(rightmost, 100) << "the title is drawn";
    // The divider is column 1's last pixel, 100 + 80 - 1 = 179.
    const int divider = 100 + 80 - 1;
    // The gap from the last ink to the pixel before the divider must be at least the text margin;
    // with a margin of 4, ink may reach x 174 at most.
    EXPECT_GE(divider - 1 - rightmost, header->GetTextMargin()) << "the title's last ink is at " << rightmost;
}

} // namespace
