// Free-format number tokens, ASC pieces and stream reals.
#include "matrix/fileparts.h"

#include "foundation/basetypes.h"
#include "foundation/filesys.h"
#include "foundation/htmlsupport.h"
#include "foundation/matrixbinfile.h"
#include "foundation/platformtext.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "foundation/textfile.h"
#include "foundation/textwriter.h"
#include "foundation/tokenizers.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

// Reads and writes the numbers, names and custom-data lines of text files, and the reals of binary
// streams, for the templates in the header. For an ASC file, OpenASCFile checks the announced size
// and leaves the file behind its four header lines. ReadASCBody goes on from that position and
// passes each cell to a callback, and ReadCustData can then read the block behind the rows. The
// text readers share the position of one TTextFile, so the order of these calls matters.
// AppendReals and RealAt copy doubles byte for byte, which is why the byte order is asserted here.
static_assert(std::endian::native == std::endian::little, "stream reals are stored as in memory");

namespace {

// Also sizes the buffer in ConvertPlainReal, so the two limits have to change together.
constexpr int MaxTokenLength = 64;

// false at the end of the file
bool ReadToken(TTextFile &F, QString &token) {
  // The token is cleared before the first read, so it is empty when the result is false.
  token.clear();
  QChar c;
  do {
    if (!F.ReadChar(c)) return false;
  } while (c.unicode() <= 32);
  token += c;
  // Peeking first leaves the separator unread. A token that reaches 64 characters stops there, and
  // its remaining characters become the next token.
  while (token.size() < MaxTokenLength && F.PeekChar(c) && c.unicode() > 32) {
    F.ReadChar(c);
    token += c;
  }
  return true;
}

// The common plain forms ([sign] digits [. digits] [exponent]) converted directly, as the number
// scanner would convert them; false for any other text, and for what overflows, which the scanner
// clamps.
bool ConvertPlainReal(const QString &token, double &value) {
  char buf[MaxTokenLength + 1];
  const qsizetype n = token.size();
  // Cell words from ReadASCBody do not pass through ReadToken, so their length has to be checked
  // before they are copied into buf.
  if (n == 0 || n > MaxTokenLength) return false;
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = token[i].unicode();
    if (c > 127) return false;
    buf[i] = char(c);
  }
  const auto digits = [&](qsizetype &i) {
    const qsizetype start = i;
    while (i < n && buf[i] >= '0' && buf[i] <= '9') ++i;
    return i > start;
  };
  // The sign is skipped for the syntax check, but from_chars accepts only a minus. For "+2.5" the
  // conversion therefore starts at index 1, for "-2.5" at index 0.
  qsizetype i = (buf[0] == '-' || buf[0] == '+') ? 1 : 0;
  const qsizetype first = buf[0] == '+' ? 1 : 0;
  // At least one digit must come before the point, so ".5" is left to TextToFloat, while "5."
  // passes because the digits behind the point are optional. This also keeps out the words "inf"
  // and "nan", which from_chars would accept.
  if (!digits(i)) return false;
  if (i < n && buf[i] == '.') {
    ++i;
    digits(i);
  }
  if (i < n && (buf[i] == 'e' || buf[i] == 'E')) {
    ++i;
    if (i < n && (buf[i] == '-' || buf[i] == '+')) ++i;
    if (!digits(i)) return false;
  }
  if (i != n) return false;
  double v = 0;
  const auto [end, ec] = std::from_chars(buf + first, buf + n, v);
  // An out-of-range number such as "1e999" sets ec, and the text goes on to TextToFloat. value is
  // assigned only after this test, so a refusal leaves it unchanged.
  if (ec != std::errc() || end != buf + n) return false;
  value = v;
  return true;
}

bool ConvertReal(const QString &token, double &value) {
  return ConvertPlainReal(token, value) || TextToFloat(token, value);
}

}  // namespace

bool ReadTextReal(TTextFile &F, double &value) {
  QString token;
  if (!ReadToken(F, token)) {
    value = 0;
    return true;
  }
  return ConvertReal(token, value);
}

bool ReadTextInt(TTextFile &F, int &value) {
  QString token;
  if (!ReadToken(F, token)) {
    value = 0;
    return true;
  }
  // The number is parsed in 64 bits and then compared with the 32-bit range, so 2147483648 is
  // refused instead of being cut down to an int.
  int64_t v = 0;
  if (!TextToInt64(token, v) || v < std::numeric_limits<int32_t>::min() ||
      v > std::numeric_limits<int32_t>::max())
    return false;
  value = int(v);
  return true;
}

