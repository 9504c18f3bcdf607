// The main menu's channel logo: built once from the logo image beside the
// program or, without one, the filler frame, with the overlay over it; drawn
// at its position wherever the playfield asks the game shell for it.

#include "shell/MainMenuOptions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "drawing/BlitTypes.h"
#include "foundation/File.h"
#include "foundation/Platform.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "objects/GeneralObjectArray.h"
#include "playfield/PlayfieldServices.h"
#include "tests/common/ObjectText.h"

namespace {

CFrame* Plain(uint32_t w, uint32_t h, const CColor& colour) {
    CFrame* frame = new CFrame;
    frame->Initialize(w, h, 32);
    frame->FillBox(0, 0, int32_t(w), int32_t(h), colour);
    return frame;
}

// Red, green, blue at a point of a 32-bit frame.
uint32_t Pixel(const CFrame& frame, int x, int y) {
    const unsigned char* px = frame.GetBuffer() + (size_t(frame.GetYTable()[y]) + size_t(x)) * 4;
    return uint32_t(px[2]) << 16 | uint32_t(px[1]) << 8 | uint32_t(px[0]);
}

bool Near(uint32_t a, uint32_t b, int slack) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = int((a >> shift) & 255) - int((b >> shift) & 255);
        if (d > slack || d < -slack)
            return false;
    }
    return true;
}

class MainMenuOptionsTest : public testing::Test {
protected:
    void SetUp() override {
        m_Depth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        DefaultFrameList.AddObjectToList(Plain(4, 4, CColor(0, 0, 0, 255)), "!None");
        DefaultFrameList.AddObjectToList(Plain(40, 20, CColor(0, 0, 200, 255)), "Frames/Filler");
        DefaultFrameList.AddObjectToList(Plain(40, 1, CColor(255, 255, 255, 255)), "Frames/Overlay");  // a top rim
        char folder[1024] = {};
        GetProgramPath(folder, sizeof(folder));
        m_Image = std::string(folder) + (folder[0] && folder[strlen(folder) - 1] == '/' ? "" : "/") + "ChannelM.jpg";
    }
    void TearDown() override {
        CGeneralObjectArray::Instance().RemoveAll();
        DefaultFrameList.RemoveAll();
        CFrame::SetDefaultGraphicBitDepth(m_Depth);
    }
    static CMainMenuOptions* NewOptions() {
        CMainMenuOptions* options = new CMainMenuOptions;
        EXPECT_TRUE(ReadAsciiText(options, "CMainMenuOptions\n{\n\tChannel Logo Position=100,50\n"
                                           "\tChannel Logo Filler=Frames/Filler\n"
                                           "\tChannel Logo Overlay=Frames/Overlay\n}\n"));
        return options;
    }

    uint32_t    m_Depth = 0;
    std::string m_Image;
};

}  // namespace

TEST_F(MainMenuOptionsTest, TheLogoIsTheFillerUnderItsOverlayOrAnImageBesideTheProgram) {
    std::remove(m_Image.c_str());
    CMainMenuOptions defaults;
    EXPECT_EQ(defaults.GetChannelLogoPosition(), CPoint(486, 519));
    CMainMenuOptions* options = NewOptions();
    CFrame target;
    target.Initialize(200, 100, 32);
    options->DrawChannelLogo(&target);
    ASSERT_NE(options->GetChannelLogo(), nullptr);
    EXPECT_EQ(options->GetChannelLogo()->GetWidth(), 40u);         // the filler's size
    EXPECT_EQ(options->GetChannelLogo()->GetHeight(), 20u);
    EXPECT_EQ(Pixel(target, 100, 50), 0xFFFFFFu);                 // the overlay's top row
    EXPECT_EQ(Pixel(target, 120, 60), 0x0000C8u);                 // the filler under it
    EXPECT_EQ(Pixel(target, 99, 60), 0u);
    EXPECT_EQ(Pixel(target, 140, 60), 0u);
    EXPECT_EQ(Pixel(target, 120, 70), 0u);
    delete options;

    // A picture beside the program wider than the filler is centred on it and
    // cut to its size, with the overlay still over it; the logo is built once.
    // (One test: the picture's place is the program's folder, shared by every test.)
    CFrame image;
    image.Initialize(60, 10, 32);
    image.FillBox(0, 0, 30, 10, CColor(250, 0, 0, 255));
    image.FillBox(30, 0, 60, 10, CColor(0, 250, 0, 255));
    ASSERT_TRUE(CJPEGFileIO::SaveJPEG(&image, m_Image.c_str(), 95, kFileNativePath | kFileWrite | kFileCreate,
                                      CJPEGFileIO::kExternalOrBuiltInEncoder));
    options = NewOptions();
    target.Initialize(200, 100, 32);
    options->DrawChannelLogo(&target);
    std::remove(m_Image.c_str());
    // The image spans x -10 to 50 of the logo and y 5 to 15: its red half shows at the left.
    EXPECT_TRUE(Near(Pixel(target, 102, 60), 0xFA0000u, 24)) << std::hex << Pixel(target, 102, 60);
    EXPECT_TRUE(Near(Pixel(target, 137, 60), 0x00FA00u, 24)) << std::hex << Pixel(target, 137, 60);
    EXPECT_EQ(Pixel(target, 120, 52), 0u);                        // no filler around the picture
    EXPECT_EQ(Pixel(target, 120, 50), 0xFFFFFFu);                 // the overlay over everything
    CFrame again;
    again.Initialize(200, 100, 32);
    options->DrawChannelLogo(&again);                             // the image is gone: the logo stays
    EXPECT_EQ(Pixel(again, 102, 60), Pixel(target, 102, 60));
    delete options;
}

// The game shell answers the playfield's call with the general object's logo,
// and draws nothing while the data has no "Main Menu Options".
TEST_F(MainMenuOptionsTest, ThePlayfieldsCallDrawsTheGeneralObjectsLogo) {
    CFrame target;
    target.Initialize(200, 100, 32);
    CPlayfieldGameServices::Get()->DrawChannelLogo(&target);
    EXPECT_EQ(Pixel(target, 120, 50), 0u);
    CGeneralObjectArray::Instance().AddObjectToList(NewOptions(), "Main Menu Options");
    ASSERT_NE(CMainMenuOptions::Instance(), nullptr);
    CPlayfieldGameServices::Get()->DrawChannelLogo(&target);
    EXPECT_EQ(Pixel(target, 120, 50), 0xFFFFFFu);                 // the overlay's rim at the logo's place
}
