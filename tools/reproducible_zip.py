#!/usr/bin/env python3
"""Zips a folder into a file that is the same for the same contents: the entries in name
order, each dated SOURCE_DATE_EPOCH (else 1980-01-01, the earliest date a zip can hold), with
fixed permissions and no other time in them.

Usage: reproducible_zip.py OUTPUT.zip FOLDER   (the entries are named FOLDER's name/...)
"""
import os
import sys
import time
import zipfile

EARLIEST = 315532800  # 1980-01-01 00:00:00 UTC


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: reproducible_zip.py OUTPUT.zip FOLDER")
    output, folder = sys.argv[1], os.path.normpath(sys.argv[2])
    epoch = max(int(os.environ.get("SOURCE_DATE_EPOCH", EARLIEST)), EARLIEST)
    stamp = time.gmtime(epoch)[:6]
    base = os.path.dirname(folder)
    names = []
    for parent, _, files in os.walk(folder):
        names += [os.path.relpath(os.path.join(parent, name), base) for name in files]
    partial = output + ".part"
    with zipfile.ZipFile(partial, "w") as archive:
        for name in sorted(names, key=lambda n: n.replace(os.sep, "/")):
            entry = zipfile.ZipInfo(name.replace(os.sep, "/"), stamp)
            entry.compress_type = zipfile.ZIP_DEFLATED
            entry.create_system = 3
            entry.external_attr = 0o100644 << 16
            with open(os.path.join(base, name), "rb") as source:
                archive.writestr(entry, source.read(), compresslevel=9)
    os.replace(partial, output)


if __name__ == "__main__":
    main()
