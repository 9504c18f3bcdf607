/*
 * Reports a broken BRIX_ASSERT contract on stderr and aborts; built only for the sanitizer build.
 */
#include "foundation/Assert.h"

#include <cstdio>
#include <cstdlib>

#if defined(BRIX_SANITIZE)
void BrixAssertFailed(const char* condition, const char* file, int line) {
    fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    fflush(stderr);
    abort();
}
#endif
