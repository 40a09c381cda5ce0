// The logic of the 3D rotation window: three columns of a data set as points of the 3D display,
// the marks set on the rows whose points the user encircles, and the auto-rotation's angles.
#pragma once

#include "foundation/basetypes.h"

#include <array>
#include <cstdint>

class TDataTable;
class TRot3D;

// Data-column numbers on the x, y and z axes.
using TVarix = std::array<int, 3>;

// How unmarked points look.
struct TRot3DLook {
  bool UseClassColors = true;
  TColor SymbolColor = 0;
  int Symbol = 8;
};

// Plot symbols run from 0 to 51.
int ClampRot3DSymbol(int Symbol);

// Empties Display and adds one point per row whose three cells hold numbers, tagged with the row:
// class colour or Look's colour, Look's symbol; a row with any marked cell as symbol 25 in the
// colour of the three cells' marks (the shadow colour when they carry none). Axis columns outside
// the data set show nothing. Axis names are the column names. Returns the number of points.
int ExtractRot3DData(TRot3D &Display, const TDataTable &Data, const TVarix &Varix,
                     const TRot3DLook &Look);

// Sets Bit (0x40 or 0x80) in the three shown cells of every row whose point lies inside Polygon
// (pixels); the other state bits stay. Returns the number of rows marked.
int MarkEncircledRows(const TRot3D &Display, const TPDblArray &Polygon, TDataTable &Data,
                      const TVarix &Varix, uint8_t Bit);

// The two angles the auto rotation drives: each tick adds dx / 10 and dy / 10 degrees, and an
// angle above 360 loses 360 (negative steps are not wrapped).
struct TAutoRotation {
  double vax = 0, vay = 0;
  void Tick(int dx, int dy);
  // The display's view angles: (vax, 90, vay) in mode 2D, (vax, vay, 90) in mode 3D.
  std::array<double, 3> ViewAngles(bool Mode3D) const;
};
