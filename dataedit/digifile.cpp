// Reading and writing ".dig" files.
#include "dataedit/digifile.h"

#include "foundation/codepage1252.h"
#include "foundation/formatting.h"
#include "foundation/safesave.h"
#include "foundation/scanning.h"

#include <QFile>
#include <QIODevice>

#include <cmath>

namespace {

// Converts the text of a ".dig" file to a TDigiDocument and back. For reading, the bytes are
// decoded and split into lines, and TReader::Run picks a handler by the key before "="; the block
// handlers take their rows through the shared line index Ix, so that Run goes on behind the block.
// The reader fills its own document, which reaches the caller only after the last line was
// accepted. Writing builds the whole text in memory first and then hands it to the save through a
// temporary file.
constexpr int MaxImageNameLength = 255;

// Blank-separated numbers of a line, read from the front.
class TLineNumbers {
 public:
  explicit TLineNumbers(const QString &Line) : FLine(Line) {}
  // Skips blanks, scans one number and accepts it when the scan moved on, stopped at a blank or
  // the line's end and gave a finite value. FPos is 1-based, hence the index FPos - 1. Value is
  // overwritten even when the answer is false.
  bool Next(double &Value) {
    while (FPos <= FLine.size() && FLine[FPos - 1].isSpace()) ++FPos;
    const int start = FPos;
    Value = ScanNumberAt(FLine, true, dsDot, FPos);
    // A scan that stops inside a word, as after the 12 of "12abc", is refused here instead of
    // leaving "abc" for the next field.
    const bool ended = FPos > FLine.size() || FLine[FPos - 1].isSpace();
    return FPos > start && ended && std::isfinite(Value);
  }

 private:
  QString FLine;
  int FPos = 1;
};

// ReadDigiFile initializes this aggregate by position (Lines, Ix, Failure, Doc), so the order of
// the fields matters.
struct TReader {
  QStringList Lines;
  int Ix = 0;  // next line, 0-based
  TReadFailure *Failure;
  TDigiDocument Doc;

  // Records the reason and hands the code back, so that a caller can report and leave in one
  // return statement.
  TDigiFileResult Fail(TDigiFileResult Code, int Line, int Field, const QString &Reason) {
    *Failure = TextReadFailure(Line, Field, Reason);
    return Code;
  }

  // A count after "=": blanks skipped, an optional sign, digits; limited by the lines left.
  TDigiFileResult Count(const QString &Value, int Line, int &N) {
    const QString v = Value.trimmed();
    if (!IsValidInteger(v))
      return Fail(dfBadNumber, Line, 0,
                  QStringLiteral("a count was expected, found ") + QuotedFound(v));
    // The check above covers the form; ok covers the size, as with 3000000000, which does not fit
    // an int.
    bool ok = false;
    N = v.toInt(&ok);
    if (!ok || N < 0)
      return Fail(
          dfBadNumber, Line, 0,
          QStringLiteral("the count ") + QuotedFound(v) + QStringLiteral(" is out of range"));
    const int left = int(Lines.size()) - Ix;
    if (N > left)
      return Fail(
          dfTruncated, Line, 0,
          QStringLiteral("the block announces %1 lines, the file holds %2 more").arg(N).arg(left));
    return dfOK;
  }

  // Takes one line and reads Count numbers from its front; text behind them is ignored. The line
  // number is taken before Ix moves, and fields are reported from 1.
  TDigiFileResult Numbers(int Count, double *Values) {
    const int line = Ix + 1;
    TLineNumbers numbers(Lines[Ix++]);
    for (int k = 0; k < Count; ++k)
      if (!numbers.Next(Values[k]))
        return Fail(dfBadNumber, line, k + 1, QStringLiteral("a number was expected"));
    return dfOK;
  }

  TDigiFileResult Calibration(const QString &Value, int Line) {
    int n = 0;
    if (const TDigiFileResult r = Count(Value, Line, n); r != dfOK) return r;
    // A later calibration block replaces an earlier one, whereas data blocks add up.
    Doc.CalPoints.clear();
    for (int k = 0; k < n; ++k) {
      double v[4];
      if (const TDigiFileResult r = Numbers(4, v); r != dfOK) return r;
      Doc.CalPoints.push_back({v[0], v[1], v[2], v[3]});
    }
    return dfOK;
  }

  TDigiFileResult Data(const QString &Value, int Line) {
    int n = 0;
    if (const TDigiFileResult r = Count(Value, Line, n); r != dfOK) return r;
    for (int k = 0; k < n; ++k) {
      double v[2];
      if (const TDigiFileResult r = Numbers(2, v); r != dfOK) return r;
      // The first row of a block opens a segment, so two blocks of 3 rows give two segments of 3
      // points. A block with count 0 adds no segment.
      Doc.Points.Add(v[0], v[1], k == 0);
    }
    return dfOK;
  }

