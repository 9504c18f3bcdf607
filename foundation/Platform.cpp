#include "foundation/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

[[noreturn]] void DefaultFatalExit(int code) { std::exit(code); }

FatalExitHandler& CurrentFatalExitHandler() {
    static FatalExitHandler s_Handler = DefaultFatalExit;
    return s_Handler;
}

} // namespace

int64_t GetPerformanceCounter() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

int64_t GetPerformanceFrequency() { return 1000000; }

void ShowSystemMessage(const char* caption, const char* text) {
    std::printf("SYSTEM MESSAGE: %s ... %s\n", caption ? caption : "", text ? text : "");
    std::fflush(stdout);
    std::fprintf(stderr, "SYSTEM MESSAGE: %s ... %s\n", caption ? caption : "", text ? text : "");
}

void ShowSystemMessageBeforeGame(const char* caption, const char* text) {
    ShowSystemMessage(caption, text);
}

void HalOutputDebugString(const char* text) {
    std::printf("DEBUG: %s\n", text ? text : "");
}

FatalExitHandler SetFatalExitHandler(FatalExitHandler handler) {
    FatalExitHandler previous = CurrentFatalExitHandler();
    CurrentFatalExitHandler() = handler ? handler : DefaultFatalExit;
    return previous;
}

void ExitProgram(int code) {
    CurrentFatalExitHandler()(code);
    std::exit(code); // a handler that returns still ends the program
}

void FatalError(const char* caption, const char* text) {
    ShowSystemMessage(caption, text);
    ExitProgram(-1);
}
