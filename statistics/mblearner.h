// TMemBasedLearner: the k-nearest-neighbour learner whose model is its training data table, with
// its XML and binary model files (both ".mbl").
#pragma once

#include "foundation/basetypes.h"
#include "foundation/readfailure.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class TDataTable;
class TNearestTree;
class TMBLQuery;

// The neighbours of one query: MBLMaxNeighbors objects (0 in empty places) and their distances,
// nearest first, and the spread of the distances to all objects the Gaussian weights use.
struct TMBLNeighbors {
  TIntArray Obj;
  TDoubleArray Dist;
  double Sigma = 0;
};

enum TMBLVarType : int { mblVarIgnore = 0, mblVarIndep = 1, mblVarTarget = 2 };
enum TMBLLocalModel : int {
  mblLMAverage = 0,
  mblLMWgtGauss = 1,
  mblLMMajority = 2,
  mblLMRegress = 3
};
enum TMBLDistMode : int { mblDistEuclid = 0, mblDistManhattan = 1, mblDistMahalanobis = 2 };
enum TMBLScalingMode : int { mblUnscaled = 0, mblStandardized = 1 };

// Length of every neighbour list.
inline constexpr int MBLMaxNeighbors = 100;

// Option names of the model files, indexed by the enumerations.
extern const std::array<QString, 3> MBLDistModeNames;
extern const std::array<QString, 2> MBLScalingModeNames;
extern const std::array<QString, 4> MBLLocalModelNames;

using TOnMBLModelApplied = std::function<void(QObject *Sender, int Tag, const TIntArray &NearNix,
                                              const TDoubleArray &NearNDist, int errnum)>;

class TMemBasedLearner : public QObject {
  Q_OBJECT

 public:
  explicit TMemBasedLearner(QObject *owner = nullptr);
  ~TMemBasedLearner() override;

  // The training data, the learner's own: objects in rows; the column attributes hold the
  // variable types.
  const std::unique_ptr<TDataTable> ModelData;

  TOnPercentDoneEvent OnPercentDone;
  TOnMBLModelApplied OnModelApplied;

  const QString &ModelName() const { return FModelName; }
  void SetModelName(const QString &Value) { FModelName = Value; }
  const QString &Comment() const { return FComment; }
  void SetComment(const QString &Value) { FComment = Value; }
  int NumNearestNb() const { return FNumNearestNb; }
  // Limited to the training objects, then to 1..100.
  void SetNumNearestNb(int Value);
  TMBLLocalModel LocalModel() const { return FLocModel; }
  void SetLocalModel(TMBLLocalModel Value) { FLocModel = Value; }
  TMBLDistMode DistMode() const { return FDistMode; }
  void SetDistMode(TMBLDistMode Value) { FDistMode = Value; }
  TMBLScalingMode ScalingMode() const { return FScalingMode; }
  void SetScalingMode(TMBLScalingMode Value) { FScalingMode = Value; }

  // mblVarIgnore outside the table; writes outside are ignored, values masked to 7 bits.
  TMBLVarType VarType(int ix) const;
  void SetVarType(int ix, TMBLVarType Value);
  void SetAllVars(TMBLVarType Value);
  int CountIndependentVars() const;
  int CountTargetVars() const;

