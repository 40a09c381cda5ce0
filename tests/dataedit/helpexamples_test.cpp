// The worked examples of the data tool pages: every number an example gives is what the tool's
// own routine computes for the bundled sample data.
#include "dataedit/classnumbers.h"
#include "dataedit/columntoheadings.h"
#include "dataedit/indicatorblocks.h"
#include "dataedit/marktools.h"
#include "dataedit/mathtransform.h"
#include "dataedit/raster.h"
#include "dataedit/textextraction.h"
#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "shell/commdata.h"
#include "statistics/expreval.h"

#include "tests/common/helpexamples.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

// Named: the test files of a batch share one translation unit.
namespace dataeditexamples {

constexpr int Alcohol = 1, Flavanoids = 7, Proline = 13, Cultivar = 14;

void LoadWine(TDataTable &Wine) {
  EXPECT_EQ(Wine.ImportASC(VareloSourceDir() + QStringLiteral("/resources/samples/wine.asc")), 0);
}

// The formula page: the nominal Cultivar column refuses the formula, an appended column takes it;
// the page names the column count and how many wines get -1 and 0.
QStringList WineComparisonNumbers() {
  TDataTable wine;
  LoadWine(wine);
  TMathExpression exp;
  QString msg;
  if (ExecuteFormula(QStringLiteral("C14 = C1 > 13"), msg, wine, exp) != frCategorialTarget)
    return {QStringLiteral("C14 taken")};
  wine.Resize(wine.NrOfColumns() + 1, wine.NrOfRows());
  if (ExecuteFormula(QStringLiteral("C15 = C1 > 13"), msg, wine, exp) != frOK) return {msg};
  int minusOne = 0, zero = 0;
  for (int r = 1; r <= wine.NrOfRows(); ++r) {
    if (wine.CellState(15, r) & csNotNumber) continue;
    minusOne += wine.Elem(15, r) == -1;
    zero += wine.Elem(15, r) == 0;
  }
  return {QString::number(wine.NrOfColumns()), QString::number(minusOne), QString::number(zero)};
}

// The class editor: the rows of each cultivar, then the preview of Proline onto classes 1 to 5.
QStringList ClassNumbers() {
  TDataTable wine;
  LoadWine(wine);
  const std::vector<int> classes = RowClasses(wine);
  QStringList printed;
  for (int c = 1; c <= 3; ++c)
    printed << QString::number(std::count(classes.begin(), classes.end(), c));
  const TClassMapping mapping = ClassMappingOf(wine, Proline, 1, 5);
  printed << strff(mapping.Min, 1, 0) << strff(mapping.Max, 1, 0);
  const TClassCounts counts = MappedClassCounts(wine, Proline, mapping);
  for (int c = 1; c <= 5; ++c) printed << QString::number(counts[size_t(c)]);
  return printed;
}

// The data editor: the threshold tool on the selected Proline column.
QStringList ThresholdNumbers() {
  TDataTable wine;
  LoadWine(wine);
  const TCellBlock column = ToolBlock(wine, Proline + 1, 1, Proline + 1, wine.NrOfRows());
  return {QString::number(MarkByThreshold(wine, column, 1000, true))};
}

// The indicator variables of Cultivar: their names and how many rows hold 1.
QStringList IndicatorNumbers() {
  TDataTable wine;
  LoadWine(wine);
  const int first = wine.NrOfColumns() + 1;
  if (CreateIndicatorBlocks(wine, {Cultivar}) != 3) return {QStringLiteral("not three columns")};
  QStringList names, ones;
  for (int c = first; c < first + 3; ++c) {
    names << wine.ColName(c);
    int n = 0;
    for (int r = 1; r <= wine.NrOfRows(); ++r) n += wine.Elem(c, r) == 1;
    ones << QString::number(n);
  }
  return names + ones;
}

// Proline as row headings: "P", width 4, no decimals, leading zeros; row 1 and the row of 680.
QStringList RowHeadingNumbers() {
  TDataTable wine;
  LoadWine(wine);
  TRowHeadingFormat format;
  format.Leading = QStringLiteral("P");
  format.FieldWidth = 4;
  format.DecPlaces = 0;
  format.LeadingZeros = true;
  int row680 = 1;
  while (row680 < wine.NrOfRows() && wine.Elem(Proline, row680) != 680) ++row680;
  return {strff(wine.Elem(Proline, 1), 1, 0), RowHeadingOf(wine, Proline, 1, format),
          RowHeadingOf(wine, Proline, row680, format)};
}

// The rasterizer on Alcohol (5 steps) and Flavanoids (3 steps) over their full ranges.
QStringList RasterNumbers() {
  TDataTable wine;
  LoadWine(wine);
  std::vector<TRasterVariable> vars;
  for (const auto &[col, steps] : {std::pair{Alcohol, 5}, std::pair{Flavanoids, 3}}) {
    TRasterVariable v{wine.ColName(col), 0, 0, steps};
    double lo = 0, hi = 0;
    wine.MinMaxOfNumCells(col, 1, col, wine.NrOfRows(), lo, hi);
    RasterRangeLimits(rrFull, lo, hi, v.Lower, v.Upper);
    vars.push_back(v);
  }
  TDataTable raster;
  MakeRaster(vars, raster);
  QStringList printed{QString::number(raster.NrOfColumns()), QString::number(raster.NrOfRows())};
  for (int r = 1; r <= 5; ++r) printed << strff(raster.Elem(1, r), 1, 2);
  for (int r : {1, 6, 11}) printed << strff(raster.Elem(2, r), 1, 2);
  return printed;
}

// The script import of wine.csv: row names and alcohol from the first two fields of each line.
QStringList ScriptImportNumbers() {
  TExtractionRun run;
  run.TextFile = VareloSourceDir() + QStringLiteral("/resources/samples/wine.csv");
  run.Filter.SkipBefore = 1;
  run.Filter.VarNames = {QStringLiteral("alc")};
  run.Filter.Script = {"copyuntil(',', name)", "copyuntil(',', alc)", "emit(rowname=name)",
                       "emit(c1=alc)"};
  TDataTable preview;
  const TExtractionResult result = RunTextExtraction(run, preview);
  if (!result.Error.isEmpty()) return {result.Error};
  const int rows = preview.NrOfRows();
  return {QString::number(rows), preview.RowName(1), preview.RowName(rows),
          strff(preview.Elem(1, 1), 1, 2)};
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HelpExamples,
    testing::Values(
        TExampleRow{"WineComparison", "math_form_const_var_ops",
                    "Resize Data Matrix... ({} columns); then `C15 = C1 > 13` writes \u2212"
                    "1 for the {} wines with more than 13 % alcohol and 0 for the other {}.",
                    WineComparisonNumbers},
        TExampleRow{"ClassEditor", "class_edit",
                    "{} rows of class 1, {} of class 2 and {} of class 3. Extract from Proline "
                    "with the classes 1 to 5 (Proline runs from {} to {}): the preview shows {}, "
                    "{}, {}, {} and {} rows.",
                    ClassNumbers},
        TExampleRow{"DataEditorThreshold", "numerical_data_editor",
                    "type 1000 as threshold and press \"above\": the {} wines with at least 1000 "
                    "mg/l proline are marked red.",
                    ThresholdNumbers},
        TExampleRow{"IndicatorVariables", "indicator_vars",
                    "three columns \"{}\", \"{}\" and \"{}\" are appended, holding 1 in {}, {} and "
                    "{} rows.",
                    IndicatorNumbers},
        TExampleRow{"RowHeadings", "copy_datatorowhead",
                    "row 1 (Proline {}) becomes \"{}\", and a Proline of 680 \"{}\".",
                    RowHeadingNumbers},
        TExampleRow{"Raster", "rasterizer",
                    "the size is \"{} x {}\". Alcohol runs {}, {}, {}, {}, {} in rows 1–5 while "
                    "Flavanoids stays at its minimum {}; rows 6–10 repeat the Alcohol values with "
                    "Flavanoids {}, rows 11–15 with {}.",
                    RasterNumbers},
        TExampleRow{"ScriptImport", "import_textdata",
                    "Apply Script: the preview holds {} rows {} … {} with the alcohol of each wine "
                    "in C1 ({} in row 1).",
                    ScriptImportNumbers}),
    RowName<TExampleRow>);

}  // namespace dataeditexamples
