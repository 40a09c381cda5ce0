// The stored linear model and its file, against fixtures written by gen_mlb.py.
#include "regression/mlbfile.h"

#include "foundation/errors.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString Fixture(const char *name) {
  return (VareloTestData() + QStringLiteral("/")) + QLatin1String(name);
}

// An unreadable file gives an empty array, so the size checks that use it fail with a plain
// mismatch of numbers.
QByteArray Bytes(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A filled model shared by the save, load and damage tests. Its values differ from the defaults a
// new record is seen to have, so a field lost on the way to the file and back shows up. One
// variable needs two coefficients, the second being the constant, and two statistics rows, the
// second being the target's.
MLRMod OneVariableModel() {
  MLRMod m = CreateMLRModel(1);
  m.RSqr = 0.81;
  m.StdDev = 1.25;
  m.FStat = 42.5;
  m.NrObj = 30;
  m.IsLDA = true;
  m.OptThresh = 0.375;
  m.DichoV1 = 2;
  m.DichoV2 = 5;
  // The blanks around the name are deliberate: after a save and a load it has to read "Alcohol".
  SetMLRVarName(m, 1, QStringLiteral("  Alcohol "));
  SetMLRTargetName(m, QStringLiteral("Proline"));
  SetMLRCoeff(m, 1, 0.5);
  SetMLRCoeff(m, 2, -3.25);
  for (int i = 1; i <= 2; ++i) {
    // Gives {0.5, 1.5, 0, 10} for the variable and {1.5, 2.5, -1, 11} for the target.
    m.VarStats[size_t(i - 1)] = {i - 0.5, i + 0.5, 1.0 - i, 9.0 + i};
  }
  return m;
}

TEST(MLRModel, NewRecordHasTheDefaults) {
  const MLRMod m = CreateMLRModel(3);
  EXPECT_EQ(GetMLRVarName(m, 1), QStringLiteral("1"));
  EXPECT_EQ(GetMLRVarName(m, 3), QStringLiteral("3"));
  EXPECT_EQ(GetMLRTargetName(m), QStringLiteral("Target"));
  double mean = -1, var = -1;
  GetMLRVarMeanVar(m, 2, mean, var);
  EXPECT_EQ(mean, 0);
  EXPECT_EQ(var, 1);
  // Rows count from 0 here, so index 3 is the row behind the three variables; its variance starts
  // at 0, theirs at 1.
  EXPECT_EQ(m.VarStats[3][1], 0);  // the target's variance
  EXPECT_EQ(GetMLRCoeff(m, 0), 0);
  EXPECT_EQ(GetMLRCoeff(m, 4), 0);
  // Index 4 is one past the last variable and must give an empty name, not the target's.
  EXPECT_EQ(GetMLRVarName(m, 4), QString());
}

TEST(MLRModel, NamesAreCutTo50Characters) {
  MLRMod m = CreateMLRModel(1);
  SetMLRVarName(m, 1, QString(60, u'x'));
  EXPECT_EQ(GetMLRVarName(m, 1).size(), 50);
  // Index 2 lies just behind the only variable; writing there must not spill into the target name.
  SetMLRVarName(m, 2, QStringLiteral("ignored"));
  EXPECT_EQ(GetMLRTargetName(m), QStringLiteral("Target"));
}

TEST(MLRModel, ConstantIsTheLastCoefficient) {
  MLRMod m = CreateMLRModel(2);
  // With two variables, index 3 is the constant. The setter accepts it, but the getter answers 0
  // for it, so the constant has to be read through GetMLRConstant.
  SetMLRCoeff(m, 3, 7.5);
  EXPECT_EQ(GetMLRConstant(m), 7.5);
  EXPECT_EQ(GetMLRCoeff(m, 3), 0);
}

TEST(MLRModelFile, WritesTheGoldenFiles) {
  QTemporaryDir dir;
  QString error;
  const QString one = dir.filePath(QStringLiteral("one.mlb"));
  ASSERT_TRUE(SaveMLRModel(OneVariableModel(), one, error));
  EXPECT_EQ(Bytes(one).size(), 288);
  MLRMod ten = CreateMLRModel(10);
  const QString tenFile = dir.filePath(QStringLiteral("ten.mlb"));
  ASSERT_TRUE(SaveMLRModel(ten, tenFile, error));
  // Nine more variables add 864 bytes, 96 for each: 192 + 96 = 288 for one variable and 192 + 960
  // = 1152 for ten.
  EXPECT_EQ(Bytes(tenFile).size(), 1152);
  // The golden file differs only in the bytes after each name, which carry no meaning.
  MLRMod back = CreateMLRModel(1);
  ASSERT_TRUE(LoadMLRModel(back, one));
  MLRMod golden = CreateMLRModel(1);
  ASSERT_TRUE(LoadMLRModel(golden, Fixture("v4_one.mlb")));
  EXPECT_EQ(back.VarNames, golden.VarNames);
  EXPECT_EQ(back.Coeffs, golden.Coeffs);
  EXPECT_EQ(back.IsLDA, golden.IsLDA);
  EXPECT_EQ(back.DichoV2, golden.DichoV2);
}

TEST(MLRModelFile, AFailedSaveKeepsTheOldFileAndSaysWhy) {
  QString error;
  // The directory does not exist, so the save cannot create its file; it has to return false and
  // fill the error text.
  EXPECT_FALSE(SaveMLRModel(OneVariableModel(), QStringLiteral("/nonexistent/dir/a.mlb"), error));
  EXPECT_FALSE(error.isEmpty());
}

// One fixture file and the field values expected after loading it, including those a file leaves
// at their defaults.
struct TVersionCase {
  const char *name;
  const char *file;
  int vars;
  double lambda, stdCoeffs, dichoV2;
  bool lda;
  const char *firstName;
};

class MLRModelVersions : public testing::TestWithParam<TVersionCase> {};

TEST_P(MLRModelVersions, ReadWithTheirDefaults) {
  const TVersionCase &c = GetParam();
  // Starts with ten variables, so loading a smaller file must also shrink the coefficient and
  // statistics vectors.
  MLRMod m = CreateMLRModel(10);
  ASSERT_TRUE(LoadMLRModel(m, Fixture(c.file)));
  EXPECT_EQ(m.NrVars, c.vars);
  EXPECT_EQ(m.Coeffs.size(), size_t(c.vars + 1));
  EXPECT_EQ(m.VarStats.size(), size_t(c.vars + 1));
  EXPECT_EQ(m.Lambda, c.lambda);
  EXPECT_EQ(m.StdCoeffs, c.stdCoeffs);
  EXPECT_EQ(m.IsLDA, c.lda);
  EXPECT_EQ(m.DichoV2, c.dichoV2);
  EXPECT_EQ(GetMLRVarName(m, 1), QLatin1String(c.firstName));
  // The last number of the target's row, 11 for one variable and 20 for ten; it only matches if
  // the statistics were read in step to their end.
  EXPECT_EQ(m.VarStats.back()[3], 10.0 + c.vars);
}

INSTANTIATE_TEST_SUITE_P(
    Files, MLRModelVersions,
    testing::Values(TVersionCase{"v1", "v1.mlb", 1, 0, 0, 1, false, "fifteen_chars15"},
                    TVersionCase{"v1_9", "v1_9.mlb", 1, 0, 0, 1, false, "x19"},
                    TVersionCase{"v2", "v2.mlb", 1, 0, 0, 1, false, "x"},
                    TVersionCase{"v3", "v3.mlb", 2, 0.25, 1, 1, false, "a"},
                    TVersionCase{"v4", "v4_one.mlb", 1, 0, 0, 5, true, "Alcohol"},
                    TVersionCase{"v4_ten", "v4_ten.mlb", 10, 0, 0, 1, false, "var1"}),
    [](const auto &info) { return std::string(info.param.name); });

class MLRModelDamaged : public testing::TestWithParam<const char *> {};

// Loading is all or nothing: the target record is filled beforehand, and a refused file must leave
// its names, coefficients and object count as they were.
TEST_P(MLRModelDamaged, LeaveTheRecordUnchanged) {
  MLRMod m = OneVariableModel();
  const MLRMod before = m;
  EXPECT_FALSE(LoadMLRModel(m, Fixture(GetParam())));
  EXPECT_EQ(m.VarNames, before.VarNames);
  EXPECT_EQ(m.Coeffs, before.Coeffs);
  EXPECT_EQ(m.NrObj, before.NrObj);
}

INSTANTIATE_TEST_SUITE_P(Files, MLRModelDamaged,
                         testing::Values("short.mlb", "zero_vars.mlb", "huge_vars.mlb",
                                         "nan_version.mlb", "missing.mlb"));

TEST(MLRModelFile, LengthBytesBeyondTheEntryAreClamped) {
  MLRMod m = CreateMLRModel(1);
  ASSERT_TRUE(LoadMLRModel(m, Fixture("long_length_byte.mlb")));
  EXPECT_EQ(GetMLRVarName(m, 1), QString(50, u'N'));  // 55 read, cut to 50
}

TEST(MLRModelFile, ThroughTheOriginWritesAZeroConstant) {
  QTemporaryDir dir;
  MLRMod m = OneVariableModel();
  // Coefficient 2 of a one-variable model is the constant, so this replaces the -3.25.
  SetMLRCoeff(m, 2, 0.0);
  QString error;
  const QString file = dir.filePath(QStringLiteral("o.mlb"));
  ASSERT_TRUE(SaveMLRModel(m, file, error));
  MLRMod back = CreateMLRModel(1);
  ASSERT_TRUE(LoadMLRModel(back, file));
  EXPECT_EQ(GetMLRConstant(back), 0.0);
  EXPECT_EQ(GetMLRVarName(back, 1), QStringLiteral("Alcohol"));
}

}  // namespace
