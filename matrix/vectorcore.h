// TVectorOf<T>: what TVector (reals) and TIntVector (32-bit integers) share: storage, 1-based
// access, events, fills, copies, arithmetic, search, ordering and statistics of one vector.
#pragma once

#include "foundation/basetypes.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

using TNotifyEvent = std::function<void(QObject *Sender)>;

// Element i (1-based) is entry i-1 of one contiguous run; the vector always holds at least one
// element. Reads outside 1..NrOfElem give 0, writes there do nothing. Integer arithmetic
// (T = int32_t) raises EIntOverflow instead of wrapping.
template <class T>
class TVectorOf : public QObject {
 public:
  using TElem = T;
  using TElemArray = std::vector<T>;
  using TElem2DArray = std::vector<TElemArray>;

  explicit TVectorOf(QObject *owner = nullptr);

  TNotifyEvent OnChange;
  // Fired after each exchange of the comb sort with (0, i, j, 0, 0), i < j.
  TSortExchgEvent OnSortExchange;

  // Copies count, IsEmpty, elements and both events from a vector of the same class; no event.
  // Any other source raises std::invalid_argument.
  void Assign(const QObject *Source);
  // Dest.Assign(this) when this class is Dest's class or derives from it; else invalid_argument.
  void AssignTo(QObject *Dest) const;

  int NrOfElem() const { return FNElem; }
  // Values below 1 and the current count are ignored.
  void SetNrOfElem(int value);
  // Keeps the first min(old, NE) values, new ones are 0; false for NE < 1. Raises
  // EQKTVectorError "not enough memory" when the storage cannot be had (the vector is unchanged).
  bool Resize(int NE);

  T GetVal(int Elem) const {
    return static_cast<unsigned>(Elem) - 1u < static_cast<unsigned>(FNElem) ? FVec[Elem - 1] : T(0);
  }
  // Stores, clears IsEmpty and fires OnChange; an index outside the vector is ignored silently.
  void SetVal(int Elem, T Value) {
    if (static_cast<unsigned>(Elem) - 1u >= static_cast<unsigned>(FNElem)) return;
    FVec[Elem - 1] = Value;
    FIsEmpty = false;
    Changed();
  }
  T Elem(int Elem) const { return GetVal(Elem); }
  void SetElem(int Elem, T Value) { SetVal(Elem, Value); }

  // A marker for the application: true until a value is stored.
  bool IsEmpty() const { return FIsEmpty; }
  void SetIsEmpty(bool value) { FIsEmpty = value; }

  // The NrOfElem() contiguous elements, for bulk writers that then call Changed() once.
  const T *Values() const { return FVec.data(); }
  T *Values() { return FVec.data(); }

  // (0, 0) becomes the whole vector; other bounds are clamped into 1..NrOfElem and put in order.
  // -1 when a bound had to be clamped, else 0.
  int MakeValidElemRange(int &LowElem, int &HighElem) const;

  void Changed();

  void Clear();
  void Fill(T value);
  // A running sum: each element is the previous one plus Diff.
  void FillSerial(T Offset, T Diff);

  // Euclidean length.
  double Leng() const;

  // One CRC-32 register per byte of the element type, in upper-case hex, register 0 first.
  QString CRCofData() const;

  // Takes size and values of VecSource (not its events or flag); nothing for nullptr.
  void Clone(const TVectorOf *VecSource);
  // Copies Src[SrcElemLo..SrcElemHi] to DestElem onwards; targets past the end are dropped.
  // -1 no source, -2 bad source range, -3 bad DestElem; (0, 0) copies the whole source.
  int CopyFrom(const TVectorOf *Src, int SrcElemLo, int SrcElemHi, int DestElem);
  // The same from a 0-based array; -1 for an empty array.
  int CopyFrom(const TElemArray &Src, int SrcElemLo, int SrcElemHi, int DestElem);
  // From one row or column of a [column][row] array; bounds are clamped, nothing for an empty
  // array.
  void CopyFrom2DArrayRow(const TElem2DArray &SrcArray, int Row, int FirstCol, int LastCol,
                          int DestElem);
  void CopyFrom2DArrayColumn(const TElem2DArray &SrcArray, int Col, int FirstRow, int LastRow,
                             int DestElem);
  // DestArray gets length DestElem + count (DestElem below 0 taken as 0).
  void CopyToArray(TElemArray &DestArray, int LowElem, int HighElem, int DestElem) const;
  // Into an existing [column][row] array, which is not resized; cells outside it are skipped.
  void CopyToArray(TElem2DArray &DestArray, int LowElem, int HighElem, int DestCol, int DestRow,
                   bool AsColumn) const;

