// The run of the text importer: lines skipped, a trigger line searched, then the extraction
// script executed once per remaining line, its emitted values collected as the rows of a
// preview table.
#pragma once

#include "dataedit/importfilter.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>
#include <vector>

class TDataTable;

// Emitting into a column beyond this raises the emit error (the CSV reader's column bound).
inline constexpr int MaxExtractionColumns = 1 << 20;
// The preview a run may make, in cells.
inline constexpr int64_t MaxExtractionCells = 500'000'000;
// A longer line of a text file is cut; what follows up to its end is dropped.
inline constexpr qint64 MaxTextLineBytes = qint64(16) << 20;
// The lines of an 8-bit text file (LF or CR LF ends); false when it cannot be read.
bool ReadTextLines(const QString &FName, QStringList &Lines);

// The value of an emitted text that is no number.
inline constexpr double NoNumberMarker = -9999.9999;

// The emitted rows of a run, sparse until the end.
class TExtractionRows {
 public:
  // The row emits go to (from 1).
  void SetRow(int Row);
  // "rowname", "appendrowname" (a string only) and "c<k>" (k >= 1; below stores nothing); any
  // other name, a non-string row-name append or a k beyond MaxExtractionColumns raises
  // EQKTMath2Error.
  void Emit(const QString &Name, const QVariant &Value);
  int Columns() const { return FColumns; }
  // Fills Table with Rows rows and at least MinColumns columns: names "R-r"/"C-k" unless a row
  // name was emitted or VarNames gives a non-empty one; cells never emitted hold 0. False when
  // the table would exceed MaxExtractionCells.
  bool ToTable(int Rows, int MinColumns, const QStringList &VarNames, TDataTable &Table) const;

 private:
  struct TRow {
    QString Name;
    bool Named = false;
    std::vector<std::pair<int, double>> Cells;
  };
  TRow &Current();
  std::vector<TRow> FRows;
  int FRow = 1, FColumns = 0;
};

struct TExtractionRun {
  QString TextFile;
  TImportFilter Filter;
  // Debug mode: the log file, created anew, in the folder DebugFolder; empty for none.
  QString DebugFolder, DebugFile;
  QString AbortText;  // the translated "file import aborted"
  // Gets the lines processed after the trigger; false from it aborts before the next line.
  std::function<bool(int LineCnt)> Progress;
};

struct TExtractionResult {
  bool Found = false, Aborted = false;
  int LineCnt = 0;
  QString Error;  // the extractor's or the emit's error, or a file that cannot be read
};

// The run; Preview gets the rows (cut or grown to LineCnt, at least one) when the trigger was
// found, else one empty row. Script lines and the trigger have "\t" (either case) and tab
// characters as U+00BB, as the data lines do.
TExtractionResult RunTextExtraction(const TExtractionRun &Run, TDataTable &Preview);

// Tabs of a line shown as U+00BB.
QString TabsShown(QString Line);
