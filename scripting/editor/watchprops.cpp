// Value texts of the watch list.
#include "scripting/editor/watchprops.h"

#include "foundation/colors.h"
#include "foundation/formatting.h"

namespace watch {

// Turns single values and whole arrays into the short texts that the watch tables show, with one
// function for each kind of value.
QString Real(double v) {
  return strff(v, 1, 4);
}

QString Int(int64_t v) {
  return QString::number(v);
}

QString Bool(bool v) {
  return v ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// Just wraps s: a quote inside it is not doubled, so it's becomes 'it's'.
QString Quoted(const QString &s) {
  return u'\'' + s + u'\'';
}

QString Color(TColor c) {
  return ColorToHexText(c, true);
}

// Items after the first ArrayItems are left out of the text.
QString Reals(const TDoubleArray &v) {
  return DoubleDynArrayToStr(v, false, ArrayItems, 4, true);
}

QString Ints(const TIntArray &v) {
  return IntDynArrayToStr(v, false, ArrayItems, true);
}

QString Bools(const TBoolArray &v) {
  return BoolArrayToStr(v, false, ArrayItems, true);
}

QString Font(const QString &Name, int Size) {
  return Quoted(Name) + QStringLiteral("; Size: ") + Int(Size);
}

}  // namespace watch