  // Element-wise with another vector of the same count; a different count raises
  // EQKTVectorError "vectors have different dimensions"; nullptr does nothing.
  void Add(const TVectorOf *OtherVec);
  void Subtract(const TVectorOf *OtherVec);
  void SMult(T scalar);
  void AbsVal();
  // 0 for nullptr; raises on different counts.
  T DotProduct(const TVectorOf *OtherVec) const;
  // Raises "EuclideanDistance: dimensions of vectors do not match" on different counts.
  double EuclideanDistance(const TVectorOf *OtherVec) const;
  // 0 for different counts, fewer than two elements or a constant vector.
  double PearsonCorrCoeff(const TVectorOf *OtherVec) const;

  // Nearest element in the range (first of equal distances).
  int Find(int LowElem, int HighElem, T value) const;
  // First element equal to value, 0 when none.
  int FindExact(int LowElem, int HighElem, T value) const;
  // Binary search in a sorted vector; of two equally near candidates the higher index.
  int FindInSortedVector(bool Ascending, T Value) const;
  void MinMax(int LowElem, int HighElem, T &Minimum, T &Maximum) const;
  void MinMax(int LowElem, int HighElem, T &Minimum, T &Maximum, int &MinIx, int &MaxIx) const;
  // True when at most two distinct values occur (false below two elements).
  bool IsDichotomous(T &v1, T &v2) const;

  // Comb sort of a range ((0, 0) the whole vector), reporting each exchange; OnChange once.
  void SortElems(bool Ascending, int RangeFirst, int RangeLast);
  // Reverses the order; OnChange once.
  void Mirror();
  // A uniform shuffle from the program-wide generator; fires no event.
  void ShuffleElems();

  T Sum(int LowElem, int HighElem) const;
  // Sample variance; a range of one element reports a variance of 1.
  void MeanVar(int LowElem, int HighElem, double &Mean, double &Variance) const;
  // Moment skewness and excess kurtosis on the sample deviation; 0 below four elements.
  void SkewKurt(int LowElem, int HighElem, double &Skewness, double &Kurtosis) const;
  // Adjusted Fisher-Pearson skewness and sample excess kurtosis; 0 below four elements.
  void SkewKurtSample(int LowElem, int HighElem, double &Skewness, double &Kurtosis) const;
  // 0 when an element is 0; a negative element raises EQKTVectorError.
  double GeometricMean(int LowElem, int HighElem) const;
  // An element <= 0 raises EQKTVectorError.
  double HarmonicMean(int LowElem, int HighElem) const;
  // Value of the longest run of equal values; the smallest of equally long runs.
  T Mode(int LowElem, int HighElem) const;
  // Quartiles by the (m+1)p rule; always true.
  bool Quartiles(int LowElem, int HighElem, double &Q1, double &Q2, double &Q3) const;
  // Percentile by the (m-1)p rule, prob in percent clamped to 0..100.
  double Percentile(double prob, int LowElem, int HighElem) const;

  // Copies count values to elements DestElem.. (1-based), dropping those outside the vector.
  // Returns whether anything was stored and clears IsEmpty then. Fires nothing: the caller
  // announces its bulk write with Changed().
  bool StoreRun(int64_t DestElem, const T *src, int64_t count);

 protected:
  // The normalised range sorted ascending (the vector is not reordered).
  TElemArray SortedRange(int LowElem, int HighElem) const;
  // The range with the values at the given 0-based positions (ascending order) in place, as the
  // sorted range holds them; the others in between.
  TElemArray SelectedRange(int LowElem, int HighElem, std::vector<int> Positions) const;
  // Calls visit(value, times) for element numbers FirstElem..LastElem taken as given: those
  // inside the vector one by one, those outside once together as the value 0.
  template <class F>
  void VisitAsGiven(int FirstElem, int LastElem, F &&visit) const {
    const int64_t first = FirstElem, last = LastElem;
    const int64_t lo = std::max<int64_t>(first, 1), hi = std::min<int64_t>(last, FNElem);
    for (int64_t i = lo; i <= hi; ++i) visit(FVec[i - 1], int64_t(1));
    const int64_t outside =
        std::max<int64_t>(last - first + 1, 0) - std::max<int64_t>(hi - lo + 1, 0);
    if (outside > 0) visit(T(0), outside);
  }

 private:
  // x[i] := op(x[i], y[i]) for a vector of the same count, then Changed.
  template <class Op>
  void CombineWith(const TVectorOf *OtherVec, Op op);
  void SortExchanged(int i, int j);
  void CheckSameCount(const TVectorOf *OtherVec) const;

  int FNElem = 1;
  bool FIsEmpty = true;
  TElemArray FVec;
};

extern template class TVectorOf<double>;
extern template class TVectorOf<int32_t>;
