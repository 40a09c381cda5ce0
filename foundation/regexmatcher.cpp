// TGrep: a state machine compiles the expression into tokens; a backtracking matcher, which
// remembers the (token, position) pairs that failed, tests them against a text.
#include "foundation/regexmatcher.h"

#include "foundation/errors.h"
#include "foundation/safesave.h"
#include "foundation/streams.h"
#include "foundation/stringutils.h"

#include <algorithm>
#include <vector>

namespace {

// Literal characters are stored from index 1, so 255 is the last index of the table that sets use
// by character code 0 .. 255.
constexpr int MaxLiteral = 255;
// Also the last index of the texts in GrepErrorText, which uses it as its bound.
constexpr int ErrTooLong = 10;
const QChar Member = u'*';
const QChar NonMember = u' ';

// What the compiler has just read: S0 nothing, S1 a literal, ".", "^" or a repetition, S2 the "["
// of a set, S3 part of a set, S4 a whole set, S5 part of a group, S6 a whole group, S7 "$".
enum TState { S0, S1, S2, S3, S4, S5, S6, S7 };

// Expects a character that IsPostfix accepts; anything but * and + comes out as taOpti.
TGrepTokenAct PostfixKind(QChar c) {
  return c == u'*' ? taMult0 : c == u'+' ? taMult1 : taOpti;
}

bool IsPostfix(QChar c) {
  return c == u'*' || c == u'+' || c == u'?';
}

// Replaces "\#hh" by the character of code hh, unless a backslash stands right before it.
QString ResolveHexEscapes(QString s) {
  for (qsizetype i = s.indexOf(QStringLiteral("\\#")); i >= 0;
       i = s.indexOf(QStringLiteral("\\#"), i)) {
    if (i > 0 && s[i - 1] == u'\\') {
      i += 2;
      continue;
    }
    const QString hex = s.mid(i + 2, 2);
    int pos = 1;
    const int code = hex.isEmpty() ? 0 : ParseHexAt(hex, pos);
    s.replace(i, 2 + hex.size(), QChar(char16_t(code & 0xFFFF)));
    // Steps past the new character, so that it cannot begin another escape. The compiler sees it
    // as if typed, so an operator character made this way still acts as an operator.
    ++i;
  }
  return s;
}

// Reads the expression character by character; the handler for FState appends to the token list,
// picks the next state or sets FError. The first error ends the run and leaves the tokens made so
// far. Expression, tokens and count are references to the caller's objects, and the count must
// start at 0.
class TCompiler {
 public:
  TCompiler(const QString &expr, TRegExp &tokens, int &count)
      : FExpr(expr), FTokens(tokens), FCount(count) {}

  int Run() {
    while (FPos < FExpr.size() && FError == 0) {
      const QChar c = FExpr[FPos++];
      switch (FState) {
        case S0:
          InStart(c);
          break;
        case S1:
          InLiteral(c);
          break;
        case S2:
        case S3:
          InSet(c);
          break;
        case S4:
          AfterSetOrGroup(c, false);
          break;
        case S5:
          InGroup(c);
          break;
        case S6:
          AfterSetOrGroup(c, true);
          break;
        case S7:
          FError = 3;
          break;
      }
    }
    return FError;
  }

 private:
  // Needs at least one token; this holds in every state but S0, since leaving S0 takes a
  // successful NewToken.
  TGrepToken &Last() { return FTokens[size_t(FCount - 1)]; }

  // The character after the current one, consumed; a backslash at the very end stands for itself.
  QChar TakeNext() { return FPos < FExpr.size() ? FExpr[FPos++] : QChar(u'\\'); }

  // Resets the slot, which may still hold a token of an earlier expression. After false no token
  // was added, so callers must not go on to fill Last().
  bool NewToken(TGrepTokenAct act) {
    if (FCount >= MaxRegExpTokens) {
      FError = ErrTooLong;
      return false;
    }
    TGrepToken &t = FTokens[size_t(FCount++)];
    t = TGrepToken();
    t.Action = act;
    return true;
  }

