#!/usr/bin/env python3
"""The goal table that ends bench/run: one row per speed goal, read from what the benchmarks
printed into <build>/bench-output/.

    bench/goals.py <bench-output directory>

Every figure is the median of three measurements made in the run: a benchmark run three
times leaves <name>.txt, <name>.2.txt and <name>.3.txt, and one that fills a large data set
once prints its figure's line once per round (three rounds). Every line that matches a row's
pattern, in every output of its benchmark, counts. A goal whose benchmark printed no such
line shows "not measured" and counts as not met. A printed line that states a goal ("goal",
"(<=") but that no row reads is listed after the rows as "NOT READ" and counts as not met,
so that every goal a benchmark prints is in the count.

To add a goal, add a Goal(...) to GOALS: the benchmark's output name (its program name, or
the name bench/run gives an extra run, such as shell_bench_200000), a regular expression of
the line with a group named `measured` and, when the line carries one, a group named `base`
for the baseline measured in the same run. Numbers may hold thousands commas.
"""
import os
import re
import statistics
import sys
from dataclasses import dataclass

NUMBER = r"-?[0-9][0-9,]*\.?[0-9]*"


def measured(unit=""):
    """The pattern of the measured figure, followed by its unit when one is given."""
    return r"(?P<measured>" + NUMBER + r")" + (r"\s*" + re.escape(unit) if unit else "")


def base(unit=""):
    """The pattern of the baseline figure, followed by its unit when one is given."""
    return r"(?P<base>" + NUMBER + r")" + (r"\s*" + re.escape(unit) if unit else "")


@dataclass
class Goal:
    figure: str          # what is measured, as the table shows it
    goal: str            # the goal as the table shows it ("<= 2 s")
    limit: float         # the goal's bound, in `unit`
    unit: str            # s, ms, us or x (a ratio)
    bench: str           # the benchmark output's name
    line: str            # regular expression of the figure's line (groups: measured, base)
    baseline: str = ""   # what the baseline is; shown after its figure
    block: str = ""      # only lines after the first line matching this and before the next
    strict: bool = False  # the bound itself misses the goal ("<")
    base_unit: str = ""  # the baseline's unit when it is not `unit`
    scale: float = 1.0   # from the printed unit to `unit` (measured and baseline alike)


def accounting(figure, goal, limit, label, baseline="the walk"):
    """A report of accounting_bench in its 200,000-entry block: time and the walk."""
    return Goal(figure, goal, limit, "s", "accounting_bench",
                re.escape(label) + r"\s+" + measured("s") + r".*walk " + base("s"), baseline,
                block=r"^200000 entries")


def engine(figure, goal, limit, label):
    return Goal(figure, goal, limit, "x", "engine_bench", r"^" + re.escape(label) + r".*ratio\s+" + measured(),
                "(ratio to raw SQLite)")


def typed(figure, goal, limit, which):
    """The last key of a typed number on the shown File Open dialog, at 200,000 files; its
    line prints microseconds, the goal is in milliseconds."""
    return Goal(figure, goal, limit, "ms", "shell_bench_200000",
                r"^\(a'\) last key typed, shown dialog \(" + re.escape(which) + r"\)\s+" + measured("us")
                + r"\s+" + base("us"), "the dialog drawn whole", scale=1e-3)


def stated(figure, goal, limit, bench, label, baseline="(ratio)", block=""):
    """A ratio a benchmark prints on a line of its own, with "x" after it: "<label> 1.48 x"."""
    return Goal(figure, goal, limit, "x", bench, r"^\s*" + re.escape(label) + r"\s+" + measured("x"),
                baseline, block=block)


def beside(figure, goal, limit, bench, label, baseline):
    """A ratio printed after its two times: "<label> ... <time> us ... <baseline> us ratio 2.02"."""
    return Goal(figure, goal, limit, "x", bench,
                r"^" + re.escape(label) + r".*?\s" + NUMBER + r" [mu]?s\s.*?" + base("us") + r"\s+ratio\s+"
                + measured(), baseline, base_unit="us")


def sort_row(order, limit):
    return Goal("Grid sort, 10,000 rows, %s" % order.rstrip(), "<= %d x the baseline sort" % limit, limit, "x",
                "grid_input_bench",
                r"^\(c\) sort 10,000 rows, " + re.escape(order) + r"\s.*?baseline\s+" + base("ms")
                + r"\s+ratio\s+" + measured(), "std::stable_sort of the same keys", base_unit="ms")


def scroll_row(figure, label, rows):
    """A one-row scroll of the grid against a full repaint of it, in microseconds."""
    return Goal("Grid %s, %s" % (figure, rows), "<= 0.2 x a full repaint", 0.2, "x", "grid_input_bench",
                r"^\(d\) " + re.escape(label) + r", " + re.escape(rows) + r"\s.*?full repaint\s+" + base("us")
                + r"\s+ratio\s+" + measured(), "full repaint", base_unit="us")


