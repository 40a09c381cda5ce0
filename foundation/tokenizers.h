// Cutting texts into pieces: a line reader over a text, splitters, a quoted-token scanner fed
// one character at a time, and the lookup of one value in a "name=value;..." parameter text.
#pragma once

#include <QChar>
#include <QString>

#include <vector>

using TOpenStringArray = std::vector<QString>;

// Ordinals are kept by callers between calls.
enum TQuotedStrState : int { vsStart = 0, vs1stQuote = 1, vsQuote = 2, vsNormal = 3, vsEnd = 4 };

// End-of-line modes shared by every line reader: 0 LF, 1 CR, 2 CR or LF, 3 a CR right after a
// LF, 4 a LF right after a CR; any other mode never ends a line. prev is the character read
// before c in the same line (0 at its start).
bool EndsLine(int EOLMode, QChar prev, QChar c);

// The next line from the 1-based position, which advances; characters below 32 are dropped.
// EndOfText is set when the position passes the end of the text.
QString ReadLineFromString(const QString &text, int &position, bool &EndOfText, int EOLMode);

// At most 1000 tokens; the last one then holds the unsplit rest.
int Tokenize(const QString &InString, const QString &Separator, TOpenStringArray &Tokens);

// As Tokenize, but a separator right after the escape character does not split; in every part a
// doubled escape becomes one and an escaped separator becomes the separator.
int SplitToStrArrayEsc(const QString &text, const QString &separator, QChar escape,
                       TOpenStringArray &parts);

// Feeds one character into the blank-separated, optionally quoted token; true when the character
// completed the token (the state is then vsStart). The token is never cleared here.
bool TokenizeByCharClass(QChar c, QChar quote, QString &token, TQuotedStrState &state);

// The value of the item called name (compared without case) in a parameter text such as
// "ivar=1,2,3;lambda=0.1", scanned from the 1-based start position; empty when absent.
QString ExtractParamValue(const QString &name, int startPos, QChar assignChar, QChar separatorChar,
                          const QString &params);
