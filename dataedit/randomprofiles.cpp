// Tables, pivots, pivot texts and files of the random number generator.
#include "dataedit/randomprofiles.h"

#include "datatable/datatable.h"
#include "foundation/formatting.h"
#include "foundation/random.h"
#include "foundation/scanning.h"
#include "matrix/matrix.h"
#include "statistics/randgen.h"

#include <algorithm>
#include <cmath>

namespace {

// Rounding as the table rules use it, halves to the even neighbour.
int RoundInt(double v) {
  return int(std::nearbyint(v));
}

}  // namespace

TRandPivots DefaultRandPivots() {
  TRandPivots p;
  // Dividing by 11 keeps all ten pivots inside the borders: the first lies at bin 45.45, the last
  // at 454.5. The bins stay fractional here; PivotsToTable rounds them when it draws.
  for (int k = 1; k <= NrOfRandPivots; ++k)
    p[k - 1] = {double(k) / 11 * RandGenResolution, double(k) / 10};
  return p;
}

// Relies on the two-Gauss entries being contiguous in TRandDistType, from rdSkewedLeft to
// rdBimodal.
bool IsTwoGaussType(int DistType) {
  return DistType >= rdSkewedLeft && DistType <= rdBimodal;
}

TTwoGaussShape TwoGaussPreset(int DistType) {
  switch (DistType) {
    case rdSkewedLeft:
      return {-6, 30, 13, 17, 50};
    case rdSkewedRight:
      return {13, 30, -6, 17, 50};
    case rdLeptokurtic:
      return {0, 29, 0, 11, 50};
    case rdPlatykurtic:
      return {-18, 24, 17, 24, 50};
    case rdBimodal:
      return {-50, 20, 50, 20, 50};
    default:
      return {};
  }
}

void MakeTwoGaussTable(TRandGen &Gen, const TTwoGaussShape &Shape) {
  const double m1 = Shape.Mean1 / 100.0, s1 = Shape.StdDev1 / 100.0;
  const double m2 = Shape.Mean2 / 100.0, s2 = Shape.StdDev2 / 100.0;
  const double r = Shape.Ratio / 100.0;
  for (int i = 1; i <= Gen.Resolution(); ++i) {
    // With 500 bins u runs from -0.996 at bin 1 through 0 at bin 250 to 1 at bin 500, the scale of
    // the means once divided by 100.
    const double u = (i - 250) / 250.0;
    // The widths are divisors and must not be 0. The exponent has no factor 1/2, so at a distance
    // of s1 from m1 the first term has fallen to exp(-1), about 0.37.
    Gen.SetProbability(i, (1 - r) * std::exp(-(u - m1) * (u - m1) / (s1 * s1)) +
                              r * std::exp(-(u - m2) * (u - m2) / (s2 * s2)));
  }
}

void PivotsToTable(TRandGen &Gen, TRandPivots &Pivots) {
  // The segments below need ascending bins. The caller's array itself is reordered, and pivots
  // sharing a bin keep their order, which decides the height drawn there.
  std::stable_sort(Pivots.begin(), Pivots.end(),
                   [](const TRandPivot &a, const TRandPivot &b) { return a.Bin < b.Bin; });
  const int res = Gen.Resolution();
  const TRandPivot &first = Pivots.front(), &last = Pivots.back();
  const int x1 = RoundInt(first.Bin);
  // The ramp rises in proportion to the bin: a first pivot at bin 50 with height 0.5 gives bin 10
  // the value 0.1.
  for (int i = 1; i <= x1; ++i)
    Gen.SetProbability(i, first.Bin > 0 ? first.Height * i / first.Bin : 0);
  for (int k = 0; k + 1 < NrOfRandPivots; ++k) {
    const TRandPivot &a = Pivots[k], &b = Pivots[k + 1];
    // Between (100, 0.2) and (200, 0.6), bin 150 gets 0.4. Neighbouring segments both write the
    // bin they share, and the later one wins. Equal bins take a.Height, as the slope would divide
    // by zero.
    for (int i = RoundInt(a.Bin); i <= RoundInt(b.Bin); ++i)
      Gen.SetProbability(i, b.Bin == a.Bin
                                ? a.Height
                                : (i - a.Bin) / (b.Bin - a.Bin) * (b.Height - a.Height) + a.Height);
  }
  // Falls to 0 exactly at bin res. A last pivot already at res keeps its height, since the ramp
  // would have no length to divide by.
  for (int i = RoundInt(last.Bin); i <= res; ++i)
    Gen.SetProbability(i, last.Bin == res
                              ? last.Height
                              : last.Height - (i - last.Bin) / (res - last.Bin) * last.Height);
}

