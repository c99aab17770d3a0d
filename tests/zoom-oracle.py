#!/usr/bin/env python3
# The zoom's frames worked out apart from the program: every operation of the
# written formula done exactly in rationals and rounded once to the 64-bit
# significand of the x87 format, and each frame checked against the exact
# zoom: its scale against sA (sB/sA)^(k/n) to 60 digits, its centre against
# the centre that keeps the exact fixed point on its pixel at that scale.
# Prints the rows that test_zoompath pins.
from decimal import Decimal, getcontext
from fractions import Fraction as F
import math

getcontext().prec = 60


def R(x, bits=64):
    """x rounded to nearest, halves to even, to `bits` significant bits."""
    x = F(x)
    if x == 0:
        return F(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if F(2) ** e > x:
        e -= 1
    scaled = x / F(2) ** (e - bits + 1)  # in [2^(bits-1), 2^bits)
    q, r = divmod(scaled.numerator, scaled.denominator)
    twice = 2 * r
    if twice > scaled.denominator or (twice == scaled.denominator and q % 2):
        q += 1
    return sign * F(q) * F(2) ** (e - bits + 1)


def add(a, b): return R(F(a) + F(b))
def sub(a, b): return R(F(a) - F(b))
def mul(a, b): return R(F(a) * F(b))
def div(a, b): return R(F(a) / F(b))


LN2 = R(F(Decimal(2).ln()))
LN2_HI = R(F(Decimal(2).ln()), 48)
LN2_LO = R(F(Decimal(2).ln()) - LN2_HI)


def frexp(x):
    e = 0
    m = x
    while m >= 1:
        m /= 2
        e += 1
    while m < F(1, 2):
        m *= 2
        e -= 1
    return m, e


def ln(x):
    m, e = frexp(x)
    if m < F(3, 4):
        m, e = m * 2, e - 1
    z = div(sub(m, 1), add(m, 1))
    w = mul(z, z)
    s = div(1, 33)
    for j in range(15, -1, -1):
        s = add(mul(s, w), div(1, 2 * j + 1))
    return add(mul(F(e), LN2), mul(z, s) * 2)


def exp(t):
    j = math.floor(add(div(t, LN2), F(1, 2)))
    f = sub(sub(t, mul(F(j), LN2_HI)), mul(F(j), LN2_LO))
    e = F(1)
    for i in range(17, 0, -1):
        e = add(1, div(mul(f, e), i))
    return e * F(2) ** j


def frame(a, b, n, k):
    """(re, im, scale) of frame k of n + 1, by the written formula."""
    if k == 0:
        return a
    if k == n:
        return b
    if a[2] == b[2]:
        return (add(a[0], div(mul(sub(b[0], a[0]), k), n)),
                add(a[1], div(mul(sub(b[1], a[1]), k), n)), a[2])
    L = ln(div(b[2], a[2]))
    t = div(mul(F(k), L), n)
    s = mul(a[2], exp(t))

    def centre(ca, cb):
        u = mul(mul(sub(cb, ca), a[2]), div(b[2], sub(b[2], a[2])))
        p = add(cb, div(u, b[2]))
        return sub(p, div(u, s))
    return (centre(a[0], b[0]), centre(a[1], b[1]), s)


def check(a, b, n, k, v):
    """The frame against the exact zoom."""
    re, im, s = v
    if a[2] != b[2]:
        exact = Decimal(a[2].numerator) / a[2].denominator * (
            (Decimal(b[2].numerator) / b[2].denominator) /
            (Decimal(a[2].numerator) / a[2].denominator)) ** (Decimal(k) / n)
        # t = kL/n, up to 44, carries half its last place: 2^-59 of the scale.
        assert abs(F(exact) / s - 1) < F(1, 2 ** 58), (k, float(F(exact) / s - 1))
        for ca, cb, c in ((a[0], b[0], re), (a[1], b[1], im)):
            p = (ca * a[2] - cb * b[2]) / (a[2] - b[2])  # on the same pixel in a and b
            # p lies (p - ca) sA pixels from the middle of a: so it must here,
            # within a few last places of the centre.
            drift = abs((p - c) * s - (p - ca) * a[2])
            assert drift < (abs(c) + abs(p)) * s / 2 ** 61 + F(1, 10 ** 9), (k, float(drift))
    else:
        for ca, cb, c in ((a[0], b[0], re), (a[1], b[1], im)):
            assert abs(c - (ca + (cb - ca) * F(k, n))) * s < F(1, 10 ** 9)


def hexf(x):
    if x == 0:
        return "0.0L"
    sign = "-" if x < 0 else ""
    x = abs(x)
    e = 0
    while x.denominator != 1 or x.numerator.bit_length() < 64:
        x *= 2
        e -= 1
    while x.numerator.bit_length() > 64:
        assert x.numerator % 2 == 0
        x /= 2
        e += 1
    return "%s0x%xp%dL" % (sign, x.numerator, e)


def ext(decimal_text):
    return R(F(Decimal(decimal_text)))


# (name, a, b, frames, frames to print); imaginary parts grow downwards.
ZOOMS = [
    ("initial to spiral", (ext("-0.5"), F(0), ext("100")),
     (ext("-0.743643887037151"), ext("-0.131825904205330"), ext("1e12")), 600,
     [1, 2, 150, 299, 300, 597, 598]),
    ("out to the initial view", (ext("0.25"), ext("-0.5"), ext("3e5")),
     (ext("-0.5"), F(0), ext("100")), 7, range(1, 6)),
    ("a pan", (ext("-0.5"), F(0), ext("100")), (ext("-0.75"), ext("0.3"), ext("100")), 7,
     range(1, 6)),
    ("a small step", (ext("-0.5"), F(0), ext("100")), (ext("-0.6"), ext("0.05"), ext("150")), 4,
     range(1, 3)),
    ("deep to deeper", (ext("-0.743643887037151"), ext("-0.131825904205330"), ext("1e12")),
     (ext("-0.74364388703715"), ext("-0.13182590420533"), ext("1e17")), 100, [1, 50, 98]),
]

if __name__ == "__main__":
    for name, a, b, frames, shown in ZOOMS:
        n = frames - 1
        for k in range(frames):
            check(a, b, n, k, frame(a, b, n, k))
        for k in shown:
            v = frame(a, b, n, k)
            print('    Row("%s", {%s, %s, %s}, {%s, %s, %s}, %d, %d, {%s, %s, %s});' %
                  ((name,) + tuple(hexf(x) for x in a) + tuple(hexf(x) for x in b) +
                   (frames, k) + tuple(hexf(x) for x in v)))
