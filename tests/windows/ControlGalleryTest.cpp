// The control gallery: every button, check box, radio button, label, box and
// the grip in their states, under the classic look and the shipped
// "Brixelon" theme, against golden pictures; then clicked through by the
// window test driver (commands, the frame's notices, focus, bound booleans,
// rings, a label's hot key); and once in a real window under Xvfb with the
// click heard through OpenAL's wave-file output.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "drawing/ScreenFrame.h"
#include "foundation/FileList.h"
#include "framework/EngineMessages.h"
#include "objects/GamePlugIn.h"
#include "sound/SoundList.h"
#include "sound/SoundOpenAL.h"
#include "tests/common/ControlGallery.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/windows/ButtonFixture.h"
#include "tests/windows/RealWindowPicture.h"

namespace {

class Gallery : public ButtonFixture {
protected:
    // The gallery at (20, 40): its heading may rise above it.
    CGalleryFrame* Open(const CJWindow* themeParent, CFont* font) {
        CGalleryFrame* frame = m_Gallery.Build(themeParent, font, 20, 40);
        Screen()->OpenWindow(frame, kWinPosKeep);
        return frame;
    }
    // The cut-off label's tool tip shown, every state set, the whole tree drawn.
    CFrame* Picture() {
        m_Gallery.ShowStates();
        const CPoint over = Middle(m_Gallery.m_pCutOff);
        m_Gallery.m_pCutOff->UpdateToolTip(&over);
        Draw();
        return Cut(10, 10, CControlGallery::kWidth + 20, CControlGallery::kHeight + 40);
    }

