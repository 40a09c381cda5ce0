/*
 * Turns "name|mask" lists into dialog filters by taking the parts in pairs: "A|*.a;*.b|B" yields
 * just "A (*.a *.b)".
 */
#include "foundation/filefilters.h"

QStringList DialogNameFilters(const QString &Filter) {
  const QStringList parts = Filter.split(u'|');
  QStringList names;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QString mask = parts[i + 1];
    names << parts[i] + QStringLiteral(" (") + mask.replace(u';', u' ') + u')';
  }
  return names;
}

QString DialogFilterText(const QString &Filter) {
  return DialogNameFilters(Filter).join(QStringLiteral(";;"));
}
