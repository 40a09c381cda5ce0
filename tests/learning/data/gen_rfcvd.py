#!/usr/bin/python3
"""Writes rfcvd_ref.txt: scikit-learn's breast-cancer data (569 objects, 30 features, target 1
benign, 0 malignant) and the band of scikit-learn's cross-validated estimates on it, for the
random forest's cross validation to fall into.

The forest of scikit-learn that grows like ours: 25 fully grown Gini trees, each on half of the
training objects drawn without replacement, half of the features as split candidates
(BaggingClassifier over DecisionTreeClassifier, bootstrap off); its estimate is the share of
trees voting for class 1. The test sets are ours: a random permutation cut into sets of 57
objects, the last set taking the rest. cross_val_predict gives every object's estimate from the
forest trained without its test set; per seed (1 .. 10) the RMS error of those estimates, the
true positive rate (class 1 estimated above 0.5), the false positive rate (class 0 estimated at
0.5 or above; an odd number of trees never gives 0.5) and the Matthews correlation. Each band
line holds the smallest and the largest of the ten seeds, the run lines every seed's value.
Run by hand from this folder with Debian's /usr/bin/python3; the test reads the committed file."""
import numpy as np
from sklearn.datasets import load_breast_cancer
from sklearn.ensemble import BaggingClassifier
from sklearn.model_selection import cross_val_predict
from sklearn.tree import DecisionTreeClassifier

TREES, R, TEST_SIZE, SEEDS = 25, 0.5, 57, range(1, 11)

X, y = load_breast_cancer(return_X_y=True)
n = len(y)


def test_sets(rng):
    perm = rng.permutation(n)
    sets = [perm[i:i + TEST_SIZE] for i in range(0, n, TEST_SIZE)]
    return [(np.setdiff1d(np.arange(n), s), s) for s in sets]


def measures(seed):
    rng = np.random.default_rng(seed)
    forest = BaggingClassifier(
        estimator=DecisionTreeClassifier(max_features=0.5, random_state=seed),
        n_estimators=TREES, max_samples=R, bootstrap=False, random_state=seed)
    p = cross_val_predict(forest, X, y, cv=test_sets(rng), method="predict_proba")[:, 1]
    pos = y == 1
    tp = np.sum(pos & (p > 0.5))
    fn = np.sum(pos & (p <= 0.5))
    fp = np.sum(~pos & (p >= 0.5))
    tn = np.sum(~pos & (p < 0.5))
    mcc = (tp * tn - fp * fn) / np.sqrt(float((tp + fp) * (tp + fn) * (tn + fp) * (tn + fn)))
    return [np.sqrt(np.mean((p - y) ** 2)), tp / (tp + fn), fp / (fp + tn), mcc]


runs = np.array([measures(s) for s in SEEDS])
with open("rfcvd_ref.txt", "w") as f:
    f.write("settings %d %r %d\n" % (TREES, R, TEST_SIZE))
    for c in range(X.shape[1]):
        f.write("x%02d " % (c + 1) + " ".join(repr(float(v)) for v in X[:, c]) + "\n")
    f.write("y " + " ".join(str(int(v)) for v in y) + "\n")
    for i, name in enumerate(["rms", "tprate", "fprate", "mcc"]):
        f.write("%s_runs " % name + " ".join(repr(float(v)) for v in runs[:, i]) + "\n")
        f.write("%s_band %r %r\n" % (name, float(runs[:, i].min()), float(runs[:, i].max())))
