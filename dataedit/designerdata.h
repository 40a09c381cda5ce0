// The points of the 2D data designer and how they are written into a table: replacing it,
// overwriting two of its columns, appended as two new columns, or into a matrix clipboard slot.
// Every written cell loses its empty and not-a-number bits and keeps its marks.
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

class TDataTable;

struct TDesignerPoint {
  double x = 0, y = 0;
  int Class = 0;  // 0..127
};
using TDesignerPoints = std::vector<TDesignerPoint>;

// The table becomes 2 columns "DDC-1", "DDC-2" and one row "R-<i>" per point.
void ReplaceWithDesign(TDataTable &Data, const TDesignerPoints &Points);
// Columns ColX and ColY (1-based, inside the table) receive the points and the names
// "DDC-<column>"; the table keeps its size: points beyond its last row are left out.
void OverwriteWithDesign(TDataTable &Data, const TDesignerPoints &Points, int ColX, int ColY);
// Two new columns "DDC-<C+1>", "DDC-<C+2>"; the table grows to the points' rows; cells the
// points do not reach in the new rows and columns are made empty. Row names stay.
void AppendDesign(TDataTable &Data, const TDesignerPoints &Points);
// A matrix clipboard slot: 2 columns "DDC-1", "DDC-2", one row per point, all cell states 0.
void StoreDesignInSlot(TDataTable &Slot, const TDesignerPoints &Points);

// The range doubled about its centre (by 1 on each side when it is empty).
void ZoomOutByTwo(double &Low, double &High);

// The comment after replacing or overwriting: date and time, then where the data came from.
QString DesignerComment(const QDateTime &Now);
