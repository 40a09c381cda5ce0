// The 3D display's rotation matrix, projection, display list and searches.
#include "charts/rot3d.h"
#include "statistics/polygontests.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Turns stored items into screen positions in two stages. MakeVisible shifts and scales the data
// into the integer points of FRot; Project then applies the rotation matrix, the magnification and
// the centre whenever a point is drawn or searched for. A change of view therefore needs only a
// new matrix and a repaint, while a change of data or scaling needs MakeVisible. The matrix is
// kept in thousandths, so projection runs in whole numbers. BackLink leads from a point back to
// its item in the store.
int32_t Milli(double v) {
  return int32_t(std::nearbyint(1000 * v));
}

double Rad(double deg) {
  return deg * (1.0 / 180) * std::numbers::pi;
}

TRotMatrix Stored(const std::array<std::array<double, 3>, 3> &m, TAxDir AxDir) {
  TRotMatrix r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r[i][j] = Milli(m[i][j]);
  // Swapping the first two columns exchanges the roles of x and y in every row, for screen x,
  // screen y and depth alike.
  if (AxDir == adRightHanded)
    for (auto &row : r) std::swap(row[0], row[1]);
  return r;
}

// Rounds to the nearest integer, saturated to the int range (NaN gives 0).
int32_t RoundSaturated(double v) {
  // Only NaN differs from itself. It must be caught here, as it would pass both range tests below
  // and converting it to an integer is undefined.
  if (!(v == v)) return 0;
  const double r = std::nearbyint(v);
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (r <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return int32_t(r);
}

int32_t SaturateInt(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                     std::numeric_limits<int32_t>::max()));
}

}  // namespace

// Turns about z first and then about x. The rows give screen x, screen y and depth; with both
// angles 0 the depth is z alone.
TRotMatrix RotMatrix2D(double AngleX, double AngleZ, TAxDir AxDir) {
  const double cX = std::cos(Rad(AngleX)), sX = std::sin(Rad(AngleX));
  const double cZ = std::cos(Rad(AngleZ)), sZ = std::sin(Rad(AngleZ));
  return Stored({{{cZ, -sZ, 0}, {cX * sZ, cX * cZ, -sX}, {sX * sZ, sX * cZ, cX}}}, AxDir);
}

// Turns about x, then y, then z. The order differs from RotMatrix2D, so the same angles can give
// another view even when AngleY is 0.
TRotMatrix RotMatrix3D(double AngleX, double AngleY, double AngleZ, TAxDir AxDir) {
  const double cX = std::cos(Rad(AngleX)), sX = std::sin(Rad(AngleX));
  const double cY = std::cos(Rad(AngleY)), sY = std::sin(Rad(AngleY));
  const double cZ = std::cos(Rad(AngleZ)), sZ = std::sin(Rad(AngleZ));
  return Stored({{{cY * cZ, sX * sY * cZ - cX * sZ, cX * sY * cZ + sX * sZ},
                  {cY * sZ, sX * sY * sZ + cX * cZ, cX * sY * sZ - sX * cZ},
                  {-sY, sX * cY, cX * cY}}},
                AxDir);
}

// Must run after any change to the angles, the axis direction or the mode. With two axes
// FViewAngle[1] has no effect.
void TRot3D::CalcRotMatrix() {
  FRotMat = FMouseRot3Axes ? RotMatrix3D(FViewAngle[0], FViewAngle[1], FViewAngle[2], FAxDir)
                           : RotMatrix2D(FViewAngle[0], FViewAngle[2], FAxDir);
}

// The bits of i choose the signs: 5 = 4 + 1 is the corner with +x, -y and +z. CornerDepth and the
// face and edge tables rely on the same numbering.
void TRot3D::InitCubeCorners() {
  for (int i = 0; i < 8; ++i)
    CubeCorners[i] = {i & 4 ? FBBSize : -FBBSize, i & 2 ? FBBSize : -FBBSize,
                      i & 1 ? FBBSize : -FBBSize};
}

QPoint TRot3D::Project(int64_t px, int64_t py, int64_t pz) const {
  const auto &R = FRotMat;
  // Matrix entries are in thousandths and FMagnify is 4000 divided by the magnification. At
  // magnification 1 an unrotated x of 1000 gives 1000 * 1000 / 4000 = 250 pixels from the centre.
  // The products need 64 bits; the division truncates toward zero.
  const int64_t sx = (R[0][0] * px + R[0][1] * py + R[0][2] * pz) / FMagnify + FCentX;
  const int64_t sy = (R[1][0] * px + R[1][1] * py + R[1][2] * pz) / FMagnify + FCentY;
  return {SaturateInt(sx), SaturateInt(sy)};
}