  // Estimates the target columns of Sensor (one element per model column) from its k nearest
  // training objects, ExcludeObj (1-based) left out. 0; -1 local regression near singular;
  // -2 k not below the training objects (Sensor zeroed); -3 Sensor of the wrong length (zeroed,
  // no OnModelApplied); -4 Mahalanobis distance with a singular covariance matrix of the
  // independent variables (Sensor zeroed).
  int ApplyModel(TDoubleArray &Sensor, int ExcludeObj, int Tag);
  // The current data and options made ready for many queries: the transformed training points
  // and their k-d tree, built once. Nullptr for the Mahalanobis distance with a singular
  // covariance matrix. Its searches find the first Neighbors (1..100) entries of the lists.
  // The model must not change while the query is used.
  std::unique_ptr<TMBLQuery> PrepareQuery(int Neighbors = MBLMaxNeighbors) const;
  // The neighbour list ApplyModel finds for Sensor, ExcludeObj left out, as far as the query
  // searches (the rest empty). Safe on several threads.
  void QueryNeighbors(const TMBLQuery &Query, const TDoubleArray &Sensor, int ExcludeObj,
                      TMBLNeighbors &Nb) const;
  // The estimates ApplyModel gives with k neighbours from the first k of Nb (codes 0, -1, -2, -3
  // as there; no OnModelApplied). Safe on several threads.
  int EstimateFromNeighbors(const TMBLQuery &Query, const TMBLNeighbors &Nb, int k,
                            TDoubleArray &Sensor) const;
  // The 100 nearest training objects of every training object, itself included. False (lists
  // cleared) only for the Mahalanobis distance with a singular covariance matrix.
  bool CalcNNOfModelData();
  // The k-th neighbour of training object obj and its distance; -1 outside the computed lists.
  int kNNOfModelData(int k, int obj) const;
  double kNNDistOfModelData(int k, int obj) const;
  // Neighbour contingency table of the class column VarIx over NumNb (1..99) neighbours per
  // object; classes lo..hi are rows and columns 0..hi-lo, totals in the last row and column.
  // 0; -2 column not nominal or ordinal; -3 fewer than 2 or more than 100 classes; -4 a class
  // value not above 0; -5 NumNb outside 1..99 or no neighbour lists (Mahalanobis, singular).
  int CalcContingencyTable(int VarIx, int NumNb, TInt2DArray &ContTab);

  // ---- model files (mblearnerfiles.cpp) ----
  // False when the file cannot be written (a previous file stays).
  bool StoreModelXML(const QString &FName, const QString &DataID);
  // The result codes of the model file readers.
  enum TModelFileResult : int {
    mfOK = 0,
    mfNotAModel = -1,  // no model data in the file (XML), not a model file (binary)
    mfDamaged = -2     // the file cannot be opened, ends early or holds a bad value
  };
  // mfOK; mfNotAModel; mfDamaged the file cannot be opened or holds a bad number.
  int LoadModelXML(const QString &FName, QString &DataId);
  bool StoreModelBin(const QString &FName, const QString &DataID);
  // mfOK; mfNotAModel; mfDamaged unreadable, truncated or damaged. The model changes only on
  // mfOK.
  int LoadModelBin(const QString &FName, QString &DataId);
  // Where the last model file read failed and why; empty after a success.
  const TReadFailure &LastReadFailure() const { return FReadFailure; }

  // The query space of the neighbour searches (mblearner.cpp).
  struct TSpace;

 private:
  // The options a model file carries.
  struct TModelOptions {
    QString Comment, ModelName;
    int NumNearestNb;
    TMBLDistMode DistMode;
    TMBLScalingMode ScalingMode;
    TMBLLocalModel LocalModel;
  };
  TModelOptions Options() const;
  // A model read completely from a file replaces the current one.
  void TakeModel(const TModelOptions &Options, const TDataTable &Table);
  // The query space of the current data and options; false for a singular Mahalanobis metric.
  bool BuildSpace(TSpace &Space) const;
  double TargetEstimate(const TSpace &Space, int TargetCol, int k, const TDoubleArray &Sensor,
                        const TIntArray &Nb, const TDoubleArray &NbDist, double Sigma,
                        bool &NearSingular) const;
  // Estimates every target column of Sensor from k neighbours; 0 or -1 (near singular).
  int EstimateTargets(const TSpace &Space, int k, TDoubleArray &Sensor, const TIntArray &Nb,
                      const TDoubleArray &NbDist, double Sigma) const;

  QString FModelName = QStringLiteral("undefined");
  QString FComment;
  int FNumNearestNb = 3;
  TMBLLocalModel FLocModel = mblLMAverage;
  TMBLDistMode FDistMode = mblDistEuclid;
  TMBLScalingMode FScalingMode = mblUnscaled;
  // Column by column: mean and variance of the stored values of all rows.
  mutable TDouble2DArray FMeanVarRange;
  // Object by object, MBLMaxNeighbors entries each.
  TIntArray FNNList;
  TDoubleArray FNNDist;
  int FNNObjects = 0;
  TReadFailure FReadFailure;
};

// A prepared query of a memory-based learner (TMemBasedLearner::PrepareQuery).
class TMBLQuery {
 public:
  ~TMBLQuery();

 private:
  friend class TMemBasedLearner;
  TMBLQuery();
  std::unique_ptr<TMemBasedLearner::TSpace> Space;
  std::unique_ptr<TNearestTree> Tree;
  int Length = 0;
};
