// One session of the window test driver over the shipped data, opening the
// engine's windows in turn under the "Brixelon" theme, each step's state
// asserted and each window pictured: the video options with the brightness
// moved, the sound options with a muted slider moved, the controls dialog
// with a binding captured and cancelled back, a shipped sequence's editor page
// stepped with "|<" and ">|", and the brick picker filled by clicking bricks.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/ScreenFrame.h"
#include "editors/BrickToolPalette.h"
#include "editors/LevelEditor.h"
#include "editors/PickLayerPartWindow.h"
#include "editors/SequenceEditor.h"
#include "editors/WindowedBrowsableImage.h"
#include "framework/ControlConfiguration.h"
#include "framework/Sequence.h"
#include "framework/SequenceBrowserItem.h"
#include "sound/JukeBox.h"
#include "tests/common/FakeJoyStick.h"
#include "tests/editors/PickerWorld.h"
#include "tests/windows/OptionsFixture.h"
#include "windows/Button.h"
#include "windows/CheckBox.h"
#include "windows/ConfigControlWindow.h"
#include "windows/Edit.h"
#include "windows/FrameWindow.h"
#include "windows/Slider.h"
#include "windows/SoundOptions.h"
#include "windows/Static.h"
#include "windows/VideoOptions.h"

namespace {

// A framed window showing an editor page, handing its children's notices to
// the page as the object editor does.
class CPageWindow : public CJFrameWindow {
public:
    CPageWindow(const CJWindow* parent, CCustomEditor* page) : CJFrameWindow(parent, CJString("Sequence")), m_pPage(page) {}
    bool ParentNotify(CJWindow* child, CNotifyMessage message) override {
        return m_pPage->ParentNotify(child, message) || CJFrameWindow::ParentNotify(child, message);
    }
    CCustomEditor* m_pPage;
};

enum : unsigned int { kShoot = 0, kPause = 1, kLeft = 2 };

class WindowSession : public OptionsFixture {
protected:
    void SetUp() override {
        OptionsFixture::SetUp();
        if (HasFatalFailure())
            return;
        m_SavedBrightness = CScreenFrame::Instance()->GetGammaCorrection();
        m_pWorld.reset(new CPickerWorld);               // the shipped lists, a playfield
        CSkinThemeList& themes = CSkinThemeList::Instance();
        themes.RemoveAll();
        themes.BuildObjectList("Skin Themes", "Resources", 0);
        const int brixelon = themes.Find("Brixelon");
        ASSERT_GE(brixelon, 0);
        m_pTheme = themes.GetObject(uint32_t(brixelon));
        m_pDialog->SetSkinTheme(m_pTheme);
        m_pDialog->ShowWindow(false, kKeepActivation);
    }
    void TearDown() override {
        Screen()->CloseAllChildren();
        Tick();
        m_pWorld.reset();
        CSkinThemeList::Instance().RemoveAll();
        OptionsFixture::TearDown();
        CJukeBox::ShutDownJukeBoxCallback();
        CScreenFrame::Instance()->SetGammaCorrection(m_SavedBrightness);
    }
    void Open(CJWindow* window) {
        Screen()->OpenWindow(window, kWinPosKeep);
        window->SetXYPos(100, 80);
        Tick();
    }
    void PressMiddle(CJWindow* button) {
        const CRect& at = button->GetScreenRect();
        Click(kMouseButtonLeft, (at.left + at.right) / 2, (at.top + at.bottom) / 2);
    }
    // The window's picture with a margin, against its golden.
    std::string Picture(CJWindow* window, const char* golden) {
        Draw();
        const CRect& at = window->GetScreenRect();
        return CompareWithGolden(Cut(at.left - 8, at.top - 8, at.Width() + 16, at.Height() + 16),
                                 (std::string("tests/editors/golden/") + golden).c_str());
    }
    // One frame with the screen's updates stopped: the events pumped and the tree drawn.
    void Frame() {
        Tick();
        Draw();
    }

