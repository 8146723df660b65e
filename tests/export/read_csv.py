#!/usr/bin/env python3
"""Reads a spreadsheet file as a spreadsheet program would and prints its rows as JSON.

    read_csv.py FILE SEPARATOR

The file must begin with a UTF-8 byte-order mark; the rows are read by Python's csv
module with the given separator."""
import csv
import json
import sys

path, separator = sys.argv[1], sys.argv[2]
with open(path, "rb") as f:
    raw = f.read()
if not raw.startswith(b"\xef\xbb\xbf"):
    sys.exit("no byte-order mark")
with open(path, newline="", encoding="utf-8-sig") as f:
    rows = list(csv.reader(f, delimiter=separator, strict=True))
json.dump(rows, sys.stdout, ensure_ascii=False)