def reconcile(figure, goal, limit, label, entries):
    return stated("%s, %s entries" % (figure, entries), goal, limit, "reconcile_bench", label,
                  block=r"^" + entries.replace(",", "") + r" entries,")


GOALS = [
    Goal("Bare printout, 500 report pages to PDF", "<= 0.5 s", 0.5, "s", "accounting_bench",
         r"^bare printout, .*median " + measured("s")),
    accounting("Check register, All, 202,000 entries", "<= 2 s", 2.0, "register, All"),
    accounting("Ledger, All", "<= 2 s", 2.0, "ledger, All"),
    None,  # the last month's ledger: see last_month_row
    accounting("File balance, one account through a date", "<= 2 s", 2.0, "file balance, account 0 through",
               "walk and lookups"),
    accounting("File balance, All Items, all accounts", "<= 2 s", 2.0, "file balance, All Items, all",
               "walk and lookups"),
    Goal("File balance, all accounts, 200,000 files", "<= 10 s", 10.0, "s", "accounting_bench",
         r"^file balance, all accounts, \d+ files.*median " + measured("s") + r".*lookups " + base("s"),
         "walk and lookups"),
    accounting("Disbursement report, 2,000 entries", "<= 2 s", 2.0, "disbursement report, 2,000"),
    accounting("Check request, 2,000 entries", "<= 2 s", 2.0, "check request, 2,000"),
    Goal("Statement print against the backgrounds alone, processor time", "<= 1.5 x", 1.5, "x",
         "statement_print_bench", r"^statements against backgrounds: ratio " + measured() + r" in processor time",
         "(ratio)"),
    stated("Check run against its printouts alone", "<= 1.3 x", 1.3, "check_run_bench", "ratio run/printouts alone"),
    stated("Account editor fill against the raw walk", "<= 1.5 x", 1.5, "account_editor_bench",
           "ratio fill/raw walk"),
    Goal("Ledger refill against the raw walk", "<= 3 x", 3.0, "x", "ledger_bench",
         r"^\s*refill / raw walk ratio " + measured(), "(ratio)"),
    reconcile("Reconciliation report against the walk", "<= 3 x", 3.0, "ratio report/walk", "50,000"),
    reconcile("Reconciliation report against the walk", "<= 3 x", 3.0, "ratio report/walk", "200,000"),
    reconcile("Period close against walk and lock/modify/unlock", "<= 1.5 x", 1.5, "ratio close/baseline",
              "50,000"),
    reconcile("Period close against walk and lock/modify/unlock", "<= 1.5 x", 1.5, "ratio close/baseline",
              "200,000"),
    Goal("Start-up to the frame, 20,000 files", "< 1500 ms", 1500, "ms", "office_bench",
         r"^start-up to the frame shown.*?\s" + measured("ms") + r"\s+" + base("ms"), "empty database",
         strict=True),
    Goal("Start-up to the frame, empty database", "< 1000 ms", 1000, "ms", "office_bench",
         r"^start-up to the frame shown.*?\s" + NUMBER + r" ms\s+" + measured("ms"), strict=True),
    Goal("Open a closing file, median of 40 (office bench)", "<= 3 ms", 3.0, "ms", "office_bench",
         r"^open a file from the file-number dialog \(median\)\s+" + measured("ms") + r"\s+" + base("ms"),
         "13 raw keyed reads"),
    Goal("Open a closing file, 95th percentile of 40", "<= 5 ms", 5.0, "ms", "office_bench",
         r"^open a file from the file-number dialog \(95th percentile\)\s+" + measured("ms") + r"\s+" + base("ms"),
         "13 raw keyed reads"),
    Goal("One committed edit with its repaint", "<= 1 ms", 1.0, "ms", "office_bench",
         r"^one committed edit.*?\s" + measured("ms") + r"\s+" + base("ms"), "full repaint"),
    Goal("Recalculation of one edit (RecalcForField)", "<= 1000 us", 1000, "us", "recalc_bench",
         r"^RecalcForField \d+\s+" + NUMBER + r" ms\s+" + measured("us") + " each"),
    Goal("File Open list fill, 20,000 numbers", "<= 5 x raw SQLite", 5.0, "x", "shell_bench",
         r"^\(a\) fill the file list.*?\s" + NUMBER + r" us\s+" + base("us") + r"\s+ratio\s+" + measured(),
         "raw SQLite reading the column", base_unit="us"),
    Goal("File Open list fill, 200,000 numbers", "<= 5 x raw SQLite", 5.0, "x", "shell_bench_200000",
         r"^\(a\) fill the file list.*?\s" + NUMBER + r" us\s+" + base("us") + r"\s+ratio\s+" + measured(),
         "raw SQLite reading the column", base_unit="us"),
    typed("Typed number, last key on the shown dialog (200,000 files), median", "<= 1 ms", 1.0, "median"),
    typed("Typed number, last key on the shown dialog (200,000 files), 95th percentile", "<= 2 ms", 2.0,
          "95th pct"),
    Goal("Script against Lua 5.4 locals", "<= 3 x", 3.0, "x", "script_bench",
         r"^Ratio ZarneBasic / Lua locals:\s+" + measured(), "(ratio)"),
    engine("Engine: seek and read BUYER by key", "<= 1.5 x raw", 1.5, "(a) seek+read BUYER by key"),
    engine("Engine: open a closing file's 13 records", "<= 1.5 x raw", 1.5, "(b) open closing file"),
    engine("Engine: post an overwrite", "<= 1.5 x raw", 1.5, "(c) post an overwrite"),
    engine("Engine: walk ACCOUNT by AcctDate, entered in date order", "<= 1.5 x raw", 1.5,
           "(d) walk ACCOUNT, dated entries"),
    engine("Engine: walk ACCOUNT by AcctDate, dated at random", "<= 1.5 x raw", 1.5,
           "(d') walk ACCOUNT, random dates"),
    engine("Engine: reconciliation query", "<= 3 x raw", 3.0, "(e) reconciliation query"),
    Goal("Grid fill, 10,000 rows, per row", "<= 5 us", 5.0, "us", "grid_bench",
         r"^fill 10,000 rows: " + measured("us/row") + r", baseline " + base("us/row"), "bare messages and copies"),
    Goal("Grid fill, 100,000 rows, against the 10,000-row time", "<= 12 x", 12.0, "x", "grid_bench",
         r"^fill 100,000 rows: .*?= " + measured("x"), "(ratio)"),
    beside("Grid paint, 800x600 page", "<= 2.5 x", 2.5, "grid_bench", "paint 800x600 page",
           "the same drawing calls"),
    beside("Grid paint, a colour record per row", "<= 3 x", 3.0, "grid_bench", "paint with a colour record",
           "the same drawing calls"),
    beside("Grid configuration save, 250 columns", "<= 3 x", 3.0, "grid_config_bench", "(a) save 250 columns",
           "snprintf of the same lines"),
    beside("Grid configuration load, 250 columns", "<= 2 x", 2.0, "grid_config_bench", "(b) load 250 columns",
           "the column records set directly"),
    sort_row("random      ", 3),
    sort_row("all-equal   ", 5),
    sort_row("sorted      ", 5),
    sort_row("reversed    ", 5),
    sort_row("eight-value ", 5),
    Goal("Grid sort, 100,000 equal-key rows", "< 1 s", 1.0, "s", "grid_input_bench",
         r"^\(c\) sort 100,000 equal-key rows: grid " + measured("s") + r"\s+baseline " + base("s"),
         "std::stable_sort of the same keys", strict=True),
    scroll_row("SB_LINEDOWN", "SB_LINEDOWN", "100 rows"),
    scroll_row("Down at the bottom row", "Down at the bottom", "100 rows"),
    scroll_row("WM_KEYDOWN Down at the bottom row", "WM_KEYDOWN Down at the bottom", "100 rows"),
    scroll_row("SB_LINEDOWN", "SB_LINEDOWN", "100,000 rows"),
    scroll_row("Down at the bottom row", "Down at the bottom", "100,000 rows"),
    scroll_row("WM_KEYDOWN Down at the bottom row", "WM_KEYDOWN Down at the bottom", "100,000 rows"),
    Goal("Grid SB_LINEDOWN, 100,000 rows against 100", "<= 1.25 x", 1.25, "x", "grid_input_bench",
         r"^\(d\) 100,000 against 100 rows: SB_LINEDOWN x " + measured(), "(ratio)"),
    Goal("Grid Down at the bottom row, 100,000 rows against 100", "<= 1.25 x", 1.25, "x", "grid_input_bench",
         r"^\(d\) 100,000 against 100 rows: .*Down x " + measured(), "(ratio)"),
    Goal("Rebuild, 200,000-entry ACCOUNT, sound", "<= 15 x the plain copy", 15.0, "x", "rebuild_bench",
         r"^\(a\) lock, copy, restructure.*ratio\s+" + measured(), "(ratio to the engine's plain copy)"),
    Goal("Rebuild, 200,000-entry ACCOUNT, one damaged page", "<= 40 x the plain copy", 40.0, "x",
         "rebuild_bench", r"^\(b\) the same with one overwritten page.*ratio\s+" + measured(),
         "(ratio to the engine's plain copy)"),
    Goal("Rebuild, 200,000-entry ACCOUNT, peak memory", "<= 256 MB", 262144, "KB", "rebuild_bench",
         r"^\(d\) peak memory of the rebuild alone\s+" + measured("KB") + r".*alone\s+" + base("KB"),
         "the plain copy alone"),
]


