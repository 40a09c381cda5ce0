// The .rdfm model files: golden text and binary files, the text round trip, damaged files and
// failed saves.
#include "statistics/rndforest.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "tests/statistics/rndforestfixture.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks loading and saving of TRndForest models against two stored files, one text and one
// binary, that hold the same model. The tests on bad input write an edited copy of the text file
// to a temporary folder, load it and look at the return code, ModelFPath and what Apply gives. A
// loaded model has only one row of training data, so the save tests call FillGoldenTrainingSet
// between LoadFromDisk and SaveOnDisk. WithGoldenDate evens out the time stamp, which changes from
// run to run, before files are compared byte by byte.
const QString kGolden = (VareloTestData() + QStringLiteral("/rdfm_golden.rdfm"));
const QString kGoldenBinary = (VareloTestData() + QStringLiteral("/rdfm_golden_bin.rdfm"));

// A file that cannot be opened reads as empty, so the caller's comparison with known content
// fails.
QByteArray ReadAll(const QString &Name) {
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function and on failure leaves only this helper, not the calling test.
// The file is flushed and closed when f goes out of scope, so it can be loaded right after the
// call.
void WriteAll(const QString &Name, const QByteArray &Bytes) {
  QFile f(Name);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(Bytes);
}

// The save stamps the current time; the golden files carry a fixed one.
QByteArray WithGoldenDate(QByteArray Bytes) {
  const QByteArray tag = "#datetime ";
  const qsizetype at = Bytes.indexOf(tag);
  // The new date has the same 19 characters as the stamp, so nothing behind it shifts. Without the
  // tag the bytes come back unchanged.
  if (at >= 0) Bytes.replace(at + tag.size(), 19, "2024-03-05 14:07:09");
  return Bytes;
}

// The generator's training set: inputs alpha and beta, target class.
void FillGoldenTrainingSet(TRndForest &f) {
  // The golden statistics follow from these numbers: alpha has mean 0.5 and squared deviations
  // adding up to 0.40625, so its variance is 0.40625 / 4 = 0.1015625; the target's mean is 3 / 5 =
  // 0.6.
  const double x[5][2] = {{0.25, 1.5}, {0.75, 2.5}, {0.125, 3.0}, {0.875, 1.0}, {0.5, 2.0}};
  const double y[5] = {0, 1, 1, 1, 0};
  f.ResizeTrnData(2, 5);
  f.TrnDataX()->SetAllCellStates(0);
  f.TrnDataX()->SetColName(1, QStringLiteral("alpha"));
  f.TrnDataX()->SetColName(2, QStringLiteral("beta"));
  // The arrays count from 0, table columns and samples from 1.
  for (int i = 0; i < 5; ++i) {
    f.TrnDataX()->SetElem(1, i + 1, x[i][0]);
    f.TrnDataX()->SetElem(2, i + 1, x[i][1]);
    f.SetTrnDataY(i + 1, y[i]);
  }
}

TEST(RdfmFile, ReadsTheGoldenFile) {
  TRndForest f;
  ASSERT_EQ(f.LoadFromDisk(kGolden), 0);
  EXPECT_EQ(f.ModelFPath(), kGolden);
  EXPECT_EQ(f.Author(), QStringLiteral("Ann Example"));
  EXPECT_EQ(f.Caption(), QStringLiteral("two trees"));
  EXPECT_EQ(f.Comment(), QStringLiteral("hand made"));
  EXPECT_EQ(f.NTrees(), 2);
  EXPECT_EQ(f.RPar(), 0.5);
  EXPECT_EQ(f.ClThresh(), 0.4);
  EXPECT_TRUE(f.IsClassifier());
  EXPECT_EQ(f.TargetVarName(), QStringLiteral("class"));
  ASSERT_EQ(f.TrnDataX()->NrOfColumns(), 2);
  EXPECT_EQ(f.TrnDataX()->NrOfRows(), 1);
  EXPECT_EQ(f.TrnDataX()->ColName(2), QStringLiteral("beta"));
  // The first index picks the statistic, the second the input, counted from 0: this is alpha's
  // variance.
  EXPECT_EQ(f.InVarPars[3][0], 0.1015625);
  EXPECT_EQ(f.OutVarPars[2], 0.6);
  EXPECT_NEAR(f.VarImp(2), 1.0 / 3.0, 1e-10);
  struct Case {
    double A, B, Want;
  };
  // In the last case the two trees disagree and Apply gives their mean, 0.5. A cut at ClThresh 0.4
  // would have turned it into 1.
  for (const Case &c : {Case{0.75, 2.5, 1.0}, Case{0.25, 1.5, 0.0}, Case{0.1, 1.0, 0.5}})
    EXPECT_EQ(f.Apply({c.A, c.B}), c.Want) << c.A << " " << c.B;
}

TEST(RdfmFile, WritesTheGoldenTextAndBinaryFiles) {
  QTemporaryDir dir;
  TRndForest f;
  ASSERT_EQ(f.LoadFromDisk(kGolden), 0);
  FillGoldenTrainingSet(f);
  const QString text = dir.filePath(QStringLiteral("model.txt"));
  ASSERT_EQ(f.SaveOnDisk(text, false), 0);
  EXPECT_EQ(f.ModelFPath(), dir.filePath(QStringLiteral("model.rdfm")));
  EXPECT_FALSE(QFile::exists(text));
  EXPECT_EQ(WithGoldenDate(ReadAll(f.ModelFPath())), ReadAll(kGolden));
  ASSERT_EQ(f.SaveOnDisk(dir.filePath(QStringLiteral("bin")), true), 0);
  // A binary save leaves ModelFPath at the text file saved before.
  EXPECT_EQ(f.ModelFPath(), dir.filePath(QStringLiteral("model.rdfm")));
  EXPECT_EQ(WithGoldenDate(ReadAll(dir.filePath(QStringLiteral("bin.rdfm")))),
            ReadAll(kGoldenBinary));
}

TEST(RdfmFile, TextRoundTripKeepsTenDigits) {
  QTemporaryDir dir;
  TRndForest f;
  FillTwoBlobs(f, 120, 3);
  // Replaces the 0/1 classes by a continuous target between 1/7 and about 2.87, so that the leaves
  // hold values that do not fit into ten digits.
  for (int i = 1; i <= f.NSamples(); ++i)
    f.SetTrnDataY(i, std::exp(3 * f.TrnDataX()->Elem(1, i)) / 7);
  f.SetNTrees(10);
  f.SetRPar(0.4);
  // The line break must vanish on saving, while the umlaut and the '|', which also separates the
  // fields of an input's line, must survive.
  f.SetAuthor(QStringLiteral("two\r\nlines"));
  f.SetComment(QStringLiteral("Zürich"));
  f.SetTargetVarName(QStringLiteral("growth|rate"));
  SetRandSeed(2);
  ASSERT_EQ(f.TrainRF(), rftOK);
  const QString name = dir.filePath(QStringLiteral("round.rdfm"));
  ASSERT_EQ(f.SaveOnDisk(name, false), 0);
  TRndForest g;
  ASSERT_EQ(g.LoadFromDisk(name), 0);
  EXPECT_EQ(g.Author(), QStringLiteral("twolines"));
  EXPECT_EQ(g.Comment(), f.Comment());
  EXPECT_EQ(g.TargetVarName(), f.TargetVarName());
  EXPECT_FALSE(g.IsClassifier());
  EXPECT_EQ(g.NTrees(), 10);
  EXPECT_EQ(g.RPar(), 0.4);
  // Dates count in days and the file keeps whole seconds, hence a tolerance of two seconds.
  EXPECT_NEAR(g.CreationDate(), f.CreationDate(), 2.0 / 86400);
  ASSERT_EQ(g.Forest().BufSize, f.Forest().BufSize);
  // Nine decimals of the mantissa leave an error of at most 5e-10 below 1 and 5e-10 of the value
  // above it: 23.4 may be off by 1.17e-8.
  for (int k = 0; k < f.Forest().BufSize; ++k)
    EXPECT_NEAR(g.Forest().Trees[k], f.Forest().Trees[k],
                5e-10 * std::max(1.0, std::fabs(f.Forest().Trees[k])));
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(g.TrnDataX()->ColName(v), f.TrnDataX()->ColName(v));
    EXPECT_NEAR(g.VarImp(v), f.VarImp(v), 1e-10);
  }
  double low = 0, high = 0;
  // Row 1 of InVarPars holds the maxima; its index 1 is the second input, table column 2.
  f.TrnDataX()->MinMaxOfNumCells(2, 1, 2, f.NSamples(), low, high);
  EXPECT_NEAR(g.InVarPars[1][1], high, 1e-10);
  for (int i = 1; i <= 20; ++i) {
    TDoubleArray x;
    for (int v = 1; v <= 3; ++v) x.push_back(f.TrnDataX()->Elem(v, i));
    EXPECT_NEAR(g.Apply(x), f.YHat(i), 1e-9 * std::max(1.0, f.YHat(i)));
  }
}

