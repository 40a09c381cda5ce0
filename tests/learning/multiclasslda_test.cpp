// MultiClassLDA against numpy, scipy and scikit-learn (data/gen_mclda.py), its result codes and
// the cases where the scatter matrices degenerate.
#include "learning/multiclasslda.h"

#include "datatable/datatable.h"
#include "foundation/calcprogress.h"
#include "matrix/intvector.h"
#include "matrix/vector.h"
#include "statistics/meantests.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Runs MultiClassLDA on the wine data and on a synthetic set and compares counts, means,
// variances, eigenvalues and directions with values read once from a reference file. The scores
// along each direction also go through Anova1F, whose F and p must agree. Inputs without a
// solution are checked by their result code. Further tests cover a repeated call on the array the
// function has changed, a two-class case worked by hand and an abort.
const QMap<QString, std::vector<double>> &LdaRef() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("mclda_ref.txt");
  return ref;
}

std::vector<double> LdaRefOf(const std::string &Name) {
  // QMap::value() gives an empty vector for an unknown name, so a misspelt key fails here and
  // shows itself in the message.
  const std::vector<double> v = LdaRef().value(QString::fromStdString(Name));
  EXPECT_FALSE(v.empty()) << Name;
  return v;
}

struct TLDAInput {
  TDouble2DArray X;  // [variable][object]
  // One class number per object. The code cases below show the rule: numbers run from 1 to at most
  // the number of objects, and none in between may be unused.
  TIntArray Classes;
};

TLDAInput Wine() {
  TDataTable t;
  EXPECT_TRUE(LoadWineWithCultivarOne(t));
  TLDAInput in;
  in.X.assign(13, TDoubleArray(t.NrOfRows()));
  // The table counts columns and rows from 1, the array from 0: Elem(3, 10) lands in X[2][9]. The
  // class is taken from the row attribute, not from a column.
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    in.Classes.push_back(t.RowAttrib(r));
    for (int c = 1; c <= 13; ++c) in.X[c - 1][r - 1] = t.Elem(c, r);
  }
  return in;
}

TLDAInput Synthetic() {
  TLDAInput in;
  for (double c : LdaRefOf("synth_classes")) in.Classes.push_back(int(c));
  for (int v = 1; v <= 4; ++v) in.X.push_back(LdaRefOf("synth_x" + std::to_string(v)));
  return in;
}

struct TLDAOutput {
  int Result = 99, NClasses = 0;
  TIntArray ClCnt;
  TDouble2DArray ClMeans, ClVars, Dirs;
  TDoubleArray Eig;
};

// Takes the input by value because MultiClassLDA centres the array it is given. The caller's data
// stay as they were, and the reference test still reads them afterwards for the scores.
TLDAOutput RunLDA(TLDAInput In) {
  TLDAOutput o;
  o.Result =
      MultiClassLDA(In.X, In.Classes, o.NClasses, o.ClCnt, o.ClMeans, o.ClVars, o.Dirs, o.Eig);
  return o;
}

// Column d of Dirs with the sign that makes its largest component positive.
TDoubleArray SignFixed(const TDouble2DArray &Dirs, int d) {
  TDoubleArray v;
  size_t big = 0;
  for (size_t i = 0; i < Dirs.size(); ++i) {
    v.push_back(Dirs[i][d]);
    if (std::fabs(v[i]) > std::fabs(v[big])) big = i;
  }
  // An eigenvector and its negative are equally valid, so both sides need one agreed sign before
  // they can be compared: (0.6, -0.8) becomes (-0.6, 0.8). On equal magnitudes the strict
  // comparison above keeps the first component.
  if (v[big] < 0)
    for (double &x : v) x = -x;
  return v;
}

struct TRefCase {
  const char *Tag;
  // A function instead of the data, so that a set is loaded when its test runs and not while the
  // parameters are being registered.
  TLDAInput (*Input)();
};

class MultiClassLDARef : public testing::TestWithParam<TRefCase> {};

