// The XML element "kohonen" of TKohonen: written line by line, read tag by tag into a new state
// that replaces the map's only when the end tag is reached.
#include "learning/kohonen.h"

#include "foundation/declaredsize.h"
#include "foundation/errors.h"
#include "foundation/formatting.h"
#include "foundation/intoverflow.h"
#include "foundation/safesave.h"
#include "foundation/scanning.h"
#include "foundation/streams.h"
#include "foundation/suitexml.h"
#include "foundation/textfile.h"
#include "foundation/xmltags.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>

namespace {

const QString Tag = QStringLiteral("kohonen");

// Blank or minus, one digit, the point, 14 digits, "E", sign and four exponent digits.
QString Real(double x) {
  return strff(x, 23, -1);
}

// Value is inserted as it is, so free text must be escaped by the caller, as is done for the
// comment.
QString Field(const char *Name, const QString &Value) {
  const QString n = QLatin1String(Name);
  return u'<' + n + u'>' + Value + QStringLiteral("</") + n + u'>';
}

bool IsAscii(const QString &Text) {
  return std::all_of(Text.begin(), Text.end(), [](QChar c) { return c.unicode() < 128; });
}

// The shortest line a cell can be written in: a weight read from the text needs at least this.
constexpr qint64 MinCellBytes = 30;

}  // namespace

// Lets ReadElements work on a device and on a text file alike. The callbacks capture their reader
// by reference, so a source is valid only as long as that reader.
struct TKohonen::TXMLSource {
  // The next tag as ReadXMLTag... gives it.
  std::function<int(const TStrArray &, QString &, QString &)> NextTag;
  // Bytes not read yet; -1 when the source cannot tell.
  std::function<qint64()> BytesLeft;
  // Takes the position at the moment of the call, so it has to be called before anything more is
  // read.
  std::function<TReadFailure(const QString &Reason)> FailureHere;
};

