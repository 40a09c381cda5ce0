// Class colour tiles, interpolation and ".clcol" files.
#include "dataedit/classcolors.h"

#include "foundation/colors.h"
#include "foundation/intoverflow.h"
#include "foundation/safesave.h"
#include "foundation/scanning.h"

#include <QFile>
#include <QIODevice>
#include <QList>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace {

// Converts a grid point to a class number, blends colours between classes, and moves the 128-entry
// colour table to and from text. Loading passes the whole file to ReadClassColorText, which takes
// two integers per line through ReadInteger and fills a copy that replaces the caller's table only
// after the last line. Saving builds the full text in memory before SaveThroughTemporary is given
// anything to write.
constexpr int Columns = 16, Rows = 8;

int RoundedIn(double v, int hi) {
  if (std::isnan(v)) return 0;
  return int(std::nearbyint(std::clamp(v, 0.0, double(hi))));
}

bool IsDigitAt(const QString &line, int pos) {
  return pos <= line.size() && line[pos - 1].isDigit();
}

// A signed decimal integer, or after "$" an unsigned hexadecimal one, following blanks at pos
// (1-based); nothing when there is none.
std::optional<int64_t> ReadInteger(const QString &line, int &pos) {
  while (pos <= line.size() && (line[pos - 1] == u' ' || line[pos - 1] == u'\t')) ++pos;
  if (pos > line.size()) return std::nullopt;
  if (line[pos - 1] == u'$') {
    QString digits = line.mid(pos);
    if (digits.isEmpty() || !std::isxdigit(digits[0].toLatin1())) return std::nullopt;
    int sub = 1;
    const uint32_t v = uint32_t(ScanHexAt(digits, sub));
    // sub counts from 1, so adding it also steps over the "$": with "$FF" at pos 3, sub ends at 3
    // and pos becomes 6.
    pos += sub;
    return int64_t(v);
  }
  const bool signed_ = line[pos - 1] == u'-' || line[pos - 1] == u'+';
  // A sign must be followed directly by a digit, so "- 5" is no integer.
  if (!IsDigitAt(line, pos + (signed_ ? 1 : 0))) return std::nullopt;
  try {
    return ScanIntAt(line, pos);
  } catch (const EIntOverflow &) {
    return std::nullopt;
  }
}

}  // namespace

int ClassTileAt(double x, double y) {
  // The point (3.4, 1.6) gives 3 + 16 * 2 = 35; a point outside the grid counts for the nearest
  // edge tile.
  return RoundedIn(x, Columns - 1) + Columns * RoundedIn(y, Rows - 1);
}

bool InterpolateClassColors(TClassColorTable &Colors, int p1, int p2, int p3, TColor c1, TColor c2,
                            TColor c3) {
  // The strict order also keeps both divisors below above zero, and with it the two outer limits
  // cover p2.
  if (!(p1 < p2 && p2 < p3) || p1 < 0 || p3 > 127) return false;
  for (int i = p1; i <= p2; ++i) Colors[i] = InterpolateColor(c1, c2, double(i - p1) / (p2 - p1));
  for (int i = p2; i <= p3; ++i) Colors[i] = InterpolateColor(c2, c3, double(i - p2) / (p3 - p2));
  return true;
}

QByteArray ClassColorFileText(const TClassColorTable &Colors) {
  QByteArray text;
  for (int i = 0; i < int(Colors.size()); ++i)
    text += QByteArray::number(i) + " $" + ColorToHexStr(Colors[i]).toLatin1() + "\r\n";
  return text;
}

bool ReadClassColorText(const QByteArray &Text, TClassColorTable &Colors, int &BadLine, int &Read) {
  // Starting from the present colours lets classes that the text does not name keep theirs.
  TClassColorTable read = Colors;
  Read = 0;
  BadLine = 0;
  const QList<QByteArray> lines = Text.split('\n');
  for (int n = 0; n < lines.size(); ++n) {
    // Trimming removes the CR left by the split at LF. Blank lines are skipped but still counted
    // by n, so BadLine matches the line in the file.
    const QString line = QString::fromLatin1(lines[n].trimmed());
    if (line.isEmpty()) continue;
    int pos = 1;
    const std::optional<int64_t> cls = ReadInteger(line, pos);
    const std::optional<int64_t> color = cls ? ReadInteger(line, pos) : std::nullopt;
    if (!color) {
      BadLine = n + 1;
      return false;
    }
    if (*cls < 0 || *cls > 127) continue;
    // When a class occurs twice the later line wins, though Read counts both.
    read[size_t(*cls)] = TColor(uint32_t(*color));
    ++Read;
  }
  Colors = read;
  return true;
}

int LoadClassColorFile(const QString &FName, TClassColorTable &Colors, int &BadLine) {
  QFile f(FName);
  BadLine = 0;
  // A colour file has 128 short lines; anything far larger is no colour file.
  if (!f.open(QIODevice::ReadOnly) || f.size() > (1 << 20)) return -1;
  int read = 0;
  // The count is dropped here, so a file without any class line, even an empty one, returns 0 and
  // leaves Colors as they were.
  return ReadClassColorText(f.readAll(), Colors, BadLine, read) ? 0 : -2;
}

bool SaveClassColorFile(const QString &FName, const TClassColorTable &Colors) {
  const QByteArray text = ClassColorFileText(Colors);
  return SaveThroughTemporary(FName,
                              [&](QIODevice &out) { return out.write(text) == text.size(); });
}