def outputs(directory, bench):
    """The texts of every run of a benchmark, first run first."""
    texts = []
    for name in [bench + ".txt", bench + ".2.txt", bench + ".3.txt"]:
        path = os.path.join(directory, name)
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                texts.append(f.read())
    return texts


def within_block(text, block):
    """The part of the text from the line matching `block` to the next "<n> entries," line."""
    start = re.search(block, text, re.M)
    if not start:
        return ""
    text = text[start.start():]
    first_line_end = text.find("\n") + 1
    following = re.search(r"^\d+ entries,", text[first_line_end:], re.M)
    return text[:first_line_end + following.start()] if following else text


def matches(directory, bench, line, block=""):
    found = []
    for text in outputs(directory, bench):
        if block:
            text = within_block(text, block)
        found.extend(re.finditer(line, text, re.M))
    return found


def number(match, group):
    return float(match.group(group).replace(",", ""))


def show(value, unit):
    if unit == "x":
        return "%.2f x" % value
    return ("%.3f %s" if value < 10 else "%.1f %s") % (value, unit)


def counted(found):
    return "" if len(found) == 1 else " (median of %d)" % len(found)


def last_month_row(directory):
    """The last month's ledger at 200,000 entries against the same month at 50,000."""
    figure, goal = "Ledger, last month (200,000 entries)", "<= 1.5 x the 50,000 figure"
    line = re.escape("ledger, last month") + r"\s+" + measured("s")
    big = matches(directory, "accounting_bench", line, r"^200000 entries")
    small = matches(directory, "accounting_bench", line, r"^50000 entries")
    if not big or not small:
        return (figure, goal, "not measured", "", "NOT MET")
    b = statistics.median(number(m, "measured") for m in big)
    s = statistics.median(number(m, "measured") for m in small)
    if s <= 0:
        return (figure, goal, "not measured", "", "NOT MET")
    return (figure, goal, "%.3f s, %s" % (b, show(b / s, "x")) + counted(big),
            "%.3f s (the same month at 50,000 entries)" % s, "met" if b / s <= 1.5 else "NOT MET")


