// Tokens, values and the translated form of an expression, shared by the scanner and the executor.
#pragma once

#include "statistics/expreval.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

// Token codes; the names of the functions follow their lookup order.
enum TMexToken : uint8_t {
  mtValue,
  mtStart,
  mtComma,
  mtLParen,
  mtRParen,
  mtPlus,
  mtMinus,
  mtTimes,
  mtDivide,
  mtModulo,
  mtPower,
  mtGT,
  mtGE,
  mtLT,
  mtLE,
  mtEQ,
  mtNE,
  mtUnaryMinus,
  mtUnaryPlus,
  mtSin,
  mtCos,
  mtTan,
  mtArcSin,
  mtArcCos,
  mtArcTan,
  mtAbs,
  mtSign,
  mtSqrt,
  mtSqr,
  mtRound,
  mtNdInt,
  mtNdQuant,
  mtNdDens,
  mtSum,
  mtMean,
  mtVar,
  mtPi,
  mtTrue,
  mtFalse,
  mtExp,
  mtLn,
  mtLg,
  mtGauss,
  mtRand,
  mtFrac,
  mtInt,
  mtMax,
  mtMin,
  mtAnd,
  mtNot,
  mtOr,
  mtXor
};

enum TMexClass : uint8_t { mcNone, mcNullary, mcUnary, mcBinary, mcList, mcComma };

int MexPrecedence(TMexToken t);
TMexClass MexClass(TMexToken t);
// The token of one of the 33 names (lower case), or mtValue when it is none of them.
TMexToken MexFunctionOfName(const QString &lowerName);

// One value of the evaluator: real, 64-bit integer, truth value, fixed point (only "sign"
// yields one) or text.
struct TMexValue {
  enum TKind : uint8_t { vkReal, vkInt, vkBool, vkFixed, vkText };
  TKind Kind = vkReal;
  bool B = false;
  double R = 0;
  int64_t I = 0;
  QString S;

  static TMexValue Real(double r) { return {vkReal, false, r, 0, {}}; }
  static TMexValue Int(int64_t i) { return {vkInt, false, 0, i, {}}; }
  static TMexValue Bool(bool b) { return {vkBool, b, 0, 0, {}}; }
  static TMexValue Fixed(double r) { return {vkFixed, false, r, 0, {}}; }
};

// False for a null or invalid QVariant (an undefined variable).
bool MexFromVariant(const QVariant &v, TMexValue &out);
QVariant MexToVariant(const TMexValue &v);
// Text becomes the real read from its first character (point or comma, exponent); 0 without one.
void MexConvertText(TMexValue &v);

// The operations on converted operands. A domain error leaves its number in error (else 0).
TMexValue MexNullary(TMexToken t);
TMexValue MexUnary(TMexToken t, const TMexValue &x, int &error);
TMexValue MexBinary(TMexToken t, const TMexValue &a, const TMexValue &b, int &error);
// top combined with every list entry; error 111 for "var" of a single value.
TMexValue MexList(TMexToken t, const TMexValue &top, const std::vector<TMexValue> &list,
                  int &error);

enum TMexOpCode : uint8_t { moPushConst, moPushVar, moApply, moRaise };

struct TMexInstr {
  TMexOpCode Code;
  TMexToken Token;
  int Arg;  // constant or variable index, or the error number of moRaise
};

struct TMexVariable {
  QString Name;
  int Pos;
};

struct TMexProgram {
  QString Source;  // the text it was translated from, ranges expanded
  std::vector<TMexInstr> Code;
  std::vector<double> Constants;
  std::vector<TMexVariable> Variables;
  // Work stacks of the executor, kept so that repeated evaluations reuse their memory.
  std::vector<TMexValue> Values;
  std::vector<TMexValue> List;
};

// Translates a trimmed expression into program. Structural errors become a moRaise at the point
// where the scan meets them; Source receives the text with ranges expanded (the text itself when
// the checks before the expansion fail).
void MexTranslate(const QString &text, TMexProgram &program);

// "undefined variable ..." needs the name; every other number has a fixed text.
QString MexErrorText(int error, const QString &name = {});
// The numbers that BlockExceptions turns into ErrorValue.
bool MexIsDomainError(int error);
