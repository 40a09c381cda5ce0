// The surface plot's state: properties, view angles, rotation, height calibration, colour
// coding and the grid's extremes.
#include "charts/paintedpanel.h"
#include "charts/plot3d.h"
#include "charts/scaleticks.h"
#include "foundation/colors.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Keeps the state from which the plot is painted and turns grid heights into cube coordinates,
// screen points and colours. Setters store a value, often after folding or clamping it, and
// usually call Paint; a new angle first rebuilds the rotation matrix, a new range the height
// calibration. Grid writes just mark the extremes stale and fit the screen maps to the grid, and
// EnsureExtremes rescans later. GridChanged does nothing while painting is held, so releasing the
// hold has to run it before the next paint.
double NormalizeViewAngle(double v) {
  if (v > 360) v = std::fmod(v / 360, 1.0) * 360;
  if (v < 0) v = std::fmod(v / 360, 1.0) * 360 + 360;
  return v;
}

int Plot3DDecPlaces(int Dec, double High, double Low) {
  // Only -2 asks for an automatic choice. An automatic result of -1 is handed back as -2.
  if (Dec != -2) return Dec;
  const int d = AutoDecPlaces(Dec, High, Low);
  return d == -1 ? -2 : d;
}

TPlot3D::TPlot3D(QObject *owner) : QObject(owner) {
  FGrafBmp = QImage(FWidth - 2, FHeight - 2, QImage::Format_RGB32);
  GridMat.OnChange = [this](QObject *) { GridChanged(); };
  FCentX = FWidth / 2;
  FCentY = FHeight / 2;
  CalcRotMatrix();
  // Assigned directly instead of through SetSuppressPaint, so construction itself triggers no
  // paint.
  FSuppressPaint = false;
}

void TPlot3D::SetSize(int Width, int Height) {
  // A size of at least 1 keeps the divisions by FWidth and FHeight in the mouse code valid.
  Width = std::max(Width, 1);
  Height = std::max(Height, 1);
  if (Width == FWidth && Height == FHeight) return;
  FWidth = Width;
  FHeight = Height;
  if (FAutoCenter) {
    FCentX = FWidth / 2;
    FCentY = FHeight / 2;
  }
  Paint();
}

void TPlot3D::SetSuppressPaint(bool v) {
  const bool was = FSuppressPaint;
  FSuppressPaint = v;
  // Only the change from held to free catches up; passing false again paints nothing.
  if (was && !v) {
    GridChanged();
    Paint();
  }
}

// Every element write lands here: the extremes are rescanned once, when next needed.
void TPlot3D::GridChanged() {
  if (FSuppressPaint) return;
  FExtremesStale = true;
  const int nc = GridMat.NrOfColumns(), nr = GridMat.NrOfRows();
  for (TIntMatrix *m : {&ProjMapX, &ProjMapY, &ProjMapZ})
    if (m->NrOfColumns() != nc || m->NrOfRows() != nr) m->Resize(nc, nr);
}

void TPlot3D::EnsureExtremes() {
  if (!FExtremesStale) return;
  FExtremesStale = false;
  GridMat.MinMax(1, 1, GridMat.NrOfColumns(), GridMat.NrOfRows(), FMinZ, FMaxZ);
}

// Turns about the vertical axis by angle 2, then tilts by angle 0; FViewAngle[1] does not enter.
// Rows 0 and 1 give screen x and y, row 2 the depth, which grows towards the viewer.
void TPlot3D::CalcRotMatrix() {
  const double a = FViewAngle[0] * std::numbers::pi / 180,
               c = FViewAngle[2] * std::numbers::pi / 180;
  FRotMat = {{{std::cos(c), -std::sin(c), 0},
              {std::cos(a) * std::sin(c), std::cos(a) * std::cos(c), -std::sin(a)},
              {std::sin(a) * std::sin(c), std::sin(a) * std::cos(c), std::cos(a)}}};
  // Rounding leftovers, such as the cosine of 90 degrees, become exact zeros.
  for (auto &row : FRotMat)
    for (double &e : row)
      if (std::fabs(e) < 1e-6) e = 0;
}

double TPlot3D::GetRotMat(int ix, int iy) const {
  // Indices count from 1 here, while the array behind them counts from 0.
  if (ix < 1 || ix > 3 || iy < 1 || iy > 3) return 0;
  return FRotMat[ix - 1][iy - 1];
}

void TPlot3D::SetViewAngleX(double v) {
  if (v == FViewAngle[0]) return;
  // 370 is stored as 10 and -30 as 330, but exactly 360 stays 360.
  FViewAngle[0] = NormalizeViewAngle(v);
  CalcRotMatrix();
  Paint();
}

void TPlot3D::SetViewAngleZ(double v) {
  if (v == FViewAngle[2]) return;
  FViewAngle[2] = NormalizeViewAngle(v);
  CalcRotMatrix();
  Paint();
}

