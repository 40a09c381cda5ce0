# Writes the .mlb fixtures with struct.pack, independent of the program's writer:
# versions 1.0, 2, 3 and 4 (one variable: 288 bytes; ten variables: 1152 bytes) and damaged files.
# Run by hand: python3 gen_mlb.py (in this folder).
import math
import struct


def d(*values):
    return struct.pack('<%dd' % len(values), *values)


def name(text, size):
    raw = text.encode('cp1252')
    return bytes([len(raw)]) + raw + bytes(size - 1 - len(raw))


def body(nvars, names, size, coeffs, stats):
    out = b''.join(name(n, size) for n in names)
    out += d(*coeffs)
    for row in stats:
        out += d(*row)
    return out


def stats_of(nvars):
    return [[i + 0.5, i + 1.5, -i, 10.0 + i] for i in range(nvars + 1)]


def write(fname, data):
    with open(fname, 'wb') as f:
        f.write(data)


# Version 4, one variable: 288 bytes.
v4 = d(4.0, 1, 0.81, 1.25, 42.5, 30, 0.0, 0.0, 1.0, 0.375, 2.0, 5.0)
v4 += body(1, ['Alcohol', 'Proline'], 56, [0.5, -3.25], stats_of(1))
write('v4_one.mlb', v4)

# Version 4, ten variables: 1152 bytes.
names = ['var%d' % i for i in range(1, 11)] + ['target']
v4ten = d(4.0, 10, 0.5, 2.0, 10.0, 100, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0)
v4ten += body(10, names, 56, [0.1 * i for i in range(1, 12)], stats_of(10))
write('v4_ten.mlb', v4ten)

# Version 3: lambda and a stored StdCoeffs of 0.6 (reads as 1).
v3 = d(3.0, 2, 0.7, 1.5, 20.0, 50, 0.25, 0.6)
v3 += body(2, ['a', 'b', 'y'], 56, [1.0, 2.0, 3.0], stats_of(2))
write('v3.mlb', v3)

# Version 2: header of six values.
v2 = d(2.0, 1, 0.9, 0.5, 100.0, 12)
v2 += body(1, ['x', 'y'], 56, [2.0, 1.0], stats_of(1))
write('v2.mlb', v2)

# Version 1.0: 16-byte names; a name of 15 characters reads back whole.
v1 = d(1.0, 1, 0.9, 0.5, 100.0, 12)
v1 += body(1, ['fifteen_chars15', 'y'], 16, [2.0, 1.0], stats_of(1))
write('v1.mlb', v1)

# Stored 1.9 counts as below 1.9: 16-byte names.
v19 = d(1.9, 1, 0.9, 0.5, 100.0, 12)
v19 += body(1, ['x19', 'y19'], 16, [2.0, 1.0], stats_of(1))
write('v1_9.mlb', v19)

# Damaged files.
write('short.mlb', v4[:-8])
write('zero_vars.mlb', d(4.0, 0) + v4[16:])
write('huge_vars.mlb', d(4.0, 1e6) + v4[16:])
write('nan_version.mlb', d(math.nan) + v4[8:])
long_name = bytes([200]) + b'N' * 55
write('long_length_byte.mlb', v4[:96] + long_name + v4[152:])
