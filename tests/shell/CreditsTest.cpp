// The credits scroll: a file's lines parsed into text and picture lines, each
// kind of text line drawn as the same text printed by hand at the rule's place
// (centred, two columns about the centre, underlined headings), the fades over
// the top and bottom eighths, the scroll starting again once the last line has
// left, a file without lines drawing and reading nothing, and the page with
// its DONE button, opened from the options page, held against its golden.

#include "shell/Credits.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "foundation/File.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "shell/OptionsMenu.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/ControlFixture.h"
#include "windows/Button.h"

namespace {

const int64_t kFrequency = 1000000;                     // counts per second
const int64_t kCountsPerPixel = kFrequency / 20;        // at 20 pixels per second
int64_t s_Counter = 0;
int64_t FakeCounter() { return s_Counter; }

// What reached the surface: every blit with the transparent blit's opacity at
// that moment, and every filled box.
class CRecordingSurface : public CProxyFrame {
public:
    struct CBlitCall {
        const CFrameInterface* m_pSource;
        CRect m_Dest;
        float m_Opacity;
    };
    struct CFillCall {
        CRect m_Rect;
        CColor m_Colour;
    };
    // forward: the calls reach the target too.
    explicit CRecordingSurface(CFrameInterface* target, bool forward = true)
        : CProxyFrame(target), m_Forward(forward) {}

    using CProxyFrame::Blit;
    using CProxyFrame::FillBox;
    int Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* type) override {
        m_Blits.push_back({source, *destRect, BlitTrans.GetOpacity()});
        return m_Forward ? CProxyFrame::Blit(source, sourceRect, destRect, type) : 1;
    }
    void FillBox(const CRect* rect, const CColor& colour) override {
        m_Fills.push_back({*rect, colour});
        if (m_Forward)
            CProxyFrame::FillBox(rect, colour);
    }
    // The blits of one picture.
    std::vector<CBlitCall> BlitsOf(const CFrameInterface* source) const {
        std::vector<CBlitCall> found;
        for (const CBlitCall& call : m_Blits)
            if (call.m_pSource == source)
                found.push_back(call);
        return found;
    }

    std::vector<CBlitCall> m_Blits;
    std::vector<CFillCall> m_Fills;
    bool m_Forward;
};

class CreditsTest : public ControlFixture {
protected:
    void SetUp() override {
        ControlFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_pDialog->Close();
        m_pDialog = nullptr;
        UseBrixelonTheme();
        s_Counter = 1000 * kFrequency;
        m_PreviousCounter = SetPerformanceCounterSource(FakeCounter, kFrequency);
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        m_Folder = std::string(BRIX_TEST_HOME) + "/credits/" + test->name();
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        m_pBall = DefaultFrameList.Find("Ball") >= 0 ? DefaultFrameList.GetObject(uint32_t(DefaultFrameList.Find("Ball")))
                                                     : nullptr;
        ASSERT_NE(m_pBall, nullptr) << "the shipped \"Ball\" picture";
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        SetPerformanceCounterSource(m_PreviousCounter);
        std::filesystem::remove_all(m_Folder);
        ControlFixture::TearDown();
    }

    // A credits file of these lines, each ended by CR LF; its full path.
    std::string WriteFile(const std::vector<std::string>& lines, const char* name = "Credits.txt") {
        const std::string path = m_Folder + "/" + name;
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines)
            out << line << "\r\n";
        return path;
    }
    // The clock at the moment the scroll has moved offset pixels from its start.
    static void ScrollTo(const CCredits& credits, int offset) {
        s_Counter = int64_t(std::llround(credits.GetStartTime())) + int64_t(offset) * kCountsPerPixel;
    }
    // A cleared 32-bit surface.
    static void Clear(CFrame* frame, uint32_t width, uint32_t height) {
        frame->Initialize(width, height, 32);
        frame->FillBox(0, 0, int32_t(width), int32_t(height), CColor(0, 0, 0, 255));
    }
    // "" when both surfaces hold the same pixels, else the first difference.
    static std::string Differs(const CFrame& a, const CFrame& b) {
        for (uint32_t y = 0; y < a.GetHeight(); ++y)
            for (uint32_t x = 0; x < a.GetWidth(); ++x) {
                const uint8_t* pa = a.GetBuffer() + (size_t(a.GetYTable()[y]) + x) * 4;
                const uint8_t* pb = b.GetBuffer() + (size_t(b.GetYTable()[y]) + x) * 4;
                if (pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2])
                    return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return "";
    }
    static int Inked(const CFrame& frame) {
        int count = 0;
        for (uint32_t y = 0; y < frame.GetHeight(); ++y)
            for (uint32_t x = 0; x < frame.GetWidth(); ++x) {
                const uint8_t* p = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + x) * 4;
                count += (p[0] | p[1] | p[2]) != 0;
            }
        return count;
    }

    PerformanceCounterSource m_PreviousCounter = nullptr;
    std::string m_Folder;
    CFrame* m_pBall = nullptr;
};

} // namespace

