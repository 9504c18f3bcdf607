#pragma once
// Running part of a test in a child process: faults that must not touch the
// test program itself (a file size limit, a dropped super-user right) and the
// process that is killed in the middle of a save.

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs body in a forked child and answers its exit code, or -1 when it did
// not exit normally. The child leaves with _exit: no test runner, no exit hooks.
template <class Body>
int RunInChild(Body body) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    if (pid < 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// In a child: stops being the super-user, whose writes permission bits do not
// stop. False when the process is not allowed to change its user.
inline bool DropSuperUser() {
    if (geteuid() != 0)
        return true;
    return setgid(65534) == 0 && setuid(65534) == 0 && geteuid() == 65534;
}

// Whether a child can run without the super-user's rights here.
inline bool CanDropSuperUser() {
    return RunInChild([] { return DropSuperUser() ? 0 : 1; }) == 0;
}

// In a child: every write past the given size fails as on a full disk.
inline void LimitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit = {bytes, bytes};
    setrlimit(RLIMIT_FSIZE, &limit);
}
