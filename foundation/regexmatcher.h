// TGrep, a small regular-expression matcher with its own simple syntax, compiled into at most 64
// tokens and matched by backtracking.
//
// Syntax: literal characters; "." any character; "[...]" a set with ranges "a-z", "^" first for
// negation; "^" and "$" anchor at the beginning and the end of the text; "*", "+" and "?" repeat
// the character, set, "." or group before them; "(...)" groups a literal string (no
// sub-expression); "\" quotes the next character; "\#hh" is the character of hex code hh.
// Repetitions are lazy inside the expression and greedy as its last token.
#pragma once

#include <QObject>
#include <QString>

#include <array>
#include <cstdint>

enum TGrepTokenAct : int {
  taNormal = 0,
  taAnyByte = 1,
  taEol = 2,
  taBol = 3,
  taSet = 4,
  taMult0 = 5,
  taMult1 = 6,
  taOpti = 7
};

using TCharArr256 = std::array<QChar, 256>;

struct TGrepToken {
  TGrepTokenAct Action = taNormal;
  // taNormal: length of the literal; taSet: -1; repetitions and options their unit: -1 a set,
  // 0 any character, n > 0 the literal of n characters.
  int NumChars = 0;
  // A literal at indices 1..NumChars; a set as a map over the codes 0..255, "*" for members.
  TCharArr256 Params{};
  // Where the token matched in the latest attempt; 0 after compiling.
  int ValidFrom = 0;
  // A negated set also matches characters above code 255, which the map cannot hold.
  bool Negated = false;
};

inline constexpr int MaxRegExpTokens = 64;
using TRegExp = std::array<TGrepToken, MaxRegExpTokens>;

// Error codes of the compilation; 10 reports an expression beyond 64 tokens or a literal beyond
// 255 characters.
QString GrepErrorText(int code);

class TGrep : public QObject {
  Q_OBJECT

 public:
  explicit TGrep(QObject *owner = nullptr);

  QString RegExp() const { return FRegExpStr; }
  // Stores and compiles; with StopOnError a compile error raises EQKTStringlError
  // "error in regular expression - <text>" in the component form.
  void SetRegExp(const QString &value);
  bool IgnoreCase() const { return FIgnoreCase; }
  // Stores the flag and compiles the expression again; an error only sets LastError.
  void SetIgnoreCase(bool value);
  int SearchStartPos() const { return FSrcStartPos; }
  void SetSearchStartPos(int value) { FSrcStartPos = value; }
  bool StopOnError() const { return FStopOnError; }
  void SetStopOnError(bool value) { FStopOnError = value; }

  int MatchStartPos() const { return FMatchStartPos; }
  // The last character of the last match.
  int MatchEndPos() const { return FMatchEndPos; }
  int NrOfRegExpTokens() const { return FLengRegExp; }
  int LastError() const { return FError; }
  // A copy of token regix, regix clamped to 1..NrOfRegExpTokens (1 when there are none).
  TGrepToken RegExpToken(int regix) const { return GetRegExpToken(regix); }
  TGrepToken GetRegExpToken(int regix) const;

  // Searches from SearchStartPos on; MatchPos receives the start of the match. An empty
  // expression, like one made of a single "x*", matches the whole text. Never raises.
  bool MatchString(const QString &Instring, int &MatchPos);

  // The token table and the error text as a Windows-1252 text file; false when it cannot be
  // written (an existing file is then left as it was).
  bool PrintRegExp(const QString &FName) const;

 private:
  void CompileRegExp();

  int FLengRegExp = 0;
  bool FStopOnError = true;
  TRegExp FregExp{};
  QString FRegExpStr;
  bool FIgnoreCase = false;
  int FError = 0;
  int FMatchEndPos = 0;
  int FMatchStartPos = 0;
  int FSrcStartPos = 1;
};
