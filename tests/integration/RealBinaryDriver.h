#pragma once
// The installed program played through the X server, as a person plays it:
// the window found by its name, the pointer moved and clicked and keys typed
// with xdotool, in the coordinates of the game's 800 x 600 picture wherever
// the screen shows it (its window, or centred when the game runs full screen). The driver waits only on what a
// player could see or what the game writes - the window, a region of the
// window's picture matching the in-process run's picture of that page (static controls,
// never the animated background), a file in the preferences folder, the
// program's end - polling each with a time-out. A step that times out fails
// naming the step and keeps a screenshot of the window in the test pictures
// folder ("real-binary-<step>.png").

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "foundation/Point.h"
#include "images/Frame.h"
#include "tests/common/GoldenPicture.h"
#include "tests/common/PngWriter.h"
#include "tests/common/XvfbWindow.h"
#include "tests/integration/InstalledGame.h"

namespace Integration {

// A region of an in-process picture the window must show: the picture's
// file (below the source folder) and the rectangle of static controls in it.
struct CPageRegion {
    const char* m_Golden;
    CRect       m_Region;
};

class CRealBinaryDriver {
public:
    // How often a wait looks again.
    static constexpr int kLookMilliseconds = 100;

    CRealBinaryDriver(CInstalledGame* game, CXServer* server) : m_pGame(game), m_pServer(server) {
        m_Xdotool = FindInPath("xdotool");
    }
    ~CRealBinaryDriver() {
        if (m_Child > 0 && !m_Ended) {
            kill(m_Child, SIGKILL);
            waitpid(m_Child, nullptr, 0);
        }
    }
    CRealBinaryDriver(const CRealBinaryDriver&) = delete;
    CRealBinaryDriver& operator=(const CRealBinaryDriver&) = delete;

    bool HasXdotool() const { return !m_Xdotool.empty(); }

    // The installed program started without switches in the X server's screen,
    // with the variables given set in its environment.
    void Start(const std::vector<std::pair<std::string, std::string>>& variables = {}) {
        m_Child = m_pGame->Start({}, "x11", {}, variables);
    }
    pid_t GetProcess() const { return m_Child; }

    // "" when the window named so appears in time, else what failed.
    std::string WaitForWindow(const char* step, const char* name, int seconds) {
        const std::string pattern = std::string("^") + name + "$";
        return WaitFor(step, seconds, [&]() {
            std::string found;
            if (!Xdo({"search", "--name", pattern}, &found))
                return false;
            m_Window = Window(std::strtoul(found.c_str(), nullptr, 10));
            return m_Window != 0;
        });
    }

    // "" when the window's region matches the picture's in time: nearly every
    // bright pixel of the picture's region (the controls' titles and edges)
    // within a small distance.
    std::string WaitForPage(const char* step, const CPageRegion& page, int seconds) {
        unsigned width = 0, height = 0;
        std::vector<unsigned char> expected;
        const std::string golden = std::string(BRIX_SOURCE_DIR) + "/" + page.m_Golden;
        if (!ReadTestPng(golden.c_str(), &width, &height, &expected))
            return std::string(step) + ": no picture " + golden;
        CCompared last;
        const std::string failed = WaitFor(step, seconds, [&]() {
            CFrame shown;
            if (!m_pServer->Grab(m_pServer->Root(), &shown))
                return false;
            const std::vector<unsigned char> rgba = FrameToRGBA(&shown);
            for (const CPoint& place : PicturePlaces(int(width), int(height))) {
                last = Compare(rgba, shown.GetWidth(), place, expected, width, page.m_Region);
                if (Matches(last)) {
                    m_Origin = place;
                    return true;
                }
            }
            return false;
        });
        return failed.empty() ? ""
                              : failed + " (" + std::to_string(last.m_Differing) + " of the region's " +
                                    std::to_string(last.m_Bright) + " bright pixels differ)";
    }

    // "" when a picture (RGBA bytes, the width given) shows the page's region
    // at the origin as the wait above accepts it; else how far it is off.
    static std::string ComparePage(const std::vector<unsigned char>& rgba, uint32_t width, const CPoint& origin,
                                   const CPageRegion& page) {
        unsigned expectedWidth = 0, expectedHeight = 0;
        std::vector<unsigned char> expected;
        const std::string golden = std::string(BRIX_SOURCE_DIR) + "/" + page.m_Golden;
        if (!ReadTestPng(golden.c_str(), &expectedWidth, &expectedHeight, &expected))
            return "no picture " + golden;
        const CCompared compared = Compare(rgba, width, origin, expected, expectedWidth, page.m_Region);
        return Matches(compared) ? ""
                                 : std::to_string(compared.m_Differing) + " of the region's " +
                                       std::to_string(compared.m_Bright) + " bright pixels differ";
    }

    // The window found by the last wait for it; 0 before.
    Window GetWindow() const { return m_Window; }

