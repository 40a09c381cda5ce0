# Runs benchmarks of varelo_bench and gives their results by name, each with its real time in ms
# (of repeated runs, the fastest).
import json
import os
import subprocess


def run_benchmarks(build, pattern, show=False, extra=()):
    """show: print Google Benchmark's own table as well (the JSON goes to a file then)."""
    args = [build + "/bench/varelo_bench", "--benchmark_filter=" + pattern, *extra]
    if show:
        import tempfile
        with tempfile.NamedTemporaryFile(suffix=".json") as out:
            subprocess.run(args + ["--benchmark_out=" + out.name,
                                   "--benchmark_out_format=json"], check=True)
            runs = json.load(open(out.name))["benchmarks"]
    else:
        out = subprocess.run(args + ["--benchmark_format=json"], check=True,
                             capture_output=True, text=True)
        runs = json.loads(out.stdout)["benchmarks"]
    results = {}
    for b in runs:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        run = dict(b, ms=b["real_time"] * scale)
        if b["name"] not in results or run["ms"] < results[b["name"]]["ms"]:
            results[b["name"]] = run
    return results


def bench_dir():
    """The folder of the generated bench files: VARELO_BENCH_DIR, or a folder of this run's own,
    removed at its end, which the benchmark programs it starts take over through the variable."""
    folder = os.environ.get("VARELO_BENCH_DIR")
    if not folder:
        import atexit
        import shutil
        import tempfile
        folder = tempfile.mkdtemp(prefix="varelo_bench-")
        atexit.register(shutil.rmtree, folder, True)
        os.environ["VARELO_BENCH_DIR"] = folder
    os.makedirs(folder, exist_ok=True)
    return folder


def side_by_side(rounds, measure):
    """Runs measure() rounds times, each giving (label, ours ms, peer ms) pairs, and prints each
    round's ratios ours / peer and their median per pair."""
    import statistics
    results = {}
    for n in range(rounds):
        for label, ours, peer in measure():
            results.setdefault(label, []).append((ours, peer))
            print("round %d  %-34s ours %9.1f ms, peer %9.1f ms: %.2fx"
                  % (n + 1, label, ours, peer, ours / peer), flush=True)
    print("cores %d, load %s" % (len(os.sched_getaffinity(0)), os.getloadavg()))
    for label, runs in results.items():
        ratios = [o / p for o, p in runs]
        print("%-34s %s  median %.2fx (target 1.0x)"
              % (label, " ".join("%.2f" % r for r in ratios), statistics.median(ratios)))
