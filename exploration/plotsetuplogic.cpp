// The numbers behind the plot set-up dialog.
#include "exploration/plotsetuplogic.h"

#include "foundation/scanning.h"

#include <cmath>

namespace {

// Rounds axis ranges outwards to ticks and checks typed zoom ranges; CheckFixedRanges reads its
// four texts through ReadReal.
constexpr double TickSlack = 1e-10;

}  // namespace

void RoundRangeToTicks(const std::vector<double> &Ticks, double Lo, double Hi, double &RLo,
                       double &RHi) {
  RLo = Lo;
  RHi = Hi;
  const size_t n = Ticks.size();
  if (n < 2) return;
  const double t1 = Ticks[0], t2 = Ticks[1], tn1 = Ticks[n - 2], tn = Ticks[n - 1];
  // Ticks 0, 2, 4 turn -1..4.5 into -2..6, but 1..3 into 0..4. The slack keeps rounding noise at a
  // tick from adding a whole step.
  RLo = Lo < t1 - TickSlack ? t1 - std::abs(t2 - t1) : t1;
  RHi = Hi > tn + TickSlack ? tn + std::abs(tn - tn1) : tn;
}

bool ReadReal(const QString &Text, double &Value) {
  const QString t = Text.trimmed();
  if (t.isEmpty() || !IsValidNumber(t, true, dsDot)) return false;
  // The scan position is 1-based, so it must end beyond size() for the whole text to be used.
  int idx = 1;
  Value = ScanNumberAt(t, true, dsDot, idx);
  return idx > t.size();
}

QString CheckFixedRanges(const QString &LowX, const QString &HighX, const QString &LowY,
                         const QString &HighY, bool LogX, bool LogY, TRectDouble &Range) {
  // Filled locally, so Range keeps its old value when a check fails.
  TRectDouble r;
  if (!ReadReal(LowX, r.Left) || !ReadReal(HighX, r.Right) || !ReadReal(LowY, r.Top) ||
      !ReadReal(HighY, r.Bottom))
    return QStringLiteral("MSG_FIXEDRANGE_NOTNUMBER");
  if (!(r.Left < r.Right) || !(r.Top < r.Bottom)) return QStringLiteral("MSG_FIXEDRANGE_ORDER");
  if ((LogX && r.Left <= 0) || (LogY && r.Top <= 0)) return QStringLiteral("MSG_FIXEDRANGE_LOG");
  Range = r;
  return {};
}
