// Tutorial pages: shown once to each player (again with shift held, when
// forced or after a reset), the window's fade, its swallowed early input, its
// layout with and without a picture, the pointer put back, the history kept in
// the statistics file and the scripted action.

#include "shell/Tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/Mouse.h"
#include "framework/Sequence.h"
#include "shell/Stats.h"
#include "shell/TutorialArray.h"
#include "shell/TutorialWindow.h"
#include "tests/common/WindowTestDriver.h"
#include "tests/foundation/TempFolder.h"
#include "windows/BrowsableImageFactory.h"
#include "windows/Static.h"

namespace {

// Counts calls of MakeTestPicture; the layout test sets it back to zero before each case, so after
// one Display it tells how many pictures that page made.
int g_PicturesMade = 0;

// A plain 200 x 100 window stands in for the editors' picture window.
CJWindow* MakeTestPicture(const CJWindow* parent, CSequence*, const CBrowsableImageLook&) {
    ++g_PicturesMade;
    CJWindow* picture = new CJWindow(parent, "Picture");
    picture->SetPosAndSize(0, 0, 200, 100);
    return picture;
}

// Each test runs on its own statistics object swapped in for the global one, with one player, two
// pages in the shared tutorial list (art 1 and art 0), at least two sequences, and the mouse put
// at (123, 77) so that its return can be checked after a window closes.
class Tutorials : public WindowTestDriver {
protected:
    void SetUp() override {
        m_Folder.SetUp();          // the statistics file is written there
        WindowTestDriver::SetUp();
        // Replace hands back the statistics object that was in place, and TearDown puts it back,
        // so the history this test's player builds never reaches another test.
        m_pPreviousStats = CStats::Replace(&m_Stats);
        m_Stats.AddPlayer("Diver");                 // the current player from now on
        CTutorialArray& list = CTutorialArray::Instance();
        // With no tutorial data loaded, the list would be empty. A placeholder then takes index 0,
        // so the test pages get higher indexes, and the first test can check that index 0 shows
        // nothing.
        if (!list.GetNumItems())
            list.AddObjectToList(new CTutorial, "Tutorials/!None");
        // Added in name order after any page of the data: the list finds names by a binary search.
        m_Pictured = AddPage("Tutorials/Zz Test Pictured", 1);
        // "Pictured" sorts before "Plain" ('i' before 'l'), so the pictured page is added first to
        // keep the names in the order the search needs.
        m_Plain = AddPage("Tutorials/Zz Test Plain", 0);
        // The count taken here lets TearDown empty the sequence list only when this fixture filled
        // it; two or more loaded sequences are left alone.
        m_SequenceItems = DefaultSequenceList.GetNumItems();
        if (m_SequenceItems < 2) {
            DefaultSequenceList.AddObjectToList(new CSequence, "Sequences/Test None");
            DefaultSequenceList.AddObjectToList(new CSequence, "Sequences/Test Art");
        }
        g_PicturesMade = 0;
        CMouse::Instance()->SetPosition(123, 77);
    }
    void TearDown() override {
        // The picture factory and the held modifier keys are global, so they are cleared here to
        // keep one test's setting out of the next.
        SetBrowsableImageFactory(nullptr);
        Hold(KMOD_NONE);
        CStats::Replace(m_pPreviousStats);
        WindowTestDriver::TearDown();
        // The folder is torn down last, in the reverse of SetUp's order, so it outlives the driver
        // and the statistics that write into it.
        m_Folder.TearDown();
        if (m_SequenceItems < 2)
            DefaultSequenceList.DeleteAll();
    }
    // A page of the list by name, added once per program.
    unsigned int AddPage(const char* name, unsigned int art) {
        // The pages stay in the shared list from test to test. Find gives a negative index for an
        // unknown name, and only then is the page added. Either way ResetToDefault undoes whatever
        // an earlier test changed before the art number and text are set.
        CTutorialArray& list = CTutorialArray::Instance();
        int index = list.Find(name);
        if (index < 0)
            index = int(list.AddObjectToList(new CTutorial, name));
        CTutorial* page = list.GetObject(uint32_t(index));
        page->ResetToDefault();
        page->SetArt(art);
        page->SetText(CJString("A page of text that tells the player something worth knowing."));
        return unsigned(index);
    }
    // The current player is the one added in SetUp.
    CTutorialHistory* History() { return CTutorialHistory::GetHistory(m_Stats.GetCurrentPlayer()); }
    // The open tutorial window: the screen's front child, when one was opened.
    CTutorialWindow* Open(uint32_t childrenBefore) {
        // A window counts as opened only when the screen has more children than before Display,
        // and the front child is then cast to the tutorial window.
        return Screen()->GetNumChildren() > childrenBefore ? static_cast<CTutorialWindow*>(Screen()->GetFirstChild())
                                                           : nullptr;
    }
    void Close(CTutorialWindow* window) {
        window->MarkForClose();
        Tick();
    }

