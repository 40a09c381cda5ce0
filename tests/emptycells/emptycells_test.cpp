// Every calculation that reads cells of the data matrix, run on a small table with an empty cell:
// once with 0 stored under the empty state and once with 1e300. Each result must be the same both
// times, so no calculation reads the stored number; where a calculation's rule leaves out the
// empty cell's whole row (listwise, or the pair of the cell), the result must also equal the one
// of the table without that row. Every registered window is a row of the table or stands on one
// of the two lists below, so that a new window cannot slip past the net.
#include "app/programwindows.h"
#include "charts/dendrogramdata.h"
#include "dataedit/corrtable.h"
#include "datatable/datatable.h"
#include "exploration/anovacalc.h"
#include "exploration/clustertables.h"
#include "exploration/stattests.h"
#include "matrix/matrix.h"
#include "shell/commdata.h"
#include "shell/windowregistry.h"

#include <QPointF>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

// The empty cell of the table below.
constexpr int EmptyCol = 2, EmptyRow = 4;

// Five columns of twelve rows, classes 1 to 3; column 3 holds treatment levels. Column 1 carries
// mark A and column 2 mark B, the blocks of the statistical tests.
std::unique_ptr<TDataTable> NetTable(double Stored) {
  static const double values[5][12] = {
      {5.1, 4.9, 6.3, 5.8, 7.1, 6.5, 5.5, 4.7, 6.9, 6.0, 5.2, 6.7},
      {3.5, 3.0, 3.3, 0, 3.0, 2.8, 2.6, 3.2, 3.1, 2.2, 3.4, 3.0},
      {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3},
      {1.4, 1.3, 6.0, 5.1, 5.9, 4.6, 4.0, 1.6, 5.4, 5.0, 1.5, 5.2},
      {0.2, 0.4, 2.5, 1.9, 2.1, 1.5, 1.3, 0.2, 2.3, 1.5, 0.1, 2.3}};
  auto table = std::make_unique<TDataTable>();
  TDataTable &t = *table;
  t.Resize(5, 12);
  for (int c = 1; c <= 5; ++c) {
    t.SetColName(c, QStringLiteral("V") + QString::number(c));
    for (int r = 1; r <= 12; ++r) t.SetElem(c, r, values[c - 1][r - 1]);
  }
  for (int r = 1; r <= 12; ++r) {
    t.SetRowName(r, QStringLiteral("R") + QString::number(r));
    t.SetRowAttrib(r, (r - 1) % 3 + 1);
    t.SetCellState(1, r, csMarkA);
    t.SetCellState(2, r, csMarkB);
  }
  t.SetElem(EmptyCol, EmptyRow, Stored);
  t.SetCellState(EmptyCol, EmptyRow, csMarkB | csEmpty);
  return table;
}

QString Number(double v) {
  return QString::number(v, 'g', 17);
}

QString Numbers(const TMatrix &m) {
  QStringList out;
  for (int r = 1; r <= m.NrOfRows(); ++r)
    for (int c = 1; c <= m.NrOfColumns(); ++c) out << Number(m.Elem(c, r));
  return out.join(u' ');
}

// How a calculation treats the empty cell.
enum TRule {
  ruPairwise,  // a pair or a pairwise measure with the empty cell is left out
  ruListwise,  // the row (object, sample value) of the empty cell is left out
  ruEmptyOutput,
  ruRefuses  // it refuses, naming the cell
};

struct TNetRow {
  std::string name;
  const char *window;
  TRule rule;
  // The rule leaves out the empty cell's row as a whole: the table without it gives the same.
  bool sameWithoutTheRow;
  std::function<QString(const TDataTable &)> run;
};

void PrintTo(const TNetRow &Row, std::ostream *Out) {
  *Out << Row.name;
}

QString StatTestText(const TStatTestDef &Def, const TDataTable &Data) {
  TStatTestInput input;
  input.Data = &Data;
  input.RefValue = Def.Ask == riMean ? 5.5 : Def.Ask == riStdDev ? 0.8 : 0.3;
  input.MarkOutliers = true;
  const TStatTestResult r = Def.Run(input);
  QStringList out{StartError(Def, Data), r.ErrorKey, r.ErrorParams.join(u' ')};
  out << r.Report.Lines;
  for (const auto &[c, row] : r.MarkA) out << QString::number(c) + u',' + QString::number(row);
  for (const QPointF &p : r.ChartPoints) out << Number(p.x()) + u',' + Number(p.y());
  return out.join(u'\n');
}