TEST_F(CreditsTest, EachLineOfTheFileBecomesATextOrPictureLine) {
    const std::string path = WriteFile({"// a comment takes no line", "Plain", "", "FRAME:Ball", "FRAME:No Such Picture",
                                        "frame:Ball", "~Tilde first", "Left ~Right", "_Red heading", "+Green heading",
                                        "//another"});
    CCredits credits(path.c_str(), Font());
    const uint32_t font = Font()->GetHeight();
    const struct {
        const char* text;
        bool picture;
        uint32_t height;
    } expected[] = {
        {"Plain", false, font},
        {"", false, font},                              // an empty line is a line one text height tall
        {"Ball", true, m_pBall->GetHeight()},
        {"No Such Picture", false, font},               // an unknown picture shows its name
        {"frame:Ball", false, font},                    // the prefix is matched as written
        {"~Tilde first", false, font},
        {"Left ~Right", false, font},
        {"_Red heading", false, font},
        {"+Green heading", false, font},
    };
    ASSERT_EQ(credits.GetNumLines(), sizeof(expected) / sizeof(expected[0]));
    for (uint32_t i = 0; i < credits.GetNumLines(); ++i) {
        const CCreditLine& line = credits.GetLine(i);
        EXPECT_STREQ(line.GetText().GetCharPtr(), expected[i].text) << i;
        EXPECT_EQ(line.GetFrame(), expected[i].picture ? m_pBall : nullptr) << expected[i].text;
        EXPECT_EQ(line.GetHeight(), expected[i].height) << expected[i].text;
    }
    EXPECT_FLOAT_EQ(credits.GetSpeed(), 20.0f / float(kFrequency));
}

// Each kind of text line, drawn alone in the middle of the surface (full
// opacity), against the same text printed where the rule puts it.
TEST_F(CreditsTest, TextLinesAreDrawnAsTheRulePlacesThem) {
    const uint32_t W = 240, H = 160;
    const int32_t cx = int32_t(W) / 2;
    CFont* font = Font();
    auto underline = [font, cx](CFrameInterface* out, const char* text, int32_t y, const CColor& colour) {
        const int32_t half = int32_t(font->GetWidth(text)) / 2;
        const int32_t b = font->GetHeightBetweenBottomAndTopLine();
        out->FillBox(cx - half, y + b + 1, cx + half + 1, y + b + 2, colour);
    };
    const struct {
        const char* name;
        const char* line;
        std::function<void(CFrameInterface*, int32_t)> reference;
    } cases[] = {
        {"plain text is centred", "Centred words",
         [&](CFrameInterface* out, int32_t y) { font->Print(out, cx, y, "Centred words", kJustifyCenter); }},
        {"a tilde after the first character splits two columns at the centre", "Role ~Team",
         [&](CFrameInterface* out, int32_t y) {
             font->Print(out, cx, y, "Role ", kJustifyRight);
             font->Print(out, cx, y, "~Team", kJustifyLeft);
         }},
        {"a tilde at the start is plain text", "~Team",
         [&](CFrameInterface* out, int32_t y) { font->Print(out, cx, y, "~Team", kJustifyCenter); }},
        {"a later tilde still splits when the first stands at the start", "~A~B",
         [&](CFrameInterface* out, int32_t y) {
             font->Print(out, cx, y, "~A", kJustifyRight);
             font->Print(out, cx, y, "~B", kJustifyLeft);
         }},
        {"an underscore heading is underlined in red", "_Heading",
         [&](CFrameInterface* out, int32_t y) {
             font->Print(out, cx, y, "Heading", kJustifyCenter);
             underline(out, "Heading", y, CColor(156, 0, 0, 255));
         }},
        {"a plus heading is underlined in green", "+Tools",
         [&](CFrameInterface* out, int32_t y) {
             font->Print(out, cx, y, "Tools", kJustifyCenter);
             underline(out, "Tools", y, CColor(0, 156, 0, 255));
         }},
    };
    for (const auto& c : cases) {
        const std::string path = WriteFile({c.line});
        CCredits credits(path.c_str(), font);
        ScrollTo(credits, int(H / 2));
        const int32_t y = int32_t(H) - int32_t(H / 2);
        CFrame drawn, expected;
        Clear(&drawn, W, H);
        Clear(&expected, W, H);
        credits.Draw(&drawn, nullptr);
        c.reference(&expected, y);
        EXPECT_GT(Inked(expected), 0) << c.name;
        EXPECT_EQ(Differs(drawn, expected), "") << c.name;
    }
}

