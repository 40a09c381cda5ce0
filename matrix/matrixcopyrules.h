// The copies out of a matrix shared by TMatrix and TIntMatrix: into a [column][row] array, into a
// vector and into a 0-based array, with their clamping rules.
#pragma once

#include "matrix/checkedarith.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

// Copies the block of m.Mat into Dest from (DestCol, DestRow) on, cut to what fits; reals going
// into integers are rounded half to even. 0, or -1 empty Dest, -2 bad column range, -3 bad row
// range (a reversed one included), -4 the destination outside Dest.
template <class M, class A>
int CopyMatToArray(const M &m, A &Dest, int SrcColLo, int SrcRowLo, int SrcColHi, int SrcRowHi,
                   int DestCol, int DestRow) {
  using To = typename A::value_type::value_type;
  using From = typename decltype(m.Mat)::value_type::value_type;
  if (Dest.empty() || Dest[0].empty()) return -1;
  if (m.MakeValidColRange(SrcColLo, SrcColHi) != 0) return -2;
  if (m.MakeValidRowRange(SrcRowLo, SrcRowHi) != 0) return -3;
  const int nc = static_cast<int>(Dest.size()), nr = static_cast<int>(Dest[0].size());
  if (DestCol < 0 || DestCol >= nc || DestRow < 0 || DestRow >= nr) return -4;
  if (m.Mat.empty()) return 0;
  SrcColHi = std::min(SrcColHi, SrcColLo + nc - 1 - DestCol);
  SrcRowHi = std::min(SrcRowHi, SrcRowLo + nr - 1 - DestRow);
  for (int c = SrcColLo; c <= SrcColHi; ++c) {
    auto &column = Dest[DestCol + c - SrcColLo];
    const From *src = m.Mat[c - 1].data();
    // A column shorter than the first one takes what fits.
    const int last =
        std::min<int>(SrcRowHi, SrcRowLo + static_cast<int>(column.size()) - 1 - DestRow);
    for (int r = SrcRowLo; r <= last; ++r) {
      if constexpr (std::is_integral_v<To> && !std::is_integral_v<From>)
        column[DestRow + r - SrcRowLo] = CheckedRoundToInt(src[r - 1]);
      else
        column[DestRow + r - SrcRowLo] = static_cast<To>(src[r - 1]);
    }
  }
  return 0;
}

// The run that a copy of one column (ColumnWise; Fixed the column, First..Last rows) or one row
// of m into a vector of ne elements covers. False when nothing is to be done (only with
// HasDestElem). On true, elements DestElem.. receive the cells First..Last of line Fixed, and
// the vector is to be zeroed before.
template <class M>
bool PlanCopyToVec(const M &m, bool ColumnWise, int &Fixed, int &First, int &Last, int ne,
                   int &DestElem, bool HasDestElem) {
  if (ColumnWise)
    m.MakeValidRowRange(First, Last);
  else
    m.MakeValidColRange(First, Last);
  const int n = Last - First + 1;
  Fixed = std::clamp(Fixed, 1, std::max(1, ColumnWise ? m.NrOfColumns() : m.NrOfRows()));
  if (!HasDestElem) {
    DestElem = 1;
    if (ne < n) Last = First + ne - 1;
    return true;
  }
  if (DestElem > ne || int64_t(DestElem) + n - 1 < 1) return false;
  if (int64_t(ne) - DestElem + 1 < n) Last = First + ne - DestElem;
  return true;
}

// The same for a 0-based array of len entries: false when nothing is to be done; on true the
// array is zeroed and index DestElem + i - First receives cell i where it lies inside.
template <class M>
bool PlanCopyTo1D(const M &m, bool ColumnWise, int &Fixed, int &First, int &Last, int64_t len,
                  int DestElem) {
  if (len <= 0) return false;
  if (ColumnWise)
    m.MakeValidRowRange(First, Last);
  else
    m.MakeValidColRange(First, Last);
  const int n = Last - First + 1;
  if (DestElem > len - 1 || int64_t(DestElem) + n - 1 < 0) return false;
  Fixed = std::clamp(Fixed, 1, std::max(1, ColumnWise ? m.NrOfColumns() : m.NrOfRows()));
  return true;
}