  void AppendChar(QChar c) {
    TGrepToken &t = Last();
    if (t.NumChars >= MaxLiteral) {
      FError = ErrTooLong;
      return;
    }
    t.Params[size_t(++t.NumChars)] = c;
  }

  void NewLiteral(QChar c, TState next) {
    if (!NewToken(taNormal)) return;
    AppendChar(c);
    FState = next;
  }

  void Go(TGrepTokenAct act, TState next) {
    if (NewToken(act)) FState = next;
  }

  void StartSet() {
    if (!NewToken(taSet)) return;
    // NumChars names the unit to match: -1 a set, 0 any character, above 0 a literal of that
    // length. It still tells them apart once Postfix has overwritten Action.
    Last().NumChars = -1;
    Last().Params.fill(NonMember);
    FNegated = false;
    // No member yet, so a "-" has no lower end to start from and is an error, also right after
    // "[^".
    FPrevMember = -1;
    FState = S2;
  }

  // Turns the last token (or, for a literal of several characters outside a group, its last
  // character) into a repetition or option.
  void Postfix(TGrepTokenAct kind, bool afterGroup) {
    TGrepToken &t = Last();
    switch (t.Action) {
      case taNormal:
        if (afterGroup || t.NumChars <= 1) {
          t.Action = kind;
        } else {
          // A repetition binds to the last character alone: "abc*" becomes the literal "ab" and a
          // taMult0 token "c". After a group the branch above keeps the literal whole, so "(abc)*"
          // repeats "abc".
          const QChar c = t.Params[size_t(t.NumChars--)];
          if (NewToken(kind)) AppendChar(c);
        }
        break;
      case taSet:
        t.Action = kind;
        t.NumChars = -1;
        break;
      case taAnyByte:
        t.Action = kind;
        t.NumChars = 0;
        break;
      default:
        // The last token is "^" or already a repetition, as in "a**".
        FError = 9;
    }
  }

  // The rows that every state outside sets and groups shares; false for other characters.
  bool SharedRow(QChar c) {
    switch (c.unicode()) {
      case u')':
        FError = 8;
        return true;
      case u'.':
        Go(taAnyByte, S1);
        return true;
      case u'[':
        StartSet();
        return true;
      case u']':
        FError = 6;
        return true;
      default:
        return false;
    }
  }

  void InStart(QChar c) {
    if (SharedRow(c)) return;
    if (IsPostfix(c) || c == u'$')
      FError = 1;
    else if (c == u'(')
      Go(taNormal, S5);
    else if (c == u'^')
      Go(taBol, S1);
    else
      NewLiteral(c == u'\\' ? TakeNext() : c, S1);
  }

  void AppendToLiteral(QChar c) {
    // S1 also follows ".", "^" and repetitions, whose tokens must not grow: "a*b" needs a new
    // token for b, while "ab" stays one.
    if (Last().Action != taNormal && !NewToken(taNormal)) return;
    AppendChar(c);
  }

  void InLiteral(QChar c) {
    if (SharedRow(c)) return;
    if (c == u'$')
      Go(taEol, S7);
    else if (c == u'(')
      Go(taNormal, S5);
    else if (IsPostfix(c))
      Postfix(PostfixKind(c), false);
    else if (c == u'^')
      FError = 2;
    else
      AppendToLiteral(c == u'\\' ? TakeNext() : c);
  }

  void AddMember(QChar c) {
    // The table covers codes below 256; a higher one is merely remembered as a possible start of a
    // range.
    if (c.unicode() < 256) Last().Params[c.unicode()] = Member;
    FPrevMember = c.unicode();
  }

  void AddRange(QChar to) {
    // The ends may come in either order, so "z-a" equals "a-z". Codes above 255 are cut off,
    // having no place in the table.
    const int lo = std::min<int>(FPrevMember, to.unicode());
    const int hi = std::min(std::max<int>(FPrevMember, to.unicode()), 255);
    for (int code = lo; code <= hi; ++code) Last().Params[size_t(code)] = Member;
    FPrevMember = to.unicode();
  }

  void CloseSet() {
    TGrepToken &t = Last();
    if (FNegated)
      for (QChar &m : t.Params) m = m == Member ? NonMember : Member;
    // The table is already flipped for codes below 256; the flag answers for the characters beyond
    // it.
    t.Negated = FNegated;
    FState = S4;
  }

