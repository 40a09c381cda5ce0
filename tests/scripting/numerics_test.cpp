// The numeric global functions called from scripts against numpy, scipy and statsmodels
// (data/gen_numerics.py writes data/numerics.txt).
#include "scripting_helpers.h"

#include "foundation/scanning.h"
#include "platform/pascal/psarrays.h"
#include "scripting/library/scriptapi.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <cmath>
#include <map>

namespace {

using D2 = TDouble2DArray;

// "name cols rows values..." per line, the values column by column.
std::map<QString, D2> LoadFixture() {
  std::map<QString, D2> arrays;
  QFile f((VareloTestData() + QStringLiteral("/numerics.txt")));
  // An unreadable file returns an empty map, which SetUp turns into a failure.
  if (!f.open(QIODevice::ReadOnly)) return arrays;
  while (!f.atEnd()) {
    const QStringList parts = QString::fromLatin1(f.readLine()).trimmed().split(u' ');
    if (parts.size() < 3) continue;
    const int cols = parts[1].toInt(), rows = parts[2].toInt();
    // The outer index is the column and the inner one the row, as in the arrays that the scripts
    // see.
    D2 a(size_t(cols), TDoubleArray(size_t(rows), 0.0));
    // The values start behind the three leading words. With 4 rows, column 1 and row 2 are found
    // at 3 + 1 * 4 + 2 = 9. The line must hold cols * rows values.
    for (int c = 0; c < cols; ++c)
      for (int r = 0; r < rows; ++r) a[size_t(c)][size_t(r)] = ParseFloat(parts[3 + c * rows + r]);
    arrays[parts[0]] = a;
  }
  return arrays;
}

// Carries reference data into scripts and results back. A script fetches its input with Fixture,
// calls the function under test and stores the outcome under a name with one of the Keep
// procedures; Expect then compares that entry with the reference of the same name.
class NumericsTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    Fixture = LoadFixture();
    ASSERT_FALSE(Fixture.empty());
    // The functions must be registered before a script that calls them is compiled. They capture
    // this fixture, so TearDown removes the provider again by the same name.
    TScriptApiProvider p;
    p.Name = QStringLiteral("test numerics");
    // KeepVec stores a vector as a single column and KeepNum a number as a 1 by 1 array, so Expect
    // handles just one shape of data.
    p.LibraryHeads = {
        {"function Fixture (Name: string): TDouble2DArray;",
         [this](TPsCall &c) { *c.Result = PsFromVector(Fixture.at(c.Str(0))); }, ""},
        {"procedure Keep (Name: string; Value: TDouble2DArray);",
         [this](TPsCall &c) { Kept[c.Str(0)] = PsToVector<D2>(c.Arg(1)); }, ""},
        {"procedure KeepVec (Name: string; Value: TDoubleArray);",
         [this](TPsCall &c) { Kept[c.Str(0)] = {PsToVector<TDoubleArray>(c.Arg(1))}; }, ""},
        {"procedure KeepNum (Name: string; Value: double);",
         [this](TPsCall &c) { Kept[c.Str(0)] = {{c.Real(1)}}; }, ""},
    };
    AddScriptApiProvider(p);
  }
  void TearDown() override {
    RemoveScriptApiProvider(QStringLiteral("test numerics"));
    RunnerTest::TearDown();
  }
  // Declares r and d for each script, so vars must not repeat them. A failed assertion leaves only
  // this helper, not the calling test; both memos are printed to show why the script did not
  // complete.
  void RunScript(const QString &vars, const QString &body) {
    ASSERT_EQ(Run("program t;\nvar r: integer; d: double; " + vars + "\nbegin\n" + body + "\nend."),
              srCompleted)
        << Output.Text().toStdString() << Compiler.Text().toStdString();
  }
  // Kept[name] against Fixture[name] (or against want), each value within tol relative to 1 or
  // to its size.
  void Expect(const QString &name, double tol = 1E-10, const QString &want = QString()) {
    // The tolerance is relative for large values and absolute below 1: with tol 1E-10 a reference
    // of 250 may be missed by 2.5E-8, one of 0.01 by 1E-10.
    const D2 &ref = Fixture.at(want.isEmpty() ? name : want);
    // Has to come before Kept[name], which would add an empty entry for a missing name.
    ASSERT_TRUE(Kept.count(name)) << name.toStdString();
    const D2 &got = Kept[name];
    ASSERT_EQ(got.size(), ref.size()) << name.toStdString();
    for (size_t c = 0; c < ref.size(); ++c) {
      ASSERT_EQ(got[c].size(), ref[c].size()) << name.toStdString();
      for (size_t r = 0; r < ref[c].size(); ++r)
        EXPECT_NEAR(got[c][r], ref[c][r], tol * std::max(1.0, std::fabs(ref[c][r])))
            << name.toStdString() << " [" << c << "][" << r << "]";
    }
  }
  std::map<QString, D2> Fixture, Kept;
};

