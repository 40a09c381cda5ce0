// The bound members give the values of the direct calls on the same data.
#include "bindings_helpers.h"

#include "matrix/mat4d.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

namespace {

// 3 x 3 with distinct values, and a vector of 7 elements.
const double Cells[3][3] = {{4, 2, 0.5}, {2, 5, 1}, {0.5, 1, 3}};
// Scripts reach these values through Elem(i) with i from 1 to 7, so Elem(1) is Elems[0].
const double Elems[7] = {3, 1, 4, 1, 5, 9, 2.5};

// Builds in script what the constructor of TData builds in C++. The two must be changed together,
// step by step, because the results are compared exactly. The text stops inside the open main
// block; the test adds the case body and "end.".
const char *const Prologue =
    "var m, b, n: TMatrix; v, w: TVector; c: TMat4D; x, y, z: double; a: TDouble2DArray;"
    " i, j: integer;\n"
    "begin m := TMatrix.Create(nil); b := TMatrix.Create(nil); v := TVector.Create(nil);"
    " w := TVector.Create(nil); c := TMat4D.Create(nil); m.Resize(3, 3);"
    " for i := 1 to 3 do for j := 1 to 3 do m.Elem[i, j] := Cell(i, j); b.Clone(m);"
    " b.SMult(-0.5); b.Elem[2, 3] := 7; v.NrOfElem := 7; for i := 1 to 7 do v.Elem[i] := Elem(i);"
    " w.Clone(v); w.Mirror; c.Resize(2, 2, 3, 2); c.FillSerial(0.5, 1.25); c.Elem[1, 2, 3, 1] := "
    "-4;\n";

// The C++ twin of Prologue, with the same objects under the same names.
struct TData {
  TMatrix m, b;
  TVector v, w;
  TMat4D c;
  TData() {
    m.Resize(3, 3);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) m.SetVal(i, j, Cells[i - 1][j - 1]);
    // The order matters: scaling comes before the cell is set, otherwise the 7 would become -3.5.
    // Cloning first leaves m unscaled.
    b.Clone(&m);
    b.SMult(-0.5);
    b.SetVal(2, 3, 7);
    v.SetNrOfElem(7);
    for (int i = 1; i <= 7; ++i) v.SetVal(i, Elems[i - 1]);
    w.Clone(&v);
    w.Mirror();
    c.Resize(2, 2, 3, 2);
    c.FillSerial(0.5, 1.25);
    // Set after the serial fill, which would otherwise overwrite it.
    c.SetVal(1, 2, 3, 1, -4);
  }
};

// Pairs a script body with the direct calls that must give the same numbers.
struct TValueCase {
  const char *Name;
  const char *Body;
  // Returns the values in the order of the body's Keep calls. The data is passed as a changeable
  // reference because some calls, such as Invert, work in place.
  std::function<std::vector<double>(TData &)> Direct;
};