  void InSet(QChar c) {
    // Read before the state moves on, because "^" negates and "]" means an empty set just directly
    // after "[".
    const bool first = FState == S2;
    FState = S3;
    switch (c.unicode()) {
      case u'-':
        if (first || FPrevMember < 0)
          FError = 7;
        else if (FPos < FExpr.size())
          AddRange(FExpr[FPos++]);
        else
          AddMember(c);
        break;
      case u'\\':
        AddMember(TakeNext());
        break;
      case u']':
        if (first)
          FError = 4;
        else
          CloseSet();
        break;
      case u'^':
        if (first)
          FNegated = true;
        else
          FError = 5;
        break;
      default:
        AddMember(c);
    }
  }

  // Inside a group only ")", "^" and the backslash are special, so "(a.b)" stands for the literal
  // text a.b.
  void InGroup(QChar c) {
    if (c == u')')
      FState = S6;
    else if (c == u'^')
      FError = 2;
    else
      AppendChar(c == u'\\' ? TakeNext() : c);
  }

  // After a group, "(" continues the same literal and "-" is a literal; after a set both differ.
  void AfterSetOrGroup(QChar c, bool afterGroup) {
    if (SharedRow(c)) return;
    if (IsPostfix(c)) {
      Postfix(PostfixKind(c), afterGroup);
      FState = afterGroup ? S1 : S4;
    } else if (c == u'$') {
      Go(taEol, S7);
    } else if (c == u'(') {
      if (afterGroup)
        FState = S5;
      else
        Go(taNormal, S5);
    } else if (c == u'-' && !afterGroup) {
      FError = 7;
    } else if (c == u'^') {
      FError = 2;
    } else {
      // A new token keeps the group apart: in "(ab)cd*" the star splits d from "cd" and leaves
      // "ab" alone.
      NewLiteral(c == u'\\' ? TakeNext() : c, S1);
    }
  }

  const QString &FExpr;
  TRegExp &FTokens;
  int &FCount;
  qsizetype FPos = 0;
  int FError = 0;
  TState FState = S0;
  bool FNegated = false;
  int FPrevMember = -1;
};

// Matches tokens by recursion: Match consults the record of failures, Try handles one token and
// calls Match for the rest. Positions are 1-based, and FLen + 1 is the place after the last
// character. Whether tokens k.. match at p does not depend on the way there, so one matcher can
// serve several start positions and skip pairs that failed before. Text and tokens must outlive
// it.
class TMatcher {
 public:
  TMatcher(TRegExp &tokens, int count, const QString &text)
      : FTok(tokens),
        FCount(count),
        FText(text),
        FLen(int(text.size())),
        FFailed(size_t(count) * size_t(FLen + 2), 0) {}

  // Whether tokens k.. match from position p; EndPos is the match end of the last success.
  bool Match(int k, int p) {
    uint8_t &failed = FFailed[size_t(k) * size_t(FLen + 2) + size_t(p)];
    if (failed) return false;
    const bool ok = Try(FTok[size_t(k)], k + 1 == FCount, k, p);
    if (!ok) failed = 1;
    return ok;
  }

  int EndPos = 0;

 private:
  static int UnitLen(const TGrepToken &t) { return t.NumChars > 0 ? t.NumChars : 1; }

  bool Member(const TGrepToken &t, QChar c) const {
    // Codes from 256 on are outside the table: a negated set contains them, a plain one does not.
    return c.unicode() < 256 ? t.Params[c.unicode()] == u'*' : t.Negated;
  }

  bool LiteralAt(const TGrepToken &t, int p) const {
    // Checked before any access, so the indexes below stay inside the text; p and i both count
    // from 1, hence p + i - 2.
    if (p + t.NumChars - 1 > FLen) return false;
    for (int i = 1; i <= t.NumChars; ++i)
      if (FText[p + i - 2] != t.Params[size_t(i)]) return false;
    return true;
  }

  bool UnitAt(const TGrepToken &t, int p) const {
    if (t.NumChars > 0) return LiteralAt(t, p);
    return p <= FLen && (t.NumChars == 0 || Member(t, FText[p - 1]));
  }

