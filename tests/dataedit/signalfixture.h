// The reference numbers of a generator script (gen_signaltools.py by default) by key.
#pragma once

#include "foundation/basetypes.h"
#include "foundation/scanning.h"
#include "tests/common/testpaths.h"

#include <QFile>
#include <QMap>
#include <QString>

#include <cmath>
#include <limits>

// Reads a text file with one key per line, followed by numbers separated by spaces; the word nan
// becomes a quiet NaN.
inline QMap<QString, TDoubleArray> SignalFixture(
    const QString &Name = QStringLiteral("signaltools.txt")) {
  QMap<QString, TDoubleArray> map;
  QFile f((VareloSourceDir() + QStringLiteral("/tests/dataedit/data/")) + Name);
  // An unreadable file gives an empty map, so callers notice it through missing keys.
  if (!f.open(QIODevice::ReadOnly)) return map;
  for (const QByteArray &raw : f.readAll().split('\n')) {
    const QStringList parts = QString::fromLatin1(raw).split(u' ', Qt::SkipEmptyParts);
    if (parts.isEmpty()) continue;
    // A key that occurs on several lines collects the numbers of all of them.
    TDoubleArray &v = map[parts[0]];
    for (qsizetype i = 1; i < parts.size(); ++i)
      v.push_back(parts[i] == u"nan" ? std::numeric_limits<double>::quiet_NaN()
                                     : ParseFloat(parts[i]));
  }
  return map;
}
