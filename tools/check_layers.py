#!/usr/bin/env python3
"""Fails when a subsystem folder includes from a folder above it.

    tools/check_layers.py [root]

The subsystems, lowest first, are the order below; a file in one of them may
include only from its own folder and the folders before it. Test folders
(tests/<subsystem>/ and tests/<subsystem>_<topic>/) follow the same rule, as
each test program links only its own subsystem and those below it. Every upward include is reported as
"file:line: includes <folder> (above <folder>)"; the exit status is 1 when
there is one, else 0.
"""

import os
import re
import sys

ORDER = ["foundation", "objects", "images", "drawing", "sound", "framework", "playfield",
         "bricks", "backgrounds", "windows", "shell", "editors"]
RANK = {name: i for i, name in enumerate(ORDER)}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([A-Za-z0-9_]+)/')
SOURCES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inl")


def upward_includes(root, folder, layer):
    """(path, line number, included folder) for each upward include below root/folder."""
    top = os.path.join(root, folder)
    for directory, subfolders, files in os.walk(top):
        subfolders.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(directory, name)
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, text in enumerate(source, 1):
                    match = INCLUDE.match(text)
                    if match and RANK.get(match.group(1), -1) > RANK[layer]:
                        yield os.path.relpath(path, root), number, match.group(1)


def test_folders(root, layer):
    """tests/<layer> and tests/<layer>_<topic>, those that exist."""
    tests = os.path.join(root, "tests")
    names = sorted(os.listdir(tests)) if os.path.isdir(tests) else []
    return [os.path.join("tests", name) for name in names
            if name == layer or name.startswith(layer + "_")]


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    root = os.path.normpath(root)
    faults = 0
    for layer in ORDER:
        for folder in [layer] + test_folders(root, layer):
            for path, number, included in upward_includes(root, folder, layer):
                print(f"{path}:{number}: includes {included}/ (above {layer}/)")
                faults += 1
    if faults:
        print(f"{faults} include(s) point up the order {' < '.join(ORDER)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
