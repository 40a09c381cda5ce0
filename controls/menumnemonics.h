// Mnemonics for menus whose texts come without them (translation keys, language files that
// give none): every entry gets an "&" before a letter that no other entry of its menu uses.
#pragma once

#include <QList>
#include <QStringList>

class QAction;

// Texts keep a mnemonic of their own ("&File"); the others get the first free letter that
// starts a word, else the first free letter or digit; where none is free, others move to another
// letter of theirs when that frees one, else the text shares its first letter with another (a menu
// then steps through the entries of that letter). Letters count without regard to case; "&&" is a
// plain ampersand.
QStringList WithMnemonics(const QStringList &Texts);
// Text with the mnemonic Marked has, at the same letter, when Text begins with Marked's text up
// to that letter ("&Python" and "Python (hint)" give "&Python (hint)"); else Text as it is.
QString WithMnemonicOf(const QString &Marked, const QString &Text);
// The position of the character after a mnemonic "&", -1 when the text has none.
qsizetype MnemonicAt(const QString &Text);
// The same for the texts of one menu's actions (separators skipped) and, in turn, for the
// actions of every submenu among them.
void AddMnemonics(const QList<QAction *> &Actions);
