#!/usr/bin/python3
# Writes the codec and combination fixtures: binary inputs (some with runs of zero bytes), their
# `base64 -w 60` output, Python's base64.a85encode output for the inputs whose length is
# divisible by 4, and itertools.combinations listings. Run by hand from this folder; the tests
# read only the output.
import base64
import itertools
import random
import subprocess

SIZES = [1, 2, 3, 4, 5, 8, 44, 45, 46, 47, 48, 90, 91, 96, 1000, 1001]
rng = random.Random(20261215)
for n in SIZES:
    data = bytearray(rng.randbytes(n))
    if n >= 44:
        data[8:16] = bytes(8)  # two whole zero groups
        data[21:23] = bytes(2)  # zeros that do not fill a group
    name = f"codec_{n}.bin"
    with open(name, "wb") as f:
        f.write(data)
    with open(f"codec_{n}.b64", "wb") as f:
        f.write(subprocess.run(["base64", "-w", "60", name], capture_output=True, check=True).stdout)
    if n % 4 == 0:
        with open(f"codec_{n}.a85", "wb") as f:
            f.write(base64.a85encode(bytes(data)))

CASES = [(4, 2), (5, 3), (6, 1), (6, 6), (7, 4), (10, 5)]
with open("combinations.txt", "w") as f:
    for n, k in CASES:
        f.write(f"# {n} {k}\n")
        for c in itertools.combinations(range(1, n + 1), k):
            f.write(" ".join(map(str, c)) + "\n")