    CScopedFakeSoundDevice  m_Sound;
    CFakeJoyStickDevices    m_Joysticks{0};
    std::unique_ptr<CPickerWorld> m_pWorld;
    CSkinTheme*             m_pTheme = nullptr;
    float                   m_SavedBrightness = 1.0f;
};

TEST_F(WindowSession, EachWindowInTurn) {
    // ---- Video options: the brightness slider moved to its right end.
    CScreenFrame::Instance()->SetGammaCorrection(1.25f);
    CVideoOptions* video = new CVideoOptions(m_pDialog);
    Open(video);
    EXPECT_EQ(video->GetBrightnessSlider()->GetValue(), 50u);
    ClickEnd(video->GetBrightnessSlider(), true);
    EXPECT_FLOAT_EQ(CScreenFrame::Instance()->GetGammaCorrection(), 1.5f);
    EXPECT_FLOAT_EQ(Float("Screen Brightness"), 1.5f);
    EXPECT_EQ(Picture(video, "session_video_options.png"), "");
    video->Close();
    Tick();
    EXPECT_FALSE(IsOpen("Configure Video"));

    // ---- Sound options: the muted master slider moved unmutes and is written.
    WriteINIInt(File(), Section(), "Master Mute", 1);
    WriteINIInt(File(), Section(), "Master Volume", 1000);
    CSoundOptions* sound = new CSoundOptions(m_pDialog);
    Open(sound);
    EXPECT_EQ(sound->GetMasterMute()->GetValue(), 1u);
    EXPECT_TRUE(sound->GetMasterSlider()->GetLooksDisabled());
    ClickEnd(sound->GetMasterSlider(), true);
    EXPECT_EQ(m_Sound.GetMasterVolume(), 0);
    EXPECT_EQ(Int("Master Volume"), 3333);
    EXPECT_EQ(Int("Master Mute"), 0);
    EXPECT_EQ(sound->GetMasterMute()->GetValue(), 0u);
    EXPECT_FALSE(sound->GetMasterSlider()->GetLooksDisabled());
    EXPECT_EQ(Picture(sound, "session_sound_options.png"), "");
    sound->Close();
    Tick();
    EXPECT_FALSE(IsOpen("Sound Options"));

    // ---- Controls: "p" captured for Shoot, then Cancel and " Yes " put "q" back.
    CControlConfiguration controls(true, 0, ~0u, 3);
    controls.DefineAction(kShoot, "General", "Shoot", kActionOnce, 0, 0, false);
    controls.DefineAction(kPause, "General", "Pause", kActionOnce, 0, 0, false);
    controls.DefineAction(kLeft, "Move", "Left", kActionOnce, 0, 0, false);
    controls.SetActionConfig(kShoot, 'q', 0, 0, 0);
    controls.SetActionConfig(kPause, 'p', 0, 0, 0);
    controls.SetActionConfig(kLeft, 'a', 0, 0, 0);
    controls.SaveCurrentConfigurationAsDefault();
    CConfigControlWindow* dialog = new CConfigControlWindow(m_pDialog, &controls, true);
    Open(dialog);
    PressMiddle(dialog->GetButton(kShoot));
    EXPECT_TRUE(dialog->GetButton(kShoot)->IsCapturing());
    Frame();
    PushKey(SDL_KEYDOWN, SDLK_p, 'p');
    Frame();
    PushKey(SDL_KEYUP, SDLK_p, 0);
    Frame();
    EXPECT_FALSE(dialog->GetButton(kShoot)->IsCapturing());
    EXPECT_STREQ(dialog->GetButton(kShoot)->GetStatic()->GetTitleASCII(), "p");
    EXPECT_EQ(controls.GetAction(kShoot).m_Binding.m_Key, unsigned('p'));
    EXPECT_EQ(Picture(dialog, "session_controls.png"), "");
    PressMiddle(dialog->GetCancelButtonWindow());
    CJWindow* confirm = Screen()->GetFirstChild();
    ASSERT_NE(confirm, nullptr);
    CJWindow* yes = confirm->FindChildNamed(" Yes ");
    ASSERT_NE(yes, nullptr);
    PressMiddle(yes);
    Tick();
    EXPECT_FALSE(IsOpen("Controls Configuration"));
    EXPECT_EQ(controls.GetAction(kShoot).m_Binding.m_Key, unsigned('q'));
    EXPECT_EQ(controls.GetAction(kPause).m_Binding.m_Key, unsigned('p'));

    // ---- A shipped sequence's editor page, paused and stepped.
    CSequence* welcome = DefaultSequenceList.GetObject("Sequences/Tutorial Welcome");
    ASSERT_NE(welcome, nullptr);
    ASSERT_GT(welcome->GetTotalFrames(), 2u);
    CSequenceEditor page;
    CPageWindow* pageWindow = new CPageWindow(m_pDialog, &page);
    pageWindow->SetPosAndSize(100, 80, 10, 10);
    page.Attatch(pageWindow, nullptr, welcome, welcome);
    pageWindow->GrowToFit(page.GetPreview(), kNoCoordinate);
    pageWindow->GrowToFit(page.GetNextButton(), kNoCoordinate);
    Open(pageWindow);
    CSequenceBrowserItem* item = page.GetItem();
    EXPECT_TRUE(item->IsPlaying());
    PressMiddle(page.GetNextButton());
    EXPECT_FALSE(item->IsPlaying());
    EXPECT_EQ(page.GetPauseButton()->GetValue(), 1u);
    EXPECT_EQ(item->GetCurFrame(), 1u);
    PressMiddle(page.GetNextButton());
    EXPECT_EQ(item->GetCurFrame(), 2u);
    PressMiddle(page.GetPreviousButton());
    EXPECT_EQ(item->GetCurFrame(), 1u);
    EXPECT_EQ(page.GetPlayButton()->GetValue(), 0u);
    MoveTo(700, 560);                                   // the pointer and its tool tip out of the picture
    Tick();
    Draw();                                             // the pressed buttons' one-frame flash shown
    EXPECT_TRUE(page.GetPauseButton()->ShowsPressed());
    EXPECT_FALSE(page.GetPlayButton()->ShowsPressed());
    EXPECT_EQ(Picture(pageWindow, "session_sequence_page.png"), "");
    pageWindow->Close();
    Tick();

    // ---- The brick picker: Gate, the other Gate, then Door with Ctrl.
    CBrickBase* gate1 = m_pWorld->Lay("Gate", 100);
    CBrickBase* gate2 = m_pWorld->Lay("Gate", 200);
    CBrickBase* door = m_pWorld->Lay("Door", 300);
    CBrickLayoutEditorWindow* editor = new CBrickLayoutEditorWindow(Screen());
    Screen()->AddChild(editor, kWinPosKeep);
    editor->GetPalette()->ShowWindow(false, kKeepActivation);  // the picture shows the picker alone
    m_pDialog->ShowWindow(true, kKeepActivation);
    CJEdit* source = new CJEdit(m_pDialog, CJString(""));
    m_pDialog->AddChild(source, kWinPosTopLeft);
    CJPickLayerPartWindow* picker = CJPickLayerPartWindow::Open(m_pDialog, source, door);
    ASSERT_NE(picker, nullptr);
    picker->SetXYPos(100, 80);
    Tick();
    EXPECT_FALSE(m_pDialog->IsVisible());
    for (CBrickBase* brick : {gate1, gate2, door}) {
        const CPoint at = CPickerWorld::Middle(brick);
        Hold(brick == door ? KMOD_LCTRL : KMOD_NONE);
        Click(kMouseButtonLeft, at.x, at.y);
        Hold(KMOD_NONE);
    }
    EXPECT_STREQ(picker->GetEdit()->GetTitleASCII(), "Gate, Door");
    EXPECT_STREQ(picker->GetQuantityLabel()->GetTitleASCII(), "(Qty 0)");
    EXPECT_EQ(editor->GetNumSelectedBricks(), 0u);
    CaretPhase(false);                                  // the field's caret hidden, as in the golden
    EXPECT_EQ(Picture(picker, "session_brick_picker.png"), "");
    PressMiddle(picker->GetOkButton());
    Tick();
    EXPECT_EQ(editor->GetPicker(), nullptr);
    EXPECT_STREQ(source->GetTitleASCII(), "Gate, Door");
    EXPECT_TRUE(m_pDialog->IsVisible());
}

} // namespace
