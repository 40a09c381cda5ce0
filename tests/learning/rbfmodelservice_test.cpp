// The shell's apply command with the real network behind its model service.
#include "learning/rbfmodelservice.h"

#include "datatable/datatable.h"
#include "learning/rbfnet.h"
#include "tests/regression/regressionfixture.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <numeric>

namespace {

// Loads a stored network through the model service, matches its input names to the columns of a
// table and checks that the outputs land in the right rows. The loader has to be registered before
// LoadModel can find it. The second test builds, stores and loads a net of its own to check that
// names cut short in the file still find their columns.
TEST(RbfModelService, AppliesAStoredNetToMatchingColumns) {
  RegisterRbfModelService();
  ASSERT_TRUE(ModelLoaderRegistered(RbfModelService));
  TRbfModel model;
  QString error;
  ASSERT_TRUE(
      LoadModel(RbfModelService, (VareloTestData() + QStringLiteral("/rbf_golden.rbb")), model, error))
      << error.toStdString();
  EXPECT_EQ(model.InputNames,
            QStringList({QStringLiteral("Alcohol"), QStringLiteral("Malic acid, lo")}));

  const auto ref = ReadReference("rbfnet_ref.txt");
  const auto probe = ref.value(QStringLiteral("golden_probe"));
  const auto want = ref.value(QStringLiteral("golden_outputs"));
  ASSERT_EQ(probe.size(), 6u);
  TDataTable table;
  // Given column by column: column 1 takes the results, columns 2 and 3 hold the inputs. Table
  // rows 1, 2 and 4 hold the second, first and third probe row, so with two outputs per row the
  // first outputs expected are want[2], want[0] and want[4].
  FillTable(table,
            {{0, 0, 0, 0}, {probe[2], probe[0], 1, probe[4]}, {probe[3], probe[1], 2, probe[5]}});
  // Case and surrounding blanks differ from the stored names and must not prevent a match.
  table.SetColName(2, QStringLiteral(" alcohol "));
  table.SetColName(3, QStringLiteral("MALIC ACID, LO"));
  // Row 3 lacks an input from here on, so the checks below leave out its result.
  table.SetCellState(2, 3, csEmpty);
  const TInputMatch match = MatchModelInputs(table, model.InputNames, model.KeptNameLength);
  ASSERT_TRUE(match.Matched());
  const std::vector<int> &cols = match.Columns;
  ASSERT_EQ(cols, std::vector<int>({2, 3}));
  EXPECT_EQ(ApplyModelToRows(table, model, cols, 1), 1);
  EXPECT_NEAR(table.Elem(1, 1), want[2], 1e-9);
  EXPECT_NEAR(table.Elem(1, 2), want[0], 1e-9);
  EXPECT_NEAR(table.Elem(1, 4), want[4], 1e-9);

  EXPECT_FALSE(LoadModel(RbfModelService, QStringLiteral("/nonexistent.rbb"), model, error));
  EXPECT_FALSE(error.isEmpty());
  // An empty loader takes the place of the real one, which would otherwise stay registered for
  // tests that run later.
  RegisterModelLoader(RbfModelService, {});
}

// A net trained on the breast cancer descriptors keeps 14 characters of each name; applied to the
// same columns it finds every one of them.
TEST(RbfModelService, ANetFindsTheLongNamesOfItsOwnData) {
  const QStringList names = {
      "mean radius",          "mean texture",         "mean perimeter",
      "mean area",            "mean smoothness",      "mean compactness",
      "mean concavity",       "mean concave points",  "mean symmetry",
      "mean fractal dimension", "radius error",       "texture error",
      "perimeter error",      "area error",           "smoothness error",
      "compactness error",    "concavity error",      "concave points error",
      "symmetry error",       "fractal dimension error", "worst radius",
      "worst texture",        "worst perimeter",      "worst area",
      "worst smoothness",     "worst compactness",    "worst concavity",
      "worst concave points", "worst symmetry",       "worst fractal dimension"};
  TRbfNet net;
  ASSERT_TRUE(net.Resize(int(names.size()), 3, 1));
  // The cut at 14 characters leaves "mean concavity" whole, but "worst concave points" becomes
  // "worst concave " with a blank at its end, which the matching has to cope with.
  for (int i = 0; i < names.size(); ++i) net.SetInVarName(i + 1, names[i]);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("breast_cancer.rbb"));
  QString error;
  ASSERT_TRUE(net.StoreNet(file, error)) << error.toStdString();
  TRbfModel model;
  ASSERT_TRUE(LoadRbfModel(file, model, error)) << error.toStdString();
  TDataTable table;
  table.Resize(int(names.size()) + 1, 2);
  for (int c = 1; c <= names.size(); ++c) table.SetColName(c, names[c - 1]);
  // A column that is no input of the net; the match must not pick it up.
  table.SetColName(int(names.size()) + 1, QStringLiteral("target"));
  const TInputMatch match = MatchModelInputs(table, model.InputNames, model.KeptNameLength);
  EXPECT_TRUE(match.Missing.isEmpty()) << match.Missing.join(u'|').toStdString();
  // Each name must find the column at its own position, 1 to 30. A shortened name that took a
  // neighbour with a similar beginning would show up here.
  std::vector<int> all(size_t(names.size()));
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(match.Columns, all);
}

}  // namespace
