// Tick label texts of the axis scales.
#include "charts/scaleticks.h"

#include "foundation/formatting.h"

#include <cmath>
#include <utility>

QString FormatTickNumber(double v, int dec) {
  if (dec == -1) return strffKeepingDigits(v, 8, -2);
  return strff(v, 0, dec);
}

int AutoDecPlaces(int d, double hi, double lo) {
  if (d != -2 && d != -3) return d;
  const double r = std::abs(hi - lo);
  // an undefined range (NaN) has no decimals either
  if (!(r < 1000000 && r > 0.0001)) return -1;
  if (r >= 100) return 0;
  return 2 - int(std::nearbyint(std::log(r) / 2.5));
}

int AutoDecPlacesLog(int d, double hi, double lo) {
  if (lo > hi) std::swap(lo, hi);
  if (d != -2) return d;
  if (hi - lo >= 1000000 || hi - lo <= 0.0001) return -1;
  if (lo >= 1) return 0;
  // A lower end of 0 (or NaN) has no logarithm to count decimals from.
  if (!(std::abs(lo) > 0)) return -1;
  return 1 - int(std::nearbyint(std::log10(std::abs(lo))));
}

QString ApplyInscript(const QString &label, const QString &inscript) {
  if (label.isEmpty()) return label;
  const qsizetype amp = inscript.indexOf(QLatin1Char('&'));
  if (amp < 0) return inscript + label;
  return inscript.left(amp) + label + inscript.mid(amp + 1);
}

QString UserTickTextItem(const QString &text, int m) {
  if (text.isEmpty() || m < 1) return QString();
  const QStringList items = text.split(QLatin1Char('|'));
  if (m <= items.size()) return items[m - 1];
  return items.last();
}
