// Channel settings from outside: the values of "Data2.dat", section "Channel",
// that the scoreboard's advertisement box and the menus read. The input's
// lines are the values of the keys below in turn (an empty line leaves its key
// out); further lines of the form "key=value" are written as they are. The
// advertisement box is then built from them (the channel's pictures by file
// name, counted until the first that adds nothing, and the data's
// advertisement frames less the four skip names), turned and drawn, and the
// menus' texts are read.
//
// The preferences folder is a fresh temporary folder of the harness's own.
// While an input is read, the working folder is a scratch folder holding two
// small JPEG pictures ("Reef.jpg", "Kelp.JPG"), so names can reach real
// pictures; libFuzzer's own folders stay as given. Both folders go at exit.

#include <fcntl.h>
#include <ftw.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/File.h"
#include "foundation/JString.h"
#include "foundation/PathUtils.h"
#include "foundation/Platform.h"
#include "foundation/Settings.h"
#include "fuzz/FuzzRefusal.h"
#include "images/Color.h"
#include "images/Frame.h"
#include "images/FrameList.h"
#include "images/ImageFileHandler.h"
#include "objects/GeneralObjectArray.h"
#include "objects/ProgramInfo.h"
#include "shell/ScoreBoardLayout.h"
#include "shell/ScoreboardAdvertisement.h"

namespace {

const char* const kKeys[] = {
    "Additional Advertisement 1", "Additional Advertisement 2", "Additional Advertisement 3",
    "Additional Advertisement 4", "Additional Advertisement 5", "Additional Advertisement 6",
    "Name Of Advertisement To Skip 1", "Name Of Advertisement To Skip 2", "Name Of Advertisement To Skip 3",
    "Name Of Advertisement To Skip 4", "Version Number Suffix", "Additional Levels Button Name",
    "Additional Levels Button Tool Tip", "Additional Levels URL", "Level Editor Documentation URL",
};
const size_t kKeyCount = sizeof(kKeys) / sizeof(kKeys[0]);
const size_t kMaxLines = 64;                            // a longer input adds nothing new

std::string g_Home;                                     // the temporary preferences
std::string g_Work;                                     // the scratch working folder
std::string g_ChannelValues;                            // <prefs>/INI/Data2.dat
int g_Harness = -1;                                     // the working folder libFuzzer was started in

CScoreboardAdvertisement* g_pBox = nullptr;
CFrame* g_pTarget = nullptr;

void Require(bool condition) {
    if (!condition)
        std::abort();
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    std::remove(path);
    return 0;
}

void RemoveTree(const std::string& path) {
    nftw(path.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void RemoveEverything() {
    RemoveTree(g_Home);
    RemoveTree(g_Work);
}

CFrame* Solid(uint32_t width, uint32_t height, const CColor& colour) {
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    frame->FillBox(0, 0, int32_t(width), int32_t(height), colour);
    return frame;
}

// The values of the input, written with the system's own writer.
void WriteValues(const uint8_t* data, size_t size) {
    CConfigFile& channel = CChannelConfig::Instance();
    size_t line = 0;
    for (size_t at = 0; at < size && line < kMaxLines; ++line) {
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + at, '\n', size - at));
        const size_t length = (end ? size_t(end - data) : size) - at;
        const std::string text(reinterpret_cast<const char*>(data + at), length);
        at += length + 1;
        if (text.empty())
            continue;
        if (line < kKeyCount) {
            channel.WriteString(kKeys[line], text.c_str());
            continue;
        }
        const size_t equals = text.find('=');
        if (equals != std::string::npos)
            channel.WriteString(text.substr(0, equals).c_str(), text.substr(equals + 1).c_str());
    }
}

void ReadChannel(const uint8_t* data, size_t size) {
    Require(chdir(g_Work.c_str()) == 0);
    RemoveTree(g_ChannelValues);                        // the previous input's values go
    WriteValues(data, size);
    g_pBox = new CScoreboardAdvertisement;
    g_pBox->Update(10.0f);                              // a turn, half played
    g_pBox->Update(0.75f);
    g_pBox->Draw(g_pTarget);
    g_pBox->ForceRotation();
    g_pBox->Update(1.5f);
    g_pBox->Draw(g_pTarget);
    for (const char* key : kKeys) {
        CJString value("fallback");
        CChannelConfig::Instance().GetString(key, &value);
    }
}

void Clean() {
    delete g_pBox;
    g_pBox = nullptr;
    Require(fchdir(g_Harness) == 0);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    HalSetProgramArguments(*argc, *argv);
    char home[] = "/dev/shm/brix-fuzz-channel-XXXXXX";
    if (!mkdtemp(home)) {
        std::strcpy(home, "/tmp/brix-fuzz-channel-XXXXXX");
        Require(mkdtemp(home) != nullptr);
    }
    g_Home = home;
    setenv("HOME", home, 1);
    setenv("XDG_DATA_HOME", home, 1);
    char work[] = "/tmp/brix-fuzz-channel-work-XXXXXX";
    Require(mkdtemp(work) != nullptr);
    g_Work = work;
    std::atexit(RemoveEverything);
    g_Harness = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    Require(g_Harness >= 0 && chdir(work) == 0);
    CChannelConfig::Instance().WriteString("Version Number Suffix", "");
    char prefs[kMaxPathLength];
    Require(MakePrefPathName(prefs, sizeof prefs));
    g_ChannelValues = std::string(prefs) + "/INI/Data2.dat";

    CFrame::SetDefaultGraphicBitDepth(16);
    CFrame* reef = Solid(60, 40, CColor(20, 120, 200, 255));
    CFrame* kelp = Solid(300, 20, CColor(40, 200, 60, 255));
    Require(CJPEGFileIO::SaveJPEG(reef, "Reef.jpg", 80, kFileNativePath | kFileWrite | kFileCreate,
                                  CJPEGFileIO::kExternalOrBuiltInEncoder));
    Require(CJPEGFileIO::SaveJPEG(kelp, "Kelp.JPG", 80, kFileNativePath | kFileWrite | kFileCreate,
                                  CJPEGFileIO::kExternalOrBuiltInEncoder));
    delete reef;
    delete kelp;
    // The data's frames: two advertisements in either case and one other.
    DefaultFrameList.AddObjectToList(Solid(144, 146, CColor(200, 30, 30, 255)), "Frames/Advertisement Deep Realms");
    DefaultFrameList.AddObjectToList(Solid(200, 90, CColor(30, 30, 200, 255)), "Posters/advertisement kelp");
    DefaultFrameList.AddObjectToList(Solid(10, 10, CColor(9, 9, 9, 255)), "Frames/Splash");
    CGeneralObjectArray::Instance().AddObjectToList(new CUILayout, "UI Layout");
    g_pTarget = new CFrame;
    g_pTarget->Initialize(800, 170, 16);               // the box at the top of the scoreboard
    Require(fchdir(g_Harness) == 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BrixFuzz::RunRefusable([&] { ReadChannel(data, size); }, Clean);
    return 0;
}
