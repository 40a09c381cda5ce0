// Univariate statistics of chosen cells of a data table, in two passes: count, sum and extremes
// first, then moments, quartiles, tests and mode.
#pragma once

#include "shell/currentdataset.h"

class TDataTable;

struct TUnivariateResult {
  double NumData = 0;
  double Sum = 0;
  double Mean = 0;
  double Variance = 1;
  double StdDev = 1;  // from scaled values: finite where the variance itself overflows
  double Skewness = 0;
  double PSkewness = 0;  // negative when not available
  double Kurtosis = 0;   // excess kurtosis
  double PKurtosis = 0;  // negative when not available
  double Mode = 0;
  double Q1 = 0, Q2 = 0, Q3 = 0;
  double Minimum = 0, Maximum = 0;
  double SumSqr = 0, SumCub = 0, SumQuad = 0;  // powers of the deviations from the mean
};

// The result the formatters read by default.
inline TUnivariateResult UnivariateResult;

// Selectors: 0 every cell, -1 mark A, -2 mark B, -3 mark A or B, -4 both marks; a positive
// selector is a column (column passes, optionally only the rows of class ClassNr, -1 all rows)
// or a row (row passes). Only cells that hold a number are used. Pass 2 follows pass 1 with the
// same arguments.
void CalcColumnStatsPass1(int Selector, int ClassNr = -1,
                          const TDataTable &Table = CurrentDataTable(),
                          TUnivariateResult &Result = UnivariateResult);
void CalcColumnStatsPass2(int Selector, int ClassNr = -1,
                          const TDataTable &Table = CurrentDataTable(),
                          TUnivariateResult &Result = UnivariateResult);
void CalcRowStatsPass1(int Selector, const TDataTable &Table = CurrentDataTable(),
                       TUnivariateResult &Result = UnivariateResult);
void CalcRowStatsPass2(int Selector, const TDataTable &Table = CurrentDataTable(),
                       TUnivariateResult &Result = UnivariateResult);