// Neither the magnification nor the centre enters, so the result serves to compare depths and is
// no screen distance.
int64_t TRot3D::Depth(int64_t px, int64_t py, int64_t pz) const {
  return FRotMat[2][0] * px + FRotMat[2][1] * py + FRotMat[2][2] * pz;
}

// Indices run from 1 to 3; others give 0. The values carry the rounding to thousandths.
double TRot3D::GetRotMat(int ix, int iy) const {
  if (ix < 1 || ix > 3 || iy < 1 || iy > 3) return 0;
  return FRotMat[ix - 1][iy - 1] / 1000.0;
}

void TRot3D::SetViewAngle(int i, double v) {
  if (v == FViewAngle[i]) return;
  FViewAngle[i] = v;
  // The anchor follows, so that a drag starting without a mouse move before it begins from the new
  // angle.
  FAngleAnchor[i] = v;
  CalcRotMatrix();
  Paint();
}

void TRot3D::SetViewAngles(double vax, double vay, double vaz) {
  if (vax == FViewAngle[0] && vay == FViewAngle[1] && vaz == FViewAngle[2]) return;
  FViewAngle = {vax, vay, vaz};
  FAngleAnchor = FViewAngle;
  CalcRotMatrix();
  Paint();
}

void TRot3D::SetMouseRot3Axes(bool v) {
  if (v == FMouseRot3Axes) return;
  FMouseRot3Axes = v;
  CalcRotMatrix();
  Paint();
}

void TRot3D::SetAxDir(TAxDir v) {
  if (v == FAxDir) return;
  FAxDir = v;
  CalcRotMatrix();
  Paint();
}

void TRot3D::SetMagnification(double v) {
  // NaN would survive the clamp and could not be converted to int. Valid input leaves FMagnify
  // between 800 and 40000, so Project never divides by 0 after this call.
  if (!(v == v)) return;
  v = std::clamp(v, 0.1, 5.0);
  FMagnify = int(std::nearbyint(4000 / v));
  Paint();
}

void TRot3D::SetCentX(int v) {
  if (v == FCentX) return;
  // The centre set here stays within the display; dragging in MouseMove writes FCentX without this
  // limit.
  FCentX = std::clamp(v, 0, FWidth);
  Paint();
}

void TRot3D::SetCentY(int v) {
  if (v == FCentY) return;
  FCentY = std::clamp(v, 0, FHeight);
  Paint();
}

