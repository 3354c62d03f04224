#!/usr/bin/env python3
"""Prints the constants of src/core/SineCosine.cpp: pi/2 in three parts for the argument
reduction and the table of sin(j/64), cos(j/64), each split in a 31-bit head and an extended
tail. Exact integer arithmetic at 320 bits; the standard library only."""

PREC = 320
ONE = 1 << PREC


def atan_inv(n):
    # atan(1/n) * ONE by its series
    total, term, k, n2 = 0, ONE // n, 1, n * n
    while term:
        total += term // k if (k // 2) % 2 == 0 else -(term // k)
        term //= n2
        k += 2
    return total


PI = 16 * atan_inv(5) - 4 * atan_inv(239)  # Machin


def sin_cos(x):
    # x * ONE -> (sin, cos) * ONE by their series
    s, c, term, k = 0, 0, ONE, 0
    while term:
        if k % 2 == 0:
            c += term if (k // 2) % 2 == 0 else -term
        else:
            s += term if (k // 2) % 2 == 0 else -term
        k += 1
        term = term * x // ONE // k
    return s, c


def round_bits(v, bits):
    """v (a fixed-point integer, v > 0) rounded to `bits` significant bits, to nearest."""
    if v == 0:
        return 0
    shift = v.bit_length() - bits
    if shift <= 0:
        return v
    q, r = divmod(v, 1 << shift)
    if 2 * r > (1 << shift) or (2 * r == (1 << shift) and q & 1):
        q += 1
    return q << shift


def literal(v):
    """A fixed-point integer as an exact hexadecimal long double literal (64-bit significand)."""
    if v == 0:
        return "0.0L"
    sign = "-" if v < 0 else ""
    v = abs(v)
    shift = v.bit_length() - 64
    assert v % (1 << max(shift, 0)) == 0, "more than 64 bits"
    m = v >> shift if shift >= 0 else v << -shift
    return f"{sign}0x{m:016X}p{shift - PREC}L"


def split(v, head_bits):
    """v = head (head_bits) + tail (64 bits, rounded); signs kept."""
    sign = -1 if v < 0 else 1
    head = sign * round_bits(abs(v), head_bits)
    rest = v - head
    tail = (-1 if rest < 0 else 1) * round_bits(abs(rest), 64)
    return head, tail


half_pi = PI // 2
p1 = round_bits(half_pi, 40)
p2 = (-1 if half_pi - p1 < 0 else 1) * round_bits(abs(half_pi - p1), 40)
p3 = (-1 if half_pi - p1 - p2 < 0 else 1) * round_bits(abs(half_pi - p1 - p2), 64)
print(f"constexpr Ext HalfPi1 = {literal(p1)};")
print(f"constexpr Ext HalfPi2 = {literal(p2)};")
print(f"constexpr Ext HalfPi3 = {literal(p3)};")
print(f"constexpr Ext TwoOverPi = {literal(round_bits(2 * ONE * ONE // PI, 64))};")
print("constexpr TTableEntry Table[] = {")
for j in range(52):
    s, c = sin_cos(j * ONE // 64)
    s1, s2 = split(s, 31)
    c1, c2 = split(c, 31)
    print(f"    {{{literal(s1)}, {literal(s2)}, {literal(c1)}, {literal(c2)}}},")
print("};")
