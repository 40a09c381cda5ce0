// Tokenizer of VrloPascal: identifiers, numbers, quoted and #-coded strings, comments, directives.
#include "platform/pascal/pslexer.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace {

// Built once, on first use. The entries are upper case and the lookup is exact, so callers must
// convert the word first.
const QSet<QString> &Keywords() {
  static const QSet<QString> k = {
      "AND",    "ARRAY",     "AS",      "BEGIN",  "CASE",        "CONST", "DIV",     "DO",
      "DOWNTO", "ELSE",      "END",     "EXCEPT", "FINALLY",     "FOR",   "FORWARD", "FUNCTION",
      "IF",     "IN",        "IS",      "MOD",    "NIL",         "NOT",   "OF",      "OR",
      "OUT",    "PROCEDURE", "PROGRAM", "RECORD", "REPEAT",      "SET",   "SHL",     "SHR",
      "STRING", "THEN",      "TO",      "TRY",    "TYPE",        "UNTIL", "USES",    "VAR",
      "WHILE",  "WITH",      "XOR",     "RAISE",  "CONSTRUCTOR", "LABEL", "GOTO"};
  return k;
}

class TLexer {
 public:
  explicit TLexer(const QString &s) : FSrc(s) {}
  std::vector<TPsToken> Run();

 private:
  // Gives a null character beyond the end, which lets the scanners look one or two characters
  // ahead without testing the length.
  QChar Peek(int ahead = 0) const {
    int p = FPos + ahead;
    return p < FSrc.size() ? FSrc[p] : QChar(0);
  }
  // Sole place that moves FPos, so row and column stay in step with it. It must not be called at
  // the end of the text, as it reads the current character.
  void Advance() {
    if (FSrc[FPos] == '\n') {
      ++FRow;
      FCol = 1;
    } else {
      ++FCol;
    }
    ++FPos;
  }
  [[noreturn]] void Fail(const QString &msg) const { throw TPsLexError{msg, FRow, FCol}; }
  bool SkipSpaceAndComments(TPsToken &directive);
  void Number(TPsToken &t);
  void Text(TPsToken &t);

  QString FSrc;
  int FPos = 0, FRow = 1, FCol = 1;
};

// Returns true when it stopped on a compiler directive (filled into directive).
bool TLexer::SkipSpaceAndComments(TPsToken &directive) {
  for (;;) {
    QChar c = Peek();
    if (c.isSpace()) {
      Advance();
    } else if (c == '/' && Peek(1) == '/') {
      while (FPos < FSrc.size() && Peek() != '\n') Advance();
    } else if (c == '{' || (c == '(' && Peek(1) == '*')) {
      bool brace = c == '{';
      int row = FRow, col = FCol;
      Advance();
      if (!brace) Advance();
      bool isDirective = Peek() == '$';
      QString body;
      for (;;) {
        if (FPos >= FSrc.size()) throw TPsLexError{"Unterminated comment", row, col};
        if (brace && Peek() == '}') break;
        // Steps over "*" only; the shared step after the loop takes ")" here and "}" in the brace
        // form.
        if (!brace && Peek() == '*' && Peek(1) == ')') {
          Advance();
          break;
        }
        body += Peek();
        Advance();
      }
      Advance();
      if (isDirective) {
        directive.Kind = TPsTok::Directive;
        directive.Text = body.mid(1).trimmed();
        directive.Row = row;
        directive.Col = col;
        return true;
      }
    } else {
      return false;
    }
  }
}

// Lookahead decides where a number ends. In 1..5 the point is not followed by a digit, so 1 stays
// an integer and ".." is left for the next token. In the same way 1E without digits gives the
// number 1 and the identifier E.
void TLexer::Number(TPsToken &t) {
  if (Peek() == '$') {
    Advance();
    QString digits;
    while (std::isxdigit(Peek().toLatin1())) {
      digits += Peek();
      Advance();
    }
    if (digits.isEmpty()) Fail("Invalid number");
    t.Kind = TPsTok::IntLit;
    // The 64 bits are kept as they are, so $FFFFFFFFFFFFFFFF becomes -1.
    t.IntValue = static_cast<int64_t>(digits.toULongLong(nullptr, 16));
    return;
  }
  std::string s;
  while (Peek().isDigit()) {
    s += char(Peek().toLatin1());
    Advance();
  }
  bool real = false;
  if (Peek() == '.' && Peek(1).isDigit()) {
    real = true;
    s += '.';
    Advance();
    while (Peek().isDigit()) {
      s += char(Peek().toLatin1());
      Advance();
    }
  }
  if ((Peek() == 'e' || Peek() == 'E') &&
      (Peek(1).isDigit() || ((Peek(1) == '+' || Peek(1) == '-') && Peek(2).isDigit()))) {
    real = true;
    s += 'e';
    Advance();
    if (Peek() == '+' || Peek() == '-') {
      s += char(Peek().toLatin1());
      Advance();
    }
    while (Peek().isDigit()) {
      s += char(Peek().toLatin1());
      Advance();
    }
  }
  if (!real) {
    t.Kind = TPsTok::IntLit;
    // A decimal too large for 64 bits falls through and becomes a real: 9223372036854775808 is one
    // above the limit.
    if (std::from_chars(s.data(), s.data() + s.size(), t.IntValue).ec == std::errc()) return;
  }
  t.Kind = TPsTok::RealLit;
  auto r = std::from_chars(s.data(), s.data() + s.size(), t.RealValue);
  if (r.ec == std::errc::result_out_of_range) {
    // beyond double: a negative exponent gives 0, anything else the infinity
    size_t e = s.find('e');
    t.RealValue = e != std::string::npos && s[e + 1] == '-' ? 0.0 : HUGE_VAL;
  }
}

