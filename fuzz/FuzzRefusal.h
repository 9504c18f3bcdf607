#pragma once
// What the harnesses share: a clean refusal is a FatalError, which ends the
// program through the fatal-exit handler. Under a harness that handler jumps
// back into the harness, so a refusal counts as a clean outcome and anything
// else (a crash, a sanitizer report, a leak) is a fault. The program's own
// ending is untouched: the handler is swapped in only for the harness's call.

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "foundation/EngineNotices.h"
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

// The readers of the player's own files (user-made sets, the round-set
// summary, statistics, settings, controls) follow a stricter rule: the game
// reads those files with refusals returned (RunWithRefusalsReturned), so a
// fatal error that still reaches the fatal-exit handler on such an input would
// have ended the program on a file the player owns. That is a finding: the
// harness aborts, and libFuzzer keeps the input.
namespace BrixFuzz {

[[noreturn]] inline void AbortOnFatalExit(int code) {
    std::fprintf(stderr, "a fatal error ended the program on a file of the player's (exit code %d)\n", code);
    std::abort();
}

// The damaged-file messages of the game's readers, counted and otherwise
// dropped: a harness has no player to tell, and the system message would
// print two lines an input.
class CCountedNotices : public CEngineNotices {
public:
    void ShowDamagedFileMessage(const char*) override { ++m_DamagedFiles; }
    uint64_t m_DamagedFiles = 0;
};

inline CCountedNotices& CountedNotices() {
    static CCountedNotices* s_pNotices = new CCountedNotices;     // never destroyed: notices may come at exit
    return *s_pNotices;
}

// One input standing for a player's file, read as the game reads it; clean()
// then frees what run() left in static storage. A refusal that is not
// returned to the game's reader is a finding.
template <class Run, class Clean>
inline void RunPlayerFile(Run run, Clean clean) {
    // The receiver the program installed stays reachable from here: it is never freed.
    static CEngineNotices* const s_pInstalled = (GetClassInfoList().Sort(), SetEngineNotices(&CountedNotices()));
    (void)s_pInstalled;
    const FatalExitHandler previous = SetFatalExitHandler(AbortOnFatalExit);
    run();
    SetFatalExitHandler(previous);
    clean();
}

} // namespace BrixFuzz
