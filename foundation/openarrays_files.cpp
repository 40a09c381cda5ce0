// Binary and text files of plain tables.
#include "foundation/openarrays_files.h"

#include "foundation/formatting.h"
#include "foundation/matrixbinfile.h"
#include "foundation/readfailure.h"
#include "foundation/stringutils.h"
#include "foundation/textwriter.h"

#include <QFile>

#include <algorithm>

namespace {

// The first column alone sets the row count, so a shorter later column does not make the table
// empty here, as it would with openarrays::NrRowsOf.
int RowsOf(const TDouble2DArray &Data) {
  return Data.empty() ? 0 : int(Data[0].size());
}

// A cell missing at the end of a short column reads as 0, which lets the text writer go row by row
// over columns of unequal length.
double CellOf(const TDouble2DArray &Data, size_t c, size_t r) {
  return r < Data[c].size() ? Data[c][r] : 0.0;
}

}  // namespace

bool SaveMatrixBin(const QString &FName, const TDouble2DArray &Data, const QString &DataID) {
  const int rows = RowsOf(Data);
  if (rows == 0) return false;
  TMatBinHeader header;
  header.NrColumns = int(Data.size());
  header.NrRows = rows;
  header.DataID = DataID;
  header.Format = 1;
  return SaveMatBinFile(FName, header, [&](QIODevice &file) {
    TDoubleArray padded;
    for (const TDoubleArray &column : Data) {
      const TDoubleArray *col = &column;
      // A column of the right length is written straight from Data; any other is first brought to
      // rows cells in padded. With rows = 3, {5, 6} goes out as {5, 6, 0} and {1, 2, 3, 4} as {1,
      // 2, 3}.
      if (int(column.size()) != rows) {
        padded.assign(size_t(rows), 0.0);
        std::copy_n(column.begin(), std::min<size_t>(column.size(), size_t(rows)), padded.begin());
        col = &padded;
      }
      if (!WriteDoubles(file, col->data(), rows)) return false;
    }
    return true;
  });
}

int LoadMatrixBin(const QString &FName, TDouble2DArray &Mat, QString &DataID, bool CheckFormat,
                  TReadFailure *failure) {
  const auto fail = [failure](int code, const TReadFailure &why) {
    if (failure) *failure = why;
    return code;
  };
  if (failure) failure->Clear();
  QFile file(FName);
  TMatBinHeader header;
  if (!file.open(QIODevice::ReadOnly))
    return fail(lmbUnreadable, TextReadFailure(0, 0, QStringLiteral("the file cannot be opened")));
  if (!ReadMatBinHeader(file, header)) return fail(lmbUnreadable, MatBinShortHeader(file.size()));
  if (header.NrLayers != 0 || header.NrTimeSlots != 0)
    return fail(lmbRefused, MatBinDimensionFailure(header, false));
  if (CheckFormat && header.Format != 1) return fail(lmbRefused, MatBinFormatFailure(header, 1));
  const TReadFailure badCounts = MatBinCountFailure(header, sizeof(double), file.size());
  // The signs are tested before the product is formed: -2 columns and -3 rows would multiply to a
  // plausible 6 cells.
  if (header.NrColumns < 0 || header.NrRows < 0) return fail(lmbUnreadable, badCounts);
  // Widened before multiplying, since 70000 by 70000 gives 4900000000 cells, too many for a 32-bit
  // int.
  const int64_t cells = int64_t(header.NrColumns) * header.NrRows;
  if (!MatBinHoldsCells(cells, sizeof(double), file.size())) return fail(lmbUnreadable, badCounts);
  // Filled apart and moved to Mat only after each column has been read, so a file that ends early
  // leaves Mat and DataID alone.
  TDouble2DArray m(size_t(header.NrColumns), TDoubleArray(size_t(header.NrRows)));
  for (TDoubleArray &column : m)
    if (!ReadDoubles(file, column.data(), header.NrRows))
      return fail(lmbUnreadable, MatBinEndFailure(file.size()));
  Mat = std::move(m);
  DataID = header.DataID;
  return lmbOK;
}

int WriteMatrixTextFile(const QString &FName, const TDouble2DArray &Data, const QString &Comment) {
  if (Data.empty() || FName.isEmpty()) return -1;
  const bool saved = SaveTextFile(FName, [&](TTextWriter &out) {
    const int rows = RowsOf(Data);
    out.WriteLn(QStringLiteral("1"));
    // A line break left in the comment would push the counts off the third line.
    out.WriteLn(StripControlChars(Comment));
    out.WriteLn(QStringLiteral("%1 %2").arg(Data.size()).arg(rows));
    QString line;
    for (int r = 0; r < rows; ++r) {
      line.clear();
      for (size_t c = 0; c < Data.size(); ++c)
        line += strff(CellOf(Data, c, size_t(r)), 23, -1) + u' ';
      out.WriteLn(line);
    }
  });
  return saved ? 0 : -2;
}
