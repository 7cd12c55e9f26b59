#!/usr/bin/env python3
"""Fills the records of a table file made by the engine as another SQLite program would:
Python's own sqlite3 module, no check values, one transaction. Entry n (0..count-1) of ACCOUNT:
file F<n // 10, five digits>, type C, sequence n % 10, number 5000 + n, no bank or status,
day 730000 + n % 365, a payee, the marker PMK<n, six digits>, amount n + 0.25.

    office_scale_plain_fill.py <table file> <count>
"""
import sqlite3
import sys

path, count = sys.argv[1], int(sys.argv[2])
db = sqlite3.connect(path, isolation_level=None)
db.execute("BEGIN")
db.executemany(
    "INSERT INTO records(f1, f2, f3, f4, f5, f6, f7, f8, f9, f10) VALUES (?,?,?,?,?,?,?,?,?,?)",
    (("F%05d" % (n // 10), "C", n % 10, 5000 + n, None, None, 730000 + n % 365,
      "A payee written by another program", "PMK%06d" % n, n + 0.25) for n in range(count)))
db.execute("COMMIT")
db.close()
