#!/usr/bin/env python3
"""Audits a table file apart from the engine. Prints two lines:

    failing <the first 20 pages whose check value does not hold, and how many; or "none">
    records <count> <sha256 over every record's values, sorted>

A page keeps its check value in its last 8 bytes (big-endian): FNV-1a over the page number
and the page's 8-byte words below those bytes (little-endian), mixed (the same rule as
platform/engine/tests/engine_page_check_value.py, worked out there by hand on one page). The
records are read with Python's own sqlite3; each value is taken with its kind, a float by its
exact bits, so two files print the same digest only when every record is the same byte for
byte.

    table_file_audit.py <table file>
"""
import hashlib
import sqlite3
import struct
import sys

MASK = (1 << 64) - 1
CHECK_BYTES = 8


def check_value(page, number):
    value = 0xCBF29CE484222325 ^ ((number * 0x9E3779B97F4A7C15) & MASK)
    for word in struct.unpack("<%dQ" % ((len(page) - CHECK_BYTES) // 8), page[:-CHECK_BYTES]):
        value = ((value ^ word) * 0x100000001B3) & MASK
        value ^= value >> 29
    value ^= value >> 31
    value = (value * 0xD6E8FEB86659FD93) & MASK
    return (value ^ (value >> 32) ^ 0x5A).to_bytes(8, "big")


def failing_pages(data):
    size = int.from_bytes(data[16:18], "big")
    size = 65536 if size == 1 else size
    if data[20] != CHECK_BYTES or len(data) % size:
        return [0]
    return [n + 1 for n in range(len(data) // size)
            if check_value(data[n * size:(n + 1) * size], n + 1) != data[(n + 1) * size - 8:(n + 1) * size]]


def value_image(value):
    if isinstance(value, float):
        return "f" + value.hex()
    return type(value).__name__[0] + repr(value)


def records_digest(path):
    db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    rows = sorted("|".join(value_image(v) for v in row) for row in db.execute("SELECT * FROM records"))
    db.close()
    return len(rows), hashlib.sha256("\n".join(rows).encode()).hexdigest()


path = sys.argv[1]
with open(path, "rb") as f:
    failing = failing_pages(f.read())
shown = " ".join(map(str, failing[:20])) + (" ... (%d pages)" % len(failing) if len(failing) > 20 else "")
print("failing", shown or "none")
print("records %d %s" % records_digest(path))
