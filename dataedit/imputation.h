// Imputation of empty cells from the other cells of their column or row, with optional Gaussian
// noise, its undo and the reset of imputed cells.
#pragma once

#include "foundation/basetypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TDataTable;

enum TImputeMethod : int {
  imMeanFill = 0,
  imPropagateDown = 1,  // right, row-wise
  imPropagateUp = 2,    // left, row-wise
  imLinear = 3
};

// One line (a column or a row): Values and Empty at positions 0..L-1. Empty positions are
// filled (their flag cleared) with base + Amplitude * Gauss(); Gauss is called once for every
// filled position, also when Amplitude is 0. Needs two non-empty positions to do anything.
void ImputeLine(TDoubleArray &Values, std::vector<char> &Empty, TImputeMethod Method,
                double Amplitude, const std::function<double()> &Gauss);

struct TImputeOptions {
  bool Rowwise = false;
  TImputeMethod Method = imMeanFill;
  // Relative amplitude: the noise is Noise * sqrt(V) with V the variance of the line's numbers;
  // 0 for none. Column-wise only interval and ratio columns receive noise.
  double Noise = 0;
};

// Empty and imputed cells of a line (column Line or row Line).
struct TLineCounts {
  int Empty = 0, Imputed = 0, Positions = 0;
};
TLineCounts CountLine(const TDataTable &Table, bool Rowwise, int Line);

// Imputes the lines (1-based, in order) of the table, drawing the noise from the program-wide
// generator. Filled cells lose the empty bit and get the imputed bit. A line with fewer than two
// non-empty cells is left alone and returned in the list of skipped lines. One announcement.
TIntArray ImputeTable(TDataTable &Table, const TIntArray &Lines, const TImputeOptions &Options);

// The nominal and ordinal columns that imputing the lines would fill, as
// "name" (#n), "name" (#m); column-wise the checked columns themselves, row-wise every such
// column with an empty cell in one of the rows. Empty when there is none.
QString CategorialTargets(const TDataTable &Table, bool Rowwise, const TIntArray &Lines);

// Which cells were empty before the latest imputation, to take it back.
class TImputationBackup {
 public:
  void Take(const TDataTable &Table);
  bool IsTaken() const { return FCols > 0; }
  // Whether the table still has the size of the backup.
  bool Fits(const TDataTable &Table) const;
  // The cells empty at the backup become empty again and lose the imputed bit; their values stay.
  // False, nothing changed, when the table's size has changed since.
  bool Undo(TDataTable &Table) const;
  void Clear();

 private:
  std::vector<bool> FEmpty;  // column-major
  int FCols = 0, FRows = 0;
};

// Every imputed cell becomes empty again (its value stays).
void ResetImputedCells(TDataTable &Table);