// The tests whose pairs are A and B side by side; the others take each block's values.
bool PairedTest(const TStatTestDef &Def) {
  const QString b = QLatin1String(Def.Button);
  return b == "SBMatchedP" || b == "SButWilcoxonPairDiff" || b == "SButCorr" ||
         b == "SbutChi2TestFq";
}

QString ClusterText(const TDataTable &Data) {
  TDendrogramData d;
  d.SetSuppressClustAnal(true);
  const std::vector<int> rows = LoadHCATable(*d.Data, Data, {1, 2, 4}, true);
  d.SetClusterMethod(cmWard);
  d.SetDistMeasure(dmEuclid);
  d.SetSuppressClustAnal(false);
  QStringList out;
  for (int k = 1; k <= d.ClustDist().NrOfElem(); ++k) out << Number(d.ClustDist().Elem(k));
  for (int k = 1; k <= d.Data->NrOfRows(); ++k) out << d.Data->RowName(k);
  return out.join(u' ');
}

QString CorrStructText(const TDataTable &Data) {
  std::vector<int> rows;
  for (int r = 1; r <= Data.NrOfRows(); ++r) rows.push_back(r);
  QStringList out;
  for (bool squared : {false, true})
    for (int a = 1; a <= Data.NrOfColumns(); ++a)
      for (int b = a + 1; b <= Data.NrOfColumns(); ++b)
        out << Number(PairwiseProfileDistance(Data, rows, a, b, squared));
  return out.join(u' ');
}

QString AnovaText(const TDataTable &Data, int TreatCol, int DepCol) {
  const TAnovaResult r = CalcAnova(Data, TreatCol, DepCol, lkAbsolute);
  QStringList out{r.ErrorKey, QString::number(r.NGroups), QString::number(r.NUsed)};
  for (const TAnovaTable *t : {&r.Anova, &r.Levene}) {
    for (double ss : t->SS) out << Number(ss);
    out << Number(t->F) << Number(t->p);
  }
  return out.join(u' ');
}

QString CorrTableText(const TDataTable &Data, int Mode) {
  // The routine takes a table it may prepare; the net's table stays as it is.
  TDataTable copy;
  copy.CopyContentsFrom(&Data);
  TMatrix out;
  if (!CalcCorrelationTable(copy, Mode, out)) return QStringLiteral("aborted");
  return Numbers(out);
}

std::vector<TNetRow> NetRows() {
  std::vector<TNetRow> rows;
  for (const TStatTestDef &def : StatTests())
    rows.push_back({std::string("StatTests_") + def.Button, "TFrmStatTests",
                    PairedTest(def) ? ruPairwise : ruListwise, PairedTest(def),
                    [&def](const TDataTable &d) { return StatTestText(def, d); }});
  rows.push_back({"ClusterAnalysis", "TFrmHCA", ruListwise, true, ClusterText});
  rows.push_back({"CorrelationStructure", "TFrmVCorrStruct", ruPairwise, false, CorrStructText});
  rows.push_back({"AnovaByColumn", "TFrmAnova1F", ruListwise, true,
                  [](const TDataTable &d) { return AnovaText(d, 3, 2); }});
  rows.push_back({"AnovaByClass", "TFrmAnova1F", ruListwise, true,
                  [](const TDataTable &d) { return AnovaText(d, 0, 2); }});
  rows.push_back({"AnovaEmptyTreatment", "TFrmAnova1F", ruListwise, true,
                  [](const TDataTable &d) { return AnovaText(d, 2, 1); }});
  const char *modes[] = {"Scatter", "Covariance", "Pearson", "RSquared", "SquaredDiff", "Spearman"};
  for (int mode = cmScatter; mode <= cmRankCorr; ++mode)
    rows.push_back({std::string("CorrelationTable_") + modes[mode], "TFrmCorrTab", ruPairwise,
                    false, [mode](const TDataTable &d) { return CorrTableText(d, mode); }});
  return rows;
}

// The text without the lines that count what was left out, which the table without the row lacks.
QString WithoutLeftOutCounts(const QString &Text) {
  QStringList lines = Text.split(u'\n');
  lines.removeIf(
      [](const QString &l) { return l.startsWith(QStringLiteral("MSG_PAIRS_LEFT_OUT")); });
  return lines.join(u'\n');
}

class EmptyCellNet : public testing::TestWithParam<TNetRow> {};

