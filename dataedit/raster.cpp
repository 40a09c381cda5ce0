// Raster points in mixed radix of the step counts.
#include "dataedit/raster.h"

#include "datatable/datatable.h"
#include "matrix/matrix.h"

// Counts, checks and builds a full factorial grid. CheckRaster has to pass first, because
// MakeRaster narrows the count to int and divides by Steps - 1. WriteRasterFile builds into a
// table of its own and exports that.
int64_t RasterPointCount(const std::vector<TRasterVariable> &Vars) {
  if (Vars.empty()) return 0;
  int64_t n = 1;
  for (const TRasterVariable &v : Vars) {
    if (v.Steps <= 0) return 0;
    // Tested by division, before the product can overflow; CheckRaster then rejects the saturated
    // count as too large.
    if (n > INT64_MAX / v.Steps) return INT64_MAX;
    n *= v.Steps;
  }
  return n;
}

void RasterRangeLimits(TRasterRange Range, double Min, double Max, double &Lower, double &Upper) {
  // Indexed by TRasterRange: extremes 10 and 20 give 9 to 21 for rrPlus10 and 11 to 19 for
  // rrMinus10.
  static constexpr double Widen[] = {0, 0.1, 0.5, 1, -0.1};
  const double d = Widen[Range] * (Max - Min);
  Lower = Min - d;
  Upper = Max + d;
}

TRasterCheck CheckRaster(const std::vector<TRasterVariable> &Vars, int64_t MaxCells) {
  if (Vars.empty()) return rcNoVariables;
  for (const TRasterVariable &v : Vars)
    if (v.Steps < 2) return rcTooFewSteps;
  const int64_t n = RasterPointCount(Vars);
  if (n > MaxCells / int64_t(Vars.size()) || n > INT32_MAX) return rcTooLarge;
  return rcOK;
}

void MakeRaster(const std::vector<TRasterVariable> &Vars, TDataTable &Raster) {
  const int nv = int(Vars.size());
  const int n = int(RasterPointCount(Vars));
  TTableUpdate once(Raster);
  Raster.Resize(nv, n);
  TDouble2DArray &mat = Raster.NumericData()->Mat;
  for (int i = 1; i <= nv; ++i) Raster.SetColName(i, Vars[size_t(i - 1)].Name);
  for (int r = 0; r < n; ++r) {
    // The row number is split into digits, lowest first: with 3 and 2 steps, row 4 gives digits 1
    // and 1. Digit 0 is Lower, digit Steps - 1 is Upper.
    int index = r;
    for (int i = 0; i < nv; ++i) {
      const TRasterVariable &v = Vars[size_t(i)];
      const int digit = index % v.Steps;
      index /= v.Steps;
      mat[size_t(i)][size_t(r)] = v.Lower + (v.Upper - v.Lower) * digit / (v.Steps - 1);
    }
  }
}

QString WriteRasterFile(const std::vector<TRasterVariable> &Vars, const QString &FName) {
  TDataTable raster;
  MakeRaster(Vars, raster);
  return raster.ExportAsASC(FName, 4);
}
