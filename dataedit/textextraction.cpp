// The text importer's run over the lines of a file.
#include "dataedit/textextraction.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/linereader.h"
#include "foundation/platformtext.h"
#include "statistics/errors.h"
#include "statistics/textextractor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

// Runs an extraction script over a text file and gathers what it emits into a table.
// RunTextExtraction reads lines through TLineSource, skips some, looks for the trigger, then sets
// the row and executes the script for each further line. The script's emits come back through a
// callback into TExtractionRows, which keeps them sparse until ToTable fills the preview. Lines
// and trigger have their tabs replaced by this sign before they are compared or extracted.
constexpr QChar Shown = QChar(0x00BB);
// Lines of an 8-bit text file without their line ends.
class TLineSource {
 public:
  explicit TLineSource(const QString &FName) : FFile(FName) {
    FOpen = FFile.open(QIODevice::ReadOnly);
  }
  bool Open() const { return FOpen; }
  bool Next(QString &Line) {
    // The end of the file and a failed read both end the lines here; the caller can't tell them
    // apart.
    if (!ReadCappedLine(FFile, MaxTextLineBytes, FBytes)) return false;
    Line = DecodeWin1252(FBytes);
    return true;
  }

 private:
  QFile FFile;
  QByteArray FBytes;
  bool FOpen = false;
};

// Replaces the two characters backslash and t, so that a script can match the sign TabsShown puts
// in the data lines.
QString ScriptText(const QStringList &Script) {
  QString text = Script.join(u'\n');
  return text.replace(QStringLiteral("\\t"), QString(Shown), Qt::CaseInsensitive);
}

// Numeric variants convert directly; others go through their text with the comma taken as decimal
// point, so "3,5" gives 3.5 and "abc" gives NoNumberMarker.
double EmittedNumber(const QVariant &Value) {
  if (Value.typeId() == QMetaType::Double || Value.typeId() == QMetaType::Int ||
      Value.typeId() == QMetaType::LongLong)
    return Value.toDouble();
  QString text = Value.toString();
  text.replace(u',', u'.');
  double v = 0;
  return TextToFloat(text, v) ? v : NoNumberMarker;
}

// The local time of day as a serial (the serial converters work in UTC).
double LocalNow() {
  const QDateTime now = QDateTime::currentDateTime();
  // Relabels the local clock reading as UTC without shifting it, so that the converter returns the
  // local time.
  return QDateTimeToDateTime(QDateTime(now.date(), now.time(), Qt::UTC));
}

}  // namespace

bool ReadTextLines(const QString &FName, QStringList &Lines) {
  QFile f(FName);
  if (!f.open(QIODevice::ReadOnly)) return false;
  Lines.clear();
  QByteArray line;
  while (ReadCappedLine(f, MaxTextLineBytes, line)) Lines << DecodeWin1252(line);
  // A read error part way also gives false, but Lines then holds the lines read before it.
  return f.error() == QFileDevice::NoError;
}

QString TabsShown(QString Line) {
  return Line.replace(u'\t', Shown);
}

// Grows the rows on the first emit to a row, so lines that emit nothing cost no call here; the
// gaps become unnamed rows without cells. The reference holds only until the next growth.
TExtractionRows::TRow &TExtractionRows::Current() {
  if (FRows.size() < size_t(FRow)) FRows.resize(size_t(FRow));
  return FRows[size_t(FRow) - 1];
}

void TExtractionRows::SetRow(int Row) {
  FRow = std::max(Row, 1);
}

void TExtractionRows::Emit(const QString &Name, const QVariant &Value) {
  const QString name = Name.toLower();
  if (name.startsWith(QStringLiteral("rowname"))) {
    Current().Name = Value.toString();
    Current().Named = true;
  } else if (name.startsWith(QStringLiteral("appendrowname"))) {
    if (Value.typeId() != QMetaType::QString)
      throw EQKTMath2Error(QStringLiteral("appendrowname requires a string"));
    Current().Name += Value.toString();
    Current().Named = true;
  } else if (name.startsWith(u'c')) {
    int64_t k = 0;
    qsizetype i = 1;
    const bool negative = i < name.size() && name[i] == u'-';
    if (i < name.size() && (name[i] == u'-' || name[i] == u'+')) ++i;
    // Stopping once k passes the bound keeps a long run of digits from overflowing. Characters
    // after the digits are ignored: "c12x" means column 12.
    for (; i < name.size() && name[i].isDigit() && k <= MaxExtractionColumns; ++i)
      k = k * 10 + (name[i].unicode() - u'0');
    // A name with c but no digits after it leaves k at 0 and is dropped here as well.
    if (negative || k < 1) return;
    if (k > MaxExtractionColumns)
      throw EQKTMath2Error(QStringLiteral("the column of \"%1\" lies beyond column %2")
                               .arg(Name)
                               .arg(MaxExtractionColumns));
    FColumns = std::max(FColumns, int(k));
    // Repeated emits to one column are all kept; ToTable stores them in order, so the last one
    // wins.
    Current().Cells.emplace_back(int(k), EmittedNumber(Value));
  } else {
    throw EQKTMath2Error(
        QStringLiteral("the identifier \"%1\" is not allowed in the \"emit\" statement").arg(Name));
  }
}

