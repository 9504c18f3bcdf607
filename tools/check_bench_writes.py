#!/usr/bin/env python3
"""Runs every benchmark of a build briefly under strace and lists what each
wrote outside the build folder: files made, written, renamed or removed and
folders made, wherever a link in the path leads. A benchmark leaves the
checkout, the home folder and /tmp as it found them.

    python3 tools/check_bench_writes.py build/bench [filter]

Exits 1 when any benchmark wrote outside the build folder, naming it and the
paths. Needs strace; each benchmark runs with --benchmark_min_time=0.001.
"""

import os
import re
import subprocess
import sys
import tempfile

WRITING_CALLS = ("creat", "rename", "renameat", "renameat2", "mkdir", "mkdirat", "unlink", "unlinkat", "rmdir",
                 "link", "linkat", "truncate")
TRACED = "openat,open,chdir,symlink,symlinkat," + ",".join(WRITING_CALLS)
LINE = re.compile(r'(\d+)\s+(\w+)\((.*)\)\s+=\s+(-?\d+)')
QUOTED = re.compile(r'"((?:[^"\\]|\\.)*)"')


def written_paths(trace, start):
    """(call, path) of each successful call that changed something, paths made absolute."""
    cwd = {}
    for line in open(trace, errors="replace"):
        match = LINE.match(line)
        if not match:
            continue
        pid, call, args, result = match.groups()
        if int(result) < 0:
            continue
        here = cwd.get(pid, start)
        paths = QUOTED.findall(args)
        if call == "chdir" and paths:
            cwd[pid] = start = os.path.normpath(os.path.join(here, paths[0]))
            continue
        if call in ("open", "openat"):
            if not re.search(r"O_WRONLY|O_RDWR|O_CREAT|O_TRUNC", args):
                continue
        elif call in ("symlink", "symlinkat"):
            paths = paths[1:]                   # the link made, not what it points at
        elif call not in WRITING_CALLS:
            continue
        for path in paths:
            yield call, os.path.normpath(os.path.join(here, path))


def outside(path, build):
    if path.startswith(("/proc/", "/dev/", "/sys/")):
        return False
    # The folder the entry lies in, with every link in it followed.
    real = os.path.realpath(os.path.dirname(path))
    return not (real + "/").startswith(build + "/")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    build = os.path.realpath(sys.argv[1])
    wanted = sys.argv[2] if len(sys.argv) > 2 else ""
    programs = []
    for folder, _, files in os.walk(os.path.join(build, "bench")):
        programs += [os.path.join(folder, f) for f in files
                     if f.startswith("bench_") and wanted in f and os.access(os.path.join(folder, f), os.X_OK)]
    failed = False
    with tempfile.TemporaryDirectory(dir=build) as scratch:
        for program in sorted(programs):
            trace = os.path.join(scratch, os.path.basename(program) + ".trace")
            subprocess.run(["strace", "-f", "-qq", "-e", "trace=" + TRACED, "-o", trace, program,
                            "--benchmark_min_time=0.001"], cwd=scratch, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, check=False)
            bad = sorted({p for c, p in written_paths(trace, scratch) if outside(p, build)})
            print(("WROTE OUTSIDE " if bad else "ok ") + os.path.basename(program))
            for path in bad[:20]:
                print("    " + path)
            failed = failed or bool(bad)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
