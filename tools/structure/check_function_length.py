#!/usr/bin/env python3
"""The function length check: no function of production code runs over 80 lines.

Usage: check_function_length.py SOURCE_DIR [--list N]
A function's length is counted from the first line of its head (return type and name) to
its closing brace, comments and blank lines included, as a reader meets it. Functions are
found at namespace scope and in class bodies; a lambda or a local class counts as part of
the function that holds it. Prints one line per function over the limit and exits 1 when
there is any; with --list N, prints the N longest functions instead and exits 0.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # the check runs from the source tree: leave no cache in it
from check_globals import blank_out, production_files
from check_structure import report

LIMIT = 80
SCOPE_HEAD = re.compile(r"^(?:template\s*<.*>\s*)?(?:inline\s+)?(?:namespace|class|struct|union|"
                        r"extern\s*\"\s*\")\b(?!.*\)\s*$)", re.S)
QUALIFIERS = r"(?:\s*(?:const|override|final|noexcept(?:\s*\([^)]*\))?|mutable|&&?|" \
             r"->\s*[\w:<>,*& ]+))*\s*$"
FUNCTION_HEAD = re.compile(r"\)" + QUALIFIERS)
# A constructor's member initialiser list ends with a member's ")" or "}" before the body.
INITIALISED_HEAD = re.compile(r"\)\s*" + QUALIFIERS[:-3] + r"\s*:\s*[^;]*[)}]\s*$", re.S)
OPEN_INITIALISER = re.compile(r"\)\s*" + QUALIFIERS[:-3] + r"\s*:\s*[^;{}]*\w\s*$", re.S)


def matching_brace(code, i):
    """The offset of the brace that closes the one at i."""
    depth = 0
    while i < len(code):
        depth += {"{": 1, "}": -1}.get(code[i], 0)
        if depth == 0:
            return i
        i += 1
    return len(code) - 1


def is_function(head):
    if "(" not in head or "=" in head.split("(")[0] and not re.search(r"\boperator\b", head):
        return False
    if re.match(r"^(?:if|for|while|switch|catch|do|else|return)\b", head):
        return False
    return bool(FUNCTION_HEAD.search(head) or INITIALISED_HEAD.search(head))


def functions(code):
    """(first line, last line, head) of each function the text defines."""
    head_start, i = None, 0
    while i < len(code):
        c = code[i]
        if c == "{":
            head = code[head_start:i].strip() if head_start is not None else ""
            if SCOPE_HEAD.match(head) or re.match(r"^(?:enum)\b", head) is None and not head:
                if SCOPE_HEAD.match(head):
                    head_start, i = None, i + 1  # inside a namespace or class: look on
                    continue
            end = matching_brace(code, i)
            if head and OPEN_INITIALISER.search(head):
                i = end + 1  # a member's braced initialiser: the body is still to come
                continue
            if is_function(head):
                first = code.count("\n", 0, head_start) + 1
                yield first, code.count("\n", 0, end) + 1, " ".join(head.split())
            head_start, i = None, end + 1
            continue
        if c in ";}":
            head_start = None
        elif head_start is None and not c.isspace():
            head_start = i
        i += 1


def main():
    if len(sys.argv) not in (2, 4) or len(sys.argv) == 4 and sys.argv[2] != "--list":
        sys.exit(__doc__)
    source_dir = sys.argv[1]
    found, count = [], 0
    for path in production_files(source_dir):
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
            code = blank_out(f.read())
        for first, last, head in functions(code):
            count += 1
            name = head.split("(")[0].split()[-1] if head.split("(")[0].split() else head
            found.append((last - first + 1, f"{path}:{first}", name))
    found.sort(reverse=True)
    if len(sys.argv) == 4:
        for length, place, name in found[:int(sys.argv[3])]:
            print(f"{length:5d} {place} {name}")
        return 0
    problems = [f"{place}: {name} runs {length} lines, over {LIMIT}: split it where its "
                f"parts have names of their own" for length, place, name in found if length > LIMIT]
    return report(problems, f"{len(problems)} function(s) over {LIMIT} lines",
                  f"{count} functions, none over {LIMIT} lines")


if __name__ == "__main__":
    sys.exit(main())