// With H = 160 the bands are 20 pixels; with H = 100 the integer eighth (12)
// and the exact one (12.5) differ, and the band edges follow the integer one.
TEST_F(CreditsTest, LinesFadeOverTheTopAndBottomEighths) {
    const struct {
        int32_t y, bottom, height;
        float opacity;
    } cases[] = {
        {70, 86, 160, 1.0f},                            // the middle
        {0, 16, 160, 0.0f},                             // at the top edge
        {10, 26, 160, 0.5f},
        {19, 35, 160, 0.95f},
        {20, 36, 160, 1.0f},                            // the first row below the top band
        {-8, 8, 160, 0.0f},                             // partly above: clamped
        {124, 140, 160, 1.0f},                          // the last bottom above the bottom band
        {134, 150, 160, 0.5f},
        {144, 160, 160, 0.0f},                          // just fully in at the bottom
        {154, 170, 160, 0.0f},                          // partly below: clamped
        {11, 27, 100, 0.88f},
        {12, 28, 100, 1.0f},                            // not in the top band, though 12 < 12.5
        {71, 87, 100, 1.0f},
        {72, 88, 100, 0.96f},
        {0, 100, 100, 0.0f},                            // as tall as the surface: the top rule first
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CCredits::GetLineOpacity(c.y, c.bottom, c.height), c.opacity, 1e-5f)
            << "y " << c.y << " bottom " << c.bottom << " height " << c.height;

    // The same opacity is the one a picture is blitted with, and the blit's
    // opacity is back where it was after the drawing.
    const std::string path = WriteFile({"FRAME:Ball"});
    CCredits credits(path.c_str(), Font());
    const int32_t ball = int32_t(m_pBall->GetHeight());
    for (const int32_t y : {160 - ball, 134, 130, 70, 10, 0, -4}) {
        CFrame target;
        Clear(&target, 240, 160);
        CRecordingSurface surface(&target);
        ScrollTo(credits, 160 - y);
        credits.Draw(&surface, nullptr);
        const auto blits = surface.BlitsOf(m_pBall);
        ASSERT_EQ(blits.size(), 1u) << y;
        EXPECT_EQ(blits[0].m_Dest.top, y + m_pBall->GetUpperLeftOffsetY());
        EXPECT_EQ(blits[0].m_Dest.left, 120 - int32_t(m_pBall->GetWidth()) / 2 + m_pBall->GetUpperLeftOffsetX());
        EXPECT_NEAR(blits[0].m_Opacity, CCredits::GetLineOpacity(y, y + ball, 160), 1e-5f) << y;
        EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f);
        EXPECT_FLOAT_EQ(BlackBiasBlit.GetOpacity(), 1.0f);
    }
}

// A red underline fades with its line: by alpha on a true-colour surface, by
// the level of its red on a palette surface.
TEST_F(CreditsTest, AnUnderlineFadesByAlphaOrOnPaletteSurfacesByItsLevel) {
    const std::string path = WriteFile({"_Fading"});
    for (const uint32_t depth : {32u, 8u}) {
        CCredits credits(path.c_str(), Font());
        CFrame target;
        target.Initialize(240, 160, depth);
        CRecordingSurface surface(&target, depth == 32);   // the palette surface only reports its depth
        ScrollTo(credits, 15 + int(Font()->GetHeight()));   // the bottom 5 pixels into the 20-pixel band
        credits.Draw(&surface, nullptr);
        ASSERT_EQ(surface.m_Fills.size(), 1u) << depth;
        const CColor& colour = surface.m_Fills[0].m_Colour;
        if (depth == 32) {
            EXPECT_EQ(colour.GetRed(), 156u);
            EXPECT_EQ(colour.GetAlpha(), 191u);         // 0.75 x 255, rounded
        } else {
            EXPECT_EQ(colour.GetRed(), 117u);           // 0.75 x 156, rounded
            EXPECT_EQ(colour.GetAlpha(), 255u);
        }
        EXPECT_EQ(colour.GetGreen(), 0u);
    }
}

