/*
 * Builds normal numbers and words from the program-wide generator, so results depend on its seed
 * and on the order of calls. The cached normal value is the only state that changes here.
 */
#include "foundation/randomdraws.h"

#include "foundation/random.h"

#include <algorithm>
#include <cmath>

namespace {
bool gHasCachedGauss = false;
double gCachedGauss = 0;

const QString kVowels = QStringLiteral("aeiouy");
const QString kConsonants = QStringLiteral("bcdfghjklmnpqrstvwxz");

QChar RandomCharOf(const QString &chars) {
  return chars[Random(static_cast<int>(chars.size()))];
}
}  // namespace

double RandomGauss() {
  if (gHasCachedGauss) {
    gHasCachedGauss = false;
    return gCachedGauss;
  }
  double u1, u2, s;
  // s = 0 would give 0 * infinity; it is drawn again like s >= 1.
  do {
    u1 = 2 * Random() - 1;
    u2 = 2 * Random() - 1;
    s = u1 * u1 + u2 * u2;
  } while (s >= 1 || s == 0);
  const double factor = std::sqrt(-2 * std::log(s) / s);
  gCachedGauss = u1 * factor;
  gHasCachedGauss = true;
  return u2 * factor;
}

void ClearRandomGaussCache() {
  gHasCachedGauss = false;
}

QString RandomPronounceableWord(int Len) {
  Len = std::clamp(Len, 4, 14);
  QString word;
  if (Len % 2 == 1) word += RandomCharOf(kVowels);
  // The digits take the place of the last pair: Len = 7 gives a vowel, two pairs and two digits.
  for (int i = 0; i < Len / 2 - 1; ++i) {
    word += RandomCharOf(kConsonants);
    word += RandomCharOf(kVowels);
  }
  const int r = Random(100);
  // Keeps a leading zero: r = 7 gives "07".
  const QString digits = QString(QChar(u'0' + r / 10)) + QChar(u'0' + r % 10);
  word.insert(std::min<qsizetype>(6, word.size()), digits);
  return word;
}