void SkipASCName(TTextFile &F) {
  QString token;
  // The state is carried from character to character, which lets a quoted name contain blanks.
  // Reading stops once the tokenizer reports a complete name; the end of the file ends the loop
  // without an error.
  TQuotedStrState state = vsStart;
  QChar c;
  while (F.ReadChar(c))
    if (TokenizeByCharClass(c, u'"', token, state)) return;
}

bool ASCWordToReal(const QString &word, double &value) {
  // The comparison is case-sensitive and expects a word without surrounding blanks; ReadASCBody
  // strips them first.
  if (word == u"NAN" || word == u"###") {
    value = std::numeric_limits<double>::quiet_NaN();
    return true;
  }
  return ConvertReal(word, value);
}

TReadFailure ASCSizeFailure(const TASCLayout &layout) {
  return TextReadFailure(3, 1,
                         QStringLiteral("the header announces %1 rows of %2 columns, more than "
                                        "the file can hold")
                             .arg(layout.NObj)
                             .arg(layout.NFeat));
}

int OpenASCFile(const QString &FName, QString &Comment, TASCLayout &layout, TTextFile &F,
                TReadFailure &failure) {
  if (!QFileInfo(FName).isFile()) {
    failure = TextReadFailure(0, 0, QStringLiteral("the file does not exist"));
    return ascNoFile;
  }
  TASCLayout &h = layout;
  const int header = ReadHeaderOfASC(FName, Comment, h.NFeat, h.NObj, h.ClInf, h.NamFeat, h.NamObj,
                                     h.NominalVars, &failure);
  // The size test below comes before any storage is requested, so a header with absurd counts is
  // turned down early. The product is formed in 64 bits because two int counts can overflow an
  // int. Example: a file of 1000 bytes can hold 500 cells, so a header of 10 columns and 60 rows
  // gives ascBadRowCount.
  if (header != ascOK) return header;
  // every cell takes at least two characters: the number and a separator
  if (!CountFitsFile(int64_t(h.NFeat) * h.NObj, FileLength(FName) / 2)) {
    failure = ASCSizeFailure(layout);
    return ascBadRowCount;
  }
  if (!F.Open(FName)) {
    failure = FileNotOpened();
    return ascNotOpened;
  }
  // ReadHeaderOfASC works from the file name, so F starts at the top and has to pass the four
  // header lines itself.
  for (int i = 0; i < 4; ++i) F.ReadLine();
  return ascOK;
}

namespace {
// The failure of row r's value that began to be read at byte at, found in the file again.
int BodyFailure(const TTextFile &F, const TASCLayout &layout, qint64 bodyStart, qint64 at, int r,
                int code, TReadFailure &failure) {
  const bool attribute = code == ascBadRowAttribute;
  // The sum counts the entries in front of the cells of a row, 0 to 2, depending on whether the
  // layout has a row attribute and a row name.
  failure = ASCValueFailure(
      F.FileName(), bodyStart, at, (layout.ClInf ? 1 : 0) + (layout.NamObj ? 1 : 0), layout.NFeat,
      r, layout.NObj, attribute ? QStringLiteral("the row attribute") : QStringLiteral("a cell"),
      attribute ? QStringLiteral("a number") : QStringLiteral("a number, NAN or ###"));
  return code;
}
}  // namespace

int ReadASCBody(TTextFile &F, const TASCLayout &layout, int &lastRow,
                const std::function<void(int, int, double)> &store, TReadFailure &failure) {
  if (layout.NamFeat)
    for (int i = 0; i < layout.NFeat; ++i) SkipASCName(F);
  // Taken behind the column names, so that a failure can be located by going through the rows
  // again from here.
  const qint64 bodyStart = F.Pos();
  QString word;
  for (int r = 1; r <= layout.NObj; ++r) {
    // Set before the row is read: after a failure in row 7, ReadASCFile cuts the matrix to 7 rows,
    // including the cells of row 7 already stored.
    lastRow = r;
    double v = 0;
    qint64 at = F.Pos();
    // The row attribute has to be a number but is not handed to store. It must be read before the
    // name and the cells, since that is their order in the line.
    if (layout.ClInf && !ReadTextReal(F, v))
      return BodyFailure(F, layout, bodyStart, at, r, ascBadRowAttribute, failure);
    if (layout.NamObj) SkipASCName(F);
    for (int c = 1; c <= layout.NFeat; ++c) {
      at = F.Pos();
      ReadWordFromTextFile(F, word);
      if (!ASCWordToReal(StripLTBlanks(word), v))
        return BodyFailure(F, layout, bodyStart, at, r, ascBadCell, failure);
      store(c, r, v);
    }
  }
  return ascOK;
}