// NTrees() comes from the header and Forest().NTrees counts the trees held, so after this load
// they differ: 2 and 0.
TEST(RdfmFile, BinaryFileGivesItsHeaderButNoForest) {
  TRndForest f;
  EXPECT_EQ(f.LoadFromDisk(kGoldenBinary), -2);
  EXPECT_EQ(f.Author(), QStringLiteral("Ann Example"));
  EXPECT_EQ(f.NTrees(), 2);
  EXPECT_EQ(f.TrnDataX()->NrOfColumns(), 2);
  EXPECT_EQ(f.ModelFPath(), QString());
  EXPECT_EQ(f.Forest().NTrees, 0);
}

struct TDamage {
  const char *Name;
  QByteArray From, To;  // the first occurrence replaced; From empty: cut the file to To's size
  int Want;
};

class RdfmDamage : public ::testing::TestWithParam<TDamage> {};

TEST_P(RdfmDamage, IsRefusedAndNeverEvaluated) {
  const TDamage &d = GetParam();
  QTemporaryDir dir;
  QByteArray bytes = ReadAll(kGolden);
  // The cut lies 80 bytes behind the start of the "#rdf" tag. The count line takes 11 bytes and
  // each element 18, so three elements stay whole and the fourth is broken off.
  if (d.From.isEmpty())
    bytes.truncate(bytes.indexOf("#rdf") + d.To.toInt());
  else
    bytes.replace(bytes.indexOf(d.From), d.From.size(), d.To);
  const QString name = dir.filePath(QStringLiteral("bad.rdfm"));
  WriteAll(name, bytes);
  TRndForest f;
  EXPECT_EQ(f.LoadFromDisk(name), d.Want) << d.Name;
  EXPECT_EQ(f.ModelFPath(), QString()) << d.Name;
  EXPECT_EQ(f.Forest().NTrees, 0) << d.Name;
  // The intact file gives 0.5 for this input, so 0 shows that no tree was evaluated.
  EXPECT_EQ(f.Apply({0.1, 1.0}), 0.0) << d.Name;
}

