# How cost grows with size: the exponent e of time ~ size^e fitted to runs at several sizes, ours
# beside the peer's, and our benchmark times read from Google Benchmark's JSON output.
import json
import math
import subprocess


def exponent(sizes, times):
    """The least-squares slope of log(time) against log(size)."""
    xs = [math.log(s) for s in sizes]
    ys = [math.log(t) for t in times]
    mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
    return (sum((x - mx) * (y - my) for x, y in zip(xs, ys)) /
            sum((x - mx) ** 2 for x in xs))


def print_growth(what, sizes, ours, peer, peer_name):
    """One line: both exponents and whether ours stays within the peer's + 0.1."""
    e_ours, e_peer = exponent(sizes, ours), exponent(sizes, peer)
    verdict = "ok" if e_ours <= e_peer + 0.1 else "GROWS FASTER"
    print("growth %-30s sizes %s: ours n^%.2f, %s n^%.2f (%s)" %
          (what, ",".join(str(s) for s in sizes), e_ours, peer_name, e_peer, verdict))


def run_benchmarks(binary, pattern, json_path):
    """Runs our benchmarks matching pattern, printing their table as usual; gives each run's
    real time in ms by name."""
    subprocess.run([binary, "--benchmark_filter=" + pattern, "--benchmark_out=" + json_path,
                    "--benchmark_out_format=json"], check=True)
    with open(json_path) as f:
        runs = json.load(f)["benchmarks"]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}
    return {r["name"]: r["real_time"] * scale[r["time_unit"]] for r in runs}
