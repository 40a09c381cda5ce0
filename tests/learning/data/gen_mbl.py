#!/usr/bin/env python3
"""Writes mbl_ref.txt, the reference numbers of the memory-based learner's estimates on the wine
sample: predictors Alcohol, Malic acid, Flavanoids, Color intensity (columns 1, 2, 7, 10), the
numeric response Proline (13) and the class response Cultivar (14).
- average: sklearn's KNeighborsRegressor (leave-one-out by k + 1 neighbours without the object)
- majority vote: sklearn's KNeighborsClassifier; where the vote is tied the nearest-first rule
  decides (the tied objects are listed, the test checks them by that rule)
- Gaussian weights and local regression: numpy on the same neighbour sets
- contingency table of the class column over k neighbours (resubstitution lists without the
  object), sklearn's adjusted Rand index of the neighbour pairs, Goodman-Kruskal's lambda
Standardised data use the sample deviation. Run by hand from this folder with Debian's
/usr/bin/python3; the test reads the committed file."""
import numpy as np
from sklearn.metrics import adjusted_rand_score
from sklearn.neighbors import KNeighborsClassifier, KNeighborsRegressor, NearestNeighbors

PRED = [1, 2, 7, 10]
PROLINE, CULTIVAR = 13, 14


def wine():
    rows = []
    with open("../../../resources/samples/wine.asc", encoding="cp1252") as f:
        for line in f.read().splitlines()[5:]:
            fields = line.split("\t")
            if len(fields) >= 16:
                rows.append([float(v) for v in fields[2:16]])
    return np.array(rows)


def ambiguous(X, k, loo, metric):
    """Objects whose k-th and next neighbour lie at distances closer than rounding can part."""
    nn = NearestNeighbors(n_neighbors=k + 2, algorithm="brute", metric=metric).fit(X)
    dist, idx = nn.kneighbors(X)
    out = set()
    for o in range(len(X)):
        d = [dist[o, j] for j in range(k + 2) if not (loo and idx[o, j] == o)]
        if d[k] - d[k - 1] < 1e-9 * max(1.0, d[k]):
            out.add(o + 1)
    return out


def neighbours(X, k, loo, metric):
    nn = NearestNeighbors(n_neighbors=k + 1, algorithm="brute", metric=metric).fit(X)
    dist, idx = nn.kneighbors(X)
    out_i, out_d = [], []
    for o in range(len(X)):
        keep = [j for j in range(k + 1) if not (loo and idx[o, j] == o)][:k]
        out_i.append(idx[o, keep])
        out_d.append(dist[o, keep])
    return np.array(out_i), np.array(out_d)


def fmt(v):
    return " ".join(repr(float(x)) for x in v)


def main():
    data = wine()
    out = []
    for scaled in (False, True):
        X = data[:, [c - 1 for c in PRED]]
        if scaled:
            X = (X - X.mean(axis=0)) / X.std(axis=0, ddof=1)
        for metric in ("euclidean", "manhattan"):
            for loo in (True, False):
                tag = "%s_%s_%s" % ("std" if scaled else "raw", metric[:3], "loo" if loo else "res")
                k = 5
                y = data[:, PROLINE - 1]
                idx, dist = neighbours(X, k, loo, metric)
                reg = KNeighborsRegressor(n_neighbors=k + loo, algorithm="brute", metric=metric)
                reg.fit(X, y)
                if loo:
                    # sklearn's k + 1 neighbours include the object itself: take it out.
                    est = (reg.predict(X) * (k + 1) - y) / k
                else:
                    est = reg.predict(X)
                amb = ambiguous(X, k, loo, metric) | ambiguous(X, 12, loo, metric)
                ok = [o for o in range(len(X)) if o + 1 not in amb]
                assert np.allclose(est[ok], y[idx].mean(axis=1)[ok])
                out.append(("avg_" + tag, y[idx].mean(axis=1)))
                out.append(("ambiguous_" + tag, sorted(amb)))
                # Gaussian weights: sigma is the spread of the distances to all other objects.
                full = NearestNeighbors(n_neighbors=len(X), algorithm="brute", metric=metric).fit(X)
                alld, alli = full.kneighbors(X)
                sig = []
                for o in range(len(X)):
                    d = alld[o][alli[o] != o] if loo else alld[o]
                    sig.append(d.std(ddof=1))
                sig = np.array(sig)
                w = np.exp(-(dist / sig[:, None]) ** 2)
                out.append(("wgt_" + tag, (w * y[idx]).sum(axis=1) / w.sum(axis=1)))
                # Majority vote on the cultivar.
                cls = data[:, CULTIVAR - 1]
                clf = KNeighborsClassifier(n_neighbors=k, algorithm="brute", metric=metric)
                nb = cls[idx]
                vote, tied = [], []
                for o in range(len(X)):
                    vals, counts = np.unique(nb[o], return_counts=True)
                    if (counts == counts.max()).sum() > 1:
                        tied.append(o + 1)
                        best = max(counts)
                        vote.append(next(v for v in nb[o] if (nb[o] == v).sum() == best))
                    else:
                        vote.append(vals[counts.argmax()])
                if not loo:
                    clf.fit(X, cls)
                    skl = clf.predict(X)
                    for o in range(len(X)):
                        if o + 1 not in tied and o + 1 not in amb:
                            assert skl[o] == vote[o]
                out.append(("vote_" + tag, vote))
                out.append(("votetied_" + tag, tied))
                # Local regression over 12 neighbours with a constant.
                kr = 12
                idr, _ = neighbours(X, kr, loo, metric)
                raw = data[:, [c - 1 for c in PRED]]
                lr = []
                for o in range(len(X)):
                    A = np.column_stack([raw[idr[o]], np.ones(kr)])
                    coef, *_ = np.linalg.lstsq(A, y[idr[o]], rcond=None)
                    lr.append(np.append(raw[o], 1.0) @ coef)
                out.append(("reg_" + tag, lr))
                if loo or metric != "euclidean":
                    continue
                # Contingency table of the cultivar over 5 neighbours without the object.
                assert not ambiguous(X, k, True, metric)
                idc, _ = neighbours(X, k, True, metric)
                a = np.repeat(cls, k).astype(int)
                b = cls[idc].reshape(-1).astype(int)
                tab = np.zeros((3, 3), dtype=int)
                for u, v in zip(a, b):
                    tab[u - 1, v - 1] += 1
                out.append(("conttab_" + tag, tab.reshape(-1)))
                out.append(("ari_" + tag, [adjusted_rand_score(a, b)]))
                n = tab.sum()
                rows_max = tab.max(axis=1).sum()
                cols_max = tab.max(axis=0).sum()
                # lambda of the rows predicts the column from the row, that of the columns the
                # row from the column.
                lam_r = (rows_max - tab.sum(axis=0).max()) / (n - tab.sum(axis=0).max())
                lam_c = (cols_max - tab.sum(axis=1).max()) / (n - tab.sum(axis=1).max())
                out.append(("lambda_" + tag, [lam_r, lam_c]))
    with open("mbl_ref.txt", "w") as f:
        for name, v in out:
            f.write(name + " " + fmt(v) + "\n")


main()
