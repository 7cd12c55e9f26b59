#!/usr/bin/env python3
"""The docs check: the README and the pages of docs/ name only what the project holds.

Usage: check_docs.py SOURCE_DIR
Two kinds of reference are followed. A Markdown link or picture ([text](target)) that is not
a web address must name a file or folder of the project, relative to the page; a link that
leaves the project (a file beside the repository, which a clone does not have) is dead too.
A path written in backticks whose first folder is a top-level folder of the project
(`statement/field_edit.cpp`, `platform/gdi/gdi_pdf_*`) must still exist, so a page cannot
keep describing a file that was renamed or removed.
Prints one line per dead reference and exits 1 when there is any.
"""
import glob
import os
import re
import sys

sys.dont_write_bytecode = True  # the check runs from the source tree: leave no cache in it
from check_structure import report, source_dir_argument

LINK = re.compile(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
CODE = re.compile(r"`([^`\n]+)`")
PATH = re.compile(r"^[A-Za-z0-9_.\-/*]+$")
WEB = re.compile(r"^(https?|mailto):")


def pages(source_dir):
    """README.md and every Markdown page under docs/, as paths relative to the tree."""
    found = ["README.md"]
    for root, _, files in os.walk(os.path.join(source_dir, "docs")):
        found += [os.path.relpath(os.path.join(root, f), source_dir)
                  for f in files if f.endswith(".md")]
    return sorted(found)


def inside(path, source_dir):
    root = os.path.realpath(source_dir)
    return os.path.realpath(path) == root or os.path.realpath(path).startswith(root + os.sep)


def dead_link(target, page, source_dir):
    """Why a link target of a page is dead, or None."""
    if WEB.match(target) or target.startswith("#"):
        return None
    path = os.path.join(source_dir, os.path.dirname(page), target.split("#")[0])
    if not inside(path, source_dir):
        return "leaves the project"
    return None if os.path.exists(path) else "names nothing"


def dead_path(text, source_dir, top_folders):
    """Why a backticked path is dead, or None; text that is not a project path is passed."""
    if not PATH.match(text) or "/" not in text or text.split("/")[0] not in top_folders:
        return None
    matches = glob.glob(os.path.join(source_dir, text.rstrip("/")))
    return None if matches else "names nothing"


def check_page(page, source_dir, top_folders):
    problems = []
    with open(os.path.join(source_dir, page), encoding="utf-8") as f:
        lines = f.read().split("\n")
    for number, line in enumerate(lines, 1):
        for target in LINK.findall(line):
            why = dead_link(target, page, source_dir)
            if why:
                problems.append(f"{page}:{number}: the link {target} {why}")
        for text in CODE.findall(line):
            why = dead_path(text, source_dir, top_folders)
            if why:
                problems.append(f"{page}:{number}: the path {text} {why}")
    return problems


def main():
    source_dir = source_dir_argument(__doc__)
    top_folders = {d for d in os.listdir(source_dir)
                   if os.path.isdir(os.path.join(source_dir, d)) and not d.startswith((".", "build"))}
    checked = pages(source_dir)
    problems = [p for page in checked for p in check_page(page, source_dir, top_folders)]
    return report(problems, f"{len(problems)} dead reference(s) in the docs",
                  f"{len(checked)} pages name only what the project holds")


if __name__ == "__main__":
    sys.exit(main())
