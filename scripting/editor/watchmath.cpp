// Watch renderers of the vectors, matrices and small data structures.
#include "foundation/arraystack.h"
#include "foundation/assocarray.h"
#include "foundation/bitfield.h"
#include "matrix/mat4d.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"
#include "platform/pascal/psclasses.h"
#include "scripting/editor/watchrenderers.h"

using namespace watch;

namespace {

// The bits as "T" and "F", a blank after every tenth, at most the first 81.
constexpr int ShownBits = 80;

// Bits run from 0 to Size inclusive, so Size 3 gives four letters. Size 80 gives 81 letters and no
// dots; from 81 on the dots follow.
QString BitPattern(const TBitFld &b) {
  QString s;
  for (int i = 0; i <= std::min(b.Size(), ShownBits); ++i) {
    s += b.Bit(i) ? u'T' : u'F';
    // The blank comes after bits 9, 19, 29 and so on, because counting starts at 0.
    if (i % 10 == 9) s += u' ';
  }
  if (b.Size() > ShownBits) s += QStringLiteral("...");
  return s;
}

// "[" + lines joined by "][" + "]": line feeds become "[", carriage returns "]".
QString OneLineText(const QStringList &lines) {
  // Lines "a" and "b" become "a][b][" after the replacement; the trailing "[" is cut and one is
  // put in front, which gives "[a][b]". An empty list gives "[]".
  QString t = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
  t.replace(u'\n', u'[').replace(u'\r', u']');
  while (t.endsWith(u'[')) t.chop(1);
  return u'[' + t;
}

}  // namespace

// "elem" has no Whole function, so without its two indices Render answers with SyntaxError instead
// of showing the matrix.
QString RenderMatrixWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWatchProp<TMatrix>> props = {
      {"nrofcolumns", 0, [](TMatrix &m, auto &) { return Int(m.NrOfColumns()); }},
      {"nrofrows", 0, [](TMatrix &m, auto &) { return Int(m.NrOfRows()); }},
      {"precision", 0, [](TMatrix &m, auto &) { return Int(m.GetFPrecis(2)); }},
      {"dataid", 0, [](TMatrix &m, auto &) { return Quoted(m.DataID()); }},
      {"elem", 2,
       [](TMatrix &m, const TWatchPlace &p) { return Real(m.Elem(p.Index(0), p.Index(1))); }},
  };
  return Render(*static_cast<TMatrix *>(Obj), props, P);
}

// "elem[3]" shows one element through Read, while "elem" alone goes to Whole and shows the vector
// as a list.
QString RenderVectorWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWatchProp<TVector>> props = {
      {"nrofelem", 0, [](TVector &v, auto &) { return Int(v.NrOfElem()); }},
      {"elem", 1, [](TVector &v, const TWatchPlace &p) { return Real(v.Elem(p.Index(0))); },
       [](TVector &v) {
         TDoubleArray a(size_t(v.NrOfElem()));
         // Elements count from 1 and the array from 0, so element 1 lands in a[0]. The whole
         // vector is copied, though Reals shows at most ArrayItems of them.
         for (int i = 1; i <= v.NrOfElem(); ++i) a[size_t(i - 1)] = v.Elem(i);
         return Reals(a);
       }},
      {"leng", 0, [](TVector &v, auto &) { return Real(v.Leng()); }},
      {"isempty", 0, [](TVector &v, auto &) { return Bool(v.IsEmpty()); }},
  };
  return Render(*static_cast<TVector *>(Obj), props, P);
}

// As in the matrix table, "elem" needs all its indices, here four; any other number gives
// SyntaxError.
QString RenderMat4DWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWatchProp<TMat4D>> props = {
      {"nrofcolumns", 0, [](TMat4D &m, auto &) { return Int(m.NrOfColumns()); }},
      {"nrofrows", 0, [](TMat4D &m, auto &) { return Int(m.NrOfRows()); }},
      {"nroflayers", 0, [](TMat4D &m, auto &) { return Int(m.NrOfLayers()); }},
      {"nroftimeslots", 0, [](TMat4D &m, auto &) { return Int(m.NrOfTimeSlots()); }},
      {"dataid", 0, [](TMat4D &m, auto &) { return Quoted(m.DataID()); }},
      {"elem", 4,
       [](TMat4D &m, const TWatchPlace &p) {
         // The indices are passed on in the order in which they are written in the expression.
         return Real(m.Elem(p.Index(0), p.Index(1), p.Index(2), p.Index(3)));
       }},
  };
  return Render(*static_cast<TMat4D *>(Obj), props, P);
}

