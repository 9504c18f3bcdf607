#pragma once
// The platform layer: how the rest of the system reaches the operating system
// for everything that is not a file.

#include <cstdint>

// Clocks. The performance counter is a monotonic clock in microseconds.
int64_t     GetPerformanceCounter();
int64_t     GetPerformanceFrequency();                        // 1,000,000 counts per second

// System messages. On this platform a message is a line on standard output and
// standard error; no dialog is shown.
void        ShowSystemMessage(const char* caption, const char* text);
void        ShowSystemMessageBeforeGame(const char* caption, const char* text);
void        HalOutputDebugString(const char* text);            // "DEBUG: %s\n" on standard output

// Unrecoverable data errors: shows the message, then ends the program with
// exit code -1 through the fatal-exit handler.
[[noreturn]] void FatalError(const char* caption, const char* text);

// Every ending for an unrecoverable error goes through this one handler, so a
// harness can tell a clean refusal from a crash. The default calls exit(code).
// A handler must not return.
typedef void (*FatalExitHandler)(int code);
FatalExitHandler SetFatalExitHandler(FatalExitHandler handler);  // the previous handler
[[noreturn]] void ExitProgram(int code);
