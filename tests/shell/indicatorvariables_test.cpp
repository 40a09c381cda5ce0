// CreateIndicatorVars against the numpy dummies of a nominal column and of class numbers, and its
// refusals.
#include "shell/indicatorvariables.h"

#include "datatable/datatable.h"
#include "tests/common/testpaths.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// One source column with the dummies expected from it. Source[r] belongs to table row r + 1, and
// Rows[r][k] is the 0 or 1 expected there in the dummy called Names[k], so Rows is as long as
// Source and each of its rows as long as Names.
struct TDummies {
  std::vector<int> Source;
  QStringList Names;
  std::vector<std::vector<int>> Rows;
};

struct TIndicatorFixture {
  QList<QByteArray> Ids;
  TDummies Colour, Classes;
};

// indicatorvars.txt, written by data/gen_indicatorvars.py.
TIndicatorFixture ReadFixture() {
  QFile f((VareloSourceDir() + QStringLiteral("/tests/shell/data/indicatorvars.txt")));
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
  TIndicatorFixture fx;
  // The first word of the line is a label and is dropped; the same holds for the source and name
  // lines below, but not for the rows of dummies.
  fx.Ids = lines[0].split(' ').mid(1);
  qsizetype i = 1;
  // The blocks are read in the order in which the file holds them, so this list must keep it.
  for (TDummies *d : {&fx.Colour, &fx.Classes}) {
    for (const QByteArray &w : lines[i].split(' ').mid(1)) d->Source.push_back(w.toInt());
    d->Names = QString::fromLatin1(lines[i + 1]).split(' ').mid(1);
    for (size_t r = 0; r < d->Source.size(); ++r) {
      std::vector<int> row;
      for (const QByteArray &w : lines[i + 2 + r].split(' ')) row.push_back(w.toInt());
      d->Rows.push_back(row);
    }
    i += 2 + static_cast<qsizetype>(d->Source.size());
  }
  return fx;
}

// Column 1 the nominal colours with their identifiers, column 2 interval; the classes as row
// attributes.
void MakeTable(TDataTable &t, const TIndicatorFixture &fx) {
  const int m = static_cast<int>(fx.Colour.Source.size());
  t.Resize(2, m);
  t.SetColName(1, "Colour");
  t.SetMScaleType(1, stNominal);
  for (const QByteArray &id : fx.Ids) {
    // An identifier is written as code=name.
    const QList<QByteArray> kv = id.split('=');
    t.SetNominalID(1, kv[0].toInt(), QString::fromLatin1(kv[1]));
  }
  for (int r = 1; r <= m; ++r) {
    // Table columns and rows count from 1, the fixture's vectors from 0.
    t.SetElem(1, r, fx.Colour.Source[r - 1]);
    t.SetElem(2, r, r * 0.5);
    t.SetRowAttrib(r, fx.Classes.Source[r - 1]);
  }
}

void ExpectDummies(const TDataTable &t, int First, int Last, const TDummies &want) {
  // Checked first because the loops below index Names and the expected rows by k - First.
  ASSERT_EQ(Last - First + 1, want.Names.size());
  // New columns are appended, so the last dummy is also the last column of the table.
  ASSERT_EQ(t.NrOfColumns(), Last);
  for (int k = First; k <= Last; ++k) EXPECT_EQ(t.ColName(k), want.Names[k - First]);
  for (int r = 1; r <= t.NrOfRows(); ++r) {
    int ones = 0;
    for (int k = First; k <= Last; ++k) {
      EXPECT_EQ(t.Elem(k, r), want.Rows[r - 1][k - First]) << "row " << r << " column " << k;
      EXPECT_TRUE(t.IsNumber(k, r));
      ones += t.Elem(k, r) == 1;
    }
    // A row belongs to exactly one level, so its dummies add up to 1.
    EXPECT_EQ(ones, 1) << "row " << r;
  }
}

TEST(IndicatorVariables, NominalColumnAndClassesAsNumpy) {
  const TIndicatorFixture fx = ReadFixture();
  TDataTable t;
  MakeTable(t, fx);
  int announced = 0;
  QObject::connect(&t, &TDataTable::Changed, [&] { ++announced; });
  int first = 0, last = 0;
  // Set to true beforehand, so that the false below can come from the creation alone.
  PCAValid = true;
  ASSERT_EQ(CreateIndicatorVars(1, first, last, t), ivOK);
  EXPECT_FALSE(PCAValid);
  // The whole group of new columns is announced once, not column by column.
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(first, 3);
  ExpectDummies(t, first, last, fx.Colour);
  // Column 0 stands for the class numbers of the rows. Their dummies follow those of the colours:
  // two original columns and n colour dummies put the first one at 3 + n.
  ASSERT_EQ(CreateIndicatorVars(0, first, last, t), ivOK);
  EXPECT_EQ(first, 3 + fx.Colour.Names.size());
  ExpectDummies(t, first, last, fx.Classes);
  // Row 4 of the interval column still holds 4 * 0.5, so the source data were left alone.
  EXPECT_EQ(t.Elem(2, 4), 2.0);
}