TEST_P(MultiClassLDARef, MatchesReference) {
  const std::string tag = GetParam().Tag;
  const TLDAInput in = GetParam().Input();
  const TLDAOutput o = RunLDA(in);
  ASSERT_EQ(o.Result, mclOk);
  const size_t nv = in.X.size(), nk = size_t(o.NClasses);
  // K classes span at most K - 1 directions, and there cannot be more than there are variables: 3
  // classes on 13 variables give 2.
  const int D = std::min<int>(o.NClasses - 1, int(nv));
  const std::vector<double> counts = LdaRefOf(tag + "_counts");
  ASSERT_EQ(nk, counts.size());
  const std::vector<double> means = LdaRefOf(tag + "_means"), vars = LdaRefOf(tag + "_vars");
  for (size_t k = 0; k < nk; ++k) {
    EXPECT_EQ(o.ClCnt[k], int(counts[k]));
    // The reference lists values class by class while the output has the variable first. With 4
    // variables, class 1 and variable 2 (from 0) are means[1 * 4 + 2] = means[6] and
    // ClMeans[2][1].
    for (size_t v = 0; v < nv; ++v) {
      ExpectNear(o.ClMeans[v][k], means[k * nv + v], 1e-10, tag + " mean");
      ExpectNear(o.ClVars[v][k], vars[k * nv + v], 1e-10, tag + " variance");
    }
  }
  const std::vector<double> eig = LdaRefOf(tag + "_eigenvalues"),
                            shares = LdaRefOf(tag + "_shares"), dirs = LdaRefOf(tag + "_dirs");
  double sum = 0;
  // The shares refer to the first D eigenvalues only; the remaining ones are checked to be zero at
  // the end.
  for (int d = 0; d < D; ++d) sum += o.Eig[d];
  for (int d = 0; d < D; ++d) {
    ExpectNear(o.Eig[d], eig[d], 1e-9, tag + " eigenvalue");
    ExpectNear(o.Eig[d] / sum, shares[d], 1e-9, tag + " share");
    const TDoubleArray dir = SignFixed(o.Dirs, d);
    for (size_t v = 0; v < nv; ++v) ExpectNear(dir[v], dirs[d * nv + v], 1e-7, tag + " direction");
    TVector scores;
    scores.Resize(int(in.Classes.size()));
    TIntVector levels;
    levels.Resize(int(in.Classes.size()));
    for (size_t r = 0; r < in.Classes.size(); ++r) {
      TDoubleArray x;
      for (size_t v = 0; v < nv; ++v) x.push_back(in.X[v][r]);
      // The raw column of Dirs will do here, without the sign fix: F and p of an analysis of
      // variance do not change when all scores change sign.
      scores.SetElem(int(r) + 1, DiscriminantScore(o.Dirs, d, x));
      levels.SetElem(int(r) + 1, in.Classes[r]);
    }
    double sstm, sserr, sstot, f;
    int dftm, dferr, dftot;
    const double p = Anova1F(scores, levels, sstm, sserr, sstot, dftm, dferr, dftot, f);
    const std::vector<double> anova = LdaRefOf(tag + "_anova_" + std::to_string(d + 1));
    ExpectNear(f, anova[0], 1e-7, tag + " F");
    // The absolute part covers p values near zero, the relative part larger ones: p = 0.02 allows
    // 1e-9 + 2e-8 = 2.1e-8.
    EXPECT_NEAR(p, anova[1], 1e-9 + 1e-6 * anova[1]) << tag << " p";
  }
  // Past D there is no scatter between the classes left, so these eigenvalues are zero up to
  // rounding, judged against the first one.
  for (size_t d = D; d < nv; ++d) EXPECT_NEAR(o.Eig[d], 0.0, 1e-9 * o.Eig[0]) << tag;
}

INSTANTIATE_TEST_SUITE_P(Sets, MultiClassLDARef,
                         testing::Values(TRefCase{"wine", Wine}, TRefCase{"synth", Synthetic}),
                         [](const auto &Info) { return std::string(Info.param.Tag); });

struct TCodeCase {
  const char *Name;
  TDouble2DArray X;
  TIntArray Classes;
  int Result;
};

class MultiClassLDACodes : public testing::TestWithParam<TCodeCase> {};

TEST_P(MultiClassLDACodes, Result) {
  EXPECT_EQ(RunLDA({GetParam().X, GetParam().Classes}).Result, GetParam().Result);
}

