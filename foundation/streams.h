// Text and binary values on any QIODevice: lines with selectable line ends, little-endian
// binary numbers, numbers as text, a text search, and the mixed text/binary file stream.
// Text is 8-bit Windows-1252, one byte per character.
#pragma once

#include "foundation/scanning.h"

#include <QFile>
#include <QString>

#include <cstdint>

class QIODevice;

// Each writer answers whether every byte was written.
bool WriteStrToStream(QIODevice &stream, const QString &text);
bool WriteLnToStream(QIODevice &stream, const QString &text);  // text + CR LF
bool WriteExtendedToStream(QIODevice &stream, double value);   // 8 bytes: the 64-bit build's real
bool WriteIntToStream(QIODevice &stream, int32_t value);

// The next line, every byte kept, up to two trailing CR/LF removed; EndOfStream is set when the
// stream ended before an end of line. Modes as EndsLine (tokenizers.h).
QString ReadLineFromStream(QIODevice &stream, bool &EndOfStream, int EOLMode);

// Binary reads: on short data the error flag is set, the bytes read stay consumed and the missing
// bytes count as zero.
double ReadExtendedFromStream(QIODevice &stream, bool &error);
int32_t ReadIntFromStream(QIODevice &stream, bool &error);

// A decimal integer after blanks, CR and LF; the byte behind the digits is consumed.
// 0 at the end of the stream; throws EIntOverflow beyond the 32-bit range.
int ReadDecimalFromStream(QIODevice &stream);

// Everything from the current position to the end.
QString ReadStreamToString(QIODevice &stream);

// The data up to and including the first occurrence of text (compared without case); status 0
// and the position right behind it when found, status -1 when not (then the data read so far).
QString FindTextInStream(QIODevice &stream, const QString &text, int &status);

// Open modes of TMixedFStream; the share bits are accepted and have no effect here.
inline constexpr uint16_t fmCreate = 0xFF00;
inline constexpr uint16_t fmOpenRead = 0x0000;
inline constexpr uint16_t fmOpenWrite = 0x0001;
inline constexpr uint16_t fmOpenReadWrite = 0x0002;
inline constexpr uint16_t fmShareExclusive = 0x0010;
inline constexpr uint16_t fmShareDenyWrite = 0x0020;
inline constexpr uint16_t fmShareDenyNone = 0x0040;

// A file stream that mixes text lines, numbers as text and binary values.
class TMixedFStream : public QFile {
 public:
  // Throws EQKTFileSysError when the file cannot be opened or created.
  TMixedFStream(const QString &AFileName, uint16_t Mode, QObject *owner = nullptr);

  bool Eos() const { return pos() >= size(); }
  bool Write(const QString &AString);
  bool WriteLn(const QString &AString);
  bool WriteDouble(double aNum);
  bool WriteInteger(int32_t aNum);
  bool WriteByte(uint8_t aNum);
  // Keeps characters from 32 up and the TAB; the end-of-line character is consumed.
  QString ReadLn(int EOLMode);
  double ReadExtended(bool &error);
  double ReadDouble(bool &error);
  uint8_t ReadByte(bool &error);
  int32_t ReadInteger(bool &error);
  int ReadDecimal();
  double ReadFPNum(bool AllowExp, int DecPChar);
};
