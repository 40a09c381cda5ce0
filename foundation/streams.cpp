// Stream helpers and TMixedFStream; line and number readers take one byte at a time.
#include "foundation/streams.h"

#include "foundation/codepage1252.h"
#include "foundation/errors.h"
#include "foundation/intoverflow.h"
#include "foundation/stringutils.h"
#include "foundation/tokenizers.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

// Moves text, binary numbers and decimal text between a QIODevice and Qt values. Numbers of
// several bytes go through two templates that fix the byte order to little-endian; text is encoded
// to or decoded from Windows-1252. TMixedFStream opens a file by a mode word and passes itself as
// the device to the same helpers, so mixed text and binary calls share one file position.
constexpr qsizetype WriteBlock = 4096;
constexpr qint64 ReadChunk = 65536;

bool WriteBytes(QIODevice &stream, const char *data, qint64 n) {
  return stream.write(data, n) == n;
}

template <class T>
bool WriteBinary(QIODevice &stream, T value) {
  char buf[sizeof(T)];
  qToLittleEndian(value, buf);
  return WriteBytes(stream, buf, sizeof(T));
}

template <class T>
T ReadBinary(QIODevice &stream, bool &error) {
  // The zeroed buffer keeps a short read defined: an int32_t with only the bytes 01 02 left reads
  // as 513 and sets error.
  char buf[sizeof(T)] = {};
  error = stream.read(buf, sizeof(T)) != qint64(sizeof(T));
  return qFromLittleEndian<T>(buf);
}

// As the file streams of the original platform: only fmCreate creates or truncates a file; the
// open modes need an existing file and write over it in place.
QIODevice::OpenMode OpenModeOf(uint16_t mode) {
  // fmCreate is tested first, since its two low bits are 0 and would pass for fmOpenRead below.
  if ((mode & fmCreate) == fmCreate) return QIODevice::ReadWrite | QIODevice::Truncate;
  if ((mode & 0x3) == fmOpenRead) return QIODevice::ReadOnly;
  // Reading is asked for even in the write modes, because QFile truncates a file opened with
  // WriteOnly alone.
  const QIODevice::OpenMode existing = QIODevice::ExistingOnly | QIODevice::ReadOnly;
  return existing | QIODevice::WriteOnly;
}

}  // namespace

bool WriteStrToStream(QIODevice &stream, const QString &text) {
  bool ok = true;
  // 10000 characters go out as 4096, 4096 and 1808; a failed block ends the loop with the earlier
  // blocks already written.
  for (qsizetype at = 0; at < text.size() && ok; at += WriteBlock) {
    const QByteArray block = EncodeWin1252(QStringView(text).mid(at, WriteBlock));
    ok = WriteBytes(stream, block.constData(), block.size());
  }
  return ok;
}

bool WriteLnToStream(QIODevice &stream, const QString &text) {
  return WriteStrToStream(stream, text) && WriteBytes(stream, "\r\n", 2);
}

bool WriteExtendedToStream(QIODevice &stream, double value) {
  return WriteBinary(stream, value);
}

bool WriteIntToStream(QIODevice &stream, int32_t value) {
  return WriteBinary(stream, value);
}

QString ReadLineFromStream(QIODevice &stream, bool &EndOfStream, int EOLMode) {
  EndOfStream = false;
  QByteArray line;
  // prev starts at 0 in each call, so a line end is judged only from bytes of this line. The casts
  // through uint8_t below keep bytes from 0x80 up from being sign-extended.
  char b = 0, prev = 0;
  while (true) {
    if (!stream.getChar(&b)) {
      // The unfinished last line is returned as it stands, with no CR or LF cut off.
      EndOfStream = true;
      break;
    }
    line += b;
    if (EndsLine(EOLMode, QChar(char16_t(uint8_t(prev))), QChar(char16_t(uint8_t(b))))) {
      for (int k = 0; k < 2 && (line.endsWith('\r') || line.endsWith('\n')); ++k) line.chop(1);
      break;
    }
    prev = b;
  }
  return DecodeWin1252(line);
}

double ReadExtendedFromStream(QIODevice &stream, bool &error) {
  return ReadBinary<double>(stream, error);
}

int32_t ReadIntFromStream(QIODevice &stream, bool &error) {
  return ReadBinary<int32_t>(stream, error);
}

