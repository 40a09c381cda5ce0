#!/usr/bin/python3
# The best thresholds of a two-class least-squares discriminant on breast_cancer (rf_breast_cancer
# .csv: sklearn's data, target 1 benign): the estimates of LinearRegression on the 30 features and
# a brute-force scan of every cut between two distinct estimates (and beyond both ends), each
# cut's threshold the midpoint of its gap; for each criterion the first best cut from below,
# a run of equally good neighbouring cuts taking the mean of its first and last threshold.
# sklearn's accuracy_score and matthews_corrcoef at the threshold. The table of
# CFEvaluator.ThresholdsAreTheBestOfEveryCut. Run by hand: /usr/bin/python3 gen_thresholds.py
import numpy as np
from sklearn.linear_model import LinearRegression
from sklearn.metrics import accuracy_score, matthews_corrcoef

data = np.loadtxt("rf_breast_cancer.csv", delimiter=",", skiprows=1)
X, y = data[:, :30], data[:, 30]
est = LinearRegression().fit(X, y).predict(X)
u = np.unique(est)
gap = (u[-1] - u[0]) * 0.05
cuts = np.concatenate([[u[0] - gap], (u[:-1] + u[1:]) / 2, [u[-1] + gap]])


def criteria(t):
    pred = est >= t
    tp = np.sum(pred & (y == 1)); fp = np.sum(pred & (y == 0))
    fn = np.sum(~pred & (y == 1)); tn = np.sum(~pred & (y == 0))
    return (matthews_corrcoef(y, pred) if 0 < tp + fp < len(y) else 0.0,
            (tp + tn) / len(y), tp / (tp + fn) + tn / (tn + fp) - 1)


values = np.array([criteria(t) for t in cuts])
for j, name in enumerate(("mcc", "accuracy", "informedness")):
    best = values[:, j].max()
    first = int(np.argmax(values[:, j] == best))
    last = first
    while last + 1 < len(cuts) and values[last + 1, j] == best:
        last += 1
    t = (cuts[first] + cuts[last]) / 2
    pred = est >= t
    print(f"{name}: threshold={t!r} best={best!r} accuracy={accuracy_score(y, pred)!r} "
          f"mcc={matthews_corrcoef(y, pred)!r}")
