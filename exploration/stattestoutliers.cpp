// The outlier tests of the statistical tests window: screening against variance and quartile
// limits, and the Dean-Dixon Q test and Grubbs' test at the 5 % level; all can leave mark A on
// the outliers.
#include "datatable/datatable.h"
#include "exploration/stattestblocks.h"
#include "exploration/stattestruns.h"
#include "foundation/formatting.h"
#include "foundation/stringutils.h"
#include "matrix/vector.h"
#include "statistics/outliertests.h"

#include <algorithm>
#include <array>
#include <functional>

namespace {

// Writes the reports of three outlier tests and gathers the cells they flag in MarkA of the
// result. Each Run function collects blocks A and B, opens the report and passes every block that
// holds values to its block routine, which adds text and updates MarkA. The variance and quartile
// screening adds up the outliers of both blocks, while Dean-Dixon and Grubbs start the list afresh
// at each block they test. Input.MarkOutliers is applied last: when it is off, the marks are
// dropped and only the text remains.
QString CellText(int col, int row) {
  return u'[' + QString::number(col) + u',' + QString::number(row) + u']';
}

// Both texts are eight characters wide, so the flag columns stay aligned whichever is chosen.
QString Flag(bool outside) {
  return outside ? QStringLiteral("    yes ") : QStringLiteral("     -  ");
}

// An interval whose ends belong to it: the comparisons are strict, so a value equal to Low or High
// is not outside.
struct TLimits {
  double Low, High;
  bool Outside(double x) const { return x < Low || x > High; }
};

// Derives three pairs of limits from the block's own statistics, then runs every cell through all
// of them; a cell outside at least one is listed and added to MarkA.
void ReportVarIQRBlock(TTestReport &r, const TStatBlocks &blocks, int block,
                       TStatTestResult &result) {
  r.AddBlockHeader(block);
  r.Dashes(40);
  r.BlockLines(blocks, block);
  r.Add();
  const TBlockStats &s = blocks.StatsOf(block);
  // Returning here leaves MarkA untouched, so marks already gathered from the other block survive.
  if (s.Count <= 2) {
    return r.BelowLimit(3);
  }
  r.Labelled(QStringLiteral("1st Quartile"), 20, ReportNumber(s.Q1, 5));
  r.Labelled(QStringLiteral("2nd Quartile"), 20, ReportNumber(s.Q2, 5));
  r.Labelled(QStringLiteral("3rd Quartile"), 20, ReportNumber(s.Q3, 5));
  const double iqr = s.Q3 - s.Q1;
  // With mean 10 and deviation 2 the first two intervals are 5 to 15 and 2 to 18; with quartiles 8
  // and 12 the iqr is 4 and the third is also 2 to 18. A value of 16 is then flagged by the first
  // interval alone. The limits are fixed before the cells are checked, so an outlier found does
  // not alter them for later cells.
  const std::array<std::pair<const char *, TLimits>, 3> limits = {{
      {"Limits for +/- 2.5s", {s.Mean - 2.5 * s.StdDev, s.Mean + 2.5 * s.StdDev}},
      {"Limits for +/- 4.0s", {s.Mean - 4 * s.StdDev, s.Mean + 4 * s.StdDev}},
      {"Limits for iqr", {s.Q1 - 1.5 * iqr, s.Q3 + 1.5 * iqr}},
  }};
  for (const auto &[label, l] : limits)
    r.Labelled(QLatin1String(label), 32,
               strffShowing(l.Low, 8, 4) + QStringLiteral(" ... ") + ReportNumber(l.High, 4));
  r.Add();
  r.Add(r.Tr(QStringLiteral("MSG_OUTLIERLIST")) + u':');
  r.Add();
  r.Add(QStringLiteral("    obj #   value      2.5*s   4.0*s    iqr"));
  r.Dashes(43);
  int found = 0;
  for (const TBlockCell &cell : blocks.CellsOf(block)) {
    QString flags;
    bool any = false;
    for (const auto &[label, l] : limits) {
      flags += Flag(l.Outside(cell.Value));
      any = any || l.Outside(cell.Value);
    }
    // One exceeded limit is enough for the list. The 4.0*s interval encloses the 2.5*s one, so a
    // "yes" under 4.0*s comes with one under 2.5*s, whereas the iqr flag is independent of both.
    if (!any) continue;
    r.Add(RightString(CellText(cell.Col, cell.Row), 9) + u' ' + FormatFloatFit(cell.Value, 10, 4) +
          flags);
    ++found;
    // Appended without clearing, so the second block adds to the first; RunVarIQRTest decides
    // afterwards whether the list is kept.
    result.MarkA.emplace_back(cell.Col, cell.Row);
  }
  r.Dashes(43);
  r.Add(QString::number(found) + u' ' + r.Tr(QStringLiteral("outliers found")));
  r.Add();
  r.Add();
}

// Each level is held both as enumerator and as number, because the Dean-Dixon critical values are
// looked up by the first and the Grubbs ones by the second. The two members of a pair must stay in
// step.
constexpr std::array<std::pair<TSignifLevelEx, double>, 7> DixonLevels = {{{Dot001, 0.001},
                                                                           {Dot002, 0.002},
                                                                           {Dot005, 0.005},
                                                                           {Dot010, 0.01},
                                                                           {Dot020, 0.02},
                                                                           {Dot050, 0.05},
                                                                           {Dot100, 0.1}}};

// The seven levels and their critical values (with Decimals decimals) between two rulers, under
// the table's title.
void CriticalQTable(TTestReport &r, const QString &Title, int Decimals,
                    const std::function<double(TSignifLevelEx, double)> &Critical) {
  r.Add(Title);
  r.Add(QStringLiteral("   ") + r.Tr(QStringLiteral("alpha")) + QStringLiteral("  ") +
        r.Tr(QStringLiteral("value")));
  r.Dashes(12, QStringLiteral("   "));
  // Critical receives both forms of the level and each caller ignores the one it does not need;
  // the number is also what gets printed.
  for (const auto &[level, alpha] : DixonLevels)
    r.Add(QStringLiteral("   ") + strff(alpha, 1, 3) + QStringLiteral("  ") +
          ReportNumber(Critical(level, alpha), Decimals));
  r.Dashes(12, QStringLiteral("   "));
}

void DixonOutlierLines(TTestReport &r, const TDataTable &data, const TBlockCell &cell, double Q,
                       int n) {
  r.Add(QStringLiteral("***** ") + r.Tr(QStringLiteral("outlier found")) + u':');
  r.Labelled(QStringLiteral("data matrix cell"), 20, CellText(cell.Col, cell.Row));
  r.Labelled(QStringLiteral("column identifier"), 20, data.ColName(cell.Col));
  r.Labelled(QStringLiteral("row identifier"), 20, data.RowName(cell.Row));
  r.Labelled(QStringLiteral("data value"), 20, SigDigStr(cell.Value, 10, 4, true));
  // Q and its critical values lie between 0 and 1: four decimals show four digits.
  r.Labelled(QStringLiteral("test statistic"), 20, ReportNumber(Q, 4));
  r.Add();
  // The critical values depend on the number of tested values, so n is captured and the numeric
  // alpha goes unused.
  CriticalQTable(r, r.Tr(QStringLiteral("critical Q-values")) + u':', 4,
                 [n](TSignifLevelEx level, double) { return DeanDixonCriticalValues(n, level); });
}

// The tested values, five to a line; Closing ends the title line.
void TestedDataLines(TTestReport &r, const std::vector<TBlockCell> &cells, const QString &Closing) {
  r.Add();
  // Closing has to bring the right parenthesis itself: "):" with 12 values gives "(N=12):".
  r.Add(r.Tr(QStringLiteral("tested data")) + QStringLiteral(" (N=") +
        QString::number(cells.size()) + Closing);
  r.Dashes(59);
  QString line;
  for (size_t i = 0; i < cells.size(); ++i) {
    line += FormatFloatFit(cells[i].Value, 10, 4);
    if (i + 1 < cells.size()) line += QStringLiteral(", ");
    // A line is written after every fifth value and after the last: 7 values give lines of 5 and
    // 2. With 10 values both conditions hold at i = 9, yet the line is written once and no empty
    // one follows.
    if (i % 5 == 4 || i + 1 == cells.size()) {
      r.Add(line);
      line.clear();
    }
  }
  r.Dashes(59);
}

// Tests one block for a single outlier at the 5 % level and reports either its cell or that there
// is none, followed by the tested values. It replaces the marks in the result, whereas the
// screening above adds to them.
void ReportDixonBlock(TTestReport &r, const TDataTable &data, const TStatBlocks &blocks, int block,
                      TStatTestResult &result) {
  r.Add();
  r.AddBlockHeader(block);
  r.Dashes(40);
  r.BlockLines(blocks, block);
  const std::vector<TBlockCell> &cells = blocks.CellsOf(block);
  const int n = static_cast<int>(cells.size());
  // Sizes from 3 to 100 pass. A block outside this range returns before the marks are touched: if
  // A had an outlier and B holds 2 values, the mark in A stays.
  if (n < 3 || n > 100) {
    r.Add();
    r.Add(r.Tr(QStringLiteral("MSG_DATABETW3AND100")));
    r.Add();
    return;
  }
  TVector v;
  FillVector(v, blocks.Values(block));
  // low and high point into the storage of v, so they are printed while v is still as it was
  // filled.
  const auto [low, high] = std::minmax_element(v.Values(), v.Values() + n);
  r.Labelled(QStringLiteral("Minimum"), 20, ReportNumber(*low, 5));
  r.Labelled(QStringLiteral("Maximum"), 20, ReportNumber(*high, 5));
  r.Add();
  double Q = 0;
  // k is a position counted from 1, and anything below 1 means no outlier; k = 3 refers to
  // cells[2]. The lookup relies on Values and CellsOf listing the block in the same order.
  const int k = DeanDixonTestVec(v, Dot050, Q);
  // Marking follows each tested block: only the last one's outlier keeps its mark.
  result.ResetMarks = true;
  result.MarkA.clear();
  if (k < 1) {
    r.Add(QStringLiteral("***** ") + r.Tr(QStringLiteral("no outliers found")));
  } else {
    DixonOutlierLines(r, data, cells[k - 1], Q, n);
    result.MarkA.emplace_back(cells[k - 1].Col, cells[k - 1].Row);
  }
  TestedDataLines(r, cells, QStringLiteral("):"));
}

void GrubbsOutlierLines(TTestReport &r, const TDataTable &data, const TBlockCell &cell, double G,
                        int n) {
  r.Add(QStringLiteral("***** ") + r.Tr(QStringLiteral("outlier found")) + u':');
  r.Labelled(QStringLiteral("data matrix cell"), 0, CellText(cell.Col, cell.Row));
  r.Labelled(QStringLiteral("column identifier"), 0, data.ColName(cell.Col));
  r.Labelled(QStringLiteral("row identifier"), 0, data.RowName(cell.Row));
  r.Labelled(QStringLiteral("data value"), 0, StripLTBlanks(FormatFloatFit(cell.Value, 10, 4)));
  r.Labelled(QStringLiteral("test statistic"), 0, ReportNumber(G, 3));
  r.Add();
  // Here the numeric alpha selects the critical value and the enumerator is ignored, the reverse
  // of the Dean-Dixon table.
  CriticalQTable(
      r, r.Tr(QStringLiteral("critical Q-values")) + QStringLiteral(": "), 3,
      [n](TSignifLevelEx, double alpha) { return GrubbsCriticalValues(n, alpha, true); });
}

void ReportGrubbsBlock(TTestReport &r, const TDataTable &data, const TStatBlocks &blocks, int block,
                       TStatTestResult &result) {
  r.Add();
  r.AddBlockHeader(block);
  r.Dashes(40);
  r.BlockLines(blocks, block, 5, 0);
  const std::vector<TBlockCell> &cells = blocks.CellsOf(block);
  const int n = static_cast<int>(cells.size());
  // Four values are the least for this test. RunGrubbsTest refuses only if both blocks are short,
  // so one short block can reach this point and gets the message in its section.
  if (n <= 3) {
    r.Add();
    return r.BelowLimit(4);
  }
  TVector v;
  FillVector(v, blocks.Values(block));
  const auto [low, high] = std::minmax_element(v.Values(), v.Values() + n);
  r.Labelled(QStringLiteral("Minimum"), 0, ReportNumber(*low, 5));
  r.Labelled(QStringLiteral("Maximum"), 0, ReportNumber(*high, 5));
  r.Add();
  double G = 0;
  // Preset to a value that counts as "no outlier", in case the test returns without setting it.
  int k = -1;
  const int code = GrubbsTestVec(v, 0.05, G, k);
  // As with Dean-Dixon, only the last tested block's outlier keeps its mark.
  result.ResetMarks = true;
  result.MarkA.clear();
  // An outlier needs both a zero return code and a valid position from 1 up; this also keeps the
  // index k - 1 below from going negative.
  if (code != 0 || k < 1) {
    r.Add(QStringLiteral("***** ") + r.Tr(QStringLiteral("no outliers found")));
  } else {
    GrubbsOutlierLines(r, data, cells[k - 1], G, n);
    result.MarkA.emplace_back(cells[k - 1].Col, cells[k - 1].Row);
  }
  TestedDataLines(r, cells, QStringLiteral(")"));
  r.Add();
}

}  // namespace

