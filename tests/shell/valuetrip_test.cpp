// The values at the edges of what a cell holds through every writer and reader of the data table:
// at the default digits each number keeps the digits the setting asks for, at the highest each
// comes back bit for bit, the sign of zero included; every cell keeps its state.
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

INSTANTIATE_TEST_SUITE_P(Formats, ValueTrip,
                         ::testing::Combine(::testing::ValuesIn(TripFormats),
                                            ::testing::Values(DefaultExportDigits,
                                                              HighestExportDigits)),
                         TWriterDigitsName());

}  // namespace
