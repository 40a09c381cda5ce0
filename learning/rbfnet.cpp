// The network's state, outputs and training.
#include "learning/rbfnet.h"

#include "foundation/calcprogress.h"
#include "foundation/spreadsums.h"
#include "matrix/vector.h"
#include "statistics/clustering.h"
#include "statistics/svd.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Keeps the state of a radial basis function net, computes its outputs and trains it. An input row
// is standardised, its squared distance to each hidden centre goes through SQFunc, and each output
// is the weighted sum of these activations plus a bias. TrainIt takes the input statistics first,
// then optionally searches the centres, solves for the weights and finally records the activation
// statistics. The centres are stored in standardised units, so they fit only the means and
// deviations they were found with.
void SizeAndZero(TMatrix &m, int Nc, int Nr) {
  m.Resize(Nc, Nr);
  m.Fill(0.0);
}

void SizeVector(TVector *v, int n) {
  v->Resize(n);
  std::fill(v->Values(), v->Values() + v->NrOfElem(), 0.0);
}

QStringList NumberNames(int n) {
  QStringList names;
  for (int i = 1; i <= n; ++i) names << QString::number(i);
  return names;
}

void SetName(QStringList &names, int ColNr, const QString &HLine) {
  if (ColNr >= 1 && ColNr <= names.size()) names[ColNr - 1] = HLine.left(RbfMaxNameLength);
}

// The spread of rows 1..n of a column (0-based c), as the matrix's mean and variance take it.
TSpreadSums ColumnSums(const TMatrix *m, int c, int n) {
  return ArraySpreadSums(m->Mat[c].data(), n);
}

// d divided by the variance of s (1 below three rows; d itself where it is 0), taken at the
// values' own scale: the variance of tiny or huge data is no double, d over it is.
double OverVariance(double d, const TSpreadSums &s) {
  // The variance is u times 2 to the power 2k, so the division is done in two shifts of k around
  // the division by u. With d = 6, u = 4 and k = 1 the steps are 3, 0.75 and 0.375, which is 6 /
  // 16.
  const double u = s.N < 3 ? 1.0 : s.Uxx / (s.N - 1);
  const int k = s.N < 3 ? 0 : s.KX;
  return u == 0 ? d : std::ldexp(std::ldexp(d, -k) / u, -k);
}

}  // namespace

TRbfNet::TRbfNet() = default;

bool TRbfNet::Resize(int NIn, int NHid, int NOut) {
  if (NIn < 1 || NHid < 1 || NOut < 1) return false;
  FNInNeur = NIn;
  FNHidNeur = NHid;
  FNOutNeur = NOut;
  NLinFunc = 1;
  FSlope = 0.3;
  FRadius = 1.0;
  FMaxActMean = FMaxActStdDev = 0;
  SizeAndZero(RbfPos, NHid, NIn);
  // The additional row after the hidden neurons' weights holds the bias of each output.
  SizeAndZero(RbfOutW, NOut, NHid + 1);
  SizeAndZero(RbfTRange, NIn, 4);
  // Mean 0 and variance 1 let inputs pass through standardisation unchanged until training or
  // loading sets real statistics.
  for (int i = 0; i < NIn; ++i) RbfTRange.Mat[i][1] = 1.0;
  RbfTRange.Changed();
  FInStdDev.assign(size_t(NIn), 1.0);
  FInVarNames = NumberNames(NIn);
  FOutVarNames = NumberNames(NOut);
  return true;
}

void TRbfNet::SetInVarName(int ColNr, const QString &HLine) {
  SetName(FInVarNames, ColNr, HLine);
}

void TRbfNet::SetOutVarName(int ColNr, const QString &HLine) {
  SetName(FOutVarNames, ColNr, HLine);
}

QString TRbfNet::GetInVarName(int ColNr) const {
  // QStringList::value gives an empty string for a number outside the list instead of failing.
  return FInVarNames.value(ColNr - 1);
}

QString TRbfNet::GetOutVarName(int ColNr) const {
  return FOutVarNames.value(ColNr - 1);
}

