#!/usr/bin/env python3
"""Expected balances of the ledger at an office's size (ledger_balance_office_scale_test):
entry n (0..99999) lies on file F<n // 10>, is a check when n % 7 < 4, a deposit when it is 4
or 5, an adjustment when 6; bank n % 3; status (n // 3) % 9; dated January 1, 2024 plus
n // 100 days, blank when n % 1000 == 999; of ((n * 7919) % 2000000 + 1) cents. The ledger
of account 0 for June 2026 starts with every counted entry before June 1 (blank dates too).
Then another station changes three entries (an amount, a date moved out of the month, one
deleted) and the program itself inserts a deposit; the balances after each are printed."""
from datetime import date, timedelta
from decimal import Decimal

FIRST = date(2024, 1, 1)
LOWER, UPPER = date(2026, 6, 1), date(2026, 6, 30)
PRINTED, POSTED, PRINTING = 2, 5, 8


def counts(status):
    return status == PRINTED or (status >= POSTED and status != PRINTING)


def entry(n):
    kind = "C" if n % 7 < 4 else ("D" if n % 7 < 6 else "B")
    day = None if n % 1000 == 999 else FIRST + timedelta(days=n // 100)
    return {"n": n, "type": kind, "bank": n % 3, "status": (n // 3) % 9, "date": day,
            "amount": Decimal((n * 7919) % 2000000 + 1) / 100}


def balances(entries):
    start = end = Decimal(0)
    for e in entries:
        if e["bank"] != 0 or not counts(e["status"]):
            continue
        signed = -e["amount"] if e["type"] == "C" else e["amount"]
        if e["date"] is None or e["date"] < LOWER:
            start += signed
            end += signed
        elif e["date"] <= UPPER:
            end += signed
    return start, end


def show(label, entries):
    start, end = balances(entries)
    print("%s: STARTING BALANCE %s  ENDING BALANCE %s" % (label, start, end))


ledger = {n: entry(n) for n in range(100000)}
show("as entered", ledger.values())
# The entries the other station changes all count on account 0.
changed, moved, deleted = 30003, 88512, 45000
for n in (changed, moved, deleted):
    e = ledger[n]
    assert e["bank"] == 0 and counts(e["status"]), n
    print("entry %d: file F%05d type %s seq %d date %s amount %s" %
          (n, n // 10, e["type"], 1 + n % 10, e["date"], e["amount"]))
assert LOWER <= ledger[moved]["date"] <= UPPER
ledger[changed]["amount"] = Decimal("12345.67")
ledger[moved]["date"] = FIRST + timedelta(days=800)
print("moved to day", (ledger[moved]["date"] - FIRST).days, ledger[moved]["date"])
del ledger[deleted]
show("after the other station", ledger.values())
ledger[-1] = {"n": -1, "type": "D", "bank": 0, "status": POSTED,
              "date": date(2026, 5, 31), "amount": Decimal("100.01")}
show("after the program's own deposit", ledger.values())