    CControlGallery m_Gallery;
};

TEST_F(Gallery, EveryControlInItsStatesUnderTheClassicLook) {
    Open(nullptr, Font());
    EXPECT_GE(m_Gallery.Count(), 30u);
    EXPECT_EQ(CompareWithGolden(Picture(), "tests/windows/golden/gallery_classic.png"), "");
    // The cut-off label's whole text lies over it, its own tip on the next line.
    EXPECT_EQ(std::string(Screen()->GetToolTipText().GetCharPtr()),
              "A cut-off label shows the rest as its tool tip\nIts own tip follows");
}

TEST_F(Gallery, EveryControlInItsStatesUnderTheBrixelonTheme) {
    CSkinTheme* theme = UseBrixelonTheme();
    ASSERT_NE(theme, nullptr);
    CJWindow holder(nullptr);
    holder.SetSkinTheme(theme);
    Open(&holder, nullptr);
    EXPECT_GE(m_Gallery.Count(), 30u);
    EXPECT_EQ(CompareWithGolden(Picture(), "tests/windows/golden/gallery_brixelon.png"), "");
}

TEST_F(Gallery, ClickingThroughRunsCommandsTellsTheFrameMovesFocusAndWritesTheBoundBoolean) {
    CGalleryFrame* frame = Open(nullptr, Font());
    CControlGallery& g = m_Gallery;
    struct Step {
        CJWindow*   target;
        const char* activation;     // what the frame hears ("": nothing)
        const char* sound;          // "": none
    } const steps[] = {
        {g.m_pNormal, "Normal", "UI/Button Action.wav"},
        {g.m_pCommand, "", "UI/Button Action.wav"},
        {g.m_pDisabled, "", ""},
        {g.m_pUnchecked, "Unchecked", "UI/Button Switch.wav"},
        {g.m_pBound, "Bound", "UI/Button Switch.wav"},
        {g.m_pRadioC, "Hard", "UI/Button Switch.wav"},
        {g.m_pRadioC, "", ""},
        {g.m_pToggleB, "Right", "UI/Button Switch.wav"},
        {g.m_pToggleB, "Right", "UI/Button Switch.wav"},
        {g.m_pRingCheckB, "Music", "UI/Button Switch.wav"},
        {g.m_pRingCheckB, "", ""},
        {g.m_pImageNormal, "Image", "UI/Button Action.wav"},
        {g.m_pCutOff, "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.target->GetTitleASCII());
        frame->m_Activations.clear();
        m_Sounds.m_Sounds.clear();
        ClickOn(step.target);
        EXPECT_EQ(frame->m_Activations,
                  step.activation[0] ? std::vector<std::string>{step.activation} : std::vector<std::string>{});
        EXPECT_EQ(m_Sounds.m_Sounds, step.sound[0] ? std::vector<std::string>{step.sound} : std::vector<std::string>{});
        if (step.target->IsEnabled() && step.target != g.m_pCutOff) {
            EXPECT_TRUE(step.target->IsActive());     // the press brought it to the front
        }
    }
    EXPECT_EQ(g.m_Commands, 1);
    EXPECT_EQ(g.m_pUnchecked->GetValue(), 1u);
    EXPECT_FALSE(g.m_Bound);
    EXPECT_EQ(g.m_pBound->GetValue(), 0u);
    EXPECT_EQ(g.m_pRadioA->GetValue() + g.m_pRadioB->GetValue(), 0u);
    EXPECT_EQ(g.m_pRadioC->GetValue(), 1u);
    EXPECT_TRUE(g.m_pRadioC->IsTargetable());
    EXPECT_FALSE(g.m_pRadioB->IsTargetable());
    EXPECT_EQ(g.m_pToggleA->GetValue() + g.m_pToggleB->GetValue(), 0u);   // clicked twice: none left
    EXPECT_EQ(g.m_pRingCheckA->GetValue(), 0u);
    EXPECT_EQ(g.m_pRingCheckB->GetValue(), 1u);

    // Hot keys: a push button's own, a label's for the edit after it, a disabled one's error.
    frame->m_Activations.clear();
    m_Sounds.m_Sounds.clear();
    EXPECT_TRUE(Screen()->KeyDown('n'));
    EXPECT_EQ(frame->m_Activations, std::vector<std::string>{"Normal"});
    EXPECT_TRUE(Screen()->KeyDown('d'));
    EXPECT_EQ(m_Sounds.m_Sounds, (std::vector<std::string>{"UI/Button Action.wav", "Player Error.wav"}));
    EXPECT_TRUE(Screen()->KeyDown('a'));
    EXPECT_TRUE(g.m_pNameEdit->IsActive());

    // The grip dragged (10, 5) grows the gallery by 10 x 5.
    const CPoint at = Middle(g.m_pGrip);
    Wait(350);
    Press(kMouseButtonLeft, at.x, at.y);
    Tick();
    MoveTo(at.x + 10, at.y + 5);
    Tick();
    Release(kMouseButtonLeft, at.x + 10, at.y + 5);
    Tick();
    EXPECT_EQ(frame->GetWidth(), CControlGallery::kWidth + 10);
    EXPECT_EQ(frame->GetHeight(), CControlGallery::kHeight + 5);
    // The separator keeps filling the frame's width.
    EXPECT_EQ(g.m_pSeparator->GetWidth(), frame->GetWidth() - 2);
}

// ---- In a real window, heard -----------------------------------------------------------------------

// Plays what the controls ask for through the sound list, as the game does.
class CSoundPlayer : public CGamePlugIn {
public:
    bool HandleMessage(CMessage* message) override {
        if (message->GetTypeID() != CPlaySoundMessage::MessageID)
            return false;
        return SoundList.Play(static_cast<CPlaySoundMessage*>(message)->GetSoundName().GetCharPtr());
    }
};

// The loudest 16-bit sample of a wave file's data, 0 ... 32768 (-1: no data).
int LoudestSample(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string data = bytes.str();
    const size_t at = data.find("data");
    if (data.size() < 44 || data.compare(0, 4, "RIFF") || at == std::string::npos)
        return -1;
    int loudest = 0;
    for (size_t i = at + 8; i + 1 < data.size(); i += 2) {
        const int v = std::abs(int(int16_t(uint8_t(data[i]) | uint8_t(data[i + 1]) << 8)));
        loudest = v > loudest ? v : loudest;
    }
    return loudest;
}

class GalleryUnderXvfb : public Gallery {};

TEST_F(GalleryUnderXvfb, AClickOnTheRealWindowIsSeenAndHeard) {
    BRIX_RUN_UNDER_XVFB("GalleryUnderXvfb.*");
    // OpenAL Soft's wave-file writer as the sound output, chosen before the
    // library first opens a device in this process.
    char folder[] = "/tmp/brix-gallery-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string out = std::string(folder) + "/output.wav";
    const std::string conf = std::string(folder) + "/alsoft.conf";
    {
        std::ofstream file(conf);
        file << "[general]\ndrivers = wave\nsample-type = int16\n\n[wave]\nfile = " << out << "\n";
    }
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    CSoundDeviceOpenAL* device = RegisterOpenALDevice();
    ASSERT_TRUE(device->StartupSoundSystem());
    ASSERT_GT(SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 0u);
    CSoundPlayer player;

    CFrame::SetDefaultGraphicBitDepth(16);
    CScreenFrame* screen = CScreenFrame::Instance();
    ASSERT_TRUE(OpenRealScreen());
    SDL_EnableUNICODE(1);
    Screen()->SetDestFrame(screen);

    Open(nullptr, Font());
    ClickOn(m_Gallery.m_pCommand);
    EXPECT_EQ(m_Gallery.m_Commands, 1);
    ClickOn(m_Gallery.m_pUnchecked);
    EXPECT_EQ(m_Gallery.m_pUnchecked->GetValue(), 1u);
    // The clicks played out, and a tenth of a second more written after them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (device->GetNumSoundsPlaying(-1) > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(device->GetNumSoundsPlaying(-1), 0u) << "the clicks never ended";
    const auto written = std::filesystem::file_size(out);
    while (std::filesystem::file_size(out) < written + 44100 * 2 * 2 / 10 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    // A clicked button shows pressed in the one frame drawn after the click,
    // and that drawing ends the flash: the game's next frame goes by first, so
    // the picture below is the steady one the window and the tree both show.
    Screen()->Draw();
    m_Gallery.ShowStates();
    CRect whole(0, 0, int(screen->GetWidth()), int(screen->GetHeight()));
    screen->FillBox(&whole, CColor(24, 28, 36, 255));
    Screen()->Draw();
    screen->Flip();
    CFrame window;
    ASSERT_TRUE(GrabScreenWindow(&window));
    EXPECT_NE(WriteTestPicture(&window, "xvfb-control-gallery"), "");
    // The window shows what the tree draws off the screen.
    CFrame drawn;
    DrawOffTheScreen(Screen(), CColor(24, 28, 36, 255), &drawn);
    EXPECT_EQ(CompareFrames(&drawn, &window, kRealWindowTolerance), "");
    // The checked box shows its cross in the foreground colour in the real window.
    const CRect& box = m_Gallery.m_pChecked->GetScreenRect();
    const int side = int(m_Gallery.m_pChecked->GetBoxSize());
    CColor cross;
    window.PPoint(box.left + side / 2, box.top + side / 2, &cross);
    EXPECT_GT(cross.GetRed(), 150);
    Screen()->SetDestFrame(Frame());

    SoundList.RemoveAll();
    CFileListList::Instance().RemoveAllLists();
    device->ShutdownSoundSystem();
    const int loudest = LoudestSample(out);
    EXPECT_GT(loudest, 3000) << out << ": the clicks are not in the output";
    unlink(out.c_str());
    unlink(conf.c_str());
    rmdir(folder);
}

} // namespace