  // For a last token no rest has to match, so the longest run is taken without backtracking. No
  // occurrence gives p - 1, an empty match.
  int GreedyEnd(const TGrepToken &t, int p) const {
    if (t.NumChars == 0) return FLen;
    while (UnitAt(t, p)) p += UnitLen(t);
    return p - 1;
  }

  // Tries the rest after each further occurrence of the unit, starting at q.
  bool RepeatFrom(const TGrepToken &t, int k, int q) {
    while (true) {
      // The fewest occurrences are tried first, so a repetition with tokens after it stops early:
      // ".*b" on "abab" ends at 2, not at 4.
      if (Match(k + 1, q)) return true;
      if (!UnitAt(t, q)) return false;
      q += UnitLen(t);
    }
  }

  bool Finish(int end) {
    EndPos = end;
    return true;
  }

  bool Try(TGrepToken &t, bool last, int k, int p) {
    switch (t.Action) {
      case taNormal:
        if (!LiteralAt(t, p)) return false;
        // Stored before the rest is tried; a later attempt overwrites it, so after a success it
        // holds the token's place in the match.
        t.ValidFrom = p;
        return last ? Finish(p + t.NumChars - 1) : Match(k + 1, p + t.NumChars);
      case taAnyByte:
      case taSet:
        if (!UnitAt(t, p)) return false;
        t.ValidFrom = p;
        return last ? Finish(p) : Match(k + 1, p + 1);
      case taBol:
        if (p != 1) return false;
        t.ValidFrom = p;
        // The anchor takes no character, so the next token starts at position 1 too.
        return last ? Finish(1) : Match(k + 1, 1);
      case taEol:
        // The compiler rejects anything after "$", so this token comes last.
        if (p != FLen + 1 || !last) return false;
        t.ValidFrom = p;
        return Finish(FLen);
      case taMult0:
        t.ValidFrom = p;
        return last ? Finish(GreedyEnd(t, p)) : RepeatFrom(t, k, p);
      case taMult1:
        if (!UnitAt(t, p)) return false;
        t.ValidFrom = p;
        return last ? Finish(GreedyEnd(t, p)) : RepeatFrom(t, k, p + UnitLen(t));
      case taOpti:
        t.ValidFrom = p;
        if (last) return Finish(UnitAt(t, p) ? p + UnitLen(t) - 1 : p - 1);
        // Leaving the unit out is tried before taking it; as the last token, above, it is taken
        // whenever it fits.
        return Match(k + 1, p) || (UnitAt(t, p) && Match(k + 1, p + UnitLen(t)));
    }
    return false;
  }

  // Not const, because Try records ValidFrom in the caller's tokens.
  TRegExp &FTok;
  int FCount;
  const QString &FText;
  int FLen;
  // One row of FLen + 2 entries for each token, so that position FLen + 1 has a place; 1 marks a
  // failure.
  std::vector<uint8_t> FFailed;
};

// For a negated set this lists the characters that match, since CloseSet has already flipped the
// table.
QString Members(const TGrepToken &t) {
  QString s;
  for (int code = 0; code < 256; ++code)
    if (t.Params[size_t(code)] == Member) s += QChar(char16_t(code));
  return s;
}

QString Literal(const TGrepToken &t) {
  QString s;
  for (int i = 1; i <= t.NumChars; ++i) s += t.Params[size_t(i)];
  return s;
}

QString TokenLine(const TGrepToken &t) {
  // Indexed by Action, so the order must follow that of TGrepTokenAct.
  static const char *const labels[] = {" taNormal: ", "taAnyByte: ", "    taEol: ", "    taBol: ",
                                       "    taSet: ", "  taMult0: ", "  taMult1: ", "   taOpti: "};
  QString line = QString::fromLatin1(labels[t.Action]);
  switch (t.Action) {
    case taNormal:
      return line + Literal(t);
    case taSet:
      return line + Members(t);
    case taMult0:
    case taMult1:
    case taOpti:
      if (t.NumChars < 0) return line + QStringLiteral("(set) ") + Members(t);
      if (t.NumChars == 0) return line + QStringLiteral("(anychar) ");
      return line + QStringLiteral("(string) ") + Literal(t);
    default:
      return line;
  }
}

}  // namespace

