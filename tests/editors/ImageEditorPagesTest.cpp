// The pages the object editor adds for fonts, frames and sequences: the font's
// 16 x 16 character sheet, the frame's preview, and the sequence's preview
// with its boxes, play and pause radios and the step buttons (also on the Left
// and Right keys); each reached through the object's NewCustomEditor.

#include <gtest/gtest.h>

#include <string>

#include "drawing/Font.h"
#include "drawing/FontList.h"
#include "editors/FontEditor.h"
#include "editors/FrameEditor.h"
#include "editors/SequenceEditor.h"
#include "editors/WindowedBrowsableImage.h"
#include "framework/FrameBrowserItem.h"
#include "framework/Sequence.h"
#include "framework/SequenceBrowserItem.h"
#include "framework/SequenceOfCoordinates.h"
#include "framework/StandAloneFrame.h"
#include "tests/editors/ObjectEditorFixture.h"
#include "windows/CheckBox.h"
#include "windows/FrameWindow.h"
#include "windows/PictureWindow.h"

namespace {

// A pane that hands its children's notices to the page, as the object editor does.
class CPagePane : public CJWindow {
public:
    explicit CPagePane(const CJWindow* parent) : CJWindow(parent, "Pane") {}
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        return (m_pPage && m_pPage->ParentNotify(child, message)) || CJWindow::ParentNotify(child, message);
    }
    CCustomEditor* m_pPage = nullptr;
};

CSequence* MakeSequence(uint32_t count) {
    CSequence* sequence = new CSequence;
    for (uint32_t i = 0; i < count; ++i) {
        CFrame* frame = new CFrame;
        frame->Initialize(24, 16, 32);
        frame->Fill(CColor(uint8_t(60 * i), 120, 200, 255));
        sequence->AddFrame(frame);
    }
    sequence->SetFPS(10.0f);
    return sequence;
}

class ImagePages : public ObjectEditorFixture {
protected:
    CPagePane* NewPane(CCustomEditor* page) {
        CPagePane* pane = new CPagePane(Screen());
        pane->SetFont(Font());
        pane->SetPosAndSize(20, 20, 600, 400);
        Screen()->OpenWindow(pane, kWinPosKeep);
        pane->m_pPage = page;
        return pane;
    }
    // The page's category pane of the open object editor.
    static CJWindow* PaneOf(const char* category) {
        CObjectEditor* editor = Open();
        return editor ? editor->GetCatagory(category)->m_pWindow : nullptr;
    }
};

// Each class's NewCustomEditor reaches its page through the maker the editors installed.
TEST_F(ImagePages, FontsFramesAndSequencesGetTheirPages) {
    CFont font;
    Open(&font, &font);
    ASSERT_NE(PaneOf("Load"), nullptr);
    EXPECT_NE(PaneOf("Load")->FindChildNamed("Preview:"), nullptr);
    Screen()->CloseAllChildren();
    Tick();

    CStandAloneFrame frame;
    frame.Initialize(8, 8, 32);
    Open(&frame, &frame);
    EXPECT_NE(PaneOf("General")->FindChildNamed("Preview:"), nullptr);
    Screen()->CloseAllChildren();
    Tick();

    CSequence* sequence = MakeSequence(2);
    Open(sequence, sequence);
    EXPECT_NE(PaneOf("Image")->FindChildNamed("Show Hot Spot"), nullptr);
    EXPECT_NE(PaneOf("Image")->FindChildNamed(">|"), nullptr);
    Screen()->CloseAllChildren();
    Tick();
    delete sequence;
}

