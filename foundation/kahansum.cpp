/*
 * Sums doubles, with Add taking the last step's rounding error FCps off the next number.
 */
#include "foundation/kahansum.h"

TKahanSum::TKahanSum(QObject *owner) : QObject(owner) {
  Reset();
}

void TKahanSum::Reset() {
  FCps = 0;
  FSum = 0;
}

void TKahanSum::Add(double ANumber) {
  const double y = ANumber - FCps;
  const double t = FSum + y;
  FCps = (t - FSum) - y;
  FSum = t;
}