    // TempFolderTest is a test fixture of its own. The empty TestBody lets one be held as a
    // member, and the public re-declarations of SetUp and TearDown let this fixture drive it by
    // hand.
    struct CFolder : TempFolderTest {
        void SetUp() override { TempFolderTest::SetUp(); }
        void TearDown() override { TempFolderTest::TearDown(); }
        void TestBody() override {}
    } m_Folder;
    CStats          m_Stats;
    CStats*         m_pPreviousStats = nullptr;
    unsigned int    m_Plain = 0;
    unsigned int    m_Pictured = 0;
    uint32_t        m_SequenceItems = 0;
};

} // namespace

// Each step sets shift, force and a reset of the history, then says whether a window should open.
// After every step the history must still hold the page, because the first step already marked it
// and a showing never clears it.
TEST_F(Tutorials, APageShowsOncePerPlayerAndAgainWithShiftForceOrAReset) {
    struct CStep {
        const char* what;
        bool        shift;
        bool        force;
        bool        reset;
        bool        shown;
    };
    const CStep steps[] = {
        {"the first time", false, false, false, true},
        {"the second time", false, false, false, false},
        {"with shift held", true, false, false, true},
        {"once more plainly", false, false, false, false},
        {"forced", false, true, false, true},
        {"after a reset", false, false, true, true},
        {"after the reset's showing", false, false, false, false},
    };
    EXPECT_FALSE(CTutorial::Display(0, true)) << "index 0 is no page";
    for (const CStep& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.reset) {
            // The reset is checked to empty a history that held something.
            EXPECT_TRUE(History()->ContainsSomething());
            History()->Reset();
            EXPECT_FALSE(History()->ContainsSomething());
        }
        Hold(step.shift ? KMOD_LSHIFT : KMOD_NONE);
        const uint32_t before = Screen()->GetNumChildren();
        EXPECT_EQ(CTutorial::Display(m_Plain, step.force), step.shown);
        CTutorialWindow* window = Open(before);
        EXPECT_EQ(window != nullptr, step.shown);
        if (window)
            Close(window);
        // Shift is let go before the next step, so it affects only the step that asks for it.
        Hold(KMOD_NONE);
        EXPECT_TRUE(History()->HasBeenDisplayed(m_Plain));
    }
}

TEST_F(Tutorials, InputBeforeTheDelayIsSwallowedTheFirstAfterItFadesOutAndThePointerGoesBack) {
    const uint32_t before = Screen()->GetNumChildren();
    ASSERT_TRUE(CTutorial::Display(m_Plain, false));
    CTutorialWindow* window = Open(before);
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->GetOpacity(), 0.0f);
    EXPECT_FALSE(window->GetContinueText()->IsVisible());

    // Fading in over 0.3 s: halfway after 0.15 s.
    Tick(9);
    EXPECT_NEAR(window->GetOpacity(), 0.5f, 0.01f);
    Tick(12);
    EXPECT_FLOAT_EQ(window->GetOpacity(), 1.0f);

    // Within the first second nothing closes it.
    const CRect at = window->GetPos();
    const int x = (at.left + at.right) / 2, y = (at.top + at.bottom) / 2;
    Click(kMouseButtonLeft, x, y);
    Type(SDLK_SPACE, ' ');
    Tick();
    EXPECT_FALSE(window->IsClosing());
    EXPECT_FALSE(window->GetContinueText()->IsVisible());

    // After 62 ticks in all, about 1.03 s since opening, the 1 s continue delay has run out and
    // the continue text shows.
    Tick(40);
    EXPECT_FLOAT_EQ(window->GetContinueDelay(), 0.0f);
    EXPECT_TRUE(window->GetContinueText()->IsVisible());
    Type(SDLK_a, 'a');
    Tick();
    EXPECT_TRUE(window->IsClosing());
    const float fading = window->GetOpacity();
    EXPECT_LT(fading, 1.0f);
    Click(kMouseButtonLeft, x, y);       // changes nothing now
    EXPECT_TRUE(window->IsClosing());
    EXPECT_LT(window->GetOpacity(), fading);

    // 30 more ticks, 0.5 s, outlast the 0.3 s fade-out, so the window is gone and the pointer is
    // back where SetUp put it.
    Tick(30);
    EXPECT_EQ(Screen()->GetNumChildren(), before) << "the window is gone after its fade";
    EXPECT_EQ(CMouse::Instance()->GetPosition().x, 123);
    EXPECT_EQ(CMouse::Instance()->GetPosition().y, 77);
}