bool TExtractionRows::ToTable(int Rows, int MinColumns, const QStringList &VarNames,
                              TDataTable &Table) const {
  const int cols = std::max({FColumns, MinColumns, 1});
  Rows = std::max(Rows, 1);
  // Checked in 64 bits and before Clear, so a refused table keeps its former content.
  if (int64_t(cols) * Rows > MaxExtractionCells) return false;
  Table.Clear();
  Table.Resize(cols, Rows);
  for (int r = 1; r <= Rows && size_t(r) <= FRows.size(); ++r) {
    const TRow &row = FRows[size_t(r) - 1];
    if (row.Named) Table.SetRowName(r, row.Name);
    for (const auto &[k, v] : row.Cells) Table.SetElem(k, r, v);
  }
  for (int k = 1; k <= std::min<int>(cols, int(VarNames.size())); ++k)
    if (!VarNames[k - 1].isEmpty()) Table.SetColName(k, VarNames[k - 1]);
  return true;
}

TExtractionResult RunTextExtraction(const TExtractionRun &Run, TDataTable &Preview) {
  TExtractionResult result;
  const TImportFilter &f = Run.Filter;
  TExtractor extractor;
  extractor.SetEmitToAssocArray(false);
  TExtractionRows rows;
  extractor.OnEmit = [&rows](QObject *, const QString &name, QVariant &value, TEmitType) {
    rows.Emit(name, value);
  };
  const bool debug = !Run.DebugFile.isEmpty();
  const QString debugPath = QDir(Run.DebugFolder).filePath(Run.DebugFile);
  if (debug) {
    QFile log(debugPath);
    // Creates the log empty but for one line end, and finds out before the run whether the folder
    // can be written.
    if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate) || log.write("\r\n") != 2) {
      result.Error = debugPath + QStringLiteral(": ") + log.errorString();
      return result;
    }
    extractor.SetWorkFolder(Run.DebugFolder);
    extractor.SetDebugFileName(Run.DebugFile);
  }
  extractor.SetExtractionCommands(ScriptText(f.Script));
  TLineSource source(Run.TextFile);
  if (!source.Open()) {
    result.Error = Run.TextFile + QStringLiteral(": the file cannot be read");
    return result;
  }
  const QString trigger = TabsShown(f.Trigger).toLower();
  // An empty trigger counts as found at once, so the search loop below doesn't run.
  result.Found = trigger.isEmpty();
  QString line;
  // Asked before each read, so an abort leaves the next line unread. While lines are skipped or
  // searched, Progress gets 0.
  const auto go = [&] {
    if (Run.Progress && !Run.Progress(result.LineCnt)) result.Aborted = true;
    return !result.Aborted;
  };
  for (int i = 0; i < f.SkipBefore && go() && source.Next(line); ++i) {
  }
  while (!result.Found && go() && source.Next(line))
    result.Found = TabsShown(line).toLower() == trigger;
  if (result.Found) {
    for (int i = 0; i < f.SkipAfter && go() && source.Next(line); ++i) {
    }
    try {
      while (go() && source.Next(line)) {
        // Counted before the script runs, so a line whose script fails still has its row in the
        // preview.
        rows.SetRow(++result.LineCnt);
        extractor.SetSourceString(TabsShown(line));
        extractor.Execute();
      }
    } catch (const EQKTError &e) {
      result.Error = e.Message();
    }
  }
  if (debug && result.Aborted) {
    QFile log(debugPath);
    if (log.open(QIODevice::Append))
      log.write(
          EncodeWin1252(QStringLiteral("----- ") +
                        FormatDateTimeText(QStringLiteral("YYYY-MM-DD HH:mm:nn"), LocalNow()) +
                        QStringLiteral(": ") + Run.AbortText + QStringLiteral("\r\n")));
  }
  const int nvars = int(f.VarNames.size());
  if (!result.Found) {
    Preview.Clear();
    // Also reached when the run was aborted before the trigger turned up.
    Preview.Resize(std::max(nvars, 1), 1);
  } else if (!rows.ToTable(result.LineCnt, nvars, f.VarNames, Preview) && result.Error.isEmpty()) {
    result.Error =
        QStringLiteral("the preview would hold more than %1 cells").arg(MaxExtractionCells);
  }
  return result;
}
