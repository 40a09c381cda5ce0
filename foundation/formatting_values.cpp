// Booleans, tri-states, variants and array lists as text.
#include "foundation/formatting.h"

#include "foundation/codepage1252.h"

#include <QVariantList>

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool IsArray(const QVariant &v) {
  return v.typeId() == QMetaType::QVariantList;
}

// The cast checks nothing, so v must have passed IsArray first; the reference points into v and
// lives no longer than it.
const QVariantList &AsList(const QVariant &v) {
  return *static_cast<const QVariantList *>(v.constData());
}

// -1 stands both for an empty list and for a value that is no array, so callers that need to tell
// them apart ask IsArray as well.
int HighBound(const QVariant &v) {
  return IsArray(v) ? int(AsList(v).size()) - 1 : -1;
}

// Element i of an array variant; an invalid variant where there is none (ragged arrays).
const QVariant &Elem(const QVariant &v, int i) {
  // Static, because the function returns a reference and a local would be gone by then.
  static const QVariant none;
  if (!IsArray(v) || i < 0 || i > HighBound(v)) return none;
  return AsList(v)[i];
}

// Items 0 .. hi by SimpleVariantToText, at most 12, "..." after the last when cut.
template <class ElemAt>
QString ItemLine(int hi, ElemAt elemAt) {
  constexpr int MaxItems = 12;
  QString s;
  for (int j = 0; j <= std::min(hi, MaxItems - 1); ++j) {
    if (j > 0) s += u',';
    s += SimpleVariantToText(elemAt(j));
  }
  // hi is the last index, not the count: hi = 11 shows twelve items in full, hi = 12 shows items 0
  // to 11 and then the dots. With hi = -1 the line stays empty.
  if (hi >= MaxItems) s += QStringLiteral("...");
  return s;
}

constexpr int MaxLines = 10;

// One line per second index (at most 10), the first index running across each line.
template <class ElemAt>
QString ItemLines(int hi1, int hi2, ElemAt elemAt) {
  QString s;
  // The line number i goes to elemAt as the second index, so the listing is transposed against the
  // nesting of the lists.
  for (int i = 0; i <= std::min(hi2, MaxLines - 1); ++i)
    s += ItemLine(hi1, [&](int j) -> const QVariant & { return elemAt(j, i); }) + CrLf;
  return s;
}

// Each item brings its own comma, so s ends in a comma whatever was written; that last one then
// becomes the "]" or is dropped. Items 1, 2, 3 with MaxCount = 2 and brackets grow to "[1,2,...,"
// and end as "[1,2,...]".
template <class Item>
QString ListToStr(qsizetype count, Item item, bool TrailComma, int MaxCount, bool brackets) {
  QString s;
  if (brackets) s += u'[';
  const qsizetype n = MaxCount > 0 && MaxCount < count ? MaxCount : count;
  // An empty list needs a comma of its own, or the closing step would overwrite the "[" or chop an
  // empty text. "[," becomes "[]" and "," becomes "".
  if (n == 0) s += u',';
  for (qsizetype i = 0; i < n; ++i) {
    s += item(i);
    s += u',';
  }
  if (n < count) s += QStringLiteral("...,");
  if (brackets)
    s.back() = u']';
  else
    s.chop(1);
  if (TrailComma) s += u',';
  return s;
}

}  // namespace

QString BoolToText(bool value, int style) {
  static const char *const texts[8][2] = {{"FALSE", "TRUE"}, {"F", "T"},     {".F.", ".T."},
                                          {"0", "1"},        {"0", "-1"},    {"00", "FF"},
                                          {"NO", "YES"},     {"BAD", "GOOD"}};
  if (style < 0 || style > 7) style = 0;
  // The Boolean is the column index, so each pair holds the text for false first.
  return QString::fromLatin1(texts[style][value]);
}

TTriState TextToTriState(const QString &text) {
  const QString t = text.trimmed().toLower();
  // "0" is in neither list and gives tsUndefined, which fits style 1 of TriStateToText; the texts
  // of all three styles read back as the value they were written for.
  if (t == u"true" || t == u"1" || t == u"+1" || t == u"yes") return tsTrue;
  if (t == u"false" || t == u"-1" || t == u"no") return tsFalse;
  return tsUndefined;
}

QString TriStateToText(TTriState value, int style) {
  static const char *const texts[3][3] = {
      {"false", "true", ""}, {"-1", "1", "0"}, {"no", "yes", "unknown"}};
  if (style < 1 || style > 2) style = 0;
  // The value indexes the table below its style, so the columns must keep the numeric order of the
  // enumeration; a value outside it would read past the row.
  if (value < tsFalse || value > tsUndefined) value = tsUndefined;
  return QString::fromLatin1(texts[style][value]);
}

