// TDataTable whole-table and block operations on the cell-state bytes.
#include "datatable/datatable.h"

#include "datatable/datatable_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Whether one of Count states from S has a bit of Mask. Eight states a word: the applicators ask
// this of every block of their inputs, beside reading the values.
bool AnyStateOf(const uint8_t *S, size_t Count, uint8_t Mask) {
  uint64_t all = 0;
  size_t k = 0;
  for (; k + 8 <= Count; k += 8) {
    uint64_t w;
    std::memcpy(&w, S + k, 8);
    all |= w;
  }
  for (; k < Count; ++k) all |= S[k];
  return (all & (uint64_t(0x0101010101010101) * Mask)) != 0;
}

uint8_t Combined(uint8_t s, uint8_t m, TLogicOp op) {
  switch (op) {
    case loAND:
      return s & m;
    case loOR:
      return s | m;
    case loXOR:
      return s ^ m;
    case loANDNot:
      return s & uint8_t(~m);
    case loORNot:
      return s | uint8_t(~m);
    case loXORNot:
      return s ^ uint8_t(~m);
  }
  return s;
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
  for (int c = LowCol; c <= HighCol; ++c) {
    uint8_t *s = States(c);
    for (int r = LowRow; r <= HighRow; ++r) s[r - 1] = Combined(s[r - 1], CellState, LogicOp);
  }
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
