#!/usr/bin/python3
"""Reference table for strff, FormatFloatWDSigned and FormatFloatSig (strff_cases.txt).

Built from the rules alone with Python's decimal module: the exact binary value is taken to 18
significant digits (correctly rounded), then rounded half away from zero (ROUND_HALF_UP) to the
digits the layout shows.  Run by hand:  /usr/bin/python3 gen_strff.py > strff_cases.txt
Each line: routine, the value (Python repr), two integer arguments, the text between [ ];
fields are separated by tabs.
"""
import math
import random
import struct
from decimal import Decimal, Context, ROUND_HALF_UP, ROUND_HALF_EVEN

MAX_WIDTH = 255
MAX_DECIMALS = 216
WIDE = Context(prec=1000, rounding=ROUND_HALF_UP, Emin=-9999, Emax=9999)


def expansion(a):
    """The exact magnitude a (> 0) correctly rounded to 18 significant digits."""
    return Context(prec=18, rounding=ROUND_HALF_EVEN, Emin=-9999, Emax=9999).plus(Decimal(a))


def special(r, w):
    t = 'Nan' if math.isnan(r) else ('+Inf' if r > 0 else '-Inf')
    return t.rjust(min(w, MAX_WIDTH))


def scientific(r, w):
    w = max(min(w, MAX_WIDTH), 10)
    decimals = min(w - 9, 17)
    a = abs(r)
    if a == 0:
        mant, exp = '0.' + '0' * decimals, 0
    else:
        rounded = Context(prec=decimals + 1, rounding=ROUND_HALF_UP).plus(expansion(a))
        exp = rounded.adjusted()
        mant = format(WIDE.quantize(rounded.scaleb(-exp), Decimal(1).scaleb(-decimals)), 'f')
    text = ('-' if r < 0 else ' ') + mant + 'E' + ('-' if exp < 0 else '+') + '%04d' % abs(exp)
    return text.rjust(w)


def fixed(r, w, d):
    a = abs(r)
    q = Decimal(0) if a == 0 else expansion(a)
    q = WIDE.quantize(q, Decimal(1).scaleb(-d))
    return (('-' if r < 0 else '') + format(q, 'f')).rjust(w)


def plain(r, w, d):
    if not math.isfinite(r):
        return special(r, w)
    a = abs(r)
    if d < 0 or a > 2.0 ** 119 or (a != 0 and expansion(a).adjusted() <= -36):
        return scientific(r, w)
    return fixed(r, min(w, MAX_WIDTH), min(d, MAX_DECIMALS))


def strff(r, field_width, dec_p):
    w = min(abs(field_width), MAX_WIDTH)
    if dec_p == -2:
        s = plain(r, w + 2, -1)
        if math.isfinite(r):
            e = s.index('E')
            assert len(s) == e + 6
            fits = s[e + 2:e + 4] == '00'
            s = s[:e + 2] + s[e + 4:]
            if not fits:
                s = '*' * len(s)
    else:
        s = plain(r, w, dec_p)
    if field_width < 0 and math.isfinite(r):
        stripped = s.lstrip(' ')
        s = '0' * (len(s) - len(stripped)) + stripped
        if stripped.startswith('-'):
            i = len(s) - len(stripped)
            s = '-' + s[1:i] + '0' + s[i + 1:] if i > 0 else s
    return s


def signed(r, field_width, dec_p):
    s = strff(r, field_width, dec_p)
    if r < 0 or not math.isfinite(r):
        return s
    blanks = len(s) - len(s.lstrip(' '))
    if blanks:
        return s[:blanks - 1] + '+' + s[blanks:]
    if len(s) > 1 and s[0] == '0' and s[1] != '.':
        return '+' + s[1:]
    return '+' + s


def sig(r, n):
    n = max(2, min(n, 16))
    if r == 0 or math.isnan(r):
        return strff(r, 1, n - 1).strip(' ')
    d = math.log10(abs(r))
    if n - 1 > d > -1:
        return strff(r, 1, n - 1 - int(d)).strip(' ')
    return strff(r, n + 6, -2).strip(' ')


