// The class colour editor's logic: which tile of the 16 x 8 grid a click hits, colours
// interpolated between three pivot classes, and the ".clcol" files (one line per class: the
// number, " $" and the colour as eight upper-case hexadecimal digits, CR LF).
#pragma once

#include "foundation/basetypes.h"

#include <QByteArray>
#include <QString>

#include <array>

using TClassColorTable = std::array<TColor, 128>;

// The class of the tile under the world point (x, y): column and row rounded and limited.
int ClassTileAt(double x, double y);

// Classes p1..p2 from c1 to c2 and p2..p3 from c2 to c3; false, nothing changed, unless
// p1 < p2 < p3 (all within 0..127).
bool InterpolateClassColors(TClassColorTable &Colors, int p1, int p2, int p3, TColor c1, TColor c2,
                            TColor c3);

QByteArray ClassColorFileText(const TClassColorTable &Colors);
// Reads Text whole before anything changes: each line not blank starts with two integers (the
// second may be hexadecimal with a leading "$"), the rest is skipped; lines whose class is not
// 0..127 are ignored. On a line that does not so start, false with its number (from 1) in
// BadLine and Colors unchanged; else the read classes take their colours and Read counts them.
bool ReadClassColorText(const QByteArray &Text, TClassColorTable &Colors, int &BadLine, int &Read);

// 0 done; -1 the file cannot be read; -2 BadLine does not start with two integers (nothing
// changed).
int LoadClassColorFile(const QString &FName, TClassColorTable &Colors, int &BadLine);
// Through a temporary file; false (the old file kept) when it cannot be written.
bool SaveClassColorFile(const QString &FName, const TClassColorTable &Colors);
