// The CSV import of the data table with the choices of the import dialog, its progress reported
// and a way to stop it.
#pragma once

#include "datatable/datatable.h"
#include "foundation/readprogress.h"

#include <QChar>

// The result when Progress stopped the import: the table as it was.
inline constexpr int ciAborted = -7;

struct TCSVImportChoice {
  TCSVDelimiters Delimiter = csvUnknown;
  // "," reads decimal commas (and keeps the comma out of the delimiter detection), else ".".
  QChar DecimalSeparator = u'.';
  bool ColHeaders = true, RowHeaders = true;
};

// TDataTable::ImportFromCSV (no lines skipped, all lines read) reporting the bytes of the file
// taken so far against its length; false from Progress stops it with ciAborted. Progress is
// called in the calling thread, about every 0.5 % of the file.
int ImportFromCSVWithProgress(TDataTable &Table, const QString &FName,
                              const TCSVImportChoice &Choice, const TReadProgressEvent &Progress);
