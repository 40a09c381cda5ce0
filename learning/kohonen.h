// TKohonen, the self-organising map: a SizeX x SizeY grid of neurons with one weight per input,
// trained on objects (rows) by inputs (columns) with a shrinking learning rate and square
// neighbourhood, applied to new objects, stored and read as the suite's XML element "kohonen".
#pragma once

#include "foundation/basetypes.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class QIODevice;
class TMatrix;
class TTextFile;

// The part of the map its XML text holds; the reader fills a new one and takes it over whole.
struct TKohonenState {
  int SizeX = 1, SizeY = 1, NrInSens = 1;
  int MaxNeighb = 2, MaxSteps = 200, CurStep = 0;
  double MaxAlpha = 1.0;
  bool Cyclic = false;
  QString Comment;
  // Neuron (x, y) (1-based) holds its NrInSens weights, in standardised units, from
  // ((x - 1) * SizeY + y - 1) * NrInSens on.
  TDoubleArray Weights;
  TDoubleArray MeanVec, StdDevVec;
};

// The neuron (1-based) of State nearest to the standardised values z; Distance its squared
// distance. False (indices unchanged) when none is nearer than 1.7e308.
bool NearestNeuron(const TKohonenState &State, const TDoubleArray &z, int &BestIx, int &BestIy,
                   double &Distance);
// The raw values InData standardised with State's means and deviations (v - mean alone where
// the deviation is 0).
TDoubleArray StandardizedInput(const TKohonenState &State, const TDoubleArray &InData);

class TKohonen : public QObject {
 public:
  // Random weights of a 1 x 1 map with one input, 200 steps, radius 2, learning rate 1.
  explicit TKohonen(QObject *owner = nullptr);
  ~TKohonen() override;

  int SizeX() const { return F.SizeX; }
  int SizeY() const { return F.SizeY; }
  int NrOfInSens() const { return F.NrInSens; }
  // Values of 0 or less are ignored; any other replaces the weights by zeros of the new size.
  void SetSizeX(int Value);
  void SetSizeY(int Value);
  // As the sizes; also clears the training data to zeros (NrInSens x NrTrnObj), means to 0 and
  // deviations to 1.
  void SetNrOfInSens(int Value);
  int InitialNeighbors() const { return F.MaxNeighb; }
  void SetInitialNeighbors(int Value) { F.MaxNeighb = Value; }
  int NrOfTrnSteps() const { return F.MaxSteps; }
  void SetNrOfTrnSteps(int Value) { F.MaxSteps = Value; }
  double InitialAlpha() const { return F.MaxAlpha; }
  void SetInitialAlpha(double Value) { F.MaxAlpha = Value; }
  bool Cyclic() const { return F.Cyclic; }
  void SetCyclic(bool Value) { F.Cyclic = Value; }
  const QString &Comment() const { return F.Comment; }
  void SetComment(const QString &Value) { F.Comment = Value; }
  int CurrentStep() const { return F.CurStep; }
  int CurrentNeighbors() const { return FCurNeighb; }
  double CurrentAlpha() const { return FCurAlpha; }
  int NrTrnObj() const { return FNrTrnObj; }
  const TKohonenState &State() const { return F; }

  // The training data: NrInSens = its columns, NrTrnObj = its rows; weights become zeros of
  // (SizeX, SizeY, NrInSens), means 0, deviations 1.
  const TMatrix &TrainData() const { return *FDataMat; }
  void SetTrainData(const TMatrix &Data);
  // Standardises the stored training data column by column (columns of variance 0 stay) and
  // keeps the means and deviations for GetWeight and ApplyIt.
  void StandardizeData();

  // Random start weights in [-0.1, 0.1) from the program-wide generator (its thread only).
  void InitRandomWeights();
  // Back to step 1 with random weights: what Trainit does before it trains, for a caller that
  // trains on a worker while the generator belongs to its own thread.
  void RestartTraining();
  // RestartTraining, then ContinueTraining.
  void Trainit();
  // Trains from the current step on, at least one step, until NrOfTrnSteps - 1 or an abort
  // (asked after every step). May run on a worker; OnFeedback is called in that thread.
  void ContinueTraining();
  // Thread-safe: the running training stops after its current step.
  void AbortTraining() { FAbort = true; }
  // Called with the map and the percentage done after every step.
  TOnPercentDoneEvent OnFeedback;

  // The neuron (1-based) nearest to the raw values InData (NrInSens of them, standardised with
  // the map's means and deviations); Distance is the squared distance. The indices stay as they
  // were when no neuron is nearer than 1.7e308.
  void ApplyIt(const TDoubleArray &InData, int &BestIx, int &BestIy, double &Distance) const;
  // The weight in the units of the data; 0 outside the sizes.
  double GetWeight(int ix, int iy, int wi) const;

  // The XML text (CR LF lines, 8-bit characters); false when a write fails.
  bool WriteToXMLStream(QIODevice &OutStream, bool CreateHeader, const QString &DataID) const;
  bool WriteToOpenXMLFile(QIODevice &OutFile, bool CreateHeader, const QString &DataID) const {
    return WriteToXMLStream(OutFile, CreateHeader, DataID);
  }
  // Through a temporary file, so a failed save keeps the old file; EQKTError when it fails.
  void SaveAsXMLFile(const QString &FName, const QString &DataID) const;
  // Reads the element with the given id (any id when empty). False, the map unchanged, when
  // there is none, when it is damaged or when it ends early; ReadFailure() then says why.
  bool ReadFromXMLStream(QIODevice &InStream, const QString &DataID);
  bool ReadFromOpenXMLFile(TTextFile &InFile, const QString &DataID);
  bool LoadFromXMLFile(const QString &FName, const QString &DataID);
  const TReadFailure &ReadFailure() const { return FReadFailure; }

 private:
  void ZeroWeights();
  void TrainStep(int Step, const TDoubleArray &Rows);
  struct TXMLSource;
  bool ReadFrom(const std::function<bool(QString &Line)> &NextLine, const TXMLSource &Source,
                const QString &DataID);
  bool ReadElements(const TXMLSource &Source);

  TKohonenState F;
  int FCurNeighb = 0;
  double FCurAlpha = 0;
  int FNrTrnObj = 1;
  std::atomic<bool> FAbort = false;
  TMatrix *FDataMat = nullptr;  // owned through the QObject tree
  TReadFailure FReadFailure;
};
