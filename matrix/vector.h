// TVector: the program's vector of reals, elements 1..NrOfElem.
#pragma once

#include "foundation/ascresult.h"
#include "foundation/extended80.h"
#include "foundation/readfailure.h"
#include "matrix/vectorcore.h"

class QBuffer;
class QIODevice;
class TIntVector;

enum TIntegMethod : int { imSimple = 0, imTrapezoidal = 1, imSimpson = 2 };

class TVector : public TVectorOf<double> {
  Q_OBJECT

 public:
  explicit TVector(QObject *owner = nullptr) : TVectorOf<double>(owner) {}

  // Rescales to length L (a negative L reverses the direction); nothing for a zero vector.
  void SetLeng(double L);

  // From the program-wide generator: RangeLow + u * (RangeHigh - RangeLow), u in [0, 1).
  void FillRandomUniform(double RangeLow, double RangeHigh);
  // g * StdDev + Mean, g standard normal.
  void FillRandomGauss(double Mean, double StdDev);

  // Sum of x[i] * y[i - ElemShift] over the overlap; 0 for fewer than two overlapping elements.
  double Correlate(const TVector *OtherVec, int ElemShift) const;

  // Subtract the mean of the whole vector and return it; these three fire no OnChange.
  double MeanCenter();
  // Zero mean and unit deviation when the deviation is above 0 (else unchanged).
  void Standardize(double &mean, double &stddev);
  // (x - Median) / |Median - Percentile(RefQuant)| when that difference is above 0.
  void QNormalize(double RefQuant, double &Median, double &QuantDiff);

  // Bin counts of elements FirstElem..LastElem as given (outside the vector reads 0).
  // False, changing nothing, for more than 500 bins or a BinWidth that is not above 0.
  bool Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin, double BinWidth,
                 TIntArray &Histo, int &Underflow, int &Overflow, int &MaxCnt) const;
  // The same delivered into an integer vector, resized to the bin count.
  bool Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin, double BinWidth,
                 TIntVector *Histo, int &Underflow, int &Overflow, int &MaxCnt) const;

  // Integral of the samples at abscissae 1..NrOfElem between two real positions.
  double Integrate(double BoundLow, double BoundHigh, TIntegMethod Method) const;

  // ---- Files and streams (vectorfiles.cpp) ----
  // Readers never throw: bad content gives false or the reader's code. Writers answer whether
  // everything was written; file saves replace the target only when complete.

  // ASC file of one column, values as strff(value, 12, Precision): 0 written, -1 not written.
  int ExportAsASC(const QString &FName, int Precision, const QString &Comment) const;
  // A TASCResult: ascOK; the header reader's codes (ascBadRowCount also for a row count the
  // file cannot hold); ascBadRowAttribute; ascBadCell a value that is not a number ("NAN" and
  // "###" read as NaN), the vector then ending with the failing row; ascNotOneColumn; ascNoFile.
  // LastReadFailure() then tells the place and the reason.
  int ImportASC(const QString &FName, QString &Comment);
  const TReadFailure &LastReadFailure() const { return FReadFailure; }
  // "FirstElem LastElem", then one value per line in the form Precision selects (-1: 13
  // characters, -2: 26 characters, exponent form; 0..20: that many decimals).
  bool StoreOnFile(int FirstElem, int LastElem, int Precision, const QString &FileName) const;
  // Reads that list; AdjustVectorSize resizes to LastElem elements first. False when the file
  // cannot be opened, its bounds do not read, they announce more values than the file can hold,
  // or the vector has fewer than LastElem elements (OnChange fires all the same).
  bool LoadFromFile(const QString &FileName, bool AdjustVectorSize);
  // AutoDetect: a plain list of numbers, sized by its lines that hold a digit.
  bool LoadFromFile(const QString &FileName, bool AdjustVectorSize, bool AutoDetect);
  // Stream block: LowElem, HighElem, then the elements, all reals of Width bytes. The QBuffer
  // form creates an open buffer (owned by the caller) when OutStream is nullptr; the other form
  // refuses nullptr. False when not every byte was written.
  bool SaveToStream(QBuffer *&OutStream, int LowElem, int HighElem,
                    TRealWidth Width = rwDouble) const;
  bool SaveToStream(QIODevice *OutStream, int LowElem, int HighElem,
                    TRealWidth Width = rwDouble) const;
  // False without events for nullptr, bounds that do not read or a block larger than the rest
  // of the stream; false after OnChange when the vector is shorter than HighElem.
  bool LoadFromStream(QIODevice *InStream, bool AdjustVectorSize, TRealWidth Width = rwDouble);
  // ---- end of files and streams ----

 private:
  TReadFailure FReadFailure;
};