// Calls that return values through parameters are mirrored with locals, which are read after the
// call and not in the same expression.
const TValueCase ValueCases[] = {
    {"Determinant", "Keep(m.Determinant);",
     [](TData &d) { return std::vector{d.m.Determinant()}; }},
    {"SpectralNorm", "Keep(m.Norm(ntSpectral));",
     [](TData &d) { return std::vector{d.m.Norm(ntSpectral)}; }},
    {"MeanVarOfABlock", "m.MeanVar(1, 2, 3, 3, x, y); Keep(x); Keep(y);",
     [](TData &d) {
       double x, y;
       d.m.MeanVar(1, 2, 3, 3, x, y);
       return std::vector{x, y};
     }},
    {"SkewKurtSample", "m.SkewKurtSample(0, 0, 0, 0, x, y); Keep(x); Keep(y);",
     [](TData &d) {
       double x, y;
       d.m.SkewKurtSample(0, 0, 0, 0, x, y);
       return std::vector{x, y};
     }},
    {"Quartiles", "m.Quartiles(0, 0, 0, 0, x, y, z); Keep(x); Keep(y); Keep(z);",
     [](TData &d) {
       double x, y, z;
       d.m.Quartiles(0, 0, 0, 0, x, y, z);
       return std::vector{x, y, z};
     }},
    {"HarmonicMean", "Keep(m.HarmonicMean(1, 1, 3, 3));",
     [](TData &d) { return std::vector{d.m.HarmonicMean(1, 1, 3, 3)}; }},
    {"Correlate", "Keep(m.Correlate(b));",
     [](TData &d) { return std::vector{d.m.Correlate(&d.b)}; }},
    {"DistanceOfObjects", "Keep(m.DistanceOfObjects(dmManhattan, 1, 3));",
     [](TData &d) { return std::vector{d.m.DistanceOfObjects(dmManhattan, 1, 3)}; }},
    {"InvertedCells", "m.Invert; Keep(m.Elem[1, 1]); Keep(m.Elem[3, 2]);",
     [](TData &d) {
       // The inverse replaces m, so the cells are read afterwards.
       d.m.Invert();
       return std::vector{d.m.GetVal(1, 1), d.m.GetVal(3, 2)};
     }},
    {"ProductCells",
     "m.Multiply(b, b); Keep(Ord(m.Multiply(b, m))); n := TMatrix.Create(nil);"
     " m.Multiply(b, n); Keep(n.Elem[2, 3]); Keep(n.Elem[3, 1]);",
     [](TData &d) {
       TMatrix n;
       // The result doubles as an operand here, and both sides must report the same outcome. The
       // script also calls Multiply(b, b) first, which has no partner here, so the case passes
       // only if that call leaves the later product unaffected.
       const bool self = d.m.Multiply(static_cast<const TMatrix *>(&d.b), &d.m);
       d.m.Multiply(static_cast<const TMatrix *>(&d.b), &n);
       return std::vector{double(self), n.GetVal(2, 3), n.GetVal(3, 1)};
     }},
    {"VectorStatistics",
     "Keep(v.DotProduct(w)); Keep(v.PearsonCorrCoeff(w)); Keep(v.Integrate(1, 7, imSimpson));"
     " Keep(v.Percentile(30, 1, 7));",
     [](TData &d) {
       return std::vector{d.v.DotProduct(&d.w), d.v.PearsonCorrCoeff(&d.w),
                          d.v.Integrate(1, 7, imSimpson), d.v.Percentile(30, 1, 7)};
     }},
    {"VectorStandardize", "v.Standardize(x, y); Keep(x); Keep(y); Keep(v.Elem[6]);",
     [](TData &d) {
       double x, y;
       d.v.Standardize(x, y);
       // Standardize rewrites v as well as returning two numbers, so element 6 is the changed one.
       return std::vector{x, y, d.v.GetVal(6)};
     }},
    {"Mat4DStatistics",
     "c.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, x, y); Keep(x); Keep(y);"
     " Keep(c.SquaredSum(0, 0, 0, 0, 2, 3, 0, 0)); Keep(c.Percentile(40, 0, 0, 0, 0, 0, 0, 0, 0, "
     "0));",
     [](TData &d) {
       double x, y;
       d.c.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, x, y);
       return std::vector{x, y, d.c.SquaredSum(0, 0, 0, 0, 2, 3, 0, 0),
                          d.c.Percentile(40, 0, 0, 0, 0, 0, 0, 0, 0, 0)};
     }},
    {"Mat4DStdDevOfLayers",
     "c.StdDevOfLayersToArray(a, 0, 0, 0, 0, 0, 0, 0, 0, 4); Keep(a[0][1]); Keep(a[1][0]);",
     [](TData &d) {
       TMatrix s;
       d.c.StdDevOfLayersToMatrix(&s, 0, 0, 0, 0, 0, 0, 0, 0, 1);
       // The script's array counts from 0 and the matrix from 1, so a[0][1] pairs with GetVal(1,
       // 2).
       return std::vector{s.GetVal(1, 2), s.GetVal(2, 1)};
     }},
};

class ValueCase : public BindingsTest, public ::testing::WithParamInterface<TValueCase> {
 protected:
  // Gives scripts the two constant tables, so that both sides start from identical doubles and not
  // from numbers typed twice.
  ValueCase() {
    TScriptApiProvider p;
    p.Name = QStringLiteral("value data");
    // The script's indices start at 1, hence the subtraction. They are not checked, so a script
    // must stay within 1 to 3 here and 1 to 7 for Elem.
    p.LibraryHeads = {{"function Cell (i, j: integer): double;",
                       [](TPsCall &c) { c.SetReal(Cells[c.Int(0) - 1][c.Int(1) - 1]); }, QString()},
                      {"function Elem (i: integer): double;",
                       [](TPsCall &c) { c.SetReal(Elems[c.Int(0) - 1]); }, QString()}};
    AddScriptApiProvider(std::move(p));
  }
  // Removes the provider by the name it was added under, so the next case can add it again.
  ~ValueCase() override { RemoveScriptApiProvider(QStringLiteral("value data")); }
};

TEST_P(ValueCase, EqualsTheDirectCall) {
  const TValueCase &k = GetParam();
  // The monitor is off, since this test looks at Kept and not at trace lines.
  RunOk(QString::fromLatin1(Prologue) + QString::fromLatin1(k.Body) + QStringLiteral(" end."),
        false);
  // Fresh data for each case, so in-place changes such as Invert do not carry over.
  TData d;
  // The comparison has no tolerance, so both sides must do the same arithmetic in the same order.
  // A NaN would fail even if both sides gave one.
  EXPECT_EQ(Kept, k.Direct(d));
}

INSTANTIATE_TEST_SUITE_P(Bindings, ValueCase, ::testing::ValuesIn(ValueCases),
                         [](const auto &info) { return std::string(info.param.Name); });

}  // namespace
