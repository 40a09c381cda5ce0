// The signal integration: the running sum of a column over a stretch of rows, above no baseline
// or a straight one through two reference points, the reference points the automatic baseline
// takes from the signal, the zoom steps of the window and the copy of the integral to a table.
#pragma once

#include "foundation/basetypes.h"

class TDataTable;

enum TIntBaseline : int { ibNone = 0, ibAutomatic = 1, ibManual = 2 };

struct TBasePoints {
  double P1x = 0, P1y = 0, P2x = 0, P2y = 0;
  // y of the line through P1 and P2 at x; with equal x the line is level at the mean height.
  double At(double x) const;
};

struct TIntegral {
  int First = 0, Last = 0;  // the rows integrated, ordered
  double Total = 0;
  // One element per row of the table (row r at r - 1): the running sum inside the stretch,
  // 0 elsewhere.
  TDoubleArray Running;
  int LeftOut = 0;  // cells of the stretch without a number, which add nothing
};

// Integrates column Col over rows First..Last (swapped when Last < First, held in the table):
// every cell that holds a number adds value − baseline(row) (baseline 0 for ibNone); the cells
// without a number (empty or text) add nothing and are counted in LeftOut.
TIntegral IntegrateColumn(const TDataTable &Data, int Col, int First, int Last, TIntBaseline Mode,
                          const TBasePoints &Base);

// The row an automatic reference point takes: the row nearest to the crosshair whose cell holds
// a number (the lower of two equally near), so that the point depends on where the crosshair
// stands, never on the way the mouse took. Row 0 when the column holds no number.
struct TAutoBase {
  int Row = 0;
  bool Substituted = false;  // the crosshair's own row holds no number
};

// The automatic reference point at crosshair position x: (row, value) of that row; P untouched
// when the column holds no number. UseX keeps x itself as the point's x (the point follows a
// moved range).
TAutoBase AutoBasePoint(const TDataTable &Data, int Col, double x, bool UseX, double &Px,
                        double &Py);

// Which reference point a drag near (mx, my) moves: 1 or 2 (2 when both are equally near).
int NearerBasePoint(const TBasePoints &Base, double mx, double my);

// The window's zoom steps on an x range: two thirds of the width about the centre, a quarter
// more on each side, and the stretch between the crosshairs with 5 % of its width around it.
void ZoomInRange(double &Lo, double &Hi);
void ZoomOutRange(double &Lo, double &Hi);
void RangeAroundStretch(double x1, double x2, double &Lo, double &Hi);

// Slot gets one column of the integral over the rows of Source: row names and classes from
// Source, the column name "igl(C<Col>) " + Source's name of Col cut to the name length.
void StoreIntegral(TDataTable &Slot, const TDataTable &Source, int Col, const TIntegral &Integral);
