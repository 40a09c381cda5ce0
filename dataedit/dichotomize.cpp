// The thresholds and the block rules of the dichotomization.
#include "dataedit/dichotomize.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr uint8_t MarkMask = csMarkA | csMarkB;

// Carries a failure from any depth of the run to Dichotomize, which turns it into the Error text.
class EDichoFailure : public std::runtime_error {
 public:
  explicit EDichoFailure(const char *msg) : std::runtime_error(msg) {}
};

const char *const BadVariableScale = "invalid scale of measurement of the selected variable";
const char *const BadTableScale = "all variables have to be of either interval or ratio scale type";

bool IsMetric(TMScaleType t) {
  return t == stInterval || t == stRatio;
}

// A block of the table, in cell bounds.
struct TBlock {
  int c1, r1, c2, r2;
};

class TDichotomizer {
 public:
  TDichotomizer(TDataTable &Table, const TDichoOptions &Options) : T(Table), O(Options) {}

  double Threshold(const TBlock &b, bool marked) const {
    // A threshold given by the user needs no data, so the block is not looked at.
    if (O.Threshold == dtUserDefined) return O.UserValue;
    if (O.Threshold == dtMean) {
      double mean = 0, var = 0;
      if (marked)
        T.MeanVarOfMarkedCells(b.c1, b.r1, b.c2, b.r2, MarkMask, mean, var);
      else
        T.MeanVarOfNumCells(b.c1, b.r1, b.c2, b.r2, mean, var);
      return mean;
    }
    int n = 0;
    const double t =
        marked ? T.PercentileOfMarkedCells(100 * O.Quantile, b.c1, b.r1, b.c2, b.r2, MarkMask, n)
               : T.PercentileOfNumCells(100 * O.Quantile, b.c1, b.r1, b.c2, b.r2, n);
    // The inner term is the smaller of q and 1 - q, so quantiles near the ends ask for more
    // numbers: the median needs 3, the quantiles 0.25 and 0.75 need 5.
    if (n < 1 / (0.5 - std::abs(0.5 - O.Quantile)) + 1)
      throw EDichoFailure("need more data to calculate quantile");
    return t;
  }

  // The numbers of the block, or its marked numbers.
  void Apply(const TBlock &b, bool marked, TDichoResult &result) {
    // The threshold must be fixed before the first cell is overwritten, or the new low and high
    // values would enter the mean or quantile.
    const double t = Threshold(b, marked);
    result.Thresholds.push_back(t);
    TDouble2DArray &mat = T.NumericData()->Mat;
    for (int c = b.c1; c <= b.c2; ++c) {
      double *col = mat[size_t(c - 1)].data();
      for (int r = b.r1; r <= b.r2; ++r) {
        const uint8_t s = T.CellState(c, r);
        // Unmarked cells are passed over before the gap test, so LeftEmpty counts just the marked
        // gaps here.
        if (marked && (s & MarkMask) == 0) continue;
        if ((s & csNotNumber) != 0) {
          ++result.LeftEmpty;
          continue;
        }
        // A number equal to the threshold becomes Low: with a threshold of 2, the numbers 1 and 2
        // become Low and 3 becomes High.
        col[r - 1] = T.Elem(c, r) > t ? O.High : O.Low;
      }
    }
  }

  void RequireMetricTable(int c1, int c2) const {
    if (!IsMetric(T.FindLowestMLevel(c1, c2))) throw EDichoFailure(BadTableScale);
  }

  void Run(TDichoResult &result) {
    const int nc = T.NrOfColumns(), nr = T.NrOfRows();
    switch (O.Data) {
      case ddColumn:
        // The range is tested first, so the scale is not asked of a column outside the table.
        if (O.Index < 1 || O.Index > nc || !IsMetric(T.MScaleType(O.Index)))
          throw EDichoFailure(BadVariableScale);
        Apply({O.Index, 1, O.Index, nr}, false, result);
        break;
      case ddRow:
        RequireMetricTable(1, nc);
        if (O.Index >= 1 && O.Index <= nr) Apply({1, O.Index, nc, O.Index}, false, result);
        break;
      case ddMarked:
        // All columns with marks are checked before Apply, so a wrong scale leaves the table
        // unchanged. Columns without marks may have any scale.
        for (int c = 1; c <= nc; ++c)
          if (T.IfColHasCellState(c, MarkMask) && !IsMetric(T.MScaleType(c)))
            throw EDichoFailure(BadTableScale);
        Apply({1, 1, nc, nr}, true, result);
        break;
      case ddEntire:
        RequireMetricTable(1, nc);
        Apply({1, 1, nc, nr}, false, result);
        break;
      case ddAllColwise:
        // Too few numbers for a quantile in column 3 end the run there: columns 1 and 2 are
        // already changed, the later ones are untouched.
        for (int c = 1; c <= nc; ++c) {
          if (IsMetric(T.MScaleType(c)))
            Apply({c, 1, c, nr}, false, result);
          else
            result.Skipped << u'"' + T.ColName(c) + u'"';
        }
        break;
      case ddAllRowwise:
        RequireMetricTable(1, nc);
        for (int r = 1; r <= nr; ++r) Apply({1, r, nc, r}, false, result);
        break;
    }
  }

 private:
  TDataTable &T;
  // Held by reference, so the options must outlive this object.
  const TDichoOptions &O;
};

}  // namespace

TDichoResult Dichotomize(TDataTable &Table, const TDichoOptions &Options) {
  TDichoResult result;
  TTableUpdate once(Table);
  try {
    TDichotomizer(Table, Options).Run(result);
  } catch (const EDichoFailure &e) {
    result.Error = QString::fromLatin1(e.what());
  }
  // Also reached after a failure, since earlier columns or rows may have been changed by then.
  Table.ChangedData();
  return result;
}
