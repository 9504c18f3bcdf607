#include "foundation/Platform.h"

#include <gtest/gtest.h>

#include <csetjmp>

namespace {

TEST(PlatformDeathTest, FatalErrorPrintsItsMessageAndExitsMinusOne) {
    EXPECT_EXIT(FatalError("Fatal Error", "Broken archive"), testing::ExitedWithCode(255),
                "SYSTEM MESSAGE: Fatal Error \\.\\.\\. Broken archive");
}

std::jmp_buf g_Escape;
int g_ExitCode = 0;
[[noreturn]] void CatchExit(int code) {
    g_ExitCode = code;
    std::longjmp(g_Escape, 1);
}

TEST(Platform, FatalExitHandlerInterceptsTheEnding) {
    FatalExitHandler previous = SetFatalExitHandler(CatchExit);
    bool intercepted = false;
    if (setjmp(g_Escape) == 0)
        FatalError("FATAL ERROR", "intercepted");
    else
        intercepted = true;
    SetFatalExitHandler(previous);
    EXPECT_TRUE(intercepted);
    EXPECT_EQ(g_ExitCode, -1);
}

} // namespace
