// TKohonen: sizes, training data, training and application.
#include "learning/kohonen.h"

#include "foundation/random.h"
#include "matrix/matrix.h"
#include "matrix/vector.h"

#include <algorithm>
#include <cmath>

namespace {

// Trains a grid of neurons whose weights lie in one flat array, and finds the neuron nearest to an
// input. Setting sizes or training data zeroes the weights, so that comes first, then
// StandardizeData if wanted, then training. ContinueTraining runs TrainStep for each step; it
// finds every object's winner and pulls the neurons around it towards the object. ApplyIt scales
// raw values with the stored means and deviations before the same search, and GetWeight undoes
// that scaling.
constexpr double NoDistance = 1.7e308;

// Four partial sums, so that the additions need not wait for one another.
double SquaredDistance(const double *w, const double *v, int n) {
  double d[4] = {0.0, 0.0, 0.0, 0.0};
  int i = 0;
  // With n = 10 two blocks of four run here and the last two values go to d[0] below.
  for (; i + 4 <= n; i += 4)
    for (int k = 0; k < 4; ++k) {
      const double e = w[i + k] - v[i + k];
      d[k] += e * e;
    }
  for (; i < n; ++i) {
    const double e = w[i] - v[i];
    d[0] += e * e;
  }
  return (d[0] + d[1]) + (d[2] + d[3]);
}

// The first neuron (flat index) with the smallest squared distance, scanning x outer, y inner
// (the storage order); -1 when none is nearer than NoDistance. Distances, when given, receives
// every neuron's distance.
int Winner(const TKohonenState &S, const double *v, double &Best, double *Distances = nullptr) {
  const int nn = S.SizeX * S.SizeY, ns = S.NrInSens;
  int win = -1;
  Best = NoDistance;
  for (int k = 0; k < nn; ++k) {
    const double d = SquaredDistance(&S.Weights[size_t(k) * ns], v, ns);
    if (Distances) Distances[k] = d;
    // Strictly smaller, so the first of equal neurons wins. A NaN distance fails the test, and if
    // all are NaN the result stays -1.
    if (d < Best) {
      Best = d;
      win = k;
    }
  }
  return win;
}

// The half width of the square on one axis of the given size.
int AxisRadius(int r, int size, bool cyclic) {
  if (!cyclic) return r;
  // Keeps a wrapped span from meeting itself, which would update a neuron twice for one object:
  // size 10 cuts a radius of 7 to 4, so 9 different neurons. Sizes 1 to 3 give 0.
  return std::max(r < size / 2 ? r : size / 2 - 1, 0);
}

// The neuron indices (0-based) of one axis around the winner's index w.
void AxisSpan(int w, int r, int size, bool cyclic, std::vector<int> &out) {
  out.clear();
  // For w = 0, r = 1 and size 5 a cyclic axis gives 4, 0, 1 and an open one 0, 1. One correction
  // by size is enough because AxisRadius keeps a cyclic r below size.
  for (int i = w - r; i <= w + r; ++i) {
    int k = i;
    if (cyclic) {
      if (k < 0) k += size;
      if (k >= size) k -= size;
    } else if (k < 0 || k >= size) {
      continue;
    }
    out.push_back(k);
  }
}

}  // namespace

TKohonen::TKohonen(QObject *owner) : QObject(owner), FDataMat(new TMatrix(this)) {
  FDataMat->Resize(1, 1);
  F.MeanVec.assign(1, 0.0);
  F.StdDevVec.assign(1, 1.0);
  // Must come before the random fill, which only overwrites weights that exist.
  ZeroWeights();
  InitRandomWeights();
}

TKohonen::~TKohonen() = default;

void TKohonen::ZeroWeights() {
  F.Weights.assign(size_t(F.SizeX) * F.SizeY * F.NrInSens, 0.0);
}

void TKohonen::SetSizeX(int Value) {
  if (Value <= 0) return;
  F.SizeX = Value;
  ZeroWeights();
}

void TKohonen::SetSizeY(int Value) {
  if (Value <= 0) return;
  F.SizeY = Value;
  ZeroWeights();
}

void TKohonen::SetNrOfInSens(int Value) {
  if (Value <= 0) return;
  F.NrInSens = Value;
  ZeroWeights();
  FDataMat->Resize(Value, FNrTrnObj);
  FDataMat->Fill(0.0);
  F.MeanVec.assign(size_t(Value), 0.0);
  F.StdDevVec.assign(size_t(Value), 1.0);
}

void TKohonen::SetTrainData(const TMatrix &Data) {
  F.NrInSens = std::max(Data.NrOfColumns(), 1);
  FNrTrnObj = std::max(Data.NrOfRows(), 1);
  FDataMat->Resize(F.NrInSens, FNrTrnObj);
  FDataMat->Mat = Data.Mat;
  FDataMat->SetMatExtentsAfterExternalMatChange();
  ZeroWeights();
  // Drops the scale of earlier data, which GetWeight and ApplyIt would otherwise go on using.
  F.MeanVec.assign(size_t(F.NrInSens), 0.0);
  F.StdDevVec.assign(size_t(F.NrInSens), 1.0);
}

void TKohonen::StandardizeData() {
  TVector means, sds;
  // Meant to run once per data set: a second call would measure values already scaled, and the raw
  // means and deviations would be lost.
  FDataMat->StandardizeColumns(&means, &sds);
  for (int i = 1; i <= F.NrInSens; ++i) {
    F.MeanVec[size_t(i - 1)] = means.Elem(i);
    F.StdDevVec[size_t(i - 1)] = sds.Elem(i);
  }
}

