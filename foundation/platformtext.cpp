// General float text through std::to_chars; the date/time formatter walks the format once.
#include "foundation/platformtext.h"

#include "foundation/datenames.h"
#include "foundation/stringutils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Turns doubles into text, text into numbers, and day counts into QDateTime and back. Both float
// writers share one routine that rebuilds plain or E notation from the scientific digits of
// std::to_chars. The readers trim their input and set the result only on success. The date
// formatter converts its value once, then consumes the format from left to right, remembering only
// whether the last field was an hour.
constexpr int GeneralDigits = 15;

const QDateTime &DayZero() {
  static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);
  return zero;
}

QString TwoDigits(int v, int count) {
  return count >= 2 ? QString::asprintf("%02d", v) : QString::number(v);
}

// Counts the run of letter c at i (case-insensitive) and moves i behind it.
int RunLength(const QString &f, qsizetype &i) {
  const QChar c = AsciiLowerChar(f[i]);
  int n = 0;
  while (i < f.size() && AsciiLowerChar(f[i]) == c) ++i, ++n;
  return n;
}

}  // namespace

namespace {

// The general text of x from its scientific digits: Precision digits after the first, or the
// fewest that read back when Precision is negative.
QString GeneralText(double x, int Precision) {
  if (std::isnan(x)) return QStringLiteral("NAN");
  if (std::isinf(x)) return x > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Negative zero compares equal too, so it loses its sign here.
  if (x == 0) return QStringLiteral("0");
  char buf[64];
  const auto res = Precision < 0 ? std::to_chars(buf, buf + sizeof buf, std::fabs(x),
                                                 std::chars_format::scientific)
                                 : std::to_chars(buf, buf + sizeof buf, std::fabs(x),
                                                 std::chars_format::scientific, Precision);
  const QLatin1StringView sci(buf, res.ptr - buf);
  const qsizetype e = sci.indexOf(u'e');
  const int exponent = QStringView(QString(sci.mid(e + 1))).toInt();
  QString digits = QString(sci.left(e)).remove(u'.');
  while (digits.size() > 1 && digits.endsWith(u'0')) digits.chop(1);
  QString out = x < 0 ? QStringLiteral("-") : QString();
  // Plain notation covers exponents -5 to 14: 0.00001 stays as it is, 0.000001 becomes 1E-6 and
  // 1e15 becomes 1E15.
  if (exponent < -5 || exponent >= GeneralDigits) {
    out += digits.left(1);
    if (digits.size() > 1) out += u'.' + digits.mid(1);
    return out + u'E' + QString::number(exponent);
  }
  // For 0.0025 the digits are "25" and the exponent is -3, so two zeros go between the point and
  // the digits.
  if (exponent < 0) return out + QStringLiteral("0.") + QString(-exponent - 1, u'0') + digits;
  const int whole = exponent + 1;
  // Puts back zeros the trimming took from the whole part: 1500 arrives as "15" with exponent 3
  // and needs four digits.
  if (digits.size() < whole) digits += QString(whole - digits.size(), u'0');
  out += digits.left(whole);
  if (digits.size() > whole) out += u'.' + digits.mid(whole);
  return out;
}

}  // namespace

QString FloatToStrGeneral(double x) {
  // The precision counts digits after the first, hence one less for 15 significant ones; 0.1 + 0.2
  // gives 0.3 here but 0.30000000000000004 from ShortestFloatText.
  return GeneralText(x, GeneralDigits - 1);
}

QString ShortestFloatText(double x) {
  return GeneralText(x, -1);
}

bool TextToFloat(const QString &text, double &value) {
  const QString t = text.trimmed();
  if (!std::any_of(t.begin(), t.end(), IsDigitChar)) return false;
  int idx = 1;
  const double v = ScanNumberAt(t, true, dsDot, idx);
  // The index is 1-based, so the scan must end just behind the last character; a text ending in a
  // bare "e" is refused as well.
  if (idx != t.size() + 1 || AsciiLowerChar(t.back()) == u'e') return false;
  value = v;
  return true;
}

bool TextToInt64(const QString &text, int64_t &value) {
  const QString t = text.trimmed();
  if (!IsValidInteger(t)) return false;
  bool ok = false;
  const qlonglong v = t.toLongLong(&ok, 10);
  if (ok) value = v;
  return ok;
}

QDateTime DateTimeToQDateTime(TDateTime value) {
  // Rounds to the nearest millisecond, as a day fraction is seldom exact in binary; 1.5 gives noon
  // on 31 December 1899.
  return DayZero().addMSecs(std::llround(value * 86400000.0));
}

TDateTime QDateTimeToDateTime(const QDateTime &value) {
  return double(DayZero().msecsTo(value)) / 86400000.0;
}

QString FormatDateTimeText(const QString &format, TDateTime value) {
  const QDateTime dt = DateTimeToQDateTime(value);
  const QDate d = dt.date();
  const QTime t = dt.time();
  // Looked up in the whole format beforehand, because the hour usually stands before the marker
  // that changes it.
  const bool twelve = format.contains(QStringLiteral("am/pm"), Qt::CaseInsensitive);
  QString out;
  bool afterHour = false;
  for (qsizetype i = 0; i < format.size();) {
    const QChar c = AsciiLowerChar(format[i]);
    if (c == u'\'' || c == u'"') {
      // Only the same kind of quote closes the literal; without one the rest of the format is
      // copied.
      const qsizetype close = format.indexOf(format[i], i + 1);
      out += format.mid(i + 1, (close < 0 ? format.size() : close) - i - 1);
      i = close < 0 ? format.size() : close + 1;
      continue;
    }
    if (format.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
      out += t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
      i += 5;
      continue;
    }
    if (!QStringLiteral("ymdhnsz").contains(c)) {
      // Leaves afterHour alone, so the colon in "hh:mm" does not part the minutes from their hour.
      out += format[i++];
      continue;
    }
    const int n = RunLength(format, i);
    switch (c.unicode()) {
      case u'y':
        out += n <= 2 ? QString::asprintf("%02d", d.year() % 100)
                      : QString::asprintf("%04d", d.year());
        break;
      case u'm':
        // One or two letters mean minutes directly after an hour field, otherwise the month:
        // "hh:mm" against "dd.mm".
        if (afterHour && n <= 2)
          out += TwoDigits(t.minute(), n);
        else if (n <= 2)
          out += TwoDigits(d.month(), n);
        else
          out += (n == 3 ? ShortMonthNamesTr : LongMonthNamesTr)[size_t(d.month() - 1)];
        break;
      case u'd':
        if (n <= 2)
          out += TwoDigits(d.day(), n);
        else
          out += (n == 3 ? ShortDayNamesTr : LongDayNamesTr)[size_t(d.dayOfWeek() % 7)];
        break;
      case u'h': {
        // Maps 0 to 12, 12 to 12 and 13 to 1.
        const int h = twelve ? (t.hour() + 11) % 12 + 1 : t.hour();
        out += TwoDigits(h, n);
        break;
      }
      case u'n':
        out += TwoDigits(t.minute(), n);
        break;
      case u's':
        out += TwoDigits(t.second(), n);
        break;
      case u'z':
        out += QString::asprintf(n >= 3 ? "%03d" : n == 2 ? "%02d" : "%d", t.msec());
        break;
    }
    afterHour = c == u'h';
  }
  return out;
}
