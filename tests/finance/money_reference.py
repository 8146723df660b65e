#!/usr/bin/env python3
"""Reference for the money arithmetic of the current account, written from the rules
alone with Python's decimal module: it shares nothing with the client.

Input (JSON on stdin):
  {"amounts": [text, ...],                      each read on its own
   "rows": [[debit, credit], ...],              a statement, in order
   "symbols": [[decimal, group, minus], ...]}   number symbols to display with
Output (JSON on stdout):
  {"amounts": [{"ten_thousandths": "..." or null, "display": [text per symbols] or null}],
   "subtotals": ["..."] or null when a row amount is refused}
"""
import decimal
import json
import re
import sys
import unicodedata
from decimal import Decimal

decimal.getcontext().prec = 4000
AMOUNT = re.compile(r"[+-]?[0-9]+(\.[0-9]{1,4})?")
# The most digits of an amount's whole part, leading zeros aside.
MAX_WHOLE_DIGITS = 18


def is_white(ch):
    return ch in "\t\n\v\f\r\x85" or unicodedata.category(ch) in ("Zs", "Zl", "Zp")


def parse(text):
    """The amount as a Decimal of currency units, or None when it is refused."""
    s = "".join(ch for ch in text if not is_white(ch))
    if s == "":
        return Decimal(0)
    if "," in s:
        s = s.replace(".", "").replace(",", ".")
    if not AMOUNT.fullmatch(s):
        return None
    if len(s.lstrip("+-").split(".")[0].lstrip("0")) > MAX_WHOLE_DIGITS:
        return None
    value = Decimal(s)
    return value if value != 0 else Decimal(0)


def ten_thousandths(value):
    scaled = value.scaleb(4)
    assert scaled == scaled.to_integral_value()
    return str(int(scaled))


def subtotal(value):
    if value == 0:
        value = Decimal(0)  # no "-0.0000"
    return "{:.4f}".format(value)


def display(value, decimal_sep, group, minus):
    cents = abs(value).quantize(Decimal("0.01"), rounding=decimal.ROUND_HALF_UP)
    if cents == 0:
        return ""
    whole, frac = "{:.2f}".format(cents).split(".")
    groups = []
    while len(whole) > 3:
        groups.insert(0, whole[-3:])
        whole = whole[:-3]
    groups.insert(0, whole)
    return (minus if value < 0 else "") + group.join(groups) + decimal_sep + frac


def main():
    data = json.load(sys.stdin)
    out = {"amounts": [], "subtotals": None}
    for text in data["amounts"]:
        value = parse(text)
        if value is None:
            out["amounts"].append({"ten_thousandths": None, "display": None})
        else:
            out["amounts"].append({
                "ten_thousandths": ten_thousandths(value),
                "display": [display(value, *s) for s in data["symbols"]],
            })
    total = Decimal(0)
    subtotals = []
    for debit, credit in data["rows"]:
        d, c = parse(debit), parse(credit)
        if d is None or c is None:
            subtotals = None
            break
        total += d - c
        subtotals.append(subtotal(total))
    out["subtotals"] = subtotals
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main()