TEST_F(NumericsTest, LinearAlgebra) {
  // InvertMatrix replaces its argument by the inverse. It therefore gets its own copy in T, and A
  // stays intact for the product and the decomposition that follow.
  RunScript("A, B, T, L, U, S, EV: TDouble2DArray; P: TInt2DArray; n: integer; EW: TDoubleArray;",
            "A := Fixture('A'); B := Fixture('B'); KeepNum('det', Determinant(A));\n"
            "T := Fixture('A'); r := InvertMatrix(T); Keep('inv', T);\n"
            "r := MatrixMult(A, B, T); Keep('AB', T);\n"
            "r := LUPdecomposition(A, L, U, P, n); Keep('L', L); Keep('U', U);\n"
            "S := Fixture('S'); r := EigenDecomposition(S, true, EV, EW);\n"
            "Keep('eigvec', EV); KeepVec('eigval', EW);");
  for (const char *name : {"det", "inv", "AB", "L", "U", "eigval"}) Expect(name, 1E-9);
  // eigenvectors are defined up to their sign: EV[m][k] is component m of vector k
  D2 &ev = Kept["eigvec"];
  const D2 &ref = Fixture.at("eigvec");
  ASSERT_EQ(ev.size(), ref.size());
  for (size_t k = 0; k < ref[0].size(); ++k) {
    // A negative product with the reference vector means that the vector points the other way. For
    // example (0.6, 0.8) against (-0.6, -0.8) gives -1, and the whole vector is negated. ev refers
    // to the entry in Kept, so the comparison below sees the corrected signs.
    double dot = 0;
    for (size_t m = 0; m < ref.size(); ++m) dot += ev[m][k] * ref[m][k];
    if (dot < 0)
      for (auto &col : ev) col[k] = -col[k];
  }
  Expect("eigvec", 1E-8);
}

TEST_F(NumericsTest, DistancesAndInflationFactors) {
  // Each distance comes back in d, while r takes the function's return value. VL lists 0, 1 and 3,
  // so the inflation factors are tested on a selection with a gap.
  RunScript("X, V: TDouble2DArray; VL: TIntArray; VIF: TDoubleArray;",
            "X := Fixture('X');\n"
            "r := DistanceOfObjects(X, dmManhattan, 1, 3, 0, 3, d); KeepNum('manhattan', d);\n"
            "r := DistanceOfObjects(X, dmEuclid, 1, 3, 0, 3, d); KeepNum('euclid', d);\n"
            "r := DistanceOfObjects(X, dmEuclidSqr, 1, 3, 0, 3, d); KeepNum('euclidsqr', d);\n"
            "V := Fixture('V'); SetLength(VL, 3); VL[0] := 0; VL[1] := 1; VL[2] := 3;\n"
            "r := VarInflatFact(V, VL, VIF, false); KeepVec('vif', VIF);");
  for (const char *name : {"manhattan", "euclid", "euclidsqr"}) Expect(name);
  Expect("vif", 1E-8);
}

TEST_F(NumericsTest, FourierTransformsWithEveryWindow) {
  // The window's name is taken from the enumeration by number and written into the script. The
  // order of the enumeration must therefore agree with the numbering fft0 to fft8 in the reference
  // file.
  const QStringList &windows = ScriptEnumNames(QStringLiteral("TFastFourierWgtWin"));
  const QString vars = QStringLiteral("Re, Im: TDoubleArray;");
  // The transforms overwrite Re and Im, so each script loads them anew before its first transform.
  const QString load = QStringLiteral("Re := Fixture('re')[0]; Im := Fixture('im')[0];\n");
  for (int w = 0; w <= 8; ++w) {
    const QString name = QStringLiteral("fft%1").arg(w);
    RunScript(vars, load + "r := FFT(Re, Im, " + windows[w] + "); KeepVec('" + name +
                        "_re', Re); KeepVec('" + name + "_im', Im);");
    Expect(name + "_re", 1E-9);
    Expect(name + "_im", 1E-9);
  }
  // After the Tukey case the input is loaded again, and the remaining three calls form a chain,
  // each working on the result of the one before. Their order therefore matters.
  RunScript(
      vars,
      load +
          "r := FFT2(Re, Im, fwTukey, 0.3); KeepVec('tukey_re', Re); KeepVec('tukey_im', Im);\n"
          "Re := Fixture('re')[0]; Im := Fixture('im')[0];\n"
          "r := FFTInv(Re, Im, fwHamming); KeepVec('inv_re', Re); KeepVec('inv_im', Im);\n"
          "r := FFT(Re, Im, fwRectangle); KeepVec('back_re', Re);\n"
          "r := FFTInv2(Re, Im, fwBlackman, 0.1); KeepVec('again_re', Re);");
  for (const char *name : {"tukey_re", "tukey_im", "inv_re", "inv_im"}) Expect(name, 1E-9);
  // The forward transform of the inverse has to return the original input. Inverting once more
  // with another window is held to the same inv_re as the Hamming call.
  Expect("back_re", 1E-9, "re");
  Expect("again_re", 1E-9, "inv_re");
}

TEST_F(NumericsTest, KernelsAndInterpolation) {
  // T is used twice: the convolution result must be kept before SetLength turns T into one column
  // with an element for each interpolation argument.
  RunScript(
      "K, Dat, T, XY: TDouble2DArray; Args: TDoubleArray; i: integer;",
      "K := Fixture('K'); Dat := Fixture('D'); r := KernelConvolve(K, Dat, T, false);"
      " Keep('conv', T);\n"
      "XY := Fixture('xytable'); Args := Fixture('interp_args')[0];"
      " SetLength(T, 1, Length(Args));\n"
      "for i := 0 to High(Args) do T[0][i] := InterpolXYTable(Args[i], XY); Keep('interp', T);");
  Expect("conv");
  Expect("interp");
}

}  // namespace
