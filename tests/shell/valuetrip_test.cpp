// The values at the edges of what a cell holds through every writer and reader of the data table:
// at the default digits each number keeps the digits the setting asks for, at the highest each
// comes back bit for bit, the sign of zero included; every cell keeps its state. Texts with
// quotes, separators, line breaks, tabs, letters beyond ASCII and more characters than a name
// holds come back as the table held them, in names and in nominal identifiers.
#include "datatable/datatable.h"
#include "shell/commdata.h"
#include "shell/idtfile.h"
#include "tests/common/extremevalues.h"
#include "tests/datatable/tablewriters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace {

struct TTripCell {
  double Value;
  uint8_t State;
};

const TTripCell TripCells[] = {
    {HUGE_VAL, 0},
    {-HUGE_VAL, 0},
    {0, csNaN},
    {-0.0, 0},
    {0.0, 0},
    {5e-324, 0},
    {1e-300, 0},
    {1e-7, 0},
    {1.0 / 3, 0},
    {-1.0 / 3, 0},
    {9007199254740993.0, 0},  // 2^53 + 1, stored as 2^53
    {std::numeric_limits<double>::max(), 0},
    {-std::numeric_limits<double>::max(), 0},
    {1234567.891, 0},
    {0, csEmpty},
};

// The text writers and the native file.
const std::vector<TTableWriterCase> TripFormats = [] {
  std::vector<TTableWriterCase> all(std::begin(TableWriters), std::end(TableWriters));
  all.push_back({"idt", [](TDataTable &t, const QString &file, int, TDataTable &back) {
                   QString error;
                   TIdtExtras extras;
                   int version = 0;
                   bool cut = false;
                   return WriteIdtFile(file, t, extras, error) &&
                          ReadIdtFile(file, back, extras, version, false, MaxDataCells, cut) ==
                              idtOk;
                 }});
  return all;
}();

class ValueTrip : public ::testing::TestWithParam<std::tuple<TTableWriterCase, int>> {};

TEST_P(ValueTrip, KeepsEveryValueAndState) {
  const auto &[format, digits] = GetParam();
  constexpr int n = int(std::size(TripCells));
  TDataTable t;
  t.Resize(1, n);
  for (int r = 1; r <= n; ++r) {
    t.SetElem(1, r, TripCells[r - 1].Value);
    t.SetCellState(1, r, TripCells[r - 1].State);
  }
  QTemporaryDir dir;
  TDataTable back;
  ASSERT_TRUE(format.Trip(t, dir.filePath("t"), digits, back));
  ASSERT_EQ(back.NrOfRows(), n);
  for (int r = 1; r <= n; ++r) {
    const TTripCell &cell = TripCells[r - 1];
    const double v = back.Elem(1, r);
    SCOPED_TRACE(testing::Message() << "row " << r << " written " << cell.Value << " read " << v);
    EXPECT_EQ(back.CellState(1, r), cell.State);
    if (cell.State != 0) continue;
    EXPECT_EQ(std::signbit(v), std::signbit(cell.Value));
    if (digits >= 17 || std::isinf(cell.Value))
      EXPECT_EQ(std::bit_cast<uint64_t>(v), std::bit_cast<uint64_t>(cell.Value));
    else
      EXPECT_TRUE(KeptDigits(cell.Value, v, digits));
  }
}

// Each text names a column and a row and is an identifier of every column; identifiers share no
// first 10 characters, so that none of them merges with another.
const char *const TripTexts[] = {
    "say \"hi\"",
    "two\nlines",
    "cr\rlf\r\nend",
    "a;b,c\td:e f",
    "\"",
    "\"quoted\"",
    "\tafter a tab",
    "ends in \"\n",
    "M\xC3\xBCller \xE2\x80\x93 \xC3\x9F\xC3\xA9",
    "&#10; &amp; <x>",
    "(y) NAN ###",
    "sixty characters, longer than a name or identifier holds: xy",
};

TEST_P(ValueTrip, KeepsEveryText) {
  const auto &[format, digits] = GetParam();
  constexpr int n = int(std::size(TripTexts));
  TDataTable t;
  t.Resize(n, n);
  for (int c = 1; c <= n; ++c) {
    t.SetMScaleType(c, stNominal);
    for (int o = 0; o < n; ++o) t.SetNominalID(c, o, QString::fromUtf8(TripTexts[o]));
    t.SetColName(c, QString::fromUtf8(TripTexts[c - 1]));
    for (int r = 1; r <= n; ++r) t.SetElem(c, r, (c + r) % n);
  }
  for (int r = 1; r <= n; ++r) t.SetRowName(r, QString::fromUtf8(TripTexts[r - 1]));
  ASSERT_EQ(t.ColName(n).size(), DTNameLength);
  ASSERT_EQ(t.NominalID(1, n - 1).size(), NominalIDLength);
  QTemporaryDir dir;
  TDataTable back;
  ASSERT_TRUE(format.Trip(t, dir.filePath("t"), digits, back));
  ASSERT_EQ(back.NrOfColumns(), n);
  ASSERT_EQ(back.NrOfRows(), n);
  for (int i = 1; i <= n; ++i) {
    EXPECT_EQ(back.ColName(i), t.ColName(i)) << "column " << i;
    EXPECT_EQ(back.RowName(i), t.RowName(i)) << "row " << i;
    for (int r = 1; r <= n; ++r)
      EXPECT_EQ(back.ElemNominal(i, r), t.ElemNominal(i, r)) << "cell " << i << ", " << r;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ValueTrip,
                         ::testing::Combine(::testing::ValuesIn(TripFormats),
                                            ::testing::Values(DefaultExportDigits,
                                                              HighestExportDigits)),
                         TWriterDigitsName());

}  // namespace