void WriteASCHeader(TTextWriter &out, const QString &Comment, const QString &DefaultTitle,
                    int NCols, int NRows) {
  // Line feeds become blanks because OpenASCFile skips exactly four lines; a comment spread over
  // two lines would shift the counts and flags.
  out.WriteLn(Comment.isEmpty() ? DefaultTitle : QString(Comment).replace(QChar(10), u' '));
  out.WriteLn(QStringLiteral("%1\t;nr. of columns").arg(NCols));
  out.WriteLn(QStringLiteral("%1\t;nr. of rows").arg(NRows));
  out.WriteLn(QStringLiteral(
      "FALSE FALSE FALSE FALSE\t;row attributes, column names, row names, nominal variables"));
}

int64_t FileLength(const QString &FName) {
  return QFileInfo(FName).size();
}

bool CountFitsFile(int64_t count, int64_t fileLength) {
  // The caller scales fileLength to the space one value needs; OpenASCFile passes half the file
  // length.
  return count <= MaxCellsFromFile && count <= fileLength;
}

QString EncodeForOneLine(const QString &text) {
  // Entities are encoded first. In the other order the "&" of a reference such as "&#10;" would
  // itself be encoded.
  const QString encoded = EncodeHTMLEntities(text);
  QString out;
  out.reserve(encoded.size());
  for (QChar c : encoded) {
    if (c.unicode() < 32)
      out += QStringLiteral("&#%1;").arg(c.unicode());
    else
      out += c;
  }
  return out;
}

void AppendReals(QByteArray &bytes, const double *values, int64_t n, TRealWidth width) {
  if (width == rwDouble) {
    bytes.append(reinterpret_cast<const char *>(values), qsizetype(n * 8));
    return;
  }
  for (int64_t i = 0; i < n; ++i) {
    // The other width takes 10 bytes per value, written one after another without padding.
    const TExtended80 x = DoubleToExtended80(values[i]);
    bytes.append(reinterpret_cast<const char *>(x.data()), 10);
  }
}

double RealAt(const char *p, TRealWidth width) {
  if (width == rwDouble) {
    double v;
    // Copied with memcpy because p may point anywhere in a byte block and need not be aligned for
    // a double.
    std::memcpy(&v, p, 8);
    return v;
  }
  TExtended80 x;
  std::memcpy(x.data(), p, 10);
  return Extended80ToDouble(x);
}

int64_t ReadReals(QIODevice &stream, std::vector<double> &dest, int64_t count, TRealWidth width) {
  dest.resize(size_t(count));
  int64_t got = 0;
  if (width == rwDouble) {
    // A read error returns a negative count and is taken as 0. The division drops an incomplete
    // last real: 20 bytes give two doubles, and the 4 bytes left over are consumed but not
    // counted.
    got = std::max<qint64>(stream.read(reinterpret_cast<char *>(dest.data()), count * 8), 0) / 8;
  } else {
    const QByteArray bytes = stream.read(count * width);
    got = bytes.size() / width;
    for (int64_t k = 0; k < got; ++k)
      dest[size_t(k)] = RealAt(bytes.constData() + k * width, width);
  }
  dest.resize(size_t(got));
  return got;
}

bool ReadStreamBound(QIODevice &stream, TRealWidth width, int &value) {
  bool error = false;
  // The range test below is written as a negation so that NaN, which fails every comparison, is
  // refused before the conversion to int.
  const double v = std::nearbyint(ReadRealFromStream(stream, width, error));
  if (error ||
      !(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()))
    return false;
  value = int(v);
  return true;
}

bool StreamHolds(const QIODevice &stream, int64_t count, TRealWidth width) {
  // Tested first, so that the multiplication below works on a limited count.
  if (count > MaxCellsFromFile) return false;
  // A sequential device has no size to compare with, so it passes here; a shortage shows up later
  // as a smaller count from ReadReals.
  return stream.isSequential() || count * width <= stream.size() - stream.pos();
}

int64_t BlockCells(int lo1, int hi1, int lo2, int hi2) {
  // Both ends belong to the range: 3 to 5 gives 3, and the reversed 5 to 3 gives -1, raised to 0.
  // Widening before the subtraction avoids an int overflow.
  const auto extent = [](int lo, int hi) { return std::max<int64_t>(int64_t(hi) - lo + 1, 0); };
  const int64_t a = extent(lo1, hi1), b = extent(lo2, hi2);
  // Two full 32-bit ranges overflow: such a block is more than any file holds.
  if (b > 0 && a > std::numeric_limits<int64_t>::max() / b)
    return std::numeric_limits<int64_t>::max();
  return a * b;
}