QString GrepErrorText(int code) {
  // The index is the error code the compiler sets, so entries must keep their places.
  static const char *const texts[] = {"no errors",
                                      "reg.exp. must not start with $, *, ?, or +",
                                      "circumflex not allowed here",
                                      "no character allowed after end of line",
                                      "empty set",
                                      "circumflex has to be quoted in set",
                                      "mismatch of set brackets",
                                      "minus not allowed here",
                                      "mismatch of group brackets",
                                      "*, ?, + have to be applied to groups or sets only",
                                      "reg.exp. too long"};
  return code >= 0 && code <= ErrTooLong ? QString::fromLatin1(texts[code]) : QString();
}

TGrep::TGrep(QObject *owner) : QObject(owner) {}

void TGrep::SetRegExp(const QString &value) {
  FRegExpStr = value;
  // Expression, tokens and error code are all stored before the error is raised, so they can still
  // be read afterwards.
  CompileRegExp();
  if (FStopOnError && FError != 0)
    RaiseComponentError<EQKTStringlError>(
        this, QStringLiteral("error in regular expression - ") + GrepErrorText(FError));
}

void TGrep::SetIgnoreCase(bool value) {
  FIgnoreCase = value;
  // Case folding is built into the tokens, so a change needs a new compilation. Unlike SetRegExp
  // this raises nothing; an error stays in FError.
  CompileRegExp();
}

void TGrep::CompileRegExp() {
  QString expr = ResolveHexEscapes(FRegExpStr);
  // After the escapes, so that letters given by their code are folded too.
  if (FIgnoreCase) expr = AsciiLowerCase(expr);
  // Goes over all slots, since the expression before may have used more of them.
  for (TGrepToken &t : FregExp) {
    t.NumChars = 0;
    t.ValidFrom = 0;
  }
  FLengRegExp = 0;
  FError = TCompiler(expr, FregExp, FLengRegExp).Run();
}

TGrepToken TGrep::GetRegExpToken(int regix) const {
  // regix counts from 1 and is clamped to the tokens in use; with none, the first slot is given.
  return FregExp[size_t(std::clamp(regix, 1, std::max(FLengRegExp, 1)) - 1)];
}

bool TGrep::MatchString(const QString &Instring, int &MatchPos) {
  for (TGrepToken &t : FregExp) t.ValidFrom = 0;
  const int len = int(Instring.size());
  // An empty expression or a lone * token skips the matcher and reports the whole text, 1 .. len.
  // An empty text can match only here, as the loop below needs p <= len.
  if (FLengRegExp == 0 || (FLengRegExp == 1 && FregExp[0].Action == taMult0)) {
    const bool ok = len == 0 || len >= FSrcStartPos;
    FregExp[0].ValidFrom = ok ? 1 : 0;
    MatchPos = FMatchStartPos = ok ? 1 : 0;
    if (ok) FMatchEndPos = len;
    return ok;
  }
  const QString text = FIgnoreCase ? AsciiLowerCase(Instring) : Instring;
  TMatcher matcher(FregExp, FLengRegExp, text);
  bool ok = false;
  for (int p = std::max(FSrcStartPos, 1); p <= len && !ok; ++p) {
    ok = matcher.Match(0, p);
    // "^" matches at position 1 alone, so later starts are pointless.
    if (FregExp[0].Action == taBol) break;
  }
  if (ok) FMatchEndPos = matcher.EndPos;
  MatchPos = FMatchStartPos = FregExp[0].ValidFrom;
  return ok;
}

bool TGrep::PrintRegExp(const QString &FName) const {
  return SaveThroughTemporary(FName, [this](QIODevice &f) {
    bool ok = true;
    // Stops at the first failed write and hands false to SaveThroughTemporary; the error text
    // forms the last line.
    for (int k = 0; k < FLengRegExp && ok; ++k)
      ok = WriteLnToStream(f, TokenLine(FregExp[size_t(k)]));
    return ok && WriteLnToStream(f, GrepErrorText(FError));
  });
}