void TPlot3D::SetViewAngles(double vax, double vaz) {
  if (vax == FViewAngle[0] && vaz == FViewAngle[2]) return;
  FViewAngle[0] = NormalizeViewAngle(vax);
  FViewAngle[2] = NormalizeViewAngle(vaz);
  CalcRotMatrix();
  Paint();
}

void TPlot3D::SetMagnification(double v) {
  // Clamping would let a NaN through into every projected point.
  if (!std::isfinite(v)) return;
  FMagnify = std::clamp(v, 0.1, 5.0);
  Paint();
}

void TPlot3D::SetCentX(int v) {
  // While centring is automatic the argument is ignored and both centres are set back to the
  // middle, without a paint.
  if (FAutoCenter) {
    FCentX = FWidth / 2;
    FCentY = FHeight / 2;
    return;
  }
  if (v == FCentX) return;
  // The centre may leave the picture by one full width: at width 400 it ranges from -400 to 800.
  FCentX = std::clamp(v, -FWidth, 2 * FWidth);
  Paint();
}

void TPlot3D::SetCentY(int v) {
  if (FAutoCenter) {
    FCentX = FWidth / 2;
    FCentY = FHeight / 2;
    return;
  }
  if (v == FCentY) return;
  FCentY = std::clamp(v, -FHeight, 2 * FHeight);
  Paint();
}

void TPlot3D::SetAutoCenter(bool v) {
  if (v == FAutoCenter) return;
  FAutoCenter = v;
  if (v) {
    FCentX = FWidth / 2;
    FCentY = FHeight / 2;
  }
}

void TPlot3D::AutoScale() {
  const int nc = GridMat.NrOfColumns(), nr = GridMat.NrOfRows();
  if (nc < 1 || nr < 1) return;
  EnsureExtremes();
  const double m = std::max(nc, nr);
  FScl[0] = m / nc;
  FScl[1] = m / nr;
  // Stretches the span of the data to the span of the z range: heights from 20 to 70 in a range of
  // 0 to 100 give 2. A flat grid would divide by zero and gets 1.
  FScl[2] = FMaxZ != FMinZ ? (RangeZHigh() - RangeZLow()) / (FMaxZ - FMinZ) : 1;
  Paint();
}

void TPlot3D::Reset() {
  FCentX = FWidth / 2;
  FCentY = FHeight / 2;
  FScl = {1, 1, 1};
  FViewAngle = {66, 0, 135};
  FMagnify = 1;
  CalcRotMatrix();
  Paint();
}

void TPlot3D::Clear() {
  GridMat.Fill(0);
  Paint();
}

// Spreads the nodes, counted from 1, evenly over -150 to 150: four columns are 100 apart and land
// at -150, -50, 50 and 150. A single column sits at 0.
double TPlot3D::NodeX(int c) const {
  const int n = GridMat.NrOfColumns();
  return (c - n / 2.0 - 0.5) * (n > 1 ? 300.0 / (n - 1) : 1);
}

double TPlot3D::NodeY(int r) const {
  const int n = GridMat.NrOfRows();
  return (r - n / 2.0 - 0.5) * (n > 1 ? 300.0 / (n - 1) : 1);
}

