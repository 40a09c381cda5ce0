// Call tracing of script-callable routines: trace templates parsed once and rendered from the
// arguments of a call, and the texts of the output procedures (FuncMonOut, cout, coutMat ...).
#pragma once

#include "platform/pascal/pscall.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

// Parameter names and type names of a Pascal head, in declaration order.
struct THeadParams {
  QStringList Names, TypeNames;
  QString ResultType;  // empty for procedures
};
THeadParams ParseHeadParams(const QString &Head);

// A trace template over the parameters of a head: literal text with {X}, {X:r}, {X,Y:r4},
// {X:list}, {X:s60}, {R} ... placeholders (see the template notation of the routine families).
// Parsing happens once; Render only reads the call's values.
class TTraceTemplate {
 public:
  // A placeholder naming no parameter is kept as literal text, so a fault shows in the line.
  TTraceTemplate(const QString &Template, const QString &Head);
  QString Render(const TPsCall &c) const;

 private:
  enum TFormat {
    tfDefault,
    tfReal,
    tfBool,
    tfBool1,
    tfHex,
    tfList,
    tfAll,
    tfShort,
    tfPath,
    tfFirst,
    tfCtrl,
    tfVariant,
    tfOrdinal,
    tfFixed,
    tfFit,
    tfLevel,
    tfAllBare
  };
  struct TPart {
    QString Literal;
    std::vector<int> Args;  // parameter indices; -1 is the result
    TFormat Format = tfDefault;
    int Width = 0;  // digits, hex digits or characters of the format
  };
  QString Value(const TPsCall &c, int arg, const TPart &p) const;
  std::vector<TPart> FParts;
  QStringList FTypeNames;  // per parameter, then the result type
};

// A script value as a Variant (arrays as nested lists).
QVariant PsValueToVariant(const TPsValue &v);

// "Name (p1,p2,...): ReturnValue", each element as VariantToText without blanks.
QString FuncMonOutText(const QString &FuncName, const TPsValue &Params, int64_t ReturnValue);
// s followed by VariantToText of val, unstripped.
QString CoutText(const QString &s, const TPsValue &val);
// s, Header ("TMatrix", "TDataTable0"), "[c,r]):" and up to 10 by 10 values with 4 digits.
QString CoutMatText(const QString &s, const QString &Header, int Cols, int Rows,
                    const std::function<double(int col, int row)> &Elem);
// s, " (TVector[n]):" and up to 10 values; an empty vector shows Elem(0).
QString CoutVecText(const QString &s, int N, const std::function<double(int i)> &Elem);
