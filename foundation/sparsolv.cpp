// Sparse Gaussian elimination on sorted row lists of pooled element records.
#include "foundation/sparsolv.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <set>
#include <utility>

// A node of a row list or of the free list; Next serves both. Row lists ascend by Column, and the
// right-hand side is stored under column FNeq + 1. It therefore comes last and ends every loop
// that runs while Column <= FNeq.
struct TSparseMatSolver::ElmRec {
  ElmRec *Next = nullptr;
  int Column = 0;
  double Value = 0;
};

// Working state of one Solve1. Counts are over the rows still to be eliminated.
struct TSparseMatSolver::Elimination {
  std::vector<int> rowCount;  // elements of each row, right-hand side included
  std::vector<int> colCount;  // elements of each column
  std::vector<char> remaining;
  std::vector<int> order;     // rows in elimination order
  std::vector<int> pivotCol;  // per row
  // Largest magnitude in each column after row scaling; BackSubstitute needs it to return to the
  // original unknowns.
  std::vector<double> colFactor;
  std::vector<std::vector<int>> rowsOfCol;  // rows that hold or held each column, for lookups
  std::set<std::pair<int, int>> byCount;    // (rowCount, row) of the rows still to eliminate
  int64_t accounted = 0;                    // bytes reserved for this state
};

namespace {

// Every allocation is recorded with a bookkeeping record of this size.
constexpr int64_t HeapRecBytes = 16;
constexpr int64_t MemoryCap = std::numeric_limits<int32_t>::max();

QString ReasonText(int code) {
  switch (code) {
    case 1:
      return QStringLiteral("InitStruc must be called");
    case 2:
      return QStringLiteral("Initialize without releasing ");
    case 3:
      return QStringLiteral("Too many equations ");
    case 4:
      return QStringLiteral("Too few equations ");
    case 7:
      return QStringLiteral("Row < 1");
    case 8:
      return QStringLiteral("Row > Neq");
    case 10:
      return QStringLiteral("Col < 1");
    case 11:
      return QStringLiteral("Col > Neq");
    case 12:
      return QStringLiteral("System not solved");
    case 13:
      return QStringLiteral("VarNo < 1");
    case 14:
      return QStringLiteral("VarNo >Neq");
    case 15:
      return QStringLiteral("System already solved");
    case 16:
      return QStringLiteral("Empty Row");
    case 18:
      return QStringLiteral("No RHS");
    case 19:
      return QStringLiteral("Empty Col");
    case 20:
      return QStringLiteral("Row without Variables");
    case 21:
      return QStringLiteral("All-Zero Row");
    case 22:
      return QStringLiteral("All-Zero Column");
    case 23:
      return QStringLiteral("Two Singles");
    case 24:
      return QStringLiteral("Numerically Singular");
    case 26:
      return QStringLiteral("Structurally Singular");
    default:
      return QStringLiteral("Out of Space");  // 5, 6, 9, 25
  }
}

}  // namespace

TSparseMatSolver::TSparseMatSolver(QObject *owner) : QObject(owner) {}

// Defined here because destroying FBlocks needs the complete ElmRec, which the header only
// declares.
TSparseMatSolver::~TSparseMatSolver() = default;

// Returns false so that callers can record an error and leave in one statement. The error stays
// until another failure or a new InitStruc; successful calls do not clear it.
bool TSparseMatSolver::Fail(int code, int n2, int n3) {
  FReason = ReasonText(code);
  FErrNo1 = code;
  FErrNo2 = n2;
  FErrNo3 = n3;
  return false;
}

// A refused request changes no counter. When account is given, the amount is also summed there, so
// that Solve1 can return the temporary share in one step.
bool TSparseMatSolver::Reserve(int64_t bytes, int64_t *account) {
  const int64_t total = bytes + HeapRecBytes;
  if (FSparMemUsed + total > MemoryCap) return false;
  FSparMemUsed += total;
  FMaxMemUsed = std::max(FMaxMemUsed, FSparMemUsed);
  if (account) *account += total;
  return true;
}