// Of the three cases, only the first, with both art and a factory, expects a picture and one call
// of MakeTestPicture.
TEST_F(Tutorials, ThePictureIsCentredOverTheTextAndWithoutOneTheTextTakesTheTop) {
    struct CCase {
        const char* what;
        bool        factory;
        bool        pictured;
        bool        picture;
    };
    const CCase cases[] = {
        {"a page with art and a picture maker", true, true, true},
        {"a page with art and no picture maker", false, true, false},
        {"a page without art", true, false, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetBrowsableImageFactory(c.factory ? MakeTestPicture : nullptr);
        g_PicturesMade = 0;
        const uint32_t before = Screen()->GetNumChildren();
        // Force is needed because the first two cases show the same page, and without it the
        // second showing would be refused.
        ASSERT_TRUE(CTutorial::Display(c.pictured ? m_Pictured : m_Plain, true));
        CTutorialWindow* window = Open(before);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetArt() != nullptr, c.picture);
        EXPECT_EQ(g_PicturesMade, c.picture ? 1 : 0);
        const CRect& text = window->GetText()->GetPos();
        const CRect& more = window->GetContinueText()->GetPos();
        EXPECT_GE(more.top, text.bottom) << "the continue text goes below the text";
        if (c.picture) {
            const CRect& art = window->GetArt()->GetPos();
            EXPECT_GE(text.top, art.bottom);
            // Integer halving of both sides can differ by a pixel each, hence the tolerance of 2.
            EXPECT_NEAR((art.left + art.right) / 2, window->GetClientWidth() / 2, 2);
        } else {
            EXPECT_LT(text.top, 30) << "the text starts at the top";
        }
        // The window's centre at the options' two positions.
        const CRect& at = window->GetPos();
        // 300, 300 and 500 are the options' defaults, checked in the last test.
        EXPECT_NEAR((at.left + at.right) / 2, 300, 1);
        EXPECT_NEAR((at.top + at.bottom) / 2, 300, 1);
        EXPECT_LE(text.Width(), 500);
        Close(window);
    }
}

// Run twice, the action opens a window only the first time. The history then goes through Save
// into a fresh CStats, whose current player must have seen the pictured page and not the plain
// one, which this test never shows.
TEST_F(Tutorials, TheHistorySurvivesTheStatisticsFileAndTheActionShowsAPageOnce) {
    CActionDisplayTutialPage action;
    action.SetTutorial(m_Pictured);
    CAction::CExecuteParams params = {0};
    uint32_t before = Screen()->GetNumChildren();
    action.Execute(&params);
    CTutorialWindow* window = Open(before);
    ASSERT_NE(window, nullptr);
    Close(window);
    before = Screen()->GetNumChildren();
    action.Execute(&params);
    EXPECT_EQ(Open(before), nullptr) << "the action shows its page once";

    ASSERT_TRUE(m_Stats.Save());
    CStats read;
    ASSERT_TRUE(read.Load());
    CTutorialHistory* history = CTutorialHistory::GetHistory(read.GetCurrentPlayer());
    EXPECT_TRUE(history->HasBeenDisplayed(m_Pictured));
    EXPECT_FALSE(history->HasBeenDisplayed(m_Plain));
}

TEST(TutorialOptions, TheTenPropertiesInTheirOrderWithTheirDefaults) {
    CTutorialDisplayOptions options;
    const char* const names[] = {"JWindow Skin Theme", "Continue Text",      "Continue Delay",
                                 "Maximum Text Width", "Horizontal Center Position", "Vertical Center Position",
                                 "Fade In Time",       "Open Sound",         "Fade Out Time",
                                 "Close Sound"};
    // Every reflected class also carries the players' "Tutorial History".
    CClassInfo* info = CTutorialDisplayOptions::SGetClassInfo();
    std::vector<std::string> own;
    // "Tutorial History" and "Dynamic Properties" are skipped, and the remaining names must be
    // exactly ten in the listed order; all joins them so that a wrong count prints what was found.
    for (uint32_t i = 0; i < info->GetPropertyCount(); ++i)
        if (std::string(info->GetProperty(i)->GetName()) != "Tutorial History" &&
            std::string(info->GetProperty(i)->GetName()) != "Dynamic Properties")
            own.push_back(info->GetProperty(i)->GetName());
    std::string all;
    for (const std::string& name : own)
        all += name + "; ";
    ASSERT_EQ(own.size(), 10u) << all;
    for (uint32_t i = 0; i < 10; ++i)
        EXPECT_EQ(own[i], names[i]) << i;
    EXPECT_EQ(std::string(options.GetContinueText().GetCharPtr()), "Click mouse or press any key to continue");
    EXPECT_FLOAT_EQ(options.GetContinueDelay(), 1.0f);
    EXPECT_EQ(options.GetMaximumTextWidth(), 500u);
    EXPECT_EQ(options.GetHorizontalCenterPosition(), 300u);
    EXPECT_EQ(options.GetVerticalCenterPosition(), 300u);
    EXPECT_FLOAT_EQ(options.GetFadeInTime(), 0.3f);
    EXPECT_FLOAT_EQ(options.GetFadeOutTime(), 0.3f);
}
