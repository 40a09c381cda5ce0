// TRndForest: a random decision forest with its training data, training results (errors,
// variable importance, estimates) and its model file ".rdfm" (text and binary variants).
#pragma once

#include "foundation/basetypes.h"
#include "foundation/scanning.h"
#include "statistics/rndforestgrow.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class TDataTable;

// Training and out-of-bag errors of the last training.
struct TRFReport {
  double RelClsError = 0, AvgCE = 0, RMSError = 0, AvgError = 0, AvgRelError = 0;
  double OOBRelClsError = 0, OOBAvgCE = 0, OOBRMSError = 0, OOBAvgError = 0, OOBAvgRelError = 0;
};

using TOnRFDataRequest = std::function<void(QObject *Sender, TDoubleArray &Values)>;

// TrainRF's results.
enum TRFTrainResult : int {
  rftOK = 0,
  rftNotDichotomous = -1,  // a classifier whose targets are not two distinct values
  rftRefused = -2,  // classifier targets other than 0 and 1, r never set, empty table or cell
  rftAborted = -3,  // the abort flag was set between trees
};

// How a training reports and stops; all optional.
struct TRFTrainHooks {
  // After every tree, on the training's thread, with the trees done so far.
  std::function<void(int TreesDone)> OnTreeDone;
  const std::atomic<bool> *Abort = nullptr;
  int Threads = 0;  // 0: the machine's cores
  // One seed per tree, drawn beforehand by DrawTreeSeeds where the program-wide generator lives
  // (the user-interface thread); otherwise TrainRF draws them itself.
  std::vector<uint64_t> Seeds;
};

class TRndForest : public QObject {
  Q_OBJECT

 public:
  explicit TRndForest(QObject *owner = nullptr);
  ~TRndForest() override;

  QString Author() const { return FAuthor; }
  void SetAuthor(const QString &Value) { FAuthor = Value; }
  QString Caption() const { return FCapt; }
  void SetCaption(const QString &Value) { FCapt = Value; }
  double ClThresh() const { return FClThresh; }
  void SetClThresh(double Value) { FClThresh = Value; }
  QString Comment() const { return FComment; }
  void SetComment(const QString &Value) { FComment = Value; }
  TDateTime CreationDate() const { return FDatTim; }
  void SetCreationDate(TDateTime Value) { FDatTim = Value; }
  bool IsClassifier() const { return FIsClassifier; }
  void SetIsClassifier(bool Value) { FIsClassifier = Value; }
  QString ModelFPath() const { return FModFname; }
  // For a model saved through another name of the same file.
  void SetModelFPath(const QString &Name) { FModFname = Name; }
  int NTrees() const { return FNTrees; }
  // Limited to 1 .. 500.
  void SetNTrees(int Value);
  int NSamples() const { return static_cast<int>(FTrnDataY.size()); }
  double RPar() const { return FRPar; }
  // Limited to 0.05 .. 0.7.
  void SetRPar(double Value);
  const TRFReport &Report() const { return FDFRep; }
  QString TargetVarName() const { return FTargetVarName; }
  void SetTargetVarName(const QString &Value) { FTargetVarName = Value; }
  int Version() const { return FVers; }
  TDataTable *TrnDataX() const { return FTrnDataX.get(); }
  const TDecisionForest &Forest() const { return FDForest; }

  // 1-based; 0 outside, writes outside ignored.
  double TrnDataY(int i) const;
  void SetTrnDataY(int i, double Value);
  double YHat(int i) const;
  void SetYHat(int i, double Value);
  double VarImp(int i) const;
  int NVarImp() const { return static_cast<int>(FVarImp.size()); }

  TOnRFDataRequest OnDataRequest;
  TOnPercentDoneEvent OnPercentDone;
  bool AbortProcess = false;
  // Read from a model file: rows min, max, mean, variance; one column per input variable.
  TDouble2DArray InVarPars;
  TDoubleArray OutVarPars;

  // -1 when either is <= 0 (nothing changed); else the table NVars x NSamples and both arrays
  // NSamples long, 0.
  int ResizeTrnData(int NVars, int NSamples);
  // Exactly two distinct targets, ascending.
  bool YDataIsDichot(double &Dicho1, double &Dicho2) const;
  // Trains forest, report, importance and estimates (a TRFTrainResult). Seeds come from Hooks or
  // the program-wide generator, one per tree in tree order: the forest is the same for any
  // thread count. On failure nothing changes.
  int TrainRF(const TRFTrainHooks &Hooks = {});
  // NTrees draws from the program-wide generator, in tree order.
  static std::vector<uint64_t> DrawTreeSeeds(int NTrees);
  // The estimate for XData (one value per column of TrnDataX): the class-1 share or the mean;
  // 0 for another length or without a forest.
  double Apply(const TDoubleArray &XData) const;
  // The vector from OnDataRequest; 0 without it.
  double Apply();

  // 0; -1 the binary variant failed, 1 the text variant failed (ModelFPath emptied). The name
  // gets the extension ".rdfm"; an earlier file stays intact when writing fails.
  int SaveOnDisk(const QString &FName, bool Binary);
  // The name SaveOnDisk writes for FName.
  static QString ModelFileName(const QString &FName);
  // Reads a text-variant file: 0; -2 no forest read (or one whose input count differs from the
  // model's inputs); -1 an error after the forest. Never throws.
  int LoadFromDisk(const QString &FName);
  // Why the last LoadFromDisk refused a forest it read; empty otherwise.
  QString LoadFailure() const { return FLoadFailure; }

 private:
  QByteArray HeaderText(bool Binary) const;
  bool WriteText(QIODevice &File) const;
  bool WriteBinary(QIODevice &File) const;

  std::unique_ptr<TDataTable> FTrnDataX;
  TDoubleArray FTrnDataY;
  int FVers = 1;
  QString FModFname;
  QString FLoadFailure;
  TDateTime FDatTim = 0;
  QString FAuthor = QStringLiteral("N.N.");
  QString FComment;
  QString FCapt;
  int FNTrees = 0;
  double FRPar = 0;
  TDecisionForest FDForest;
  TDoubleArray FVarImp;
  TDoubleArray FYHat;
  TRFReport FDFRep;
  QString FTargetVarName;
  double FClThresh = 0.5;
  bool FIsClassifier = false;
};
