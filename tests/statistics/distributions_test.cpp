// Special functions and distributions against scipy, plus their domain rules and failures.
#include "statistics/continuousdistributions.h"
#include "statistics/discretedistributions.h"
#include "statistics/errors.h"
#include "statistics/specialfunctions.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using TArgs = std::vector<double>;

// Name serves twice: as the key of the routine's fixture rows and as the suffix of its gtest name.
// Call receives the arguments alone, without the expected value.
struct TReferenceRoutine {
  std::string Name;
  std::function<double(const TArgs &)> Call;
  // Allowed |value - reference| / max(1, |reference|).
  double Tolerance;
};

// Fixture values are all read as double; this turns counts and degrees of freedom back into int.
// The cast drops any fraction, so such columns must hold whole numbers.
int I(double v) {
  return static_cast<int>(v);
}

// One row per routine; the arguments come in call order from the fixture.
const std::vector<TReferenceRoutine> &ReferenceRoutines() {
  // Built on the first call and kept, so the returned reference stays valid. A tolerance of 0
  // demands the exact integer and suits the routines that return a count. An index into a must not
  // go beyond the arguments in the routine's fixture rows, as operator[] does not check it.
  static const std::vector<TReferenceRoutine> routines = {
      {"Erf", [](const TArgs &a) { return Erf(a[0]); }, 1e-9},
      {"ErfApprox", [](const TArgs &a) { return ErfApprox(a[0]); }, 1.2e-7},
      {"IncompleteGamma", [](const TArgs &a) { return IncompleteGamma(a[0], a[1]); }, 1e-9},
      {"IncompleteBeta", [](const TArgs &a) { return IncompleteBeta(a[0], a[1], a[2]); }, 1e-9},
      {"LnGamma", [](const TArgs &a) { return LnGamma(a[0]); }, 3e-10},
      {"LnBeta", [](const TArgs &a) { return LnBeta(a[0], a[1]); }, 1e-9},
      {"BinomCoeff", [](const TArgs &a) { return double(BinomCoeff(I(a[0]), I(a[1]))); }, 0.0},
      {"LnBinomCoeff", [](const TArgs &a) { return LnBinomCoeff(I(a[0]), I(a[1])); }, 1e-9},
      {"FisherTransform", [](const TArgs &a) { return FisherTransform(a[0]); }, 1e-15},
      {"FisherTransformInv", [](const TArgs &a) { return FisherTransformInv(a[0]); }, 1e-15},
      {"nDistriDensity", [](const TArgs &a) { return nDistriDensity(a[0]); }, 1e-15},
      {"nDistriIntegral", [](const TArgs &a) { return nDistriIntegral(a[0]); }, 1e-10},
      {"nDistriQuantile", [](const TArgs &a) { return nDistriQuantile(a[0]); }, 1e-9},
      {"ConfidenceInterval", [](const TArgs &a) { return ConfidenceInterval(a[0], a[1], I(a[2])); },
       1e-9},
      {"tDistriDensity", [](const TArgs &a) { return tDistriDensity(a[0], I(a[1])); }, 1e-9},
      {"tDistriIntegral", [](const TArgs &a) { return tDistriIntegral(a[0], I(a[1])); }, 1e-9},
      {"tDistriQuantile", [](const TArgs &a) { return tDistriQuantile(a[0], I(a[1])); }, 1e-8},
      {"Chi2DistriDensity", [](const TArgs &a) { return Chi2DistriDensity(a[0], I(a[1])); }, 1e-9},
      {"Chi2DistriIntegral", [](const TArgs &a) { return Chi2DistriIntegral(a[0], I(a[1])); },
       1e-9},
      {"Chi2DistriQuantile", [](const TArgs &a) { return Chi2DistriQuantile(a[0], I(a[1])); },
       1e-9},
      {"FDistriDensity", [](const TArgs &a) { return FDistriDensity(a[0], I(a[1]), I(a[2])); },
       1e-9},
      {"FDistriIntegral", [](const TArgs &a) { return FDistriIntegral(a[0], I(a[1]), I(a[2])); },
       1e-9},
      {"FDistriQuantile", [](const TArgs &a) { return FDistriQuantile(a[0], I(a[1]), I(a[2])); },
       1e-9},
      {"WeibullDistriDensity",
       [](const TArgs &a) { return WeibullDistriDensity(a[0], a[1], a[2]); }, 1e-14},
      {"BinomDistriDensity",
       [](const TArgs &a) { return BinomDistriDensity(I(a[0]), a[1], I(a[2])); }, 1e-9},
      {"BinomDistriIntegral",
       [](const TArgs &a) { return BinomDistriIntegral(I(a[0]), a[1], I(a[2])); }, 1e-9},
      {"BinomDistriQuantile",
       [](const TArgs &a) {
         // The routine also hands back the probability reached; the fixture comparison covers only
         // the returned count.
         double actual = 0;
         return double(BinomDistriQuantile(I(a[0]), a[1], a[2], actual));
       },
       0.0},
      {"HyperGeoDistriDensity",
       [](const TArgs &a) { return HyperGeoDistriDensity(a[0], I(a[1]), I(a[2]), I(a[3])); }, 1e-9},
  };
  return routines;
}