bool TSparseMatSolver::InitStruc(int NumEq) {
  if (FInitialized) return Fail(2);
  FReason.clear();
  FErrNo1 = FErrNo2 = FErrNo3 = 0;
  FNeq = NumEq;
  FSolved = FChanged = false;
  FSparMemUsed = FMaxMemUsed = 0;
  FFillIns = 0;
  if (NumEq > MaxEquations) return Fail(3, NumEq);
  if (NumEq < 1) return Fail(4, NumEq);
  // Rows count from 1, so each list has an unused slot 0.
  const int64_t listBytes = int64_t(NumEq + 1) * int64_t(sizeof(ElmRec *));
  try {
    if (!Reserve(listBytes)) return Fail(5);
    FFirstElm.assign(NumEq + 1, nullptr);
    if (!Reserve(listBytes)) return Fail(6);
    FLastElm.assign(NumEq + 1, nullptr);
  } catch (const std::bad_alloc &) {
    // An empty FFirstElm shows that the first of the two assigns threw.
    return Fail(FFirstElm.empty() ? 5 : 6);
  }
  FFreePtr = nullptr;
  FFreeCount = 0;
  FInitialized = true;
  return true;
}

// TakeRecord does not test for an empty list, so this must succeed for the needed count
// beforehand. FBlocks owns the records; rows and free list hold plain pointers into blocks that
// never move.
bool TSparseMatSolver::EnsureFree(int count) {
  while (FFreeCount < count) {
    if (!Reserve(int64_t(BlockRecords) * int64_t(sizeof(ElmRec)))) return false;
    try {
      FBlocks.push_back(std::make_unique<ElmRec[]>(BlockRecords));
    } catch (const std::bad_alloc &) {
      return false;
    }
    ElmRec *block = FBlocks.back().get();
    for (int i = 0; i < BlockRecords; ++i) GiveBack(block + i);
  }
  return true;
}

// Column and Value still hold what the record last contained; the caller must set both.
TSparseMatSolver::ElmRec *TSparseMatSolver::TakeRecord() {
  ElmRec *e = FFreePtr;
  FFreePtr = e->Next;
  --FFreeCount;
  e->Next = nullptr;
  return e;
}

void TSparseMatSolver::GiveBack(ElmRec *e) {
  e->Next = FFreePtr;
  FFreePtr = e;
  ++FFreeCount;
}

// False with the stored error while the system cannot take further work.
bool TSparseMatSolver::Blocked() {
  if (!FInitialized) return !Fail(1);
  if (FSolved) return !Fail(15);
  // After a Solve1 that failed midway this refuses without calling Fail, so the original reason
  // remains readable.
  return FChanged;
}

bool TSparseMatSolver::AddElement(int row, int col, double value) {
  if (row < 1) return Fail(7, row, col);
  if (row > FNeq) return Fail(8, row, FNeq);
  // Only coefficients are skipped when zero. A zero right-hand side must be stored, because
  // CheckStructure demands that element in every row.
  if (col <= FNeq && value == 0) return true;
  if (!EnsureFree(FNeq)) return Fail(9);
  ElmRec *last = FLastElm[row];
  // Elements entered in ascending column order are appended here without walking the row.
  if (!last || col > last->Column) {
    ElmRec *e = TakeRecord();
    e->Column = col;
    e->Value = value;
    (last ? last->Next : FFirstElm[row]) = e;
    FLastElm[row] = e;
    return true;
  }
  // Holding the address of the link makes insertion at the head and in the middle the same
  // operation. The walk needs no null test, since the last element's column is at least col.
  ElmRec **link = &FFirstElm[row];
  while ((*link)->Column < col) link = &(*link)->Next;
  if ((*link)->Column == col) {
    (*link)->Value += value;
    return true;
  }
  ElmRec *e = TakeRecord();
  e->Column = col;
  e->Value = value;
  e->Next = *link;
  *link = e;
  return true;
}

bool TSparseMatSolver::AddLHS(int ThisEqu, int ThisVar, double ThisVal) {
  if (Blocked()) return false;
  if (ThisVar < 1) return Fail(10, ThisEqu, ThisVar);
  if (ThisVar > FNeq) return Fail(11, ThisEqu, ThisVar);
  return AddElement(ThisEqu, ThisVar, ThisVal);
}

