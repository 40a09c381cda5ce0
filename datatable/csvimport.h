// The CSV import of the data table with its progress reported and a way to stop it.
#pragma once

#include "datatable/datatable.h"
#include "foundation/readprogress.h"

// The result when Progress stopped the import: the table as it was.
inline constexpr int ciAborted = -7;

// TDataTable::ImportFromCSV (no lines skipped, all lines read) reporting the bytes of the file
// taken so far against its length; false from Progress stops it with ciAborted. Progress is
// called in the calling thread, about every 0.5 % of the file.
int ImportFromCSVWithProgress(TDataTable &Table, const QString &FName, TCSVDelimiters Delimiter,
                              bool IncludeColHeaders, bool IncludeRowHeaders,
                              const TReadProgressEvent &Progress);
