#!/usr/bin/env python3
"""The check value of one page, worked out apart from the engine: a 512-byte page numbered 3
whose byte i (below the last 8) is (i * 7) % 256. The value is FNV-1a over the page number
and the page's 8-byte words (read little-endian), mixed; it is kept big-endian in the last
8 bytes. Prints those 8 bytes."""
MASK = (1 << 64) - 1
page = bytes((i * 7) % 256 for i in range(504))
number = 3
value = 0xCBF29CE484222325 ^ ((number * 0x9E3779B97F4A7C15) & MASK)
for at in range(0, 504, 8):
    word = int.from_bytes(page[at:at + 8], "little")
    value = ((value ^ word) * 0x100000001B3) & MASK
    value ^= value >> 29
value ^= value >> 31
value = (value * 0xD6E8FEB86659FD93) & MASK
value = value ^ (value >> 32) ^ 0x5A
print(", ".join("0x%02X" % b for b in value.to_bytes(8, "big")))
