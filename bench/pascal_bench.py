#!/usr/bin/python3
"""Runs the VrloPascal benchmark programs and the same programs in CPython, prints the best of
five runs of each.

Usage: bench/pascal_bench.py [build folder]   (default: build)
"""
import json
import subprocess
import sys
import timeit
from pathlib import Path


def int_loop():
    s = 0
    for i in range(1, 10_000_001):
        s = s + i % 7


def real_loop():
    x = 0.0
    for i in range(1, 10_000_001):
        x = x + i * 0.5


def next_value(a):
    return a + 1


def calls():
    s = 0
    for _ in range(1, 1_000_001):
        s = next_value(s)


def string_build():
    s = ''
    for _ in range(1, 1_000_001):
        s = s + 'x'


PROGRAMS = {'PascalIntLoop': int_loop, 'PascalRealLoop': real_loop,
            'PascalCalls': calls, 'PascalStringBuild': string_build}


def main():
    build = Path(sys.argv[1] if len(sys.argv) > 1 else 'build')
    out = subprocess.run([str(build / 'bench' / 'varelo_bench'), '--benchmark_filter=^Pascal',
                          '--benchmark_repetitions=5', '--benchmark_format=json'],
                         check=True, capture_output=True, text=True)
    engine = {}
    for b in json.loads(out.stdout)['benchmarks']:
        if b.get('run_type') == 'iteration':
            name = b['run_name']
            engine[name] = min(engine.get(name, float('inf')), b['real_time'])
    print(f'{"program":20} {"VrloPascal ms":>14} {"CPython ms":>11}')
    for name, func in PROGRAMS.items():
        py = min(timeit.repeat(func, number=1, repeat=5)) * 1000
        print(f'{name:20} {engine.get(name, float("nan")):14.1f} {py:11.1f}')


if __name__ == '__main__':
    main()
