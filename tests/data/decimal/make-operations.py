#!/usr/bin/env python3
"""Writes operations.txt: decimal operations with their results worked out by exact rational
arithmetic (fractions.Fraction), independently of the C++ code.

Each result is the exact value rounded once, at whichever is coarser of the behaviour's scale
(clamped to +-76) and the 38th significant digit; a magnitude of 10^38 or more is NaN.

Line format:  op  a  b  mode  scale  expected
  op: add sub mul div (b is the other operand), pow10 (b is the power), round (b is "-")
  mode: plain (half away from zero), bankers (half to even), up (toward +inf), down (toward -inf)
  scale: 32767 keeps every digit
Run it again with the same seed to get the same file."""

import random
from fractions import Fraction

NO_SCALE = 32767
FINEST = 76
LIMIT = 10 ** 38


def text(value: Fraction) -> str:
    # Plain digits, no exponent, no trailing fraction zeros.
    if value == 0:
        return "0"
    sign = "-" if value < 0 else ""
    value = abs(value)
    scale = 0
    while value.denominator != 1:
        value *= 10
        scale += 1
    digits = str(value.numerator)
    if scale:
        digits = digits.rjust(scale + 1, "0")
        digits = digits[:-scale] + "." + digits[-scale:]
        digits = digits.rstrip("0").rstrip(".")
    return sign + digits


def leading_exponent(value: Fraction) -> int:
    value = abs(value)
    e = len(str(value.numerator)) - len(str(value.denominator))
    while Fraction(10) ** e > value:
        e -= 1
    while Fraction(10) ** (e + 1) <= value:
        e += 1
    return e


def rounded(value: Fraction, scale: int, mode: str) -> str:
    target = max(-FINEST, min(FINEST, scale))
    if value == 0:
        return "0"
    position = max(-target, leading_exponent(value) - 37)
    unit = Fraction(10) ** position
    q, rest = divmod(value, unit)  # floor division
    q = int(q)
    if rest:
        half = rest * 2
        if mode == "down":
            pass
        elif mode == "up":
            q += 1
        elif half > unit:
            q += 1
        elif half == unit:
            if mode == "plain":
                q += 1 if value > 0 else 0
            elif mode == "bankers":
                q += q % 2
    result = q * unit
    if abs(result) >= LIMIT:
        return "NaN"
    return text(result)


def random_operand(rng: random.Random) -> str:
    kind = rng.random()
    sign = "-" if rng.random() < 0.4 else ""
    if kind < 0.35:
        # Money: hundredths, counts with a few decimals.
        mantissa = rng.randint(0, 10 ** rng.randint(1, 12))
        scale = rng.choice([0, 1, 2, 2, 3, 4])
    elif kind < 0.6:
        # Around the 64-bit edge.
        edge = rng.choice([2 ** 63, 2 ** 64, 10 ** 18, 10 ** 19, 3037000499, 3037000500, 4294967296])
        mantissa = max(0, edge + rng.randint(-3, 3))
        scale = rng.choice([0, 1, 2, 9, 18, 19])
    elif kind < 0.75:
        # Round figures that normalise away.
        mantissa = rng.randint(1, 999) * 10 ** rng.randint(0, 6)
        scale = rng.randint(0, 8)
    elif kind < 0.9:
        # Wide mantissas.
        mantissa = rng.randint(10 ** 19, 10 ** rng.randint(20, 38) - 1)
        scale = rng.randint(0, 40)
    else:
        # Fine scales.
        mantissa = rng.randint(1, 10 ** rng.randint(1, 5))
        scale = rng.randint(60, 76)
    value = Fraction(mantissa, 10 ** scale)
    return text(-value if sign else value)


def main():
    rng = random.Random(20261221)
    modes = ["plain", "bankers", "up", "down"]
    lines = []
    for _ in range(4000):
        op = rng.choice(["add", "add", "sub", "mul", "mul", "div", "pow10", "round"])
        a = random_operand(rng)
        mode = rng.choice(modes)
        scale = rng.choice([NO_SCALE, NO_SCALE, 0, 1, 2, 2, 3, 4, 8, 18, 19, 20, -1, -2])
        fa = Fraction(a)
        if op == "pow10":
            power = rng.randint(-80, 40)
            lines.append(f"pow10 {a} {power} plain {NO_SCALE} {rounded(fa * Fraction(10) ** power, NO_SCALE, 'plain')}")
            continue
        if op == "round":
            if scale == NO_SCALE:
                scale = 2
            lines.append(f"round {a} - {mode} {scale} {rounded(fa, scale, mode)}")
            continue
        b = random_operand(rng)
        fb = Fraction(b)
        if op == "add":
            exact = fa + fb
        elif op == "sub":
            exact = fa - fb
        elif op == "mul":
            exact = fa * fb
        else:
            if fb == 0:
                lines.append(f"div {a} {b} {mode} {scale} NaN")
                continue
            exact = fa / fb
        lines.append(f"{op} {a} {b} {mode} {scale} {rounded(exact, scale, mode)}")
    with open(__file__.replace("make-operations.py", "operations.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
