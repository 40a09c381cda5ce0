// TDataTable whole-table and block operations on the cell-state bytes.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The OR of Count states from each of the N (at most 4) columns S, into All[j]. The columns are
// read in lockstep, 64 states of each in turn: one long stream alone keeps too few loads in
// flight to reach the memory's speed. Built for the wider vector units too.
constexpr int kLockstep = 4;
[[gnu::target_clones("avx2", "default")]] void OrStates(const uint8_t *const *S, int N,
                                                        size_t Count, uint64_t *All) {
  uint64_t all[kLockstep] = {};
  size_t k = 0;
  for (; k + 64 <= Count; k += 64)
    for (int j = 0; j < N; ++j) {
      uint64_t w[8];
      std::memcpy(w, S[j] + k, 64);
      all[j] |= (w[0] | w[1]) | (w[2] | w[3]) | (w[4] | w[5]) | (w[6] | w[7]);
    }
  for (int j = 0; j < N; ++j) {
    for (size_t r = k; r < Count; ++r) all[j] |= S[j][r];
    All[j] = all[j];
  }
}

bool HasStateBit(uint64_t Ored, uint8_t Mask) {
  return (Ored & (uint64_t(0x0101010101010101) * Mask)) != 0;
}

// Whether one of Count states from S has a bit of Mask.
bool AnyStateOf(const uint8_t *S, size_t Count, uint8_t Mask) {
  uint64_t all;
  OrStates(&S, 1, Count, &all);
  return HasStateBit(all, Mask);
}

// Count states from S combined with M by Op, a loop of its own for each operation so that it
// runs at the vector units' width.
void CombineStates(uint8_t *S, size_t Count, uint8_t M, TLogicOp Op) {
  if (Op == loANDNot || Op == loORNot || Op == loXORNot) M = uint8_t(~M);
  switch (Op) {
    case loAND:
    case loANDNot:
      for (size_t r = 0; r < Count; ++r) S[r] &= M;
      break;
    case loOR:
    case loORNot:
      for (size_t r = 0; r < Count; ++r) S[r] |= M;
      break;
    case loXOR:
    case loXORNot:
      for (size_t r = 0; r < Count; ++r) S[r] ^= M;
      break;
  }
}
}  // namespace

void TDataTable::SetAllCellStates(uint8_t CellState) {
  for (auto &col : FCState) std::fill(col.begin(), col.end(), CellState);
  ChangedCellStates();
}

void TDataTable::SetCellStates(int LowCol, int LowRow, int HighCol, int HighRow, uint8_t CellState,
                               TLogicOp LogicOp) {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  for (int c = LowCol; c <= HighCol; ++c)
    CombineStates(States(c) + (LowRow - 1), size_t(std::max(HighRow - LowRow + 1, 0)), CellState,
                  LogicOp);
  ChangedCellStates();
}

void TDataTable::InvertCellStates(uint8_t StateMask) {
  for (auto &col : FCState)
    for (uint8_t &s : col) s ^= StateMask;
  ChangedCellStates();
}

void TDataTable::ExchangeMarkings() {
  for (auto &col : FCState)
    for (uint8_t &s : col)
      s = (s & 0x3F) | ((s & csMarkA) ? csMarkB : 0) | ((s & csMarkB) ? csMarkA : 0);
  ChangedCellStates();
}

void TDataTable::UnmarkAllCells() {
  for (auto &col : FCState)
    for (uint8_t &s : col) s &= 0x3F;
  ChangedCellStates();
}

int TDataTable::FillMarkedCells(double Value, uint8_t StateMask) {
  int n = 0;
  for (int c = 1; c <= FNrOfCols; ++c) {
    const uint8_t *s = States(c);
    double *v = Values(c);
    for (int r = 0; r < FNrOfRows; ++r)
      if (s[r] & StateMask) v[r] = Value, ++n;
  }
  if (n > 0) ChangedData();
  return n;
}

bool TDataTable::IfRowHasCellState(int row, uint8_t CellState) const {
  return InRows(row) && CountMarkedCellsInRow(row, CellState) > 0;
}

bool TDataTable::IfColHasCellState(int col, uint8_t CellState) const {
  if (!InCols(col)) return false;
  return AnyStateOf(States(col), size_t(FNrOfRows), CellState);
}

bool TDataTable::IfAnyCellHasCellState(int LowCol, int LowRow, int HighCol, int HighRow,
                                       uint8_t CellState) const {
  MakeValidColRange(LowCol, HighCol);
  MakeValidRowRange(LowRow, HighRow);
  const size_t from = size_t(LowRow - 1), count = size_t(std::max(HighRow - LowRow + 1, 0));
  for (int c = LowCol; c <= HighCol; ++c)
    if (AnyStateOf(States(c) + from, count, CellState)) return true;
  return false;
}

std::vector<int> TDataTable::ColumnsWithCellState(const std::vector<int> &Cols,
                                                  uint8_t CellState) const {
  std::vector<int> inside;
  for (int c : Cols)
    if (InCols(c)) inside.push_back(c);
  std::vector<int> found;
  for (size_t i = 0; i < inside.size(); i += kLockstep) {
    const int n = int(std::min<size_t>(kLockstep, inside.size() - i));
    const uint8_t *s[kLockstep];
    uint64_t all[kLockstep];
    for (int j = 0; j < n; ++j) s[j] = States(inside[i + size_t(j)]);
    OrStates(s, n, size_t(FNrOfRows), all);
    for (int j = 0; j < n; ++j)
      if (HasStateBit(all[j], CellState)) found.push_back(inside[i + size_t(j)]);
  }
  return found;
}

int TDataTable::CountMarkedCellsInRow(int Row, uint8_t StateMask) const {
  if (!InRows(Row)) return 0;
  int n = 0;
  for (int c = 1; c <= FNrOfCols; ++c) n += (FCState[c - 1][Row - 1] & StateMask) ? 1 : 0;
  return n;
}

int TDataTable::CountMarkedCellsInColumn(int Col, uint8_t StateMask) const {
  if (!InCols(Col)) return 0;
  const uint8_t *s = States(Col);
  return static_cast<int>(
      std::count_if(s, s + FNrOfRows, [&](uint8_t x) { return x & StateMask; }));
}