// A run of quoted pieces and #nn codes forms one literal.
void TLexer::Text(TPsToken &t) {
  QString v;
  while (Peek() == '\'' || Peek() == '#') {
    if (Peek() == '#') {
      Advance();
      int code = 0;  // held at 0x10000 once too large, so that long runs of digits cannot overflow
      bool any = false;
      if (Peek() == '$') {
        Advance();
        while (std::isxdigit(Peek().toLatin1())) {
          code = std::min(code * 16 + QString(Peek()).toInt(nullptr, 16), 0x10000);
          any = true;
          Advance();
        }
      } else {
        while (Peek().isDigit()) {
          code = std::min(code * 10 + Peek().digitValue(), 0x10000);
          any = true;
          Advance();
        }
      }
      if (!any || code > 0xFFFF) Fail("Invalid character code");
      v += QChar(code);
    } else {
      int row = FRow, col = FCol;
      Advance();
      for (;;) {
        if (FPos >= FSrc.size() || Peek() == '\n')
          throw TPsLexError{"Unterminated string", row, col};
        if (Peek() == '\'') {
          // A doubled quote stands for one quote. In '''' the first opens, the middle two add a
          // quote and the last closes.
          if (Peek(1) == '\'') {
            v += '\'';
            Advance();
            Advance();
            continue;
          }
          Advance();
          break;
        }
        v += Peek();
        Advance();
      }
    }
  }
  // The length alone decides the kind: 'a' and #65 are characters, '' and 'ab' are strings. Users
  // of CharLit may therefore read the first character unchecked.
  t.Kind = v.size() == 1 ? TPsTok::CharLit : TPsTok::StrLit;
  t.Text = v;
}

// The position is noted after blanks and comments, so it marks the token's first character. At the
// end of the text one last token with its default kind is pushed, so the result is not empty even
// for empty source. Directives appear in the list in source order.
std::vector<TPsToken> TLexer::Run() {
  std::vector<TPsToken> out;
  for (;;) {
    TPsToken t;
    if (SkipSpaceAndComments(t)) {
      out.push_back(t);
      continue;
    }
    t.Row = FRow;
    t.Col = FCol;
    if (FPos >= FSrc.size()) {
      out.push_back(t);
      return out;
    }
    QChar c = Peek();
    if (c.isLetter() || c == '_') {
      while (Peek().isLetterOrNumber() || Peek() == '_') {
        t.Text += Peek();
        Advance();
      }
      t.Upper = t.Text.toUpper();
      t.Kind = Keywords().contains(t.Upper) ? TPsTok::Keyword : TPsTok::Ident;
    } else if (c.isDigit() || (c == '$' && std::isxdigit(Peek(1).toLatin1()))) {
      Number(t);
    } else if (c == '\'' || c == '#') {
      Text(t);
    } else {
      static const char *two[] = {":=", "<=", ">=", "<>", ".."};
      t.Kind = TPsTok::Symbol;
      // Two-character symbols are tried first, otherwise "<=" would split into "<" and "=".
      for (const char *s : two) {
        if (c == s[0] && Peek(1) == s[1]) t.Text = s;
      }
      if (t.Text.isEmpty()) {
        if (!QString("+-*/=<>()[],;:.^@").contains(c))
          Fail(QString("Unexpected character '%1'").arg(c));
        t.Text = c;
      }
      for (int i = 0; i < t.Text.size(); ++i) Advance();
    }
    out.push_back(t);
  }
}

}  // namespace

// Expects upper case: "BEGIN" is found, "begin" is not.
bool PsIsKeyword(const QString &upper) {
  return Keywords().contains(upper);
}

// The first lexical error leaves as a TPsLexError with its row and column, and no partial list is
// returned.
std::vector<TPsToken> PsTokenize(const QString &source) {
  return TLexer(source).Run();
}
