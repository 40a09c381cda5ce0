// TKohonen: training from fixed start weights and the winners against a numpy transcription of
// the rule (data/gen_kohonen.py), the XML text against its golden files, and damaged texts.
#include "learning/kohonen.h"

#include "foundation/errors.h"
#include "matrix/matrix.h"
#include "tests/regression/regressionfixture.h"
#include "tests/common/testpaths.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Trains small Kohonen maps from known start weights and compares weights and winning cells with
// stored references, then checks the XML form in both directions. The golden texts serve twice: as
// start states for training and as the exact bytes expected from writing. ReadText and WrittenText
// pass the texts through memory buffers, while one test goes through real files. Loading training
// data clears the weights, so a test that needs given start weights has to read its text after
// SetData. The damage cases alter one golden text and check that a refused text leaves the map as
// it was.
const QMap<QString, std::vector<double>> &KohonenRef() {
  static const QMap<QString, std::vector<double>> ref = ReadReference("kohonen_ref.txt");
  return ref;
}

// An unknown name yields an empty vector and a recorded failure, but the calling test runs on,
// since EXPECT does not end it.
std::vector<double> KohonenRefOf(const QString &Name) {
  const std::vector<double> v = KohonenRef().value(Name);
  EXPECT_FALSE(v.empty()) << Name.toStdString();
  return v;
}

QByteArray Golden(const QString &Case) {
  QFile f((VareloTestData() + QStringLiteral("/kohonen_%1.xml")).arg(Case));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << Case.toStdString();
  return f.readAll();
}

bool ReadText(TKohonen &Map, const QByteArray &Text, const QString &DataID = {}) {
  QBuffer b;
  // The bytes have to be set before opening: QBuffer ignores setData once it is open.
  b.setData(Text);
  b.open(QIODevice::ReadOnly);
  return Map.ReadFromXMLStream(b, DataID);
}

QByteArray WrittenText(const TKohonen &Map, const QString &DataID, bool Header = true) {
  QBuffer b;
  b.open(QIODevice::WriteOnly);
  EXPECT_TRUE(Map.WriteToXMLStream(b, Header, DataID));
  return b.data();
}

// The objects of Values (row by row, Inputs per row) as training data.
void SetData(TKohonen &Map, const std::vector<double> &Values, int Inputs) {
  TMatrix m;
  const int rows = int(Values.size()) / Inputs;
  m.Resize(Inputs, rows);
  // Values run object by object, while SetElem takes the column first and counts from 1: with two
  // inputs, Values[3] (r = 1, c = 1) becomes element (2, 2).
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < Inputs; ++c) m.SetElem(c + 1, r + 1, Values[size_t(r * Inputs + c)]);
  Map.SetTrainData(m);
}

class KohonenTraining : public testing::TestWithParam<const char *> {};

TEST_P(KohonenTraining, MatchesTheTranscription) {
  const QString c = QLatin1String(GetParam());
  TKohonen map;
  // The first reading is needed for the sizes, since NrOfInSens tells SetData how many values make
  // up one object.
  ASSERT_TRUE(ReadText(map, Golden(c)));
  SetData(map, KohonenRefOf(c + QStringLiteral("_data")), map.NrOfInSens());
  ASSERT_TRUE(ReadText(map, Golden(c)));  // the start weights again, after the data cleared them
  EXPECT_EQ(map.CurrentStep(), 1);
  map.ContinueTraining();
  const std::vector<double> w = KohonenRefOf(c + QStringLiteral("_weights"));
  ASSERT_EQ(map.State().Weights.size(), w.size());
  for (size_t i = 0; i < w.size(); ++i) EXPECT_NEAR(map.State().Weights[i], w[i], 1e-12) << i;
  const std::vector<double> data = KohonenRefOf(c + QStringLiteral("_data")),
                            winners = KohonenRefOf(c + QStringLiteral("_winners"));
  const int ns = map.NrOfInSens();
  // Winners are stored as x, y pairs: object 1 has its cell in entries 2 and 3, and with three
  // inputs its values are data[3] to data[5].
  for (size_t o = 0; o < winners.size() / 2; ++o) {
    const TDoubleArray v(data.begin() + long(o * ns), data.begin() + long((o + 1) * ns));
    int bx = 0, by = 0;
    double d = 0;
    map.ApplyIt(v, bx, by, d);
    EXPECT_EQ(bx, int(winners[2 * o])) << o;
    EXPECT_EQ(by, int(winners[2 * o + 1])) << o;
  }
  // The counter starts at 1 and ends at the number of steps, but not below 2: one training step is
  // run even when the map asks for just one.
  EXPECT_EQ(map.CurrentStep(), std::max(map.NrOfTrnSteps(), 2));
}

