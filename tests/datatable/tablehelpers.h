// Helpers of the data-table tests: an event recorder and quick table set-up.
#pragma once

#include "datatable/datatable.h"

#include <initializer_list>
#include <string>
#include <vector>

// Records the notifications of a table in order: OnChange "D", OnChangeSetup "S", OnChangeNames
// "N", OnChangeCellState "C", OnChangeAttrib "A", OnResize "R".
struct TTableLog {
  std::string events;

  void Watch(TDataTable &t) {
    t.OnChange = [this](QObject *) { events += 'D'; };
    t.OnChangeSetup = [this](QObject *) { events += 'S'; };
    t.OnChangeNames = [this](QObject *) { events += 'N'; };
    t.OnChangeCellState = [this](QObject *) { events += 'C'; };
    t.OnChangeAttrib = [this](QObject *) { events += 'A'; };
    t.OnResize = [this](QObject *, int, int, int, int) { events += 'R'; };
  }
  std::string Take() { return std::exchange(events, std::string()); }
};

// Resizes the table to columns given as value lists (all of equal length).
inline void SetColumns(TDataTable &t, std::initializer_list<std::vector<double>> cols) {
  t.Resize(static_cast<int>(cols.size()), static_cast<int>(cols.begin()->size()));
  int c = 1;
  for (const auto &col : cols) t.CopyDataColumnFromArray(c++, col);
}

inline std::vector<double> ColumnOf(const TDataTable &t, int c) {
  TDoubleArray v;
  t.CopyDataColumnToArray(c, v);
  return v;
}