// Each write depends on the success of those before it, so the first failing line ends the output
// and gives false. Without CreateHeader the element can be placed inside a larger XML text.
bool TKohonen::WriteToXMLStream(QIODevice &OutStream, bool CreateHeader,
                                const QString &DataID) const {
  // Only the comment and the identifier can bring in characters beyond ASCII; the encoding is
  // declared just when one of them does.
  const bool ascii = IsAscii(F.Comment) && IsAscii(DataID);
  bool ok =
      (!CreateHeader ||
       WriteLnToStream(
           OutStream, ascii
                          ? QStringLiteral("<?xml version=\"1.0\"?>")
                          : QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?>"))) &&
      WriteLnToStream(OutStream, QString()) &&
      WriteLnToStream(OutStream, QStringLiteral("<!-- TKohonen / QKT Component Suite -->")) &&
      WriteLnToStream(OutStream, QStringLiteral("<kohonen sig=\"QKTCSuite\" vers=\"6.0\" id=\"") +
                                     XMLEscaped(DataID) + QStringLiteral("\">"));
  // The three sizes must come before the means and cells: ReadElements allocates its arrays at the
  // first of those and refuses a size after that.
  const QStringList fields = {
      Field("comment", XMLEscaped(F.Comment)),
      Field("sizex", QString::number(F.SizeX)),
      Field("sizey", QString::number(F.SizeY)),
      Field("nrinsens", QString::number(F.NrInSens)),
      Field("maxneighb", QString::number(F.MaxNeighb)),
      Field("maxsteps", QString::number(F.MaxSteps)),
      Field("maxalpha", Real(F.MaxAlpha)),
      Field("currentstep", QString::number(F.CurStep)),
      Field("cyclic", F.Cyclic ? QStringLiteral("TRUE") : QStringLiteral("FALSE"))};
  for (const QString &line : fields) ok = ok && WriteLnToStream(OutStream, line);
  // Mean and deviation share one element, separated by the blank that ReadElements skips; ix is
  // 1-based.
  for (int i = 0; i < F.NrInSens && ok; ++i)
    ok = WriteLnToStream(OutStream, QStringLiteral("<meanstddev ix=\"%1\">").arg(i + 1) +
                                        Real(F.MeanVec[size_t(i)]) + u' ' +
                                        Real(F.StdDevVec[size_t(i)]) +
                                        QStringLiteral("</meanstddev>"));
  // k walks through Weights in storage order, so the loops must stay nested as x, y, s. With SizeY
  // = 3 and NrInSens = 2, cell 2/1/2 is written at k = 7, the index the reader computes from its
  // attributes.
  size_t k = 0;
  for (int x = 1; x <= F.SizeX && ok; ++x)
    for (int y = 1; y <= F.SizeY && ok; ++y)
      for (int s = 1; s <= F.NrInSens && ok; ++s)
        ok = WriteLnToStream(
            OutStream, QStringLiteral("<cell ix=\"%1\" iy=\"%2\" is=\"%3\">").arg(x).arg(y).arg(s) +
                           Real(F.Weights[k++]) + QStringLiteral("</cell>"));
  return ok && WriteLnToStream(OutStream, QStringLiteral("</kohonen>"));
}

// Turns a failed write into an exception carrying the file name and the reason, where
// WriteToXMLStream itself only returns false.
void TKohonen::SaveAsXMLFile(const QString &FName, const QString &DataID) const {
  QString error;
  if (!SaveThroughTemporary(
          FName, [&](QIODevice &f) { return WriteToXMLStream(f, true, DataID); }, error))
    throw EQKTError(
        ComponentErrorMessage(this, QStringLiteral("cannot write %1: %2").arg(FName, error)));
}

// Collects everything in a local state and gives it to F at the end tag, so a refused text or an
// exception on the way leaves the map as it was.
bool TKohonen::ReadElements(const TXMLSource &Source) {
  // The values are positions in tags below, and the first six are also positions in ints. A new
  // element must be entered at the same place in each list.
  enum {
    tSizeX,
    tSizeY,
    tNrInSens,
    tMaxNeighb,
    tMaxSteps,
    tCurStep,
    tComment,
    tMaxAlpha,
    tCyclic,
    tMeanStdDev,
    tCell,
    tEnd
  };
  static const TStrArray tags = {QStringLiteral("sizex"),
                                 QStringLiteral("sizey"),
                                 QStringLiteral("nrinsens"),
                                 QStringLiteral("maxneighb"),
                                 QStringLiteral("maxsteps"),
                                 QStringLiteral("currentstep"),
                                 QStringLiteral("comment"),
                                 QStringLiteral("maxalpha"),
                                 QStringLiteral("cyclic"),
                                 QStringLiteral("meanstddev"),
                                 QStringLiteral("cell"),
                                 QStringLiteral("/kohonen"),
                                 QString()};
  // Starting from the present state means that a scalar element absent from the text keeps the
  // map's current value.
  TKohonenState s = F;
  bool sized = false;
  const auto fail = [&](const QString &Reason) {
    FReadFailure = Source.FailureHere(Reason);
    return false;
  };
  // Sizes the arrays from the sizes read so far, once: each size at least 1 and no more cells
  // than the rest of the text can hold.
  const auto size = [&]() {
    // Later calls must not assign the arrays again, as that would wipe the means and weights
    // already read.
    if (sized) return true;
    if (s.SizeX < 1 || s.SizeY < 1 || s.NrInSens < 1)
      return fail(QStringLiteral("the size %1 x %2 with %3 inputs is not possible")
                      .arg(s.SizeX)
                      .arg(s.SizeY)
                      .arg(s.NrInSens));
    // The product is checked before anything is allocated; a negative result is refused like one
    // that is too large.
    const int64_t cells = SizeProduct({s.SizeX, s.SizeY, s.NrInSens});
    const qint64 left = Source.BytesLeft();
    // With 3000 bytes left the limit is 3000 / 30 + 1 = 101 cells: 10 x 10 with one input passes,
    // 10 x 11 does not. A source that cannot tell its length is held only to MaxCellsFromFile.
    const int64_t limit =
        std::min<int64_t>(MaxCellsFromFile, left < 0 ? MaxCellsFromFile : left / MinCellBytes + 1);
    if (cells < 0 || cells > limit)
      return fail(QStringLiteral("%1 x %2 neurons with %3 inputs are more than the text holds")
                      .arg(s.SizeX)
                      .arg(s.SizeY)
                      .arg(s.NrInSens));
    // Cells absent from the text stay 0, and inputs without a meanstddev element keep mean 0 and
    // deviation 1, which leaves values unscaled.
    s.Weights.assign(size_t(cells), 0.0);
    s.MeanVec.assign(size_t(s.NrInSens), 0.0);
    s.StdDevVec.assign(size_t(s.NrInSens), 1.0);
    sized = true;
    return true;
  };
  // Same order as tSizeX..tCurStep, since the tag number picks the target.
  int *const ints[] = {&s.SizeX, &s.SizeY, &s.NrInSens, &s.MaxNeighb, &s.MaxSteps, &s.CurStep};
  while (true) {
    QString attributes, content;
    const int tag = Source.NextTag(tags, attributes, content);
    if (tag <= tCurStep) {
      // A size changed now would no longer fit the arrays, and the range checks below would let
      // wrong indices through. The other counts may still follow.
      if (sized && tag <= tNrInSens) return fail(QStringLiteral("a size follows the cells"));
      *ints[tag] = XMLInt(content);
    } else if (tag == tComment) {
      s.Comment = content;
    } else if (tag == tMaxAlpha) {
      int at = 1;
      s.MaxAlpha = ScanNumberAt(content.trimmed(), true, dsBoth, at);
    } else if (tag == tCyclic) {
      // Case and surrounding blanks do not matter; any text other than "true" means false.
      s.Cyclic = content.trimmed().toLower() == QStringLiteral("true");
    } else if (tag == tMeanStdDev) {
      if (!size()) return false;
      const int ix = XMLInt(GetXMLAttribute(attributes, QStringLiteral("ix")));
      // Must come before the writes below, because ix is taken from the text and indexes both
      // vectors.
      if (ix < 1 || ix > s.NrInSens)
        return fail(QStringLiteral("the input %1 lies outside 1..%2").arg(ix).arg(s.NrInSens));
      int at = 1;
      const QString text = content.trimmed();
      s.MeanVec[size_t(ix - 1)] = ScanNumberAt(text, true, dsBoth, at);
      while (at <= text.size() && text[at - 1] == u' ') ++at;
      // at is a 1-based position carried over from the first scan: in "2.5 0.7" the mean ends
      // before position 4, the loop skips the blank there, and the deviation is read from position
      // 5.
      s.StdDevVec[size_t(ix - 1)] = ScanNumberAt(text, true, dsBoth, at);
    } else if (tag == tCell) {
      if (!size()) return false;
      const int x = XMLInt(GetXMLAttribute(attributes, QStringLiteral("ix")));
      const int y = XMLInt(GetXMLAttribute(attributes, QStringLiteral("iy")));
      const int i = XMLInt(GetXMLAttribute(attributes, QStringLiteral("is")));
      // Each index is tested by itself, since a wrong y or input could still give a position
      // inside Weights and overwrite another neuron's value.
      if (x < 1 || x > s.SizeX || y < 1 || y > s.SizeY || i < 1 || i > s.NrInSens)
        return fail(QStringLiteral("the cell %1/%2/%3 lies outside the map").arg(x).arg(y).arg(i));
      int at = 1;
      // The place comes from the attributes and not from the order of the elements, so cells may
      // arrive in any order; of two with the same indices the later one counts.
      s.Weights[(size_t(x - 1) * s.SizeY + y - 1) * s.NrInSens + i - 1] =
          ScanNumberAt(content.trimmed(), true, dsBoth, at);
    } else if (tag == tEnd) {
      // A text without means or cells has not been sized yet; this gives it the same size checks
      // and arrays that match its sizes.
      if (!size()) return false;
      // The only change to F in this method, made when nothing can be refused any more.
      F = std::move(s);
      return true;
    } else {
      return fail(QStringLiteral("an element other than those of <kohonen>, or no </kohonen>"));
    }
  }
}

// NextLine and Source must read from the same place: the search uses up lines as far as the start
// of the element, and ReadElements goes on from there.
bool TKohonen::ReadFrom(const std::function<bool(QString &Line)> &NextLine,
                        const TXMLSource &Source, const QString &DataID) {
  // Clears the reason left by an earlier read, so that after a success none remains.
  FReadFailure.Clear();
  QString found;
  if (!FindSuiteXMLStart(NextLine, Tag, DataID, found)) {
    FReadFailure = MissingXMLElement(Tag, DataID);
    return false;
  }
  // Numbers too large for an int become an ordinary read failure here; other exceptions pass on to
  // the caller. F is still unchanged, as ReadElements worked on its copy.
  try {
    return ReadElements(Source);
  } catch (const EIntOverflow &) {
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("a count or an index is out of range"));
    return false;
  }
}

bool TKohonen::ReadFromXMLStream(QIODevice &InStream, const QString &DataID) {
  bool ended = false;
  // The end is noted while the last line is read, so that line is still handed out and only the
  // next call returns false.
  const auto nextLine = [&](QString &line) {
    if (ended) return false;
    line = ReadLineFromStream(InStream, ended, 0);
    return true;
  };
  // A sequential device has no usable size and reports -1, which leaves only the fixed cell limit
  // in ReadElements.
  const TXMLSource source{
      [&](const TStrArray &tags, QString &a, QString &c) {
        return ReadXMLTagFromStream(InStream, tags, a, c);
      },
      [&]() -> qint64 { return InStream.isSequential() ? -1 : InStream.size() - InStream.pos(); },
      [&](const QString &reason) {
        return DeviceReadFailureAt(InStream, InStream.pos(), reason, false);
      }};
  return ReadFrom(nextLine, source, DataID);
}

bool TKohonen::ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID) {
  const auto nextLine = [&](QString &line) {
    if (InFile.Eof()) return false;
    line = InFile.ReadLine();
    return true;
  };
  // Size and position of the file give the bytes left, so the cell limit follows the file's length
  // here.
  const TXMLSource source{[&](const TStrArray &tags, QString &a, QString &c) {
                            return ReadXMLTagFromText(InFile, tags, a, c);
                          },
                          [&]() -> qint64 { return InFile.Size() - InFile.Pos(); },
                          [&](const QString &reason) {
                            return FileReadFailureAt(InFile.FileName(), InFile.Pos(), reason,
                                                     false);
                          }};
  return ReadFrom(nextLine, source, DataID);
}

bool TKohonen::LoadFromXMLFile(const QString &FName, const QString &DataID) {
  TTextFile f;
  if (!f.Open(FName)) {
    // ReadFrom is not reached in this case, so the reason has to be set here.
    FReadFailure = TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
    return false;
  }
  return ReadFromOpenXMLFile(f, DataID);
}