INSTANTIATE_TEST_SUITE_P(Cases, KohonenTraining,
                         testing::Values("plain", "cyclic5", "cyclic2", "onestep", "single"));

TEST(Kohonen, FeedbackRadiusAndRateOfEachStep) {
  TKohonen map;
  map.SetSizeX(3);
  map.SetInitialNeighbors(4);
  map.SetInitialAlpha(0.5);
  map.SetNrOfTrnSteps(5);
  std::vector<int> percents, radii;
  std::vector<double> rates;
  map.OnFeedback = [&](QObject *, int Percent) {
    percents.push_back(Percent);
    radii.push_back(map.CurrentNeighbors());
    rates.push_back(map.CurrentAlpha());
  };
  map.Trainit();
  // f = 0.8, 0.6, 0.4, 0.2: radius round(3 f^2 + 1) with ties to even, rate 0.5 f^2.
  EXPECT_EQ(percents, (std::vector<int>{20, 40, 60, 80}));
  // The radius expressions are 2.92, 2.08, 1.48 and 1.12, rounded to 3, 2, 1 and 1; the first rate
  // is 0.5 * 0.64 = 0.32 and the last 0.5 * 0.04 = 0.02. Five steps give four reports, so f = 0 is
  // not seen.
  EXPECT_EQ(radii, (std::vector<int>{3, 2, 1, 1}));
  ASSERT_EQ(rates.size(), 4u);
  EXPECT_DOUBLE_EQ(rates[0], 0.32);
  EXPECT_DOUBLE_EQ(rates[3], 0.02);
}

TEST(Kohonen, AbortStopsAfterTheRunningStep) {
  TKohonen map;
  map.SetNrOfTrnSteps(100);
  int calls = 0;
  map.OnFeedback = [&](QObject *, int) {
    if (++calls == 3) map.AbortTraining();
  };
  map.Trainit();
  EXPECT_EQ(calls, 3);
  // The step that reported the third call is still counted, so the counter stands at 4, the step
  // to go on with.
  EXPECT_EQ(map.CurrentStep(), 4);
  map.ContinueTraining();  // the flag is cleared: training goes on to the end
  // Steps 4 to 99 add 96 calls to the first 3; as above, 100 steps give 99 reports.
  EXPECT_EQ(calls, 99);
}

TEST(Kohonen, TiesGoToTheSmallerXThenY) {
  TKohonen flat;  // every weight 0 after sizing
  flat.SetSizeX(3);
  flat.SetSizeY(2);
  flat.SetNrOfInSens(2);
  // Start values outside the 3 by 2 map, so the checks below cannot pass on cells that ApplyIt
  // left unwritten.
  int bx = 9, by = 9;
  double d = 0;
  flat.ApplyIt({0.5, 0.5}, bx, by, d);
  EXPECT_EQ(bx, 1);
  EXPECT_EQ(by, 1);
  // The distance is the squared one: 0.25 + 0.25 = 0.5, without the root.
  EXPECT_DOUBLE_EQ(d, 0.5);
}

