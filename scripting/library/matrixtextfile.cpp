// The matrix text file and the ASC export of a matrix with names.
#include "scripting/library/matrixtextfile.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/openarrays_files.h"
#include "foundation/platformtext.h"
#include "foundation/stringutils.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace {

constexpr int MatrixTextFormat = 1;

// Splits the rest of the text at blanks, tabs and line ends.
class TValueReader {
 public:
  TValueReader(const QByteArray &text, qsizetype pos) : FText(text), FPos(pos) {}
  bool Next(double &value) {
    while (FPos < FText.size() && IsSeparator(FText[FPos])) ++FPos;
    const qsizetype start = FPos;
    while (FPos < FText.size() && !IsSeparator(FText[FPos])) ++FPos;
    return FPos > start &&
           TextToFloat(QString::fromLatin1(FText.constData() + start, FPos - start), value);
  }

 private:
  static bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n'; }
  const QByteArray &FText;
  qsizetype FPos;
};

// The line starting at pos, without its line end; pos moves to the next line.
QByteArray TakeLine(const QByteArray &text, qsizetype &pos) {
  qsizetype end = text.indexOf('\n', pos);
  if (end < 0) end = text.size();
  QByteArray line = text.mid(pos, end - pos);
  if (line.endsWith('\r')) line.chop(1);
  pos = end + 1;
  return line;
}

}  // namespace

int LoadMatrixTextFile(const QString &FName, TDouble2DArray &Matrix, QString &Comment) {
  QFile file(FName);
  if (!QFileInfo(FName).isFile()) return -1;
  if (!file.open(QIODevice::ReadOnly)) return -2;
  const QByteArray text = file.readAll();
  qsizetype pos = 0;
  int64_t format = 0;
  if (!TextToInt64(QString::fromLatin1(TakeLine(text, pos)), format) || format != MatrixTextFormat)
    return -2;
  const QString comment = DecodeWin1252(TakeLine(text, pos));
  TValueReader reader(text, pos);
  double cols = 0, rows = 0;
  if (!reader.Next(cols) || !reader.Next(rows)) return -2;
  // every value takes at least one character and a separator; each count on its own too, since
  // no columns of many rows would still build a column of that many rows
  const double room = double(text.size() - pos) / 2 + 1;
  if (cols < 0 || rows < 0 || cols != std::floor(cols) || rows != std::floor(rows) ||
      cols > room || rows > room || cols * rows > room)
    return -2;
  TDouble2DArray m(size_t(cols), std::vector<double>(size_t(rows), 0.0));
  for (size_t r = 0; r < size_t(rows); ++r) {
    for (size_t c = 0; c < size_t(cols); ++c) {
      if (!reader.Next(m[c][r])) return -2;
    }
  }
  Matrix = std::move(m);
  Comment = comment;
  return 0;
}

int StoreMatrixTextFile(const QString &FName, bool Overwrite, const TDouble2DArray &Matrix,
                        const QString &Comment) {
  if (!Overwrite && QFileInfo::exists(FName)) return -3;
  return WriteMatrixTextFile(FName, Matrix, Comment);
}

int SaveMatrixAsASCFile(const QString &FName, const TDouble2DArray &Data, const QString &Comment,
                        const TStrArray &ColNames, const TStrArray &RowNames) {
  if (Data.empty()) return -4;
  const int cols = int(Data.size());
  const int rows = int(Data[0].size());
  int result = 0;
  if (int(RowNames.size()) != rows)
    result = -2;
  else if (int(ColNames.size()) != cols)
    result = -1;
  TDataTable table;
  table.Resize(cols, rows);
  table.SetComment(StripControlChars(Comment));
  for (int c = 1; c <= cols; ++c) {
    if (c <= int(ColNames.size())) table.SetColName(c, ColNames[size_t(c - 1)]);
    const std::vector<double> &column = Data[size_t(c - 1)];
    for (int r = 1; r <= rows && r <= int(column.size()); ++r)
      table.SetElem(c, r, column[size_t(r - 1)]);
  }
  for (int r = 1; r <= rows && r <= int(RowNames.size()); ++r)
    table.SetRowName(r, RowNames[size_t(r - 1)]);
  if (!table.ExportAsASC(FName, 15).isEmpty()) result = -3;
  return result;
}
