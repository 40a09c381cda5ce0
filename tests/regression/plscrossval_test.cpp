// Repeated PLS cross validation: the factor range, the log and mean table of complete and
// aborted runs, the protocol lines, and the log in its three file forms against golden files.
#include "regression/plscrossval.h"

#include "datatable/datatable.h"
#include "foundation/random.h"
#include "matrix/vector.h"
#include "regression/plscalc.h"
#include "regressionfixture.h"
#include "tests/common/rowname.h"
#include "tests/common/testpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Objects x predictors of smooth random-free values, one or two responses.
TPLSSetup CvdSetup(int Objects, int Predictors, int Responses) {
  TDataTable t;
  std::vector<std::vector<double>> cols;
  // The responses are the last columns and follow the same formula as the predictors. The phase
  // 1.7 * c and the trend by c % 3 make the columns differ; row 0 of column 0 is 0 + 0 + 0.3 =
  // 0.3.
  for (int c = 0; c < Predictors + Responses; ++c) {
    std::vector<double> v;
    for (int r = 0; r < Objects; ++r)
      v.push_back(std::sin(0.9 * r + 1.7 * c) + 0.05 * r * (c % 3) + 0.3 * std::cos(r * c));
    cols.push_back(v);
  }
  FillTable(t, cols);
  std::vector<int> p, y;
  // Table columns count from 1: six predictors and two responses give p = 1 to 6 and y = 7, 8.
  for (int c = 1; c <= Predictors; ++c) p.push_back(c);
  for (int c = 1; c <= Responses; ++c) y.push_back(Predictors + c);
  return TakePLSSetup(t, p, y, 1, scmCenter, false);
}

TCvdSettings Settings(int Objects, int Predictors, int TestSize, int Repetitions) {
  // The first factor and the factor cap keep their defaults; the abort tests count on a run that
  // starts at factor 1.
  TCvdSettings s;
  s.Objects = Objects;
  s.Predictors = Predictors;
  s.TestSize = TestSize;
  s.Repetitions = Repetitions;
  return s;
}

