#!/usr/bin/python3
# Prints the Wilcoxon signed-rank critical values of statistics/ranktests.cpp: for n = 8..100
# pairs and the two-sided levels 0.10, 0.05, 0.02, 0.01, 0.001 the largest T with
# P(W+ <= T) <= level/2 (0 where no T qualifies), W+ the signed-rank statistic under the null
# hypothesis. The distribution is enumerated exactly with integer counts (the recursion R's
# csignrank uses, so T + 1 is R's qsignrank(level/2, n) wherever P(W+ <= T + 1) > level/2); the
# rows listed in the published tables (n = 8..12, 15, 20, 30, 50, 100) are checked.
# Run by hand: /usr/bin/python3 gen_wilcoxon.py
LEVELS = [0.10, 0.05, 0.02, 0.01, 0.001]
PUBLISHED = {
    8: [5, 3, 1, 0, 0], 9: [8, 5, 3, 1, 0], 10: [10, 8, 5, 3, 0], 11: [13, 10, 7, 5, 0],
    12: [17, 13, 9, 7, 1], 15: [30, 25, 19, 15, 6], 20: [60, 52, 43, 37, 21],
    30: [151, 137, 120, 109, 78], 50: [466, 434, 397, 373, 304],
    100: [2045, 1955, 1850, 1779, 1578],
}
from fractions import Fraction


def counts(n):
    c = [1]
    for k in range(1, n + 1):
        nxt = c + [0] * k
        for w in range(len(c)):
            nxt[w + k] += c[w]
        c = nxt
    return c


def main():
    rows = []
    for n in range(8, 101):
        c = counts(n)
        total = 2 ** n
        row = []
        for level in LEVELS:
            limit = Fraction(level).limit_denominator(100000) / 2
            cum, t = 0, -1
            for w, f in enumerate(c):
                cum += f
                if Fraction(cum, total) > limit:
                    break
                t = w
            row.append(max(t, 0))
        if n in PUBLISHED:
            assert row == PUBLISHED[n], (n, row)
        rows.append(row)
    for i in range(0, len(rows), 4):
        print("    " + " ".join("{%s}," % ", ".join(str(v) for v in r) for r in rows[i:i + 4]))


if __name__ == "__main__":
    main()