TStatTestResult RunVarIQRTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin({}, QStringLiteral("MSG_variqrtestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  for (int block : {1, 2})
    if (blocks.Count(block) > 0) ReportVarIQRBlock(r, blocks, block, result);
  // Set after both blocks, and it follows the option even if no outlier was found.
  result.ResetMarks = Input.MarkOutliers;
  if (!Input.MarkOutliers) result.MarkA.clear();
  result.ShowReport = true;
  return result;
}

TStatTestResult RunDeanDixonTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_deandix.bmp"), QStringLiteral("MSG_dixontestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  for (int block : {1, 2})
    if (blocks.Count(block) > 0) ReportDixonBlock(r, *Input.Data, blocks, block, result);
  // The block routine sets the marks without looking at the option, so they are withdrawn here,
  // after the last block.
  if (!Input.MarkOutliers) {
    result.ResetMarks = false;
    result.MarkA.clear();
  }
  result.ShowReport = true;
  return result;
}

TStatTestResult RunGrubbsTest(const TStatTestInput &Input) {
  const TStatBlocks blocks = CollectBlockData(*Input.Data);
  // Refused only when neither block has four values. Dean-Dixon has no such refusal and explains
  // an unsuitable size within the report instead.
  if (blocks.Count(1) <= 3 && blocks.Count(2) <= 3)
    return Refusal(Input, QStringLiteral("MSG_DATABELOWLIMIT"), {QStringLiteral("4")});
  TStatTestResult result(Input.Translate);
  TTestReport &r = result.Report;
  r.Begin(QStringLiteral("explain_grubbs.bmp"), QStringLiteral("MSG_grubbstestresults"));
  r.AddOverlapWarning(blocks.OverlapCount);
  for (int block : {1, 2})
    if (blocks.Count(block) > 0) ReportGrubbsBlock(r, *Input.Data, blocks, block, result);
  if (!Input.MarkOutliers) {
    result.ResetMarks = false;
    result.MarkA.clear();
  }
  result.ShowReport = true;
  return result;
}
