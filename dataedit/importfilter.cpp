// Reading and writing text import filters.
#include "dataedit/importfilter.h"

#include "foundation/codepage1252.h"
#include "foundation/safesave.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace {

// A filter is a few lines; a larger file is refused before it is read.
constexpr qint64 MaxFilterFileBytes = qint64(64) << 20;

// The integer at the start of Text (blanks skipped, optional sign), 0 without digits, held
// within [Low, High].
int ScanCount(QStringView Text, int Low, int High) {
  const QStringView t = Text.trimmed();
  qsizetype i = 0;
  const bool negative = i < t.size() && t[i] == u'-';
  if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) ++i;
  int64_t v = 0;
  // Stopping once v exceeds High keeps a long run of digits from overflowing v; the clamp then
  // returns High.
  for (; i < t.size() && t[i].isDigit() && v <= High; ++i) v = v * 10 + (t[i].unicode() - u'0');
  if (negative) v = -v;
  return int(std::clamp<int64_t>(v, Low, High));
}

}  // namespace

// Each list is preceded by a line with its length, which ReadImportFilter needs to tell the list's
// lines from keywords.
bool WriteImportFilter(const QString &FName, const TImportFilter &Filter) {
  QStringList lines;
  lines << QStringLiteral("/skiplbeftrig ") + QString::number(Filter.SkipBefore)
        << QStringLiteral("/skiplafttrig ") + QString::number(Filter.SkipAfter)
        << QStringLiteral("/trigger ") + Filter.Trigger
        << QStringLiteral("/varnames ") + QString::number(Filter.VarNames.size());
  lines << Filter.VarNames;
  lines << QStringLiteral("/extdatalines ") + QString::number(Filter.Script.size());
  lines << Filter.Script;
  QString text;
  for (const QString &l : lines) text += l + QStringLiteral("\r\n");
  const QByteArray bytes = EncodeWin1252(text);
  return SaveThroughTemporary(
      FName, [&bytes](QIODevice &out) { return out.write(bytes) == bytes.size(); });
}

bool ReadImportFilter(const QString &FName, TImportFilter &Filter) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly) || f.size() > MaxFilterFileBytes) return false;
  const QByteArray bytes = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  QStringList lines = DecodeWin1252(bytes).split(u'\n');
  for (QString &l : lines)
    if (l.endsWith(u'\r')) l.chop(1);
  // The line end after the last line leaves an empty piece behind the split, which could otherwise
  // be taken for a name or script line.
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  // Starting from the caller's filter lets a keyword absent from the file keep its present value.
  TImportFilter read = Filter;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString &line = lines[i];
    // List lines are consumed together with their keyword below, so a name or script line that
    // starts with a slash is not read as a keyword.
    if (!line.startsWith(u'/')) continue;
    const qsizetype blank = line.indexOf(u' ');
    const QString keyword = (blank < 0 ? line : line.left(blank)).toLower();
    const QStringView rest = QStringView(line).mid(keyword.size());
    if (keyword == u"/skiplbeftrig") {
      read.SkipBefore = ScanCount(rest, 0, MaxFilterSkip);
    } else if (keyword == u"/skiplafttrig") {
      read.SkipAfter = ScanCount(rest, 0, MaxFilterSkip);
    } else if (keyword == u"/trigger") {
      read.Trigger = rest.trimmed().toString();
    } else if (keyword == u"/varnames") {
      // A missing, zero or negative count is raised to 1, because a filter has at least one
      // variable.
      const int n = ScanCount(rest, 1, MaxFilterVars);
      read.VarNames = QStringList(n, QString());
      // Advancing i here makes the outer loop continue behind the names.
      for (int k = 0; k < n && i + 1 < lines.size(); ++k) read.VarNames[k] = lines[++i];
    } else if (keyword == u"/extdatalines") {
      // Limited to the lines that follow: with 10 lines and the keyword at index 7, at most 2 are
      // taken, so i stays inside the list.
      const int m = ScanCount(rest, 0, int(lines.size() - i - 1));
      read.Script = lines.mid(i + 1, m);
      i += m;
    }
  }
  Filter = read;
  return true;
}