  // Walks the lines behind the signature. Lines without "=" and unknown keys are passed over, and
  // the first failing block ends the reading.
  TDigiFileResult Run() {
    if (Lines.isEmpty() || !Lines[0].toLower().contains(QStringLiteral("<varelo digitizer>")))
      return Fail(dfNoSignature, 1, 0,
                  QStringLiteral("the signature \"<Varelo Digitizer>\" is missing"));
    Ix = 1;
    while (Ix < Lines.size()) {
      const int line = Ix + 1;
      // Ix moves before the dispatch, because the block handlers expect it on their first row.
      const QString text = Lines[Ix++];
      // The first "=" splits the line, so "/IMGFILE=a=b.png" keeps the name "a=b.png".
      const int eq = text.indexOf(u'=');
      if (eq < 0) continue;
      const QString key = text.left(eq).trimmed().toLower();
      const QString value = text.mid(eq + 1);
      TDigiFileResult r = dfOK;
      // The name is taken untrimmed, blanks included, and cut after MaxImageNameLength characters.
      if (key == QStringLiteral("/imgfile"))
        Doc.ImgFName = value.left(MaxImageNameLength);
      else if (key == QStringLiteral("/logxax"))
        Doc.LogX = value.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
      else if (key == QStringLiteral("/logyax"))
        Doc.LogY = value.trimmed().compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
      else if (key == QStringLiteral("/calibration"))
        r = Calibration(value, line);
      else if (key == QStringLiteral("/data"))
        r = Data(value, line);
      if (r != dfOK) return r;
    }
    return dfOK;
  }
};

QString Line(const QString &Key, const QString &Value) {
  return Key + Value;
}

}  // namespace

TDigiFileResult ReadDigiFile(const QByteArray &Text, TDigiDocument &Doc, TReadFailure &Failure) {
  Failure.Clear();
  TReader reader{{}, 0, &Failure, {}};
  QString text = DecodeWin1252(Text);
  // Without this a carriage return would stay at the end of each line and become part of the image
  // name, which is not trimmed.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  reader.Lines = text.split(u'\n');
  // Text ending in a line break splits into one empty string too many, which would count as a line
  // left for a block. Empty input ends up with no lines and fails on the signature.
  if (!reader.Lines.isEmpty() && reader.Lines.back().isEmpty()) reader.Lines.removeLast();
  const TDigiFileResult r = reader.Run();
  if (r == dfOK) Doc = std::move(reader.Doc);
  return r;
}

TDigiFileResult ReadDigiFile(const QString &FName, TDigiDocument &Doc, TReadFailure &Failure) {
  QFile file(FName);
  if (!file.open(QIODevice::ReadOnly)) {
    Failure = TextReadFailure(0, 0, file.errorString());
    return dfCannotOpen;
  }
  return ReadDigiFile(file.readAll(), Doc, Failure);
}

QByteArray DigiFileText(const TDigiDocument &Doc) {
  QStringList lines;
  lines << QStringLiteral("<Varelo Digitizer>");
  lines << Line(QStringLiteral("/IMGFILE="), Doc.ImgFName);
  lines << Line(QStringLiteral("/LOGXAX="),
                Doc.LogX ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  lines << Line(QStringLiteral("/LOGYAX="),
                Doc.LogY ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  lines << Line(QStringLiteral("/CALIBRATION="), QString::number(Doc.CalPoints.size()));
  for (const TCalPoint &p : Doc.CalPoints)
    lines << strff(p.px, 1, 0) + u' ' + strff(p.py, 1, 0) + u' ' + strff(p.tx, 14, -2) + u' ' +
                 strff(p.ty, 14, -2);
  const std::vector<int> starts = Doc.Points.SegmentStarts();
  const std::vector<int> counts = Doc.Points.SegmentCounts();
  // The segment starts are not written as such; the block borders carry them, and reading restores
  // them from there.
  for (size_t s = 0; s < starts.size(); ++s) {
    lines << Line(QStringLiteral("/DATA="), QString::number(counts[s]));
    // Point numbers are 1-based: a start of 4 and a count of 3 write points 4, 5 and 6.
    for (int k = starts[s]; k < starts[s] + counts[s]; ++k) {
      const TDigiPoint p = Doc.Points.Point(k);
      lines << strff(p.x, 12, -2) + u' ' + strff(p.y, 12, -2);
    }
  }
  QByteArray out;
  for (const QString &l : lines) out += EncodeWin1252(l) + "\r\n";
  return out;
}

bool WriteDigiFile(const QString &FName, const TDigiDocument &Doc, QString &ErrorText) {
  const QByteArray text = DigiFileText(Doc);
  // A short write counts as a failure, so that a partly written text is not taken for a complete
  // one.
  return SaveThroughTemporary(
      FName, [&text](QIODevice &device) { return device.write(text) == text.size(); }, ErrorText);
}
