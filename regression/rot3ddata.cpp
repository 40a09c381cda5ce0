// The logic of the 3D rotation window.
#include "regression/rot3ddata.h"

#include "charts/rot3d.h"
#include "datatable/datatable.h"
#include "shell/charthelpers.h"
#include "shell/commdata.h"

#include <algorithm>

namespace {

// Fills a 3D display from three columns of a data table and carries marks from the display back to
// the table. ExtractRot3DData tags each point with its row number, and MarkEncircledRows relies on
// those tags to find the rows again, so the display has to be filled first. TAutoRotation works
// apart from both and turns offsets into view angles.
constexpr uint8_t MarkedSymbol = 25;
constexpr uint8_t Marks = csMarkA | csMarkB;

bool AxesInTable(const TDataTable &Data, const TVarix &Varix) {
  return std::all_of(Varix.begin(), Varix.end(),
                     [&](int c) { return c >= 1 && c <= Data.NrOfColumns(); });
}

}  // namespace

int ClampRot3DSymbol(int Symbol) {
  return std::clamp(Symbol, 0, 51);
}

int ExtractRot3DData(TRot3D &Display, const TDataTable &Data, const TVarix &Varix,
                     const TRot3DLook &Look) {
  Display.Clear();
  int shown = 0;
  if (AxesInTable(Data, Varix)) {
    for (int r = 1; r <= Data.NrOfRows(); ++r) {
      // Rows with a non-numeric cell in an axis column are skipped, so item positions and row
      // numbers can differ, hence the tag.
      if (!std::all_of(Varix.begin(), Varix.end(), [&](int c) { return Data.IsNumber(c, r); }))
        continue;
      const int cls = std::clamp(Data.RowAttrib(r), 0, int(ClassColors.size()) - 1);
      Display.SetColorData(Look.UseClassColors ? ClassColors[size_t(cls)] : Look.SymbolColor);
      Display.SetDataTag(r);
      uint8_t m = 0;
      for (int c : Varix) m |= Data.CellState(c, r) & Marks;
      const double x = Data.Elem(Varix[0], r), y = Data.Elem(Varix[1], r),
                   z = Data.Elem(Varix[2], r);
      // A row marked only outside the axis columns has m at 0 but still gets the marked symbol, in
      // the colour of MarkColor(0).
      if (m == 0 && !Data.IfRowHasCellState(r, Marks)) {
        Display.MarkAt(x, y, z, uint8_t(ClampRot3DSymbol(Look.Symbol)));
      } else {
        Display.SetColorData(MarkColor(m));
        Display.MarkAt(x, y, z, MarkedSymbol);
      }
      ++shown;
    }
  }
  Display.SetAxNameX(Data.ColName(Varix[0]));
  Display.SetAxNameY(Data.ColName(Varix[1]));
  Display.SetAxNameZ(Data.ColName(Varix[2]));
  Display.MakeVisible();
  return shown;
}

int MarkEncircledRows(const TRot3D &Display, const TPDblArray &Polygon, TDataTable &Data,
                      const TVarix &Varix, uint8_t Bit) {
  TIntArray points;
  Display.FindEncircledData(Polygon, points);
  int marked = 0;
  for (int p : points) {
    // Display point p stands for item p - 1: the display holds points only.
    if (p < 1 || p > Display.NumItems()) continue;
    const int row = Display.GetItemParams(p - 1).tag;
    if (row < 1 || row > Data.NrOfRows()) continue;
    for (int c : Varix) Data.SetCellState(c, row, Data.CellState(c, row) | Bit);
    ++marked;
  }
  // Called once after all cells have been changed, and not at all when no row was marked.
  if (marked > 0) Data.ChangedCellStates();
  return marked;
}

void TAutoRotation::Tick(int dx, int dy) {
  vax += dx / 10.0;
  vay += dy / 10.0;
  // With dx 25 the angle grows by 2.5, so 359 becomes 361.5 and wraps to 1.5.
  if (vax > 360) vax -= 360;
  if (vay > 360) vay -= 360;
}

std::array<double, 3> TAutoRotation::ViewAngles(bool Mode3D) const {
  if (Mode3D) return {vax, vay, 90};
  return {vax, 90, vay};
}
