// The CSV export of the data table with the choices of the save dialog, its progress reported
// and a way to stop it.
#pragma once

#include "datatable/datatable.h"

#include <QChar>

#include <functional>

struct TCSVExportChoice {
  TCSVDelimiters Delimiter = csvComma;  // csvUnknown writes commas
  QChar DecimalSeparator = u'.';        // "," or "."
  int Precision = 6;                    // significant digits
  bool Utf8 = false;                    // UTF-8 after a byte-order mark, else Windows-1252
  bool ColHeaders = true, RowHeaders = true;
};

// TDataTable::ExportAsCSV without attributes and comment, the lines not handed to OnExportText
// and no OnPercentDone: Progress (may be empty) gets the percentage of the rows written, in the
// calling thread, and false from it stops the save with "writing was stopped". Any failure
// leaves the file as it was. The empty text on success, else why it failed.
QString ExportAsCSVWithProgress(TDataTable &Table, const QString &FName,
                                const TCSVExportChoice &Choice,
                                const std::function<bool(int)> &Progress);
