// TRndForest: the model file ".rdfm", a text header with the forest array as text lines (text
// variant) or as records of doubles (binary variant); only the text variant is read.
#include "statistics/rndforest.h"

#include "datatable/datatable.h"
#include "foundation/codepage1252.h"
#include "foundation/formatting.h"
#include "foundation/openarrays_stats.h"
#include "foundation/platformtext.h"
#include "foundation/safesave.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>

#include <cmath>
#include <optional>

namespace {

constexpr int kRecordSize = 4096;
// 4096 / 8 = 512 doubles fill one record.
constexpr int kDoublesPerRecord = kRecordSize / 8;
// The writing and the reading routine take different pattern letters, but both patterns must
// describe the same layout: a date that cannot be scanned ends the load.
const QString kDateFormatOut = QStringLiteral("yyyy-mm-dd hh:nn:ss");
const QString kDateFormatIn = QStringLiteral("yyyy-MM-dd HH:mm:ss");
// The shortest lines of a block, so that a count can be checked against the bytes left: a
// value and a line feed; four "|" and a line feed.
constexpr int64_t kMinValueLine = 2;
constexpr int64_t kMinInvarsLine = 5;

// The file's real format: ten significant digits and a two-digit exponent. Magnitudes below
// 1e-99 are written as 0, beyond the format's range as its largest value.
QString RealText(double v) {
  constexpr double kLargest = 9.999999999e99;
  if (std::fabs(v) < 1e-99) v = 0;
  if (v > kLargest) v = kLargest;
  if (v < -kLargest) v = -kLargest;
  return strff(v, 16, -2);
}

// Line breaks inside a text would break the line structure of the file.
QString OneLine(const QString &text) {
  return StripControlChars(text);
}

QString ReplaceExtension(const QString &FName) {
  // A dot counts as the start of an extension only after the last slash: "/a.b/model" (dot 2,
  // slash 4) becomes "/a.b/model.rdfm", "/a/model.txt" becomes "/a/model.rdfm". With neither, both
  // are -1 and the extension is appended.
  const int slash = FName.lastIndexOf(QLatin1Char('/'));
  const int dot = FName.lastIndexOf(QLatin1Char('.'));
  return (dot > slash ? FName.left(dot) : FName) + QStringLiteral(".rdfm");
}

// The local clock reading is relabelled as UTC, so that no time zone offset comes into the stored
// value.
TDateTime Now() {
  const QDateTime now = QDateTime::currentDateTime();
  return QDateTimeToDateTime(QDateTime(now.date(), now.time(), Qt::UTC));
}

void Line(QString &Text, const QString &Content) {
  Text += Content + QStringLiteral("\r\n");
}

void TagLine(QString &Text, const char *Tag, const QString &Value) {
  Line(Text, QLatin1Char('#') + QLatin1String(Tag) + QLatin1Char(' ') + Value);
}

// A short write counts as failure, and so does the -1 that write returns on an error.
bool WriteAll(QIODevice &File, const QByteArray &Bytes) {
  return File.write(Bytes) == Bytes.size();
}

// What a reading collects before the object takes it over.
struct TParsedHeader {
  // An optional left empty means that its tag was not met, and LoadFromDisk then leaves the member
  // alone. InVarPars is valid only together with InNames, OutVarPars and IsClassifier only
  // together with TargetName.
  std::optional<TDateTime> DatTim;
  std::optional<QString> Author, Capt, Comment;
  std::optional<int> Vers, NTrees;
  std::optional<double> RPar, ClThresh;
  std::optional<QStringList> InNames;
  TDouble2DArray InVarPars;
  std::optional<TDoubleArray> VarImp;
  std::optional<QString> TargetName;
  TDoubleArray OutVarPars;
  bool IsClassifier = false;
  std::optional<TDecisionForest> Forest;
};

// Reads strictly forward: Read takes a tag line, ReadTag hands blocks to the methods that consume
// the lines after it. The file position is their shared state; a block that fails leaves it in the
// middle, so Read stops at the first failure.
class TRdfmReader {
 public:
  TRdfmReader(QFile &File, const TOnPercentDoneEvent &Progress)
      : FFile(File), FProgress(Progress) {}
  // 0, -2 or -1 as LoadFromDisk answers.
  int Read(TParsedHeader &H);

