// Copying a block of sheet cells into a data table.
#include "dataedit/sheetimport.h"

#include "dataedit/sheetstore.h"
#include "datatable/datatable.h"
#include "datatable/nominalmerges.h"

namespace {

// Copies a block of sheet cells into a data table, column by column. ImportSheetBlock sizes the
// target, names its rows and columns, then hands each cell to ImportCell. One TNominalMerges
// record is shared by the whole run and yields the remarks at the end.
QString NameText(const TSheet &Sheet, int Row, int Col, const QString &DateFormat) {
  return ShownCellText(Sheet, Sheet.At(Row, Col), DateFormat);
}

void ImportCell(const TSheet &Sheet, const TSheetCell *Cell, int Col, int Row, TDataTable &T,
                TNominalMerges &Merges) {
  // An absent cell counts as blank, so Cell is known to be non-null in both branches that read it.
  const TSheetCellKind kind = Cell ? Cell->Kind : skBlank;
  // A boolean is 1 for TRUE and 0 for FALSE, as Excel, R and pandas count it.
  if (kind == skNumber || kind == skDate || kind == skFormulaNumber || kind == skBoolean) {
    T.SetElem(Col, Row, Cell->Value);
    T.SetCellState(Col, Row, 0);
    return;
  }
  // A formula's text result is a text as any other.
  if (kind == skText || kind == skFormulaText) {
    // This comes before the identifier is looked at, so even an empty text makes the column
    // nominal.
    T.SetMScaleType(Col, stNominal);
    const QString text = Sheet.Text(*Cell);
    // "Temperature 1" and "Temperature 2" both become "Temperatur" and share one ordinal.
    const QString id = text.left(SheetNominalIDLength);
    int ord = T.OrdinalOfNominalID(Col, id, true);
    if (ord < 0 && !id.isEmpty()) ord = T.AddNominalID(Col, id);
    if (ord >= 0) {
      // The uncut text is recorded, since the shortened one could not show that different texts
      // met.
      Merges.Took(Col, ord, text);
      T.SetElem(Col, Row, ord);
      T.SetCellState(Col, Row, 0);
      return;
    }
  }
  // Blanks, errors and texts without a usable identifier end here.
  T.SetElem(Col, Row, 0);
  T.SetCellState(Col, Row, csEmpty);
}

}  // namespace

QStringList ImportSheetBlock(const TSheet &Sheet, const TSheetBlock &Block,
                             const QString &DateFormat, TDataTable &Target) {
  TNominalMerges merges;
  Target.Clear();
  Target.Resize(Block.Columns(), Block.Rows());
  for (int i = 1; i <= Block.Rows(); ++i)
    Target.SetRowName(i, Block.NameCol < 0
                             ? QStringLiteral("R-%1").arg(i)
                             : NameText(Sheet, Block.Top + i - 1, Block.NameCol, DateFormat));
  for (int j = 1; j <= Block.Columns(); ++j) {
    // Sheet coordinates start at 0 and table ones at 1: with Left 2, table column 1 is sheet
    // column 2.
    const int col = Block.Left + j - 1;
    Target.SetColName(j, Block.NameRow < 0 ? QStringLiteral("C-%1").arg(j)
                                           : NameText(Sheet, Block.NameRow, col, DateFormat));
    for (int i = 1; i <= Block.Rows(); ++i)
      ImportCell(Sheet, Sheet.At(Block.Top + i - 1, col), j, i, Target, merges);
  }
  return merges.Remarks(Target);
}