namespace {

// Rounds half to even, saturated to the int range; NaN gives 0.
int RoundPixel(double v) {
  if (!(v == v)) return 0;
  return int(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
}

}  // namespace

// Scales, rotates, magnifies and then shifts to the centre. Depth is not used, so the projection
// is parallel and distant parts do not shrink.
QPoint TPlot3D::Project(double x, double y, double z) const {
  const double X = FScl[0] * x, Y = FScl[1] * y, Z = FScl[2] * z;
  const auto &R = FRotMat;
  return {RoundPixel((R[0][0] * X + R[0][1] * Y + R[0][2] * Z) * FMagnify + FCentX),
          RoundPixel((R[1][0] * X + R[1][1] * Y + R[1][2] * Z) * FMagnify + FCentY)};
}

// The bits 4, 2 and 1 of a corner number choose the positive side in x, y and z: corner 5 is high
// in x and z and low in y.
double TPlot3D::CornerDepth(int k) const {
  return FRotMat[2][0] * (k & 4 ? 1 : -1) + FRotMat[2][1] * (k & 2 ? 1 : -1) +
         FRotMat[2][2] * (k & 1 ? 1 : -1);
}

// Factor and offset that carry the z range onto -150 to 150. A range of 0 to 100 gives 3 and -150,
// so a height of 50 lands at 0. The two ends must differ, which the range setters see to.
void TPlot3D::CalcZCalibration() {
  FCalibZk = 300 / (RangeZHigh() - RangeZLow());
  FCalibZd = -150 - RangeZLow() * FCalibZk;
}

void TPlot3D::SetRangeLow(TP3ScaleKind axis, double v) {
  // The end being set gives way when both would be equal: low 5 against high 5 becomes 4.
  FRange[axis][0] = v == FRange[axis][1] ? v - 1 : v;
  CalcZCalibration();
  Paint();
}

void TPlot3D::SetRangeHigh(TP3ScaleKind axis, double v) {
  FRange[axis][1] = v == FRange[axis][0] ? v + 1 : v;
  CalcZCalibration();
  Paint();
}

void TPlot3D::SetRange(double xLow, double xHigh, double yLow, double yHigh, double zLow,
                       double zHigh) {
  const double v[3][2] = {{xLow, xHigh}, {yLow, yHigh}, {zLow, zHigh}};
  for (int a = 0; a < 3; ++a) {
    const bool same = v[a][0] == v[a][1];
    // Here equal ends open to both sides: 5 and 5 become 4.5 and 5.5.
    FRange[a] = {same ? v[a][0] - 0.5 : v[a][0], same ? v[a][1] + 0.5 : v[a][1]};
  }
  CalcZCalibration();
  Paint();
}

void TPlot3D::SetColorScaleLow(double v) {
  // The negated test also refuses NaN. Low stays strictly below high, as the clamp and the
  // division in ValueToColor require.
  if (!(v < FColorScaleHigh)) return;
  FColorScaleLow = v;
  Paint();
}

void TPlot3D::SetColorScaleHigh(double v) {
  if (!(v > FColorScaleLow)) return;
  FColorScaleHigh = v;
  Paint();
}

void TPlot3D::SetColorCodingMode(TColorCodingMode v) {
  if (v == FColorCodingMode) return;
  FColorCodingMode = v;
  Paint();
}

void TPlot3D::SetColorCodeAvg(bool v) {
  if (v == FColorCodeAvg) return;
  FColorCodeAvg = v;
  Paint();
}

namespace {

// Mixes each of the three colour bytes separately: from 0 to 200 with t at 0.25 gives 50.
TColor Blend(TColor lo, TColor hi, double t) {
  TColor c = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int l = int((lo >> shift) & 0xFF), h = int((hi >> shift) & 0xFF);
    c |= TColor(std::clamp(int(std::nearbyint(t * (h - l) + l)), 0, 255)) << shift;
  }
  return c;
}

}  // namespace

TColor TPlot3D::ValueToColor(double h) const {
  h = std::clamp(h, FColorScaleLow, FColorScaleHigh);
  const double f = (h - FColorScaleLow) / (FColorScaleHigh - FColorScaleLow);
  switch (FColorCodingMode) {
    case ccmThreeColors:
      // Each half of the scale is stretched to a full blend: f at 0.75 is halfway from Mid to
      // High.
      return f >= 0.5 ? Blend(FColors.Mid, FColors.High, 2 * (f - 0.5))
                      : Blend(FColors.Low, FColors.Mid, 2 * f);
    case ccmColorArray:
      return IsoColors.Size() < 1
                 ? 0
                 : IsoColors.ColorElem(int(std::nearbyint(f * IsoColors.Size()))) & 0xFFFFFF;
    default:
      return Blend(FColors.Low, FColors.High, f);
  }
}

void TPlot3D::SetCaption(TP3ScaleKind axis, const QString &s) {
  if (s == FCapt[axis]) return;
  FCapt[axis] = s;
  Paint();
}

void TPlot3D::SetLabDist(TP3ScaleKind axis, int v) {
  if (v == FLabDist[axis]) return;
  FLabDist[axis] = v;
  Paint();
}

void TPlot3D::SetDecPlace(TP3ScaleKind axis, int v) {
  // -2 is the lowest value because it selects the automatic number of places.
  FDecPlace[axis] = std::clamp(v, -2, 12);
  Paint();
}

void TPlot3D::SetMinTick(TP3ScaleKind axis, int v) {
  if (v == FNTicks[axis]) return;
  FNTicks[axis] = std::clamp(v, 2, 20);
  Paint();
}

void TPlot3D::SetVisibleCoords(TP3ScaleKind axis, bool v) {
  FVisibleAx[axis] = v;
  Paint();
}

void TPlot3D::SetBoundBoxStyle(TBoundingBox v) {
  if (v == FBoundBox) return;
  FBoundBox = v;
  Paint();
}

void TPlot3D::SetMeshKind(TMeshKind v) {
  if (v == FMeshKind) return;
  FMeshKind = v;
  Paint();
}

void TPlot3D::SetMeshVisible(bool v) {
  if (v == FMeshVisible) return;
  FMeshVisible = v;
  Paint();
}

void TPlot3D::SetFrameStyle(TFrameStyle v) {
  if (v == FFrameStyle) return;
  FFrameStyle = v;
  Paint();
}

void TPlot3D::SetColorScheme(TColorScheme v) {
  if (v == FColorScheme) return;
  FColorScheme = v;
  PaletteFrameLines(v, FColGrayLine, FColWhiteLine);
  Paint();
}

void TPlot3D::SetColors(const TColors &c) {
  FColors = c;
  Paint();
}

void TPlot3D::SetColor(TColor &field, TColor c) {
  field = c;
  Paint();
}
