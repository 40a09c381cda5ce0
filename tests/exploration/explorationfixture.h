// A temporary registry and small data tables for the exploration tests.
#pragma once

#include "datatable/datatable.h"
#include "exploration/plotparams.h"
#include "tests/common/rowname.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

class ExplorationWorld : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  QTemporaryDir FRoot;
};

// One column holding Values (rows 1..n), class 0, interval scale.
void FillColumn(TDataTable &Table, const std::vector<double> &Values);
// The sample data set (178 wines, 14 columns, classes 1..3); false when it cannot be read.
bool LoadWine(TDataTable &Table);
