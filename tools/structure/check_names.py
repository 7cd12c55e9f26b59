#!/usr/bin/env python3
"""The names check: a number that names a statement field, a printout code, a command or a
control is written by its name in production code.

Usage: check_names.py SOURCE_DIR FIELD_NAMES_HEADER TABLE_FIELD_NAMES_HEADER [--count]
Names come from the one place each number is defined: a statement field's id from the header
hudform_fieldgen writes from the form description (field_id::kX); a printout code from
hudform/print_codes.h; a command or control from the #define lines of the id headers the .rc
scripts include, where the file sees them; a table's field number from the header
catalogue_fieldgen writes from the table catalogue (account_field::kStatus). A literal standing where such a number goes is an id:
  - compared with something named for an id or a code (fieldId == 212, row.code == -104),
    or a case label in a file that works with the statement's fields (case 220:),
  - an argument of a call that takes a field id (FindFieldByNumber, ...ById, FieldText),
  - an element of a constant named for ids (kDisplayOnlyIds[] = {...}, kLoanTypeId = 184),
  - a command of a response table, a menu item or a dialog control call (EV_COMMAND(902, ..),
    AppendMenu(.., 4, ..), GetDlgItem(h, 122)), or the id a control is made with,
  - a table field's number: a constant or an enumerator named for a field
    (kClosingDateField = 2) or a list of them (kNameFields[]), a field of a table in a list
    (.., kLenderTable, 16), the field a record's Get or Set takes (record.GetLong(2, ..)).
An id that equals a defined name is reported with the name to use, and the check fails. So is
a constant or an enumerator that only aliases a generated name (kLenderName = IDC_LENDER_NAME,
kClosingDateField = summary1_field::kCDATE): a second name for one id hides where the id is
defined, and the generated name is to be written where it is used. The
form description itself (hudform/form_page*.cpp) is where field ids are defined, and is passed.
A file named in names_pending.txt (beside this script) may keep as many such numbers as the
list allows it, while another change to it is under way; one more fails.
With --count, every id in those places is counted instead, named or not, by kind and file:
the measure of how many numbers still stand where a name should.
"""
import os
import re
import sys
from collections import Counter, defaultdict

sys.dont_write_bytecode = True  # the check runs from the source tree: leave no cache in it
from check_globals import blank_out, production_files
from check_structure import report

DEFINES = re.compile(r"^\s*#\s*define\s+([A-Z][A-Z0-9_]*)\s+(-?\d+)\b", re.MULTILINE)
RC_INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
FIELD_NAME = re.compile(r"inline constexpr int (k\w+) = (-?\d+);")
NUMBER = r"(-?\d+)\b(?!\.)"

# Where a literal stands for a statement field's id (or a printout code).
FIELD_PLACES = [
    re.compile(r"\bcase\s+" + NUMBER + r"\s*:"),
    re.compile(r"\b\w*(?:[iI]d|code)\s*(?:==|!=|<=|>=|<|>)\s*" + NUMBER),
    re.compile(r"(?<![\w.])" + NUMBER + r"\s*(?:==|!=|<=|>=)\s*\w*(?:[iI]d|code)\b"),
]
FIELD_CALLS = re.compile(r"\b(?:\w+ById|FindFieldByNumber|FieldText)\s*\(")
ID_CONSTANT = re.compile(r"\b(k\w*(?:Id|Ids|Code|Codes))\s*(?:\[\w*\])?\s*=\s*([^;]*);")