// "bit" without an index shows the pattern of the field, and with one index a single bit as TRUE
// or FALSE.
QString RenderBitFldWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWatchProp<TBitFld>> props = {
      {"size", 0, [](TBitFld &b, auto &) { return Int(b.Size()); }},
      {"bit", 1,
       [](TBitFld &b, const TWatchPlace &p) {
         // Size itself is a valid index here, in step with BitPattern. An index text that is no
         // integer arrives as -1 and fails the test.
         return InRange(p.Index(0), 0, b.Size()) ? Bool(b.Bit(p.Index(0))) : InvalidParameter;
       },
       [](TBitFld &b) { return BitPattern(b); }},
  };
  return Render(*static_cast<TBitFld *>(Obj), props, P);
}

// Keys and values are reached by position, not by key: "keys[2]" and "values[2]" both take the
// number 2 as an index from 1 to NumEntries.
QString RenderAssocArrayWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWatchProp<TAssocArray>> props = {
      {"keys", 1,
       [](TAssocArray &a, const TWatchPlace &p) {
         return InRange(p.Index(0), 1, a.NumEntries()) ? Quoted(a.Keys(p.Index(0)))
                                                       : InvalidParameter;
       }},
      {"numentries", 0, [](TAssocArray &a, auto &) { return Int(a.NumEntries()); }},
      {"values", 1,
       [](TAssocArray &a, const TWatchPlace &p) {
         // A value is shown as its plain text, without the quotes that a key gets.
         return InRange(p.Index(0), 1, a.NumEntries()) ? a.Values(p.Index(0)).toString()
                                                       : InvalidParameter;
       }},
      {"dataid", 0, [](TAssocArray &a, auto &) { return Quoted(a.DataID()); }},
      {"ignorecase", 0, [](TAssocArray &a, auto &) { return Bool(a.IgnoreCase()); }},
      {"granularity", 0, [](TAssocArray &a, auto &) { return Int(a.Granularity()); }},
  };
  return Render(*static_cast<TAssocArray *>(Obj), props, P);
}

QString Render2DArrayStackWatch(void *Obj, const TWatchPlace &P) {
  static const std::vector<TWatchProp<T2DArrayStack>> props = {
      {"arrayname", 1,
       [](T2DArrayStack &s, const TWatchPlace &p) {
         // Positions count from 1, so an empty stack has the range 1 to 0 and rejects every index.
         return InRange(p.Index(0), 1, s.NumEntries()) ? Quoted(s.ArrayName(p.Index(0)))
                                                       : InvalidParameter;
       }},
      {"numentries", 0, [](T2DArrayStack &s, auto &) { return Int(s.NumEntries()); }},
      {"maxsize", 0, [](T2DArrayStack &s, auto &) { return Int(s.MaxSize()); }},
  };
  return Render(*static_cast<T2DArrayStack *>(Obj), props, P);
}

// The static table outlives the call, so its functions must not capture Lines. The small TList
// built for each call carries the reference instead, and Render passes it to them.
QString RenderLinesWatch(const QStringList &Lines, bool CaseSensitive, const TWatchPlace &P) {
  struct TList {
    const QStringList &Lines;
    bool CaseSensitive;
  };
  // One function serves both "strings" and "lines". It captures nothing, so the static table can
  // keep it.
  auto line = [](TList &l, const TWatchPlace &p) {
    // Lines count from 0, unlike the entries of the arrays above: three lines allow 0 to 2, and an
    // empty list allows none.
    return InRange(p.Index(0), 0, int(l.Lines.size()) - 1) ? Quoted(l.Lines[p.Index(0)])
                                                           : InvalidParameter;
  };
  static const std::vector<TWatchProp<TList>> props = {
      {"casesensitive", 0, [](TList &l, auto &) { return Bool(l.CaseSensitive); }},
      {"count", 0, [](TList &l, auto &) { return Int(l.Lines.size()); }},
      {"strings", 1, line},
      {"lines", 1, line},
      {"text", 0, [](TList &l, auto &) { return OneLineText(l.Lines); }},
  };
  TList l{Lines, CaseSensitive};
  return Render(l, props, P);
}

QString RenderStringListWatch(void *Obj, const TWatchPlace &P) {
  const QStringList *lines = PsStringListOf(P.Exec, Obj);
  // Without a list behind Obj there is nothing to show, so the case flag is not asked for either.
  if (!lines) return InvalidValue;
  return RenderLinesWatch(*lines, PsStringListCaseSensitive(P.Exec, Obj), P);
}
