// The calibration of the curve digitizer: the table of calibration points (pixel position and
// true value) and the affine model, fitted per axis, that maps bitmap pixels to chart values on
// linear or logarithmic axes.
#pragma once

#include <array>
#include <vector>

struct TCalPoint {
  double px = 0, py = 0;  // bitmap pixels, 0 at the top left, y downwards
  double tx = 0, ty = 0;  // true chart values
};

class TDigiCalibration {
 public:
  TDigiCalibration() { Reset(); }

  // The rows of the table; never empty (an empty table is one row of zeros). The fit takes all
  // rows, which may be more than NCalPoints.
  std::vector<TCalPoint> Rows;
  int NCalPoints = 0;
  bool LogX = false, LogY = false;
  // Constant, factor of pixel x, factor of pixel y.
  std::array<double, 3> CalibX{}, CalibY{};

  // One row of zeros, no points; the coefficients stay.
  void Reset();
  // The next point: row NCalPoints + 1 (the table grows when it is shorter).
  void AddPoint(const TCalPoint &Point);
  // Removes row Row (1-based): NCalPoints drops when it is at least 1; the last remaining row is
  // set to zeros instead of removed. Rows outside the table are ignored.
  void DeleteRow(int Row);

  double CalibratedX(double px, double py) const;
  double CalibratedY(double px, double py) const;

  // Fits both axes by least squares on all rows and answers the squares of the correlation of
  // fitted and target values (on the logarithmic scale for a logarithmic axis, where a true
  // value <= 0 counts as -1000). A failed fit keeps that axis' coefficients.
  void Fit(double &r2x, double &r2y);

  // True when every row holds a true value > 0 on that axis (x when XAxis).
  bool AllTrueValuesPositive(bool XAxis) const;

 private:
  double FitAxis(bool XAxis);
};