# Where a literal stands for a command, and where for a control.
COMMAND_PLACES = [
    re.compile(r"\bEV_COMMAND\w*\s*\(\s*" + NUMBER),
    re.compile(r"\b(?:AppendMenu|CheckMenuItem|EnableMenuItem)\s*\([^,()]*,\s*" + NUMBER),
]
CONTROL_PLACES = [
    re.compile(r"\bEV_(?:BN_\w+|EN_\w+|LBN_\w+|CBN_\w+|CHILD_NOTIFY\w*)\s*\(\s*" + NUMBER),
    re.compile(r"\b(?:GetDlgItem|SendDlgItemMessage|SetDlgItemText|GetDlgItemText|"
               r"SetDlgItemInt|GetDlgItemInt|CheckDlgButton|IsDlgButtonChecked|CheckRadioButton)"
               r"\s*\([^,()]*,\s*" + NUMBER),
    re.compile(r"\bnew\s+T\w+\s*\(\s*this\s*,\s*" + NUMBER),
]
# Where a literal stands for a table field's number; the table is known in the last form.
# A record's Get or Set takes a name too: a catalogue name, or for a query's answer (whose
# fields the catalogue does not name) a constant beside the query that says which it checks.
TABLE_FIELD_PLACES = [
    re.compile(r"\.(?:Get|Set)(?:String|Double|Long|Short|Date|Integer)\s*\(\s*" + NUMBER +
               r"\s*,"),
    re.compile(r"\bconstexpr\s+int\s+k\w*Field\s*=\s*" + NUMBER + r"\s*;"),
    re.compile(r"(?:^|[{,])\s*k\w*Field\s*=\s*" + NUMBER + r"\s*(?=[,}]|$)", re.M),
]
TABLE_FIELD_LISTS = re.compile(r"\bconstexpr\s+int\s+k\w*Fields\s*\[\w*\]\s*=\s*\{([^}]*)\}")
FIELD_OF_TABLE = re.compile(r"\b(k\w+Table)\s*,\s*" + NUMBER + r"\s*\)")
TABLE_NAMESPACE = re.compile(r"namespace (\w+)_field \{(.*?)\}", re.S)
# A constant or an enumerator whose whole value is one generated name.
GENERATED_NAME = r"(IDC_\w+|CM_\w+|field_id::k\w+|print_code::k\w+|\w+_field::k\w+)"
ALIASES = [
    re.compile(r"\b(?:constexpr|const)\s+(?:int|UINT|unsigned|long|short|WORD)\s+(\w+)\s*=\s*"
               + GENERATED_NAME + r"\s*;"),
    re.compile(r"(?:^|[{,])\s*(k\w+)\s*=\s*" + GENERATED_NAME + r"\s*(?=[,}]|$)", re.M),
]
COMMAND_NAME = re.compile(r"^CM_")
CONTROL_NAME = re.compile(r"^IDC_")

# The form description defines the field ids, so hudform/ writes them as numbers. Field ids
# are looked for in the files that work with the statement's fields.
DEFINING_FILES = re.compile(r"^hudform/")
FIELD_HEADERS = ("tableaccess/field_list.h", "statement/field_engine.h",
                 "statement/respa_window.h", "statement/recalc_view.h", "hud_field_names.h")
CONTROL_CONSTANT = re.compile(r"(Combo|Button|Edit|EditLine|List|ChoiceList|Preview|Label|"
                              r"Description|Value|Control)Ids?$")


def field_names(header):
    names = defaultdict(list)
    with open(header, encoding="utf-8") as f:
        text = f.read()
    body = text.split("namespace field_number", 1)[0]
    for name, value in FIELD_NAME.findall(body):
        names[int(value)].append("field_id::" + name)
    return names


def print_code_names(source_dir):
    names = defaultdict(list)
    path = os.path.join(source_dir, "hudform/print_codes.h")
    if not os.path.exists(path):
        return names
    with open(path, encoding="utf-8") as f:
        for name, value in FIELD_NAME.findall(f.read()):
            names[int(value)].append("print_code::" + name)
    return names


def table_field_names(header):
    """(table constant, number) -> name, and every number some table's field has."""
    with open(header, encoding="utf-8") as f:
        text = f.read()
    by_table, numbers = {}, set()
    for table, body in TABLE_NAMESPACE.findall(text):
        constant = "k" + table.capitalize().replace("Titlea", "TitleA").replace(
            "Titleb", "TitleB") + "Table"
        for name, value in FIELD_NAME.findall(body):
            by_table[(constant, int(value))] = f"{table}_field::{name}"
            numbers.add(int(value))
    return by_table, numbers


def table_field_ids_in(text):
    found = []
    for place in TABLE_FIELD_PLACES:
        found += [("table field", m.start(1), int(m.group(1)), None) for m in place.finditer(text)]
    for m in TABLE_FIELD_LISTS.finditer(text):
        for n in re.finditer(r"(?<![\w.'])" + NUMBER, m.group(1)):
            found.append(("table field", m.start(1) + n.start(1), int(n.group(1)), None))
    found += [("table field", m.start(2), int(m.group(2)), m.group(1))
              for m in FIELD_OF_TABLE.finditer(text)]
    return found


def aliases_in(text):
    """(position, alias, generated name) of each constant that only aliases a generated name."""
    found = {}
    for alias in ALIASES:
        for m in alias.finditer(text):
            found.setdefault(m.start(1), (m.start(1), m.group(1), m.group(2)))
    return sorted(found.values())


def call_arguments(text, start):
    """The text of the argument list of the call whose '(' ends at start - 1."""
    depth, i = 1, start
    while i < len(text) and depth:
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        i += 1
    return text[start:i - 1]


def pending_allowances():
    """How many named numbers each file of names_pending.txt may still keep."""
    allowed = {}
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "names_pending.txt")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                words = line.split("#", 1)[0].split()
                if len(words) == 2:
                    allowed[words[0]] = int(words[1])
    return allowed


def works_with_fields(path, text):
    return path.startswith("statement/") or any('"%s"' % h in text for h in FIELD_HEADERS)


