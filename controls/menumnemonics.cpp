// Choosing the mnemonic letters of a menu's entries.
#include "controls/menumnemonics.h"

#include <QAction>
#include <QHash>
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

// The positions a letter may stand at: word starts first, then any letter or digit.
QList<qsizetype> LetterPositions(const QString &Text) {
  QList<qsizetype> starts, others;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Text[i] == u'&') {
      ++i;  // "&&"
      continue;
    }
    if (!Text[i].isLetterOrNumber()) continue;
    (i == 0 || Text[i - 1].isSpace() ? starts : others) << i;
  }
  return starts + others;
}

// Chooses the letters of the texts that have none of their own: each the first free one, and for
// a text left without, letters moved along a chain of other texts (each to another letter of its
// own) when that frees one, else its first letter, shared.
class TLetterChoice {
 public:
  explicit TLetterChoice(const QStringList &Texts) : FTexts(Texts), FAt(Texts.size(), -1) {
    for (const QString &t : Texts)
      if (const qsizetype at = MnemonicAt(t); at >= 0) FOwn.insert(t[at].toLower());
  }
  QList<qsizetype> Choose() {
    for (qsizetype i = 0; i < FTexts.size(); ++i)
      if (Needs(i)) TakeFirstFree(i);
    for (qsizetype i = 0; i < FTexts.size(); ++i) {
      if (!Needs(i) || FAt[i] >= 0) continue;
      QSet<QChar> seen;
      // more texts than letters: the text shares one, and the menu steps through its holders
      if (!Augment(i, seen) && !LetterPositions(FTexts[i]).isEmpty())
        FAt[i] = LetterPositions(FTexts[i]).first();
    }
    return FAt;
  }

 private:
  bool Needs(qsizetype i) const { return !FTexts[i].isEmpty() && MnemonicAt(FTexts[i]) < 0; }
  QChar Letter(qsizetype i, qsizetype at) const { return FTexts[i][at].toLower(); }
  void TakeFirstFree(qsizetype i) {
    for (qsizetype at : LetterPositions(FTexts[i])) {
      const QChar c = Letter(i, at);
      if (FOwn.contains(c) || FOwner.contains(c)) continue;
      FOwner.insert(c, i);
      FAt[i] = at;
      return;
    }
  }
  bool Augment(qsizetype i, QSet<QChar> &Seen) {
    for (qsizetype at : LetterPositions(FTexts[i])) {
      const QChar c = Letter(i, at);
      if (FOwn.contains(c) || Seen.contains(c)) continue;
      Seen.insert(c);
      if (FOwner.contains(c) && !Augment(FOwner.value(c), Seen)) continue;
      FOwner.insert(c, i);
      FAt[i] = at;
      return true;
    }
    return false;
  }

  const QStringList &FTexts;
  QList<qsizetype> FAt;
  QSet<QChar> FOwn;
  QHash<QChar, qsizetype> FOwner;
};

}  // namespace

QStringList WithMnemonics(const QStringList &Texts) {
  const QList<qsizetype> at = TLetterChoice(Texts).Choose();
  QStringList out = Texts;
  for (qsizetype i = 0; i < out.size(); ++i)
    if (at[i] >= 0) out[i].insert(at[i], u'&');
  return out;
}

QString WithMnemonicOf(const QString &Marked, const QString &Text) {
  const qsizetype at = MnemonicAt(Marked);
  if (at < 0 || MnemonicAt(Text) >= 0) return Text;
  QString plain = Marked;
  plain.remove(at - 1, 1);
  return Text.startsWith(plain.left(at)) ? QString(Text).insert(at - 1, u'&') : Text;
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
