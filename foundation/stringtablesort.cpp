// TStringArray sorting and searching: both work on the view through the sort index.
#include "foundation/stringtable.h"

#include "foundation/stringutils.h"

#include <algorithm>
#include <cmath>

// Orders the table's view and finds cells in it; rows change place only in the index FSortIx,
// never in the cell storage. Sort takes one folded key per physical row from SortKeys and swaps
// index entries until no pair is out of order. The two linear searches share FindCellBy and differ
// only in the test they pass. The binary search reads through the same view, so its column must
// already be in order there.
std::vector<QString> TStringArray::SortKeys(int col) const {
  std::vector<QString> keys(static_cast<size_t>(FNRow));
  // An unknown column leaves every key empty, so all rows tie in it; as the primary column it
  // hands the decision to SecCol.
  if (col < 0 || col > FNCol) return keys;
  for (int p = 1; p <= FNRow; ++p) {
    QString key = TextAt(Addr(col, p));
    if (OnBeforeSortExchange) {
      QString out = key;
      OnBeforeSortExchange(const_cast<TStringArray *>(this), key, out);
      key = out;
    }
    // Folding comes after the handler, so a text it supplies is compared without regard to case
    // too. The slot is the physical row, so keys stay valid while the index is swapped.
    keys[size_t(p - 1)] = AsciiLowerCase(key);
  }
  return keys;
}

void TStringArray::Sort(int PrimCol, int SecCol, bool AscendPrim, bool AscendSec) {
  if (OnPercentDone) OnPercentDone(this, 0);
  const int n = FNRow;
  // The comparisons a pass makes at each gap, for progress only.
  double work = n;
  // The gaps must shrink as in the sorting loop below. For n = 10 they are 7, 5, 3, 2, 1, giving
  // 32 comparisons and work = 42; the extra n leaves room for a repeated pass at gap 1.
  for (int g = n; g != 1;) {
    g = std::max(int(g / 1.3), 1);
    work += n - g;
  }
  if (n > 1) {
    const std::vector<QString> prim = SortKeys(PrimCol);
    const std::vector<QString> sec = SecCol >= 1 ? SortKeys(SecCol) : std::vector<QString>();
    // The comparisons are strict: equal rows must not count as out of order, or the passes at gap
    // 1 would swap them forever.
    const auto outOfOrder = [&](int pa, int pb) {
      const QString &a = prim[size_t(pa - 1)], &b = prim[size_t(pb - 1)];
      if (a != b || SecCol < 1) return AscendPrim ? a > b : a < b;
      const QString &c = sec[size_t(pa - 1)], &d = sec[size_t(pb - 1)];
      return AscendSec ? c > d : c < d;
    };
    int gap = n;
    double count = 0;
    bool swapped;
    do {
      gap = std::max(int(gap / 1.3), 1);
      swapped = false;
      for (int j = 1; j + gap <= n; ++j) {
        ++count;
        int32_t &a = FSortIx[size_t(j - 1)], &b = FSortIx[size_t(j + gap - 1)];
        if (outOfOrder(a, b)) {
          std::swap(a, b);
          swapped = true;
        }
      }
      // With n = 10 the first pass at gap 1 ends at 32 of 42, reported as 76.
      if (OnPercentDone) OnPercentDone(this, int(std::lround(100 * count / work)));
    } while (gap > 1 || swapped);
    Changed();
  }
  if (OnPercentDone) OnPercentDone(this, 100);
}

// Defined in this file, so its instantiations have to be here as well. Col and row stay untouched
// when nothing matches.
template <class Test>
bool TStringArray::FindCellBy(const QString &FindStr, bool MatchCase, int ColLow, int ColHigh,
                              int RowLow, int RowHigh, int &Col, int &row, Test test) const {
  const QString find = MatchCase ? FindStr : AsciiLowerCase(FindStr);
  if (ColLow == -1 || ColHigh == -1) ColLow = 0, ColHigh = FNCol;
  // Unlike the columns, one row bound of -1 is not a wildcard: rows 5 and -1 are clamped to 5 and
  // 1, then swapped to 1..5.
  if (RowLow == -1 && RowHigh == -1) RowLow = 1, RowHigh = FNRow;
  ColLow = std::clamp(ColLow, 0, FNCol), ColHigh = std::clamp(ColHigh, 0, FNCol);
  RowLow = std::clamp(RowLow, 1, FNRow), RowHigh = std::clamp(RowHigh, 1, FNRow);
  if (ColLow > ColHigh) std::swap(ColLow, ColHigh);
  if (RowLow > RowHigh) std::swap(RowLow, RowHigh);
  for (int r = RowLow; r <= RowHigh; ++r)
    for (int c = ColLow; c <= ColHigh; ++c) {
      const QString text = MatchCase ? GetString(c, r) : AsciiLowerCase(GetString(c, r));
      if (test(text, find)) {
        Col = c;
        row = r;
        return true;
      }
    }
  return false;
}

bool TStringArray::FindCell(const QString &FindStr, bool MatchCase, int ColLow, int ColHigh,
                            int RowLow, int RowHigh, int &Col, int &row) const {
  // As a position search, an empty text occurs nowhere.
  return FindCellBy(FindStr, MatchCase, ColLow, ColHigh, RowLow, RowHigh, Col, row,
                    [](const QString &text, const QString &find) {
                      // QString::contains is true for an empty text, so without the first test it
                      // would match any cell.
                      return !find.isEmpty() && text.contains(find);
                    });
}

bool TStringArray::FindCellExact(const QString &FindStr, bool MatchCase, int ColLow, int ColHigh,
                                 int RowLow, int RowHigh, int &Col, int &row) const {
  // Here an empty text is a valid target and finds the first empty cell.
  return FindCellBy(FindStr, MatchCase, ColLow, ColHigh, RowLow, RowHigh, Col, row,
                    [](const QString &text, const QString &find) { return text == find; });
}

// The order in the view must fit the comparison made here: by character code with MatchCase, by
// folded text without it.
bool TStringArray::FindCellInSortedColumn(const QString &FindStr, bool MatchCase, int ColIx,
                                          int RowLow, int RowHigh, bool ColIsAscending,
                                          int &row) const {
  const QString find = MatchCase ? FindStr : AsciiLowerCase(FindStr);
  if (RowLow == -1 && RowHigh == -1) RowLow = 1, RowHigh = FNRow;
  ColIx = std::clamp(ColIx, 0, FNCol);
  RowLow = std::clamp(RowLow, 1, FNRow), RowHigh = std::clamp(RowHigh, 1, FNRow);
  if (RowLow > RowHigh) std::swap(RowLow, RowHigh);
  const auto text = [&](int r) {
    return MatchCase ? GetString(ColIx, r) : AsciiLowerCase(GetString(ColIx, r));
  };
  int lo = RowLow, hi = RowHigh;
  bool found = false;
  // Rows a, c, c, e and "d" ascending: mid 2 moves lo to 3, mid 3 moves lo to 4, and the loop ends
  // with row 4 untested.
  while (!found && lo < hi) {
    const int mid = (lo + hi) / 2;
    row = mid;
    const QString t = text(mid);
    if (t == find)
      found = true;
    else if ((find < t) == ColIsAscending)
      hi = mid;
    else
      lo = mid + 1;
  }
  if (!found) {
    row = lo;
    found = text(lo) == find;
  }
  if (found)
    while (row > 1 && text(row - 1) == find) --row;
  return found;
}
