// Translation of an expression text: range expansion, tokens and the operator-precedence pass
// that turns the scan into a list of pushes and applications in the order the scan performs them.
#include "foundation/intoverflow.h"
#include "foundation/scanning.h"
#include "foundation/stringutils.h"
#include "statistics/expreval_program.h"

#include <algorithm>

namespace {

// One limit serves the value, list and operator stacks and the size of a range.
constexpr int StackSize = 2000;

// Thrown inside the translation once a moRaise has been emitted.
struct TStop {};

bool IsVarNameChar(QChar c) {
  return IsAlphaNumChar(c) || c == u'_' || IsUmlautChar(c) || c == u'\u00B0';
}

// Tells a sign from an operation: in 3*-2 the minus follows mtTimes and is unary, in 3-2 it
// follows a value and is binary.
bool ExpectsOperand(TMexToken prev) {
  switch (prev) {
    case mtStart:
    case mtLParen:
    case mtTimes:
    case mtDivide:
    case mtPlus:
    case mtMinus:
    case mtPower:
    case mtGT:
    case mtGE:
    case mtLT:
    case mtLE:
    case mtEQ:
    case mtNE:
      return true;
    default:
      return false;
  }
}

// Replaces the first range a:b (with its letter prefix) by the list of its members; 0 when
// there was none, -1 when done, else the error number.
int ExpandFirstRange(QString &t) {
  const qsizetype colon = t.indexOf(u':');
  if (colon < 0) return 0;
  // A digit is required on both sides of the colon, so c1:5 is accepted and c1:c5 gives error 117.
  if (colon == 0 || colon + 1 >= t.size() || !IsDigitChar(t[colon - 1]) ||
      !IsDigitChar(t[colon + 1]))
    return 117;
  // Walks back over the digits and then over the letters: for c12:14 the number begins at the 1
  // and the prefix is c, which makes the members c12,c13,c14.
  qsizetype first = colon - 1;
  while (first > 0 && IsDigitChar(t[first - 1])) --first;
  qsizetype prefix = first;
  while (prefix > 0 && IsLetterChar(t[prefix - 1])) --prefix;
  // Scan positions are 1-based, so the character after the colon, index colon + 1, is position
  // colon + 2.
  int pos = int(colon) + 2;
  int64_t a = 0, b = 0;
  try {
    b = ScanIntAt(t, pos);
  } catch (const EIntOverflow &) {
    return 117;
  }
  bool ok = false;
  a = t.mid(first, colon - first).toInt(&ok);
  if (!ok) return 117;
  // A descending range is listed in ascending order: c5:3 becomes c3,c4,c5.
  if (b < a) std::swap(a, b);
  // 1:2000 has a difference of 1999 and passes; 1:2001 is refused.
  if (b - a >= StackSize) return 119;  // more members than the value stack holds
  const QString name = t.mid(prefix, first - prefix);
  QString members;
  for (int64_t v = a; v <= b; ++v) {
    if (v > a) members += u',';
    members += name + QString::number(v);
  }
  // The scan leaves pos just behind the second number. For c1:3 that is position 5, so 4
  // characters are replaced. Each replacement removes one colon, which is why the loop in
  // MexTranslate ends.
  t.replace(prefix, pos - 1 - prefix, members);
  return -1;
}

class TTranslator {
 public:
  TTranslator(const QString &text, TMexProgram &program) : FText(text), FProg(program) {}

  void Run() {
    const int len = int(FText.size());
    for (int pos = 1; pos <= len;) {
      while (pos < len && FText[pos - 1] == u' ') ++pos;
      Token(pos);
    }
    while (!FOps.empty()) ApplyTop();
    // Two operands without an operator between them, as in "a b", leave two values and end here.
    if (FValues != 1) Raise(123);
  }

  [[noreturn]] void Raise(int error) {
    // The error goes behind the code already emitted, so Evaluate carries out the steps before it
    // first; a domain error or undefined variable among them is reported instead.
    FProg.Code.push_back({moRaise, mtValue, error});
    throw TStop();
  }

 private:
  void Token(int &pos) {
    const QChar c = FText[pos - 1];
    // At the end of the text next is a null character, which matches none of the two-character
    // operators.
    const QChar next = pos < FText.size() ? FText[pos] : QChar();
    ++pos;
    switch (c.unicode()) {
      case u'#':
        return Operator(mtModulo);
      case u'(':
        return LeftParen();
      case u')':
        return RightParen();
      case u'*':
        return Operator(mtTimes);
      case u'/':
        return Operator(mtDivide);
      case u'^':
        return Operator(mtPower);
      case u'=':
        return Operator(mtEQ);
      case u',':
        return Comma();
      case u'<':
        if (next == u'=' || next == u'>') ++pos;
        return Operator(next == u'=' ? mtLE : next == u'>' ? mtNE : mtLT);
      case u'>':
        if (next == u'=') ++pos;
        return Operator(next == u'=' ? mtGE : mtGT);
      case u'+':
        return Operator(ExpectsOperand(FPrev) ? mtUnaryPlus : mtPlus);
      case u'-':
        return Operator(ExpectsOperand(FPrev) ? mtUnaryMinus : mtMinus);
      default:
        // Number and Name read the token from its first character, so the step past it is taken
        // back.
        --pos;
        if (c == u'.' || IsDigitChar(c)) return Number(pos);
        return Name(pos);
    }
  }

