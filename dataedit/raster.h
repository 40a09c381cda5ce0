// The regular (full factorial) raster over chosen variables, written as an ASC data file.
#pragma once

#include <QString>

#include <cstdint>
#include <vector>

class TDataTable;

struct TRasterVariable {
  QString Name;
  double Lower = 0, Upper = 0;
  int Steps = 3;
};

// The product of the step counts (64 bits); 0 without variables.
int64_t RasterPointCount(const std::vector<TRasterVariable> &Vars);

enum TRasterRange : int { rrFull = 0, rrPlus10 = 1, rrPlus50 = 2, rrPlus100 = 3, rrMinus10 = 4 };
// The limits a range button gives for a column of extremes Min and Max.
void RasterRangeLimits(TRasterRange Range, double Min, double Max, double &Lower, double &Upper);

enum TRasterCheck : int { rcOK = 0, rcTooFewSteps = 1, rcTooLarge = 2, rcNoVariables = 3 };
// Whether the raster can be built: every variable at least 2 steps, the cells within MaxCells.
TRasterCheck CheckRaster(const std::vector<TRasterVariable> &Vars, int64_t MaxCells);

// One column per variable and one row per raster point, the first variable varying fastest.
// Call only after CheckRaster gave rcOK.
void MakeRaster(const std::vector<TRasterVariable> &Vars, TDataTable &Raster);

// Builds the raster and writes it with 4 decimals through a temporary file; the error text,
// empty on success.
QString WriteRasterFile(const std::vector<TRasterVariable> &Vars, const QString &FName);