// Codes 0 to 255, 16 a row: a white dot at each cell's corner, the edited
// font's glyph over the pane font's glyph; codes below 20 have none.
TEST_F(ImagePages, TheFontSheetShowsEveryCodeOverThePanesFont) {
    const uint32_t depth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(32);                 // the sheet is made at the default depth
    CFont font;
    font.SetPointSize(20.0f);
    CFontEditor page;
    CPagePane* pane = NewPane(&page);
    page.Attatch(pane, nullptr, &font, &font);
    ASSERT_NE(page.GetPictureWindow(), nullptr);
    const CFrame* sheet = page.GetSheet();
    ASSERT_EQ(page.GetPictureWindow()->GetPicture(), sheet);
    const int cell = CFontEditor::GetCellWidth(&font, Font());
    const int row = int(font.GetHeight() + Font()->GetHeight());
    ASSERT_GT(cell, 0);
    EXPECT_EQ(int(sheet->GetWidth()), 16 * cell);
    EXPECT_EQ(int(sheet->GetHeight()), 16 * row);
    EXPECT_GT(font.GetHeight(), Font()->GetHeight());   // the edited font is the larger, so the rows differ

    auto inked = [&](unsigned int code, int top, int bottom) {
        const int left = int(code % 16) * cell, y0 = int(code / 16) * row;
        int count = 0;
        for (int y = y0 + top; y < y0 + bottom; ++y)
            for (int x = left; x < left + cell; ++x) {
                if (x == left && y == y0)
                    continue;                           // the corner dot
                CColor pixel;
                sheet->PPoint(x, y, &pixel);
                count += pixel.GetRed() > 100 ? 1 : 0;
            }
        return count;
    };
    const int upper = int(font.GetHeight());
    for (unsigned int code : {0u, 'A' + 0u, 200u}) {
        SCOPED_TRACE(code);
        CColor corner;
        sheet->PPoint(int(code % 16) * cell, int(code / 16) * row, &corner);
        EXPECT_EQ(corner.GetRed(), 255u);
    }
    EXPECT_EQ(inked(5, 0, row), 0);                     // no glyph below 20
    EXPECT_GT(inked('A', 0, upper), 20);                // the edited font's A
    EXPECT_GT(inked('A', upper, row), 5);               // the pane font's A below it
    ASSERT_NE(pane->FindChildNamed("Preview:"), nullptr);
    EXPECT_GT(page.GetPictureWindow()->GetPos().left, pane->FindChildNamed("Preview:")->GetPos().left);
    pane->Destroy();
    CFrame::SetDefaultGraphicBitDepth(depth);
}

// By eye: the shipped default font's sheet in the font page of a framed window.
TEST_F(ImagePages, TheFontPagePictureUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    Screen()->SetSkinTheme(theme);
    CFontEditor page;
    CJFrameWindow* window = new CJFrameWindow(Screen(), CJString("Font"));
    window->SetFont(Font());
    window->SetPosAndSize(20, 20, 10, 10);
    CJWindow* pane = new CJWindow(window, "Pane");
    pane->SetFont(Font());
    window->AddChild(pane, kWinPosTopLeft);
    page.Attatch(pane, nullptr, FontList.GetObject("Fonts/Small"), nullptr);
    ASSERT_NE(page.GetPictureWindow(), nullptr);
    pane->GrowToFit(page.GetPictureWindow(), kNoCoordinate);
    window->GrowToFit(pane, kNoCoordinate);
    Screen()->OpenWindow(window, kWinPosKeep);
    Tick();
    Draw();
    const CRect& at = window->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 8, at.top - 8, at.Width() + 16, at.Height() + 16),
                                "tests/editors/golden/font_page_brixelon.png"), "");
    Screen()->CloseAllChildren();
    Tick();
}

TEST_F(ImagePages, TheFramePagePreviewsTheFrameItself) {
    CStandAloneFrame frame;
    frame.Initialize(30, 20, 32);
    frame.Fill(CColor(250, 200, 10, 255));
    CFrameEditor page;
    CPagePane* pane = NewPane(&page);
    CJStatic* above = new CJStatic(pane, "A longer row name:");
    pane->AddChild(above, kWinPosTopLeft);
    page.Attatch(pane, above, &frame, &frame);
    EXPECT_EQ(page.GetEditedFrame(), &frame);
    ASSERT_NE(page.GetImageWindow(), nullptr);
    const CFrameBrowserItem* item = static_cast<const CFrameBrowserItem*>(page.GetImageWindow()->GetItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFrame(), &frame);
    EXPECT_EQ(page.GetImageWindow()->GetWidth(), 30);
    EXPECT_EQ(page.GetImageWindow()->GetHeight(), 20);
    CJWindow* label = pane->FindChildNamed("Preview:");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetWidth(), above->GetWidth());    // as wide as the row above
    EXPECT_GE(label->GetPos().top, above->GetPos().bottom);
    pane->Destroy();
}

