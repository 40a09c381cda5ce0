// TRbfNet: a radial basis function network with one hidden layer of radial neurons and linear
// outputs; trains from data (average-linkage centres, least-squares weights), computes outputs,
// stores itself as ".rbb" and writes its protocol.
#pragma once

#include "matrix/matrix.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <vector>

class TVector;

enum TRBFCentMethod { rbfcmAvgLink, rbfcmkMeans };

// Names are stored with at most this many characters.
inline constexpr int RbfMaxNameLength = 14;

class TRbfNet {
 public:
  TRbfNet();
  TRbfNet(const TRbfNet &) = delete;
  TRbfNet &operator=(const TRbfNet &) = delete;

  int NInNeur() const { return FNInNeur; }
  int NOutNeur() const { return FNOutNeur; }
  int NHidNeur() const { return FNHidNeur; }
  double Slope() const { return FSlope; }
  void SetSlope(double Value) { FSlope = Value; }
  double Radius() const { return FRadius; }
  void SetRadius(double Value) { FRadius = Value; }
  TRBFCentMethod CentMethod() const { return FCentMethod; }
  double MaxActMean() const { return FMaxActMean; }
  double MaxActStdDev() const { return FMaxActStdDev; }

  // Sets the counts (each at least 1, else false and nothing changes), the activation defaults
  // and the training statistics to 0; zeroes the matrices (variances 1) and names inputs and
  // outputs by their numbers. DistMean and NumTrainData keep their values.
  bool Resize(int NIn, int NHid, int NOut);
  void SetNLinFunc(int nf) { NLinFunc = nf; }

  // Names are cut to 14 characters; numbers out of range are ignored (reading: empty name).
  void SetInVarName(int ColNr, const QString &HLine);
  void SetOutVarName(int ColNr, const QString &HLine);
  QString GetInVarName(int ColNr) const;
  QString GetOutVarName(int ColNr) const;
  QStringList InVarNames() const { return FInVarNames; }

  // Out of range: 0 and 1 (GetMeanVar), 0 and 0 (GetMinMax).
  void GetMeanVar(int InNr, double &Mean, double &Vari) const;
  void GetMinMax(int InNr, double &Mini, double &Maxi) const;
  // Centre of a hidden neuron in data units (GetRbfPos) or standardised units (GetRbfPosRaw);
  // Center is sized to NIn and zero for a number out of range.
  void GetRbfPos(int HidNr, TVector *Center) const;
  void GetRbfPosRaw(int HidNr, TVector *Center) const;
  // The NHid + 1 weights of an output, bias last; zeros out of range.
  void GetOutWgt(int OutNr, TVector *OutW) const;

  // Activation of a squared distance x for the kind NLinFunc.
  double SQFunc(double x) const;
  // Outputs for the NIn raw values of Sensor; Outp receives at most its own size of outputs.
  void CalcNetOut(const TVector *Sensor, TVector *Outp, double &MaxAct) const;
  // The same on plain arrays: Sensor holds NIn values, Outp room for NOut. Returns MaxAct.
  double CalcNetOut(const double *Sensor, double *Outp) const;
  // Output o for Sensor less Actual, taken as (bias - Actual) plus the hidden neurons' part, so
  // that a bias far from the origin costs no digits.
  double OutputLess(const double *Sensor, int o, double Actual) const;

  // Trains on SensorData (NIn columns) and TargetData (NOut columns, same rows). With
  // FindRbfPos the centres and DistMean are searched anew, else those held are used. False (the net
  // unchanged) when CalcAbort stopped it or the data have no rows or too few columns.
  bool TrainIt(const TMatrix *SensorData, const TMatrix *TargetData, bool FindRbfPos);

  // The ".rbb" file. StoreNet writes through a temporary file and never leaves a partial file.
  // LoadNet reads either layout into a new net and takes it over only when the whole file is
  // sound; false (the net unchanged) with the reason in ErrorText.
  bool StoreNet(const QString &FName, QString &ErrorText) const;
  bool LoadNet(const QString &FName, QString &ErrorText);
  QByteArray NetBytes() const;
  bool NetFromBytes(const QByteArray &Bytes, QString &ErrorText);

  // The protocol lines (for the window's memo) and the protocol as a text file (appended to
  // when AppendIt). SensorData and TargetData may be nullptr; the comparison and quality
  // sections need both. When is the time shown in the title line.
  QStringList ProtocolLines(const QString &Comment, const TMatrix *SensorData,
                            const TMatrix *TargetData, const QDateTime &When) const;
  bool WriteProtocol(const QString &FName, const QString &Comment, bool AppendIt,
                     const TMatrix *SensorData, const TMatrix *TargetData, const QDateTime &When,
                     QString &ErrorText) const;

  int NLinFunc = 1;
  double DistMean = 0;
  int NumTrainData = 0;
  TMatrix RbfPos;     // NHid columns x NIn rows, standardised units
  TMatrix RbfOutW;    // NOut columns x NHid + 1 rows, bias last
  TMatrix RbfTRange;  // NIn columns x 4 rows: mean, variance, minimum, maximum

 private:
  // z of input i (0-based) of a raw value.
  double Standardised(int i, double v) const;
  // The deviation input i (0-based) is standardised with: the square root of its variance, or,
  // after training, the deviation taken from the data, which tiny data keep where the variance
  // does not.
  double InStdDev(int i) const;
  // Sets the deviations from the variances of RbfTRange (after loading a net).
  void StdDevsFromRange();
  // Squared distances of a standardised vector to every centre, activated, into Act (NHid).
  double Activations(const double *z, double *Act) const;

  int FNInNeur = 10, FNOutNeur = 1, FNHidNeur = 10;
  double FSlope = 0.3, FRadius = 1.0;
  TRBFCentMethod FCentMethod = rbfcmAvgLink;
  QStringList FInVarNames, FOutVarNames;
  double FMaxActMean = 0, FMaxActStdDev = 0;
  std::vector<double> FInStdDev;
};
