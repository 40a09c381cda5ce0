// The distribution tables of the random number generator window: the twelve kinds, the two-Gauss
// shapes, the drawn profile of ten pivots with its texts and files, and filling columns.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <array>
#include <vector>

class TDataTable;
class TRandGen;

// Entries of the distribution list, in its order.
enum TRandDistType : int {
  rdUniform = 0,
  rdNormal = 1,
  rdStudentT = 2,
  rdFisherF = 3,
  rdChiSquare = 4,
  rdWeibull = 5,
  rdSkewedLeft = 6,
  rdSkewedRight = 7,
  rdLeptokurtic = 8,
  rdPlatykurtic = 9,
  rdBimodal = 10,
  rdUserDefined = 11
};

inline constexpr int NrOfRandPivots = 10;
inline constexpr int RandGenResolution = 500;

// Bin is the bin index (1..resolution), Height the relative height 0..1.
struct TRandPivot {
  double Bin = 0;
  double Height = 0;
};
using TRandPivots = std::array<TRandPivot, NrOfRandPivots>;

// Pivot k (1..10) at bin k/11 of the resolution, height k/10.
TRandPivots DefaultRandPivots();

// The five two-Gauss scroll bars: positions -100..100, widths 1..100, ratio 0..100.
struct TTwoGaussShape {
  int Mean1 = 0, StdDev1 = 20, Mean2 = 0, StdDev2 = 20, Ratio = 50;
};

bool IsTwoGaussType(int DistType);
// The preset of the entries rdSkewedLeft .. rdBimodal; the start values for the others.
TTwoGaussShape TwoGaussPreset(int DistType);

// p(i) = (1 - R) exp(-(u - M1)^2 / S1^2) + R exp(-(u - M2)^2 / S2^2) with u = (i - 250) / 250,
// relative to the borders whatever they are.
void MakeTwoGaussTable(TRandGen &Gen, const TTwoGaussShape &Shape);
// Sorts the pivots by bin and draws the profile: a ramp up to the first, straight lines between
// neighbours and a ramp down to 0 at the upper border.
void PivotsToTable(TRandGen &Gen, TRandPivots &Pivots);
// Divides the heights by the largest one; nothing when none is positive.
void NormalizePivots(TRandPivots &Pivots);
// Pivot k at bin k * resolution / 11 (rounded) with the height of that bin.
TRandPivots PivotsFromTable(const TRandGen &Gen);

// The parameters of a distribution entry; out-of-range values are raised to their minimum in
// place, so the window can show what was used.
struct TRandDistParams {
  double Par1 = 0, Par2 = 0.1;
};
// Fills the table of Gen for the entry (borders as set): the densities, the two-Gauss shape or
// the pivots. Not standardized.
void FillRandDistribution(TRandGen &Gen, int DistType, TRandDistParams &Params,
                          const TTwoGaussShape &Shape, TRandPivots &Pivots);

// Pivot k (0-based) dragged to (x, y) on a chart whose x scale runs Low..High: the bin follows x
// within the neighbours' bins, the height is y within 0..1.
void DragRandPivot(TRandPivots &Pivots, int k, double x, double y, double Low, double High);
// The chart position of pivot k: x = Low + |High - Low| * bin / resolution.
double RandPivotX(const TRandPivot &Pivot, double Low, double High);

// "[45/0.100],[91/0.200],...": the settings text of the pivots.
QString RandPivotsToText(const TRandPivots &Pivots);
// Items fill pivots 1, 2, ... in order (beyond the tenth ignored); the others stay.
void RandPivotsFromText(const QString &Text, TRandPivots &Pivots);

inline const QString RandPivotsDataID = QStringLiteral("VrloRandGenPivots");
// The pivots as a 2 x 10 matrix XML file; false when it could not be written.
bool SaveRandPivots(const QString &FName, const TRandPivots &Pivots);
// False, the pivots unchanged, when the file does not read as a 2 x 10 matrix of finite numbers.
bool LoadRandPivots(const QString &FName, TRandPivots &Pivots);

// Draws from the distribution of Gen's table with one uniform number of the program-wide
// generator each: the inverse of the distribution function whose density runs linearly from
// entry i to entry i + 1 within bin i (0 beyond the last), which TRandGen::Random draws by
// rejection with several. For bulk filling. A table without mass gives the lower border.
class TRandTableSampler {
 public:
  explicit TRandTableSampler(const TRandGen &Gen);
  double Draw() const;

 private:
  TDoubleArray FCum;        // area below each bin start, in bin widths
  TDoubleArray FDens;       // entries 1 .. resolution + 1
  std::vector<int> FGuide;  // per equal slice of the area, the bin where it starts
  double FLow, FWidth;
};

// Every row of the columns Cols (1-based, in their order) gets a new number of Gen's
// distribution; the cells become numbers (marks stay).
void FillColumnsWithRandom(TDataTable &Table, const TIntArray &Cols, const TRandGen &Gen);
