#!/usr/bin/python3
# Writes the four-dimensional record files the TMat4D file tests read, from the byte layout:
# a 4096-byte header (columns, rows, layers, time slots as int32 LE, the id as a short string at
# 16, the format at 272), then the cells as LE doubles, time slot outermost, column fastest, the
# last 4096-byte record filled with zeros.
import struct


def write(name, nc, nr, nl, nt, data_id, fmt, cells):
    head = struct.pack('<4i', nc, nr, nl, nt)
    ident = data_id.encode('cp1252')
    head += bytes([len(ident)]) + ident.ljust(255, b'\0')
    head += struct.pack('<i', fmt)
    head = head.ljust(4096, b'\0')
    body = b''.join(struct.pack('<d', v) for v in cells)
    body = body.ljust(((len(body) + 4095) // 4096) * 4096, b'\0')
    with open(name, 'wb') as f:
        f.write(head + body)


# Cell number k (store order) holds k / 4 - 3.
cells = [k / 4 - 3 for k in range(2 * 2 * 3 * 4)]
write('mat4d_2x2x3x4.bin', 2, 2, 3, 4, 'Stack 1', 1, cells)
write('mat4d_format2.bin', 2, 2, 3, 4, 'Stack 1', 2, cells)