// Each From must occur in the golden file exactly as written, with its blanks and CRLF; the longer
// ones include a neighbouring line to hit the right element. The last case adds a well-formed line
// for zeta, so the input list itself is in order and only the forest disagrees with it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RdfmDamage,
    ::testing::Values(TDamage{"truncated forest", "", "80", -2},
                      TDamage{"negative invars count", "#invars 2", "#invars -1", -2},
                      TDamage{"huge invars count", "#invars 2", "#invars 1000000000", -2},
                      TDamage{"short invars line", "alpha|", "alpha ", -2},
                      TDamage{"rdf count beyond the file", "#rdf 1 26", "#rdf 1 2600", -2},
                      TDamage{"rdf count 0", "#rdf 1 26", "#rdf 1 0", -2},
                      TDamage{"first element 7", "#rdf 1 26\r\n 8.0", "#rdf 1 26\r\n 7.0", -2},
                      TDamage{"child outside its tree", " 5.000000000E-01\r\n 6.0",
                              " 5.000000000E-01\r\n 9.0", -2},
                      TDamage{"variable index beyond the inputs", "\r\n 1.300000000E+01\r\n 1.0",
                              "\r\n 1.300000000E+01\r\n 7.0", -2},
                      TDamage{"class leaf 2", "-1.000000000E+00\r\n 1.0",
                              "-1.000000000E+00\r\n 2.0", -2},
                      TDamage{"not a number in the forest", " 2.250000000E+00", " 2.25x", -2},
                      TDamage{"scripttype pls", "#scripttype rdf", "#scripttype pls", -2},
                      TDamage{"ntree not an integer", "#ntree 2", "#ntree two", -2},
                      TDamage{"bad date", "#datetime 2024-03-05", "#datetime 2024-13-05", -2},
                      TDamage{"fewer inputs than the forest", "#invars 2", "#invars 1", -2},
                      TDamage{"more inputs than the forest", "#invars 2\r\nalpha",
                              "#invars 3\r\nzeta|0|0|0|0\r\nalpha", -2}));