void TRbfNet::GetMeanVar(int InNr, double &Mean, double &Vari) const {
  Mean = 0;
  Vari = 1;
  if (InNr < 1 || InNr > FNInNeur) return;
  Mean = RbfTRange.Elem(InNr, 1);
  Vari = RbfTRange.Elem(InNr, 2);
}

void TRbfNet::GetMinMax(int InNr, double &Mini, double &Maxi) const {
  Mini = Maxi = 0;
  if (InNr < 1 || InNr > FNInNeur) return;
  Mini = RbfTRange.Elem(InNr, 3);
  Maxi = RbfTRange.Elem(InNr, 4);
}

// Gives the centre in the standardised units in which it is stored, all zeros for an unknown
// neuron; GetRbfPos gives it in the units of the data.
void TRbfNet::GetRbfPosRaw(int HidNr, TVector *Center) const {
  SizeVector(Center, FNInNeur);
  if (HidNr >= 1 && HidNr <= FNHidNeur)
    for (int i = 1; i <= FNInNeur; ++i) Center->Values()[i - 1] = RbfPos.Elem(HidNr, i);
  Center->Changed();
}

// Undoes the standardisation: with mean 10 and deviation 2, a stored 1.5 becomes 13.
void TRbfNet::GetRbfPos(int HidNr, TVector *Center) const {
  SizeVector(Center, FNInNeur);
  if (HidNr >= 1 && HidNr <= FNHidNeur)
    for (int i = 1; i <= FNInNeur; ++i)
      Center->Values()[i - 1] = RbfTRange.Elem(i, 1) + InStdDev(i - 1) * RbfPos.Elem(HidNr, i);
  Center->Changed();
}

void TRbfNet::GetOutWgt(int OutNr, TVector *OutW) const {
  SizeVector(OutW, FNHidNeur + 1);
  if (OutNr >= 1 && OutNr <= FNOutNeur)
    for (int k = 1; k <= FNHidNeur + 1; ++k) OutW->Values()[k - 1] = RbfOutW.Elem(OutNr, k);
  OutW->Changed();
}

// In the activation, x is the squared distance to a centre. Kind 1 gives exactly 1 at the centre:
// with slope 0.3 and rd = 1, x = 0 gives 2 / 2 = 1 and x = 10 gives 2 / (20.09 + 1), about 0.095.
// The clamp keeps the exponential finite.
double TRbfNet::SQFunc(double x) const {
  switch (NLinFunc) {
    case 1: {
      const double rd = FRadius * DistMean;
      return (1 + rd) / (std::exp(std::clamp(FSlope * x, -100.0, 100.0)) + rd);
    }
    case 2:
      return std::exp(-0.001 * x * x);
    case 3:
      return x * x;
    case 5:
      return std::atan(x / FSlope - FRadius) + std::numbers::pi / 2;
    default:
      return x;
  }
}

double TRbfNet::InStdDev(int i) const {
  return size_t(i) < FInStdDev.size() ? FInStdDev[size_t(i)] : std::sqrt(RbfTRange.Mat[i][1]);
}

void TRbfNet::StdDevsFromRange() {
  FInStdDev.clear();
  for (const TDoubleArray &c : RbfTRange.Mat) FInStdDev.push_back(std::sqrt(c[1]));
}

double TRbfNet::Standardised(int i, double v) const {
  const double mean = RbfTRange.Mat[i][0], sd = InStdDev(i);
  // A constant input has no deviation to divide by and is only centred.
  return sd == 0 ? v - mean : (v - mean) / sd;
}

double TRbfNet::Activations(const double *z, double *Act) const {
  // Starting at 0 means that the result is 0 when no activation is positive.
  double maxAct = 0;
  for (int h = 0; h < FNHidNeur; ++h) {
    const TDoubleArray &centre = RbfPos.Mat[h];
    double d2 = 0;
    for (int i = 0; i < FNInNeur; ++i) {
      const double d = centre[i] - z[i];
      d2 += d * d;
    }
    Act[h] = SQFunc(d2);
    if (Act[h] > maxAct) maxAct = Act[h];
  }
  return maxAct;
}

