#!/usr/bin/python3
# Runs the long-use memory benchmarks of loadmemory_bench.cpp, each in a process of its own from a
# fresh start, and prints the resident memory against its bounds: after the tenth load of the same
# 10^6 x 20 ASC file within 10 % of the second load's, each "initialize" giving back at least the
# data's doubles (160 MB), the end within 32 MB of where the program was before the first load.
# Usage: bench/loadmemory_bench.py [build folder]
import sys

from benchjson import run_benchmarks


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    for label, bench in [("command scripts handed over", "BM_LongUseScriptLoads"),
                         ("File, Load, ASC", "BM_LongUseMenuLoads")]:
        b = next(iter(run_benchmarks(build, bench).values()))
        growth = b["load10_MB"] / b["load2_MB"] - 1
        back = b["end_MB"] - b["before_MB"]
        print("%s: before %.0f MB, loads 1, 2 and 10: %.0f, %.0f, %.0f MB (%+.1f %% from the "
              "second, bound 10 %%); least drop at initialize %.0f MB (bound %.0f); end %.0f MB, "
              "%+.0f MB from the start (bound 32)"
              % (label, b["before_MB"], b["load1_MB"], b["load2_MB"], b["load10_MB"],
                 100 * growth, b["least_drop_MB"], b["doubles_MB"], b["end_MB"], back))


if __name__ == "__main__":
    main()
