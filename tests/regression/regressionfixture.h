// Data sets and reference numbers for the regression tests.
#pragma once

#include "datatable/datatable.h"
#include "regression/pcrcalc.h"
#include "tests/shell/shellfixture.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QPointF>
#include <QString>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

class TDEridiCore;
class TMatrix;
struct TPCARun;

// The sample wine.asc (178 rows, 14 columns) plus column 15: 1 for cultivar 1, else 0.
bool LoadWineWithCultivarOne(TDataTable &Table);
// Descriptors of the reference fits: Alcohol, Malic acid, Flavanoids, Color intensity.
inline const std::vector<int> WineDescriptors = {1, 2, 7, 10};
inline constexpr int WineProline = 13;
inline constexpr int WineCultivarOne = 15;

// The lines "name numbers..." of tests/regression/data/<file>.
QMap<QString, std::vector<double>> ReadReference(const char *File);

// The regression of column Target of Table on Run's components: Scores receives the scores of
// every row and must outlive the input; Run's eigenvalues and loadings.
TPCRInput PCRInputOf(const TDataTable &Table, const TPCARun &Run, int Target, TMatrix &Scores);

// Columns of Values (Columns[c][r]), interval scale, every cell a number.
void FillTable(TDataTable &Table, const std::vector<std::vector<double>> &Columns);
// The NIST Longley data of tests/regression/data/longley.txt (gen_longley.py): its six
// descriptors in columns 1 to 6, TOTEMP in column 7; Ref gets every line of the file. False when
// the file cannot be read.
bool LoadLongley(TDataTable &Table, QMap<QString, std::vector<double>> &Ref);

// Actual within RelTol of Expected, relative to |Expected| where that is above 1.
inline void ExpectNear(double Actual, double Expected, double RelTol, const std::string &What) {
  EXPECT_NEAR(Actual, Expected, RelTol * std::max(1.0, std::fabs(Expected))) << What;
}

// The points of the chart's polyline of Color: a MoveTo item and the LineTo items after it.
std::vector<QPointF> PolylineOf(const TDEridiCore &Chart, TColor Color);
// The ROC chart's curve runs from (0, 0) through every ROC point (the data marks but the last,
// which marks the best point again) and, when ToCorner, on to (1, 1).
void ExpectROCCurveThroughThePoints(const TDEridiCore &Chart, bool ToCorner);
