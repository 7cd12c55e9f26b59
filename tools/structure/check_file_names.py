#!/usr/bin/env python3
"""The file names check: one file name means one thing, so no name stands in two folders.

Usage: check_file_names.py SOURCE_DIR
Every file git tracks counts, tests and tools included. Two kinds of file are let through:
  - the names a tool gives every folder of its own (CMake's CMakeLists.txt, a folder's
    README.md, a folder's own program started as <folder>/run);
  - files a generator writes into a folder of its own, where the generator is one script of
    the project (the fuzz seed corpora, written by fuzz/make_seeds.py from the tests' inputs):
    their names follow what they were made from.
Prints each name that stands twice with its places and exits 1 when there is any.
"""
import os
import subprocess
import sys
from collections import defaultdict

sys.dont_write_bytecode = True  # the check runs from the source tree: leave no cache in it
from check_structure import report, source_dir_argument

FOLDER_NAMES = {"CMakeLists.txt", "README.md", "run"}
# Folder written by a generator -> the generator.
GENERATED = {"fuzz/corpus/": "fuzz/make_seeds.py"}


def tracked(source_dir):
    names = subprocess.run(["git", "-C", source_dir, "ls-files", "-z"], check=True,
                           capture_output=True).stdout.decode().split("\0")
    return [n for n in names if n and os.path.exists(os.path.join(source_dir, n))]


def generated(path, source_dir):
    for folder, generator in GENERATED.items():
        if path.startswith(folder):
            if not os.path.exists(os.path.join(source_dir, generator)):
                sys.exit(f"{folder} is said to be written by {generator}, which is missing")
            return True
    return False


def main():
    source_dir = source_dir_argument(__doc__)
    places = defaultdict(list)
    files = tracked(source_dir)
    for path in files:
        name = os.path.basename(path)
        if name in FOLDER_NAMES or generated(path, source_dir):
            continue
        places[name].append(path)
    problems = [f"{name} stands in {len(paths)} folders: {', '.join(sorted(paths))}"
                for name, paths in sorted(places.items()) if len(paths) > 1]
    return report(problems, f"{len(problems)} file name(s) stand in more than one folder",
                  f"{len(files)} files: every file name stands in one folder")


if __name__ == "__main__":
    sys.exit(main())
