// Dot products of columns, each summed as four interleaved partial sums: rows r = 0, 4, 8, ...
// into s0, r = 1, 5, ... into s1 and so on, the rows past the last multiple of four into s0, the
// result (s0 + s1) + (s2 + s3). Every path gives the same bits, however the pairs are shared out.
#pragma once

#include <cstddef>
#include <vector>

double ColumnDot(const double *x, const double *y, size_t n);

// How many rows of the triangle one call computes fastest on this processor (2 or 16).
int ColumnDotRowsAtOnce();

// Rows i = First .. First + Count - 1 (Count 1 to 16) of the lower triangle of the dot products of
// Columns (n values each): Row[(i - First) * (First + Count) + k] for k = 0 .. i.
void ColumnDotRows(const std::vector<const double *> &Columns, size_t n, size_t First, int Count,
                   double *Rows);
