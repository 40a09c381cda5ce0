// The digitizer's calibration model.
#include "dataedit/digicalibration.h"

#include "statistics/curvefit.h"
#include "statistics/svd.h"

#include <cmath>

namespace {

// The order is constant, px, py; FitAxis has to store its result that way.
double Affine(const std::array<double, 3> &c, double px, double py) {
  return c[0] + c[1] * px + c[2] * py;
}

}  // namespace

void TDigiCalibration::Reset() {
  // One blank row remains, and NCalPoints = 0 tells that it holds no point yet.
  Rows.assign(1, TCalPoint{});
  NCalPoints = 0;
}

void TDigiCalibration::AddPoint(const TCalPoint &Point) {
  ++NCalPoints;
  // The first point after Reset goes into the blank row; later ones lengthen the list when it is
  // full.
  if (int(Rows.size()) < NCalPoints) Rows.resize(size_t(NCalPoints));
  Rows[size_t(NCalPoints - 1)] = Point;
}

void TDigiCalibration::DeleteRow(int Row) {
  if (Row < 1 || Row > int(Rows.size())) return;
  if (Rows.size() > 1)
    Rows.erase(Rows.begin() + (Row - 1));
  else
    Rows[0] = TCalPoint{};
  if (NCalPoints >= 1) --NCalPoints;
}

double TDigiCalibration::CalibratedX(double px, double py) const {
  const double v = Affine(CalibX, px, py);
  // A logarithmic axis was fitted to the logarithms, so the model's value is turned back here.
  return LogX ? std::exp(v) : v;
}

double TDigiCalibration::CalibratedY(double px, double py) const {
  const double v = Affine(CalibY, px, py);
  return LogY ? std::exp(v) : v;
}

double TDigiCalibration::FitAxis(bool XAxis) {
  const bool logAxis = XAxis ? LogX : LogY;
  std::array<double, 3> &coeffs = XAxis ? CalibX : CalibY;
  const size_t n = Rows.size();
  TDoubleArray target(n);
  TDouble2DArray design(3, TDoubleArray(n));
  for (size_t r = 0; r < n; ++r) {
    const double t = XAxis ? Rows[r].tx : Rows[r].ty;
    // Without a logarithm for zero or less, -1000 takes its place and the fit still runs.
    target[r] = !logAxis ? t : (t > 0 ? std::log(t) : -1000.0);
    design[0][r] = Rows[r].px;
    design[1][r] = Rows[r].py;
    design[2][r] = 1;
  }
  TDoubleArray fitted;
  bool nearSingular = false;
  // The constant is the third design column and moves to the front. If the regression fails or
  // gives a value that is not finite, the former coefficients stay and r squared below is computed
  // with them.
  if (MultiLinReg(design, target, fitted, nullptr, nearSingular) && fitted.size() == 3 &&
      std::isfinite(fitted[0]) && std::isfinite(fitted[1]) && std::isfinite(fitted[2]))
    coeffs = {fitted[2], fitted[0], fitted[1]};
  TCurveFit fit;
  fit.Init();
  // Compares the model with the targets, on a logarithmic axis therefore in logarithms.
  for (size_t r = 0; r < n; ++r)
    fit.EnterStatValue(Affine(coeffs, Rows[r].px, Rows[r].py), target[r]);
  const double corr = fit.CorrCoeff();
  return corr * corr;
}

void TDigiCalibration::Fit(double &r2x, double &r2y) {
  r2x = FitAxis(true);
  r2y = FitAxis(false);
}

bool TDigiCalibration::AllTrueValuesPositive(bool XAxis) const {
  // Goes over all rows, a blank one included.
  for (const TCalPoint &p : Rows)
    if ((XAxis ? p.tx : p.ty) <= 0) return false;
  return true;
}
