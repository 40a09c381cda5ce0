// Sparse linear systems A·x = b: Gaussian elimination with row and column scaling, singleton
// detection, a pivot choice that keeps fill-in small, and back substitution.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

// Calling order: InitStruc, AddLHS/AddRHS, Solve1, GetAnswer for each unknown, ReleaseStruc;
// then the object may be initialised again. Every operation reports failure through its result,
// with the reason from GetErrorMsg; none raises. Equations and unknowns count from 1.
class TSparseMatSolver : public QObject {
  Q_OBJECT
 public:
  static constexpr int MaxEquations = 45000;
  // Elements are allocated this many at a time and threaded onto a free list.
  static constexpr int BlockRecords = 4095;

  explicit TSparseMatSolver(QObject *owner = nullptr);
  ~TSparseMatSolver() override;

  bool InitStruc(int NumEq);
  // Adds ThisVal to the element (ThisEqu, ThisVar); a value of exactly 0 stores nothing.
  bool AddLHS(int ThisEqu, int ThisVar, double ThisVal);
  // Adds ThisVal to the right-hand side of ThisEqu.
  bool AddRHS(int ThisEqu, double ThisVal);
  // Once it has begun to change the system, a failed Solve1 leaves it unusable: later calls
  // repeat the failure until ReleaseStruc.
  bool Solve1();
  bool GetAnswer(int ThisVar, double &ThisVal);
  void ReleaseStruc();
  void GetErrorMsg(QString &S, int &N1, int &N2, int &N3) const;

  bool Initialized() const { return FInitialized; }
  bool Solved() const { return FSolved; }
  // Bytes held by the solver, its bookkeeping included, and their peak since InitStruc.
  int64_t SparMemUsed() const { return FSparMemUsed; }
  int64_t MaxMemUsed() const { return FMaxMemUsed; }
  int FillIns() const { return FFillIns; }

 private:
  struct ElmRec;
  struct Elimination;

  bool Fail(int code, int n2 = 0, int n3 = 0);
  // Counts bytes (and their bookkeeping record) against the memory cap; false when refused.
  bool Reserve(int64_t bytes, int64_t *account = nullptr);
  bool Blocked();
  bool EnsureFree(int count);
  ElmRec *TakeRecord();
  void GiveBack(ElmRec *e);
  bool AddElement(int row, int col, double value);
  bool CheckStructure(Elimination &el);
  bool ScaleRows();
  bool ScaleColumns(Elimination &el);
  bool EliminateSingletons(Elimination &el);
  bool EliminateRest(Elimination &el);
  bool EliminateColumn(Elimination &el, int pivotRow, int pivotCol, double pivot);
  void ReduceRow(Elimination &el, int row, int pivotRow, int pivotCol, double pivot);
  bool Run(Elimination &el);
  void BackSubstitute(const Elimination &el);

  bool FInitialized = false;
  bool FSolved = false;
  bool FChanged = false;  // Solve1 has begun scaling and eliminating
  int64_t FSparMemUsed = 0;
  int64_t FMaxMemUsed = 0;
  int FFillIns = 0;
  QString FReason;
  int FErrNo1 = 0;
  int FErrNo2 = 0;
  int FErrNo3 = 0;
  int FNeq = 0;
  std::vector<double> FAnswer;
  std::vector<ElmRec *> FFirstElm;
  std::vector<ElmRec *> FLastElm;
  std::vector<std::unique_ptr<ElmRec[]>> FBlocks;
  ElmRec *FFreePtr = nullptr;
  int FFreeCount = 0;
};
