// One-way analysis of variance and Levene's test of a data-table column, and their texts.
#include "exploration/anovacalc.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/continuousdistributions.h"
#include "statistics/meantests.h"

#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr double KeyTolerance = 1e-8;
constexpr int CellWidth = 11;

// Value i, its group number in Groups and Of[i] belong to the same row, counted among the rows
// used; group numbers start at 0.
struct TGroupedValues {
  TVector Values;
  TIntVector Groups;
  std::vector<int> Of;
  int NGroups = 0;
};

void GroupValues(const TDataTable &Data, int TreatCol, int DepCol, TGroupedValues &g) {
  std::vector<double> keys, values;
  for (int r = 1; r <= Data.NrOfRows(); ++r) {
    // A row counts only with a number in both columns; without a treatment column (TreatCol 0) the
    // row's class number is the key and only the dependent cell is tested.
    if (!Data.IsNumber(DepCol, r) || (TreatCol > 0 && !Data.IsNumber(TreatCol, r))) continue;
    keys.push_back(TreatCol > 0 ? Data.Elem(TreatCol, r) : double(Data.RowAttrib(r)));
    values.push_back(Data.Elem(DepCol, r));
  }
  g.Of = GroupByKeys(keys, g.NGroups);
  const int n = int(values.size());
  // With no usable row the vectors stay unsized; NGroups is then 0, and CalcAnova stops before
  // using them.
  if (n == 0) return;
  g.Values.Resize(n);
  g.Groups.Resize(n);
  for (int i = 0; i < n; ++i) {
    g.Values.Values()[i] = values[size_t(i)];
    g.Groups.Values()[i] = g.Of[size_t(i)];
  }
}

// Anova1F's table of x; false when it gives no table (its codes -1, -2, -4).
bool FillTable(const TVector &x, const TIntVector &groups, TAnovaTable &t) {
  double F = 0;
  const double p = Anova1F(x, groups, t.SS[0], t.SS[1], t.SS[2], t.DF[0], t.DF[1], t.DF[2], F);
  // The code -3 is let through: mean squares are still formed, and a zero error mean square sets
  // ZeroErrorMSS, with F and p put to 0 as placeholders for which AnovaCells shows a word and a
  // dash.
  if (p < 0 && p != -3) return false;
  t.MSS[0] = t.SS[0] / t.DF[0];
  t.MSS[1] = t.SS[1] / t.DF[1];
  t.ZeroErrorMSS = t.MSS[1] == 0;
  t.F = t.ZeroErrorMSS ? 0 : F;
  t.p = t.ZeroErrorMSS ? 0 : p;
  return true;
}

// z of every value: its absolute or squared deviation from its group's mean.
void LeveneValues(const TGroupedValues &g, TLeveneKind Kind, TVector &z) {
  // Running the same analysis of variance on these deviations instead of the values is Levene's
  // test: a significant F then speaks for unequal spreads.
  const TDoubleArray d = DeviationsFromGroupMeans(g.Values, g.Groups);
  z.Resize(int(d.size()));
  for (size_t i = 0; i < d.size(); ++i)
    z.Values()[i] = Kind == lkSquared ? d[i] * d[i] : std::fabs(d[i]);
}

QString Number(double v) {
  return SigDigStr(v, 8, 4, true);
}

}  // namespace

// Groups are numbered in order of first appearance: keys 2, 1 and 2.000000001 give 0, 1, 0 and
// NGroups 2.
std::vector<int> GroupByKeys(const std::vector<double> &Keys, int &NGroups) {
  // Group keys lie at least the tolerance apart, so at most two of them are near any key.
  std::map<double, int> groups;
  std::vector<int> of;
  of.reserve(Keys.size());
  for (double key : Keys) {
    // The maximum of int stands for no match. A key near two groups joins the earlier one, not the
    // nearer: with groups made at 0 and then 1.5e-8, the key 0.8e-8 joins the first although the
    // second is closer.
    int found = std::numeric_limits<int>::max();
    for (auto it = groups.upper_bound(key - KeyTolerance);
         it != groups.end() && it->first < key + KeyTolerance; ++it)
      if (std::fabs(it->first - key) < KeyTolerance) found = std::min(found, it->second);
    if (found == std::numeric_limits<int>::max()) {
      found = int(groups.size());
      groups.emplace(key, found);
    }
    of.push_back(found);
  }
  NGroups = int(groups.size());
  return of;
}

