// Labels, static boxes and the resize grip: a label grows for a longer line
// and never shrinks, wraps within a maximum width, sizes to several lines,
// resizes with its font, hands its hot key to the control after it, shows
// its cut-off text exactly over itself with its own tip on a further line;
// a static box fills its parent where not fixed and becomes a separator line
// when one pixel thin; the grip's cursors and a drag that grows its frame.

#include "windows/Static.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "framework/Sequence.h"
#include "tests/windows/ButtonFixture.h"
#include "windows/Edit.h"
#include "windows/FrameWindow.h"
#include "windows/Resize.h"

namespace {

// Fixture for the label, static box and grip tests; it adds a margin, line and pixel helper to
// ButtonFixture, which supplies the board, placing, mouse, ticking and drawing the tests use.
class Statics : public ButtonFixture {
protected:
    // The gap a window keeps between its edge and its text; every size check below adds it on both
    // sides.
    int S(const CJWindow* w) const   { return w->GetSpaceAroundText(); }
    // Height of one line in the fixture's font; a single-line label is expected to be this plus
    // twice the margin plus 2 pixels high.
    int Line()                       { return Font()->GetHeightBetweenBottomAndTopLine(); }
    // Reads back one drawn pixel, so the drawing tests compare colours directly instead of a whole
    // picture.
    CColor PixelAt(int x, int y) {
        CColor c;
        Frame()->PPoint(x, y, &c);
        return c;
    }
};

TEST_F(Statics, ASingleLineLabelGrowsForALongerTextAndNeverShrinks) {
    CJStatic* label = Put(new CJStatic(m_pBoard), 10, 10);
    const int s = S(label);
    // A label made without text is sized as if it read "XXX", so a new empty label is not zero
    // wide.
    EXPECT_EQ(label->GetWidth(), int(Font()->GetWidth("XXX")) + 2 * s);
    EXPECT_EQ(label->GetHeight(), Line() + 2 * s + 2);
    struct Step {
        const char* text;
        const char* widest;     // the text the width is measured from
    } const steps[] = {
        {"Short", "Short"}, {"A rather longer text", "A rather longer text"}, {"Tiny", "A rather longer text"},
        {"", "A rather longer text"}, {"&Hot key label that is longer still", "Hot key label that is longer still"},
    };
    // The steps run in order, and each expected width depends on the ones before: "Tiny" and ""
    // keep the width of "A rather longer text" because the label never shrinks, and the ampersand
    // of the last title is not measured.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.text);
        label->SetTitleASCII(step.text);
        EXPECT_EQ(label->GetWidth(), int(Font()->GetWidth(step.widest)) + 2 * s);
        EXPECT_EQ(label->GetHeight(), Line() + 2 * s + 2);
        // None of these titles holds a line break, so the label stays single-line however wide it
        // grows.
        EXPECT_FALSE(label->IsMultiLine());
    }
    // Without resizing: the text only.
    label->SetTitleWithoutResizing(CJString("An even longer text than every one before it"));
    // The wider text is stored but the width stays that of the last title set with resizing.
    EXPECT_EQ(label->GetWidth(), int(Font()->GetWidth("Hot key label that is longer still")) + 2 * s);
    // This call returns 0 and leaves the stored title as it was, as the next check shows.
    EXPECT_EQ(label->SetTitleWithoutResizing("ignored"), 0);
    EXPECT_EQ(std::string(label->GetTitleASCII()), "An even longer text than every one before it");
}

// The font wraps at the maximum width less twice the margin less 2; with a margin of 3, a maximum
// of 200 wraps at 192.
TEST_F(Statics, AMaximumWidthWrapsTheTextWithinItLessTheMargins) {
    const char* text = "A label with a maximum width wraps its words onto as many lines as they need, "
                       "never wider than the width it was given.";
    CJStatic* label = Put(new CJStatic(m_pBoard, text), 10, 10);
    const int s = S(label);
    // The maximum shrinks and then grows again, so the label must also widen after a narrower
    // limit.
    for (unsigned maxWidth : {200u, 120u, 320u}) {
        SCOPED_TRACE(maxWidth);
        label->SetMaxSize(maxWidth, CJStatic::kNoLimit);
        const unsigned wrap = maxWidth - 2 * unsigned(s) - 2;
        const int widest = int(Font()->GetMaxWidthMultiLineWrappedWithMargins(text, wrap, s, kJustifyLeft, 0, 0,
                                                                               kJustifyLeft, 0, 0));
        const int height = Font()->GetHeightMultiLineWrappedWithMargins(text, wrap, s, kJustifyLeft, 0, 0,
                                                                         kJustifyLeft, 0, 0);
        EXPECT_EQ(label->GetWidth(), widest + 2 * s + 2);
        // The wrapped label must fit within the maximum yet fill more than two thirds of it, so
        // the words are not wrapped far earlier than needed.
        EXPECT_LE(label->GetWidth(), int(maxWidth));
        EXPECT_GT(label->GetWidth(), int(maxWidth) * 2 / 3);
        EXPECT_EQ(label->GetHeight(), height + 2 * s + 2);
        EXPECT_GT(label->GetHeight(), 2 * Line());  // more than one line
    }
    // A maximum height cuts the height only.
    label->SetMaxSize(200, 20);
    // A maximum height of 20 cuts the height to 20 though the wrapped text needs more, and the
    // width limit set with it is kept.
    EXPECT_EQ(label->GetHeight(), 20);
    EXPECT_EQ(label->GetMaxWidth(), 200u);
}

