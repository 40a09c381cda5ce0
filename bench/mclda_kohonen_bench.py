#!/usr/bin/python3
# Times scikit-learn's LinearDiscriminantAnalysis(solver="eigen").fit and R's kohonen
# som(rlen = 100, mode = "online") (r-cran-kohonen; a speed peer only, its update rule differs)
# on the data of mclda_kohonen_bench.cpp and runs our benchmarks of the same sizes.
# Usage: bench/mclda_kohonen_bench.py [build folder]
import os
import subprocess
import sys
import tempfile

import numpy as np
from sklearn.discriminant_analysis import LinearDiscriminantAnalysis

from statistics_bench import best_of


def data(rows, cols):
    r = np.arange(rows, dtype=np.int64)[:, None]
    c = np.arange(cols, dtype=np.int64)[None, :]
    return (10 * np.sin(0.37 * (r * 3 + c)) + ((r * 7919 + c * 104729) % 1000) / 100 +
            (r % 10) * (c % 3))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else 'build'
    x = data(100000, 50)
    y = np.arange(100000) % 10 + 1
    t = best_of(lambda: LinearDiscriminantAnalysis(solver='eigen').fit(x, y))
    print('sklearn LDA eigen 1e5 x 50, 10 classes: %.1f ms' % t)
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, 'som.csv')
        np.savetxt(path, data(10000, 20), delimiter=',')
        script = ('library(kohonen); x <- scale(as.matrix(read.csv("%s", header = FALSE)));'
                  't <- system.time(som(x, grid = somgrid(10, 10, "rectangular"), rlen = 100,'
                  ' mode = "online")); cat(sprintf("R kohonen som 10 x 10, 1e4 x 20, 100 steps:'
                  ' %%.1f ms\\n", 1000 * t[["elapsed"]]))' % path)
        try:
            subprocess.run(['Rscript', '-e', script], check=True)
        except (OSError, subprocess.CalledProcessError) as e:
            print('R kohonen not available:', e)
    subprocess.run([os.path.join(build, 'bench', 'varelo_bench'),
                    '--benchmark_filter=BM_MultiClassLDA|BM_KohonenTraining'], check=True)


if __name__ == '__main__':
    main()