int ReadDecimalFromStream(QIODevice &stream) {
  char b = 0;
  bool got;
  do got = stream.getChar(&b);
  while (got && (b == ' ' || b == '\r' || b == '\n'));
  if (!got) return 0;
  const bool negative = b == '-';
  if (b == '-' || b == '+') got = stream.getChar(&b);
  int64_t value = 0;
  for (; got && b >= '0' && b <= '9'; got = stream.getChar(&b)) {
    value = value * 10 + (b - '0');
    // Checked after each digit, so value is at most 2147483647 before the next one and the product
    // stays far inside int64_t.
    if (value > std::numeric_limits<int32_t>::max()) throw EIntOverflow();
  }
  return int(negative ? -value : value);
}

QString ReadStreamToString(QIODevice &stream) {
  QByteArray all;
  // A short chunk marks the end, so data of exactly 65536 bytes take a second, empty read.
  for (QByteArray chunk = stream.read(ReadChunk);; chunk = stream.read(ReadChunk)) {
    all += chunk;
    if (chunk.size() < ReadChunk) break;
  }
  return DecodeWin1252(all);
}

// Each chunk is searched only where an occurrence can end inside it, so the cost stays linear.
QString FindTextInStream(QIODevice &stream, const QString &text, int &status) {
  status = -1;
  const qint64 start = stream.pos();
  const QString wanted = AsciiLowerCase(text);
  QString data, folded;
  while (true) {
    const QByteArray chunk = stream.read(ReadChunk);
    const QString decoded = DecodeWin1252(chunk);
    // With 65536 characters searched and 5 wanted, the search resumes at 65532: a match starting
    // earlier would have ended in the old data and been found already.
    const qsizetype from = std::max<qsizetype>(0, folded.size() - wanted.size() + 1);
    data += decoded;
    folded += AsciiLowerCase(decoded);
    const qsizetype at = folded.indexOf(wanted, from);
    if (at >= 0) {
      status = 0;
      // The last chunk usually reaches past the match, so the position is set back; characters
      // count as bytes here because each byte decodes to one character.
      stream.seek(start + at + wanted.size());
      return data.left(at + wanted.size());
    }
    if (chunk.size() < ReadChunk) return data;
  }
}

TMixedFStream::TMixedFStream(const QString &AFileName, uint16_t Mode, QObject *owner)
    : QFile(AFileName, owner) {
  if (!open(OpenModeOf(Mode)))
    throw EQKTFileSysError(
        QStringLiteral("Cannot open file \"%1\": %2").arg(AFileName, errorString()));
}

bool TMixedFStream::Write(const QString &AString) {
  return WriteStrToStream(*this, AString);
}
bool TMixedFStream::WriteLn(const QString &AString) {
  return WriteLnToStream(*this, AString);
}
bool TMixedFStream::WriteDouble(double aNum) {
  return WriteBinary(*this, aNum);
}
bool TMixedFStream::WriteInteger(int32_t aNum) {
  return WriteBinary(*this, aNum);
}
bool TMixedFStream::WriteByte(uint8_t aNum) {
  return putChar(char(aNum));
}

QString TMixedFStream::ReadLn(int EOLMode) {
  QString line;
  QChar prev;
  char b = 0;
  while (getChar(&b)) {
    const QChar c = Win1252ToChar(uint8_t(b));
    if (EndsLine(EOLMode, prev, c)) break;
    if (c.unicode() >= 32 || c == u'\t') line += c;
    // Dropped control characters are remembered too, so a line end of two characters is still
    // recognised.
    prev = c;
  }
  return line;
}

double TMixedFStream::ReadExtended(bool &error) {
  return ReadExtendedFromStream(*this, error);
}
double TMixedFStream::ReadDouble(bool &error) {
  return ReadBinary<double>(*this, error);
}
uint8_t TMixedFStream::ReadByte(bool &error) {
  return ReadBinary<uint8_t>(*this, error);
}
int32_t TMixedFStream::ReadInteger(bool &error) {
  return ReadIntFromStream(*this, error);
}
int TMixedFStream::ReadDecimal() {
  return ReadDecimalFromStream(*this);
}
double TMixedFStream::ReadFPNum(bool AllowExp, int DecPChar) {
  return ReadFPNumFromStream(*this, AllowExp, DecPChar);
}