TEST_F(Statics, ALineBreakSizesTheLabelToItsWidestLineAndAllLines) {
    const char* text = "First\nThe second line is the widest\nThird";
    CJStatic* label = Put(new CJStatic(m_pBoard, CJString(text)), 10, 10);
    const int s = S(label);
    // The line spacing is twice a fifth of the height without descenders, in integer steps; a
    // height of 12 gives 2 * 2 = 4.
    const int spacing = 2 * int(Font()->GetHeightWithoutDecenders() / 5);
    EXPECT_TRUE(label->IsMultiLine());
    // A multi-line label is as wide as its widest line plus twice the margin plus 2, two pixels
    // more than the single-line width checked in the first test.
    EXPECT_EQ(label->GetWidth(), int(Font()->GetWidth("The second line is the widest")) + 2 * s + 2);
    EXPECT_EQ(label->GetHeight(), Font()->GetHeightMultiLine(text, spacing) + 2 * s + 2);
    // A title without a break turns the label back into a single-line one.
    label->SetTitleASCII("One line");
    EXPECT_FALSE(label->IsMultiLine());
}

// The lines are printed at the pitch the label is sized for: the last line
// ends at the label's bottom margin, and a line's descenders keep clear of
// the next line's capitals.
TEST_F(Statics, SeveralLinesArePrintedAtThePitchTheLabelIsSizedFor) {
    // Each line is "Ag" so it has both a capital and a descender, and its inked rows span the
    // whole line.
    const char* text = "Ag\nAg\nAg";
    CJStatic* label = Put(new CJStatic(m_pBoard, CJString(text)), 10, 10);
    const int spacing = 2 * int(Font()->GetHeightWithoutDecenders() / 5);
    Draw();
    // The label's top-left pixel is taken as the background; a row counts as inked if any pixel in
    // it differs from it in red or blue.
    const CColor back = PixelAt(label->GetScreenRect().left, label->GetScreenRect().top);
    const CRect& r = label->GetScreenRect();
    std::vector<bool> inked;
    for (int y = r.top; y < r.bottom; ++y) {
        bool ink = false;
        for (int x = r.left; x < r.right && !ink; ++x)
            ink = PixelAt(x, y).GetRed() != back.GetRed() || PixelAt(x, y).GetBlue() != back.GetBlue();
        inked.push_back(ink);
    }
    // Runs of inked rows: one per line, with clear rows between them.
    std::vector<std::pair<int, int>> runs;
    // Groups consecutive inked rows into runs: an inked row after a clear one, or at the top,
    // starts a new pair, and each further inked row moves that pair's end down.
    for (int i = 0; i < int(inked.size()); ++i)
        if (inked[i] && (i == 0 || !inked[i - 1]))
            runs.push_back({i, i});
        else if (inked[i])
            runs.back().second = i;
    ASSERT_EQ(runs.size(), 3u);
    for (size_t i = 1; i < runs.size(); ++i)
        EXPECT_GE(runs[i].first - runs[i - 1].second - 1, spacing / 2) << "between lines " << i << " and " << i + 1;
    const int pitch = Font()->GetHeightBetweenBottomAndTopLine() + spacing;
    // The tops of the first two lines lie one line height plus the spacing apart; a line of 14 and
    // a spacing of 4 give a pitch of 18.
    EXPECT_EQ(runs[1].first - runs[0].first, pitch);
}

