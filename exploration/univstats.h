// The pages of the univariate statistics window without the window: the descriptor tables of the
// data groups as HTML, the percentiles and frequency runs as text, and the box-plot tables.
#pragma once

#include "exploration/stattestreport.h"
#include "foundation/basetypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class TDataTable;

// What the window describes: the cells with marks A or B, or the ticked columns (ascending),
// optionally split by class number.
struct TUnivStatsRequest {
  bool MarkedData = false;
  bool Classified = false;
  std::vector<int> Columns;
  int ConfIx = 1;
};

// The descriptor page holds at most this many blocks; selecting all ticks at most this many.
inline constexpr int UnivMaxBlocks = 20;
// Class numbers a data table stores (0..255); every one with rows gets its block and box.
inline constexpr int UnivClassCount = 256;

// Rows of each class number 0..255.
std::array<int, UnivClassCount> CountClassRows(const TDataTable &Table);

// The whole descriptor page, names escaped.
QString UnivariateDescriptorsHtml(const TDataTable &Table, const TUnivStatsRequest &Request,
                                  const TTranslate &Tr);

// One run of equal values in the sorted data: its last value, its count and the position
// (1-based) of its last value.
struct TFrequencyRun {
  double Value = 0;
  int Count = 0;
  int End = 0;
};
// The runs of Sorted (ascending): a value joins the run while it differs from the run's first
// value by at most 1e-5 relative to the larger of the two magnitudes.
std::vector<TFrequencyRun> FrequencyRuns(const TDoubleArray &Sorted);
// The block of one data group: count, the percentiles 5..100 and the frequency runs.
void AppendFrequencyBlock(QStringList &Lines, const TDoubleArray &Sorted, const TTranslate &Tr);
// The whole frequency page.
QStringList FrequencyLines(const TDataTable &Table, const TUnivStatsRequest &Request,
                           const TTranslate &Tr);

// The box table of the ticked columns: one column per variable with all rows and, when
// classified, one per class with rows (named "name.class", other rows empty). Returns L, the
// number of distinct class numbers (0 without classes); the table has only the filled columns.
int FillColumnBoxes(TDataTable &Boxes, const TDataTable &Data, const TUnivStatsRequest &Request);
// The four boxes of the marked cells: "A or B", "Set A", "Set B", "A and B".
void FillMarkedBoxes(TDataTable &Boxes, const TDataTable &Data);
// The body colour of box Column: MarkColors are the colours of mark A, B and both.
TColor UnivBoxBodyColor(int Column, bool MarkedData, int Classes, TColor Default,
                        const std::array<TColor, 3> &MarkColors);
