// The value text of the numeric label: fifteen display types (fixed, general, exponential,
// radix, integer, date, state, degrees and engineering notation) and their post-processing.
// Pure logic; the label measures the text against its box.
#pragma once

#include <QString>

enum TDisplay : int {
  dtFloat = 0,
  dtFixP = 1,
  dtExp = 2,
  dtHex = 3,
  dtZeroInt = 4,
  dtInt = 5,
  dtDateTime = 6,
  dtState = 7,
  dtBin = 8,
  dtOct = 9,
  dtDeg = 10,
  dtDegMin = 11,
  dtDegMinSec = 12,
  dtEEng = 13,
  dtEEngNoDP = 14
};

struct TNumLabFormat {
  TDisplay DisplayType = dtFixP;
  int Precision = 2;
  bool Comma = false;
  bool ForcePlusSign = false;
  QString StateText = QStringLiteral("undefined");
  QString DTFormat = QStringLiteral("mmm-dd, yyyy");
  QString OverflowIndicator = QStringLiteral("*********");
};

// The text of Value by the format, with the separator and plus-sign processing applied; numbers
// outside the 32-bit range of the radix and zero-padded types give the overflow indicator.
QString NumLabValueText(double Value, const TNumLabFormat &Format);
