#pragma once
// Test helper for the tests that need a real X display: runs one test of the
// current program again under xvfb-run with SDL's X11 driver, and reads the
// program's window back from the X server.

#include <string>

class CFrame;

std::string     FindInPath(const char* program);        // "" when not on the PATH
bool            IsXvfbChild();                          // this process is the run under Xvfb
// Runs "<this program> --gtest_filter=<test>" under xvfb-run; its exit status,
// or -1 when xvfb-run is not installed.
int             RunTestUnderXvfb(const char* test);
// The SDL window's pixels (800 x 600) into a 32-bit frame; false without an X11 window.
bool            GrabScreenWindow(CFrame* out);