void NormalizePivots(TRandPivots &Pivots) {
  double top = 0;
  for (const TRandPivot &p : Pivots) top = std::max(top, p.Height);
  if (top <= 0) return;
  for (TRandPivot &p : Pivots) p.Height /= top;
}

TRandPivots PivotsFromTable(const TRandGen &Gen) {
  TRandPivots p;
  for (int k = 1; k <= NrOfRandPivots; ++k) {
    // At resolution 500 the bins are 45, 91, 136 and so on up to 455. Heights are copied at the
    // table's own scale; bringing the largest to 1 is left to NormalizePivots.
    const int bin = RoundInt(double(k) * Gen.Resolution() / 11);
    p[k - 1] = {double(bin), Gen.Probability(bin)};
  }
  return p;
}

void FillRandDistribution(TRandGen &Gen, int DistType, TRandDistParams &Params,
                          const TTwoGaussShape &Shape, TRandPivots &Pivots) {
  // Writes the whole number back into the parameter as well as returning it: 0.4 rounds to 0 and
  // becomes 1, 2.5 becomes 2.
  const auto atLeast1 = [](double &v) {
    v = std::max(1, RoundInt(v));
    return int(v);
  };
  switch (DistType) {
    case rdNormal:
      if (Params.Par2 <= 0) Params.Par2 = 0.1;
      Gen.NormalDistri(Params.Par1, Params.Par2);
      break;
    case rdStudentT:
      Gen.tDistri(atLeast1(Params.Par1));
      break;
    case rdFisherF: {
      const int df1 = atLeast1(Params.Par1);
      Gen.FDistri(df1, atLeast1(Params.Par2));
      break;
    }
    case rdChiSquare:
      Gen.Chi2Distri(atLeast1(Params.Par1));
      break;
    case rdWeibull:
      if (Params.Par2 <= 0) Params.Par2 = 1;
      if (Params.Par1 <= 0) Params.Par1 = 1.5;
      Gen.WeibullDistri(Params.Par1, Params.Par2);
      break;
    case rdUserDefined:
      PivotsToTable(Gen, Pivots);
      break;
    default:
      // Entries without a case of their own end here, so rdUniform and unknown numbers both give
      // the uniform table.
      if (IsTwoGaussType(DistType))
        MakeTwoGaussTable(Gen, Shape);
      else
        Gen.UniformDistri();
  }
}

void DragRandPivot(TRandPivots &Pivots, int k, double x, double y, double Low, double High) {
  if (k < 0 || k >= NrOfRandPivots || High == Low) return;
  int c = RoundInt((x - Low) / (High - Low) * RandGenResolution);
  // Staying between the neighbours keeps the array sorted, so index k still means the dragged
  // pivot after PivotsToTable sorts. Rounding the bounds inward matters for fractional bins:
  // neighbours at 45.45 and 136.4 allow 46 to 136.
  const double lo = k == 0 ? 1 : Pivots[k - 1].Bin;
  const double hi = k == NrOfRandPivots - 1 ? RandGenResolution : Pivots[k + 1].Bin;
  c = std::clamp(c, int(std::ceil(lo)), int(std::floor(hi)));
  Pivots[k] = {double(c), std::clamp(y, 0.0, 1.0)};
}

double RandPivotX(const TRandPivot &Pivot, double Low, double High) {
  return Low + std::abs(High - Low) * Pivot.Bin / RandGenResolution;
}

QString RandPivotsToText(const TRandPivots &Pivots) {
  QStringList items;
  for (const TRandPivot &p : Pivots)
    items << u'[' + strff(p.Bin, 1, 0) + u'/' + strff(p.Height, 1, 3) + u']';
  return items.join(u',');
}

void RandPivotsFromText(const QString &Text, TRandPivots &Pivots) {
  QString rest = Text;
  int k = 0;
  // Each pass cuts off the text up to the next "]", so a tail without one is ignored. Surplus
  // items are still cut off, which lets the loop end.
  for (int end = rest.indexOf(u']'); end >= 0; end = rest.indexOf(u']')) {
    const QString item = rest.left(end + 1);
    rest.remove(0, end + 1);
    if (k >= NrOfRandPivots) continue;
    // In ",[91/0.200]" the bracket has index 1, so idx becomes 3, the 1-based place of the 9; the
    // comma between items is skipped this way. Without a bracket idx is 1, the item's start.
    int idx = item.indexOf(u'[') + 2;  // 1-based, behind the "["
    const double x = ScanNumberAt(item, true, dsBoth, idx);
    ++idx;
    const double y = ScanNumberAt(item, true, dsBoth, idx);
    Pivots[k++] = {x, y};
  }
}

