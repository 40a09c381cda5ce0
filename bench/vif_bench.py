#!/usr/bin/python3
# Times statsmodels' variance_inflation_factor loop (with a constant column) on the data of
# vif_bench.cpp and runs our benchmark of the same size, printing both.
# Usage: bench/vif_bench.py [build folder]  (needs python3-statsmodels)
import subprocess
import sys

import statsmodels
import statsmodels.api as sm
from statsmodels.stats.outliers_influence import variance_inflation_factor

from boxplot_bench import data
from statistics_bench import best_of


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("statsmodels %s" % statsmodels.__version__)
    X = sm.add_constant(data(100000, 50))

    def vifs():
        return [variance_inflation_factor(X, i) for i in range(1, X.shape[1])]

    print("statsmodels variance_inflation_factor 100000 x 50: %8.2f ms" % best_of(vifs, 1))
    sys.stdout.flush()
    subprocess.run([build + "/bench/varelo_bench",
                    "--benchmark_filter=VarianceInflationFactors"], check=True)


if __name__ == "__main__":
    main()
