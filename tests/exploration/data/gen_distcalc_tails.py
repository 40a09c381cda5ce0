#!/usr/bin/python3
# Far tails of the distribution calculator's probability half (scipy): the binomial n 15, k 10
# at small p, a tail near the smallest double, and the t distribution at very large df (which
# the df field allows). The table of DistCalc.FarTailsKeepTheirDigits.
# Run by hand: /usr/bin/python3 gen_distcalc_tails.py
from scipy import stats

for p in (0.05, 0.10, 0.125):
    print(f"binom n=15 k=10 p={p}: {stats.binom.sf(10, 15, p)!r}")
print(f"binom n=200 k=150 p=0.1: {stats.binom.sf(150, 200, 0.1)!r}")
print(f"binom n=15 k=5 p=0.5: {stats.binom.sf(5, 15, 0.5)!r}")
for df in (1e5, 1e7, 1e9):
    print(f"t 2 df={df:g}: {stats.t.sf(2, df)!r}")
print(f"t 40 df=3: {stats.t.sf(40, 3)!r}")
print(f"chi2 400 df=5: {stats.chi2.sf(400, 5)!r}")
print(f"f 300 df=5,5: {stats.f.sf(300, 5, 5)!r}")
print(f"norm 30: {stats.norm.sf(30)!r}")
