// The RBF network against numpy/scipy (data/gen_rbfnet.py), its files and its protocol.
#include "learning/rbfnet.h"

#include "foundation/calcprogress.h"
#include "matrix/vector.h"
#include "tests/common/testpaths.h"
#include "tests/regression/regressionfixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

namespace {

// Trains TRbfNet on small sets and compares ranges, centres, weights and outputs with reference
// values, pairing the centres first because their order may differ. The file tests check golden
// files, a round trip and damaged bytes, and the protocol is compared with golden texts line by
// line. The last part scales the data to extreme sizes, repeats the centre search in long double
// and compares the outputs with those of a net trained on the unscaled data. The reference map is
// read at its first use and then shared.
const QMap<QString, std::vector<double>> &RbfRef() {
  static const auto ref = ReadReference("rbfnet_ref.txt");
  return ref;
}

std::vector<double> RbfRefOf(const std::string &name) {
  const auto v = RbfRef().value(QString::fromStdString(name));
  EXPECT_FALSE(v.empty()) << name;
  return v;
}

// A matrix of Cols columns from values given row by row.
void FillRows(TMatrix &m, const std::vector<double> &v, int Cols, int Rows) {
  // Mat has the column first, the list the row first: with 3 columns, v[5] is row 1, column 2 and
  // goes to Mat[2][1].
  m.Resize(Cols, Rows);
  for (int r = 0; r < Rows; ++r)
    for (int c = 0; c < Cols; ++c) m.Mat[c][r] = v[size_t(r) * Cols + c];
}

// The centres as the rows of the reference, neuron by neuron; both sides sorted so that the
// search's order of centres does not matter. Returns the permutation applied to the net's.
std::vector<int> ExpectSameCentres(const TRbfNet &net, const std::vector<double> &want,
                                   double Tolerance = 1e-9) {
  const int nIn = net.NInNeur(), nHid = net.NHidNeur();
  // Brings both sides into the same shape, one vector of inputs per neuron, so that they can be
  // sorted and compared alike.
  const auto key = [&](const auto &coord) {
    std::vector<std::vector<double>> rows(nHid, std::vector<double>(nIn));
    for (int h = 0; h < nHid; ++h)
      for (int i = 0; i < nIn; ++i) rows[h][i] = coord(h, i);
    return rows;
  };
  auto got = key([&](int h, int i) { return net.RbfPos.Mat[h][i]; });
  auto ref = key([&](int h, int i) { return want[size_t(h) * nIn + i]; });
  std::vector<int> gp(nHid), rp(nHid);
  std::iota(gp.begin(), gp.end(), 0);
  std::iota(rp.begin(), rp.end(), 0);
  // Vectors compare by their first input, then by the next on a tie. Index lists are sorted
  // instead of the rows so that the neuron numbers are kept for the permutation.
  std::sort(gp.begin(), gp.end(), [&](int a, int b) { return got[a] < got[b]; });
  std::sort(rp.begin(), rp.end(), [&](int a, int b) { return ref[a] < ref[b]; });
  std::vector<int> refOfNet(nHid);
  for (int k = 0; k < nHid; ++k) {
    // Neurons at the same sorted place belong together: gp = {2, 0, 1} and rp = {1, 2, 0} give
    // refOfNet = {2, 0, 1}, so neuron 0 of the net is neuron 2 of the reference.
    refOfNet[gp[k]] = rp[k];
    for (int i = 0; i < nIn; ++i)
      EXPECT_NEAR(got[gp[k]][i], ref[rp[k]][i], Tolerance) << "centre " << k << " input " << i;
  }
  return refOfNet;
}

struct TTrainCase {
  // Prefix of the expected values in the reference file. X names the input data separately, so
  // that many cases can share one set.
  const char *Tag;
  const char *X;
  int NIn, NOut, NHid, Kind;
  double Slope, Radius;
  int Rows;  // 0: all rows of the set
};

class RbfTrainTest : public ::testing::TestWithParam<TTrainCase> {};

TEST_P(RbfTrainTest, MatchesIndependentPath) {
  const TTrainCase &c = GetParam();
  const std::string tag = c.Tag;
  TMatrix x, y;
  if (std::string(c.X) == "wine") {
    TDataTable table;
    ASSERT_TRUE(LoadWineWithCultivarOne(table));
    // The wine inputs are these four table columns, and proline is the target. The table counts
    // from 1 and Mat from 0, hence r - 1.
    const int cols[] = {1, 2, 7, 10};
    x.Resize(4, table.NrOfRows());
    y.Resize(1, table.NrOfRows());
    for (int r = 1; r <= table.NrOfRows(); ++r) {
      for (int i = 0; i < 4; ++i) x.Mat[i][r - 1] = table.Elem(cols[i], r);
      y.Mat[0][r - 1] = table.Elem(WineProline, r);
    }
  } else {
    const auto xs = RbfRefOf(std::string(c.X) + "_x"), ys = RbfRefOf("small_y");
    // Without a row limit the count follows from the list: 36 values for 3 inputs make 12 rows. A
    // limit of 2 uses only the first two rows of inputs and targets.
    const int rows = c.Rows ? c.Rows : int(xs.size()) / c.NIn;
    FillRows(x, xs, c.NIn, rows);
    FillRows(y, ys, c.NOut, rows);
  }
  TRbfNet net;
  ASSERT_TRUE(net.Resize(c.NIn, c.NHid, c.NOut));
  net.SetNLinFunc(c.Kind);
  net.SetSlope(c.Slope);
  net.SetRadius(c.Radius);
  // With true, TrainIt searches the centres itself; the scale test further down passes false to
  // train on centres it has set.
  ASSERT_TRUE(net.TrainIt(&x, &y, true));

  // The reference holds four numbers per input, and Elem counts from 1: Elem(2, 3) is range[1 * 4
  // + 2] = range[6].
  const auto range = RbfRefOf(tag + "_range");
  for (int i = 1; i <= c.NIn; ++i)
    for (int k = 1; k <= 4; ++k)
      ExpectNear(net.RbfTRange.Elem(i, k), range[size_t(i - 1) * 4 + k - 1], 1e-12, "range");
  ExpectNear(net.DistMean, RbfRefOf(tag + "_distmean")[0], 1e-9, "DistMean");
  // The weights below are stored per neuron, so they can only be compared through this
  // permutation.
  const std::vector<int> perm = ExpectSameCentres(net, RbfRefOf(tag + "_centres"));
  const auto weights = RbfRefOf(tag + "_weights");
  const auto outputs = RbfRefOf(tag + "_outputs");
  // The largest output by magnitude sets the tolerance of the output check: at 1000 an error of
  // 1e-4 is allowed, while outputs below 1 keep 1e-7.
  const double scale =
      std::fabs(*std::max_element(outputs.begin(), outputs.end(),
                                  [](double a, double b) { return std::fabs(a) < std::fabs(b); }));
  // Weights are unique only when the design has full rank.
  if (c.NHid < x.NrOfRows() && c.Kind != 3)
    for (int o = 0; o < c.NOut; ++o)
      for (int h = 0; h <= c.NHid; ++h) {
        // Each output has NHid + 1 weights. The last one belongs to no centre and keeps its place,
        // while the others follow the permutation.
        const int refRow = h < c.NHid ? perm[h] : c.NHid;
        ExpectNear(net.RbfOutW.Mat[o][h], weights[size_t(o) * (c.NHid + 1) + refRow], 1e-6,
                   "weight");
      }
  std::vector<double> in(c.NIn), out(c.NOut);
  for (int r = 0; r < x.NrOfRows(); ++r) {
    for (int i = 0; i < c.NIn; ++i) in[i] = x.Mat[i][r];
    net.CalcNetOut(in.data(), out.data());
    for (int o = 0; o < c.NOut; ++o)
      EXPECT_NEAR(out[o], outputs[size_t(r) * c.NOut + o], 1e-7 * std::max(1.0, scale))
          << "row " << r << " output " << o;
  }
  const auto maxAct = RbfRefOf(tag + "_maxact");
  ExpectNear(net.MaxActMean(), maxAct[0], 1e-9, "MaxActMean");
  ExpectNear(net.MaxActStdDev(), maxAct[1], 1e-9, "MaxActStdDev");
  EXPECT_EQ(net.NumTrainData, x.NrOfRows());
}

// The five kinds run on the same data, slope and radius, so a failure in just one of them points
// at that kind.
INSTANTIATE_TEST_SUITE_P(
    Cases, RbfTrainTest,
    ::testing::Values(TTrainCase{"wine", "wine", 4, 1, 8, 1, 0.3, 1.0, 0},
                      TTrainCase{"small_kind1", "small", 3, 2, 4, 1, 0.7, 0.5, 0},
                      TTrainCase{"small_kind2", "small", 3, 2, 4, 2, 0.7, 0.5, 0},
                      TTrainCase{"small_kind3", "small", 3, 2, 4, 3, 0.7, 0.5, 0},
                      TTrainCase{"small_kind4", "small", 3, 2, 4, 4, 0.7, 0.5, 0},
                      TTrainCase{"small_kind5", "small", 3, 2, 4, 5, 0.7, 0.5, 0},
                      TTrainCase{"small_nhid1", "small", 3, 2, 1, 1, 0.3, 1.0, 0},
                      TTrainCase{"small_nhid15", "small", 3, 2, 15, 1, 0.3, 1.0, 0},
                      TTrainCase{"const", "const", 3, 2, 3, 1, 0.3, 1.0, 0},
                      TTrainCase{"tworows", "small", 3, 2, 1, 1, 0.3, 1.0, 2}),
    [](const auto &info) { return std::string(info.param.Tag); });

TEST(RbfNet, DefaultsResizeAndAccessors) {
  TRbfNet net;
  EXPECT_EQ(net.NInNeur(), 10);
  EXPECT_EQ(net.NHidNeur(), 10);
  EXPECT_EQ(net.NOutNeur(), 1);
  EXPECT_EQ(net.NLinFunc, 1);
  EXPECT_EQ(net.Slope(), 0.3);
  EXPECT_EQ(net.CentMethod(), rbfcmAvgLink);
  // A net without inputs is refused, and the caller learns it from the return value.
  EXPECT_FALSE(net.Resize(0, 3, 1));
  ASSERT_TRUE(net.Resize(2, 3, 1));
  EXPECT_EQ(net.GetInVarName(2), QStringLiteral("2"));
  net.SetInVarName(1, QStringLiteral("A very long name indeed"));
  // The net has only 2 inputs, so a name for input 3 is dropped without an error, and reading it
  // back gives an empty string.
  net.SetInVarName(3, QStringLiteral("ignored"));
  EXPECT_EQ(net.GetInVarName(1), QStringLiteral("A very long na"));
  EXPECT_EQ(net.GetInVarName(3), QString());
  double m, v;
  net.GetMeanVar(1, m, v);
  EXPECT_EQ(v, 1.0);
  // Input 5 does not exist; the answer is mean 0 and variance 1, which would leave a value
  // unchanged when it is standardised.
  net.GetMeanVar(5, m, v);
  EXPECT_EQ(m, 0.0);
  EXPECT_EQ(v, 1.0);
  TVector centre;
  net.RbfPos.Mat[0] = {1, 2};
  // Neuron 4 is past the 3 that exist, and the vector comes back with one zero per input. Neuron 1
  // is Mat[0], so its second coordinate is the 2 set above.
  net.GetRbfPos(4, &centre);
  EXPECT_EQ(centre.NrOfElem(), 2);
  EXPECT_EQ(centre.Elem(1), 0.0);
  net.GetRbfPos(1, &centre);
  EXPECT_EQ(centre.Elem(2), 2.0);
}

TEST(RbfNet, KindOneLimitsTheExponent) {
  TRbfNet net;
  net.Resize(1, 1, 1);
  net.DistMean = 0;
  // An exponent as large as this slope would make exp() overflow and the result 0, and its
  // negative would lead to a division by zero. The limits of 100 and -100 keep both results finite
  // and above zero.
  net.SetSlope(1e6);
  EXPECT_EQ(net.SQFunc(1.0), 1.0 / std::exp(100.0));
  net.SetSlope(-1e6);
  EXPECT_EQ(net.SQFunc(1.0), 1.0 / std::exp(-100.0));
}

TEST(RbfNet, AbortLeavesTheNetAsItWas) {
  TRbfNet net;
  net.Resize(1, 2, 1);
  TMatrix x, y;
  FillRows(x, {1, 2, 3, 4, 6}, 1, 5);
  FillRows(y, {1, 0, 1, 0, 1}, 1, 5);
  // Set before the call, so the training meets the flag while it works, and cleared before the
  // checks so that later tests can train.
  CalcAbort = true;
  EXPECT_FALSE(net.TrainIt(&x, &y, true));
  CalcAbort = false;
  // The range and the row count, which a completed training fills, still have their starting
  // values.
  EXPECT_EQ(net.RbfTRange.Elem(1, 1), 0.0);
  EXPECT_EQ(net.NumTrainData, 0);
}

QString Golden(const char *name) {
  return (VareloTestData() + QStringLiteral("/")) + QLatin1String(name);
}

QByteArray FileBytes(const QString &name) {
  QFile f(name);
  // A file that cannot be opened gives an empty array, so comparing it with real content fails;
  // the test of damaged files checks for this before it uses the bytes.
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ExpectGoldenOutputs(const TRbfNet &net) {
  const auto probe = RbfRefOf("golden_probe"), want = RbfRefOf("golden_outputs");
  double out[2];
  for (int r = 0; r < 3; ++r) {
    // The probe list is flat with two inputs per row, so row r starts at index 2 * r: the third
    // row is probe[4] and probe[5].
    net.CalcNetOut(&probe[size_t(r) * 2], out);
    for (int o = 0; o < 2; ++o) EXPECT_NEAR(out[o], want[size_t(r) * 2 + o], 1e-10);
  }
}

TEST(RbbFile, GoldenFilesOfBothLayouts) {
  TRbfNet net;
  QString error;
  ASSERT_TRUE(net.LoadNet(Golden("rbf_golden.rbb"), error)) << error.toStdString();
  EXPECT_EQ(net.GetInVarName(2), QStringLiteral("Malic acid, lo"));
  EXPECT_EQ(net.GetOutVarName(1), QStringLiteral("Proline"));
  EXPECT_EQ(net.NumTrainData, 17);
  EXPECT_EQ(net.MaxActMean(), 0.6);
  ExpectGoldenOutputs(net);
  // Writing the loaded net must give back the file byte for byte, so loading may neither drop nor
  // alter a field.
  EXPECT_EQ(net.NetBytes(), FileBytes(Golden("rbf_golden.rbb")));

  TRbfNet old;
  // Set beforehand because loading the old layout leaves this count alone: it is still 5
  // afterwards, and the output name falls back to "Out-2".
  old.NumTrainData = 5;
  ASSERT_TRUE(old.LoadNet(Golden("rbf_golden_old.rbb"), error)) << error.toStdString();
  EXPECT_EQ(old.GetOutVarName(2), QStringLiteral("Out-2"));
  EXPECT_EQ(old.NumTrainData, 5);
  ExpectGoldenOutputs(old);
}

TEST(RbbFile, RoundTripGivesTheSameOutputs) {
  const auto xs = RbfRefOf("small_x"), ys = RbfRefOf("small_y");
  TMatrix x, y;
  FillRows(x, xs, 3, 12);
  FillRows(y, ys, 2, 12);
  TRbfNet net, back;
  net.Resize(3, 4, 2);
  net.SetOutVarName(2, QStringLiteral("sin"));
  ASSERT_TRUE(net.TrainIt(&x, &y, true));
  QTemporaryDir dir;
  QString error;
  ASSERT_TRUE(net.StoreNet(dir.filePath(QStringLiteral("n.rbb")), error));
  ASSERT_TRUE(back.LoadNet(dir.filePath(QStringLiteral("n.rbb")), error));
  EXPECT_EQ(back.GetOutVarName(2), QStringLiteral("sin"));
  // Compared exactly, as are the outputs below: the file holds doubles in binary, so nothing may
  // be lost on the way to disk and back.
  EXPECT_EQ(back.DistMean, net.DistMean);
  double a[2], b[2];
  for (int r = 0; r < 12; ++r) {
    // The value that CalcNetOut returns is compared along with both outputs.
    EXPECT_EQ(net.CalcNetOut(&xs[size_t(r) * 3], a), back.CalcNetOut(&xs[size_t(r) * 3], b));
    EXPECT_EQ(a[0], b[0]);
    EXPECT_EQ(a[1], b[1]);
  }
}

TEST(RbbFile, DamagedFilesLeaveTheNetUnchanged) {
  const QByteArray good = FileBytes(Golden("rbf_golden.rbb"));
  ASSERT_FALSE(good.isEmpty());
  QByteArray nan = good, huge = good, zero = good, longName = good;
  const double qnan = std::nan(""), big = 1e8, none = 0;
  // The offsets count fields of 8 bytes: a NaN goes into field 6, a count of 1e8 into field 2 and
  // zero outputs into field 3. Calling data() detaches each copy, so the good bytes stay as they
  // are for the next one.
  std::memcpy(nan.data() + 8 * 6, &qnan, 8);
  std::memcpy(huge.data() + 8 * 2, &big, 8);
  std::memcpy(zero.data() + 8 * 3, &none, 8);
  // The byte at offset 88 becomes 200. Unlike the other changes this one must still load, with the
  // first input name limited to 14 characters.
  longName[8 * 11] = char(200);
  const struct {
    const char *What;
    QByteArray Bytes;
    bool Ok;
  } cases[] = {{"empty", QByteArray(), false},
               {"short", good.left(good.size() - 1), false},
               {"header only", good.left(8 * 5), false},
               {"NaN", nan, false},
               {"huge count", huge, false},
               {"zero outputs", zero, false},
               {"long name byte", longName, true}};
  for (const auto &c : cases) {
    TRbfNet net;
    // A net of one input with a name of its own: a refused load that had already begun to write
    // would change the size or the name.
    net.Resize(1, 1, 1);
    net.SetInVarName(1, QStringLiteral("kept"));
    QString error;
    // For these cases NetFromBytes has to find the damage before it touches the net, and must give
    // a reason in error.
    EXPECT_EQ(net.NetFromBytes(c.Bytes, error), c.Ok) << c.What;
    if (!c.Ok) {
      EXPECT_FALSE(error.isEmpty()) << c.What;
      EXPECT_EQ(net.NInNeur(), 1) << c.What;
      EXPECT_EQ(net.GetInVarName(1), QStringLiteral("kept")) << c.What;
    } else {
      EXPECT_EQ(net.GetInVarName(1).size(), 14) << c.What;
    }
  }
  TRbfNet net;
  QString error;
  EXPECT_FALSE(net.LoadNet(QStringLiteral("/nonexistent/x.rbb"), error));
  // The net still has the 10 inputs it was constructed with.
  EXPECT_EQ(net.NInNeur(), 10);
}

}  // namespace

namespace {

// The golden net with the probe rows as data and made-up targets.
struct TProtocolFixture {
  TRbfNet Net;
  TMatrix X, Y;
  TProtocolFixture() {
    QString error;
    // EXPECT and not ASSERT, because the fatal form returns from the function in a way a
    // constructor does not allow.
    EXPECT_TRUE(Net.LoadNet(Golden("rbf_golden.rbb"), error));
    FillRows(X, RbfRefOf("golden_probe"), 2, 3);
    FillRows(Y, {900, 0.5, 1100, -0.25, 1300, 2}, 2, 3);
  }
};

// Every line but the title line, which holds the time in the system's format.
QStringList WithoutTitle(QStringList lines) {
  // A list with fewer than two lines has no title line and is returned as it is. The memo test
  // checks the beginning of the title separately.
  if (lines.size() > 1) lines.removeAt(1);
  return lines;
}

QStringList GoldenLines(const char *name) {
  return WithoutTitle(QString::fromLatin1(FileBytes(Golden(name))).split(QStringLiteral("\r\n")));
}

TEST(RbfProtocol, MemoAndFileAgainstGoldens) {
  TProtocolFixture f;
  // A fixed time makes the protocol repeatable except for its format, which is why the title line
  // is left out of the comparisons.
  const QDateTime when(QDate(2026, 3, 4), QTime(5, 6));
  const QStringList memo = f.Net.ProtocolLines(QStringLiteral("golden net"), &f.X, &f.Y, when);
  EXPECT_TRUE(
      memo[1].startsWith(QStringLiteral("Radial Basis Function Network                  ")));
  QStringList memoFile = GoldenLines("rbf_protocol_memo.txt");
  // Splitting a text that ends in a line break leaves an empty entry at the end, which
  // ProtocolLines does not return.
  memoFile.removeLast();
  EXPECT_EQ(WithoutTitle(memo), memoFile);

  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("p.txt"));
  QString error;
  // Both calls write to the same name, and the file is read only after the second, so the golden
  // text describes the result of the two together. The second call passes null matrices, which
  // must be accepted for a protocol without data.
  ASSERT_TRUE(
      f.Net.WriteProtocol(name, QStringLiteral("golden net"), false, &f.X, &f.Y, when, error));
  ASSERT_TRUE(
      f.Net.WriteProtocol(name, QStringLiteral("no data"), true, nullptr, nullptr, when, error));
  const QStringList written =
      WithoutTitle(QString::fromLatin1(FileBytes(name)).split(QStringLiteral("\r\n")));
  EXPECT_EQ(written, GoldenLines("rbf_protocol_file.txt"));
  // The folder does not exist, so the write must fail and fill in the error.
  EXPECT_FALSE(f.Net.WriteProtocol(dir.filePath(QStringLiteral("none/p.txt")), QString(), false,
                                   nullptr, nullptr, when, error));
  EXPECT_FALSE(error.isEmpty());
}

// The centre search by its rule in long double, whose range holds the targets over their variance
// of tiny data: inputs standardised, targets centred and divided by their variance, the closest
// pair (the first in row order) merged into its weighted mean, the last row moving into the
// merged one's place. The centres' input coordinates, neuron by neuron, and DistMean.
std::pair<std::vector<double>, long double> LongDoubleCentres(const TMatrix &x, const TMatrix &y,
                                                              int NHid) {
  using Row = std::vector<long double>;
  const int n = x.NrOfRows(), nIn = x.NrOfColumns();
  std::vector<Row> rows(static_cast<size_t>(n));
  // Columns of x come first, then those of y, so each row reads inputs, then targets. The distance
  // takes in both, and the inputs can be cut off again at the end.
  for (const TMatrix *m : {&x, &y})
    for (int c = 0; c < m->NrOfColumns(); ++c) {
      long double mean = 0, var = 0;
      for (int r = 0; r < n; ++r) mean += m->Mat[c][r];
      mean /= n;
      for (int r = 0; r < n; ++r) var += (m->Mat[c][r] - mean) * (m->Mat[c][r] - mean);
      // With data times 2^-520 the variance is near 2^-1040, and a centred target divided by it is
      // near 2^520. Its square, 2^1040, is beyond the 2^1024 at which a double overflows, but
      // within a long double that has a wider exponent.
      var /= n - 1;
      for (int r = 0; r < n; ++r)
        rows[r].push_back((m->Mat[c][r] - mean) / (m == &x ? std::sqrt(var) : var));
    }
  const auto d2 = [](const Row &a, const Row &b) {
    long double s = 0;
    for (size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
    return s;
  };
  // A weight counts the original rows merged into a centre. Weights 3 and 1 at the values 2 and 6
  // give (3 * 2 + 1 * 6) / 4 = 3.
  std::vector<long double> w(size_t(n), 1);
  while (int(rows.size()) > NHid) {
    // The search starts from the first pair and changes only for a strictly smaller distance, so
    // the earliest pair wins a tie. It needs two rows, which holds as long as NHid is at least 1.
    size_t bi = 0, bj = 1;
    for (size_t i = 0; i < rows.size(); ++i)
      for (size_t j = i + 1; j < rows.size(); ++j)
        if (d2(rows[i], rows[j]) < d2(rows[bi], rows[bj])) bi = i, bj = j;
    for (size_t c = 0; c < rows[bi].size(); ++c)
      rows[bi][c] = (w[bi] * rows[bi][c] + w[bj] * rows[bj][c]) / (w[bi] + w[bj]);
    w[bi] += w[bj];
    // Must come before pop_back, since rows.size() - 1 is also the index of the weight to move; w
    // itself is never shortened. If bj is the last row it is assigned to itself and then removed.
    rows[bj] = rows.back(), w[bj] = w[rows.size() - 1];
    rows.pop_back();
  }
  long double distMean = 0;
  for (const Row &a : rows) {
    // Distances are compared squared, and the root is taken once per centre. A single centre has
    // no neighbour and would leave the mean infinite; the scale test asks for 4.
    long double nearest = INFINITY;
    for (const Row &b : rows)
      if (&a != &b) nearest = std::min(nearest, d2(a, b));
    distMean += std::sqrt(nearest) / rows.size();
  }
  std::vector<double> centres;
  // Only the first nIn coordinates are kept: the targets guide the search but are no part of a
  // centre.
  for (const Row &a : rows) centres.insert(centres.end(), a.begin(), a.begin() + nIn);
  return {centres, distMean};
}

struct TScaleCase {
  const char *Tag;
  int Exponent;  // the data times 2^Exponent
  double Radius;
};

class RbfAtAnyScale : public ::testing::TestWithParam<TScaleCase> {};

// Tiny and huge data give the centres and DistMean of the rule, as long double takes them, and
// the outputs of a net with those centres trained on the data as they are, scaled: given the
// centres, the outputs are linear in the targets, the inputs count standardised.
TEST_P(RbfAtAnyScale, GivesTheRulesNet) {
  const TScaleCase &c = GetParam();
  const auto xs = RbfRefOf("small_x"), ys = RbfRefOf("small_y");
  TMatrix x, y, xScaled, yScaled;
  FillRows(x, xs, 3, 12);
  FillRows(y, ys, 2, 12);
  const auto scaled = [&](std::vector<double> v) {
    // ldexp changes only the exponent, so the scaled values keep all their digits and the scaling
    // adds no rounding error of its own to the comparison.
    for (double &e : v) e = std::ldexp(e, c.Exponent);
    return v;
  };
  FillRows(xScaled, scaled(xs), 3, 12);
  FillRows(yScaled, scaled(ys), 2, 12);
  TRbfNet net, plain;
  for (TRbfNet *n : {&net, &plain}) {
    n->Resize(3, 4, 2);
    n->SetSlope(0.7);
    n->SetRadius(c.Radius);
  }
  ASSERT_TRUE(net.TrainIt(&xScaled, &yScaled, true));
  // Searched on the scaled data, not on the original: targets divided by their variance change
  // with the factor 2^-Exponent, while the standardised inputs do not, so the scale decides how
  // much the targets count in the distance.
  const auto [centres, distMean] = LongDoubleCentres(xScaled, yScaled, 4);
  ExpectSameCentres(net, centres, 1e-12);
  EXPECT_NEAR(net.DistMean, double(distMean), 1e-12 * double(distMean));

  // The plain net takes over the centres because its own search on unscaled data could merge other
  // pairs. They must be in place before TrainIt, whose false keeps them, and they fit because
  // RbfPos holds standardised coordinates.
  plain.RbfPos.Mat = net.RbfPos.Mat;
  plain.DistMean = net.DistMean;
  ASSERT_TRUE(plain.TrainIt(&x, &y, false));
  double got[2], want[2];
  for (int r = 0; r < 12; ++r) {
    const std::vector<double> in = {xScaled.Mat[0][r], xScaled.Mat[1][r], xScaled.Mat[2][r]};
    net.CalcNetOut(in.data(), got);
    plain.CalcNetOut(&xs[size_t(r) * 3], want);
    for (int o = 0; o < 2; ++o) {
      ASSERT_TRUE(std::isfinite(got[o])) << "row " << r;
      // Scaling back by the opposite exponent makes the outputs comparable: with exponent 500, an
      // output of 0.25 * 2^500 returns to 0.25.
      EXPECT_NEAR(std::ldexp(got[o], -c.Exponent), want[o],
                  1e-12 * std::max(1.0, std::fabs(want[o])))
          << "row " << r << " output " << o;
    }
  }
  // Activations depend on the standardised inputs, the centres and DistMean, which the two nets
  // share, so their mean is compared without scaling back.
  EXPECT_NEAR(net.MaxActMean(), plain.MaxActMean(), 1e-12);
}

// Radius 0.5 makes DistMean, huge for tiny data, flatten every activation to 1.
INSTANTIATE_TEST_SUITE_P(Cases, RbfAtAnyScale,
                         ::testing::Values(TScaleCase{"tiny", -520, 0.0},
                                           TScaleCase{"tiny_radius", -520, 0.5},
                                           TScaleCase{"huge", 500, 0.0},
                                           TScaleCase{"huge_radius", 500, 0.5}),
                         [](const auto &info) { return std::string(info.param.Tag); });

}  // namespace