TEST(Kohonen, SettersIgnoreNonPositiveSizesAndZeroTheWeights) {
  TKohonen map;
  map.SetSizeX(3);
  map.SetSizeX(0);
  map.SetSizeY(-2);
  map.SetNrOfInSens(0);
  EXPECT_EQ(map.SizeX(), 3);
  EXPECT_EQ(map.SizeY(), 1);
  EXPECT_EQ(map.NrOfInSens(), 1);
  for (double w : map.State().Weights) EXPECT_EQ(w, 0.0);
}

TEST(Kohonen, StandardisedDataGiveWeightsInDataUnits) {
  TKohonen map;
  SetData(map, {1, 10, 3, 10, 5, 10}, 2);  // the second column has no variance
  map.StandardizeData();
  // Column 1 holds 1, 3, 5: mean 3 and deviation sqrt((4 + 0 + 4) / 2) = 2, with n - 1 as divisor.
  // The first value becomes (1 - 3) / 2 = -1, while the constant column keeps its 10, as a zero
  // deviation cannot divide.
  EXPECT_DOUBLE_EQ(map.State().MeanVec[0], 3.0);
  EXPECT_DOUBLE_EQ(map.State().StdDevVec[0], 2.0);
  EXPECT_DOUBLE_EQ(map.TrainData().Elem(1, 1), -1.0);
  EXPECT_DOUBLE_EQ(map.TrainData().Elem(2, 1), 10.0);
  EXPECT_DOUBLE_EQ(map.GetWeight(1, 1, 1), 3.0);  // weights are zero: the mean
  EXPECT_EQ(map.GetWeight(2, 1, 1), 0.0);         // outside the size
}

TEST(Kohonen, WritesTheGoldenText) {
  TKohonen map;
  ASSERT_TRUE(ReadText(map, Golden(QStringLiteral("plain"))));
  EXPECT_EQ(map.Comment(), QStringLiteral("start weights & <fixed>, caf\u00e9"));
  // Compared byte for byte, so line ends, escapes and number format all have to stay as they are
  // in the golden file.
  EXPECT_EQ(WrittenText(map, QStringLiteral("plain")), Golden(QStringLiteral("plain")));
  map.SetComment(QStringLiteral("plain"));
  EXPECT_TRUE(WrittenText(map, QStringLiteral("x")).startsWith("<?xml version=\"1.0\"?>\r\n\r\n"));
  EXPECT_TRUE(WrittenText(map, QStringLiteral("x"), false).startsWith("\r\n<!-- TKohonen"));
}

TEST(Kohonen, SavesThroughATemporaryFileAndLoads) {
  QTemporaryDir dir;
  const QString name = dir.filePath(QStringLiteral("map.xml"));
  TKohonen map, back;
  map.SetSizeX(4);
  map.SetSizeY(2);
  map.SetCyclic(true);
  map.Trainit();
  map.SaveAsXMLFile(name, QStringLiteral("Map"));
  // The ID was saved as "Map" and is asked for as "MAP": case does not matter, whereas a different
  // ID below makes loading return false.
  ASSERT_TRUE(back.LoadFromXMLFile(name, QStringLiteral("MAP")));
  ASSERT_EQ(back.State().Weights.size(), map.State().Weights.size());
  for (size_t i = 0; i < map.State().Weights.size(); ++i)  // 15 digits in the text
    EXPECT_NEAR(back.State().Weights[i], map.State().Weights[i], 1e-15);
  EXPECT_TRUE(back.Cyclic());
  EXPECT_EQ(back.SizeX(), 4);
  EXPECT_FALSE(back.LoadFromXMLFile(name, QStringLiteral("other")));
  EXPECT_FALSE(back.LoadFromXMLFile(dir.filePath(QStringLiteral("none.xml")), QString()));
  // Loading reports a missing file by returning false, but saving into a folder that does not
  // exist throws.
  EXPECT_THROW(map.SaveAsXMLFile(dir.filePath(QStringLiteral("no/such/dir/map.xml")), {}),
               EQKTError);
}