bool TSparseMatSolver::AddRHS(int ThisEqu, double ThisVal) {
  if (Blocked()) return false;
  return AddElement(ThisEqu, FNeq + 1, ThisVal);
}

// Only reads the rows, so after a failure here the missing elements can still be added and Solve1
// called again.
bool TSparseMatSolver::CheckStructure(Elimination &el) {
  for (int r = 1; r <= FNeq; ++r) {
    const ElmRec *e = FFirstElm[r];
    if (!e) return Fail(16, r);
    for (; e->Next; e = e->Next) {
      ++el.rowCount[r];
      ++el.colCount[e->Column];
      el.rowsOfCol[e->Column].push_back(r);
    }
    // The loop stops at the last element of the row, which must be the right-hand side because of
    // the sort order.
    if (e->Column != FNeq + 1) return Fail(18, e->Column);
    ++el.rowCount[r];
  }
  for (int c = 1; c <= FNeq; ++c)
    if (el.colCount[c] == 0) return Fail(19, c);
  for (int r = 1; r <= FNeq; ++r)
    if (el.rowCount[r] < 2) return Fail(20, r);
  return true;
}

bool TSparseMatSolver::ScaleRows() {
  for (int r = 1; r <= FNeq; ++r) {
    double m = 0;
    for (const ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next)
      m = std::max(m, std::abs(e->Value));
    if (m == 0) return Fail(21, r);
    // The right-hand side is divided too, which leaves the solution unchanged: 2x + 4y = 8 becomes
    // 0.5x + y = 2.
    for (ElmRec *e = FFirstElm[r]; e; e = e->Next) e->Value /= m;
  }
  return true;
}

// Dividing a column by f replaces its unknown x by f·x, so unlike row scaling this has to be
// undone in the answer.
bool TSparseMatSolver::ScaleColumns(Elimination &el) {
  std::vector<double> &f = el.colFactor;
  for (int r = 1; r <= FNeq; ++r)
    for (const ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next)
      f[e->Column] = std::max(f[e->Column], std::abs(e->Value));
  for (int c = 1; c <= FNeq; ++c)
    if (f[c] == 0) return Fail(22, c);
  for (int r = 1; r <= FNeq; ++r)
    for (ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next) e->Value /= f[e->Column];
  return true;
}

// Passes over the remaining rows in order, each eliminating the rows that hold exactly one
// column found in no other remaining row, until a pass eliminates none. Only a row one of whose
// columns has just become single can change its answer, so only those rows are visited again:
// later in the same pass when they follow the eliminated row, else in the next pass.
bool TSparseMatSolver::EliminateSingletons(Elimination &el) {
  std::set<std::pair<int, int>> visits;  // (pass, row)
  for (int r = 1; r <= FNeq; ++r) visits.insert({0, r});
  while (!visits.empty()) {
    // The smallest pair is the lowest row of the earliest pass. It is copied, as the erase
    // destroys the element.
    const auto [pass, r] = *visits.begin();
    visits.erase(visits.begin());
    if (!el.remaining[r]) continue;
    const ElmRec *single = nullptr;
    for (const ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next) {
      if (el.colCount[e->Column] != 1) continue;
      // Two unknowns that occur in this one remaining equation cannot both be determined by it.
      if (single) return Fail(23, r, e->Column);
      single = e;
    }
    if (!single) continue;
    // The column's other entries lie in eliminated rows: a zero here leaves it undetermined.
    if (single->Value == 0) return Fail(24, r);
    // No arithmetic is needed: no other remaining row holds the pivot column, so there is nothing
    // to subtract.
    el.remaining[r] = 0;
    el.order.push_back(r);
    el.pivotCol[r] = single->Column;
    for (const ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next) {
      if (--el.colCount[e->Column] != 1) continue;
      // When row 5 is eliminated in pass 0, a column left only in row 8 queues (0, 8), and one
      // left only in row 3 queues (1, 3). The list may also name eliminated rows, hence the test.
      for (int q : el.rowsOfCol[e->Column])
        if (el.remaining[q]) visits.insert({q > r ? pass : pass + 1, q});
    }
  }
  return true;
}

