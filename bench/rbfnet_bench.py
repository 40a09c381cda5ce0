#!/usr/bin/python3
# Times the independent path of an RBF training (scipy's centroid linkage on the joint
# standardised matrix, the design matrix, numpy's lstsq) on the data of rbfnet_bench.cpp and runs
# our benchmarks, printing both. Usage: bench/rbfnet_bench.py [build folder]
import os
import subprocess
import sys

import numpy as np
import scipy

sys.path.insert(0, os.path.join(os.path.dirname(__file__), '..', 'tests', 'learning', 'data'))
from boxplot_bench import data  # noqa: E402
from gen_rbfnet import fit  # noqa: E402
from statistics_bench import best_of  # noqa: E402


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    print("scipy %s, numpy %s" % (scipy.__version__, np.__version__))
    d = data(2000, 11)
    ms = best_of(lambda: fit(d[:, :10], d[:, 10:], 20))
    print("scipy centroid linkage + lstsq, 2000 x 10, 20 hidden: %8.2f ms" % ms)
    subprocess.run([os.path.join(build, "bench", "varelo_bench"),
                    "--benchmark_filter=BM_RbfTraining|BM_GrowStep"], check=True)


if __name__ == "__main__":
    main()