TEST(RdfmFile, ForestOfOtherInputsThanTheModelSaysWhy) {
  QTemporaryDir dir;
  QByteArray bytes = ReadAll(kGolden);
  bytes.replace("#invars 2", "#invars 1");
  const QString name = dir.filePath(QStringLiteral("inputs.rdfm"));
  WriteAll(name, bytes);
  TRndForest f;
  EXPECT_EQ(f.LoadFromDisk(name), -2);
  EXPECT_EQ(f.LoadFailure(), QStringLiteral("the forest takes 2 inputs, the model names 1"));
  // A good load on the same object must clear the earlier message.
  EXPECT_EQ(f.LoadFromDisk(kGolden), 0);
  EXPECT_EQ(f.LoadFailure(), QString());
}

// The forest is complete before the bad line, so it stays usable and Apply still gives 0.5, but
// the file does not become the model's path. A missing file counts as having no forest: -2.
TEST(RdfmFile, ErrorBehindACompleteForestGivesMinusOne) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("tail.rdfm"));
  WriteAll(name, ReadAll(kGolden) + "#varimp x\r\n");
  TRndForest f;
  EXPECT_EQ(f.LoadFromDisk(name), -1);
  EXPECT_EQ(f.ModelFPath(), QString());
  EXPECT_EQ(f.Apply({0.1, 1.0}), 0.5);
  EXPECT_EQ(TRndForest().LoadFromDisk(dir.filePath(QStringLiteral("missing.rdfm"))), -2);
}

TEST(RdfmFile, FailedSavesSaySoAndKeepTheOldFile) {
  QTemporaryDir dir;
  TRndForest untrained;
  const QString name = dir.filePath(QStringLiteral("keep.rdfm"));
  WriteAll(name, "old");
  // Without a forest the text save returns 1 and the binary save -1; neither may touch the
  // existing file.
  EXPECT_EQ(untrained.SaveOnDisk(name, false), 1);
  EXPECT_EQ(untrained.SaveOnDisk(name, true), -1);
  EXPECT_EQ(ReadAll(name), QByteArray("old"));
  TRndForest f;
  ASSERT_EQ(f.LoadFromDisk(kGolden), 0);
  FillGoldenTrainingSet(f);
  // Forest and training data are present here, so the missing folder is what makes the save fail.
  // The path set by the load is gone afterwards.
  EXPECT_EQ(f.SaveOnDisk(dir.filePath(QStringLiteral("no/such/folder/m")), false), 1);
  EXPECT_EQ(f.ModelFPath(), QString());
}

}  // namespace
