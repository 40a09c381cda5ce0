// The .plsm coefficient file of TPLSModel and its text export.
#include "foundation/extended80.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "modelsfixture.h"
#include "statistics/plsmodel.h"
#include "tests/common/readfailurecheck.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Gives every test its own temporary directory and a calculated model of two factors with 6
// predictors, 2 responses and 30 objects. The byte offsets and sizes in the tests follow from
// these numbers and from the short names, so changing either moves them.
class PlsmFile : public testing::Test {
 protected:
  void SetUp() override {
    BlockToMatrix(ModelsBlock("simpls_x"), *model.XMat());
    BlockToMatrix(ModelsBlock("simpls_y"), *model.YMat());
    model.SetFactors(2);
    model.CalculateModel();
    for (int i = 1; i <= 6; ++i) model.SetPredName(i, QString("x%1").arg(i));
    model.SetRespoName(1, "first");
    model.SetRespoName(2, "second");
  }
  QString Path(const char *name) const { return dir.filePath(name); }
  QByteArray Bytes(const QString &path) const {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }
  void Write(const QString &path, const QByteArray &bytes) const {
    QFile f(path);
    // A failed assertion leaves only this helper, not the calling test. The file is closed, and
    // thereby flushed, when f goes out of scope, so the test can read it back at once.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QTemporaryDir dir;
  TPLSModel model;
};

// Copies the bytes instead of casting the pointer, since offsets such as 14 are not aligned for an
// int32_t. The value is read in the byte order of the host.
int32_t IntAt(const QByteArray &b, int pos) {
  int32_t v;
  std::memcpy(&v, b.constData() + pos, 4);
  return v;
}

TEST_F(PlsmFile, LayoutAndRoundTrip) {
  model.SetIsDiscriminantModel(true);
  model.ClassifThreshold()->SetVal(2, 0.25);
  // The line break inside the comment must not reach the file, where CR LF ends the comment line;
  // the text comes back as "winemodel".
  model.SaveModelCoefficients(Path("m.plsm"), "wine\r\nmodel");
  const QByteArray b = Bytes(Path("m.plsm"));
  ASSERT_TRUE(b.startsWith("#RIVEVIZEZIR\r\n"));
  // The signature takes 12 characters and CR LF, so the integers start at 14: version, predictors,
  // responses and factors, 4 bytes each. The comment line follows at 30 and, with its 11 bytes,
  // ends at 41.
  EXPECT_EQ(IntAt(b, 14), 3);
  EXPECT_EQ(IntAt(b, 18), 6);
  EXPECT_EQ(IntAt(b, 22), 2);
  EXPECT_EQ(IntAt(b, 26), 2);
  EXPECT_EQ(b.mid(30, 11), "winemodel\r\n");
  EXPECT_EQ(b.mid(41, 4), "x1\r\n");
  TExtended80 first;
  // The reals are 80-bit extended numbers of 10 bytes. The first one of a variable is its minimum,
  // and it follows the 4 bytes of "x1" and CR LF.
  std::memcpy(first.data(), b.constData() + 45, 10);
  double mn = 0, mx = 0;
  model.XMat()->MinMax(1, 1, 1, 30, mn, mx);
  EXPECT_EQ(Extended80ToDouble(first), mn);
  // Header, 8 variables of name line and 4 reals, coefficients, flag, thresholds.
  EXPECT_EQ(b.size(), 41 + 6 * 4 + 7 + 8 + 8 * 40 + (4 + 7 * 2) * 10 + 4 + 4 * 10);

  TPLSModel loaded;
  QString comment;
  ASSERT_EQ(loaded.LoadModelCoefficients(Path("m.plsm"), comment), 0);
  EXPECT_EQ(comment, "winemodel");
  EXPECT_EQ(loaded.Factors(), 2);
  EXPECT_TRUE(loaded.IsDiscriminantModel());
  EXPECT_EQ(loaded.ClassifThreshold()->GetVal(2), 0.25);
  EXPECT_EQ(loaded.NamePredictor(6), "x6");
  EXPECT_EQ(loaded.NameResponse(2), "second");
  // The file does not hold the training data. A loaded XMat has four rows for the four reals of
  // each variable, with the minimum in row 1 and the maximum in row 2.
  EXPECT_EQ(loaded.XMat()->NrOfRows(), 4);
  EXPECT_EQ(loaded.XMat()->GetVal(1, 1), mn);
  EXPECT_EQ(loaded.XMat()->GetVal(1, 2), mx);
  // Exact equality is right here: every double fits into an 80-bit extended number without
  // rounding.
  EXPECT_EQ(loaded.RegCoeff()->Mat, model.RegCoeff()->Mat);
  TMatrix a, bHat;
  loaded.Predict(model.XMat(), &a);
  model.Predict(model.XMat(), &bHat);
  EXPECT_EQ(a.Mat, bHat.Mat);
}

TEST_F(PlsmFile, VersionTwoKeepsThresholds) {
  model.SaveModelCoefficients(Path("m.plsm"), "c");
  QByteArray b = Bytes(Path("m.plsm"));
  // Turns the file into version 2: the low byte of the version comes first, and the flag (4 bytes)
  // and thresholds (40 bytes) are cut from the end.
  b[14] = 2;
  b.chop(4 + 4 * 10);
  Write(Path("v2.plsm"), b);
  TPLSModel loaded;
  // Both settings differ from those of a new model, so the test can tell what the load resets (the
  // flag) from what it leaves alone (the thresholds).
  loaded.SetIsDiscriminantModel(true);
  loaded.ClassifThreshold()->Resize(5);
  QString comment;
  ASSERT_EQ(loaded.LoadModelCoefficients(Path("v2.plsm"), comment), 0);
  EXPECT_FALSE(loaded.IsDiscriminantModel());
  EXPECT_EQ(loaded.ClassifThreshold()->NrOfElem(), 5);
  EXPECT_EQ(loaded.RegCoeff()->NrOfRows(), 7);
}

// damage receives the bytes of a good file by value and returns the damaged ones; code is what the
// load must then return.
struct TBadFile {
  const char *name;
  std::function<QByteArray(QByteArray)> damage;
  int code;
};

// PlsmFile already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PlsmBadFile : public PlsmFile, public testing::WithParamInterface<TBadFile> {};

TEST_P(PlsmBadFile, RefusedWithoutChangingTheModel) {
  model.SaveModelCoefficients(Path("m.plsm"), "c");
  Write(Path("bad.plsm"), GetParam().damage(Bytes(Path("m.plsm"))));
  const TDouble2DArray before = model.XMat()->Mat, coeffs = model.RegCoeff()->Mat;
  QString comment = "kept";
  EXPECT_EQ(model.LoadModelCoefficients(Path("bad.plsm"), comment), GetParam().code);
  EXPECT_EQ(model.XMat()->Mat, before);
  EXPECT_EQ(model.RegCoeff()->Mat, coeffs);
  // A refused load keeps the matrices but sets the factor count, 2 before, to 0.
  EXPECT_EQ(model.Factors(), 0);
}

// The returned function owns copies of pos and v, so it stays valid after this call.
auto WithInt(int pos, int32_t v) {
  return [pos, v](QByteArray b) {
    std::memcpy(b.data() + pos, &v, 4);
    return b;
  };
}

INSTANTIATE_TEST_SUITE_P(
    Damages, PlsmBadFile,
    testing::Values(TBadFile{"Signature", [](QByteArray b) { return b.replace(0, 2, "#X"); }, -2},
                    TBadFile{"EndsInHeader", [](QByteArray b) { return b.left(20); }, -3},
                    TBadFile{"HugePredictorCount", WithInt(18, 0x7fffffff), -1},
                    TBadFile{"NegativeResponseCount", WithInt(22, -5), -1},
                    TBadFile{"ShortCoefficients",
                             [](QByteArray b) { return b.left(b.size() - 60); }, -1},
                    TBadFile{"HugeCoefficientBounds",
                             [](QByteArray b) {
                               // The 224 bytes are 18 reals of coefficients (180), the flag (4)
                               // and the thresholds (40); the extra 10 step over the first bound.
                               const TExtended80 big = DoubleToExtended80(2e9);
                               // The upper row bound of the coefficients, 224 bytes before the end.
                               std::memcpy(b.data() + b.size() - 224 + 10, big.data(), 10);
                               return b;
                             },
                             -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PlsmFile, MissingFileAndFailedSave) {
  QString comment;
  EXPECT_EQ(model.LoadModelCoefficients(Path("none.plsm"), comment), -1);
  // Saving reports failure by an exception, loading by its return code.
  EXPECT_ANY_THROW(model.SaveModelCoefficients(Path("no/such/dir/m.plsm"), ""));
}

TEST_F(PlsmFile, TextExport) {
  model.SetIsDiscriminantModel(true);
  QBuffer buf;
  buf.open(QIODevice::WriteOnly);
  ASSERT_TRUE(model.AppendModelParamsToFile(buf, "note"));
  // Splitting at the line feed leaves the carriage return on each line and an empty element after
  // the last one.
  const QList<QByteArray> lines = buf.data().split('\n');
  EXPECT_EQ(lines[0], "#COMMENT note\r");
  EXPECT_EQ(lines[1], "#VERSION 3\r");
  EXPECT_EQ(lines[2], "#NFACT 2\r");
  EXPECT_EQ(lines[3], "#XVARS 6\r");
  EXPECT_TRUE(lines[4].startsWith("0001 "));
  EXPECT_TRUE(lines[4].endsWith(" x1\r"));
  // The number "0001 ", four fields of 17 characters, the name and the carriage return: 5 + 68 + 2
  // + 1 = 76.
  EXPECT_EQ(lines[4].size(), 5 + 4 * 17 + 2 + 1);
  EXPECT_EQ(lines[10], "#YVARS 2\r");
  EXPECT_EQ(lines[13], "#ISDISCRIM TRUE\r");
  EXPECT_EQ(lines[14], "#CFTHRESH 2\r");
  EXPECT_EQ(lines[17], "#COEFFS 2 7\r");
  EXPECT_EQ(lines[18].size(), 2 * 17 + 1);
  EXPECT_EQ(lines.size(), 18 + 7 + 1);
}

}  // namespace

TEST_F(PlsmFile, FailuresNameTheirOffset) {
  model.SaveModelCoefficients(Path("m.plsm"), "c");
  const QByteArray good = Bytes(Path("m.plsm"));
  struct Case {
    const char *name;
    QByteArray bytes;
    int code;
    int64_t at;
    const char *reason;
  };
  // The offset names the start of the part that could not be read, not the damaged byte: the
  // predictor count lies at 18, but its failure is reported at 14, where the integers begin. A
  // file cut inside the header reports its own length, 20.
  const Case cases[] = {
      {"Signature", QByteArray(good).replace(0, 2, "#X"), TPLSModel::cfNotCoefficients, 0,
       "the first line is \"#XIVEVIZEZIR\", expected \"#RIVEVIZEZIR\""},
      {"EndsInHeader", good.left(20), TPLSModel::cfShortHeader, 20,
       "the file ends inside the header"},
      {"HugePredictorCount", WithInt(18, 0x7fffffff)(good), TPLSModel::cfUnreadable, 14,
       "2147483647 predictors and"},
      {"ShortCoefficients", good.left(good.size() - 60), TPLSModel::cfUnreadable, good.size() - 224,
       "the block of coefficients is damaged"},
  };
  for (const Case &c : cases) {
    Write(Path("bad.plsm"), c.bytes);
    QString comment;
    EXPECT_EQ(model.LoadModelCoefficients(Path("bad.plsm"), comment), c.code) << c.name;
    EXPECT_TRUE(FailsAtByte(model.LastReadFailure(), c.at, c.reason)) << c.name;
  }
}