// Takes one row in data units, writes FNOutNeur values and returns the largest activation, a
// measure of how near the row lies to some centre for kinds that fall with distance.
double TRbfNet::CalcNetOut(const double *Sensor, double *Outp) const {
  std::vector<double> z(FNInNeur), act(FNHidNeur);
  for (int i = 0; i < FNInNeur; ++i) z[i] = Standardised(i, Sensor[i]);
  const double maxAct = Activations(z.data(), act.data());
  for (int o = 0; o < FNOutNeur; ++o) {
    const TDoubleArray &w = RbfOutW.Mat[o];
    double sum = w[FNHidNeur];
    for (int h = 0; h < FNHidNeur; ++h) sum += w[h] * act[h];
    Outp[o] = sum;
  }
  return maxAct;
}

double TRbfNet::OutputLess(const double *Sensor, int o, double Actual) const {
  std::vector<double> z(FNInNeur), act(FNHidNeur);
  for (int i = 0; i < FNInNeur; ++i) z[i] = Standardised(i, Sensor[i]);
  Activations(z.data(), act.data());
  const TDoubleArray &w = RbfOutW.Mat[o];
  // The actual value is taken off the bias before the small terms are added: bias 1000000.5 less
  // actual 1000000 leaves 0.5, and the weighted activations then add to that without being rounded
  // at the size of a million.
  double sum = w[FNHidNeur] - Actual;
  for (int h = 0; h < FNHidNeur; ++h) sum += w[h] * act[h];
  return sum;
}

void TRbfNet::CalcNetOut(const TVector *Sensor, TVector *Outp, double &MaxAct) const {
  std::vector<double> in(FNInNeur), out(FNOutNeur);
  for (int i = 0; i < FNInNeur; ++i) in[i] = Sensor->Elem(i + 1);
  MaxAct = CalcNetOut(in.data(), out.data());
  // A shorter Outp receives only the first outputs.
  const int n = std::min(FNOutNeur, Outp->NrOfElem());
  std::copy(out.begin(), out.begin() + n, Outp->Values());
  Outp->Changed();
}

