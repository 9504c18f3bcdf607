#pragma once
// BRIX_ASSERT(condition): a contract check that stops the program at the call
// that broke it, with the condition, file and line on stderr. Live in the
// sanitizer build (tests and fuzzing); in release it compiles to nothing and
// the condition is never evaluated.

#if defined(BRIX_SANITIZE)
[[noreturn]] void BrixAssertFailed(const char* condition, const char* file, int line);
#define BRIX_ASSERT(condition) ((condition) ? (void)0 : BrixAssertFailed(#condition, __FILE__, __LINE__))
#else
#define BRIX_ASSERT(condition) ((void)sizeof(!(condition)))
#endif
