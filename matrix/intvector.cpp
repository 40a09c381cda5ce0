// TIntVector members that differ from TVector: shifted correlation and integer histograms.
#include "matrix/intvector.h"

#include "foundation/errors.h"
#include "matrix/checkedarith.h"

#include <algorithm>

// Multiplies only pairs that exist in both vectors; a missing other vector or no overlap gives 0.
int TIntVector::Correlate(const TIntVector *OtherVec, int ElemShift) const {
  if (!OtherVec) return 0;
  // Only the overlap contributes; elements of the other vector outside it read as 0.
  const int64_t lo = std::max<int64_t>(1, 1 - int64_t(ElemShift));
  // With 5 elements each and a shift of 2, i runs from 1 to 3, pairing x[1] with y[3] up to x[3]
  // with y[5]. A shift of -2 gives 3 to 5. The limits are 64-bit so that an extreme shift cannot
  // overflow them.
  const int64_t hi = std::min<int64_t>(NrOfElem(), OtherVec->NrOfElem() - int64_t(ElemShift));
  const int32_t *x = Values(), *y = OtherVec->Values();
  int s = 0;
  for (int64_t i = lo; i <= hi; ++i) s = CheckedAdd(s, CheckedMul(x[i - 1], y[i + ElemShift - 1]));
  return s;
}

bool TIntVector::Histogram(int FirstElem, int LastElem, int FirstBin, int LastBin, int BinWidth,
                           TIntArray &Histo, int &Underflow, int &Overflow, int &MaxCnt) const {
  if (BinWidth <= 0) BinWidth = 1;
  // Bins 0 to 10 with width 5 give 10 / 5 + 1 = 3 bins, starting at 0, 5 and 10.
  const int nBins = CheckedAbs(CheckedSub(LastBin, FirstBin)) / BinWidth + 1;
  if (nBins < 1 || nBins > 500)
    throw EQKTVectorError(QStringLiteral("Component \"") + objectName() +
                          QStringLiteral(".Histogram\": invalid number of bins"));
  if (static_cast<int>(Histo.size()) != nBins) Histo.resize(nBins);
  std::fill(Histo.begin(), Histo.end(), 0);
  Underflow = Overflow = MaxCnt = 0;
  // The first value past the last bin when LastBin starts a bin, 15 in the example above.
  const int upper = CheckedAdd(LastBin, BinWidth);
  auto count = [&](int v, int64_t times) {
    if (v < FirstBin) {
      Underflow += static_cast<int>(times);
      return;
    }
    // Testing against upper first keeps far values away from the subtraction, which could
    // overflow. The second test is still needed: bins 0 to 10 with width 3 give 4 bins covering 0
    // to 11, and 12 lies below upper 13 but lands in bin index 4.
    const int k = v < upper ? CheckedSub(v, FirstBin) / BinWidth : nBins;
    if (k >= nBins) {
      Overflow += static_cast<int>(times);
      return;
    }
    Histo[k] += static_cast<int>(times);
    MaxCnt = std::max(MaxCnt, Histo[k]);
  };
  VisitAsGiven(FirstElem, LastElem, count);
  return true;
}

// Counts into a local array first, so the underflow, overflow and peak are filled in even when
// Histo is null.
bool TIntVector::Histogram(int FirstElem, int LastElem, int FirstBin, int LastBin, int BinWidth,
                           TIntVector *Histo, int &Underflow, int &Overflow, int &MaxCnt) const {
  TIntArray counts;
  const bool ok = Histogram(FirstElem, LastElem, FirstBin, LastBin, BinWidth, counts, Underflow,
                            Overflow, MaxCnt);
  DeliverHistogram(counts, Histo);
  return ok;
}

void DeliverHistogram(const TIntArray &counts, TIntVector *Histo) {
  if (!Histo || counts.empty()) return;
  Histo->SetNrOfElem(static_cast<int>(counts.size()));
  Histo->CopyFrom(counts, 0, 0, 1);
}