    // The pointer moved to the window's point, then the left button pressed
    // and let go there, held a tenth of a second as a hand holds it.
    // The point is the picture's, shown where the last page was found.
    std::string Click(const char* step, int x, int y) {
        if (!Xdo({"mousemove", std::to_string(m_Origin.x + x), std::to_string(m_Origin.y + y), "mousedown", "1",
                  "sleep", "0.1", "mouseup", "1"}))
            return Failed(step, "xdotool could not click");
        return "";
    }
    // The same, the button let go at once, as quick as a tablet's tap: both
    // usually fall between two of the game's looks at the button.
    std::string QuickClick(const char* step, int x, int y) {
        if (!Xdo({"mousemove", std::to_string(m_Origin.x + x), std::to_string(m_Origin.y + y), "click", "1"}))
            return Failed(step, "xdotool could not click");
        return "";
    }
    std::string MovePointer(const char* step, int x, int y) {
        if (!Xdo({"mousemove", std::to_string(m_Origin.x + x), std::to_string(m_Origin.y + y)}))
            return Failed(step, "xdotool could not move the pointer");
        return "";
    }
    // The pointer at a point of the screen that is the picture's and on no
    // control, whether the picture shows at the screen's top left (its window)
    // or centred (full screen): the near side of the picture's bottom right.
    std::string RestPointer(const char* step) {
        if (!Xdo({"mousemove", "790", "590"}))
            return Failed(step, "xdotool could not move the pointer");
        return "";
    }
    // The pointer on a point of the 1024 x 768 screen that is not the
    // picture's, whether the picture shows at the top left or centred.
    std::string PointerOffThePicture(const char* step) {
        if (!Xdo({"mousemove", "1010", "750"}))
            return Failed(step, "xdotool could not move the pointer");
        return "";
    }
    // A key by its X name ("Escape", "F10", "alt+p").
    std::string Key(const char* step, const char* name) {
        if (!Xdo({"key", name}))
            return Failed(step, std::string("xdotool could not press ") + name);
        return "";
    }
    std::string Type(const char* step, const char* text) {
        if (!Xdo({"type", "--delay", "40", text}))
            return Failed(step, "xdotool could not type");
        return "";
    }

    // The region of the picture (in its coordinates) as the screen shows it
    // now where the last page found shows the picture, three bytes a pixel;
    // false when the screen cannot be read.
    bool Look(const CRect& region, std::vector<unsigned char>* pixels) {
        CFrame shown;
        if (!m_pServer->Grab(m_pServer->Root(), &shown))
            return false;
        const std::vector<unsigned char> rgba = FrameToRGBA(&shown);
        pixels->clear();
        for (int32_t y = region.top; y < region.bottom; ++y)
            for (int32_t x = region.left; x < region.right; ++x) {
                const size_t a = (size_t(y + m_Origin.y) * shown.GetWidth() + size_t(x + m_Origin.x)) * 4;
                for (size_t c = 0; c < 3; ++c)
                    pixels->push_back(a + c < rgba.size() ? rgba[a + c] : 0);
            }
        return true;
    }

    // "" when the region no longer looks as it did (a number shown there has
    // changed) in time. Before each look the hand does what it is given
    // (sweeps the pointer ...).
    template <class Hand>
    std::string WaitForChange(const char* step, const CRect& region, const std::vector<unsigned char>& before,
                              int seconds, Hand hand) {
        return WaitFor(step, seconds, [&]() {
            hand();
            std::vector<unsigned char> now;
            return Look(region, &now) && now.size() == before.size() && Changed(before, now) >= kChangedPixels;
        });
    }
    std::string WaitForChange(const char* step, const CRect& region, const std::vector<unsigned char>& before,
                              int seconds) {
        return WaitForChange(step, region, before, seconds, [] {});
    }

    // "" when the program ends in time; its exit code then in *code.
    std::string WaitForExit(const char* step, int seconds, int* code) {
        return WaitFor(step, seconds, [&]() {
            int status = 0;
            if (waitpid(m_Child, &status, WNOHANG) != m_Child)
                return false;
            m_Ended = true;
            *code = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
            return true;
        });
    }

    // "" when the file appears in the preferences folder in time.
    std::string WaitForPreferencesFile(const char* step, const char* name, int seconds) {
        return WaitForFile(step, m_pGame->Preferences() / name, seconds);
    }
    // "" when the file appears in time.
    std::string WaitForFile(const char* step, const std::filesystem::path& file, int seconds) {
        return WaitFor(step, seconds, [&]() { return std::filesystem::exists(file); });
    }

private:
    // Where the screen may show the game's picture: in its window, or centred
    // on the screen, as SDL shows it full screen on a window over the whole
    // screen (the named window may stay mapped below it).
    std::vector<CPoint> PicturePlaces(int width, int height) {
        std::vector<CPoint> places;
        int x = 0, y = 0;
        if (m_pServer->ShownPlace(m_Window, width, height, &x, &y))
            places.push_back(CPoint(x, y));
        int screenWidth = 0, screenHeight = 0;
        if (m_pServer->ScreenSize(&screenWidth, &screenHeight))
            places.push_back(CPoint((screenWidth - width) / 2, (screenHeight - height) / 2));
        return places;
    }

