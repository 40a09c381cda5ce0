// Tokenizers and parameter texts; every routine is one forward pass over its text.
#include "foundation/tokenizers.h"

#include "foundation/stringutils.h"

#include <algorithm>

namespace {

// Cuts texts into lines, tokens and named values. The two splitters share SplitLimited and differ
// in the rule that tells which separators do not split. The quoted-token scanner and the parameter
// lookup are state machines that look at one character at a time; the scanner's state and token
// stay with the caller.
constexpr int MaxTokens = 1000;

// Splits at the separator, at most MaxTokens - 1 times; skip says whether an occurrence at the
// given 0-based index stays inside its part.
template <class TSkip>
int SplitLimited(const QString &text, const QString &separator, TOpenStringArray &parts,
                 TSkip skip) {
  parts.clear();
  qsizetype from = 0, search = 0;
  // An empty separator never splits. The loop ends at 999 parts, which leaves the 1000th for the
  // rest.
  while (!separator.isEmpty() && int(parts.size()) < MaxTokens - 1) {
    const qsizetype at = text.indexOf(separator, search);
    if (at < 0) break;
    search = at + separator.size();
    // search has moved past this separator but from has not, so the part goes on across it.
    if (skip(from, at)) continue;
    parts.push_back(text.mid(from, at - from));
    from = search;
  }
  parts.push_back(text.mid(from));
  return int(parts.size());
}

}  // namespace

bool EndsLine(int EOLMode, QChar prev, QChar c) {
  switch (EOLMode) {
    case 0:
      return c == u'\n';
    case 1:
      return c == u'\r';
    case 2:
      return c == u'\r' || c == u'\n';
    case 3:
      return c == u'\r' && prev == u'\n';
    case 4:
      return c == u'\n' && prev == u'\r';
    default:
      return false;
  }
}

QString ReadLineFromString(const QString &text, int &position, bool &EndOfText, int EOLMode) {
  EndOfText = false;
  position = std::max(position, 1);
  QString line;
  QChar prev;
  while (true) {
    // A text "A" and LF in mode 0 gives "A" with EndOfText false, and only the next call gives an
    // empty line with EndOfText true.
    if (position > text.size()) {
      EndOfText = true;
      return line;
    }
    const QChar c = text[position - 1];
    ++position;
    if (c.unicode() >= 32)
      line += c;
    else if (EndsLine(EOLMode, prev, c))
      return line;
    // Dropped control characters are remembered too; modes 3 and 4 need them to recognise the
    // second half of a pair.
    prev = c;
  }
}

int Tokenize(const QString &InString, const QString &Separator, TOpenStringArray &Tokens) {
  return SplitLimited(InString, Separator, Tokens, [](qsizetype, qsizetype) { return false; });
}

int SplitToStrArrayEsc(const QString &text, const QString &separator, QChar escape,
                       TOpenStringArray &parts) {
  const int n = SplitLimited(text, separator, parts, [&](qsizetype from, qsizetype at) {
    return at > from && text[at - 1] == escape;
  });
  const QString esc(escape);
  for (QString &p : parts) {
    p = ReplaceAllSubstr(p, esc + esc, esc, true);
    p = ReplaceAllSubstr(p, esc + separator, separator, true);
  }
  return n;
}

// Nothing here marks the end of the input: a caller that runs out of characters must feed a blank
// or take the unfinished token itself.
bool TokenizeByCharClass(QChar c, QChar quote, QString &token, TQuotedStrState &state) {
  const bool blank = c.unicode() <= 32;
  bool complete = false;
  switch (state) {
    case vsStart:
      if (blank) break;
      if (c == quote)
        state = vs1stQuote;
      else {
        token += c;
        state = vsNormal;
      }
      break;
    case vs1stQuote:
      // A blank right after the opening quote is content; only a control character ends the token
      // here.
      complete = c.unicode() < 32;
      if (complete) break;
      token += c;
      // Two quotes in a row stand for one literal quote, and the token goes on unquoted: ""x gives
      // "x.
      state = (c == quote) ? vsNormal : vsQuote;
      break;
    case vsQuote:
      if (c == quote)
        state = vsNormal;
      else
        token += c;
      break;
    case vsNormal:
      complete = blank;
      if (blank) break;
      if (c == quote)
        state = vs1stQuote;
      else
        token += c;
      break;
    default:
      state = vsStart;
      break;
  }
  if (complete) state = vsStart;
  return complete;
}

// The states are 0 name, 1 quoted part of the name, 2 value, 3 quoted part of the value and 4 item
// ended. Looking up lambda in "ivar=1,2,3;lambda=0.1" reaches state 4 at the semicolon; the
// following l shows that ivar does not match, clears both texts and begins the next name.
QString ExtractParamValue(const QString &name, int startPos, QChar assignChar, QChar separatorChar,
                          const QString &params) {
  QString current, value;
  int state = 0;
  for (qsizetype i = std::max(startPos, 1) - 1; i < params.size(); ++i) {
    const QChar c = params[i];
    if (state == 4) {
      // Leaves current and value as they are for the comparison after the loop.
      if (SameTextAscii(current, name)) break;
      current.clear();
      value.clear();
      state = c == u'"' ? 1 : 0;
      if (c != u'"' && c != separatorChar && c != assignChar) current += c;
      continue;
    }
    const bool quote = c == u'"';
    switch (state) {
      case 0:
        if (quote)
          state = 1;
        else if (c == separatorChar) {
          current.clear();
          value.clear();
        } else if (c == assignChar)
          state = 2;
        else
          current += c;
        break;
      case 1:
        if (quote)
          state = 0;
        else
          current += c;
        break;
      case 2:
        if (quote)
          state = 3;
        else if (c == separatorChar || c == assignChar)
          state = 4;
        else
          value += c;
        break;
      case 3:
        if (quote)
          state = 2;
        else
          value += c;
        break;
    }
  }
  // An item that ends with the text never gets compared in state 4, so it is compared here.
  return SameTextAscii(current, name) ? value : QString();
}