// The step buttons pause and check "||"; the Left and Right keys press them;
// the boxes set the item's markers; play and pause set its state.
TEST_F(ImagePages, TheSequencePageStepsPausesAndShowsMarkers) {
    CSequence* sequence = MakeSequence(4);
    CSequenceEditor page;
    CPagePane* pane = NewPane(&page);
    page.Attatch(pane, nullptr, sequence, sequence);
    CSequenceBrowserItem* item = page.GetItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(page.GetCoordinatesBox(), nullptr);       // this sequence carries no coordinates
    EXPECT_EQ(page.GetPreview()->GetItem(), item);
    EXPECT_EQ(page.GetPlayButton()->GetTitleJ().GetLen(), 1u);
    EXPECT_EQ(page.GetPlayButton()->GetTitleJ().GetUnicode(0), 0x25BA);
    EXPECT_STREQ(page.GetPlayButton()->GetToolTip().GetCharPtr(), "Play");
    EXPECT_TRUE(item->IsPlaying());
    EXPECT_EQ(page.GetPlayButton()->GetValue(), 1u);

    page.GetNextButton()->Pressed();
    EXPECT_FALSE(item->IsPlaying());
    EXPECT_EQ(page.GetPauseButton()->GetValue(), 1u);
    EXPECT_EQ(page.GetPlayButton()->GetValue(), 0u);
    EXPECT_EQ(item->GetCurFrame(), 1u);
    page.GetPreviousButton()->Pressed();
    page.GetPreviousButton()->Pressed();
    EXPECT_EQ(item->GetCurFrame(), 3u);                 // from 0 round to the last

    // The hot keys: Right steps on, Left back.
    Type(SDLK_RIGHT, 0);
    Tick();
    EXPECT_EQ(item->GetCurFrame(), 0u);
    Type(SDLK_LEFT, 0);
    Tick();
    EXPECT_EQ(item->GetCurFrame(), 3u);

    page.GetPlayButton()->Pressed();
    EXPECT_TRUE(item->IsPlaying());
    page.GetHotSpotBox()->Pressed();
    EXPECT_EQ(page.GetHotSpotBox()->GetValue(), 1u);
    CFrame target;
    target.Initialize(10, 10, 32);
    target.Fill(CColor(90, 90, 90, 255));
    CPoint at(5, 5);
    item->Draw(&target, &at);                           // the frame, then the marker at the hot spot
    CColor centre, ring;
    target.PPoint(5, 5, &centre);
    target.PPoint(4, 5, &ring);
    EXPECT_EQ(centre.GetRed(), 255u);
    EXPECT_EQ(ring.GetRed(), 0u);
    pane->Destroy();
    Tick();
    delete sequence;
}

TEST_F(ImagePages, ASequenceWithCoordinatesOffersTheirBox) {
    CSequence* sequence = MakeSequence(3);
    CSequenceOfCoordinates::GetProperty()->AddDefaultValueTo(sequence);
    CSequenceEditor page;
    CPagePane* pane = NewPane(&page);
    page.Attatch(pane, nullptr, sequence, sequence);
    ASSERT_NE(page.GetCoordinatesBox(), nullptr);
    EXPECT_STREQ(page.GetCoordinatesBox()->GetTitleASCII(), "Show Coordinates");
    EXPECT_GT(page.GetCoordinatesBox()->GetPos().left, page.GetHotSpotBox()->GetPos().left);
    // Shown and paused, a click in the preview places the frame's coordinate.
    page.GetCoordinatesBox()->Pressed();
    page.GetPauseButton()->Pressed();
    CPoint local(3, 2);
    EXPECT_TRUE(page.GetItem()->MouseDown(0, &local));
    const CSequenceOfCoordinates* list = CSequenceOfCoordinates::GetSequenceOfCoordinates(sequence);
    ASSERT_EQ(list->GetCount(), 3u);
    pane->Destroy();
    Tick();
    delete sequence;
}

} // namespace
