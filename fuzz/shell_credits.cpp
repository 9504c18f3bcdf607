// "Credits.txt" from outside: the input is the credits file in the data folder,
// read line by line as the credits page reads it (comments, "FRAME:" picture
// lines naming frames of the data's frame list or none, two-column lines split
// at a "~", underlined headings, very long lines), then drawn as one frame of
// the scroll at several moments on the performance clock (the first line just
// in, moments later, long after, when the scroll has started again) onto a
// 32-bit and an 8-bit surface. The clock is a fixed one of the harness's own,
// so a run is the same every time.
//
// The data folder is a scratch copy of the sample data with its frame list
// built, as at start-up.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "drawing/BlitTypes.h"
#include "drawing/FontList.h"
#include "foundation/Platform.h"
#include "fuzz/FuzzWorkFolder.h"
#include "images/FrameList.h"
#include "fuzz/FuzzRefusal.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "shell/Credits.h"

namespace {

const size_t kMaxFile = 0x4000;                         // a longer file adds nothing new
const int64_t kFrequency = 1000000;                     // counts per second

// The moments of each input's frames, in counts from its reading: the first line
// just in, a second, a minute and a day of scrolling.
const int64_t kMoments[] = {0, kFrequency, 60 * kFrequency, 86400 * kFrequency};

int64_t g_Now = 0;
std::string g_File;                                     // the input's file in the data folder
CFont* g_pFont = nullptr;
CFrame* g_pTrueColour = nullptr;
CFrame* g_pPalette = nullptr;

// Reachable from here while the file is read, so a refusal abandons nothing.
CCredits* g_pCredits = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

int64_t FixedClock() { return g_Now; }

void WriteFile(const uint8_t* data, size_t size) {
    FILE* out = std::fopen(g_File.c_str(), "wb");
    Require(out != nullptr);
    Require(std::fwrite(data, 1, size, out) == size);
    Require(std::fclose(out) == 0);
}

void ReadCredits(const uint8_t* data, size_t size) {
    WriteFile(data, size);
    ForgetFolderListings();
    g_Now = 0;
    g_pCredits = new CCredits("Credits.txt", g_pFont);
    for (uint32_t i = 0; i < g_pCredits->GetNumLines(); ++i) {
        const CCreditLine& line = g_pCredits->GetLine(i);
        Require(!line.GetFrame() || line.GetHeight() == line.GetFrame()->GetHeight());
    }
    for (int64_t moment : kMoments) {
        g_Now = moment;
        g_pCredits->Draw(g_pTrueColour, nullptr);
        g_pCredits->Draw(g_pPalette, nullptr);
        // Whatever was drawn, both fades are as they were.
        Require(BlitTrans.GetOpacity() == 1.0f && BlackBiasBlit.GetOpacity() == 1.0f);
    }
}

void Clean() {
    delete g_pCredits;
    g_pCredits = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!BrixFuzz::MakeScratchDataFolderNamed("brix-fuzz-credits", true))
        std::abort();
    CFrame::SetDefaultGraphicBitDepth(32);
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    g_File = std::string(BrixFuzz::ScratchFolder()) + "/Credits.txt";
    FontList.BuildObjectList("Fonts", "Resources|Fonts", 0);
    const int medium = FontList.Find("Fonts/Medium");
    Require(medium >= 0);
    g_pFont = FontList.GetObject(uint32_t(medium));
    SetPerformanceCounterSource(FixedClock, kFrequency);
    g_pTrueColour = new CFrame;
    g_pTrueColour->Initialize(320, 200, 32);
    g_pTrueColour->Fill(CColor(0, 0, 0, 255));
    g_pPalette = new CFrame;
    g_pPalette->Initialize(320, 200, 8);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > kMaxFile)
        return 0;
    BrixFuzz::RunRefusable([&] { ReadCredits(data, size); }, Clean);
    return 0;
}
