// Fixed-width text export.
#include "dataedit/textexport.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/filesys.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"
#include "foundation/stringutils.h"

#include <QIODevice>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Lays out chosen table columns as fixed-width text and saves them. WriteFormattedText builds each
// line and hands it to a callback, so the layout knows nothing of files; ExportDataAsText supplies
// the callback that encodes and writes inside a temporary save. Widths and decimals are looked up
// by column number, with 0 for a column the arrays don't reach. The stepping functions and the
// column line serve the dialog.
int At(const TIntArray &a, int col) {
  return col >= 1 && col <= static_cast<int>(a.size()) ? a[size_t(col - 1)] : 0;
}

uint8_t Width8(int w) {
  return static_cast<uint8_t>(std::clamp(w, 0, 255));
}

// "mmm-dd, yyyy   hh:mm:ss" with English month names whatever the locale.
QString CreationTime(const QDateTime &Now) {
  static const std::array<const char *, 12> months = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Now must hold a valid date, because an invalid one has month 0 and would index outside the
  // names.
  const QDate d = Now.date();
  return QString::fromLatin1(months[size_t(d.month() - 1)]) + u'-' +
         QStringLiteral("%1, %2   ")
             .arg(d.day(), 2, 10, QChar(u'0'))
             .arg(d.year(), 4, 10, QChar(u'0')) +
         Now.time().toString(QStringLiteral("hh:mm:ss"));
}

}  // namespace

int StepFieldWidth(int Width, bool Up) {
  // Comparing with >= also brings a width above the range back to the minimum: 32 and 40 both step
  // up to 1.
  if (Up) return Width >= TextExportMaxWidth ? TextExportMinWidth : Width + 1;
  return Width <= TextExportMinWidth ? TextExportMaxWidth : Width - 1;
}

int StepDecimals(int Decimals, bool Up) {
  if (Up) return Decimals >= TextExportMaxDecimals ? TextExportMinDecimals : Decimals + 1;
  return Decimals <= TextExportMinDecimals ? TextExportMaxDecimals : Decimals - 1;
}

QString Columndata(const QString &ColName, int FieldW, int DecP) {
  return LeftString(ColName, 20) + u' ' + QStringLiteral("%1").arg(FieldW, 2) +
         QStringLiteral("     ") + QStringLiteral("%1").arg(DecP, 2);
}

bool WriteFormattedText(const TDataTable &Table, const QString &FName, const TIntArray &Cols,
                        const TIntArray &FieldW, const TIntArray &DecP, const QDateTime &Now,
                        const std::function<bool(const QString &Line)> &Emit) {
  if (!Emit(QStringLiteral("Selected variables from file ") + FileNameOfPath(FName)) ||
      !Emit(QStringLiteral("Created by Varelo: ") + CreationTime(Now)) || !Emit(QString()))
    return false;
  QString heading = QStringLiteral("object name  ");
  // The hyphens start at the 13 characters of "object name  ", the same as a row name of 10 plus "
  // | ".
  int dashes = 13;
  TIntArray headWidths;  // an empty cell is blank over its column's heading
  for (int c : Cols) {
    int w = At(FieldW, c);
    // Leaves room for a digit and the point before the decimals: 4 decimals need at least 6
    // characters. Negative decimals don't widen the column.
    if (At(DecP, c) >= 0 && w < At(DecP, c) + 2) w = At(DecP, c) + 2;
    heading += u' ' + RightString(Table.ColName(c).trimmed(), Width8(w));
    dashes += w + 1;
    headWidths.push_back(Width8(w));
  }
  if (!Emit(heading) || !Emit(QString(dashes, u'-'))) return false;
  for (int r = 1; r <= Table.NrOfRows(); ++r) {
    QString line = RightString(Table.RowName(r), 10) + QStringLiteral(" | ");
    for (size_t k = 0; k < Cols.size(); ++k) {
      const int c = Cols[k];
      line += u' ';
      // Tested first, so that an empty cell's value is never converted to an identifier number or
      // formatted.
      if (Table.IsEmpty(c, r))
        line += QString(headWidths[k], u' ');
      else if (Table.IsCategorial(c))
        line += RightString(Table.NominalID(c, static_cast<int>(Table.Elem(c, r))),
                            Width8(At(FieldW, c)));
      else
        line += strff(Table.Elem(c, r), At(FieldW, c), At(DecP, c));
    }
    if (!Emit(line)) return false;
  }
  return true;
}

bool ExportDataAsText(const TDataTable &Table, const QString &FName, const TIntArray &Cols,
                      const TIntArray &FieldW, const TIntArray &DecP, const QDateTime &Now,
                      QString &Error) {
  return SaveThroughTemporary(
      FName,
      [&](QIODevice &out) {
        return WriteFormattedText(Table, FName, Cols, FieldW, DecP, Now, [&](const QString &line) {
          // A negative result from write makes the callback answer false, which ends
          // WriteFormattedText and makes the save function's callback fail too.
          return out.write(EncodeWin1252(line) + "\r\n") >= 0;
        });
      },
      Error);
}