// Column numbers out of range, or a table that can't be filled, set no ErrorKey here; the other
// refusals name their message in it. Valid becomes true only when both tables were filled, so test
// it before reading either.
TAnovaResult CalcAnova(const TDataTable &Data, int TreatCol, int DepCol, TLeveneKind Kind) {
  TAnovaResult r;
  const int nc = Data.NrOfColumns();
  if (TreatCol < 0 || TreatCol > nc || DepCol < 1 || DepCol > nc) return r;
  if (Data.IsCategorial(DepCol)) {
    r.ErrorKey = QStringLiteral("MSG_ANOVA_DEPVARCATEGORIAL");
    return r;
  }
  TGroupedValues g;
  GroupValues(Data, TreatCol, DepCol, g);
  r.NGroups = g.NGroups;
  r.NUsed = int(g.Of.size());
  r.LeftOut = Data.NrOfRows() - r.NUsed;
  if (r.NGroups <= 1) {
    r.ErrorKey = QStringLiteral("MSG_ANOVA_NOGROUPS");
    return r;
  }
  // Every group of a single value leaves no error degrees of freedom: refused as well.
  if (r.NGroups >= Data.NrOfRows() || r.NGroups >= r.NUsed) {
    r.ErrorKey = QStringLiteral("MSG_ANOVA_TOOMANYGROUPS");
    return r;
  }
  // From here on there are at least 2 groups and more values than groups, so both degrees of
  // freedom that FillTable divides by are positive.
  TVector z;
  LeveneValues(g, Kind, z);
  r.Valid = FillTable(g.Values, g.Groups, r.Anova) && FillTable(z, g.Groups, r.Levene);
  return r;
}

double CriticalF(double LevelPercent, int NGroups, int NUsed) {
  // The level is tested as a negated range so that a NaN is refused too.
  if (NGroups <= 1 || NGroups >= NUsed || !(LevelPercent > 0 && LevelPercent < 100))
    return std::numeric_limits<double>::quiet_NaN();
  // A level of 5 percent with 3 groups and 20 values asks for the 0.95 quantile with 2 and 17
  // degrees of freedom.
  return FDistriQuantile(1 - LevelPercent / 100, NGroups - 1, NUsed - NGroups);
}

QStringList AnovaHeadings(const TTextTr &Tr) {
  QStringList h{QString()};
  for (const char *key : {"SS", "DF", "MSS", "F-Value", "p-Value"})
    h << TrText(Tr, QLatin1String(key));
  return h;
}

// The rows differ in length: Treatments gets all 6 cells, Error 4 and Total 3; unfilled, each
// holds its label alone.
std::array<QStringList, 3> AnovaCells(const TAnovaTable &t, bool Filled, const TTextTr &Tr) {
  std::array<QStringList, 3> rows;
  const char *labels[3] = {"Treatments", "Error", "Total"};
  for (size_t i = 0; i < 3; ++i) {
    rows[i] = QStringList{TrText(Tr, QLatin1String(labels[i]))};
    if (Filled) rows[i] << Number(t.SS[i]) << QString::number(t.DF[i]);
  }
  if (!Filled) return rows;
  rows[0] << Number(t.MSS[0]);
  rows[1] << Number(t.MSS[1]);
  if (t.ZeroErrorMSS)
    rows[0] << TrText(Tr, t.MSS[0] != 0 ? QStringLiteral("infinite") : QStringLiteral("undef."))
            << QStringLiteral("-");
  else
    rows[0] << Number(t.F) << Number(t.p);
  return rows;
}

namespace {

// One table line: every cell right-justified in 11 characters, the first left-justified when
// FirstLeft is set.
QString TableLine(const QStringList &Cells, bool FirstLeft) {
  QString line;
  for (int i = 0; i < Cells.size(); ++i)
    line +=
        i == 0 && FirstLeft ? LeftString(Cells[i], CellWidth) : RightString(Cells[i], CellWidth);
  return line;
}

void AddTable(QStringList &Lines, const QStringList &Headings,
              const std::array<QStringList, 3> &Rows, bool FirstLeft) {
  Lines << TableLine(Headings, FirstLeft);
  for (const QStringList &row : Rows) Lines << TableLine(row, FirstLeft);
  // 66 dashes span the 6 headings of 11 characters each.
  Lines << QString(66, QLatin1Char('-'));
}

}  // namespace

QStringList AnovaReport(const TAnovaReportInput &In, const TAnovaResult &Result,
                        const TTextTr &Tr) {
  const QString equals(66, QLatin1Char('=')), dashes(66, QLatin1Char('-'));
  QStringList lines{equals, TrText(Tr, QStringLiteral("MSG_ANOVA_1F")), equals, QString()};
  lines << TrText(Tr, QStringLiteral("Data File")) + QStringLiteral(": ") + In.DataFile;
  lines << TrText(Tr, QStringLiteral("Treatment Variable")) + QStringLiteral(": ") +
               (In.ByClassNumbers ? QStringLiteral("class number") : In.TreatmentName);
  lines << TrText(Tr, QStringLiteral("Dependent Variable")) + QStringLiteral(": ") +
               In.DependentName;
  if (Result.LeftOut > 0)
    lines << TrText(Tr, QStringLiteral("MSG_ROWS_LEFT_OUT"), {QString::number(Result.LeftOut)});
  lines << QString() << dashes << In.AnovaHeader;
  const QStringList headings = AnovaHeadings(Tr);
  // A result that isn't valid still prints both tables, with their row labels only.
  AddTable(lines, headings, AnovaCells(Result.Anova, Result.Valid, Tr), false);
  lines << QString() << dashes << In.LeveneHeader;
  lines << QStringLiteral("(") + TrText(Tr, QStringLiteral("based on the")) + QLatin1Char(' ') +
               In.LeveneKindText + QStringLiteral(")");
  AddTable(lines, headings, AnovaCells(Result.Levene, Result.Valid, Tr), true);
  return lines;
}