 private:
  bool NextLine(QString &Text);
  // Keeps a wrong count from causing a huge allocation, so it must run before arrays are sized.
  // With 100 bytes left and at least 2 per line, at most 50 values pass; negative counts are
  // refused.
  bool CountFits(int64_t Count, int64_t MinLineBytes) const {
    return Count >= 0 && Count <= (FFile.size() - FFile.pos()) / MinLineBytes;
  }
  bool ReadInt(const QString &Text, int &Value) const;
  bool ReadReal(const QString &Text, double &Value) const { return TextToFloat(Text, Value); }
  bool ReadRealLines(int64_t Count, TDoubleArray &Values, bool Progress);
  bool ReadTag(const QString &Tag, const QString &Value, TParsedHeader &H, bool &WrongType);
  bool ReadInvars(const QString &Value, TParsedHeader &H);
  bool ReadOutvar(const QString &Value, TParsedHeader &H) const;
  bool ReadForest(const QString &Value, TParsedHeader &H);

  // Both are references, so the file and the progress handler must outlive the reader.
  QFile &FFile;
  const TOnPercentDoneEvent &FProgress;
};

// Strips the line end in either form, CR LF or LF. An empty line still returns true; false means
// the end of the file, which inside a block makes the block fail.
bool TRdfmReader::NextLine(QString &Text) {
  if (FFile.atEnd()) return false;
  QByteArray bytes = FFile.readLine();
  while (bytes.endsWith('\n') || bytes.endsWith('\r')) bytes.chop(1);
  Text = DecodeWin1252(bytes);
  return true;
}

// Parsed in 64 bits and then checked, so that 3000000000 is refused instead of wrapping to a
// negative number.
bool TRdfmReader::ReadInt(const QString &Text, int &Value) const {
  int64_t v = 0;
  if (!TextToInt64(Text, v) || v < INT32_MIN || v > INT32_MAX) return false;
  Value = static_cast<int>(v);
  return true;
}

// Allocates Count values at once, so callers check the count with CountFits first. On failure
// Values is partly filled; the callers read into a local array and drop it.
bool TRdfmReader::ReadRealLines(int64_t Count, TDoubleArray &Values, bool Progress) {
  Values.assign(Count, 0.0);
  // One step is about a hundredth of the values, but at least 1, which also avoids a division by
  // zero. With 1000 values the step is 10, and value 500 reports 50.
  const int64_t step = std::max<int64_t>(std::llround(0.01 * Count), 1);
  QString text;
  for (int64_t i = 0; i < Count; ++i) {
    if (!NextLine(text) || !ReadReal(text, Values[i])) return false;
    if (Progress && FProgress && (i + 1) % step == 0)
      FProgress(nullptr, static_cast<int>(std::llround(double(i + 1) / step)));
  }
  return true;
}

// "name|min|max|mean|variance": the last four fields are numbers, the rest is the name.
bool TRdfmReader::ReadInvars(const QString &Value, TParsedHeader &H) {
  int n = 0;
  if (!ReadInt(Value, n) || n < 1 || !CountFits(n, kMinInvarsLine)) return false;
  QStringList names;
  // One row per statistic (min, max, mean, variance), one column per variable.
  TDouble2DArray pars(4, TDoubleArray(n, 0.0));
  QString text;
  for (int j = 0; j < n; ++j) {
    if (!NextLine(text)) return false;
    // A name may itself contain "|", so the numbers are counted from the end: "a|b|0|9|4|2" has 6
    // fields, fields 2 to 5 are the numbers and "a|b" is the name.
    QStringList fields = text.split(QLatin1Char('|'));
    if (fields.size() < 5) return false;
    for (int k = 0; k < 4; ++k)
      if (!ReadReal(fields[fields.size() - 4 + k], pars[k][j])) return false;
    names << QStringList(fields.mid(0, fields.size() - 4)).join(QLatin1Char('|'));
  }
  // Handed over only after the whole block was read, so names and statistics have the same length.
  H.InNames = names;
  H.InVarPars = std::move(pars);
  return true;
}

// "name|min|max|mean|variance|TRUE": the last five fields are values, the rest is the name.
bool TRdfmReader::ReadOutvar(const QString &Value, TParsedHeader &H) const {
  const QStringList fields = Value.split(QLatin1Char('|'));
  if (fields.size() < 6) return false;
  const qsizetype first = fields.size() - 5;
  TDoubleArray pars(4, 0.0);
  for (int k = 0; k < 4; ++k)
    if (!ReadReal(fields[first + k], pars[k])) return false;
  H.TargetName = QStringList(fields.mid(0, first)).join(QLatin1Char('|'));
  H.OutVarPars = pars;
  // Any word other than "true", in whatever case, means regression and is not an error.
  H.IsClassifier = fields.last().trimmed().toLower() == QStringLiteral("true");
  return true;
}

bool TRdfmReader::ReadForest(const QString &Value, TParsedHeader &H) {
  // The value has the form "1 1234": the second part is the number of lines that follow, the first
  // is not evaluated.
  const QStringList parts = Value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  int count = 0;
  if (parts.size() < 2 || !ReadInt(parts[1], count) || count <= 0 ||
      !CountFits(count, kMinValueLine))
    return false;
  TDoubleArray ra;
  TDecisionForest forest;
  // The only block that reports progress. H receives the forest only if all values were read and
  // ForestFromArray accepted them.
  if (!ReadRealLines(count, ra, true) || !ForestFromArray(ra, forest)) return false;
  H.Forest = std::move(forest);
  return true;
}

bool TRdfmReader::ReadTag(const QString &Tag, const QString &Value, TParsedHeader &H,
                          bool &WrongType) {
  // Tags are compared without regard to case. An unknown tag falls through to the final true and
  // is skipped.
  const QString tag = Tag.toLower();
  int i = 0;
  double d = 0;
  if (tag == u"datetime") {
    int error = 0;
    try {
      d = ScanDateTime(Value, kDateFormatIn, lgEnglish, error);
    } catch (const EQKTError &) {
      // An exception from the scanner becomes an ordinary failure, so it does not leave the load.
      error = -3;
    }
    if (error != 0) return false;
    H.DatTim = d;
  } else if (tag == u"author") {
    H.Author = Value;
  } else if (tag == u"caption") {
    H.Capt = Value;
  } else if (tag == u"comment") {
    H.Comment = Value;
  } else if (tag == u"scripttype") {
    const QString type = Value.toLower();
    // A foreign script type is reported through WrongType while the method still returns true;
    // Read therefore looks at the flag first and answers -2 even if a forest has been read.
    WrongType = type != u"rdf" && type != u"rdf-gen";
  } else if (tag == u"version" || tag == u"ntree") {
    if (!ReadInt(Value, i)) return false;
    (tag == u"version" ? H.Vers : H.NTrees) = i;
  } else if (tag == u"rpar" || tag == u"clthresh") {
    if (!ReadReal(Value, d)) return false;
    (tag == u"rpar" ? H.RPar : H.ClThresh) = d;
  } else if (tag == u"invars") {
    return ReadInvars(Value, H);
  } else if (tag == u"varimp") {
    TDoubleArray imp;
    // A count of 0 is accepted here and gives an empty importance list, unlike the counts of the
    // inputs and the forest.
    if (!ReadInt(Value, i) || !CountFits(i, kMinValueLine) || !ReadRealLines(i, imp, false))
      return false;
    H.VarImp = std::move(imp);
  } else if (tag == u"outvar") {
    return ReadOutvar(Value, H);
  } else if (tag == u"rdf") {
    return ReadForest(Value, H);
  }
  return true;
}

int TRdfmReader::Read(TParsedHeader &H) {
  QString text;
  while (NextLine(text)) {
    if (!text.startsWith(QLatin1Char('#'))) continue;
    const int blank = text.indexOf(QLatin1Char(' '));
    // Tags without a value, such as #TXT and #BINARY, are passed over. The binary variant is not
    // told apart here; WriteBinary writes no rdf tag for its forest.
    if (blank < 0) continue;
    bool wrongType = false;
    // For "#ntree 50" the blank is at 6, which gives the tag "ntree" and the value "50".
    const bool ok = ReadTag(text.mid(1, blank - 1), text.mid(blank + 1), H, wrongType);
    if (wrongType) return -2;
    // With a forest already read the failure is only -1, and LoadFromDisk can still take that
    // forest over.
    if (!ok) return H.Forest ? -1 : -2;
  }
  if (FFile.error() != QFileDevice::NoError) return H.Forest ? -1 : -2;
  return H.Forest ? 0 : -2;
}

}  // namespace

