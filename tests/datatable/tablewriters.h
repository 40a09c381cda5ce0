// The text writers of the data table, each with its reader, for the tests of what survives a
// file.
#pragma once

#include "datatable/datatable.h"

#include <QString>

#include <functional>

struct TTableWriterCase {
  const char *Name;
  // Writes t with the digits into the file and reads it back into back; false when either fails.
  std::function<bool(TDataTable &t, const QString &file, int digits, TDataTable &back)> Trip;
};

// The CSV reader reports empty cells, which the file may well hold.
inline const TTableWriterCase TableWriters[] = {
    {"csv",
     [](TDataTable &t, const QString &file, int digits, TDataTable &back) {
       return t.ExportAsCSV(file, digits, csvSemicolon, true, true).isEmpty() &&
              CSVImportReadTheFile(back.ImportFromCSV(file, csvSemicolon, true, true));
     }},
    {"asc",
     [](TDataTable &t, const QString &file, int digits, TDataTable &back) {
       return t.ExportAsASC(file, digits).isEmpty() && back.ImportASC(file) == 0;
     }},
    {"xml", [](TDataTable &t, const QString &file, int digits, TDataTable &back) {
       return t.SaveAsXMLFile(file, digits, "x") && back.LoadFromXMLFile(file, "x");
     }}};
