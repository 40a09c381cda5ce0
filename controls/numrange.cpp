// The range notes of the number fields.
#include "controls/numrange.h"

#include "controls/numio.h"
#include "controls/numio2.h"
#include "controls/translator.h"
#include "foundation/formatting.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

QString NumberRangeText(double Low, double High) {
  return Translator->Translate(QStringLiteral("MSG_NUMBER_FIELD_RANGE"),
                               {FormatFloatSig(Low, 6), FormatFloatSig(High, 6)});
}

void TellNumberRange(QWidget *Field, double Low, double High) {
  QToolTip::showText(Field->mapToGlobal(QPoint(0, Field->height())), NumberRangeText(Low, High),
                     Field);
}

bool ShowRangeHint(QWidget *Field, const QHelpEvent &Event, double Low, double High) {
  if (!Field->toolTip().isEmpty()) return false;
  QToolTip::showText(Event.globalPos(), NumberRangeText(Low, High), Field);
  return true;
}

void CommitNumberFields(QWidget *Window) {
  for (TNumIO2 *field : Window->findChildren<TNumIO2 *>()) field->Commit();
  for (TNumIO *field : Window->findChildren<TNumIO *>()) field->Commit();
}