void TKohonen::InitRandomWeights() {
  for (double &w : F.Weights) w = (Random() - 0.5) * 0.2;
}

void TKohonen::RestartTraining() {
  F.CurStep = 1;
  InitRandomWeights();
}

void TKohonen::Trainit() {
  RestartTraining();
  ContinueTraining();
}

void TKohonen::ContinueTraining() {
  // Only an abort requested after this point stops the run.
  FAbort = false;
  // Row-major copy of the data, so an object's values lie side by side.
  const int ns = F.NrInSens, no = FNrTrnObj;
  TDoubleArray rows(size_t(ns) * no);
  for (int c = 0; c < ns; ++c)
    for (int r = 0; r < no; ++r) rows[size_t(r) * ns + c] = FDataMat->Elem(c + 1, r + 1);
  // From step 1 with MaxSteps 200 this runs steps 1 to 199. After an abort CurStep is the next
  // step, so another call resumes there.
  do {
    TrainStep(F.CurStep, rows);
    if (OnFeedback)
      OnFeedback(this, int(std::nearbyint(F.CurStep * 100.0 / std::max(F.MaxSteps, 1))));
    ++F.CurStep;
  } while (!FAbort && F.CurStep < F.MaxSteps);
  FAbort = false;
}

void TKohonen::TrainStep(int Step, const TDoubleArray &Rows) {
  // Both radius and rate shrink with the square of the remaining share. At step 100 of 200 it is
  // 0.25: a MaxNeighb of 9 gives radius 0.25 * 8 + 1 = 3, and the rate is a quarter of MaxAlpha.
  const double f = double(F.MaxSteps - Step) / std::max(F.MaxSteps, 1);
  FCurNeighb = int(std::nearbyint(f * f * (F.MaxNeighb - 1) + 1));
  FCurAlpha = f * f * F.MaxAlpha;
  const int ns = F.NrInSens;
  const int rx = AxisRadius(FCurNeighb, F.SizeX, F.Cyclic);
  const int ry = AxisRadius(FCurNeighb, F.SizeY, F.Cyclic);
  std::vector<int> xs, ys;
  // A neuron's distance before this object's updates: no update changes another neuron.
  TDoubleArray dist(size_t(F.SizeX) * F.SizeY);
  // Weights change after each object, so the next one sees them moved and the row order affects
  // the result.
  for (size_t o = 0; o < Rows.size() / size_t(ns); ++o) {
    const double *v = &Rows[o * ns];
    double dmin;
    int win = Winner(F, v, dmin, dist.data());
    if (win < 0) win = 0;
    // Splits the flat index: with SizeY 4, neuron 6 is x 1, y 2, both 0-based.
    AxisSpan(win / F.SizeY, rx, F.SizeX, F.Cyclic, xs);
    AxisSpan(win % F.SizeY, ry, F.SizeY, F.Cyclic, ys);
    for (int x : xs)
      for (int y : ys) {
        const size_t k = size_t(x) * F.SizeY + y;
        double *w = &F.Weights[k * ns];
        const double d = dist[k];
        // The winner moves by the full rate; a neuron whose squared distance is 9 larger gets a
        // quarter of it.
        const double g = FCurAlpha / (1.0 + std::sqrt(std::max(d - dmin, 0.0)));
        for (int i = 0; i < ns; ++i) w[i] += (v[i] - w[i]) * g;
      }
  }
}

bool NearestNeuron(const TKohonenState &State, const TDoubleArray &z, int &BestIx, int &BestIy,
                   double &Distance) {
  // z must hold at least NrInSens values; this is not checked. Distance is written even when no
  // neuron is found.
  const int win = Winner(State, z.data(), Distance);
  if (win < 0) return false;
  BestIx = win / State.SizeY + 1;
  BestIy = win % State.SizeY + 1;
  return true;
}

TDoubleArray StandardizedInput(const TKohonenState &State, const TDoubleArray &InData) {
  TDoubleArray z(size_t(State.NrInSens), 0.0);
  // Missing inputs stay 0, which stands for the mean in standardised units; surplus ones are
  // ignored.
  for (size_t i = 0; i < z.size() && i < InData.size(); ++i) {
    const double sd = State.StdDevVec[i];
    z[i] = sd == 0.0 ? InData[i] - State.MeanVec[i] : (InData[i] - State.MeanVec[i]) / sd;
  }
  return z;
}

void TKohonen::ApplyIt(const TDoubleArray &InData, int &BestIx, int &BestIy,
                       double &Distance) const {
  NearestNeuron(F, StandardizedInput(F, InData), BestIx, BestIy, Distance);
}

double TKohonen::GetWeight(int ix, int iy, int wi) const {
  if (ix < 1 || ix > F.SizeX || iy < 1 || iy > F.SizeY || wi < 1 || wi > F.NrInSens) return 0.0;
  // With SizeY 4 and 3 inputs, weight 1 of neuron (2, 3) is at (4 + 2) * 3 = 18.
  const double w = F.Weights[(size_t(ix - 1) * F.SizeY + iy - 1) * F.NrInSens + wi - 1];
  // Where the deviation is 0 this gives the mean, whatever finite weight was trained.
  return F.StdDevVec[size_t(wi - 1)] * w + F.MeanVec[size_t(wi - 1)];
}
