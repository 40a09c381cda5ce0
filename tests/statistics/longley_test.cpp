// The NIST StRD Longley regression (longley.json, made by gen_longley.py): coefficients, standard
// errors, residual deviation and R^2 of MultiLinRegOfColumns against the certified values, in the
// units NIST publishes and in those of R's datasets::longley.
#include "statistics/regression.h"

#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The least number of correct digits each certified value must keep.
constexpr double MinDigits = 10;

// Log relative error, the measure of the NIST StRD reports: correct significant digits, at most 15.
double CorrectDigits(double value, double certified) {
  const double error = std::fabs(value - certified) / std::fabs(certified);
  return error == 0 ? 15 : std::min(15.0, -std::log10(error));
}

QJsonArray Units() {
  QFile file((VareloTestData() + QStringLiteral("/longley.json")));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object()["units"].toArray();
}

class Longley : public testing::TestWithParam<int> {};

TEST_P(Longley, ReachesTheCertifiedValues) {
  const QJsonArray units = Units();
  ASSERT_EQ(units.size(), 2);
  const QJsonObject unit = units[GetParam()].toObject();
  const QJsonArray x = unit["x"].toArray(), y = unit["y"].toArray();
  const int n = static_cast<int>(y.size()), k = static_cast<int>(x.size());
  // Predictors in columns 1..6, the response in column 7.
  TMatrix data;
  data.Resize(k + 1, n);
  for (int r = 1; r <= n; ++r) {
    for (int c = 1; c <= k; ++c) data.SetVal(c, r, x[c - 1].toArray()[r - 1].toDouble());
    data.SetVal(k + 1, r, y[r - 1].toDouble());
  }
  TVector coeffs, delta;
  double sd = 0, F = 0, rss = 0;
  bool nearSingular = true;
  TIntArray predictors(k);
  for (int c = 1; c <= k; ++c) predictors[c - 1] = c;
  const double R = MultiLinRegOfColumns(&data, predictors, k + 1, false, sd, F, rss, &coeffs,
                                        &delta, nearSingular);
  EXPECT_FALSE(nearSingular);
  const double s = std::sqrt(rss / (n - k - 1));
  const QJsonArray certified = unit["coefficients"].toArray(), se = unit["stderrs"].toArray();
  double fewest = 15;
  // The certified intercept comes first, ours last.
  for (int j = 0; j <= k; ++j) {
    const int ours = j == 0 ? k + 1 : j;
    const double b = CorrectDigits(coeffs.GetVal(ours), certified[j].toDouble());
    const double e = CorrectDigits(s * delta.GetVal(ours), se[j].toDouble());
    EXPECT_GE(b, MinDigits) << "coefficient " << j;
    EXPECT_GE(e, MinDigits) << "standard error " << j;
    fewest = std::min({fewest, b, e});
  }
  EXPECT_GE(CorrectDigits(s, unit["residual_sd"].toDouble()), MinDigits);
  EXPECT_GE(CorrectDigits(R * R, unit["r2"].toDouble()), MinDigits);
  RecordProperty("fewest_digits", std::to_string(fewest));
}

INSTANTIATE_TEST_SUITE_P(Units, Longley, testing::Values(0, 1),
                         [](const auto &info) { return info.param == 0 ? "NIST" : "R"; });

}  // namespace
