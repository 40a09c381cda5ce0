// FloatToStr from the 15-digit scientific expansion of std::to_chars (locale-free, exact rounding).
#include "foundation/floattostr.h"

#include <charconv>
#include <cmath>
#include <string>

// Rounds to 15 significant digits, drops the trailing zeros, then uses the decimal exponent to
// place the point or to choose the E form.
QString FloatToStr(double value) {
  if (std::isnan(value)) return QStringLiteral("NAN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  // Also catches negative zero, which would otherwise come out as "-0".
  if (value == 0) return QStringLiteral("0");
  char buf[40];
  const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
  const std::string text(buf, res.ptr);
  const size_t e = text.find('e');
  const bool negative = text[0] == '-';
  std::string digits;
  for (size_t i = negative ? 1 : 0; i < e; ++i)
    if (text[i] != '.') digits += text[i];
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  // The exponent is taken after rounding, so 999999999999999.9 counts as 15 and gives "1E15".
  const int exp10 = std::stoi(text.substr(e + 1));
  std::string out = negative ? "-" : "";
  if (exp10 >= -5 && exp10 < 15) {
    if (exp10 < 0) {
      // 0.00015 has digits "15" and exponent -4: three zeros follow the point.
      out.append("0.").append(size_t(-exp10 - 1), '0').append(digits);
    } else {
      const size_t intLen = size_t(exp10) + 1;
      // Takes fewer digits when fewer exist: 1200 has "12" and intLen 4, so two zeros are added
      // below.
      out.append(digits, 0, intLen);
      if (digits.size() <= intLen)
        out.append(intLen - digits.size(), '0');
      else
        out.append(1, '.').append(digits, intLen);
    }
  } else {
    out.append(digits, 0, 1);
    if (digits.size() > 1) out.append(1, '.').append(digits, 1);
    out.append(1, 'E').append(std::to_string(exp10));
  }
  return QString::fromLatin1(out);
}
