// Choosing the workbook reader by the file's first bytes, and the date test of number formats.
#include "dataedit/workbook.h"

#include <QFile>

// Picks a workbook reader by the file's content rather than its extension, and interprets dates.
// The two date helpers decide whether a number format means a date and move a serial to the
// program's day count.
bool ReadWorkbook(const QString &FName, TWorkbook &Out, QString &Reason,
                  const TWorkbookProgress &Progress, int MaxSheets) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) {
    Reason = f.errorString();
    return false;
  }
  const QByteArray head = f.read(8);
  f.close();
  if (head.startsWith("PK")) return ReadXlsxWorkbook(FName, Out, Reason, Progress, MaxSheets);
  if (head == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
    return ReadXlsWorkbook(FName, Out, Reason, Progress, MaxSheets);
  Reason = QStringLiteral("neither an .xlsx nor an .xls workbook");
  return false;
}

double WorkbookDateSerial(double Serial, bool Date1904) {
  if (Date1904) return Serial + 1462;
  // Serial 1, 1900-01-01, becomes 2, while 61 stays 61; 59 and 60 both give 60. Values below 1 are
  // mere times of day and stay.
  return Serial >= 1 && Serial < 60 ? Serial + 1 : Serial;
}

bool IsDateNumberFormat(int NumFmtId, const QString &FormatCode) {
  if ((NumFmtId >= 14 && NumFmtId <= 22) || (NumFmtId >= 27 && NumFmtId <= 36) ||
      (NumFmtId >= 45 && NumFmtId <= 47) || (NumFmtId >= 50 && NumFmtId <= 58))
    return true;
  bool quoted = false;
  int bracket = 0;
  for (qsizetype i = 0; i < FormatCode.size(); ++i) {
    const QChar c = FormatCode[i];
    if (quoted) {
      quoted = c != u'"';
    } else if (c == u'"') {
      quoted = true;
    } else if (c == u'[') {
      ++bracket;
    } else if (c == u']') {
      // A stray closing bracket must not make the depth negative, or the letters after it would be
      // passed over.
      bracket = std::max(bracket - 1, 0);
    } else if (bracket == 0) {
      if (c == u'\\' || c == u'_' || c == u'*') {
        ++i;  // the next character stands for itself
        continue;
      }
      const char16_t l = c.toLower().unicode();
      // "General" has none of these letters, and the d in "[Red]0" is passed over as bracketed.
      if (l == u'y' || l == u'm' || l == u'd' || l == u'h' || l == u's') return true;
    }
  }
  return false;
}