QString BlockBoundNotRead(int k) {
  static const char *const names[4] = {"first row", "last row", "first column", "last column"};
  // The clamp keeps an index outside 0 to 3 from reading past the table.
  return QStringLiteral("the %1 of the block is not a whole number")
      .arg(QLatin1String(names[std::clamp(k, 0, 3)]));
}

QString BlockTooLarge(int64_t cells) {
  return QStringLiteral(
             "the block of %1 cells is more than the data can hold or the matrix can take")
      .arg(cells);
}

QString BlockMisfit(int HiR, int HiC, int NrOfRows, int NrOfColumns) {
  return QStringLiteral(
             "the block reaches row %1 and column %2, the matrix has %3 rows and %4 "
             "columns")
      .arg(HiR)
      .arg(HiC)
      .arg(NrOfRows)
      .arg(NrOfColumns);
}

TReadFailure FileNotOpened() {
  return TextReadFailure(0, 0, QStringLiteral("the file cannot be opened"));
}

TReadFailure NoStream() {
  return TextReadFailure(0, 0, QStringLiteral("there is no stream to read"));
}

TReadFailure StreamEndsInCells(const QIODevice &stream) {
  return BinaryReadFailure(stream.pos(), QStringLiteral("the stream ends inside the cells"));
}

namespace {
// One line "<key>value</key>" of a custom-data block; false for other lines. end is set by the
// line whose first tag is "/custdata".
bool ParseCustDataLine(const QString &line, QString &key, QString &value, bool &end) {
  // For "<Unit>a&lt;b</Unit>" the raw key is "Unit" and the rest is "a&lt;b</Unit>". The next "<"
  // is at index 6, so the value decodes to "a<b" and the key is returned as "unit". The tags are
  // compared before decoding, since both carry the escaped key.
  const qsizetype open = line.indexOf(u'<'), close = line.indexOf(u'>');
  if (open < 0 || close < open) return false;
  const QString rawKey = line.mid(open + 1, close - open - 1);
  // Assigned before the return, because the loop in ReadCustData ends on this flag and not on the
  // result.
  end = AsciiLowerCase(rawKey) == u"/custdata";
  if (end) return false;
  const QString rest = line.mid(close + 1);
  const qsizetype open2 = rest.indexOf(u'<'), close2 = rest.indexOf(u'>');
  if (open2 < 0 || close2 < open2) return false;
  if (AsciiLowerCase(QStringView(rest).mid(open2 + 1, close2 - open2 - 1)) !=
      u'/' + AsciiLowerCase(rawKey))
    return false;
  key = AsciiLowerCase(DecodeHTMLEntities(rawKey));
  value = DecodeHTMLEntities(rest.left(open2));
  return true;
}
}  // namespace

// The block "<CUSTDATA>", one line "<key>value</key>" per key (keys and values escaped),
// "</CUSTDATA>".
void WriteCustData(TTextWriter &out, const TStr2DArray &CustData) {
  out.WriteLn(QStringLiteral("<CUSTDATA>"));
  // CustData must have two entries here. A key without a matching value is written with an empty
  // one.
  for (size_t i = 0; i < CustData[0].size(); ++i) {
    const QString key = EncodeForOneLine(CustData[0][i]);
    const QString value = i < CustData[1].size() ? EncodeForOneLine(CustData[1][i]) : QString();
    out.WriteLn(u'<' + key + u'>' + value + QStringLiteral("</") + key + u'>');
  }
  out.WriteLn(QStringLiteral("</CUSTDATA>"));
}

// The pairs of the block behind the rows (two entries, keys and values), empty without a block.
TStr2DArray ReadCustData(TTextFile &F) {
  bool found = false;
  // Everything from the current position up to the opening tag is skipped, so the rows must have
  // been read before.
  while (!found && !F.Eof())
    found = AsciiLowerCase(F.ReadLine()).contains(QStringLiteral("<custdata>"));
  if (!found) return {};
  // A block without pairs gives two empty lists, unlike the empty array returned when there is no
  // block. If the closing tag is missing, the pairs found up to the end of the file are kept.
  TStr2DArray pairs(2);
  bool end = false;
  while (!end && !F.Eof()) {
    QString key, value;
    if (ParseCustDataLine(F.ReadLine(), key, value, end)) {
      pairs[0].push_back(key);
      pairs[1].push_back(value);
    }
  }
  return pairs;
}