QByteArray TRndForest::HeaderText(bool Binary) const {
  QString t;
  Line(t, Binary ? QStringLiteral("#BINARY") : QStringLiteral("#TXT"));
  TagLine(t, "version", QString::number(FVers));
  TagLine(t, "datetime", FormatDateTimeText(kDateFormatOut, FDatTim));
  TagLine(t, "author", OneLine(FAuthor));
  TagLine(t, "caption", OneLine(FCapt));
  TagLine(t, "scripttype", QStringLiteral("rdf"));
  TagLine(t, "comment", OneLine(FComment));
  TagLine(t, "ntree", QString::number(FNTrees));
  TagLine(t, "rpar", RealText(FRPar));
  TagLine(t, "clthresh", RealText(FClThresh));
  const int n = FTrnDataX->NrOfColumns();
  const int rows = FTrnDataX->NrOfRows();
  // ReadInvars consumes exactly as many lines as this count says, so one line per column must
  // follow with nothing between.
  TagLine(t, "invars", QString::number(n));
  for (int c = 1; c <= n; ++c) {
    double low = 0, high = 0, mean = 0, var = 0;
    FTrnDataX->MinMaxOfNumCells(c, 1, c, rows, low, high);
    FTrnDataX->MeanVarOfNumCells(c, 1, c, rows, mean, var);
    QString l = OneLine(FTrnDataX->ColName(c));
    for (double v : {low, high, mean, var}) l += QLatin1Char('|') + RealText(v);
    Line(t, l);
  }
  double low = 0, high = 0, mean = 0, var = 0;
  MinMaxOf1DArray(FTrnDataY, low, high);
  MeanVarOf1DArray(FTrnDataY, 0, NSamples() - 1, mean, var);
  QString out = OneLine(FTargetVarName);
  for (double v : {low, high, mean, var}) out += QLatin1Char('|') + RealText(v);
  // ReadOutvar expects the four numbers and this flag as the last five fields, in this order.
  TagLine(t, "outvar", out + QLatin1Char('|') + BoolToText(FIsClassifier, 0));
  TagLine(t, "varimp", QString::number(FVarImp.size()));
  for (double v : FVarImp) Line(t, RealText(v));
  if (!Binary) return EncodeWin1252(t);
  QByteArray bytes(t.size(), '\0');
  // One byte per UTF-16 unit, the low one, so the header has exactly t.size() bytes before it is
  // padded.
  for (qsizetype i = 0; i < t.size(); ++i) bytes[i] = static_cast<char>(t[i].unicode() & 0xFF);
  return bytes;
}