TEST_F(Statics, ANewFontSizesTheLabelAfreshUnlessAskedNotTo) {
    // The larger font is looked up by name in the global font list; the test stops if it is
    // absent.
    CFont* big = FontList.GetObject("Fonts/Large");
    ASSERT_NE(big, nullptr);
    CJStatic* label = Put(new CJStatic(m_pBoard, "Font sized"), 10, 10);
    const int s = S(label);
    label->SetFont(big);
    EXPECT_EQ(label->GetWidth(), int(big->GetWidth("Font sized")) + 2 * s);
    EXPECT_EQ(label->GetHeight(), big->GetHeightBetweenBottomAndTopLine() + 2 * s + 2);
    // Unlike a shorter title, a smaller font does shrink the label.
    label->SetFont(Font());                           // smaller again: it shrinks
    EXPECT_EQ(label->GetWidth(), int(Font()->GetWidth("Font sized")) + 2 * s);
    const int width = label->GetWidth(), height = label->GetHeight();
    // The font is changed but the size measured for the previous font is kept.
    label->SetFontWithoutResizing(big);
    EXPECT_EQ(label->GetFont(), big);
    EXPECT_EQ(label->GetWidth(), width);
    EXPECT_EQ(label->GetHeight(), height);
}

// The ampersand makes 'N' the label's hot key; pressing lower-case 'n' on the screen activates the
// edit placed after the label, though the button was active, and plays no sound.
TEST_F(Statics, ALabelsHotKeyActivatesTheTargetableControlAfterIt) {
    CJStatic* label = Put(new CJStatic(m_pBoard, "&Name:"), 10, 10);
    CJEdit* edit = Put(new CJEdit(m_pBoard, CJString("Ada")), 80, 10);
    CJButton* other = Put(new CJButton(m_pBoard, "Other", nullptr), 10, 60);
    m_pBoard->ActivateChild(other);
    EXPECT_EQ(label->GetHotKey(), 'N');
    EXPECT_TRUE(label->GetWantsHotkey());
    EXPECT_FALSE(edit->IsActive());
    EXPECT_TRUE(Screen()->KeyDown('n'));
    EXPECT_TRUE(edit->IsActive());
    EXPECT_TRUE(m_Sounds.m_Sounds.empty());

    // Who else wants one: not a label before a label that wants one, nor
    // before a button, nor the last child.
    CJStatic* first = Put(new CJStatic(m_pBoard, "First"), 10, 100);
    CJStatic* second = Put(new CJStatic(m_pBoard, "Second"), 60, 100);
    Put(new CJEdit(m_pBoard, CJString("x")), 120, 100);
    // The second label is followed by an edit and so wants a hot key; the first, whose next child
    // is that label, does not, even once the second is made targetable.
    second->SetTargetable(true);
    EXPECT_TRUE(second->GetWantsHotkey());
    EXPECT_FALSE(first->GetWantsHotkey());
    CJStatic* beforeButton = Put(new CJStatic(m_pBoard, "Before"), 10, 140);
    Put(new CJButton(m_pBoard, "After", nullptr), 60, 140);
    EXPECT_FALSE(beforeButton->GetWantsHotkey());
    CJStatic* last = Put(new CJStatic(m_pBoard, "Last"), 10, 180);
    EXPECT_FALSE(last->GetWantsHotkey());
}

