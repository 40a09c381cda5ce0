// Numbers at the edges of the double range through the matrix and vector text writers and back:
// each keeps the digits it was written with, never asterisks.
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include "tests/common/extremevalues.h"
#include "tests/common/filetesthelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One text format under test: a name and a round trip through a file. The test body stays the same
// for every format and sees nothing of the calls behind it.
struct TTextWriterCase {
  const char *Name;
  // Writes the values with the digits into the file and reads them back; false when either
  // fails.
  std::function<bool(const std::vector<double> &values, const QString &file, int digits,
                     std::vector<double> &back)>
      Trip;
};

// Puts the values into a matrix of one column; vector index 0 becomes row 1.
void FillColumn(TMatrix &m, const std::vector<double> &values) {
  m.Resize(1, int(values.size()));
  for (size_t i = 0; i < values.size(); ++i) m.SetVal(1, int(i) + 1, values[i]);
}

std::vector<double> FirstColumnOf(const TMatrix &m) {
  std::vector<double> v;
  for (int r = 1; r <= m.NrOfRows(); ++r) v.push_back(m.GetVal(1, r));
  return v;
}

// In each case && keeps the reader from running when the writer failed. The ASC functions report
// success as 0, the block functions as true, and Trip turns both into a bool.
const TTextWriterCase TextWriters[] = {
    {"matrixasc",
     [](const std::vector<double> &values, const QString &file, int digits,
        std::vector<double> &back) {
       TMatrix m, read;
       FillColumn(m, values);
       QString comment;
       const bool ok = m.ExportAsASC(file, digits, "x") == 0 && read.ImportASC(file, comment) == 0;
       back = FirstColumnOf(read);
       return ok;
     }},
    {"matrixblock",
     [](const std::vector<double> &values, const QString &file, int digits,
        std::vector<double> &back) {
       TMatrix m, read;
       FillColumn(m, values);
       m.SetPrecision(1, 12);
       // StoreOnFile takes no digits, so they are set on the matrix before it is written.
       m.SetPrecision(2, digits);
       // Four zeros as bounds stand for the whole matrix.
       const bool ok = m.StoreOnFile(0, 0, 0, 0, file) && read.LoadFromFile(file, true);
       back = FirstColumnOf(read);
       return ok;
     }},
    {"vectorasc", [](const std::vector<double> &values, const QString &file, int digits,
                     std::vector<double> &back) {
       TVector v, read;
       v.Resize(int(values.size()));
       for (size_t i = 0; i < values.size(); ++i) v.SetVal(int(i) + 1, values[i]);
       QString comment;
       const bool ok = v.ExportAsASC(file, digits, "x") == 0 && read.ImportASC(file, comment) == 0;
       // Appends to back, so the caller must pass it in empty; the matrix cases replace its
       // content.
       for (int i = 1; i <= read.NrOfElem(); ++i) back.push_back(read.GetVal(i));
       return ok;
     }}};

// FileTest is an ordinary fixture, so the parameter interface is added beside it.
class MatrixExtremeNumbers
    : public FileTest,
      public ::testing::WithParamInterface<std::tuple<TTextWriterCase, int>> {};

TEST_P(MatrixExtremeNumbers, ReadBackWithTheirDigits) {
  const auto &[writer, digits] = GetParam();
  const std::vector<double> values = ExtremeValues();
  std::vector<double> back;
  ASSERT_TRUE(writer.Trip(values, Path("m"), digits, back));
  // Looks at the raw file, so an asterisk is found whatever a reader would make of it.
  EXPECT_FALSE(ReadBytes(Path("m")).contains('*'));
  // The sizes must agree before the loop indexes both vectors.
  ASSERT_EQ(back.size(), values.size());
  for (size_t i = 0; i < values.size(); ++i) EXPECT_TRUE(KeptDigits(values[i], back[i], digits));
}

// Three writers with two digit settings each make six cases.
INSTANTIATE_TEST_SUITE_P(Writers, MatrixExtremeNumbers,
                         ::testing::Combine(::testing::ValuesIn(TextWriters),
                                            ::testing::Values(DefaultExportDigits,
                                                              HighestExportDigits)),
                         TWriterDigitsName());

}  // namespace