    // Polls the test until it holds or the time is up; a time-out, or the
    // program ending while the driver waits for anything else, fails the step.
    template <class Test>
    std::string WaitFor(const char* step, int seconds, Test test) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (test())
                return "";
            if (!m_Ended) {
                int status = 0;
                if (waitpid(m_Child, &status, WNOHANG) == m_Child) {
                    m_Ended = true;
                    return std::string(step) + ": the program ended (status " + std::to_string(status) +
                           ") while the driver waited: " + m_pGame->Printed();
                }
            }
            if (std::chrono::steady_clock::now() >= end)
                return Failed(step, "timed out after " + std::to_string(seconds) + " s");
            std::this_thread::sleep_for(std::chrono::milliseconds(kLookMilliseconds));
        }
    }

    // What failed, with the screenshot kept under the step's name.
    std::string Failed(const char* step, const std::string& why) {
        std::string name = "real-binary-";
        for (const char* c = step; *c; ++c)
            name += std::isalnum(static_cast<unsigned char>(*c)) ? char(std::tolower(static_cast<unsigned char>(*c))) : '-';
        CFrame shown;
        std::string kept = "no screenshot: the screen could not be read";
        if (m_pServer->Grab(m_pServer->Root(), &shown))
            kept = "screenshot " + WriteTestPicture(&shown, name.c_str());
        return std::string(step) + ": " + why + "; " + kept;
    }

    // The region's bright pixels in the picture - the controls' titles and
    // edges, which the moving water behind the buttons' glass never reaches -
    // and those of them the screen shows farther than a small distance away in
    // any channel; the screen shows the picture at the origin given.
    struct CCompared {
        uint32_t m_Bright = 0;
        uint32_t m_Differing = 0;
    };
    static CCompared Compare(const std::vector<unsigned char>& shown, uint32_t shownWidth, const CPoint& origin,
                             const std::vector<unsigned char>& expected, uint32_t expectedWidth, const CRect& region) {
        const int kBright = 170, kNear = 48;
        CCompared compared;
        for (int32_t y = region.top; y < region.bottom; ++y)
            for (int32_t x = region.left; x < region.right; ++x) {
                const size_t b = (size_t(y) * expectedWidth + size_t(x)) * 4;
                if (b + 3 >= expected.size() || expected[b] < kBright || expected[b + 1] < kBright ||
                    expected[b + 2] < kBright)
                    continue;
                ++compared.m_Bright;
                const size_t a = (size_t(y + origin.y) * shownWidth + size_t(x + origin.x)) * 4;
                if (a + 3 >= shown.size()) {
                    ++compared.m_Differing;
                    continue;
                }
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(shown[a + c]) - int(expected[b + c])) > kNear) {
                        ++compared.m_Differing;
                        break;
                    }
            }
        return compared;
    }

    // Nearly every bright pixel of the region within the small distance.
    static bool Matches(const CCompared& compared) {
        return compared.m_Bright > 0 && compared.m_Differing <= compared.m_Bright / 50;
    }

    // The pixels of two looks at a region that differ farther than a small
    // distance in any channel; a number redrawn differs in many more.
    static constexpr uint32_t kChangedPixels = 8;
    static uint32_t Changed(const std::vector<unsigned char>& before, const std::vector<unsigned char>& now) {
        uint32_t changed = 0;
        for (size_t p = 0; p + 2 < before.size() && p + 2 < now.size(); p += 3)
            for (size_t c = 0; c < 3; ++c)
                if (std::abs(int(before[p + c]) - int(now[p + c])) > 48) {
                    ++changed;
                    break;
                }
        return changed;
    }

    // xdotool with the arguments, on the display the test runs on; true when
    // it succeeded, what it printed in *output when asked.
    bool Xdo(const std::vector<std::string>& arguments, std::string* output = nullptr) {
        std::vector<std::string> argv = {m_Xdotool};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const std::filesystem::path printed = m_pGame->Root() / "logs" / "xdotool.txt";
        const bool done = WaitForChild(Spawn(argv, printed, {}, m_pGame->Root()), 30) == 0;
        if (output)
            *output = ReadAll(printed);
        return done;
    }

    CInstalledGame* m_pGame;
    CXServer*       m_pServer;
    std::string     m_Xdotool;
    pid_t           m_Child = -1;
    bool            m_Ended = false;
    Window          m_Window = 0;
    CPoint          m_Origin = CPoint(0, 0);   // where the last page found shows the picture's (0, 0)
};

} // namespace Integration
