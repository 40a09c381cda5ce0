// The program-wide decimal separator.
#include "foundation/decimalseparator.h"

namespace {
// Keeps one program-wide character, a point at first, that changes only to a point or comma.
QChar FDecimalSeparator = u'.';
}

QChar DecimalSeparator() {
  return FDecimalSeparator;
}

void SetDecimalSeparator(QChar Value) {
  if (Value == u'.' || Value == u',') FDecimalSeparator = Value;
}