bool SaveRandPivots(const QString &FName, const TRandPivots &Pivots) {
  TMatrix m;
  m.SetNrOfColumns(2);
  m.SetNrOfRows(NrOfRandPivots);
  for (int k = 1; k <= NrOfRandPivots; ++k) {
    m.SetElem(1, k, Pivots[k - 1].Bin);
    m.SetElem(2, k, Pivots[k - 1].Height);
  }
  return m.SaveAsXMLFile(FName, RandPivotsDataID);
}

bool LoadRandPivots(const QString &FName, TRandPivots &Pivots) {
  TMatrix m;
  if (!m.LoadFromXMLFile(FName, RandPivotsDataID) || m.NrOfColumns() != 2 ||
      m.NrOfRows() != NrOfRandPivots)
    return false;
  TRandPivots read;
  for (int k = 1; k <= NrOfRandPivots; ++k) {
    const double bin = m.Elem(1, k), height = m.Elem(2, k);
    // Tested before clamping, because std::clamp would let a NaN through. Values go into a local
    // array first, so a bad row halfway leaves the caller's pivots whole.
    if (!std::isfinite(bin) || !std::isfinite(height)) return false;
    read[k - 1] = {std::clamp(bin, 1.0, double(RandGenResolution)), std::clamp(height, 0.0, 1.0)};
  }
  Pivots = read;
  return true;
}

// Copies all it needs from Gen, so later changes to Gen do not reach an existing sampler.
TRandTableSampler::TRandTableSampler(const TRandGen &Gen)
    : FCum(size_t(Gen.Resolution()) + 1),
      FDens(size_t(Gen.Resolution()) + 1),
      FLow(Gen.LowBorder()),
      FWidth((Gen.HighBorder() - Gen.LowBorder()) / Gen.Resolution()) {
  for (int i = 1; i <= Gen.Resolution() + 1; ++i) FDens[size_t(i - 1)] = Gen.Probability(i);
  // Trapezoid area of one bin: densities 0.2 and 0.4 add 0.3. FCum[0] stays 0 and the last element
  // is the total mass.
  for (size_t i = 1; i < FCum.size(); ++i) FCum[i] = FCum[i - 1] + (FDens[i - 1] + FDens[i]) / 2;
  FGuide.resize(4 * FCum.size());
  // As t grows with k, bin only moves forward and one sweep fills the guide. The bound keeps bin
  // at most the last real bin, so Draw can read the entry after it.
  size_t bin = 0;
  for (size_t k = 0; k < FGuide.size(); ++k) {
    const double t = FCum.back() * double(k) / double(FGuide.size());
    while (bin + 2 < FCum.size() && FCum[bin + 1] <= t) ++bin;
    FGuide[k] = int(bin);
  }
}

double TRandTableSampler::Draw() const {
  // Written as a negation so that a NaN total is caught too.
  if (!(FCum.back() > 0)) return FLow;
  const double u = ::Random();
  const double t = u * FCum.back();
  // Needs u below 1, or the index would pass the guide's end. The guide gives a bin at or before
  // the wanted one, leaving the loop few steps to go.
  size_t i = size_t(FGuide[size_t(u * double(FGuide.size()))]);
  while (i + 2 < FCum.size() && FCum[i + 1] <= t) ++i;
  // Within the bin: d0 a + (d1 - d0) a^2 / 2 = r, solved in the form without cancellation.
  const double r = t - FCum[i], d0 = FDens[i], d1 = FDens[i + 1];
  // With d0 = 0, d1 = 1 and r = 0.125, root is 0.5 and a = 0.25 / 0.5 = 0.5. Equal densities need
  // no special case, as nothing is divided by d1 - d0.
  const double root = d0 + std::sqrt(std::max(0.0, d0 * d0 + 2 * (d1 - d0) * r));
  const double a = root > 0 ? std::clamp(2 * r / root, 0.0, 1.0) : 0.0;
  return FLow + (double(i) + a) * FWidth;
}

void FillColumnsWithRandom(TDataTable &Table, const TIntArray &Cols, const TRandGen &Gen) {
  const TRandTableSampler sampler(Gen);
  const int rows = Table.NrOfRows();
  TTableUpdate once(Table);
  TDouble2DArray &mat = Table.NumericData()->Mat;
  for (const int c : Cols) {
    if (c < 1 || c > Table.NrOfColumns()) continue;
    // Writes straight into the column's storage, which leaves the cell states untouched; hence the
    // separate pass that clears only the csNotNumber bit and keeps the others.
    double *col = mat[c - 1].data();
    for (int r = 0; r < rows; ++r) col[r] = sampler.Draw();
    for (int r = 1; r <= rows; ++r)
      if (!Table.IsNumber(c, r)) Table.SetCellState(c, r, Table.CellState(c, r) & ~csNotNumber);
  }
  Table.ChangedData();
}