// Takes the row with the fewest elements each time, the lowest row number on a tie. The set stays
// correct because ReduceRow re-enters each row whose count it changes.
bool TSparseMatSolver::EliminateRest(Elimination &el) {
  for (int r = 1; r <= FNeq; ++r)
    if (el.remaining[r]) el.byCount.insert({el.rowCount[r], r});
  while (!el.byCount.empty()) {
    const int r = el.byCount.begin()->second;
    el.byCount.erase(el.byCount.begin());
    // Starting at -1 separates a row with no coefficients left (26) from one whose coefficients
    // are all zero (24).
    double m = -1;
    for (const ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next)
      m = std::max(m, std::abs(e->Value));
    if (m < 0) return Fail(26, r);
    if (m == 0) return Fail(24, r);
    // Done before the pivot is chosen, so the counts cover the other remaining rows only.
    // EliminateColumn relies on this for its number of holders.
    for (const ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next) --el.colCount[e->Column];
    const ElmRec *pivot = nullptr;
    for (const ElmRec *e = FFirstElm[r]; e->Column <= FNeq; e = e->Next) {
      // Elements below a tenth of the row's largest are too small to divide by accurately. With m
      // = 0.8 the limit is 0.08; among the rest, the column with the fewest holders wins.
      if (std::abs(e->Value) < 0.1 * m) continue;
      if (!pivot || el.colCount[e->Column] < el.colCount[pivot->Column]) pivot = e;
    }
    el.remaining[r] = 0;
    el.order.push_back(r);
    el.pivotCol[r] = pivot->Column;
    if (!EliminateColumn(el, r, pivot->Column, pivot->Value)) return false;
  }
  return true;
}

// Subtracts multiples of the pivot row from every remaining row that holds the pivot column.
bool TSparseMatSolver::EliminateColumn(Elimination &el, int pivotRow, int pivotCol, double pivot) {
  int holders = el.colCount[pivotCol];
  std::vector<int> &rows = el.rowsOfCol[pivotCol];
  std::sort(rows.begin(), rows.end());
  // ReduceRow appends to the lists of other columns but never to that of the pivot column, so this
  // loop's iterators stay valid.
  for (int q : rows) {
    if (holders == 0) break;
    if (!el.remaining[q]) continue;
    // ReduceRow cannot report a failure, so its records are secured first. The remaining rows hold
    // no earlier pivot column: with FNeq = 10 and 4 rows in order, at most 6 elements can be new.
    if (!EnsureFree(FNeq - int(el.order.size()))) return Fail(25, int(el.order.size()));
    ReduceRow(el, q, pivotRow, pivotCol, pivot);
    --holders;
  }
  return true;
}

void TSparseMatSolver::ReduceRow(Elimination &el, int row, int pivotRow, int pivotCol,
                                 double pivot) {
  // The row must leave the set under its old count; after the count changes, this key would no
  // longer find it.
  el.byCount.erase({el.rowCount[row], row});
  ElmRec **link = &FFirstElm[row];
  while ((*link)->Column != pivotCol) link = &(*link)->Next;
  ElmRec *gone = *link;
  // With pivot row 2x + 4y + z and row 3x + 5z, the factor is 1.5: x is unlinked, y appears as -6
  // and z becomes 3.5.
  const double factor = gone->Value / pivot;
  *link = gone->Next;
  GiveBack(gone);
  --el.rowCount[row];

  // Both lists are sorted, so link only moves forward and one pass merges them. The right-hand
  // side present in both rows keeps link from running off the end.
  link = &FFirstElm[row];
  for (const ElmRec *p = FFirstElm[pivotRow]; p; p = p->Next) {
    if (p->Column == pivotCol) continue;
    while ((*link)->Column < p->Column) link = &(*link)->Next;
    if ((*link)->Column == p->Column) {
      (*link)->Value -= factor * p->Value;
      continue;
    }
    ElmRec *e = TakeRecord();
    e->Column = p->Column;
    e->Value = -factor * p->Value;
    e->Next = *link;
    *link = e;
    ++FFillIns;
    ++el.colCount[p->Column];
    ++el.rowCount[row];
    el.rowsOfCol[p->Column].push_back(row);
  }
  el.byCount.insert({el.rowCount[row], row});
}

