#pragma once
// What the harnesses share: a clean refusal is a FatalError, which ends the
// program through the fatal-exit handler. Under a harness that handler jumps
// back into the harness, so a refusal counts as a clean outcome and anything
// else (a crash, a sanitizer report, a leak) is a fault. The program's own
// ending is untouched: the handler is swapped in only for the harness's call.

#include <csetjmp>
#include <cstdint>

#include "foundation/Platform.h"
#include "objects/ClassInfo.h"

namespace BrixFuzz {

inline std::jmp_buf& RefusalJump() {
    static std::jmp_buf s_Jump;
    return s_Jump;
}

inline uint64_t& RefusalCount() {
    static uint64_t s_Count = 0;
    return s_Count;
}

[[noreturn]] inline void JumpBackOnRefusal(int) {
    std::longjmp(RefusalJump(), 1);
}

} // namespace BrixFuzz

// BRIX_FUZZ_GUARDED(statement) runs the statement with refusals caught; it
// yields true when the statement ran to its end, false on a refusal. The
// longjmp skips the destructors of the frames it leaves, so whatever the
// statement needs afterwards lives in static storage, never in its locals.
#define BRIX_FUZZ_GUARDED(statement)                                                   \
    ([&]() -> bool {                                                                   \
        const FatalExitHandler previous_ = SetFatalExitHandler(BrixFuzz::JumpBackOnRefusal); \
        if (setjmp(BrixFuzz::RefusalJump()) != 0) {                                    \
            SetFatalExitHandler(previous_);                                            \
            ++BrixFuzz::RefusalCount();                                                \
            return false;                                                              \
        }                                                                              \
        statement;                                                                     \
        SetFatalExitHandler(previous_);                                                \
        return true;                                                                   \
    }())

namespace BrixFuzz {

// One input read with refusals caught; clean() then frees what run() left in
// static storage, whether it ended or was refused. A refusal releases what the
// readers' own frames held (FatalError's releases), so a refused input leaves
// nothing behind either: every run is leak-checked, and one that leaves no
// block behind costs libFuzzer no leak scan.
template <class Run, class Clean>
inline bool RunRefusable(Run run, Clean clean) {
    // As the game's start-up leaves the class registry: sorted, so a class
    // line is found by halving, not by a walk through every class.
    static const bool s_Sorted = (GetClassInfoList().Sort(), true);
    (void)s_Sorted;
    const bool ended = BRIX_FUZZ_GUARDED(run());
    clean();
    return ended;
}

} // namespace BrixFuzz
