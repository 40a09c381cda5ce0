// Bin counting shared by the histograms of TVector and TMatrix.
#pragma once

#include "foundation/basetypes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// Round(|LastBin - FirstBin| / BinWidth) + 1 bins of width BinWidth from FirstBin. Values below
// FirstBin are underflow; values from LastBin + BinWidth on, or past the last bin's upper edge,
// are overflow.
struct THistogramBins {
  double FirstBin, LastBin, BinWidth;
  TIntArray &Histo;
  int &Underflow, &Overflow, &MaxCnt;

  // Gives Histo the bin count (keeping it when it has that length) and clears every count.
  // False, changing nothing, for more than 500 bins or a BinWidth that is not above 0.
  bool Start() {
    if (!(BinWidth > 0)) return false;
    const double nb = std::nearbyint(std::fabs(LastBin - FirstBin) / BinWidth) + 1;
    if (!(nb <= 500)) return false;
    const int nBins = static_cast<int>(nb);
    if (static_cast<int>(Histo.size()) != nBins) Histo.resize(nBins);
    std::fill(Histo.begin(), Histo.end(), 0);
    Underflow = Overflow = MaxCnt = 0;
    return true;
  }

  void Count(double v, int64_t times = 1) {
    if (v < FirstBin) {
      Underflow += static_cast<int>(times);
      return;
    }
    const double k = v < LastBin + BinWidth ? std::floor((v - FirstBin) / BinWidth) : -1;
    if (!(k >= 0 && k < static_cast<double>(Histo.size()))) {
      Overflow += static_cast<int>(times);
      return;
    }
    int &bin = Histo[static_cast<int>(k)];
    bin += static_cast<int>(times);
    MaxCnt = std::max(MaxCnt, bin);
  }
};