TEST_P(EmptyCellNet, TheStoredNumberUnderTheEmptyCellChangesNothing) {
  const TNetRow &row = GetParam();
  const QString withZero = row.run(*NetTable(0));
  const QString withHuge = row.run(*NetTable(1e300));
  EXPECT_EQ(withZero, withHuge);
  EXPECT_FALSE(withHuge.contains(QStringLiteral("e+300")));
  if (row.sameWithoutTheRow) {
    auto without = NetTable(0);
    without->RemoveRow(EmptyRow);
    EXPECT_EQ(WithoutLeftOutCounts(withZero), row.run(*without));
  }
}

INSTANTIATE_TEST_SUITE_P(Calculations, EmptyCellNet, testing::ValuesIn(NetRows()),
                         [](const testing::TestParamInfo<TNetRow> &info) {
                           return info.param.name;
                         });

// Windows that compute nothing from the cells of the data matrix: dialogs of settings, colours
// and choices, file imports (they read files and write cells), generators that only write cells,
// and the script and chart windows (the script functions are netted apart).
const QSet<QString> ReadNoCells = {
    "TFrmAssignClSy",    "TFrmAuxmSel",    "TFrmChart",     "TFrmClCol",
    "TFrmDateGen",       "TFrmDigitize",   "TFrmDistCalc",  "TFrmEditCalPoint",
    "TFrmImportCsv",     "TFrmImportText", "TFrmImportXLS", "TFrmMarkColors",
    "TFrmMemoDialog",    "TFrmPyScript",   "TFrmRandGen",   "TFrmScriptEdit",
    "TFrmSearchScripts", "TFrmSelMarks",   "TFrmSetupPlot", "TFrmSimpleTextImport",
    "TFrmVrloScripts",   "TFrm2DDesigner"};

// Windows that read cells and still wait for their row in the net; each one leaves this list
// with its row.
const QSet<QString> AwaitingTheirRow = {"TFrmAdaBoost",
                                        "TFrmApplyPLS",
                                        "TFrmAuxmats",
                                        "TFrmBLManual",
                                        "TFrmCfMetrics",
                                        "TFrmClassEdit",
                                        "TFrmClassVars",
                                        "TFrmContingency",
                                        "TFrmContourPlot",
                                        "TFrmCopyColToHd",
                                        "TFrmCorrFunc",
                                        "TFrmCreateIndiVars",
                                        "TFrmCrossTerms",
                                        "TFrmDataEditTools",
                                        "TFrmDataImputation",
                                        "TFrmDecisionForest",
                                        "TFrmDichotomize",
                                        "TFrmExportCsv",
                                        "TFrmFFT",
                                        "TFrmFilter",
                                        "TFrmGrownet",
                                        "TFrmIntegrate",
                                        "TFrmInterpol",
                                        "TFrmKohonen",
                                        "TFrmMBL",
                                        "TFrmMBLmod",
                                        "TFrmMClassLDA",
                                        "TFrmMLR",
                                        "TFrmMLRVarsel",
                                        "TFrmMLRmod",
                                        "TFrmMathTransform",
                                        "TFrmMatrix",
                                        "TFrmMatrixStack",
                                        "TFrmMultiCollin",
                                        "TFrmNomEdit",
                                        "TFrmPCA",
                                        "TFrmPCRCalc",
                                        "TFrmPLS",
                                        "TFrmPlots",
                                        "TFrmRBFNet",
                                        "TFrmRFmod",
                                        "TFrmRasterizer",
                                        "TFrmRidgeReg",
                                        "TFrmRot3D",
                                        "TFrmScaleData",
                                        "TFrmScatterPlots",
                                        "TFrmShuffle",
                                        "TFrmSort",
                                        "TFrmSpikeDetect",
                                        "TFrmSplit",
                                        "TFrmSurf3D",
                                        "TFrmTextExport",
                                        "TFrmUniVarStat",
                                        "TFrmUnivReg",
                                        "TFrmkMeans"};

TEST(EmptyCellNetWindows, EveryRegisteredWindowIsInTheNetOrListed) {
  RegisterProgramWindows();
  QSet<QString> netted;
  for (const TNetRow &row : NetRows()) netted.insert(QLatin1String(row.window));
  for (const QString &name : RegisteredWindowClasses()) {
    const int places = int(netted.contains(name)) + int(ReadNoCells.contains(name)) +
                       int(AwaitingTheirRow.contains(name));
    EXPECT_EQ(places, 1) << name.toStdString()
                         << ": a row of the net, or on exactly one of the two lists";
  }
  const QStringList registered = RegisteredWindowClasses();
  for (const QSet<QString> *list : {&ReadNoCells, &AwaitingTheirRow, &std::as_const(netted)})
    for (const QString &name : *list)
      EXPECT_TRUE(registered.contains(name)) << name.toStdString() << " is not registered";
}

}  // namespace
