// The controls dialog through the window test driver: its pages, buttons,
// binding texts and controller entries; a binding captured by pushed keys
// one step per drawn frame while the screen's updates stop; Delete and
// Backspace clearing; Cancel asking " Yes "/" No " only after a change; OK
// saving only a change; another controller's bindings; and its picture.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/ControlConfiguration.h"
#include "tests/common/FakeJoyStick.h"
#include "tests/sound/FakeSoundDevice.h"
#include "tests/windows/OptionsFixture.h"
#include "windows/ComboBox.h"
#include "windows/ConfigControlWindow.h"
#include "windows/Static.h"
#include "windows/TabControl.h"

namespace {

enum : unsigned int { kShoot = 0, kPause = 1, kLeft = 2 };

class ControlsDialog : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        m_pControls.reset(MakeControls());
    }
    void TearDown() override {
        OptionsFixture::TearDown();                     // the windows first: they hold the configuration
        m_pControls.reset();
    }
    static CControlConfiguration* MakeControls() {
        CControlConfiguration* controls = new CControlConfiguration(true, 0, ~0u, 3);
        controls->DefineAction(kShoot, "General", "Shoot", kActionOnce, 0, 0, false);
        controls->DefineAction(kPause, "General", "Pause", kActionOnce, 0, 0, false);
        controls->DefineAction(kLeft, "Move", "Left", kActionOnce, 0, 0, false);
        controls->SetActionConfig(kShoot, 'q', 0, 0, 0);
        controls->SetActionConfig(kPause, 'p', 0, 0, 0);
        controls->SetActionConfig(kLeft, 'a', 0, 0, 0);
        controls->SaveCurrentConfigurationAsDefault();
        return controls;
    }
    CConfigControlWindow* Open(bool captureAllowed = true) {
        CConfigControlWindow* dialog = new CConfigControlWindow(m_pDialog, m_pControls.get(), captureAllowed);
        Screen()->OpenWindow(dialog, kWinPosCentered);
        Tick();
        return dialog;
    }
    static std::string Text(const CJWindow* window) { return window->GetTitleASCII(); }
    static std::string Binding(CConfigControlWindow* dialog, unsigned int action) {
        return Text(dialog->GetButton(action)->GetStatic());
    }
    void Press(CJWindow* button) {
        const CRect& at = button->GetScreenRect();
        Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    // One frame while the screen's updates are stopped: the pushed events
    // pumped and the tree drawn (the capture steps in the drawing).
    void Frame() {
        Tick();
        Draw();
    }
    // The key pressed and let go, a drawn frame after each.
    void CaptureKey(SDLKey sym, uint16_t unicode) {
        PushKey(SDL_KEYDOWN, sym, unicode);
        Frame();
        PushKey(SDL_KEYUP, sym, 0);
        Frame();
    }
    CJWindow* Confirmation() { return Screen()->GetFirstChild() != nullptr && Screen()->GetFirstChild()->GetModalFlag()
                                          ? Screen()->GetFirstChild() : nullptr; }

    CScopedFakeSoundDevice m_Sound;
    CFakeJoyStickDevices m_Joysticks{0};
    std::unique_ptr<CControlConfiguration> m_pControls;
};