TEST(Kohonen, SecondReadingSizesAnew) {
  TKohonen map;
  ASSERT_TRUE(ReadText(map, Golden(QStringLiteral("plain"))));
  ASSERT_TRUE(ReadText(map, Golden(QStringLiteral("single"))));
  EXPECT_EQ(map.SizeX(), 1);
  // Three weights are left from the second text alone; weights kept from the larger first map
  // would make this count bigger.
  EXPECT_EQ(map.State().Weights.size(), 3u);
}

struct TDamage {
  const char *Name;
  // From has to occur in the golden text, or the case stops at its ASSERT; replace changes each
  // occurrence.
  QByteArray From, To;  // replaced in the golden text of "plain"
  bool Reads;
};

class KohonenDamage : public testing::TestWithParam<TDamage> {};

TEST_P(KohonenDamage, ReadsOrLeavesTheMapAlone) {
  QByteArray text = Golden(QStringLiteral("plain"));
  ASSERT_TRUE(text.contains(GetParam().From));
  text.replace(GetParam().From, GetParam().To);
  TKohonen map;
  map.SetSizeX(2);
  map.SetComment(QStringLiteral("before"));
  // A copy taken before reading, with a size and comment unlike the golden text, so that a partly
  // applied text would show.
  const TKohonenState before = map.State();
  EXPECT_EQ(ReadText(map, text), GetParam().Reads);
  // For texts that are accepted the test ends here; what follows holds for refused ones.
  if (GetParam().Reads) return;
  EXPECT_TRUE(map.ReadFailure().IsSet());
  EXPECT_EQ(map.State().Weights, before.Weights);
  EXPECT_EQ(map.Comment(), QStringLiteral("before"));
}

// The two large sizes test different limits: 1000000000 still fits a 32-bit int and must be
// refused as a size, while 99999999999 does not fit at all. InputBeyondSize uses index 0, just
// below the first valid index 1. The last two cases are odd but accepted texts.
INSTANTIATE_TEST_SUITE_P(
    Texts, KohonenDamage,
    testing::Values(TDamage{"NoKohonenLine", "<kohonen sig", "<other sig", false},
                    TDamage{"NegativeSize", "<sizex>4</sizex>", "<sizex>-5</sizex>", false},
                    TDamage{"HugeSize", "<sizex>4</sizex>", "<sizex>1000000000</sizex>", false},
                    TDamage{"BeyondInt", "<sizex>4</sizex>", "<sizex>99999999999</sizex>", false},
                    TDamage{"CellBeyondSize", "<cell ix=\"4\" iy=\"3\" is=\"3\">",
                            "<cell ix=\"5\" iy=\"3\" is=\"3\">", false},
                    TDamage{"InputBeyondSize", "<meanstddev ix=\"3\">", "<meanstddev ix=\"0\">",
                            false},
                    TDamage{"NoEndTag", "</kohonen>", "", false},
                    TDamage{"OtherElement", "<cyclic>", "<cyclical>", false},
                    TDamage{"SizeAfterCells", "</kohonen>", "<sizey>2</sizey></kohonen>", false},
                    TDamage{"LegacyUnescapedComment", "start weights &amp; &lt;fixed&gt;",
                            "start weights & <fixed>", true},
                    TDamage{"IdInCapitals", "id=\"plain\"", "id=\" PLAIN \"", true}),
    [](const auto &Info) { return std::string(Info.param.Name); });

TEST(Kohonen, LegacyCommentAndIdMatching) {
  QByteArray text = Golden(QStringLiteral("plain"));
  text.replace("start weights &amp; &lt;fixed&gt;", "a & b < c");
  text.replace("id=\"plain\"", "id=\" PLAIN \"");
  TKohonen map;
  ASSERT_TRUE(ReadText(map, text, QStringLiteral("Plain")));
  // The rest of the original comment still follows the replaced part, hence the test of the
  // beginning alone.
  EXPECT_TRUE(map.Comment().startsWith(QStringLiteral("a & b < c")));
  EXPECT_FALSE(ReadText(map, text, QStringLiteral("plains")));
}

}  // namespace