QByteArray ReadFile(const QString &Name) {
  // A file that cannot be opened reads as empty and so differs from a log with content.
  QFile f(Name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hands each text key back unchanged, so the protocol tests can compare with the keys themselves.
QString Identity(const QString &Key) {
  return Key;
}

}  // namespace

TEST(PLSCrossVal, FactorRange) {
  struct TCase {
    int Predictors, Objects, TestSize, Cap, First, Highest, Repetitions;
    bool Fits;
  } cases[] = {
      {10, 12, 3, 10000, 1, 9, 5, true},   // objects - test size
      {4, 30, 2, 10000, 1, 4, 5, true},    // predictors
      {10, 30, 2, 3, 1, 3, 5, true},       // the cap
      {10, 12, 1, 10000, 1, 10, 1, true},  // test size 1: one repetition
      {10, 12, 3, 10000, 10, 9, 5, true},  // the highest + 1: nothing to test
      {10, 12, 3, 10000, 11, 9, 5, false},
  };
  for (const TCase &c : cases) {
    TCvdSettings s;
    s.Predictors = c.Predictors;
    s.Objects = c.Objects;
    s.TestSize = c.TestSize;
    s.FactorCap = c.Cap;
    s.FirstFactor = c.First;
    // The highest factor is the least of the predictors, the objects without the test set, and the
    // cap: 10, 12 - 3 = 9 and 10000 give 9.
    EXPECT_EQ(CvdHighestFactor(s), c.Highest);
    // Repetitions is not set here, so the 5 in the table is the default of the settings; a test
    // size of 1 overrides it.
    EXPECT_EQ(CvdRepetitions(s), c.Repetitions);
    // A start one above the highest factor is still accepted as an empty range: with 9 as the
    // highest, 10 fits and 11 does not.
    EXPECT_EQ(CvdStartFits(s), c.Fits);
  }
}

TEST(PLSCrossVal, StartingFactorFourToSix) {
  // The seed makes the random choice of test objects the same in each run of the test.
  SetRandSeed(7);
  const TPLSSetup setup = CvdSetup(20, 6, 2);
  TCvdSettings s;
  s.Predictors = 6;
  s.Objects = 20;
  s.TestSize = 4;
  s.Repetitions = 2;
  s.FirstFactor = 4;
  auto model = NewPLSModel(setup);
  TPLSCrossValidation cv(s, 2);
  int repetitions = 0;
  cv.OnRepetition = [&](const TCvdRepetition &) { ++repetitions; };
  std::atomic<bool> abort{false};
  cv.Run(*model, abort);
  // The callback comes once per factor and repetition, not once per response: factors 4, 5 and 6,
  // twice each.
  EXPECT_EQ(repetitions, 3 * 2);
  ASSERT_EQ(cv.Log().size(), 8u);
  // The log is stored by column, and each response has its own row: 3 factors * 2 repetitions * 2
  // responses = 12.
  ASSERT_EQ(cv.Log()[0].size(), 3u * 2 * 2);
  ASSERT_EQ(cv.ListRows().size(), 3u);
  EXPECT_EQ(cv.ListRows()[0].Factor, 4);
  EXPECT_EQ(cv.ListRows()[2].Factor, 6);
  // Two repetitions: no deviation.
  EXPECT_EQ(cv.ListRows()[1].StdDev, 0.0);
  EXPECT_EQ(cv.ListRows()[1].Repetitions, 2u);
  // The last row belongs to factor 6, second repetition, second response. The response runs
  // fastest, so factor 6 fills rows 8 to 11 and its second response rows 9 and 11, which the mean
  // below is checked against.
  EXPECT_EQ(cv.Log()[0].back(), 6);
  EXPECT_EQ(cv.Log()[1].back(), 2);
  EXPECT_EQ(cv.Log()[2].back(), 2);
  // The mean table holds the mean over the repetitions.
  EXPECT_NEAR(cv.Mean(cqRMSEP, 1, 6), (cv.Log()[4][9] + cv.Log()[4][11]) / 2, 1e-12);
  // The run works on the caller's model and leaves it at the last factor tested.
  EXPECT_EQ(model->Factors(), 6);
}

TEST(PLSCrossVal, TestSizeOneRunsOneRepetition) {
  const TPLSSetup setup = CvdSetup(12, 3, 1);
  // Test size 1, five repetitions asked for, first factor 1, three predictors, twelve objects.
  // Leaving out one object at a time gives the same splits again, so one repetition is enough.
  TCvdSettings s{1, 5, 1, 3, 12};
  auto model = NewPLSModel(setup);
  TPLSCrossValidation cv(s, 1);
  std::atomic<bool> abort{false};
  cv.Run(*model, abort);
  EXPECT_EQ(cv.Repetitions(), 1);
  EXPECT_EQ(cv.Log()[0].size(), 3u);
  for (size_t r = 0; r < 3; ++r) EXPECT_EQ(cv.Log()[1][r], 1);
}

TEST(PLSCrossVal, AbortDuringFactorFiveOfEight) {
  SetRandSeed(3);
  const TPLSSetup setup = CvdSetup(24, 8, 1);
  const TCvdSettings s = Settings(24, 8, 3, 3);
  auto model = NewPLSModel(setup);
  std::atomic<bool> abort{false};
  // The model asks through this callback whether to stop, so the flag also takes effect within a
  // repetition.
  model->OnCheckCVDAbort = [&](QObject *, bool &Abort) { Abort = abort; };
  TPLSCrossValidation cv(s, 1);
  cv.OnRepetition = [&](const TCvdRepetition &rep) {
    // Set when the second of three repetitions has been reported, so factor 5 is left begun but
    // not complete.
    if (rep.Factor == 5 && rep.Repeat == 2) abort = true;
  };
  cv.Run(*model, abort);
  EXPECT_TRUE(cv.Aborted());
  EXPECT_EQ(cv.LastCompleteFactor(), 4);
  // The log keeps its full length of 8 factors * 3 repetitions after an abort.
  ASSERT_EQ(cv.Log()[0].size(), 8u * 3);
  // Factor 5 recorded two repetitions; the rows from the third on stay 0.
  EXPECT_EQ(cv.Log()[0][13], 5);
  for (size_t r = 14; r < 24; ++r)
    for (int c = 0; c < 8; ++c) EXPECT_EQ(cv.Log()[size_t(c)][r], 0.0) << r;
  // The unfinished factor still has a list row, with the mean of its two repetitions, but the
  // protocol below leaves it out.
  ASSERT_EQ(cv.ListRows().size(), 5u);
  EXPECT_EQ(cv.ListRows()[4].Factor, 5);
  EXPECT_NEAR(cv.ListRows()[4].Mean, (cv.Log()[4][12] + cv.Log()[4][13]) / 2, 1e-12);
  const QStringList tail = CvdProtocolTail(Identity, cv, {QStringLiteral("y")}, false);
  EXPECT_TRUE(tail.contains(QStringLiteral("    4     ") +
                            QString::number(cv.Mean(cqRMSEP, 0, 4), 'f', 4)));
  for (const QString &line : tail)
    EXPECT_FALSE(line.startsWith(QStringLiteral("    5"))) << line.toStdString();
  EXPECT_EQ(tail[tail.size() - 2], QStringLiteral("cross validation aborted by user"));
  EXPECT_EQ(tail.back(), QString(72, u'='));
}

// An abort within the first repetition of a factor: that factor has no completed repetition,
// so it gets no list row (not a row of RMSEP 0) and no protocol line.
struct TEarlyAbort {
  const char *name;
  int Factor;
};

class PLSCrossValEarlyAbort : public testing::TestWithParam<TEarlyAbort> {};

TEST_P(PLSCrossValEarlyAbort, LeavesTheFactorWithoutARow) {
  const int k = GetParam().Factor;
  SetRandSeed(5);
  const TPLSSetup setup = CvdSetup(24, 6, 1);
  const TCvdSettings s = Settings(24, 6, 3, 3);
  auto model = NewPLSModel(setup);
  std::atomic<bool> abort{false};
  model->OnCheckCVDAbort = [&](QObject *, bool &Abort) {
    // Stops as soon as the model has reached factor k, before a repetition with k factors can
    // finish. The flag stays set, so the run itself sees it too.
    if (model->Factors() == k) abort = true;
    Abort = abort;
  };
  TPLSCrossValidation cv(s, 1);
  int finished = 0;
  cv.OnFactorDone = [&](const TCvdListRow &row, bool) {
    ++finished;
    EXPECT_NE(row.Factor, k);
  };
  cv.Run(*model, abort);
  EXPECT_TRUE(cv.Aborted());
  // For k = 1 nothing finishes: no callback, no list row, and 0 as the last complete factor. For k
  // = 3 factors 1 and 2 remain.
  EXPECT_EQ(finished, k - 1);
  ASSERT_EQ(cv.ListRows().size(), size_t(k - 1));
  EXPECT_EQ(cv.LastCompleteFactor(), k - 1);
  for (const QString &line : CvdProtocolTail(Identity, cv, {QStringLiteral("y")}, false))
    EXPECT_FALSE(line.startsWith(QStringLiteral("    %1").arg(k))) << line.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Factors, PLSCrossValEarlyAbort,
                         testing::Values(TEarlyAbort{"First", 1}, TEarlyAbort{"Third", 3}),
                         RowName<TEarlyAbort>);

TEST(PLSCrossVal, ProtocolLines) {
  TCvdSettings s;
  s.Objects = 178;
  s.TestSize = 2;
  s.Repetitions = 5;
  const QStringList head = CvdProtocolHead(Identity, QStringLiteral("2026-01-02 03:04:05"),
                                           QStringLiteral("/w/wine.asc"), s);
  // The title of 20 characters, 33 blanks and the 19 characters of the time make 72, the width of
  // the closing rule.
  EXPECT_EQ(head[1], QStringLiteral("PLS Cross Validation") + QString(22, u' ') +
                         QString(11, u' ') + QStringLiteral("2026-01-02 03:04:05"));
  EXPECT_EQ(head[3], QStringLiteral("File: /w/wine.asc"));
  EXPECT_EQ(head[4], QStringLiteral("Size of data set: 178"));
  EXPECT_EQ(head.back(), QStringLiteral("No.Fact.  Mean(RMSEP)  StdDev(RMSEP)"));
  // The row is factor, mean, deviation and number of repetitions; the last decides whether the
  // deviation is printed or replaced by a dash.
  EXPECT_EQ(CvdProtocolFactorLine({3, 1.23456, 0.5, 5}),
            QStringLiteral("    3     1.2346        0.5000"));
  // Below three repetitions there is no spread, not one of 0.
  EXPECT_EQ(CvdProtocolFactorLine({3, 1.23456, 0.0, 2}), QStringLiteral("    3     1.2346        -"));
}

TEST(PLSCrossVal, LogInThreeForms) {
  // Eight columns of three rows, of which only two are filled: the last row stays 0, as after an
  // aborted run.
  TCvdLog log(8, TDoubleArray(3, 0.0));
  const double rows[2][8] = {{1, 1, 1, 0.25, 1.5, 0.75, 0.125, 0.6},
                             {1, 2, 2, 1.5, 12.345678912, 1, 0, -0.25}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 8; ++c) log[size_t(c)][size_t(r)] = rows[r][c];
  QTemporaryDir dir;
  QString error;
  // The file name's extension picks the form; the capitals in log.ASC check that its case does not
  // matter.
  for (const char *name : {"log.txt", "log.ASC", "log.csv"}) {
    SCOPED_TRACE(name);
    const QString file = dir.filePath(QLatin1String(name));
    ASSERT_EQ(SaveCvdLog(log, file, csvSemicolon, error), 0) << error.toStdString();
    // The golden name is in lower case with an underscore for the point: log.ASC is compared with
    // cvdlog_log_asc.
    const QString golden = (VareloTestData() + QStringLiteral("/cvdlog_")) +
                           QString::fromLatin1(name).toLower().replace(u'.', u'_');
    // The ASC title names the file without its folders.
    EXPECT_EQ(ReadFile(file), ReadFile(golden)) << golden.toStdString();
  }
  // Without a file name or without a log there is nothing to save, which gives -1; a file that
  // cannot be created, here in a folder that does not exist, gives -2.
  EXPECT_EQ(SaveCvdLog(log, QString(), csvSemicolon, error), -1);
  EXPECT_EQ(SaveCvdLog({}, dir.filePath("x.txt"), csvSemicolon, error), -1);
  EXPECT_EQ(SaveCvdLog(log, dir.filePath("missing/x.txt"), csvSemicolon, error), -2);
  EXPECT_FALSE(error.isEmpty());
}