TEST_F(CreditsTest, TheFirstLineComesBackOnceTheLastHasLeftTheTop) {
    const std::string path = WriteFile({"FRAME:Ball", "FRAME:Ball", "FRAME:Ball"});
    CCredits credits(path.c_str(), Font());
    const int32_t H = 160, ball = int32_t(m_pBall->GetHeight());
    const int32_t lastBottomAtZero = ball + 2 + ball + 2 + ball;    // below the first line's top
    const int32_t dy = m_pBall->GetUpperLeftOffsetY();           // the picture's own offset
    auto draw = [&](int offset) {
        CFrame target;
        Clear(&target, 240, uint32_t(H));
        CRecordingSurface surface(&target);
        if (offset >= 0)
            ScrollTo(credits, offset);
        credits.Draw(&surface, nullptr);
        return surface.BlitsOf(m_pBall);
    };
    // At the start the first line has just come in at the bottom.
    auto blits = draw(-1);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].m_Dest.top, H - ball + dy);

    // The last line's bottom on the top edge: still drawn, no restart.
    const double start = credits.GetStartTime();
    blits = draw(H + lastBottomAtZero);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].m_Dest.top, -ball + dy);
    EXPECT_EQ(credits.GetStartTime(), start);

    // One pixel further nothing shows, and the scroll starts again.
    blits = draw(H + lastBottomAtZero + 1);
    EXPECT_TRUE(blits.empty());
    EXPECT_NE(credits.GetStartTime(), start);
    blits = draw(-1);                                   // the same moment, after the restart
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].m_Dest.top, H - ball + dy);
    EXPECT_NEAR(blits[0].m_Opacity, 0.0f, 1e-5f);
    s_Counter += 10 * kCountsPerPixel;
    blits = draw(-1);
    ASSERT_EQ(blits.size(), 2u);                        // the second line's top has reached the surface
    EXPECT_EQ(blits[0].m_Dest.top, H - ball - 10 + dy);
    EXPECT_NEAR(blits[0].m_Opacity, 0.5f, 1e-5f);
}

// A file without lines (missing, empty, or comments only) scrolls nothing:
// no drawing, no restart reading a first line that is not there.
TEST_F(CreditsTest, AFileWithoutLinesDrawsAndReadsNothing) {
    const std::string cases[] = {m_Folder + "/Missing.txt", WriteFile({}, "Empty.txt"),
                                 WriteFile({"// only", "// comments"}, "Comments.txt")};
    for (const std::string& path : cases) {
        CCredits credits(path.c_str(), Font());
        EXPECT_EQ(credits.GetNumLines(), 0u) << path;
        for (const int offset : {0, 100, 100000}) {
            CFrame target;
            Clear(&target, 240, 160);
            CRecordingSurface surface(&target);
            ScrollTo(credits, offset);
            credits.Draw(&surface, nullptr);
            EXPECT_TRUE(surface.m_Blits.empty()) << path;
            EXPECT_TRUE(surface.m_Fills.empty()) << path;
        }
        credits.Restart();
        EXPECT_EQ(credits.GetStartTime(), double(s_Counter)) << path;
    }
}

TEST_F(CreditsTest, TheControlIsABevelledBoxOf320By200Units) {
    CJCreditsControl* control = new CJCreditsControl(Screen(), true, WriteFile({"Line"}).c_str());
    Screen()->AddChild(control, kWinPosTopLeft, nullptr, 0, 0, kPlacePixels);
    EXPECT_STREQ(control->GetTitleASCII(), "~CJCreditsControl");
    const int unit = control->GetFontUnit();
    ASSERT_GT(unit, 0);
    EXPECT_EQ(control->GetWidth(), 320 * unit);
    EXPECT_EQ(control->GetHeight(), 200 * unit);
    ASSERT_NE(control->GetCredits(), nullptr);
    EXPECT_EQ(control->GetCredits()->GetFont(), control->GetFont());
    EXPECT_EQ(control->GetCredits()->GetNumLines(), 1u);
}