  void Number(int &pos) {
    FProg.Constants.push_back(ScanNumberAt(FText, true, dsDot, pos));
    PushValue({moPushConst, mtValue, int(FProg.Constants.size()) - 1});
  }

  void Name(int &pos) {
    int end = pos;
    while (end <= FText.size() && IsAlphaNumChar(FText[end - 1])) ++end;
    // Function names are tried first and in lower case, so they take precedence over variables.
    // Only when the lookup fails is the name read again with the wider character set; a variable
    // keeps its case.
    const TMexToken fn =
        MexFunctionOfName(AsciiLowerCase(QStringView(FText).mid(pos - 1, end - pos)));
    if (fn != mtValue) {
      pos = end;
      return Operator(fn);
    }
    end = pos;
    while (end <= FText.size() && IsVarNameChar(FText[end - 1])) ++end;
    if (end == pos) Raise(123);  // a character that begins no token
    FProg.Variables.push_back({FText.mid(pos - 1, end - pos), pos});
    pos = end;
    PushValue({moPushVar, mtValue, int(FProg.Variables.size()) - 1});
  }

  void PushValue(const TMexInstr &instr) {
    FProg.Code.push_back(instr);
    if (++FValues > StackSize) Raise(119);
    FPrev = mtValue;
  }

  void Comma() {
    if (FOps.size() >= StackSize) Raise(118);
    // Pending operators are not applied at a comma. The commas wait for the closing parenthesis
    // and are then undone from the last to the first, so sum(1,2,3) moves 3, then 2 to the list
    // and leaves 1 as the value.
    FOps.push_back(mtComma);
    FPrev = mtComma;
  }

  void LeftParen() {
    if (FOps.size() >= StackSize) Raise(120);
    FOps.push_back(mtLParen);
    FPrev = mtLParen;
  }

  void RightParen() {
    while (!FOps.empty() && FOps.back() != mtLParen) ApplyTop();
    // Equal numbers of parentheses do not ensure their order: ")(" passes the check in
    // MexTranslate and is stopped here.
    if (FOps.empty()) Raise(121);
    FOps.pop_back();
    FPrev = mtRParen;
  }

  void Operator(TMexToken t) {
    // Operators of equal precedence are applied before the new one is stacked, so they group from
    // the left: 8-3-2 is (8-3)-2 = 3, and 2^3^2 is (2^3)^2 = 64.
    const int prec = MexPrecedence(t);
    while (!FOps.empty() && MexPrecedence(FOps.back()) >= prec) ApplyTop();
    if (FOps.size() >= StackSize) Raise(122);
    FOps.push_back(t);
    FPrev = t;
  }

  // The stack counts are known while translating, so stack errors are placed here.
  void ApplyTop() {
    const TMexToken t = FOps.back();
    FOps.pop_back();
    switch (MexClass(t)) {
      case mcNullary:
        if (FValues >= StackSize) Raise(103);
        ++FValues;
        break;
      case mcUnary:
      case mcList:
        if (FValues < 1) Raise(110);
        // Mirrors the executor, which clears its list after a list function.
        if (MexClass(t) == mcList) FList = 0;
        break;
      case mcBinary:
        if (FValues < 2) Raise(110);
        // Two operands are replaced by one result.
        --FValues;
        break;
      case mcComma:
        if (FValues < 1) Raise(110);
        if (++FList > StackSize) Raise(114);
        --FValues;
        break;
      case mcNone:
        Raise(123);
    }
    FProg.Code.push_back({moApply, t, 0});
  }

  const QString &FText;
  TMexProgram &FProg;
  std::vector<TMexToken> FOps;
  int FValues = 0;
  int FList = 0;
  TMexToken FPrev = mtStart;
};

}  // namespace

void MexTranslate(const QString &text, TMexProgram &program) {
  program = TMexProgram();
  program.Source = text;
  // The translator refers to program.Source itself, so it sees the ranges expanded below.
  TTranslator translator(program.Source, program);
  // The exception stays inside this function: a faulty expression translates normally, and its
  // error is thrown only when the executor reaches the moRaise.
  try {
    if (text.count(u'(') != text.count(u')')) translator.Raise(115);
    if (text.isEmpty()) translator.Raise(116);
    for (int step; (step = ExpandFirstRange(program.Source)) != 0;)
      if (step > 0) translator.Raise(step);
    translator.Run();
  } catch (const TStop &) {
  }
}
