#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_keys from the key sequences of the key handler tests.

Each seed is the harness's input: category, first unit, second unit, memory, percent and
start-up value bytes, then one byte per key (its index in the key table). The sequences of
plain arithmetic are also written in the harness's arithmetic-only form: the high bit set on
the first byte, each key its index in ARITHMETIC_KEYS."""
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent
KEYS = "%RWEC<A789+xS456-/P123NIV0.=()"
ARITHMETIC_KEYS = "0123456789.+-x/()=<"
ARITHMETIC_ONLY = 0x80
# (category, unit one, unit two, memory byte, percent byte, start value byte): Length with
# empty registers, Temperature with memory 5 and percent 15, Currency with a negative memory.
HEADERS = [bytes([1, 0, 1, 0, 0, 0]), bytes([0, 1, 2, 10, 30, 0]), bytes([13, 3, 0, 250, 15, 7])]


def sequences():
    text = (ROOT / "tests/engine/key_handler_test.cpp").read_text()
    for seq in re.findall(r'^\s*\{"([^"\\]*)",', text, re.M):
        if seq and all(c in KEYS for c in seq):
            yield seq


def main():
    out = ROOT / "fuzz/corpus/keys"
    out.mkdir(parents=True, exist_ok=True)
    for n, seq in enumerate(sorted(set(sequences()))):
        keys = bytes(KEYS.index(c) for c in seq)
        header = HEADERS[n % len(HEADERS)]
        (out / f"keys_{n:03d}").write_bytes(header + keys)
        if all(c in ARITHMETIC_KEYS for c in seq):
            keys = bytes(ARITHMETIC_KEYS.index(c) for c in seq)
            header = bytes([header[0] | ARITHMETIC_ONLY]) + header[1:]
            (out / f"arithmetic_{n:03d}").write_bytes(header + keys)


if __name__ == "__main__":
    main()
