// Row headings from a column.
#include "dataedit/columntoheadings.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"

#include <cmath>

namespace {

// Builds a heading text for each row from one column's value and writes it as the row name.
// RowHeadingOf chooses between a formatted number and an identifier by the column's scale type,
// then adds the frame. It does not check its arguments, so CheckRowHeadingParams should pass them
// first. A list taken with RowNamesOf before the copy lets RestoreRowNames bring the old names
// back.
bool Categorial(const TDataTable &Data, int Col) {
  const TMScaleType t = Data.MScaleType(Col);
  return t == stNominal || t == stOrdinal;
}

// Blanks before the first other character become zeros.
QString ZeroFilled(QString Text) {
  // Stops at the first character that is no blank: "    7.50" becomes "00007.50", and blanks
  // further on stay.
  for (QChar &c : Text) {
    if (c != u' ') break;
    c = u'0';
  }
  return Text;
}

}  // namespace

TRowHeadingCheck CheckRowHeadingParams(const TDataTable &Data, double Column,
                                       const TRowHeadingFormat &Format) {
  const double col = std::nearbyint(Column);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused as well.
  if (!(col >= 1 && col <= Data.NrOfColumns())) return rhInvalidColumn;
  const bool categorial = Categorial(Data, int(col));
  // The width matters unless identifiers are written, so a bad width is accepted in that case.
  const bool widthUsed = !(categorial && Format.NominalIds);
  if (widthUsed && (Format.FieldWidth < 1 || Format.FieldWidth > 20)) return rhInvalidParams;
  if (!categorial && (Format.DecPlaces < 0 || Format.DecPlaces > 20)) return rhInvalidParams;
  return rhOk;
}

QString RowHeadingOf(const TDataTable &Data, int Col, int Row, const TRowHeadingFormat &Format) {
  const double v = Data.Elem(Col, Row);
  QString text;
  if (Data.IsEmpty(Col, Row)) {
    // no number to write: only the frame
  } else if (!Categorial(Data, Col)) {
    text = strff(v, Format.FieldWidth, Format.DecPlaces);
  } else if (Format.NominalIds) {
    text = Data.ElemNominal(Col, Row);
    // A value without an identifier falls back to its number in width 1, without padding: 3 gives
    // "Ordinal:3".
    if (text.isEmpty()) text = QStringLiteral("Ordinal:") + strff(v, 1, 0);
  } else {
    text = strff(v, Format.FieldWidth, 0);
  }
  // Identifiers are left out so that blanks leading their text are not turned into zeros.
  if (Format.LeadingZeros && !(Categorial(Data, Col) && Format.NominalIds)) text = ZeroFilled(text);
  return Format.Leading + text + Format.Trailing;
}

void CopyColumnToRowHeadings(TDataTable &Data, int Col, const TRowHeadingFormat &Format) {
  TTableUpdate once(Data);
  for (int r = 1; r <= Data.NrOfRows(); ++r) Data.SetRowName(r, RowHeadingOf(Data, Col, r, Format));
}

QStringList RowNamesOf(const TDataTable &Data) {
  QStringList names;
  names.reserve(Data.NrOfRows());
  for (int r = 1; r <= Data.NrOfRows(); ++r) names << Data.RowName(r);
  return names;
}

void RestoreRowNames(TDataTable &Data, const QStringList &Names) {
  TTableUpdate once(Data);
  // The shorter of table and list decides, so surplus names are ignored.
  const int n = std::min<int>(Data.NrOfRows(), int(Names.size()));
  for (int r = 1; r <= n; ++r) Data.SetRowName(r, Names[r - 1]);
}