def values(rng):
    """Magnitudes across the whole range, ties, carries and the edges of the fixed form."""
    vals = [0.0, -0.0, math.inf, -math.inf, math.nan, 5e-324, 2.2250738585072014e-308,
            1.7976931348623157e308, 2.0 ** 119, math.nextafter(2.0 ** 119, math.inf),
            math.nextafter(2.0 ** 119, 0), 6e35, 9.999999999999999e35, 1e36, 1e-35, 9.99e-36,
            1.0000000000000001e-35, 1e99, 9.9996e99, 1e100, 1e-99, 1e-100, 0.5, 1.5, 2.5, 0.125,
            0.375, 2.675, 1.005, 999.9995, 99.995, 9.5, 0.05, 0.0049999, 123456789012345678.0,
            1.2345678901234567e23, 0.1, 0.2, 0.3, 1 / 3, 2 / 3, math.pi, math.e]
    for _ in range(700):  # any magnitude
        vals.append(rng.uniform(1, 10) * 10.0 ** rng.randint(-45, 45))
    for _ in range(300):  # random bit patterns, also subnormal and huge
        x = struct.unpack('<d', struct.pack('<Q', rng.getrandbits(64)))[0]
        if math.isfinite(x):
            vals.append(x)
    for _ in range(300):  # exact binary fractions: ties at the rounding digit
        vals.append(rng.randint(0, 100000) / 2.0 ** rng.randint(1, 12))
    for _ in range(200):  # short decimals, the values users type
        vals.append(rng.randint(0, 99999) / 10.0 ** rng.randint(0, 6))
    for _ in range(100):  # nines that carry into a new digit
        vals.append((10.0 ** rng.randint(1, 8) - 10.0 ** -rng.randint(1, 8)) * 10.0 ** rng.randint(-8, 8))
    return [v if rng.random() < 0.5 else -v for v in vals]


def main():
    rng = random.Random(20261215)
    lines = []
    widths = list(range(-30, 31)) + [255, 256, 300, -255, -300]
    for r in values(rng):
        for _ in range(2):
            w = rng.choice(widths)
            d = rng.choice([-2, -2, -1, -3, -7] + list(range(0, 21)) + [30, 216, 250])
            lines.append(('strff', r, w, d, strff(r, w, d)))
        w = rng.randint(0, 30)
        lines.append(('strff', r, w, -2, strff(r, w, -2)))
        w, d = rng.choice(widths), rng.choice([-2, -1] + list(range(0, 12)))
        lines.append(('FormatFloatWDSigned', r, w, d, signed(r, w, d)))
        n = rng.randint(0, 20)
        lines.append(('FormatFloatSig', r, n, 0, sig(r, n)))
    for _ in range(200):  # exact ties at the last decimal shown: odd / 2^n to n - 1 decimals
        n = rng.randint(1, 10)
        r = (rng.randint(0, 10 ** rng.randint(0, 5)) * 2 ** n + 2 * rng.randint(0, 2 ** (n - 1)) + 1) / 2.0 ** n
        r = -r if rng.random() < 0.5 else r
        w = rng.randint(-12, 12)
        lines.append(('strff', r, w, n - 1, strff(r, w, n - 1)))
        lines.append(('FormatFloatWDSigned', r, 10, n - 1, signed(r, 10, n - 1)))
    for _ in range(60):  # 19-digit values ending in 5: a tie at the 18th digit of the expansion
        r = (2 * rng.randint(8 * 10 ** 14, 45 * 10 ** 14 - 1) + 1) / 16.0
        r = -r if rng.random() < 0.5 else r
        for w, d in ((1, 3), (1, 4), (26, -1), (30, -1), (1, 0)):
            lines.append(('strff', r, w, d, strff(r, w, d)))
    for name, r, a, b, text in lines:
        print('%s\t%r\t%d\t%d\t[%s]' % (name, r, a, b, text))


if __name__ == '__main__':
    main()
