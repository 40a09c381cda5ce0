#!/usr/bin/env python3
"""Writes the random forest reference fixtures rf_<name>.csv: the data set (breast_cancer and
diabetes as python3-sklearn ships them, and the wine sample with the target cultivar 1 against
the others) and the mean and standard deviation over ten seeds of the out-of-bag error of
sklearn's 100-tree forests with max_features = 0.5 and max_samples = 0.5: the share of wrongly
classified samples for a classifier, the root mean square error for a regressor.
Run by hand from this folder with Debian's /usr/bin/python3; the test reads the committed files."""
import numpy as np
from sklearn.datasets import load_breast_cancer, load_diabetes
from sklearn.ensemble import RandomForestClassifier, RandomForestRegressor


def wine():
    rows = []
    with open("../../../resources/samples/wine.asc", encoding="cp1252") as f:
        lines = f.read().splitlines()[5:]
    for line in lines:
        fields = line.split("\t")
        if len(fields) >= 16:
            rows.append([float(v) for v in fields[2:16]])
    a = np.array(rows)
    return a[:, :13], (a[:, 13] == 1).astype(float)


def oob_error(classifier, x, y, seed):
    common = dict(n_estimators=100, max_features=0.5, max_samples=0.5, oob_score=True,
                  bootstrap=True, random_state=seed, n_jobs=1)
    if classifier:
        m = RandomForestClassifier(**common).fit(x, y)
        return 1.0 - m.oob_score_
    m = RandomForestRegressor(**common).fit(x, y)
    return float(np.sqrt(np.mean((m.oob_prediction_ - y) ** 2)))


def write(name, classifier, x, y):
    errors = [oob_error(classifier, x, y, seed) for seed in range(10)]
    with open("rf_%s.csv" % name, "w") as f:
        f.write("%s %d %d %.10g %.10g\n" % ("classifier" if classifier else "regression",
                                          x.shape[0], x.shape[1], np.mean(errors),
                                          np.std(errors, ddof=1)))
        for xi, yi in zip(x, y):
            f.write(",".join("%.10g" % v for v in list(xi) + [yi]) + "\n")


bc = load_breast_cancer()
write("breast_cancer", True, bc.data, bc.target.astype(float))
db = load_diabetes()
write("diabetes", False, db.data, db.target.astype(float))
wx, wy = wine()
write("wine", True, wx, wy)