// Class 5 is above the 4 objects and so invalid, whereas class 4 among 5 objects is in range and
// leaves 3 unused, a gap. With one object per class nothing varies within a class. The last case
// has 3 variables but only 4 - 2 = 2 degrees of freedom within the classes, and its second
// variable is zero throughout, so the scatter within classes cannot be inverted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MultiClassLDACodes,
    testing::Values(TCodeCase{"LengthMismatch", {{1, 2, 3, 4}}, {1, 1, 2}, mclLengthMismatch},
                    TCodeCase{"ClassZero", {{1, 2, 3, 4}}, {1, 0, 2, 2}, mclInvalidClass},
                    TCodeCase{"ClassAboveN", {{1, 2, 3, 4}}, {1, 5, 2, 2}, mclInvalidClass},
                    TCodeCase{"ClassGap", {{1, 2, 3, 4, 5}}, {1, 1, 2, 4, 4}, mclClassGap},
                    TCodeCase{
                        "OwnClassEach", {{1, 2, 3, 4}, {4, 1, 3, 2}}, {1, 2, 3, 4}, mclSingular},
                    TCodeCase{"MoreVariablesThanObjects",
                              {{1, 2, 3, 4}, {0, 0, 0, 0}, {2, 1, 2, 7}},
                              {1, 1, 2, 2},
                              mclSingular}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(MultiClassLDA, CentresTheCallersArrayAndRepeats) {
  TLDAInput in = Synthetic();
  TLDAOutput first, second;
  // Called directly because RunLDA would centre a copy, and the change to in.X would not be seen.
  first.Result = MultiClassLDA(in.X, in.Classes, first.NClasses, first.ClCnt, first.ClMeans,
                               first.ClVars, first.Dirs, first.Eig);
  for (const TDoubleArray &v : in.X) {
    double s = 0;
    for (double x : v) s += x;
    EXPECT_NEAR(s, 0.0, 1e-10);
  }
  // This run starts from centred data. Taking away means that are already zero changes nothing
  // beyond rounding, so the directions must agree up to their sign.
  second.Result = MultiClassLDA(in.X, in.Classes, second.NClasses, second.ClCnt, second.ClMeans,
                                second.ClVars, second.Dirs, second.Eig);
  ASSERT_EQ(first.Result, mclOk);
  ASSERT_EQ(second.Result, mclOk);
  for (size_t v = 0; v < in.X.size(); ++v)
    for (size_t d = 0; d < in.X.size(); ++d)
      EXPECT_NEAR(std::fabs(first.Dirs[v][d]), std::fabs(second.Dirs[v][d]), 1e-12);
}

TEST(MultiClassLDA, TwoClassesGiveFishersDirection) {
  // Class 1 has the mean (1, 0), class 2 (2, 1): SW = [[16, -2], [-2, 4]], m1 - m2 = (-1, -1).
  const TLDAInput in{{{-1, 1, 1, 3, 0, 2, 4, 2}, {0, 1, -1, 0, 2, 0, 1, 1}},
                     {1, 1, 1, 1, 2, 2, 2, 2}};
  const TLDAOutput o = RunLDA(in);
  ASSERT_EQ(o.Result, mclOk);
  EXPECT_GT(o.Eig[0], 0.0);
  // Two classes leave one direction with scatter between them, so the second eigenvalue vanishes.
  EXPECT_NEAR(o.Eig[1], 0.0, 1e-12);
  // The inverse of SW is [[4, 2], [2, 16]] / 60, so Fisher's direction is (-6, -18) / 60 = (-0.1,
  // -0.3) before it is scaled to length 1.
  const double det = 16 * 4 - 2 * 2;
  double f1 = (4 * -1.0 + 2 * -1.0) / det, f2 = (2 * -1.0 + 16 * -1.0) / det;
  const double len = std::hypot(f1, f2);
  // The product of two parallel unit vectors is 1 or -1, so the absolute value accepts either
  // sign. It also requires the column of Dirs to have length 1.
  EXPECT_NEAR(std::fabs(o.Dirs[0][0] * f1 / len + o.Dirs[1][0] * f2 / len), 1.0, 1e-12);
}

TEST(MultiClassLDA, AbortGivesSingular) {
  TLDAInput in = Synthetic();
  // The flag outlives the call, so it is cleared as soon as the run returns; otherwise later
  // calculations would find it set. An aborted run shares its code with a singular matrix, so the
  // code alone does not tell the two apart.
  CalcAbort = true;
  const int r = RunLDA(in).Result;
  CalcAbort = false;
  EXPECT_EQ(r, mclSingular);
}

}  // namespace