// One page per group in the order the actions name them, a button per action
// with its name and its binding beside it, the controller entries, and OK and
// Cancel as the default and cancel buttons.
TEST_F(ControlsDialog, PagesButtonsAndBindingTexts) {
    CConfigControlWindow* dialog = Open();
    EXPECT_STREQ(dialog->GetTitleASCII(), "Controls Configuration");
    CJTabControl* tabs = dialog->GetTabControl();
    ASSERT_EQ(tabs->GetPageCount(), 2u);
    EXPECT_STREQ(tabs->GetPage(0)->GetTitleASCII(), "General");
    EXPECT_STREQ(tabs->GetPage(1)->GetTitleASCII(), "Move");
    EXPECT_LE(tabs->GetHeight(), 300);
    const struct {
        unsigned int action;
        const char*  name;
        const char*  binding;
        unsigned int page;
    } rows[] = {{kShoot, "Shoot", "q", 0}, {kPause, "Pause", "p", 0}, {kLeft, "Left", "a", 1}};
    ASSERT_EQ(dialog->GetNumButtons(), 3u);
    for (const auto& row : rows) {
        CConfigControlButton* button = dialog->GetButton(row.action);
        EXPECT_EQ(Text(button), row.name);
        EXPECT_EQ(Binding(dialog, row.action), row.binding);
        EXPECT_EQ(button->GetParent(), tabs->GetPage(row.page));
        EXPECT_EQ(button->GetStatic()->GetParent(), tabs->GetPage(row.page));
        EXPECT_GE(button->GetStatic()->GetPos().left, button->GetPos().right);
    }
    // The buttons of a page are as wide as its widest.
    EXPECT_EQ(dialog->GetButton(kShoot)->GetWidth(), dialog->GetButton(kPause)->GetWidth());
    EXPECT_GT(dialog->GetButton(kPause)->GetPos().top, dialog->GetButton(kShoot)->GetPos().top);
    ASSERT_EQ(dialog->GetControllerEntries().GetNumItems(), 1u);
    EXPECT_STREQ(dialog->GetControllerEntries().GetString(0), "Mouse");
    EXPECT_EQ(Text(dialog->GetResetButton()), "Reset To Default Controls");
    EXPECT_EQ(Text(dialog->GetOkButton()), "    OK    ");
    EXPECT_EQ(Text(dialog->GetCancelButtonWindow()), " CANCEL ");
    EXPECT_EQ(dialog->GetDefaultButton(), dialog->GetOkButton());
    EXPECT_EQ(dialog->GetCancelButton(), dialog->GetCancelButtonWindow());
}

// The controller entries: the mouse, then each connected device by its name
// or, with a blank one, by its number.
TEST_F(ControlsDialog, TheControllerEntriesNameEachDevice) {
    m_Joysticks.Device(1).m_pName = "";
    m_Joysticks.Plug(2);
    m_Joysticks.Rescan();
    CConfigControlWindow* dialog = Open();
    const CDynamicList& entries = dialog->GetControllerEntries();
    ASSERT_EQ(entries.GetNumItems(), 3u);
    const struct { const char* text; unsigned int joystick; } expected[] = {
        {"Mouse", ~0u}, {"1: Fake Pad", 0}, {"Joystick #2", 1}};
    for (uint32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(entries.GetString(i), expected[i].text);
        EXPECT_EQ(entries.GetData(i), expected[i].joystick);
    }
    EXPECT_EQ(dialog->GetControllerMenu()->GetCurSel(), 0);
}

// Choosing a controller switches the configuration to it, which loads that
// controller's own bindings, and every button shows them.
TEST_F(ControlsDialog, ChoosingAControllerShowsItsBindings) {
    m_Joysticks.Plug(1);
    m_Joysticks.Rescan();
    {
        // The pad's own section holds another binding for Shoot.
        std::unique_ptr<CControlConfiguration> pad(MakeControls());
        pad->SetJoystickNumber(0);
        pad->SetActionConfig(kShoot, 'k', 0, 0, 0);
        pad->Save();
        pad->SetJoystickNumber(~0u);
    }
    m_pControls->SetJoystickNumber(~0u);
    CConfigControlWindow* dialog = Open();
    ASSERT_EQ(dialog->GetControllerEntries().GetNumItems(), 2u);
    EXPECT_EQ(Binding(dialog, kShoot), "q");
    dialog->GetControllerMenu()->SetCurSel(1, kNotifyParentOfChange);
    EXPECT_EQ(m_pControls->GetJoystickNumber(), 0u);
    EXPECT_EQ(Binding(dialog, kShoot), "k");
}

