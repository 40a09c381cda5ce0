// Windows-1252 conversion through one fixed table: no locale, no dependence on ICU.
#include "foundation/codepage1252.h"

#include <array>

namespace {

// Characters of the bytes 0x80 to 0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar Win1252ToChar(uint8_t b) {
  if (b >= 0x80 && b <= 0x9F) return QChar(HighControls[b - 0x80]);
  return QChar(char16_t(b));
}

uint8_t CharToWin1252(QChar c) {
  const char16_t u = c.unicode();
  if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return uint8_t(u);
  for (size_t i = 0; i < HighControls.size(); ++i)
    if (HighControls[i] == u) return uint8_t(0x80 + i);
  return '?';
}

QString DecodeWin1252(QByteArrayView bytes) {
  QString s(bytes.size(), Qt::Uninitialized);
  QChar *out = s.data();
  for (qsizetype i = 0; i < bytes.size(); ++i) out[i] = Win1252ToChar(uint8_t(bytes[i]));
  return s;
}

QByteArray EncodeWin1252(QStringView text) {
  QByteArray b(text.size(), Qt::Uninitialized);
  char *out = b.data();
  for (qsizetype i = 0; i < text.size(); ++i) out[i] = char(CharToWin1252(text[i]));
  return b;
}