// Rebuilds FRot from the store in two passes: the first collects sums and ranges, the second
// shifts, scales and rounds each point. Both ends of a tkLine count, so n is also the number of
// points to be made.
void TRot3D::MakeVisible() {
  std::array<double, 3> sum{0, 0, 0}, lo{DBL_MAX, DBL_MAX, DBL_MAX},
      hi{-DBL_MAX, -DBL_MAX, -DBL_MAX};
  size_t n = 0;
  auto take = [&](double x, double y, double z) {
    const double v[3] = {x, y, z};
    for (int a = 0; a < 3; ++a) {
      sum[a] += v[a];
      if (v[a] < lo[a]) lo[a] = v[a];
      if (v[a] > hi[a]) hi[a] = v[a];
    }
    ++n;
  };
  for (const Tr3ChartItem &it : FDataContainer) {
    take(it.x, it.y, it.z);
    if (it.ItemKind == tkLine) take(it.x2, it.y2, it.z2);
  }
  // An empty store has no mean or range; the display list is emptied and nothing is painted.
  if (n == 0) {
    FRot.clear();
    return;
  }
  std::array<double, 3> mean = FOrigin;
  if (FAutoOrigin) {
    for (int a = 0; a < 3; ++a) mean[a] = sum[a] / double(n);
    // The mean stays in FOrigin, so switching FAutoOrigin off goes on with the last origin.
    FOrigin = mean;
  }
  std::vector<TRot3DPoint> rot;
  try {
    rot.reserve(n);
  } catch (const std::bad_alloc &) {
    FRot.clear();
    throw EQKTRot3DError(QStringLiteral("Component \"%1\": insufficient memory").arg(objectName()));
  }
  std::array<double, 3> s{1, 1, 1};
  if (FAutoScale) {
    for (int a = 0; a < 3; ++a)
      if (std::fabs(hi[a] - lo[a]) > 1e-30) s[a] = 1000 / (hi[a] - lo[a]);
    if (FIsoMetric) s.fill(std::min({s[0], s[1], s[2]}));
  } else {
    s = FScaleFact;
    if (FIsoMetric) s.fill(s[0]);
  }
  // The factors used are kept, so switching FAutoScale off continues with the same scaling.
  FScaleFact = s;
  auto point = [&](double x, double y, double z, uint32_t code, uint32_t color, int i) {
    TRot3DPoint p;
    p.x = RoundSaturated((x - mean[0]) * s[0]);
    p.y = RoundSaturated((y - mean[1]) * s[1]);
    p.z = RoundSaturated((z - mean[2]) * s[2]);
    // The action code that RenderDisplayList switches on sits in the top byte, above the 24 bits
    // of colour.
    p.Prop = color | (code << 24);
    p.BackLink = i;
    return p;
  };
  for (int i = 0; i < NumItems(); ++i) {
    const Tr3ChartItem &it = FDataContainer[i];
    const uint32_t code = it.ItemKind == tkMarkAt                            ? 3
                          : it.ItemKind == tkLineto                          ? 2
                          : it.ItemKind == tkLine || it.ItemKind == tkMoveto ? 1
                                                                             : 0;
    TRot3DPoint p = point(it.x, it.y, it.z, code, it.color, i);
    if (it.ItemKind == tkMarkAt) p.Mark = it.marklw;
    if (it.ItemKind == tkLineto) p.LineWid = it.marklw;
    rot.push_back(p);
    if (it.ItemKind == tkLine) {
      // The second end follows directly as a draw to the first one's move, and both points carry
      // the same BackLink.
      TRot3DPoint q = point(it.x2, it.y2, it.z2, 2, it.color & 0xFFFFFF, i);
      q.LineWid = it.marklw;
      rot.push_back(q);
    }
  }
  FRot = std::move(rot);
  Paint();
}

// Compares squared distances in data coordinates, taking a tkLine by its first end. The first of
// equally near items wins. If none matches, the result is -1 and dist is the root of DBL_MAX.
int TRot3D::FindNearestItemReal(double mx, double my, double mz, Tr3Item ItemID,
                                double &dist) const {
  int best = -1;
  double bestD = DBL_MAX;
  if (ItemID != tkNone)
    for (int i = 0; i < NumItems(); ++i) {
      const Tr3ChartItem &it = FDataContainer[i];
      if (ItemID != tkEverything && it.ItemKind != ItemID) continue;
      const double d =
          (it.x - mx) * (it.x - mx) + (it.y - my) * (it.y - my) + (it.z - mz) * (it.z - mz);
      if (d < bestD) {
        bestD = d;
        best = i;
      }
    }
  dist = std::sqrt(bestD);
  return best;
}

int TRot3D::FindNearestItemScreen(int mx, int my, Tr3Item ItemID, double &dist) const {
  int best = -1;
  double bestD = DBL_MAX;
  for (const TRot3DPoint &p : FRot) {
    const QPoint s = Project(p.x, p.y, p.z);
    const double dx = double(s.x()) - mx, dy = double(s.y()) - my;
    const double d = dx * dx + dy * dy;
    if (d >= bestD) continue;
    // Items may have been removed since FRot was built, so BackLink is checked before the store is
    // read.
    const Tr3Item kind = p.BackLink < NumItems() ? FDataContainer[p.BackLink].ItemKind : tkNone;
    if (ItemID == tkEverything || kind == ItemID) {
      bestD = d;
      best = p.BackLink;
    }
  }
  dist = std::sqrt(bestD);
  return best;
}

int TRot3D::FindEncircledData(const TPDblArray &pg, TIntArray &ItemList) const {
  ItemList.clear();
  const TPolygonIndex index(pg);
  for (int k = 0; k < NRotObj(); ++k) {
    const QPoint s = Project(FRot[k].x, FRot[k].y, FRot[k].z);
    // The list holds positions in FRot counted from 1, not store indices, and the two ends of a
    // line are tested separately.
    if (index.Contains(s.x(), s.y())) ItemList.push_back(k + 1);
  }
  return int(ItemList.size());
}
