#!/usr/bin/env python3
"""The conversions check: production code converts between text and floating-point numbers
only through locale-free calls, never through the C library's locale-dependent ones.

Usage: check_conversions.py SOURCE_DIR
The toolkit sets the C library's locale from the desktop when the program starts, and then
atof, strtod, std::stod, the scanf family and printf's %f, %e, %g and %a read and write
1234,50 under a German or French desktop. Each use in production code (not tests, benchmarks,
fuzz targets, harnesses or the build's tools) is named with its file, line and the locale-free
call to use instead. Whole-number conversions (strtol, atoi, %d) read and write the same bytes
in every locale and pass. Exits 1 when there is any use.
"""
import os
import re
import sys

sys.dont_write_bytecode = True  # the check runs from the source tree: leave no cache in it
from check_structure import is_above_everything, report, source_dir_argument, tracked_files

NUMBER_TEXT = "platform/kernel/number_text.h"
VALUE_FORMS = "tableaccess/value_forms.h"

# The locale-dependent calls and what to call instead.
CALLS = {
    "atof": f"LeadingNumberOf ({NUMBER_TEXT}), or ReadMoneyText/ReadNumberText ({VALUE_FORMS})",
    "strtod": f"ReadLeadingNumber or ReadWholeNumberText ({NUMBER_TEXT})",
    "strtof": f"ReadLeadingNumber ({NUMBER_TEXT})",
    "strtold": "std::from_chars",
    "stod": f"ReadWholeNumberText ({NUMBER_TEXT}) or ReadNumberText ({VALUE_FORMS})",
    "stof": f"ReadWholeNumberText ({NUMBER_TEXT})",
    "stold": "std::from_chars",
    "sscanf": "std::from_chars, or reading the digits by hand",
    "vsscanf": "std::from_chars, or reading the digits by hand",
    "scanf": "std::from_chars on the text read",
    "fscanf": "std::from_chars on the text read",
}
CALL = re.compile(r"(?<![\w.>])(?:std::)?(" + "|".join(CALLS) + r")\s*\(")

# A printf conversion of a floating-point value: flags, width, precision, size, then f e g a.
FLOAT_CONVERSION = re.compile(r"%[-+ #0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:hh|h|ll|l|L|q|j|z|t)?"
                              r"[fFeEgGaA]")
FORMAT_ADVICE = (f"FormatMoneyText/FormatNumberText ({VALUE_FORMS}), or FixedPointText/"
                 f"ExponentText ({NUMBER_TEXT})")


def production_files(source_dir):
    return sorted(n for n in tracked_files(source_dir) if n.endswith((".cpp", ".h")) and
                  not is_above_everything(n) and not n.startswith("tools/"))


def without_comments(text):
    """The text with its comments turned into spaces and string literals kept; each literal is
    also listed with its line, the escapes and the quotes left as written."""
    out, literals = [], []
    i, n, line = 0, len(text), 1
    while i < n:
        if text.startswith("//", i) or text.startswith("/*", i):
            if text[i + 1] == "/":
                end = text.find("\n", i)
                end = n if end < 0 else end
            else:
                end = text.find("*/", i + 2)
                end = n if end < 0 else end + 2
            comment = text[i:end]
            out.append(re.sub(r"[^\n]", " ", comment))
            line += comment.count("\n")
            i = end
        elif text[i] in "\"'":
            quote, end = text[i], i + 1
            while end < n and text[end] != quote and text[end] != "\n":
                end += 2 if text[end] == "\\" else 1
            literal = text[i:end + 1]
            if quote == '"':
                literals.append((line, literal))
            out.append(literal)
            i = end + 1
        else:
            if text[i] == "\n":
                line += 1
            out.append(text[i])
            i += 1
    return "".join(out), literals


def check_file(path, source_dir):
    text = open(os.path.join(source_dir, path), encoding="latin-1").read()
    code, literals = without_comments(text)
    problems = []
    for match in CALL.finditer(code):
        line = code.count("\n", 0, match.start()) + 1
        name = match.group(1)
        problems.append(f"{path}:{line}: {name}() depends on the desktop's locale; use "
                        f"{CALLS[name]}")
    for line, literal in literals:
        for conversion in FLOAT_CONVERSION.findall(literal.replace("%%", "")):
            problems.append(f"{path}:{line}: \"{conversion}\" writes the desktop's decimal mark; "
                            f"use {FORMAT_ADVICE}")
    return problems


def main():
    source_dir = source_dir_argument(__doc__)
    files = production_files(source_dir)
    problems = [p for f in files for p in check_file(f, source_dir)]
    return report(problems, f"{len(problems)} locale-dependent conversion(s)",
                  f"{len(files)} files convert numbers without the desktop's locale")


if __name__ == "__main__":
    sys.exit(main())