TEST_F(CreditsTest, ThePageFromTheOptionsShowsTheScrollAndDoneGoesBack) {
    CMenuWindow* behind = new CMenuWindow(Screen(), "Behind");
    behind->SetPosAndSize(10, 10, 100, 60);
    Screen()->OpenWindow(behind, kWinPosKeep);
    Tick();
    CBrixelonOptionsMenu* options = new CBrixelonOptionsMenu(nullptr);
    behind->HideThisAndOpen(options, true);
    Tick();
    ASSERT_NE(options->GetCreditsButton(), nullptr);
    EXPECT_EQ(options->GetCreditsButton()->GetPos().top, options->GetEditRoundButton()->GetPos().bottom +
                                                            options->GetSpacing());
    CJWindow::ShowFocusRect = true;
    options->GetCreditsButton()->Pressed();
    Tick();
    CJWindow* front = Screen()->GetFirstChild();
    ASSERT_NE(front, nullptr);
    ASSERT_STREQ(front->GetTitleASCII(), "Credits");
    CCreditsWindow* page = static_cast<CCreditsWindow*>(front);
    EXPECT_EQ(page->GetHiddenWindow(), options);
    EXPECT_FALSE(CJWindow::ShowFocusRect) << "the page turns focus frames off";
    CJCreditsControl* control = page->GetCreditsControl();
    CJButton* done = page->GetDoneButton();
    ASSERT_NE(control, nullptr);
    ASSERT_NE(done, nullptr);
    EXPECT_TRUE(control->IsFramed());
    EXPECT_GT(control->GetCredits()->GetNumLines(), 0u) << "the data folder's \"Credits.txt\"";
    EXPECT_STREQ(done->GetTitleASCII(), " DONE ");
    EXPECT_EQ(done->GetPos().top - control->GetPos().bottom, 8 * done->GetFontUnit());
    EXPECT_LE(std::abs((done->GetPos().left + done->GetPos().right) - page->GetVisibleScreenRect().Width()), 1);
    EXPECT_EQ(page->GetDefaultButton(), done);
    EXPECT_EQ(page->GetCancelButton(), done);
    EXPECT_TRUE(done->IsActive());

    done->Pressed();
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), options) << "DONE shows the options page again";
}

// The page on the shipped credits at a fixed moment of the performance clock.
TEST_F(CreditsTest, TheShippedCreditsPageMatchesItsGolden) {
    CCreditsWindow* page = new CCreditsWindow(Screen(), "Credits.txt");
    Screen()->OpenWindow(page, kWinPosCentered);
    Tick();
    CCredits* credits = page->GetCreditsControl()->GetCredits();
    ASSERT_GT(credits->GetNumLines(), 8u);
    ScrollTo(*credits, 420);
    Draw();
    const CRect& at = page->GetVisibleScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/shell/golden/credits_brixelon.png"),
              "");
}

// Test programs and a game side by side on a data folder whose cache is new all
// build the same pictures at once: while another program holds the temporaries
// of this page's pictures' cache files, the page is still the same picture.
TEST_F(CreditsTest, TheShippedPageIsTheSameWhileAnotherProgramWritesItsPicturesCaches) {
    namespace fs = std::filesystem;
    // A data folder of the case's own, the shipped files linked, its cache empty.
    const fs::path data = fs::path(m_Folder) / "data";
    const char* shipped = getenv("BRIX_DATA_DIR");
    const fs::path source = shipped ? fs::path(shipped) : fs::path(BRIX_SOURCE_DIR) / "data";
    fs::create_directories(data / "Cache" / "Resources" / "Frames");
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().filename() != "Cache")
            fs::create_symlink(entry.path(), data / entry.path().filename());
    char saved[sizeof(pDataDir)];
    strcpy(saved, pDataDir);
    ASSERT_LT(data.string().size(), sizeof(pDataDir));
    strcpy(pDataDir, data.c_str());
    ForgetFolderListings();
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    for (const char* picture : {"Ball", "Channel Logo"}) {
        const int at = DefaultFrameList.Find(picture);
        ASSERT_GE(at, 0) << picture;
        ASSERT_FALSE(DefaultFrameList.ObjectIsLoaded(uint32_t(at))) << picture << " is built by the page";
    }
    std::vector<int> held;
    for (const char* picture : {"Ball", "Channel Logo"}) {
        const fs::path temporary = data / "Cache" / "Resources" / "Frames" / ("." + std::string(picture) + ".Frame.saving");
        const int other = open(temporary.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        ASSERT_GE(other, 0);
        ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
        held.push_back(other);
    }

    CCreditsWindow* page = new CCreditsWindow(Screen(), "Credits.txt");
    Screen()->OpenWindow(page, kWinPosCentered);
    Tick();
    CCredits* credits = page->GetCreditsControl()->GetCredits();
    ASSERT_GT(credits->GetNumLines(), 8u);
    ScrollTo(*credits, 420);
    Draw();
    const CRect& at = page->GetVisibleScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/shell/golden/credits_brixelon.png"),
              "");
    EXPECT_FALSE(fs::exists(data / "Cache" / "Resources" / "Frames" / "Ball.Frame")) << "the other program writes it";
    for (int other : held)
        close(other);
    Screen()->CloseAllChildren();
    Tick();
    strcpy(pDataDir, saved);
    ForgetFolderListings();
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
}