// Trains on the first n rows, n being the rows of SensorData; false when the matrices are too
// small or the run is aborted. Without FindRbfPos the present centres and DistMean stay, while the
// input statistics and the weights are still computed anew.
bool TRbfNet::TrainIt(const TMatrix *SensorData, const TMatrix *TargetData, bool FindRbfPos) {
  const int n = SensorData->NrOfRows();
  if (n < 1 || SensorData->NrOfColumns() < FNInNeur || TargetData->NrOfColumns() < FNOutNeur ||
      TargetData->NrOfRows() < n)
    return false;
  const int nIn = FNInNeur, nOut = FNOutNeur, nHid = FNHidNeur;
  const TDouble2DArray oldRange = RbfTRange.Mat, oldPos = RbfPos.Mat;
  const std::vector<double> oldStdDev = FInStdDev;
  const double oldDistMean = DistMean;
  // Puts back what training changes before the weights are complete. The weights need no copy
  // here, as they are gathered in a local matrix and moved in only after the last output.
  const auto aborted = [&] {
    RbfTRange.Mat = oldRange;
    RbfPos.Mat = oldPos;
    FInStdDev = oldStdDev;
    DistMean = oldDistMean;
    return false;
  };
  // The deviations come from the sums, not from the variances: those of tiny data are no normal
  // doubles, their square roots would lose digits.
  FInStdDev.resize(size_t(nIn));
  for (int c = 1; c <= nIn; ++c) {
    double mean, var, mini, maxi;
    const TSpreadSums sums = ColumnSums(SensorData, c - 1, n);
    MeanVarOrOne(sums, mean, var);
    FInStdDev[size_t(c - 1)] = StdDevOrOne(sums);
    SensorData->MinMax(c, 1, c, n, mini, maxi);
    RbfTRange.Mat[c - 1] = {mean, var, mini, maxi};
  }
  RbfTRange.Changed();

  TMatrix joint;
  joint.Resize(nIn + nOut, n);
  // Standardised uses the statistics stored by the loop above, so that loop must be finished
  // first.
  for (int c = 0; c < nIn; ++c)
    for (int r = 0; r < n; ++r) joint.Mat[c][r] = Standardised(c, SensorData->Mat[c][r]);
  for (int o = 0; o < nOut; ++o) {
    const TSpreadSums sums = ColumnSums(TargetData, o, n);
    for (int r = 0; r < n; ++r)
      joint.Mat[nIn + o][r] = OverVariance(TargetData->Mat[o][r] - sums.MeanX, sums);
  }

  if (FindRbfPos) {
    // Targets over their variance are huge for tiny data: the search runs on the joint matrix
    // brought near 1, which finds the same centres at their scale.
    TMatrix scaled;
    scaled.Resize(nIn + nOut, n);
    scaled.Mat = joint.Mat;
    const int k = ScaleNearOne(scaled.Mat);
    scaled.Changed();
    TMatrix centres;
    SizeAndZero(centres, nIn + nOut, nHid);
    double distMean = 0;
    CalcAvgLinkCenters(&scaled, 1, n, nHid, &centres, distMean);
    if (CalcAbort) return aborted();
    // DistMean is a length and goes back to the original scale by the same power of two as the
    // centres. A single centre has no distance to another, hence 1. It must be set before the
    // activations below, since SQFunc uses it.
    DistMean = nHid == 1 ? 1.0 : std::ldexp(distMean, k);
    // The search covered inputs and targets together; only the input coordinates are kept. The
    // indices swap because centres has one column per coordinate and RbfPos one per neuron.
    for (int h = 0; h < nHid; ++h)
      for (int i = 0; i < nIn; ++i) RbfPos.Mat[h][i] = std::ldexp(centres.Mat[i][h], k);
    RbfPos.Changed();
  }

  // The design matrix stays in memory; each output solves on its own copy. The bias is fitted
  // about the means, so that targets far from the origin keep their digits.
  TDouble2DArray design(nHid, TDoubleArray(n, 1.0));
  std::vector<double> z(nIn), act(nHid);
  for (int r = 0; r < n; ++r) {
    for (int i = 0; i < nIn; ++i) z[i] = joint.Mat[i][r];
    Activations(z.data(), act.data());
    for (int h = 0; h < nHid; ++h) design[h][r] = act[h];
  }
  // Starts as a copy of the present weights, so an output whose solution fails without an abort
  // keeps its former ones.
  TDouble2DArray weights = RbfOutW.Mat;
  for (int o = 0; o < nOut; ++o) {
    TDouble2DArray a = design;
    const TDoubleArray target(TargetData->Mat[o].begin(), TargetData->Mat[o].begin() + n);
    TDoubleArray w;
    bool nearSingular = false;
    if (!MultiLinRegWithConstant(a, target, w, nullptr, nearSingular)) {
      if (CalcAbort) return aborted();
      continue;
    }
    // The constant comes last in w, which is where CalcNetOut and OutputLess look for the bias.
    std::copy(w.begin(), w.begin() + nHid + 1, weights[o].begin());
  }
  RbfOutW.Mat = std::move(weights);
  RbfOutW.Changed();

  std::vector<double> in(nIn), out(nOut), maxActs(n);
  // A second pass over the raw rows collects each row's largest activation, whose mean and
  // deviation describe how well the centres cover the training data.
  for (int r = 0; r < n; ++r) {
    for (int i = 0; i < nIn; ++i) in[i] = SensorData->Mat[i][r];
    maxActs[r] = CalcNetOut(in.data(), out.data());
  }
  double sum = 0;
  for (double a : maxActs) sum += a;
  FMaxActMean = sum / n;
  FMaxActStdDev = 0;
  // Below three rows the deviation stays 0, the same limit that OverVariance sets for a variance.
  if (n >= 3) {
    double ss = 0;
    for (double a : maxActs) ss += (a - FMaxActMean) * (a - FMaxActMean);
    FMaxActStdDev = std::sqrt(ss / (n - 1));
  }
  NumTrainData = n;
  return true;
}