bool TRndForest::WriteText(QIODevice &File) const {
  if (!WriteAll(File, HeaderText(false))) return false;
  const TDoubleArray ra = ForestToArray(FDForest);
  QString t;
  // The count has to be the second part of the value, where ReadForest looks for it.
  TagLine(t, "rdf", QStringLiteral("1 ") + QString::number(ra.size()));
  constexpr size_t kChunk = 4096;
  for (size_t i = 0; i < ra.size(); ++i) {
    Line(t, RealText(ra[i]));
    // Lines are gathered and written 4096 at a time, the tag line going out with the first batch;
    // the second condition flushes the shorter last batch.
    if ((i + 1) % kChunk == 0 || i + 1 == ra.size()) {
      if (!WriteAll(File, EncodeWin1252(t))) return false;
      t.clear();
    }
  }
  // Text is left over only if the array was empty and the loop never ran; then the tag line is
  // written here.
  return t.isEmpty() || WriteAll(File, EncodeWin1252(t));
}

bool TRndForest::WriteBinary(QIODevice &File) const {
  QByteArray header = HeaderText(true);
  // Pads to a whole record: 5000 bytes leave a remainder of 904 and get 3192 zeros, 8192 in all.
  // The outer remainder keeps a header that already fits from growing by a full record.
  header.append((kRecordSize - header.size() % kRecordSize) % kRecordSize, '\0');
  if (!WriteAll(File, header)) return false;
  TDoubleArray values = ForestToArray(FDForest);
  // The count goes in front of the values, before the padding makes the true length
  // unrecognisable. 1000 values give 1001 doubles, rounded up to 2 records or 1024 doubles.
  values.insert(values.begin(), static_cast<double>(values.size()));
  values.resize((values.size() + kDoublesPerRecord - 1) / kDoublesPerRecord * kDoublesPerRecord,
                0.0);
  QByteArray bytes(static_cast<qsizetype>(values.size() * 8), '\0');
  // The byte order is fixed as little-endian, whatever the machine uses.
  for (size_t i = 0; i < values.size(); ++i) qToLittleEndian(values[i], bytes.data() + i * 8);
  return WriteAll(File, bytes);
}

