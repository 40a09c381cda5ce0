// Direct access to a table's storage for the file readers and writers.
#pragma once

#include "datatable/datatable.h"

#include <memory>

// The file readers' and writers' narrow way into the tables they fill or write: a scratch table,
// the value and state runs of a column, the names and attributes, the exchange of a filled
// scratch table's contents and the failure record. None announces anything.
class TTableFill {
 public:
  // A fresh table named as t that never announces a change (the one that takes its contents over
  // does).
  static std::unique_ptr<TDataTable> Scratch(const TDataTable &t) {
    auto scratch = std::make_unique<TDataTable>();
    scratch->setObjectName(t.objectName());
    scratch->FMuted = 1;
    return scratch;
  }
  // Resized as by Resize, but new rows and columns get empty names, not numbered ones.
  static void ResizeUnnamed(TDataTable &t, int cols, int rows) { t.ResizeTo(cols, rows, false); }
  // Column c (from 1) of the table, NrOfRows elements each.
  static double *Values(TDataTable &t, int c) { return t.Values(c); }
  static uint8_t *States(TDataTable &t, int c) { return t.States(c); }
  static const double *Values(const TDataTable &t, int c) { return t.Values(c); }
  static const uint8_t *States(const TDataTable &t, int c) { return t.States(c); }
  // The names and attributes of all rows (columns), NrOfRows (NrOfColumns) each. A reader may
  // give the names another width, keeping their number.
  static TNameColumn &RowNames(TDataTable &t) { return t.FRowName; }
  static const TNameColumn &RowNames(const TDataTable &t) { return t.FRowName; }
  static TNameColumn &ColNames(TDataTable &t) { return t.FColName; }
  static const TNameColumn &ColNames(const TDataTable &t) { return t.FColName; }
  // The names narrowed to the longest ones held, when a reader is done with them.
  static void FitNames(TDataTable &t) {
    t.FRowName.Fit();
    t.FColName.Fit();
  }
  static int *RowAttribs(TDataTable &t) { return t.FRowAtt.data(); }
  static const int *RowAttribs(const TDataTable &t) { return t.FRowAtt.data(); }
  static void Swap(TDataTable &t, TDataTable &Other) { t.SwapContents(Other); }
  // The record LastReadFailure gives.
  static void SetReadFailure(TDataTable &t, const TReadFailure &Failure) {
    t.FReadFailure = Failure;
  }
};
