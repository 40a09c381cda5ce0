// Format and FormatFloat: number texts built with std::to_chars, independent of the C locale.
#include "platform/pascal/psformat.h"

#include "platform/pascal/pscall.h"
#include "platform/pascal/psruntime.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

[[noreturn]] void Bad(const QString &fmt) {
  throw EPsScriptError("EConvertError",
                       QString("Format '%1' invalid or incompatible with argument").arg(fmt));
}

std::string Fixed(double x, int prec) {
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, prec);
  if (r.ec != std::errc()) return "INF";
  return std::string(buf, r.ptr);
}

// "d.dddE+ddd" with prec significant digits, the exponent with at least three digits.
std::string Scientific(double x, int prec) {
  char buf[64];
  auto r =
      std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, std::max(prec - 1, 0));
  std::string s(buf, r.ptr);
  size_t e = s.find('e');
  if (e == std::string::npos) return s;
  std::string mant = s.substr(0, e), ex = s.substr(e + 1);
  char sign = ex[0] == '-' ? '-' : '+';
  if (ex[0] == '-' || ex[0] == '+') ex.erase(0, 1);
  while (ex.size() < 3) ex = "0" + ex;
  return mant + "E" + sign + ex;
}

std::string Grouped(const std::string &fixed) {
  size_t start = fixed[0] == '-' ? 1 : 0;
  size_t dot = fixed.find('.');
  if (dot == std::string::npos) dot = fixed.size();
  std::string intPart = fixed.substr(start, dot - start), out;
  for (size_t i = 0; i < intPart.size(); ++i) {
    if (i > 0 && (intPart.size() - i) % 3 == 0) out += ',';
    out += intPart[i];
  }
  return fixed.substr(0, start) + out + fixed.substr(dot);
}

double NumArg(const TPsValue &v, const QString &fmt) {
  if (v.K == vkReal) return v.R;
  if (v.K == vkInt) return double(v.I);
  Bad(fmt);
}

}  // namespace

QString PsFormat(const QString &fmt, const std::vector<TPsValue> &args) {
  QString out;
  size_t next = 0;
  for (int i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') {
      out += fmt[i];
      continue;
    }
    if (++i >= fmt.size()) Bad(fmt);
    if (fmt[i] == '%') {
      out += '%';
      continue;
    }
    auto number = [&](int &value) {
      if (fmt[i] == '*') {
        if (next >= args.size() || args[next].K != vkInt) Bad(fmt);
        value = int(args[next++].I);
        ++i;
        return true;
      }
      bool any = false;
      value = 0;
      while (i < fmt.size() && fmt[i].isDigit()) {
        value = value * 10 + fmt[i].digitValue();
        ++i;
        any = true;
      }
      return any;
    };
    int width = -1, prec = -1, n = 0;
    bool left = false;
    int save = i;
    if (number(n) && i < fmt.size() && fmt[i] == ':') {
      next = size_t(n);
      ++i;
    } else {
      i = save;
    }
    if (i < fmt.size() && fmt[i] == '-') {
      left = true;
      ++i;
    }
    if (!number(width)) width = -1;
    if (i < fmt.size() && fmt[i] == '.') {
      ++i;
      if (!number(prec)) prec = 0;
    }
    if (i >= fmt.size() || next >= args.size()) Bad(fmt);
    const TPsValue &a = args[next++];
    QChar type = fmt[i].toLower();
    std::string s;
    if (type == 'd' || type == 'u' || type == 'x') {
      if (a.K != vkInt) Bad(fmt);
      int64_t v = a.I;
      if (type == 'x') {
        s = QString::number(quint64(v), 16).toUpper().toStdString();
      } else {
        s = std::to_string(type == 'u' ? int64_t(uint32_t(v)) : v);
      }
      bool neg = !s.empty() && s[0] == '-';
      std::string digits = neg ? s.substr(1) : s;
      while (prec > 0 && int(digits.size()) < prec) digits = "0" + digits;
      s = (neg ? "-" : "") + digits;
    } else if (type == 'f' || type == 'n' || type == 'm') {
      s = Fixed(NumArg(a, fmt), prec < 0 ? 2 : prec);
      if (type != 'f') s = Grouped(s);
    } else if (type == 'e') {
      s = Scientific(NumArg(a, fmt), prec < 0 ? 15 : prec);
    } else if (type == 'g') {
      double x = NumArg(a, fmt);
      int p = prec < 0 || prec > 15 ? 15 : std::max(prec, 1);
      char buf[64];
      auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::general, p);
      s = std::string(buf, r.ptr);
      size_t e = s.find('e');
      if (e != std::string::npos) {
        std::string ex = s.substr(e + 1);
        char sign = ex[0] == '-' ? '-' : '+';
        if (ex[0] == '-' || ex[0] == '+') ex.erase(0, 1);
        while (ex.size() > 1 && ex[0] == '0') ex.erase(0, 1);
        s = s.substr(0, e) + "E" + sign + ex;
      }
    } else if (type == 's') {
      QString t;
      if (a.K == vkString || a.K == vkChar || a.K == vkBool) {
        t = PsValueToText(a);
      } else {
        Bad(fmt);
      }
      if (prec >= 0) t = t.left(prec);
      s = t.toStdString();
    } else if (type == 'p') {
      s = QString::number(quint64(a.I), 16).toUpper().rightJustified(8, '0').toStdString();
    } else {
      Bad(fmt);
    }
    QString piece = QString::fromStdString(s);
    if (width > piece.size())
      piece = left ? piece.leftJustified(width) : piece.rightJustified(width);
    out += piece;
  }
  return out;
}

QString PsFormatFloat(const QString &fmt, double x) {
  int dot = int(fmt.indexOf('.'));
  QString intPat = dot < 0 ? fmt : fmt.left(dot), fracPat = dot < 0 ? QString() : fmt.mid(dot + 1);
  int maxDec = int(fracPat.count('0') + fracPat.count('#'));
  int minDec = int(fracPat.count('0'));
  int minInt = int(intPat.count('0'));
  std::string s = Fixed(x, maxDec);
  bool neg = s[0] == '-';
  if (neg) s.erase(0, 1);
  size_t p = s.find('.');
  std::string ip = p == std::string::npos ? s : s.substr(0, p);
  std::string fp = p == std::string::npos ? "" : s.substr(p + 1);
  while (int(fp.size()) > minDec && !fp.empty() && fp.back() == '0') fp.pop_back();
  while (ip.size() > 1 && ip[0] == '0' && int(ip.size()) > minInt) ip.erase(0, 1);
  if (minInt == 0 && ip == "0" && !fp.empty()) ip.clear();
  while (int(ip.size()) < minInt) ip = "0" + ip;
  std::string res = ip;
  if (intPat.contains(',')) res = Grouped(ip);
  if (!fp.empty()) res += "." + fp;
  bool zero = res.find_first_not_of("0.,") == std::string::npos;
  if (neg && !zero) res = "-" + res;
  return QString::fromStdString(res.empty() ? "0" : res);
}