// A press starts a capture and stops the screen's updates; the key pushed
// then is captured over the next drawn frames, the updates come back, and
// the action that had that key loses it. Cancel then asks: " No " keeps the
// dialog and the change, " Yes " puts the bindings back and closes it.
TEST_F(ControlsDialog, ACapturedBindingThenCancelAsksAndYesRestores) {
    CConfigControlWindow* dialog = Open();
    Press(dialog->GetButton(kShoot));
    EXPECT_TRUE(dialog->GetButton(kShoot)->IsCapturing());
    EXPECT_FALSE(Screen()->GetUpdatesEnabled());
    Frame();                                            // the capture's first step
    EXPECT_EQ(Binding(dialog, kShoot), "");
    CaptureKey(SDLK_p, 'p');
    EXPECT_FALSE(dialog->GetButton(kShoot)->IsCapturing());
    EXPECT_TRUE(Screen()->GetUpdatesEnabled());
    EXPECT_EQ(Binding(dialog, kShoot), "p");
    EXPECT_EQ(Binding(dialog, kPause), "");              // the key moved to Shoot
    EXPECT_TRUE(m_pControls->IsCurrentDifferentThanBackup());

    Press(dialog->GetCancelButtonWindow());
    CJWindow* confirm = Confirmation();
    ASSERT_NE(confirm, nullptr);
    const CJWindow* question = confirm->FindChildNamed("Do you really want to lose your changes?");
    ASSERT_NE(question, nullptr);
    EXPECT_FALSE(confirm->GetTitleJ().IsEmpty()) << "the box says whose changes it asks about";
    EXPECT_GE(question->GetPos().top, confirm->GetOrigonTop()) << "the question stands below the title";
    Type(SDLK_ESCAPE, 27);                              // " No " is the cancel button
    Tick(2);
    EXPECT_EQ(Confirmation(), nullptr);
    ASSERT_TRUE(IsOpen("Controls Configuration"));
    EXPECT_EQ(Binding(dialog, kShoot), "p");

    Press(dialog->GetCancelButtonWindow());
    confirm = Confirmation();
    ASSERT_NE(confirm, nullptr);
    CJWindow* yes = confirm->FindChildNamed(" Yes ");
    ASSERT_NE(yes, nullptr);
    Press(yes);
    Tick();
    EXPECT_FALSE(IsOpen("Controls Configuration"));
    EXPECT_EQ(Confirmation(), nullptr);
    EXPECT_EQ(m_pControls->GetAction(kShoot).m_Binding.m_Key, unsigned('q'));
    EXPECT_EQ(m_pControls->GetAction(kPause).m_Binding.m_Key, unsigned('p'));
}

// Escape during a capture leaves the binding as it was and tells no one.
TEST_F(ControlsDialog, EscapeCancelsACapture) {
    CConfigControlWindow* dialog = Open();
    Press(dialog->GetButton(kLeft));
    Frame();
    CaptureKey(SDLK_ESCAPE, 27);
    EXPECT_FALSE(dialog->GetButton(kLeft)->IsCapturing());
    EXPECT_TRUE(Screen()->GetUpdatesEnabled());
    EXPECT_EQ(Binding(dialog, kLeft), "a");
    EXPECT_FALSE(m_pControls->IsCurrentDifferentThanBackup());
}

// Delete and Backspace on the focused button clear its binding without a capture.
TEST_F(ControlsDialog, DeleteAndBackspaceClearTheFocusedBinding) {
    const struct { unsigned int key; unsigned int action; } keys[] = {{17, kShoot}, {8, kPause}};   // Delete, Backspace
    CConfigControlWindow* dialog = Open();
    for (const auto& k : keys) {
        CConfigControlButton* button = dialog->GetButton(k.action);
        EXPECT_TRUE(button->KeyDown(k.key));
        EXPECT_FALSE(button->IsCapturing());
        EXPECT_EQ(Binding(dialog, k.action), "");
        EXPECT_TRUE(m_pControls->GetAction(k.action).m_Binding.IsEmpty());
    }
    EXPECT_EQ(Binding(dialog, kLeft), "a");
}

