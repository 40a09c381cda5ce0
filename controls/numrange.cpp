// The range notes of the number fields.
#include "controls/numrange.h"

#include "controls/translator.h"
#include "foundation/formatting.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

#include <cmath>

namespace {

// Fixed decimals for moderate limits; four significant digits with an exponent for huge ones
// (the open ranges of 1e300) and for fields of no fixed decimals, trailing zeros dropped.
QString LimitText(double Value, int Decimals) {
  if (Decimals >= 0 && std::abs(Value) < 1e9) return strff(Value, 1, Decimals);
  if (std::abs(Value) >= 1e9) return FormatFloatFitWhole(Value, 10, 4).trimmed();
  QString s = strff(Value, 1, 6);
  while (s.endsWith(u'0')) s.chop(1);
  if (s.endsWith(u'.')) s.chop(1);
  return s;
}

}  // namespace

QString NumberRangeText(double Low, double High, int Decimals) {
  return Translator->Translate(QStringLiteral("MSG_NUMBER_FIELD_RANGE"),
                               {LimitText(InsideWhenWritten(Low, Low, High, Decimals), Decimals),
                                LimitText(InsideWhenWritten(High, Low, High, Decimals), Decimals)});
}

void TellNumberRange(QWidget *Field, double Low, double High, int Decimals) {
  QToolTip::showText(Field->mapToGlobal(QPoint(0, Field->height())),
                     NumberRangeText(Low, High, Decimals), Field);
}

bool ShowRangeHint(QWidget *Field, const QHelpEvent &Event, double Low, double High, int Decimals) {
  if (!Field->toolTip().isEmpty()) return false;
  QToolTip::showText(Event.globalPos(), NumberRangeText(Low, High, Decimals), Field);
  return true;
}