def ids_in(text, fields_too):
    """(kind, position, number) of every literal in an id's place."""
    found = []
    if fields_too:
        found += field_ids_in(text)
    for place in COMMAND_PLACES:
        found += [("command", m.start(1), int(m.group(1))) for m in place.finditer(text)]
    for place in CONTROL_PLACES:
        found += [("control", m.start(1), int(m.group(1))) for m in place.finditer(text)]
    return found


def field_ids_in(text):
    found = []
    for place in FIELD_PLACES:
        found += [("field", m.start(1), int(m.group(1))) for m in place.finditer(text)]
    for call in FIELD_CALLS.finditer(text):
        arguments = call_arguments(text, call.end())
        for m in re.finditer(r"(?<![\w.'])" + NUMBER, arguments):
            found.append(("field", call.end() + m.start(1), int(m.group(1))))
    for constant in ID_CONSTANT.finditer(text):
        if CONTROL_CONSTANT.search(constant.group(1)):
            continue
        for m in re.finditer(r"(?<![\w.'])" + NUMBER, constant.group(2)):
            found.append(("field", constant.start(2) + m.start(1), int(m.group(1))))
    return found


class VisibleNames:
    """The command or control names a file sees: the #define lines of the headers it
    includes, followed through their includes (the headers the .rc scripts include too). A
    command or control id means something only in its menu or dialog, so a number is held to
    a name only where the file sees that name."""

    def __init__(self, source_dir, pattern):
        self.source_dir = source_dir
        self.pattern = pattern
        self.cache = {}

    def of(self, path, trail=()):
        if path in self.cache:
            return self.cache[path]
        names = defaultdict(list)
        full = os.path.join(self.source_dir, path)
        if path in trail or not os.path.exists(full):
            return names
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for name, value in DEFINES.findall(text):
            if self.pattern.match(name):
                names[int(value)].append(name)
        for include in RC_INCLUDE.findall(text):
            for value, more in self.of(include, trail + (path,)).items():
                names[value] += [n for n in more if n not in names[value]]
        self.cache[path] = names
        return names


def main():
    if len(sys.argv) not in (4, 5) or (len(sys.argv) == 5 and sys.argv[4] != "--count"):
        sys.exit(__doc__)
    source_dir, header, table_header = sys.argv[1], sys.argv[2], sys.argv[3]
    counting = len(sys.argv) == 5
    for path, target in ((header, "hudform_field_names"), (table_header, "catalogue_field_names")):
        if not os.path.exists(path):
            sys.exit(f"{path} is missing: build the target {target} first")
    table_fields, table_numbers = table_field_names(table_header)
    fields = field_names(header)
    for value, names in print_code_names(source_dir).items():
        fields[value] += names
    named = {"field": fields}
    commands = VisibleNames(source_dir, COMMAND_NAME)
    controls = VisibleNames(source_dir, CONTROL_NAME)
    allowed = pending_allowances()
    problems, counts, by_file = [], Counter(), Counter()
    files = [f for f in production_files(source_dir) if not DEFINING_FILES.match(f)]
    for path in files:
        with open(os.path.join(source_dir, path), encoding="utf-8", errors="replace") as f:
            original = f.read()
        text = blank_out(original)
        named["command"] = commands.of(path)
        named["control"] = controls.of(path)
        seen = set()
        found = []
        places = [p + (None,) for p in ids_in(text, works_with_fields(path, original))]
        for kind, position, number, table in places + table_field_ids_in(text):
            if (position, number) in seen or number in (0, 1, -1) and kind == "field":
                continue
            seen.add((position, number))
            line = text.count("\n", 0, position) + 1
            if counting:
                counts[kind] += 1
                by_file[path] += 1
            elif kind == "table field" and number in table_numbers:
                name = table_fields.get((table, number), "its table's <table>_field::k<Name>")
                found.append(f"{path}:{line}: {number} is a table's field, written by its "
                             f"catalogue name: {name}")
            elif kind != "table field" and number in named[kind]:
                names = " or ".join(named[kind][number][:4])
                found.append(f"{path}:{line}: {number} is written by its name: {names}")
        for position, alias, name in aliases_in(text):
            line = text.count("\n", 0, position) + 1
            problems.append(f"{path}:{line}: {alias} only aliases {name}: write {name} "
                            f"where {alias} is used")
        if len(found) > allowed.get(path, 0):
            problems += found
    if counting:
        for path, count in by_file.most_common():
            print(f"{count:5d} {path}")
        total = sum(counts.values())
        print(f"{total} bare ids: {counts['field']} field ids and printout codes, "
              f"{counts['command']} command ids, {counts['control']} control ids, "
              f"{counts['table field']} table field numbers")
        return 0
    return report(problems, f"{len(problems)} number(s) written, or name(s) aliased, where a "
                          f"generated name exists",
                  f"{len(files)} files write every field, command, control and table field "
                  f"number by name")


if __name__ == "__main__":
    sys.exit(main())
