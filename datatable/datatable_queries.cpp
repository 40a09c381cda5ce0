// TDataTable queries: constant and dichotomous columns, attribute levels and extremes, scale
// levels.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace {
// Whether the cells holding numbers along a line (At(k) for k = 1..n, the cell's value when it
// holds one) take one value only; ConstVal the first of them. A line without a number is not
// constant.
template <class At>
bool ConstantNumbers(int n, At at, double &ConstVal) {
  // A line without a number leaves ConstVal untouched, while a false result after a number was met
  // leaves that first number in it. Callers can rely on ConstVal only when the result is true.
  bool found = false;
  for (int k = 1; k <= n; ++k) {
    const std::optional<double> v = at(k);
    if (!v) continue;
    if (!found) ConstVal = *v, found = true;
    // The comparison is exact, without a tolerance: 1 and 1.0000001 are two values, while 0 and -0
    // count as one.
    if (*v != ConstVal) return false;
  }
  return found;
}
}  // namespace

// A column outside the table gives false before ConstVal is written.
bool TDataTable::IsConstantColumn(int ColIx, double &ConstVal) const {
  if (!InCols(ColIx)) return false;
  const double *v = Values(ColIx);
  return ConstantNumbers(
      FNrOfRows, [&](int r) { return IsNumber(ColIx, r) ? std::optional(v[r - 1]) : std::nullopt; },
      ConstVal);
}

bool TDataTable::IsConstantColumn(int ColIx) const {
  double v;
  return IsConstantColumn(ColIx, v);
}

bool TDataTable::IsConstantRow(int RowIx, double &ConstVal) const {
  if (!InRows(RowIx)) return false;
  // Here k runs over the columns, and each column keeps its values in an array of its own, so
  // Values is asked for per cell.
  return ConstantNumbers(
      FNrOfCols,
      [&](int c) {
        return IsNumber(c, RowIx) ? std::optional(Values(c)[RowIx - 1]) : std::nullopt;
      },
      ConstVal);
}

bool TDataTable::IsConstantRow(int RowIx) const {
  double v;
  return IsConstantRow(RowIx, v);
}

// On success v1 < v2 whatever the order of the cells: 5, 2, 5 sets v1 = 5 and v2 = 2, which the
// last step swaps to 2 and 5. On any failure both are 0.
bool TDataTable::CheckDichotomousColumn(int col, double &v1, double &v2) const {
  v1 = v2 = 0;
  if (!InCols(col)) return false;
  int distinct = 0;
  for (int r = 1; r <= FNrOfRows; ++r) {
    if (!IsNumber(col, r)) continue;
    const double v = Values(col)[r - 1];
    // Testing distinct first matters because v1 and v2 start at 0: without it a first cell of 0
    // would pass for a value already seen and never be counted.
    if ((distinct >= 1 && v == v1) || (distinct == 2 && v == v2)) continue;
    // A third value settles the answer, so the rest of the column is not read.
    if (distinct == 2) {
      v1 = v2 = 0;
      return false;
    }
    (distinct == 0 ? v1 : v2) = v;
    ++distinct;
  }
  if (distinct < 2) {
    v1 = v2 = 0;
    return false;
  }
  if (v1 > v2) std::swap(v1, v2);
  return true;
}

bool TDataTable::IsDichotomousColumn(int ColIx) const {
  double v1, v2;
  return CheckDichotomousColumn(ColIx, v1, v2);
}

namespace {
// Counts the different attributes within 0..255 and skips those outside: 3, 3, 7, 300 gives 2.
int LevelsOf(const TIntArray &attributes) {
  std::array<bool, 256> seen{};
  int n = 0;
  for (const int a : attributes)
    if (a >= 0 && a <= 255 && !seen[a]) seen[a] = true, ++n;
  return n;
}

// The first extreme of attributes[Low - 1 .. High - 1] under better(candidate, best).
template <class Better>
int ExtremeOf(const TIntArray &attributes, int Low, int High, int &Index, Better better) {
  // An empty range gives the extreme 0 with Index 0, which is no valid 1-based position.
  Index = 0;
  if (High < Low) return 0;
  int best = attributes[Low - 1];
  Index = Low;
  for (int i = Low + 1; i <= High; ++i)
    if (better(attributes[i - 1], best)) best = attributes[i - 1], Index = i;
  return best;
}
}  // namespace

int TDataTable::RowAttribLevels() const {
  return LevelsOf(FRowAtt);
}
int TDataTable::ColAttribLevels() const {
  return LevelsOf(FColAtt);
}

// ExtremeOf indexes the attributes without a check, so the range has to pass MakeValidRowRange
// first. The strict comparison keeps the lowest row among equal attributes.
int TDataTable::MaxRowAttrib(int FirstRow, int LastRow, int &Row) const {
  MakeValidRowRange(FirstRow, LastRow);
  return ExtremeOf(FRowAtt, FirstRow, LastRow, Row, std::greater<int>());
}
int TDataTable::MinRowAttrib(int FirstRow, int LastRow, int &Row) const {
  MakeValidRowRange(FirstRow, LastRow);
  return ExtremeOf(FRowAtt, FirstRow, LastRow, Row, std::less<int>());
}
int TDataTable::MaxColAttrib(int FirstCol, int LastCol, int &Col) const {
  MakeValidColRange(FirstCol, LastCol);
  return ExtremeOf(FColAtt, FirstCol, LastCol, Col, std::greater<int>());
}
int TDataTable::MinColAttrib(int FirstCol, int LastCol, int &Col) const {
  MakeValidColRange(FirstCol, LastCol);
  return ExtremeOf(FColAtt, FirstCol, LastCol, Col, std::less<int>());
}

// Starts from stNominal and rises by the order of the enum values, so an empty range gives
// stNominal.
TMScaleType TDataTable::FindHighestMLevel(int FirstCol, int LastCol) const {
  MakeValidColRange(FirstCol, LastCol);
  TMScaleType level = stNominal;
  for (int c = FirstCol; c <= LastCol; ++c) level = std::max(level, FVType[c - 1].MScaleType);
  return level;
}

// The mirror of FindHighestMLevel: it starts from stRatio, which is also the answer for an empty
// range.
TMScaleType TDataTable::FindLowestMLevel(int FirstCol, int LastCol) const {
  MakeValidColRange(FirstCol, LastCol);
  TMScaleType level = stRatio;
  for (int c = FirstCol; c <= LastCol; ++c) level = std::min(level, FVType[c - 1].MScaleType);
  return level;
}
