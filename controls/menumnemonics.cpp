// Choosing the mnemonic letters of a menu's entries.
#include "controls/menumnemonics.h"

#include <QAction>
#include <QMenu>
#include <QSet>

qsizetype MnemonicAt(const QString &Text) {
  for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
    if (Text[i] != u'&') continue;
    if (Text[i + 1] != u'&') return i + 1;
    ++i;
  }
  return -1;
}

namespace {

// The first position of a free letter: word starts first, then any letter or digit.
qsizetype FreeLetterAt(const QString &Text, const QSet<QChar> &Used) {
  for (int pass = 0; pass < 2; ++pass) {
    for (qsizetype i = 0; i < Text.size(); ++i) {
      if (Text[i] == u'&') {
        ++i;  // "&&"
        continue;
      }
      const bool wordStart = i == 0 || Text[i - 1].isSpace();
      if ((pass == 0 && !wordStart) || !Text[i].isLetterOrNumber()) continue;
      if (!Used.contains(Text[i].toLower())) return i;
    }
  }
  return -1;
}

}  // namespace

QStringList WithMnemonics(const QStringList &Texts) {
  QSet<QChar> used;
  for (const QString &t : Texts)
    if (const qsizetype at = MnemonicAt(t); at >= 0) used.insert(t[at].toLower());
  QStringList out = Texts;
  for (QString &t : out) {
    if (t.isEmpty() || MnemonicAt(t) >= 0) continue;
    const qsizetype at = FreeLetterAt(t, used);
    if (at < 0) continue;
    used.insert(t[at].toLower());
    t.insert(at, u'&');
  }
  return out;
}

void AddMnemonics(const QList<QAction *> &Actions) {
  QList<QAction *> entries;
  QStringList texts;
  for (QAction *a : Actions) {
    if (a->isSeparator()) continue;
    entries << a;
    texts << a->text();
  }
  const QStringList marked = WithMnemonics(texts);
  for (qsizetype i = 0; i < entries.size(); ++i) {
    entries[i]->setText(marked[i]);
    if (QMenu *sub = entries[i]->menu()) AddMnemonics(sub->actions());
  }
}
