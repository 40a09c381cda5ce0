// The pieces the watch renderers are made of: value texts and a property table per class.
#pragma once

#include "foundation/basetypes.h"
#include "scripting/editor/watchexpr.h"

#include <QString>

#include <functional>
#include <vector>

class TPSExec;

namespace watch {

inline const QString SyntaxError = QStringLiteral("(syntax error)");
inline const QString InvalidParameter = QStringLiteral("(invalid parameter)");
inline const QString InvalidValue = QStringLiteral("(invalid value)");
inline const QString UnknownProperty = QStringLiteral("(unknown property)");
inline const QString UnknownIdentifier = QStringLiteral("(unknown identifier)");

// Whole arrays show this many items at most.
inline constexpr int ArrayItems = 20;

QString Real(double v);  // four decimals
QString Int(int64_t v);
QString Bool(bool v);  // TRUE, FALSE
QString Quoted(const QString &s);
QString Color(TColor c);               // $00FF0000 (clBlue)
QString Reals(const TDoubleArray &v);  // first 20 items, 4 significant digits
QString Ints(const TIntArray &v);
QString Bools(const TBoolArray &v);
QString Font(const QString &Name, int Size);  // 'Arial'; Size: 10

// What a renderer reads: the parsed expression and the part it stands at.
struct TWatchPlace {
  TPSExec &Exec;
  const TWatchExpr &W;
  int Part;
  int Count() const { return W.IndexCounts[size_t(Part)]; }
  int Index(int k) const { return W.Indices[size_t(Part)][size_t(k)]; }
};

// One row of a class's table. Read gets the indices of the part (exactly Indices of them); Whole
// shows the whole array when the part has no index; Nested reads the next part from an object
// the property holds.
template <class T>
struct TWatchProp {
  const char *Name;
  int Indices = 0;
  std::function<QString(T &, const TWatchPlace &)> Read;
  std::function<QString(T &)> Whole = nullptr;
  std::function<QString(T &, const TWatchPlace &)> Nested = nullptr;
};

// A property without indices: Text of what Get reads from the object.
template <class T, class F, class V>
TWatchProp<T> Plain(const char *Name, F Get, QString (*Text)(V)) {
  return {Name, 0, [Get, Text](T &obj, const TWatchPlace &) { return Text(Get(obj)); }};
}

// The text of the part at P.Part looked up in Props; Missing when the name is not there.
template <class T>
QString Render(T &obj, const std::vector<TWatchProp<T>> &Props, const TWatchPlace &P,
               const QString &Missing = UnknownProperty) {
  if (P.Part >= P.W.Parts.size()) return SyntaxError;
  const QString &name = P.W.Parts[P.Part];
  for (const TWatchProp<T> &prop : Props) {
    if (name != QLatin1String(prop.Name)) continue;
    if (prop.Nested) return prop.Nested(obj, P);
    if (prop.Whole && P.Count() == 0) return prop.Whole(obj);
    if (P.Count() != prop.Indices) return SyntaxError;
    return prop.Read(obj, P);
  }
  return Missing;
}

// The next part of the same expression.
inline TWatchPlace Next(const TWatchPlace &P) {
  return {P.Exec, P.W, P.Part + 1};
}

// i within lo..hi, else the caller shows InvalidParameter.
inline bool InRange(int i, int lo, int hi) {
  return i >= lo && i <= hi;
}

}  // namespace watch
