// Small text operations used everywhere: list search, substring positions and counts,
// replacing, trimming and padding, character tests and character-set specifications.
// Positions are 1-based; case-insensitive operations fold only the letters A-Z.
#pragma once

#include "foundation/basetypes.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

// Index (from 1) of the first element equal to the text; 0 when absent.
int IndexOfStr(const QString &text, const TStrArray &values);
int StringIx(const QString &InString, bool CaseSensitive, const TStrArray &SArray);

QString ReplaceCharInString(const QString &Instring, QChar OldChar, QChar NewChar);
// Replaces every occurrence; replacements are never rescanned; an empty old text changes nothing.
QString ReplaceAllSubstr(const QString &text, const QString &oldSub, const QString &newSub,
                         bool ignoreCase);
QString RemoveCharInString(const QString &Instring, QChar CharToRemove);
QString StripControlChars(const QString &text);
QString ReplaceControlChars(const QString &Instring, QChar ReplacementChar);
QString ReplaceNonAlnumChars(const QString &text);
QString MakeValidFileName(const QString &text);
// Resolves "\#hh" into the character of code hh and "\\" into one backslash.
QString DecodeEscapes(const QString &text);

QString StripLTBlanks(const QString &InString);
// The first character always stays, so a text made only of c keeps one.
QString TrimTrailingChar(QChar c, const QString &text);
QString TrimLeadingChar(QChar c, const QString &text);
// Appends the path separator "/" to a non-empty path that lacks it.
QString AddTrailingBackslash(const QString &path);
QString AppendCharIfMissing(QChar c, const QString &text);
QString LeftString(const QString &Instring, uint8_t Width);
QString RightString(const QString &Instring, uint8_t Width);
QString CenterString(const QString &Instring, uint8_t Width);
QString AlignAtChar(const QString &text, QChar c, int column);
QString ShortenWithDots(const QString &text, int length);
// text broken at blanks into lines of at most Width characters; a longer word has a line of its
// own. For report lines that the report's fixed-width memo does not wrap.
QStringList WrapAtBlanks(const QString &text, int Width);
// N copies of c, N clamped to 1 ... 255.
QString RepeatChar(QChar c, int N);
QString ReverseString(const QString &text);
// Both parts empty when the separator does not occur.
void SplitAtSubstr(const QString &text, const QString &separator, bool trim, QString &before,
                   QString &after);

// Position of the Count-th non-overlapping occurrence at or after StartIx; 0 when there are fewer.
int NumberedPos(const QString &SubStr, const QString &MainStr, int StartIx, int Count,
                bool IgnoreCase);
// Position of the Count-th occurrence counted backwards from the last position StartIx that an
// occurrence may cover; each further occurrence lies wholly in front of the previous one.
int NumberedPosBw(const QString &SubStr, const QString &MainStr, int StartIx, int Count,
                  bool IgnoreCase);
int LastPosOfSubstr(const QString &sub, const QString &text);
int CountSubstr(const QString &sub, const QString &text, bool caseSensitive);
int CountChar(QChar c, const QString &text, bool caseSensitive);
int CountControlChars(const QString &text);
// True when text holds NUL or another control character (codes below 32, 127, 128 to 159).
bool HasControlCharacter(const QString &text);

bool IsDigitChar(QChar c);
bool IsLetterChar(QChar c);
bool IsAlphaNumChar(QChar c);
bool IsHexDigitChar(QChar c);
bool IsUmlautChar(QChar c);
bool IsHexString(const QString &text);
bool IsDigitString(const QString &text);

// Character-set specifications: members are the characters of the text, with the class names
// "//dig", "//lc", "//uc", "//31dwn" and "//128up" expanded. Sets cover the codes 0 to 255.
QString ExpandCharClasses(const QString &charSet);
bool ContainsAnyChar(const QString &text, const QString &charSet);
bool ContainsCharNotIn(const QString &text, const QString &charSet);

// Reads hexadecimal digits at pos (blanks before them skipped, a "$" at index 1 skipped) and
// leaves pos on the first character not taken. The value wraps into 32 bits.
int ParseHexAt(const QString &text, int &pos);

// The text with A-Z turned into a-z; nothing else changes.
QString AsciiLowerCase(QStringView text);
inline QChar AsciiLowerChar(QChar c) {
  return (c >= u'A' && c <= u'Z') ? QChar(char16_t(c.unicode() + 32)) : c;
}
bool SameTextAscii(QStringView a, QStringView b);
