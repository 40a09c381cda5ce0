// TIntVector: the program's vector of 32-bit integers (labels, indices, counts),
// elements 1..NrOfElem.
#pragma once

#include "matrix/vectorcore.h"

// Shares everything with TVector but has no random fills, normalisations, integration or Leng
// setter; its arithmetic raises EIntOverflow instead of wrapping.
class TIntVector : public TVectorOf<int32_t> {
  Q_OBJECT

 public:
  explicit TIntVector(QObject *owner = nullptr) : TVectorOf<int32_t>(owner) {}

  // Sum of x[i] * y[i + ElemShift] for i = 1..NrOfElem, y read as 0 outside the other vector.
  int Correlate(const TIntVector *OtherVec, int ElemShift) const;

  // Integer bins; a BinWidth below 1 is taken as 1. A bin count outside 1..500 raises
  // EQKTVectorError. Elements FirstElem..LastElem are used as given.
  bool Histogram(int FirstElem, int LastElem, int FirstBin, int LastBin, int BinWidth,
                 TIntArray &Histo, int &Underflow, int &Overflow, int &MaxCnt) const;
  bool Histogram(int FirstElem, int LastElem, int FirstBin, int LastBin, int BinWidth,
                 TIntVector *Histo, int &Underflow, int &Overflow, int &MaxCnt) const;
};

// Resizes Histo to the bin count and copies the counts from element 1 (one OnChange of Histo);
// nothing for nullptr or no counts.
void DeliverHistogram(const TIntArray &counts, TIntVector *Histo);