QString TRndForest::ModelFileName(const QString &FName) {
  return ReplaceExtension(FName);
}

int TRndForest::SaveOnDisk(const QString &FName, bool Binary) {
  const int failure = Binary ? -1 : 1;
  // Must precede the writing, because HeaderText puts FDatTim into the file.
  FDatTim = Now();
  const QString name = ReplaceExtension(FName);
  // Without a forest, or with an importance list that does not match the table's columns, the save
  // fails before a file is opened.
  const bool trained = FDForest.NTrees > 0 && NVarImp() == FTrnDataX->NrOfColumns();
  const bool ok = trained && SaveThroughTemporary(name, [&](QIODevice &File) {
                    return Binary ? WriteBinary(File) : WriteText(File);
                  });
  if (!ok) {
    FModFname.clear();
    return failure;
  }
  // Only a text save sets the path, the variant that LoadFromDisk can read; a binary save leaves
  // the earlier path in place.
  if (!Binary) FModFname = name;
  return 0;
}

int TRndForest::LoadFromDisk(const QString &FName) {
  QFile file(FName);
  TParsedHeader h;
  int result = -2;
  if (file.open(QIODevice::ReadOnly)) result = TRdfmReader(file, OnPercentDone).Read(h);
  FLoadFailure.clear();
  // A forest that reads other inputs than the model names would apply to nothing.
  const int inputs = h.InNames ? int(h.InNames->size()) : FTrnDataX->NrOfColumns();
  if (h.Forest && h.Forest->NVars != inputs) {
    FLoadFailure = QStringLiteral("the forest takes %1 inputs, the model names %2")
                       .arg(h.Forest->NVars)
                       .arg(inputs);
    // The forest just read is dropped and FDForest keeps the earlier one. With 5 inputs against 4
    // names the result is -2, even if the reading itself gave 0.
    h.Forest.reset();
    result = -2;
  }
  FModFname = result == 0 ? FName : QString();
  // From here on each part that was read is taken over, even when the result is negative: the
  // header fields before an error still replace the old ones.
  if (h.DatTim) FDatTim = *h.DatTim;
  if (h.Author) FAuthor = *h.Author;
  if (h.Capt) FCapt = *h.Capt;
  if (h.Comment) FComment = *h.Comment;
  if (h.Vers) FVers = *h.Vers;
  // Number of trees and r go in as the file has them, past the limits of SetNTrees and SetRPar;
  // TrainRF checks them itself and accepts r up to 1.
  if (h.NTrees) FNTrees = *h.NTrees;
  if (h.RPar) FRPar = *h.RPar;
  if (h.ClThresh) FClThresh = *h.ClThresh;
  if (h.InNames) {
    // The table shrinks to a single row that carries the column names and their number, which
    // Apply compares with its input; the former training rows are gone.
    FTrnDataX->Resize(static_cast<int>(h.InNames->size()), 1);
    for (int j = 0; j < h.InNames->size(); ++j) FTrnDataX->SetColName(j + 1, h.InNames->at(j));
    InVarPars = std::move(h.InVarPars);
  }
  if (h.VarImp) FVarImp = std::move(*h.VarImp);
  if (h.TargetName) {
    // Name, statistics and classifier flag come from the same line and are replaced together.
    FTargetVarName = *h.TargetName;
    OutVarPars = h.OutVarPars;
    FIsClassifier = h.IsClassifier;
  }
  if (h.Forest) FDForest = std::move(*h.Forest);
  return result;
}