def goal_row(directory, goal):
    found = matches(directory, goal.bench, goal.line, goal.block)
    if not found:
        return (goal.figure, goal.goal, "not measured", "", "NOT MET")
    value = statistics.median(number(m, "measured") for m in found) * goal.scale
    baseline = goal.baseline
    if "base" in found[0].re.groupindex:
        baseline = show(statistics.median(number(m, "base") for m in found) * goal.scale,
                        goal.base_unit or goal.unit)
        baseline += " (" + goal.baseline + ")"
    met = value < goal.limit if goal.strict else value <= goal.limit
    return (goal.figure, goal.goal, show(value, goal.unit) + counted(found), baseline, "met" if met else "NOT MET")


# A line that states a goal: "(goal <= 2)", "goal at most 3.0", "goal 10 s", "(<= 3)".
STATES_A_GOAL = re.compile(r"\bgoal\b|\(<=", re.I)


def unread_goal_lines(directory):
    """Lines that state a goal no row of the table reads, so that a goal printed but left out
    of the table shows instead of going unseen; each as (output name, line)."""
    patterns = {}
    for goal in GOALS:
        if goal is not None:
            patterns.setdefault(goal.bench, []).append(re.compile(goal.line))
    patterns.setdefault("accounting_bench", []).append(re.compile(r"ledger, last month"))
    unread = []
    for name in sorted(os.listdir(directory)):
        if not name.endswith(".txt"):
            continue
        bench = re.sub(r"(\.[23])?\.txt$", "", name)
        with open(os.path.join(directory, name), encoding="utf-8", errors="replace") as f:
            for line in f.read().splitlines():
                if STATES_A_GOAL.search(line) and not any(p.search(line) for p in patterns.get(bench, [])):
                    unread.append((name, line.strip()))
    return unread


def main():
    directory = sys.argv[1]
    rows = [last_month_row(directory) if goal is None else goal_row(directory, goal) for goal in GOALS]
    rows += [(bench, "(not in the table)", line, "", "NOT READ") for bench, line in unread_goal_lines(directory)]
    header = ("figure", "goal", "measured", "baseline (same run)", "")
    widths = [max(len(r[i]) for r in rows + [header]) for i in range(5)]
    print()
    print("Goals: each figure the median of the measurements in this run (three runs, or three rounds")
    print("of one run, or three printouts of a report)")
    for row in [header] + rows:
        print("  ".join(cell.ljust(widths[i]) for i, cell in enumerate(row)).rstrip())
    missed = sum(1 for r in rows if r[4] != "met")
    print("%d of %d goals met" % (len(rows) - missed, len(rows)))


if __name__ == "__main__":
    main()
