#!/usr/bin/python3
# Writes the checksum fixtures: binary files whose lengths sit on the SHA-1 padding and the
# read-block boundaries, their sha1sum output, their CRC-32 from zlib, and SHA-1 digests of
# texts taken as UTF-16LE. Run by hand from this folder; the tests read only the output.
import hashlib
import random
import subprocess
import zlib

SIZES = [0, 1, 55, 56, 63, 64, 65, 119, 120, 1023, 1024, 1025, 4095, 4096, 4097, 10000]
rng = random.Random(20261215)
names = []
for n in SIZES:
    name = f"bytes_{n}.bin"
    with open(name, "wb") as f:
        f.write(rng.randbytes(n))
    names.append(name)

with open("sha1sums.txt", "w") as f:
    f.write(subprocess.run(["sha1sum", *names], capture_output=True, text=True, check=True).stdout)

with open("crc32.txt", "w") as f:
    for name in names:
        with open(name, "rb") as b:
            f.write(f"{zlib.crc32(b.read()):08X}  {name}\n")

TEXTS = ["", "abc", "123456789", "Größe 5 €", "clef \U0001D11E", "x" * 28, "y" * 32, "z" * 500]
with open("sha1_texts.txt", "w", encoding="utf-8") as f:
    for t in TEXTS:
        f.write(f"{hashlib.sha1(t.encode('utf-16-le')).hexdigest().upper()}\t{t}\n")