// Each case builds a fresh label and narrows it to 60 pixels when it should be cut off; the
// expected tip is the whole text, a line break and the label's own tip, only the own tip when
// nothing is cut, and nothing when there is neither.
TEST_F(Statics, ACutOffLabelShowsItsWholeTextOverItselfWithItsOwnTipOnAFurtherLine) {
    const char* text = "This text is cut off";
    struct Case {
        unsigned    justification;
        bool        cut;
        const char* own;
        unsigned    position;
        const char* tip;
        bool        overText;
    } const cases[] = {
        {kJustifyLeft, true, "", 0, "This text is cut off", true},
        {kJustifyCenter, true, "", 0, "This text is cut off", true},
        {kJustifyRight, true, "", 0, "This text is cut off", true},
        {kJustifyLeft, true, "Own tip", 0, "This text is cut off\nOwn tip", true},
        {kJustifyLeft, false, "Own tip", 0, "Own tip", false},
        {kJustifyRight, false, "Own tip", 1, "Own tip", true},
        {kJustifyLeft, false, "", 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tip) + " / " + std::to_string(c.justification));
        CJStatic* label = Put(new CJStatic(m_pBoard, text), 40, 40);
        label->SetJustification(c.justification);
        if (c.cut)
            label->SetWidth(60);
        // The position value goes to CToolTipPosition; with 1, even an uncut label's own tip is
        // expected over its text.
        label->SetToolTip(CJString(c.own), CJWindow::kToolTipFloating, CJStatic::CToolTipPosition(c.position));
        EXPECT_EQ(label->IsTextCutOff(), c.cut);
        const CPoint at = Middle(label);
        MoveTo(at.x, at.y);
        Tick();
        EXPECT_EQ(std::string(Screen()->GetToolTipText().GetCharPtr()), c.tip);
        CRect tipRect;
        // The tip's place is checked only when a tip shows and is meant to lie over the label's
        // text.
        if (c.tip[0] && c.overText) {
            ASSERT_TRUE(Screen()->GetToolTipBoundingRect(&tipRect));
            const CRect& r = label->GetScreenRect();
            const int s = S(label);
            const int w = int(Font()->GetWidthMultiLine(c.tip));
            // The expected left edge of the tip text follows the justification; right-justified in
            // a label from 40 to 100 with margin 3 and a tip 90 wide, 100 - 3 - 90 - 1 = 6 is
            // raised to the label's left, 40.
            int x = r.left + s;
            if (c.justification == kJustifyCenter)
                x = (r.left + r.right) / 2 - w / 2;
            else if (c.justification == kJustifyRight)
                x = std::max(int(r.left), int(r.right) - s - w - 1);
            EXPECT_EQ(tipRect.left + 1, x);             // the bounding rectangle has a pixel's border
            EXPECT_EQ(tipRect.top + 1, r.top + s + 1);
        }
        // Moving off and closing each label before the next case keeps its tip and window from
        // carrying into the next one.
        MoveTo(5, 5);                                 // off every window: the tip goes
        Tick();
        label->Close();
        Tick();
    }
}

// ---- Static boxes ----------------------------------------------------------------------------------

