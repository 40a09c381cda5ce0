// The shell's apply command with the real network behind its model service.
#include "learning/rbfmodelservice.h"

#include "datatable/datatable.h"
#include "tests/regression/regressionfixture.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

namespace {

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
  FillTable(table,
            {{0, 0, 0, 0}, {probe[2], probe[0], 1, probe[4]}, {probe[3], probe[1], 2, probe[5]}});
  table.SetColName(2, QStringLiteral(" alcohol "));
  table.SetColName(3, QStringLiteral("MALIC ACID, LO"));
  table.SetCellState(2, 3, csEmpty);
  const std::vector<int> cols = MatchModelInputs(table, model.InputNames);
  ASSERT_EQ(cols, std::vector<int>({2, 3}));
  EXPECT_EQ(ApplyModelToRows(table, model, cols, 1), 1);
  EXPECT_NEAR(table.Elem(1, 1), want[2], 1e-9);
  EXPECT_NEAR(table.Elem(1, 2), want[0], 1e-9);
  EXPECT_NEAR(table.Elem(1, 4), want[4], 1e-9);

  EXPECT_FALSE(LoadModel(RbfModelService, QStringLiteral("/nonexistent.rbb"), model, error));
  EXPECT_FALSE(error.isEmpty());
  RegisterModelLoader(RbfModelService, {});
}

}  // namespace