// An empty source cell gives no level, whatever code it stores, and its row's indicators are
// empty: its level is unknown.
TEST(IndicatorVariables, AnEmptyCellGivesNoLevelAndEmptyIndicators) {
  for (const double stored : {0.0, 1e300}) {
    SCOPED_TRACE(stored);
    TDataTable t;
    t.Resize(1, 4);
    t.SetMScaleType(1, stNominal);
    const double codes[] = {2, stored, 5, 2};
    for (int r = 1; r <= 4; ++r) t.SetElem(1, r, codes[r - 1]);
    t.SetCellState(1, 2, csEmpty);
    EXPECT_EQ(IndicatorValues(t, 1, MaxIndicatorValues), (std::vector<double>{2, 5}));
    int first = 0, last = 0;
    ASSERT_EQ(CreateIndicatorVars(1, first, last, t), ivOK);
    // Codes 2 and 5 give columns 2 and 3. If the empty cell counted as a level, there would be a
    // column 4.
    ASSERT_EQ(last, 3);
    for (int k = 2; k <= 3; ++k) {
      EXPECT_TRUE(t.IsEmpty(k, 2));
      EXPECT_EQ(t.Elem(k, 2), 0);
      EXPECT_FALSE(t.IsEmpty(k, 1));
    }
    // Row 4 holds code 2 and sets the first indicator; row 3 holds code 5 and sets the second.
    EXPECT_EQ(t.Elem(2, 4), 1);
    EXPECT_EQ(t.Elem(3, 3), 1);
  }
}

TEST(IndicatorVariables, NamesAreCutToFiftyCharacters) {
  TDataTable t;
  t.Resize(1, 2);
  t.SetMScaleType(1, stOrdinal);
  t.SetColName(1, QString(48, u'n'));
  // Row 1 is left at 0, which gives the level ".0". The 48 letters and ".0" make exactly 50
  // characters, while ".12" would make 51 and loses its last digit.
  t.SetElem(1, 2, 12);
  int first = 0, last = 0;
  ASSERT_EQ(CreateIndicatorVars(1, first, last, t), ivOK);
  EXPECT_EQ(t.ColName(2), QString(48, u'n') + ".0");
  EXPECT_EQ(t.ColName(3), QString(48, u'n') + ".1");  // of ".12"
}

struct TRefusal {
  const char *Name;
  // 0 would mean the class numbers, so the refused columns are those below 0 and those past the
  // table's two.
  int Varix;
  int Distinct;  // distinct values in the nominal column 1
  int64_t MaxCells;
  int Result;
};

class IndicatorRefusals : public testing::TestWithParam<TRefusal> {};

TEST_P(IndicatorRefusals, ChangeNothing) {
  const TRefusal &c = GetParam();
  TDataTable t;
  t.Resize(2, 120);
  t.SetMScaleType(1, stNominal);
  // The remainders run through 0 to Distinct - 1; 120 rows are enough to reach them all even for
  // 100.
  for (int r = 1; r <= 120; ++r) t.SetElem(1, r, r % c.Distinct);
  // A value that no successful call gives, so a refusal that still wrote to the results would be
  // seen.
  int first = -7, last = -7;
  EXPECT_EQ(CreateIndicatorVars(c.Varix, first, last, t, c.MaxCells), c.Result);
  EXPECT_EQ(t.NrOfColumns(), 2);
  EXPECT_EQ(first, -7);
  EXPECT_EQ(last, -7);
}

// In the last row, 3 values make 2 + 3 = 5 columns of 120 rows, 600 cells, against a limit of 599.
// The hundred values are one more than the accepted 99 of the test below.
INSTANTIATE_TEST_SUITE_P(
    Codes, IndicatorRefusals,
    testing::Values(TRefusal{"NegativeColumn", -1, 3, MaxDataCells, ivBadColumn},
                    TRefusal{"ColumnAfterTheLast", 3, 3, MaxDataCells, ivBadColumn},
                    TRefusal{"IntervalColumn", 2, 3, MaxDataCells, ivNotCategorial},
                    TRefusal{"HundredValues", 1, 100, MaxDataCells, ivTooManyValues},
                    TRefusal{"PastTheCellLimit", 1, 3, 120 * 5 - 1, ivTooManyCells}),
    [](const testing::TestParamInfo<TRefusal> &info) { return std::string(info.param.Name); });

TEST(IndicatorVariables, NinetyNineValuesAreAccepted) {
  TDataTable t;
  t.Resize(1, 99);
  t.SetMScaleType(1, stNominal);
  for (int r = 1; r <= 99; ++r) t.SetElem(1, r, r);
  int first = 0, last = 0;
  // One source column and 99 indicators in 99 rows are 99 * 100 cells, exactly the limit: reaching
  // it is allowed, passing it is not.
  ASSERT_EQ(CreateIndicatorVars(1, first, last, t, 99 * 100), ivOK);
  EXPECT_EQ(last, 100);
}

}  // namespace