// Fixture rows by routine name: arguments followed by the expected value.
const std::map<std::string, std::vector<TArgs>> &ReferenceRows() {
  // The lambda runs once, on first use, so all routines share a single reading of the file.
  static const std::map<std::string, std::vector<TArgs>> rows = [] {
    std::map<std::string, std::vector<TArgs>> result;
    QFile file((VareloTestData() + QStringLiteral("/distributions.txt")));
    // If the file cannot be opened the map stays empty, and each routine then fails at its lookup
    // instead of passing with nothing compared.
    if (!file.open(QIODevice::ReadOnly)) return result;
    for (const QByteArray &line : file.readAll().split('\n')) {
      // simplified() trims the line and reduces runs of whitespace to one space, so columns may be
      // aligned freely and a carriage return at the end does no harm.
      const QList<QByteArray> fields = line.simplified().split(' ');
      // An empty line splits into one empty field and is skipped, as is a name without numbers.
      if (fields.size() < 2) continue;
      TArgs values;
      for (qsizetype i = 1; i < fields.size(); ++i) values.push_back(fields[i].toDouble());
      // Rows are appended under their name, so those of one routine need not stand together in the
      // file.
      result[fields[0].toStdString()].push_back(values);
    }
    return result;
  }();
  return rows;
}

class ScipyReference : public testing::TestWithParam<TReferenceRoutine> {};

TEST_P(ScipyReference, AgreesOnGrid) {
  const TReferenceRoutine &routine = GetParam();
  const auto found = ReferenceRows().find(routine.Name);
  // ASSERT rather than EXPECT, because the loop below dereferences found.
  ASSERT_NE(found, ReferenceRows().end()) << "no fixture rows for " << routine.Name;
  double worst = 0;
  // Taken by value: the expected value is popped off the copy, while the shared rows stay whole.
  for (TArgs args : found->second) {
    const double expected = args.back();
    args.pop_back();
    const double value = routine.Call(args);
    // The error is relative for references above 1 in size and absolute below. At a reference of
    // 250 a deviation of 2.5e-7 counts as 1e-9; at 0.001 a deviation of 1e-9 counts as 1e-9 as
    // well.
    const double error = std::fabs(value - expected) / std::max(1.0, std::fabs(expected));
    // A NaN error leaves worst unchanged, because std::max keeps its first argument when the
    // comparison is false. The check below still fails on NaN.
    worst = std::max(worst, error);
    EXPECT_LE(error, routine.Tolerance) << routine.Name << " args " << testing::PrintToString(args)
                                        << " gives " << value << " expected " << expected;
  }
  // Goes into gtest's XML or JSON report, to show how much of the tolerance a routine uses.
  RecordProperty("worst", std::to_string(worst));
}

INSTANTIATE_TEST_SUITE_P(Routines, ScipyReference, testing::ValuesIn(ReferenceRoutines()),
                         [](const auto &info) { return info.param.Name; });

}  // namespace