QString SimpleVariantToText(const QVariant &v) {
  switch (v.typeId()) {
    case QMetaType::Nullptr:
      return QStringLiteral("NULL");
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
      // Character types land here too and print as numbers, not as letters.
      return QString::number(v.toLongLong());
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
      // Unsigned types have their own branch so that values above the signed 64-bit maximum don't
      // turn negative.
      return QString::number(v.toULongLong());
    case QMetaType::Float:
    case QMetaType::Double:
      return strff(v.toDouble(), 12, -2);
    case QMetaType::Bool:
      return BoolToText(v.toBool(), 0);
    case QMetaType::QVariantList:
      return QStringLiteral("array of variant");
    case QMetaType::QString:
      return v.toString();
    case QMetaType::QByteArray:  // the 8-bit text type
      return DecodeWin1252(*static_cast<const QByteArray *>(v.constData()));
    default:
      return QStringLiteral("(unknown type: ") + QString::number(v.typeId()) + u')';
  }
}

QString VariantToText(const QVariant &v) {
  if (!IsArray(v)) return SimpleVariantToText(v);
  const int hi1 = HighBound(v);
  if (hi1 < 0) return QStringLiteral("undefined array");
  // The shape is read from the first elements alone. Where a later list is shorter, Elem supplies
  // an invalid variant and the listing shows "(unknown type: 0)"; items of longer ones beyond
  // these bounds are not shown.
  const QVariant &first = Elem(v, 0);
  const int hi2 = HighBound(first);
  const int hi3 = HighBound(Elem(first, 0));
  // Lists nested deeper than three levels count as depth 3, and their inner lists print as "array
  // of variant". For {{1,2,3},{4,5,6}} hi1 = 1, hi2 = 2 and depth = 2: the heading is
  // "Array[0,1][0,2]:" and the lines are "1,4", "2,5" and "3,6".
  const int depth = !IsArray(first) ? 1 : !IsArray(Elem(first, 0)) ? 2 : 3;
  const int highs[3] = {hi1, hi2, hi3};
  QString s = QStringLiteral("Array");
  for (int level = 0; level < depth; ++level)
    s += QStringLiteral("[0,") + QString::number(highs[level]) + u']';
  s += u':' + CrLf;
  if (depth == 1) return s + ItemLine(hi1, [&](int j) -> const QVariant & { return Elem(v, j); });
  // Marks lines left out, from eleven second indices on; at depth 3 it is repeated under each
  // layer.
  const QString linesCut = hi2 >= MaxLines ? QStringLiteral(" ......") : QString();
  if (depth == 2)
    return s +
           ItemLines(hi1, hi2,
                     [&](int j, int i) -> const QVariant & { return Elem(Elem(v, j), i); }) +
           linesCut;
  constexpr int MaxLayers = 3;
  for (int k = 0; k <= std::min(hi3, MaxLayers - 1); ++k) {
    s += QStringLiteral("layer ") + QString::number(k) + u':' + CrLf;
    // The layer is the innermost index, so each layer takes item k out of every innermost list.
    s += ItemLines(hi1, hi2,
                   [&](int j, int i) -> const QVariant & { return Elem(Elem(Elem(v, j), i), k); });
    if (!linesCut.isEmpty()) s += linesCut + CrLf;
  }
  if (hi3 >= MaxLayers) s += QStringLiteral(" ... more layers");
  return s;
}

QString IntArrayToStr(std::span<const int32_t> values, bool TrailComma, int MaxCount,
                      bool brackets) {
  return ListToStr(
      qsizetype(values.size()), [&](qsizetype i) { return QString::number(values[i]); }, TrailComma,
      MaxCount, brackets);
}

QString IntDynArrayToStr(const TIntArray &values, bool TrailComma, int MaxCount, bool brackets) {
  return IntArrayToStr(values, TrailComma, MaxCount, brackets);
}

QString BoolArrayToStr(const TBoolArray &values, bool TrailComma, int MaxCount, bool brackets) {
  return ListToStr(
      qsizetype(values.size()), [&](qsizetype i) { return BoolToText(values[i], 0); }, TrailComma,
      MaxCount, brackets);
}

QString DoubleArrayToStr(std::span<const double> values, bool TrailComma, int MaxCount, int SigDig,
                         bool brackets) {
  return ListToStr(
      qsizetype(values.size()), [&](qsizetype i) { return FormatFloatSig(values[i], SigDig); },
      TrailComma, MaxCount, brackets);
}

QString DoubleDynArrayToStr(const TDoubleArray &values, bool TrailComma, int MaxCount, int SigDig,
                            bool brackets) {
  return DoubleArrayToStr(values, TrailComma, MaxCount, SigDig, brackets);
}
