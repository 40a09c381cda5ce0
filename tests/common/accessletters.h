// The access letters of the texts that one menu or one window shows together.
#pragma once

#include "controls/menumnemonics.h"

#include <QSet>
#include <QStringList>

// A line for each text without a letter, and one when texts share letters although the texts hold
// enough different letters for each to have its own.
inline QStringList AccessLetterFaults(const QStringList &Texts) {
  QStringList faults, shared;
  QSet<QChar> used, available;
  for (const QString &t : Texts) {
    for (QChar c : t)
      if (c.isLetterOrNumber()) available.insert(c.toLower());
    const qsizetype at = MnemonicAt(t);
    if (at < 0) {
      faults << QStringLiteral("no letter: ") + t;
      continue;
    }
    if (used.contains(t[at].toLower())) shared << t;
    used.insert(t[at].toLower());
  }
  if (!shared.isEmpty() && available.size() >= Texts.size())
    faults << QStringLiteral("letter taken twice: ") + shared.join(QStringLiteral(", "));
  return faults;
}
