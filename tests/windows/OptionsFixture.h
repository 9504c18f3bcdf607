#pragma once
// The option pages' tests: the control fixture with a private home of its
// own, so the configuration file the pages read and write starts empty and
// is removed afterwards.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "foundation/Settings.h"
#include "tests/foundation/TempFolder.h"
#include "tests/windows/ControlFixture.h"

class OptionsFixture : public ControlFixture {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brix-options-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        const char* home = getenv("HOME");
        m_OriginalHome = home ? home : "";
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof(previous)), nullptr);
        m_Previous = previous;
        setenv("HOME", (m_Root + "/home").c_str(), 1);
        setenv("XDG_DATA_HOME", (m_Root + "/data").c_str(), 1);
        ControlFixture::SetUp();
    }
    void TearDown() override {
        ControlFixture::TearDown();
        EXPECT_EQ(chdir(m_Previous.c_str()), 0);           // the settings may have moved into the home
        const std::string command = "rm -rf '" + m_Root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }

    static const char* File()               { return ConfigFile.GetFileName(); }
    static const char* Section()            { return ConfigFile.GetSectionName(); }
    static int Int(const char* key)         { return ReadINIInt(File(), Section(), key, -99999); }
    static float Float(const char* key)     { return ReadINIFloat(File(), Section(), key, -1.0f); }

    // A click at the left or right end of a control (a slider's ends).
    void ClickEnd(CJWindow* control, bool right) {
        const CRect& at = control->GetScreenRect();
        Click(kMouseButtonLeft, right ? at.right - 2 : at.left + 1, (at.top + at.bottom) / 2);
    }
    // The top-level window of that title is open on the screen.
    bool IsOpen(const char* title) { return Screen()->FindChildNamed(title) != nullptr; }

    std::string m_Root;
    std::string m_Previous;
    std::string m_OriginalHome;                             // the test program's own, where pictures are kept
    ScopedEnvironmentVariable m_Home{"HOME"}, m_Data{"XDG_DATA_HOME"};
};
