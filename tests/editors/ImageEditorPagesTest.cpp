// The pages the object editor adds for fonts, frames and sequences: the font's
// 16 x 16 character sheet, the frame's preview, and the sequence's preview
// with its boxes, play and pause radios and the step buttons (also on the Left
// and Right keys); each reached through the object's NewCustomEditor.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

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
#include "tests/images/ImageBytes.h"
#include "windows/CheckBox.h"
#include "windows/FrameWindow.h"
#include "windows/MessageBox.h"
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


// A sequence read from a folder of images in a working folder of the test's
// own, as the level editor's sequence list reads the game's.
class SequenceExport : public ImagePages {
protected:
    void SetUp() override {
        ImagePages::SetUp();
        if (HasFatalFailure())
            return;
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_Previous = previous;
        m_Working = m_Folder + "/working";
        ASSERT_TRUE(std::filesystem::create_directory(m_Working));
        ASSERT_EQ(chdir(m_Working.c_str()), 0);
        strcpy(m_SavedDataDir, pDataDir);
        strcpy(pDataDir, ".");
        ForgetFolderListings();
        m_Depth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
    }
    void TearDown() override {
        // The editor saves the sequence's settings as it closes: still here.
        Screen()->CloseAllChildren();
        Tick();
        CFrame::SetDefaultGraphicBitDepth(m_Depth);
        if (!m_Previous.empty()) {
            strcpy(pDataDir, m_SavedDataDir);
            EXPECT_EQ(chdir(m_Previous.c_str()), 0);
            ForgetFolderListings();
            std::error_code ignored;
            std::filesystem::remove_all(m_Working, ignored);
        }
        ImagePages::TearDown();
    }
    static void WriteFile(const std::string& name, const std::string& bytes) {
        const std::filesystem::path path(name);
        if (path.has_parent_path())
            std::filesystem::create_directories(path.parent_path());
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Frames 4 x 8, 6 x 6 and 8 x 4 with centred hot spots: every picture 8 x 8.
    void WriteWalk(uint32_t frames) {
        const uint32_t sizes[3][2] = { { 4, 8 }, { 6, 6 }, { 8, 4 } };
        for (uint32_t i = 0; i < frames; ++i) {
            const ImageBytes::Bytes tga = ImageBytes::MakeTGA(ImageBytes::MakePicture(sizes[i][0], sizes[i][1], 40 * i),
                                                              24, false, false);
            WriteFile("Resources/Sequences/-Walk/Walk" + std::to_string(i) + ".TGA",
                      std::string(tga.begin(), tga.end()));
        }
        WriteFile("Resources/Sequences/-Walk/Properties.txt", "CSequence\n{\n\tFrames Per Second=12\n}\n");
        m_List.BuildObjectList("Sequences", "Resources", 0);
    }
    static std::string Read(const std::string& name) {
        std::ifstream file(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // The box's text as one line: the box wraps it.
    static std::string TextOf(const CJMessageBox* box) {
        std::string text = box->GetTextWindow()->GetTitleJ().GetCharPtr();
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        return text;
    }
    static uint32_t LE32(const std::string& bytes, size_t at) {
        return at + 4 > bytes.size() ? 0u : uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
                                                uint32_t(uint8_t(bytes[at + 2])) << 16 |
                                                uint32_t(uint8_t(bytes[at + 3])) << 24;
    }
    // "File" > "Save As AVI" of the open editor, clicked; the message box it opened.
    CJMessageBox* SaveAsAVI(CObjectEditor* editor) {
        CJMenuItem* file = static_cast<CJMenuItem*>(editor->GetMenuBar()->FindChildNamed("File"));
        EXPECT_NE(file, nullptr);
        if (!file)
            return nullptr;
        EXPECT_EQ(file->GetPos().left, editor->GetMenuBar()->FindChildNamed("Edit")->GetPos().right)
            << "after the editor's own menu";
        ClickOn(file);
        CJMenu* menu = file->GetOpenSubMenu();
        EXPECT_NE(menu, nullptr) << "the menu opened";
        if (!menu)
            return nullptr;
        EXPECT_EQ(menu->GetNumItems(), 1u);
        CJWindow* item = menu->FindChildNamed("Save As AVI");
        EXPECT_NE(item, nullptr);
        if (!item)
            return nullptr;
        CJWindow* front = Screen()->GetFirstChild();
        ClickOn(item);
        Tick();
        CJWindow* box = Screen()->GetFirstChild();
        EXPECT_NE(box, front) << "a message box in front";
        if (!box || box == front || !box->GetModalFlag())
            return nullptr;
        EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Save As AVI");
        return static_cast<CJMessageBox*>(box);
    }

    CSequenceList   m_List;
    std::string     m_Working;
    std::string     m_Previous;
    char            m_SavedDataDir[256] = {};
    uint32_t        m_Depth = 32;
};

// The sequence shown, exported from its editor's menu: three numbered 8 x 8
// pictures and the movie of the three beside them, in the folder the box names.
TEST_F(SequenceExport, SaveAsAVIFromTheFileMenuWritesThePicturesAndTheMovie) {
    WriteWalk(3);
    CSequence* walk = m_List.GetObject("Sequences/Walk");
    ASSERT_NE(walk, nullptr);
    ASSERT_EQ(walk->GetTotalFrames(), 3u);
    CJMessageBox* box = SaveAsAVI(Open(walk, walk));
    ASSERT_NE(box, nullptr);

    const std::string folder = "AVIs/Resources/Sequences/-Walk/";
    for (uint32_t i = 0; i < 3; ++i) {
        char name[16];
        snprintf(name, sizeof(name), "%04u.BMP", i);
        const std::string bmp = Read(folder + name);
        ASSERT_EQ(bmp.size(), 54u + 8 * 24) << name;
        EXPECT_EQ(bmp.substr(0, 2), "BM") << name;
        EXPECT_EQ(LE32(bmp, 18), 8u) << name;
        EXPECT_EQ(LE32(bmp, 22), 8u) << name;
        EXPECT_EQ(uint8_t(bmp[28]), 24u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "0003.BMP"));
    const std::string avi = Read(folder + "-Walk.avi");
    ASSERT_GT(avi.size(), 12u);
    EXPECT_EQ(avi.substr(0, 4), "RIFF");
    EXPECT_EQ(LE32(avi, 4), avi.size() - 8);
    EXPECT_EQ(avi.substr(8, 4), "AVI ");
    const size_t avih = avi.find("avih");
    ASSERT_NE(avih, std::string::npos);
    EXPECT_EQ(LE32(avi, avih + 8), 1000000u / 12);        // microseconds a frame
    EXPECT_EQ(LE32(avi, avih + 24), 3u);                  // frames
    // The box names the folder from the root.
    const std::string text = TextOf(box);
    EXPECT_NE(text.find(m_Working + "/AVIs/Resources/Sequences/-Walk"), std::string::npos) << text;
    EXPECT_EQ(text.find("Nothing"), std::string::npos) << text;
}

// An export that cannot be made says why in a box and leaves nothing on the
// disk: a folder that cannot be written (a file stands where "AVIs" would),
// a sequence without pictures, a sequence made in memory with no folder.
TEST_F(SequenceExport, SaveAsAVIThatCannotBeMadeSaysWhyAndWritesNothing) {
    struct CCase {
        const char* what;
        uint32_t    frames;             // images in the folder; none: a sequence made in memory
        bool        fromFolder;
        bool        blocked;            // "AVIs" is a plain file
        const char* says;
    };
    const CCase cases[] = {
        {"a folder that cannot be written", 3, true, true, "could not be written"},
        {"no pictures", 0, true, false, "has no pictures"},
        {"no folder of images", 3, false, false, "not read from a folder"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        std::filesystem::remove_all("AVIs", ignored);
        std::filesystem::remove_all("Resources", ignored);
        std::filesystem::remove_all("Cache", ignored);      // the images' cache of the case before
        if (c.blocked)
            WriteFile("AVIs", "not a folder");
        CSequence* made = nullptr;
        CSequence* sequence = nullptr;
        if (c.fromFolder) {
            m_List.RemoveAll();
            WriteWalk(c.frames);
            sequence = m_List.GetObject("Sequences/Walk");
        } else {
            sequence = made = MakeSequence(c.frames);
        }
        ASSERT_NE(sequence, nullptr);
        ASSERT_EQ(sequence->GetTotalFrames(), c.frames);
        CJMessageBox* box = SaveAsAVI(Open(sequence, sequence));
        ASSERT_NE(box, nullptr);
        const std::string text = TextOf(box);
        EXPECT_NE(text.find(c.says), std::string::npos) << text;
        EXPECT_NE(text.find("Nothing was saved"), std::string::npos) << text;
        if (c.blocked) {
            EXPECT_NE(text.find(m_Working + "/AVIs/Resources/Sequences/-Walk"), std::string::npos) << text;
            EXPECT_EQ(Read("AVIs"), "not a folder");
        } else {
            EXPECT_FALSE(std::filesystem::exists("AVIs"));
        }
        Screen()->CloseAllChildren();
        Tick();
        delete made;
    }
}

} // namespace
