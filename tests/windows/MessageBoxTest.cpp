// The message box: modal over what it is opened on, its text wrapped past
// 500 pixels, its first button pressed by Return and Escape, its commands
// closing it or leaving it open, its row of further buttons, and its closing
// from inside a button's notification with and without the update's
// deferred freeing.

#include "windows/MessageBox.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/Font.h"
#include "drawing/ProxyFrame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/windows/TopLevelFixture.h"
#include "windows/Button.h"
#include "windows/Static.h"

namespace {

class MessageBoxes : public TopLevelFixture {
protected:
    CJMessageBox* Open(const char* text, CCommand* command = nullptr, bool closeAfterCommand = false) {
        const CJString title("Notice"), message(text);
        return new CJMessageBox(Screen(), &title, &message, Screen(), nullptr, command, closeAfterCommand);
    }
    bool IsOpen(const CJWindow* box) const {
        for (CJWindow* w = m_pScreenForLookup->GetFirstChild(); w; w = w->GetNextSibling())
            if (w == box)
                return true;
        return false;
    }
    void SetUp() override {
        TopLevelFixture::SetUp();
        m_pScreenForLookup = Screen();
    }
    CJWindow* m_pScreenForLookup = nullptr;
};

// Opened modal over a frame window: the frame behind takes no press, and
// Escape presses the first button, which closes the box; the second button's
// command does not run.
TEST_F(MessageBoxes, AModalBoxOverAFrameWindowIsClosedByEscapeThroughItsFirstButton) {
    CJFrameWindow* frame = new CJFrameWindow(Screen(), CJString("Reef Survey Station"));
    frame->SetPosAndSize(100, 100, 400, 300);
    Screen()->AddChild(frame);
    CJMessageBox* box = frame->MessageBox(CJString("Depth"), CJString("The survey line is complete."));
    ASSERT_NE(box, nullptr);
    const CRect text = box->GetTextWindow()->GetPos();
    int later = 0;
    const CJString laterLabel("Later");
    box->AddButton(&laterLabel, new CRunCountCommand(&later));
    EXPECT_EQ(Screen()->GetFirstChild(), box);
    EXPECT_TRUE(box->GetModalFlag());
    EXPECT_STREQ(box->GetFirstButton()->GetTitleASCII(), "OK");
    EXPECT_EQ(box->GetFirstButton()->GetHotKey(), 13);
    EXPECT_STREQ(box->GetTitleASCII(), "Depth");
    // Centred on the screen window.
    const CRect& at = box->GetPos();
    EXPECT_LE(std::abs((at.left + at.right) / 2 - 400), 1);
    EXPECT_LE(std::abs((at.top + at.bottom) / 2 - 300), 1);
    // The text above the buttons and where it was, the buttons inside the box.
    EXPECT_EQ(box->GetTextWindow()->GetPos(), text);
    EXPECT_LE(box->GetTextWindow()->GetPos().bottom, box->GetFirstButton()->GetPos().top);
    EXPECT_LE(box->GetFirstButton()->GetPos().bottom, box->GetHeight());

    // A press on the frame behind goes nowhere.
    const CRect before = frame->GetPos();
    Drag(150, 120, 200, 170);
    EXPECT_EQ(frame->GetPos(), before);
    EXPECT_EQ(Screen()->GetFirstChild(), box);
    EXPECT_FALSE(frame->IsActive());

    Type(SDLK_ESCAPE, 27);
    Tick();
    EXPECT_EQ(Screen()->GetFirstChild(), frame);
    EXPECT_FALSE(IsOpen(box));
    EXPECT_EQ(later, 0);
    EXPECT_TRUE(frame->IsActive());
}

// The text is wrapped only when it is wider than 500 pixels.
TEST_F(MessageBoxes, TextsWiderThan500PixelsAreWrapped) {
    // Words of the base text with a tail of dots and commas make every width.
    const std::string words = "Reefs grow slowly over many years and shelter fish of every colour ";
    auto textOfWidth = [&](uint32_t width, std::string* out) {
        for (size_t n = 1; n <= words.size() * 3; ++n) {
            std::string prefix;
            while (prefix.size() < n)
                prefix += words;
            prefix.resize(n);
            for (int dots = 0; dots < 12; ++dots)
                for (int commas = 0; commas < 12; ++commas) {
                    const std::string text = prefix + std::string(size_t(dots), '.') + std::string(size_t(commas), ',');
                    if (Font()->GetWidth(text.c_str()) == width) {
                        *out = text;
                        return true;
                    }
                }
        }
        return false;
    };
    struct CCase {
        uint32_t width;
        bool     wrapped;
    };
    for (const CCase& c : {CCase{400, false}, CCase{500, false}, CCase{501, true}, CCase{640, true}}) {
        SCOPED_TRACE(c.width);
        std::string text;
        ASSERT_TRUE(textOfWidth(c.width, &text));
        CJMessageBox* box = Open(text.c_str());
        ASSERT_EQ(box->GetTextWindow()->GetFont(), Font());
        const std::string shown = box->GetTextWindow()->GetTitleASCII();
        if (c.wrapped) {
            EXPECT_NE(shown.find('\n'), std::string::npos);
            EXPECT_LE(Font()->GetWidthMultiLine(shown.c_str()), 500u);
            EXPECT_EQ(shown.find("\n "), std::string::npos) << "no wrapped line opens with a blank: " << shown;
        } else {
            EXPECT_EQ(shown, text);
        }
        box->Close();
    }
}

// Which presses run which command and whether the box stays open after the next update.
TEST_F(MessageBoxes, CommandsCloseTheBoxOnlyWhenAskedAndAddedButtonsAlwaysClose) {
    enum CHow { kFirstButton, kAddedButton };
    struct CCase {
        const char* m_Name;
        bool        m_Command;                          // the first button's
        bool        m_CloseAfterCommand;
        CHow        m_Pressed;
        bool        m_AddedCommand;
        int         m_FirstRuns, m_AddedRuns;
        bool        m_OpenAfter;
    };
    const CCase cases[] = {
        {"no command", false, false, kFirstButton, true, 0, 0, false},
        {"command, stays", true, false, kFirstButton, true, 1, 0, true},
        {"command, closes", true, true, kFirstButton, true, 1, 0, false},
        {"added command closes", true, false, kAddedButton, true, 0, 1, false},
        {"added without command", true, false, kAddedButton, false, 0, 0, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        int first = 0, added = 0;
        CJMessageBox* box = Open("Save the round?", c.m_Command ? new CRunCountCommand(&first) : nullptr,
                                 c.m_CloseAfterCommand);
        const CJString label("Discard");
        CJButton* extra = box->AddButton(&label, c.m_AddedCommand ? new CRunCountCommand(&added) : nullptr);
        if (c.m_Pressed == kFirstButton) {
            Type(SDLK_RETURN, 13);
        } else {
            extra->SetHotKey('D');
            Type(SDLK_d, 'd');
        }
        Tick();
        Tick();                                         // the update after a marked close
        EXPECT_EQ(first, c.m_FirstRuns);
        EXPECT_EQ(added, c.m_AddedRuns);
        EXPECT_EQ(IsOpen(box), c.m_OpenAfter);
        if (IsOpen(box))
            box->Close();
    }
}

// Return and Escape press the first button also when the front control is
// another button that does not take them.
TEST_F(MessageBoxes, ReturnAndEscapePressTheFirstButtonWhateverIsInFront) {
    for (unsigned int key : {13u, 27u}) {
        SCOPED_TRACE(key);
        int first = 0, added = 0;
        CJMessageBox* box = Open("Leave the editor?", new CRunCountCommand(&first), false);
        const CJString label("Stay");
        CJButton* extra = box->AddButton(&label, new CRunCountCommand(&added));
        box->ActivateChild(extra);
        EXPECT_TRUE(box->KeyDown(key));
        EXPECT_EQ(first, 1);
        EXPECT_EQ(added, 0);
        EXPECT_FALSE(box->KeyDown('q'));
        box->Close();
    }
}

// Closing from inside the button's notification, with the deferred freeing
// of an update and without it: nothing freed is touched on the way back.
TEST_F(MessageBoxes, ABoxClosingInsideItsButtonsNotificationLeavesNothingBehind) {
    CJMessageBox* box = Open("Gone at once");
    EXPECT_TRUE(box->KeyDown(27));                      // no update, so freed at once
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
    box = Open("Gone after the update");
    {
        CJWindow::CDeferredFreeScope scope;
        EXPECT_TRUE(box->KeyDown(13));
        EXPECT_TRUE(box->IsPendingFree());
        EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
    }
    CJMessageBox* third = Open("Closed by its notification");
    EXPECT_TRUE(third->ParentNotify(third->GetFirstButton(), kNotifyActivated));
    EXPECT_EQ(Screen()->GetFirstChild(), nullptr);
}

// Further buttons: one row of equal widths along the bottom, centred, the
// box not widened for it.
TEST_F(MessageBoxes, FurtherButtonsMakeACentredRowOfEqualWidths) {
    CJMessageBox* box = Open("The round has unsaved changes. What should become of them?");
    const int width = box->GetWidth();
    const CJString save("Save"), discard("Discard them all");
    CJButton* first = box->GetFirstButton();
    CJButton* second = box->AddButton(&save, nullptr);
    CJButton* third = box->AddButton(&discard, nullptr);
    EXPECT_EQ(box->GetWidth(), width);
    EXPECT_EQ(first->GetWidth(), third->GetWidth());
    EXPECT_EQ(second->GetWidth(), third->GetWidth());
    EXPECT_EQ(first->GetPos().top, second->GetPos().top);
    EXPECT_EQ(second->GetPos().top, third->GetPos().top);
    EXPECT_LT(first->GetPos().right, second->GetPos().left);
    EXPECT_LT(second->GetPos().right, third->GetPos().left);
    EXPECT_LE(std::abs(first->GetPos().left - (width - third->GetPos().right)), 1);    // centred
    EXPECT_EQ(third->GetPos().bottom, box->GetHeight() - box->GetMargin());
    // A button made by the caller joins the row too.
    CJButton* own = new CJButton(box, "Own", nullptr);
    box->AddButton(own);
    EXPECT_EQ(own->GetPos().top, first->GetPos().top);
    EXPECT_EQ(own->GetWidth(), first->GetWidth());
}

// The 8-bit form opens in its parent, centred and active.
TEST_F(MessageBoxes, TheEightBitFormOpensInItsParent) {
    CJWindow* other = new CJWindow(Screen(), "Other");
    Screen()->AddChild(other);
    CJMessageBox* box = new CJMessageBox("Title", "Text of the box", Screen());
    EXPECT_EQ(Screen()->GetFirstChild(), box);
    EXPECT_TRUE(box->IsActive());
    EXPECT_TRUE(box->GetModalFlag());
    EXPECT_STREQ(box->GetTitleASCII(), "Title");
    EXPECT_STREQ(box->GetTextWindow()->GetTitleASCII(), "Text of the box");
    EXPECT_EQ(box->GetNumChildren(), 2u);
}

// Under the shipped theme by eye: a two-button box, its text over its row.
TEST_F(MessageBoxes, ThePictureOfATwoButtonBox) {
    UseShippedTheme();
    const int width = 420, height = 170;
    CJWindow* root = new CJWindow(Screen());
    root->SetPosAndSize(0, 0, width, height);
    const CJString title("Leave the reef?"), text("The round has changes that are not saved yet.\nSave them first?"),
        save("Save");
    CJMessageBox* box = new CJMessageBox(root, &title, &text, root, &save, nullptr, false);
    const CJString discard("Discard");
    box->AddButton(&discard, nullptr);
    CFrame picture;
    picture.Initialize(uint32_t(width), uint32_t(height), 32);
    picture.Fill(CColor(6, 22, 34, 255));
    COffsetClippedProxyFrame surface(&picture);
    root->SetupOffsetAndClipForDrawingThisWindow(&surface);
    root->Draw(&surface);
    delete root;
    EXPECT_EQ(CompareWithGolden(&picture, "tests/windows/golden/message_box_brixelon.png"), "");
}

// Under the shipped theme by eye: a text too wide for one line, wrapped, its
// lines apart and none opening with a blank.
TEST_F(MessageBoxes, ThePictureOfABoxWithAWrappedText) {
    UseShippedTheme();
    const int width = 580, height = 190;
    CJWindow* root = new CJWindow(Screen());
    root->SetPosAndSize(0, 0, width, height);
    const CJString title("Round not saved"),
        text("The round \"Gold Reserve\" could not be written to its round set, because the file is read-only. "
             "Save the round set under a new name to keep your changes.");
    CJMessageBox* box = new CJMessageBox(root, &title, &text, root, nullptr, nullptr, false);
    ASSERT_NE(std::string(box->GetTextWindow()->GetTitleASCII()).find('\n'), std::string::npos);
    CFrame picture;
    picture.Initialize(uint32_t(width), uint32_t(height), 32);
    picture.Fill(CColor(6, 22, 34, 255));
    COffsetClippedProxyFrame surface(&picture);
    root->SetupOffsetAndClipForDrawingThisWindow(&surface);
    root->Draw(&surface);
    delete root;
    EXPECT_EQ(CompareWithGolden(&picture, "tests/windows/golden/message_box_wrapped_brixelon.png"), "");
}

} // namespace