// Whatever the dialog allows, a binding cleared can be set again there: with
// capture a press takes the next key; without it, nothing is cleared.
TEST_F(ControlsDialog, AClearedBindingCanBeSetAgainOrNothingIsCleared) {
    for (bool capture : {true, false}) {
        SCOPED_TRACE(capture ? "capture allowed" : "no capture");
        CConfigControlWindow* dialog = Open(capture);
        CConfigControlButton* button = dialog->GetButton(kShoot);
        EXPECT_EQ(button->KeyDown(8), capture);
        EXPECT_EQ(Binding(dialog, kShoot), capture ? "" : "q");
        Press(button);
        Frame();
        EXPECT_EQ(button->IsCapturing(), capture);
        CaptureKey(SDLK_j, 'j');
        EXPECT_FALSE(button->IsCapturing());
        EXPECT_TRUE(Screen()->GetUpdatesEnabled());
        EXPECT_EQ(Binding(dialog, kShoot), capture ? "j" : "q");
        EXPECT_EQ(m_pControls->IsCurrentDifferentThanBackup(), capture);
        m_pControls->ResetToBackup();
        dialog->Close();
        Tick();
    }
}

// Without a change Cancel closes at once and OK writes nothing; with one, OK
// saves it where a new configuration finds it.
TEST_F(ControlsDialog, OkSavesOnlyAChangeAndCancelWithoutOneCloses) {
    m_pControls->Save();                                // 'q' stored
    m_pControls->SetActionConfig(kShoot, 'z', 0, 0, 0); // held, not stored
    CConfigControlWindow* dialog = Open();
    Press(dialog->GetCancelButtonWindow());
    EXPECT_FALSE(IsOpen("Controls Configuration"));
    EXPECT_EQ(Confirmation(), nullptr);

    dialog = Open();
    Press(dialog->GetOkButton());
    EXPECT_FALSE(IsOpen("Controls Configuration"));
    std::unique_ptr<CControlConfiguration> stored(MakeControls());
    stored->Load();
    EXPECT_EQ(stored->GetAction(kShoot).m_Binding.m_Key, unsigned('q'));    // unchanged: not saved

    dialog = Open();
    dialog->GetButton(kLeft)->KeyDown(8);
    Press(dialog->GetOkButton());
    EXPECT_FALSE(IsOpen("Controls Configuration"));
    stored.reset(MakeControls());
    stored->Load();
    EXPECT_EQ(stored->GetAction(kShoot).m_Binding.m_Key, unsigned('z'));
    EXPECT_TRUE(stored->GetAction(kLeft).m_Binding.IsEmpty());
}

// "Reset To Default Controls" puts the defaults back on every button.
TEST_F(ControlsDialog, ResetPutsTheDefaultsBack) {
    CConfigControlWindow* dialog = Open();
    dialog->GetButton(kShoot)->KeyDown(17);
    dialog->GetButton(kLeft)->KeyDown(17);
    Press(dialog->GetResetButton());
    EXPECT_EQ(Binding(dialog, kShoot), "q");
    EXPECT_EQ(Binding(dialog, kLeft), "a");
}

// By eye, under the shipped theme: the General page with its two bindings.
TEST_F(ControlsDialog, ThePictureUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    m_pDialog->SetSkinTheme(theme);
    m_pDialog->ShowWindow(false, kKeepActivation);
    CConfigControlWindow* dialog = Open();
    dialog->SetXYPos(60, 60);
    Tick();
    Draw();
    const CRect& at = dialog->GetScreenRect();
    EXPECT_EQ(CompareWithGolden(Cut(at.left - 10, at.top - 10, at.Width() + 20, at.Height() + 20),
                                "tests/windows/golden/controls_dialog_brixelon.png"), "");
}

} // namespace
