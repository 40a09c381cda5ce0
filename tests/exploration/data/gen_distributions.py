#!/usr/bin/python3
"""Writes bins.txt and nprob.txt, the reference numbers of the plot window's distribution
displays, from numpy and scipy. Run by hand from this folder: /usr/bin/python3 gen_distributions.py

bins.txt, one block per case:
  case <name> <bin mode 0 fixed|1 optimal|2 exact> <HistNumCh> <anchor> <width> <categorial 0|1>
  values <n> <v1> ...          (the data, also for the wine columns)
  bins <LeftHist> <BinWidth> <NumBins> <ufl 0|1> <ofl 0|1>
  counts <count of bin 0> ... <count of bin NumBins>
  percentiles <5 %> <10 %> ... <100 %>
The edges are LeftHist + k * BinWidth; the counts are numpy.histogram's over them, the values
outside clipped into the end bins. Percentiles are numpy.percentile(method='linear').

nprob.txt, one block per case:
  case <name>
  values <n> <sorted values: scipy.stats.probplot's osr>
  z <n> <norm.ppf((i - 0.5) / n), i = 1..n>
  fit <slope> <intercept> <r squared>   (scipy.stats.linregress(values, z))
"""
import numpy as np
from scipy import stats

MAX_BIN = 1001


def wine_columns():
    with open("../../../resources/samples/wine.asc") as f:
        lines = f.read().splitlines()
    rows = [l.split("\t") for l in lines[5:5 + 178]]
    return np.array([[float(x) for x in r[2:16]] for r in rows])


def bins_of(values, mode, numch, anchor, width, categorial):
    lo, hi = values.min(), values.max()
    if lo == hi:
        lo, hi = lo - 1, hi + 1
    if mode == 0:
        nb = min(max(numch, 1), MAX_BIN)
        bw = (hi - lo) / nb
        left = lo - bw / 2
    elif mode == 1 and categorial:
        nb, bw = min(round(hi - lo), 128), 1.0
        left = lo - bw / 2
    elif mode == 1:
        nb = min(round(np.sqrt(len(values))) + 1, MAX_BIN)
        bw = (hi - lo) / nb
        left = lo - bw / 2
    else:
        bw = width
        left = round((lo - anchor) / width) * width + anchor
        if left > lo:
            left -= width
        nb = min(round((hi - lo) / width) + 1, MAX_BIN)
    return left, bw, nb


def write_bins(out, name, values, mode, numch=7, anchor=0.0, width=1.0, categorial=False):
    left, bw, nb = bins_of(values, mode, numch, anchor, width, categorial)
    edges = left + np.arange(nb + 2) * bw
    ufl = int((values < edges[0]).any())
    ofl = int((values >= edges[-1]).any())
    clipped = np.clip(values, edges[0], edges[-1])
    counts, _ = np.histogram(clipped, bins=edges)
    pct = np.percentile(values, np.arange(5, 101, 5), method="linear")
    out.write(f"case {name} {mode} {numch} {anchor!r} {width!r} {int(categorial)}\n")
    out.write(f"values {len(values)} " + " ".join(repr(float(v)) for v in values) + "\n")
    out.write(f"bins {float(left)!r} {float(bw)!r} {nb} {ufl} {ofl}\n")
    out.write("counts " + " ".join(str(int(c)) for c in counts) + "\n")
    out.write("percentiles " + " ".join(repr(float(p)) for p in pct) + "\n")


def write_nprob(out, name, values):
    n = len(values)
    (osm, osr), _ = stats.probplot(values)
    z = stats.norm.ppf((np.arange(1, n + 1) - 0.5) / n)
    fit = stats.linregress(osr, z)
    out.write(f"case {name}\n")
    out.write(f"values {n} " + " ".join(repr(float(v)) for v in osr) + "\n")
    out.write(f"z {n} " + " ".join(repr(float(v)) for v in z) + "\n")
    out.write(f"fit {fit.slope!r} {fit.intercept!r} {fit.rvalue ** 2!r}\n")


def main():
    wine = wine_columns()
    rng = np.random.default_rng(20261216)
    with open("bins.txt", "w") as out:
        write_bins(out, "wine_alcohol_optimal", wine[:, 0], 1)
        write_bins(out, "wine_proline_fixed20", wine[:, 12], 0, numch=20)
        write_bins(out, "wine_magnesium_exact5", wine[:, 4], 2, anchor=0.0, width=5.0)
        write_bins(out, "wine_cultivar_categorial", wine[:, 13], 1, categorial=True)
        write_bins(out, "normal_fixed7", np.round(rng.normal(10, 2, 500), 3), 0, numch=7)
        write_bins(out, "uniform_optimal", np.round(rng.uniform(-5, 5, 1000), 4), 1)
        write_bins(out, "exponential_exact", np.round(rng.exponential(1.5, 300), 3), 2,
                   anchor=0.1, width=0.25)
        # Twice as many bins as there may be: the last bin takes the rest (OFL). Unrounded values,
    # so that none lies on an edge where the two ways of binning could round differently.
        write_bins(out, "uniform_exact_overflow", rng.uniform(0, 100, 400), 2,
                   anchor=0.0, width=0.05)
    with open("nprob.txt", "w") as out:
        write_nprob(out, "wine_alcohol", wine[:, 0])
        write_nprob(out, "normal_sample", np.round(rng.normal(-3, 0.5, 250), 4))


main()
