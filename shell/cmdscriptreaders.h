// The pieces of the command-script language that every command shares: the error codes and their
// texts, the keyword lookup used for every table of words, and one reader per argument form
// (range values, value lists, index lists, bracketed and parenthesised parts, strict numbers).
#pragma once

#include "datatable/datatable_files.h"
#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

// A script's result: 0, one of these, or the negative code of a failing formula.
enum TScriptError : int {
  seOK = 0,
  seMissingIndex = 1,
  seBrackets = 2,
  seMissingArgument = 3,
  seUnknownCommand = 4,
  seTooManyCharts = 6,
  seDataFile = 8,
  seInvalidParameter = 9,
  seInvalidOption = 10,
  seSortCriterion = 11,
  seSortRange = 12,
  seParameterCount = 13,
  seParentheses = 14,
  seCannotOpenScript = 15,
  seStopped = 16  // the user cancelled the save question before data were replaced
};

// The fixed English text of a positive code; empty for 0 and for codes without one.
QString ScriptErrorText(int Code);

// The 1-based number of the entry of Table that Text (lower-cased) holds at the 1-based Pos,
// which then moves behind it; 0 when none does. An entry matches when the text ends right after
// it or continues with blank, "(", ".", ":", "=" or "["; the first match in table order wins. A
// table whose first entry is ";" answers 1 for every text that begins with ";".
int FindScriptKeyword(const QString &Text, const QStringList &Table, int &Pos);

// The scratch values of the range readers, kept from one command to the next within a run.
struct TScriptRange {
  int FirstCol = 0, FirstRow = 0, LastCol = 0, LastRow = 0;
};

// The text from the 1-based Pos up to the first character of Ends, which End receives; Pos then
// moves behind it. False, nothing changed, when none follows.
bool NextToken(const QString &Text, int &Pos, const QString &Ends, QString &Token, QChar &End);

// A value of a range list: an integer, "ncol" or "nrow" (any case); other text counts as 0.
int RangeValue(const QString &Token, int NCol, int NRow);

// Each reads its values from the 1-based Pos on; a value ends at the first of its terminators,
// and one whose terminator is missing is not read (it keeps its value, Pos stays). Pos ends
// behind the last terminator taken. The result tells the terminator of the last value (a null
// character when it was not read).
// Four values, each ended by ","; the fourth may also end at ")".
QChar ScanCellRange(const QString &Text, int &Pos, TScriptRange &Range, int NCol, int NRow);
// Two values into FirstCol and FirstRow, the second ended by ",", ")" or "]".
QChar ScanTwoValues(const QString &Text, int &Pos, TScriptRange &Range, int NCol, int NRow);
// Three values into FirstCol, FirstRow and LastCol, the third ended by ")".
QChar ScanThreeValues(const QString &Text, int &Pos, TScriptRange &Range, int NCol, int NRow);

// The distinct indices of items "n" and "a:b" separated by Separator, in ascending order, each
// within 0..MaxIndex; other items are dropped.
TIntArray ParseIndexList(const QString &Text, QChar Separator, int MaxIndex);

// Commas inside square brackets become ";".
QString MaskCommasInBrackets(const QString &Text);
// The text between the first Open at or after the 1-based From and the first Close after it;
// false (Inner empty) when either is missing.
bool ExtractDelimited(const QString &Text, int From, QChar Open, QChar Close, QString &Inner);
// The text inside "(" at the start and ")" at the end; false when Text is not so enclosed.
bool ExtractParenArgument(const QString &Text, QString &Inner);
// The text inside "[" at the start and "]" at the end; false when Text is not so enclosed.
bool ExtractBracketed(const QString &Text, QString &Inner);

// The whole text one real number with the separators of DecPChar (a TDecPSep), an exponent
// when AllowExp.
bool StrictReal(const QString &Text, int DecPChar, bool AllowExp, double &Value);
// The decimal digits at the 1-based Pos (Pos moves behind them); false when there are none or
// the number leaves the 32-bit range.
bool ReadDigitsAt(const QString &Text, int &Pos, int &Value);

// The lines that follow Lines[Next] (0-based Next moves past them, LineCnt counts each) up to the
// first that contains EndTag (any case), which is cut before it and still kept, or to the end.
QStringList CollectScriptBlock(const QStringList &Lines, int &Next, int &LineCnt,
                               const QString &EndTag);
// A script text in lines: Windows-1252, LF or CR LF.
QStringList SplitScriptText(const QByteArray &Bytes);
