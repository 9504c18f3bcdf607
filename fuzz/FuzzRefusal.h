#pragma once
// What the harnesses share: a clean refusal is a FatalError, which ends the
// program through the fatal-exit handler. Under a harness that handler jumps
// back into the harness, so a refusal counts as a clean outcome and anything
// else (a crash, a sanitizer report, a leak) is a fault. The program's own
// ending is untouched: the handler is swapped in only for the harness's call.

#include <csetjmp>
#include <cstdint>

#include <sanitizer/lsan_interface.h>

#include "foundation/Platform.h"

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

// For readers whose refusals leave their own locals on the heap (the jump
// skips the destructors of a whole reader, not just of a report): the input
// is run with leak tracking off, and only a run that ends without a refusal is
// run again with it on. clean() frees what run() left in static storage.
template <class Run, class Clean>
inline bool RunLeakCheckedUnlessRefused(Run run, Clean clean) {
    __lsan_disable();
    const bool ended = BRIX_FUZZ_GUARDED(run());
    clean();
    __lsan_enable();
    if (ended) {
        BRIX_FUZZ_GUARDED(run());
        clean();
    }
    return ended;
}

} // namespace BrixFuzz