void TSparseMatSolver::BackSubstitute(const Elimination &el) {
  FAnswer.assign(FNeq + 1, 0.0);
  // In reverse order, every other unknown of a row is the pivot of a row eliminated later and is
  // therefore already known.
  for (auto it = el.order.rbegin(); it != el.order.rend(); ++it) {
    const int pc = el.pivotCol[*it];
    double sum = 0, pivot = 0, rhs = 0;
    for (const ElmRec *e = FFirstElm[*it]; e; e = e->Next) {
      if (e->Column == pc) {
        pivot = e->Value;
      } else if (e->Column > FNeq) {
        rhs = e->Value;
      } else {
        sum += e->Value * FAnswer[e->Column];
      }
    }
    FAnswer[pc] = (rhs - sum) / pivot;
  }
  // Must wait until all rows are done, since the sums above use the scaled unknowns. A scaled
  // answer of 3 with factor 0.5 gives 6.
  for (int c = 1; c <= FNeq; ++c) FAnswer[c] /= el.colFactor[c];
}

bool TSparseMatSolver::Run(Elimination &el) {
  const int64_t intBytes = int64_t(FNeq + 1) * int64_t(sizeof(int));
  for (int i = 0; i < 4; ++i)
    if (!Reserve(intBytes, &el.accounted)) return Fail(25);
  const size_t n = size_t(FNeq) + 2;
  el.rowCount.assign(n, 0);
  el.colCount.assign(n, 0);
  el.remaining.assign(n, 1);
  el.pivotCol.assign(n, 0);
  el.rowsOfCol.resize(n);
  el.order.reserve(n);
  if (!CheckStructure(el)) return false;

  // From here on the rows are altered, so a failure can no longer be repaired by adding elements.
  FChanged = true;
  const int64_t lastBytes = int64_t(FLastElm.size()) * int64_t(sizeof(ElmRec *)) + HeapRecBytes;
  // Returns exactly what InitStruc reserved for FLastElm. Only AddElement uses that list, and
  // Blocked now keeps callers from reaching it.
  FSparMemUsed -= lastBytes;
  FLastElm = {};
  if (!Reserve(int64_t(n) * int64_t(sizeof(double)), &el.accounted)) return Fail(25);
  el.colFactor.assign(n, 0.0);
  if (!ScaleRows() || !ScaleColumns(el) || !EliminateSingletons(el) || !EliminateRest(el))
    return false;
  // Not entered in el.accounted, because FAnswer outlives Solve1.
  if (!Reserve(int64_t(FNeq + 1) * int64_t(sizeof(double)))) return Fail(25, int(el.order.size()));
  BackSubstitute(el);
  return true;
}

bool TSparseMatSolver::Solve1() {
  if (Blocked()) return false;
  Elimination el;
  bool ok = false;
  try {
    ok = Run(el);
  } catch (const std::bad_alloc &) {
    ok = Fail(25, int(el.order.size()));
  }
  // Runs on success and failure alike, as Run's temporary tables end with el. FMaxMemUsed keeps
  // the peak.
  FSparMemUsed -= el.accounted;
  FSolved = ok;
  return ok;
}

// ThisVal is left untouched on failure.
bool TSparseMatSolver::GetAnswer(int ThisVar, double &ThisVal) {
  if (!FInitialized) return Fail(1);
  if (!FSolved) return Fail(12);
  if (ThisVar < 1) return Fail(13, ThisVar);
  if (ThisVar > FNeq) return Fail(14, ThisVar, FNeq);
  ThisVal = FAnswer[ThisVar];
  return true;
}

// Clearing the blocks frees every element at once, so the row lists and the free list must be
// dropped with them. The error, the peak and the fill-in count remain readable until the next
// InitStruc.
void TSparseMatSolver::ReleaseStruc() {
  FFirstElm = {};
  FLastElm = {};
  FBlocks.clear();
  FAnswer = {};
  FFreePtr = nullptr;
  FFreeCount = 0;
  FSparMemUsed = 0;
  FInitialized = FSolved = FChanged = false;
}

void TSparseMatSolver::GetErrorMsg(QString &S, int &N1, int &N2, int &N3) const {
  S = FReason;
  N1 = FErrNo1;
  N2 = FErrNo2;
  N3 = FErrNo3;
}