TEST_F(Statics, AStaticBoxFillsItsParentWhereNotFixedAndKeepsFillingIt) {
    // A width or height of 0 makes the box fill its parent that way, from 1 to one pixel short of
    // the far edge (499 across and 299 down here), while a given size keeps the placed position.
    struct Case {
        int         width, height, x, y;
        CRect       expected;
    } const cases[] = {
        {0, 1, 10, 50, CRect(1, 50, 499, 51)},
        {0, 0, 10, 50, CRect(1, 1, 499, 299)},
        {1, 0, 30, 10, CRect(30, 1, 31, 299)},
        {40, 20, 30, 60, CRect(30, 60, 70, 80)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        CJStaticBox* box = Put(new CJStaticBox(m_pBoard, c.width, c.height), c.x, c.y);
        EXPECT_EQ(box->GetPos(), c.expected);
        // After a move only the fixed directions follow the new position; a filled direction stays
        // filling, so only those offsets are applied.
        box->SetXYPos(5, 7);                          // moved: still filling
        CRect moved = c.expected;
        if (c.width)
            moved.OffsetRect(5 - c.expected.left, 0);
        if (c.height)
            moved.OffsetRect(0, 7 - c.expected.top);
        EXPECT_EQ(box->GetPos(), moved);
        box->Close();
    }
    // Without a parent a 0 by 0 box gets the rectangle 1, 1 to 3, 3.
    CJStaticBox lone(nullptr, 0, 0);                  // no parent yet
    EXPECT_EQ(lone.GetPos(), CRect(1, 1, 3, 3));
}

TEST_F(Statics, AOnePixelBoxIsALineInTheShadowColourAndOthersAreRings) {
    CJStaticBox* line = Put(new CJStaticBox(m_pBoard, 0, 1), 0, 40);
    CJStaticBox* framed = Put(new CJStaticBox(m_pBoard, 60, 40), 100, 100);
    Draw();
    const CColor shadow = line->GetShadowColor();
    const CRect& r = line->GetScreenRect();
    // The line's colour is checked at its left end, 200 pixels in and its last pixel.
    for (int x : {int(r.left), int(r.left) + 200, int(r.right) - 1}) {
        const CColor c = PixelAt(x, r.top);
        EXPECT_EQ(c.GetRed(), shadow.GetRed());
        EXPECT_EQ(c.GetGreen(), shadow.GetGreen());
        EXPECT_EQ(c.GetBlue(), shadow.GetBlue());
    }
    EXPECT_NE(PixelAt(r.right, r.top).GetRed(), shadow.GetRed());   // it ends a pixel short of the edge
    // The ring: darker at the top-left than at the bottom-right.
    const CRect& f = framed->GetScreenRect();
    const CColor inside = PixelAt(f.left + 20, f.top + 20);
    const CColor topLeft = PixelAt(f.left + 20, f.top), bottomRight = PixelAt(f.left + 20, f.bottom - 1);
    // Red plus green is compared with the inside colour: the top edge must be darker and the
    // bottom edge lighter.
    EXPECT_LT(topLeft.GetRed() + topLeft.GetGreen(), inside.GetRed() + inside.GetGreen());
    EXPECT_GT(bottomRight.GetRed() + bottomRight.GetGreen(), inside.GetRed() + inside.GetGreen());
}

// ---- The grip --------------------------------------------------------------------------------------

TEST_F(Statics, TheGripDraggedTenAndFiveAsksItsFrameForTenByFiveMore) {
    // Three empty sequences are put into the static standard cursor table so each cursor can be
    // told apart by address; the table is saved first and restored at the end so it does not
    // outlast this test.
    CSequence normal, canResize, resizing;
    CSequence* saved[CJWindow::kStandardCursorCount];
    for (unsigned i = 0; i < CJWindow::kStandardCursorCount; ++i)
        saved[i] = CJWindow::StandardMouseCursor[i];
    CJWindow::StandardMouseCursor[CJWindow::kCursorNormal] = &normal;
    CJWindow::StandardMouseCursor[CJWindow::kCursorCanResize] = &canResize;
    CJWindow::StandardMouseCursor[CJWindow::kCursorResizing] = &resizing;

    CJFrameWindow* frame = new CJFrameWindow(Screen(), CJString("Grown"));
    frame->SetFont(Font());
    frame->SetPosAndSize(200, 150, 240, 160);
    frame->AddResizeControl();
    Screen()->OpenWindow(frame, kWinPosKeep);
    CJResize* grip = frame->GetResizeControl();
    ASSERT_NE(grip, nullptr);
    EXPECT_EQ(grip->GetFrameWindow(), frame);
    EXPECT_EQ(std::string(grip->GetTitleASCII()), "Resize Control");
    // The grip is a square whose side is the width of its glyph in its own font.
    const int side = int(grip->GetFont()->GetWidth(CJResize::kGlyph));
    EXPECT_GT(side, 0);
    EXPECT_EQ(grip->GetWidth(), side);
    EXPECT_EQ(grip->GetHeight(), side);
    const CPoint local(1, 1);
    EXPECT_EQ(grip->GetMouseCursor(&local), &canResize);

    // The grip's gaps to the frame's right and bottom edges are recorded so they can be checked
    // unchanged after the resize.
    const int gapRight = frame->GetWidth() - grip->GetPos().right;
    const int gapBottom = frame->GetHeight() - grip->GetPos().bottom;
    const CPoint at = Middle(grip);
    Wait(350);
    Press(kMouseButtonLeft, at.x, at.y);
    Tick();
    MoveTo(at.x + 10, at.y + 5);
    Tick();
    Release(kMouseButtonLeft, at.x + 10, at.y + 5);
    Tick();
    // A drag of 10 across and 5 down grows the frame from 240 by 160 to 250 by 165, with its
    // top-left corner left in place.
    EXPECT_EQ(frame->GetWidth(), 250);
    EXPECT_EQ(frame->GetHeight(), 165);
    EXPECT_EQ(frame->GetPos().left, 200);
    EXPECT_EQ(frame->GetPos().top, 150);
    EXPECT_EQ(frame->GetWidth() - grip->GetPos().right, gapRight);   // still in the corner
    EXPECT_EQ(frame->GetHeight() - grip->GetPos().bottom, gapBottom);

    // A drag by another button is refused; one by the left button shows the resizing cursor.
    CPoint point(at), delta(2, 3);
    CSequence* cursor = nullptr;
    // Called directly: the right button is refused, while the left one sets the resizing cursor
    // and grows 250 by 165 by the delta of 2, 3 to 252 by 168.
    EXPECT_FALSE(grip->MouseDragged(&point, &delta, 1u << kMouseButtonRight, &cursor));
    EXPECT_TRUE(grip->MouseDragged(&point, &delta, 1u << kMouseButtonLeft, &cursor));
    EXPECT_EQ(cursor, &resizing);
    EXPECT_EQ(frame->GetWidth(), 252);
    EXPECT_EQ(frame->GetHeight(), 168);
    // A grip outside a frame window resizes nothing.
    CJResize loose(m_pBoard);
    // This grip's parent is the board rather than a frame window, so the same left drag is
    // refused.
    EXPECT_FALSE(loose.MouseDragged(&point, &delta, 1u << kMouseButtonLeft, &cursor));

    // Puts the original cursors back into the shared table.
    for (unsigned i = 0; i < CJWindow::kStandardCursorCount; ++i)
        CJWindow::StandardMouseCursor[i] = saved[i];
}

} // namespace
