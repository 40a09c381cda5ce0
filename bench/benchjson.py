# Runs benchmarks of varelo_bench and gives their real times in ms by name.
import json
import subprocess


def run_benchmarks(build, pattern):
    out = subprocess.run([build + "/bench/varelo_bench", "--benchmark_filter=" + pattern,
                          "--benchmark_format=json"], check=True, capture_output=True, text=True)
    results = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        results[b["name"]] = dict(b, ms=b["real_time"] * scale)
    return results
