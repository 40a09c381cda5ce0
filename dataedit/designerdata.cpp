// Writing the 2D data designer's points into tables.
#include "dataedit/designerdata.h"

#include "datatable/datatable.h"

#include <algorithm>

namespace {

void Put(TDataTable &Data, int Col, int Row, double Value) {
  Data.SetElem(Col, Row, Value);
  // The complement is computed as an int, so the result is cast back to the byte of a cell state.
  Data.SetCellState(Col, Row, uint8_t(Data.CellState(Col, Row) & ~csNotNumber));
}

void PutPoint(TDataTable &Data, const TDesignerPoint &p, int ColX, int ColY, int Row) {
  Put(Data, ColX, Row, p.x);
  Put(Data, ColY, Row, p.y);
  // The class belongs to the row, so it replaces the attribute that the other columns of this row
  // share.
  Data.SetRowAttrib(Row, p.Class);
}

void NameDesignColumn(TDataTable &Data, int Col, int Number) {
  Data.SetColName(Col, QStringLiteral("DDC-%1").arg(Number));
  Data.SetMScaleType(Col, stInterval);
}

}  // namespace

void ReplaceWithDesign(TDataTable &Data, const TDesignerPoints &Points) {
  const int n = int(Points.size());
  Data.Resize(2, n);
  NameDesignColumn(Data, 1, 1);
  NameDesignColumn(Data, 2, 2);
  for (int i = 1; i <= n; ++i) {
    PutPoint(Data, Points[size_t(i - 1)], 1, 2, i);
    Data.SetRowName(i, QStringLiteral("R-%1").arg(i));
  }
}

void OverwriteWithDesign(TDataTable &Data, const TDesignerPoints &Points, int ColX, int ColY) {
  NameDesignColumn(Data, ColX, ColX);
  NameDesignColumn(Data, ColY, ColY);
  // Ten points in a table of eight rows lose the last two; with fewer points than rows, the rows
  // below keep their values and names.
  const int n = std::min(int(Points.size()), Data.NrOfRows());
  for (int i = 1; i <= n; ++i) {
    PutPoint(Data, Points[size_t(i - 1)], ColX, ColY, i);
    Data.SetRowName(i, QStringLiteral("R-%1").arg(i));
  }
}

void AppendDesign(TDataTable &Data, const TDesignerPoints &Points) {
  // The old size must be read before Resize, since the loops below use it to find the new cells.
  const int cols = Data.NrOfColumns(), rows = Data.NrOfRows(), n = int(Points.size());
  Data.Resize(cols + 2, std::max(rows, n));
  NameDesignColumn(Data, cols + 1, cols + 1);
  NameDesignColumn(Data, cols + 2, cols + 2);
  for (int i = 1; i <= n; ++i) PutPoint(Data, Points[size_t(i - 1)], cols + 1, cols + 2, i);
  // At most one of the two loops does anything. With 5 rows and 8 points, rows 6 to 8 of the old
  // columns become empty; with 8 rows and 5 points, rows 6 to 8 of the new columns do.
  for (int r = rows + 1; r <= n; ++r)
    for (int c = 1; c <= cols; ++c) Data.SetCellState(c, r, csEmpty);
  for (int r = n + 1; r <= rows; ++r)
    for (int c = cols + 1; c <= cols + 2; ++c) Data.SetCellState(c, r, csEmpty);
}

void StoreDesignInSlot(TDataTable &Slot, const TDesignerPoints &Points) {
  const int n = int(Points.size());
  Slot.Resize(2, n);
  NameDesignColumn(Slot, 1, 1);
  NameDesignColumn(Slot, 2, 2);
  for (int i = 1; i <= n; ++i) {
    PutPoint(Slot, Points[size_t(i - 1)], 1, 2, i);
    // Put keeps marks that were in the slot, so the states are cleared after it.
    Slot.SetCellState(1, i, 0);
    Slot.SetCellState(2, i, 0);
  }
}

void ZoomOutByTwo(double &Low, double &High) {
  // Taken before either bound moves: 2..6 becomes 0..8, and the empty range 5..5 becomes 4.5..5.5.
  const double d = High == Low ? 0.5 : (High - Low) / 2;
  Low -= d;
  High += d;
}

QString DesignerComment(const QDateTime &Now) {
  return Now.toString(QStringLiteral("yyyy-MM-dd HH:mm")) +
         QStringLiteral("<br>Data created by 2D data designer.");
}
