// The CSV choices the program remembers between uses, in its settings: the field separator,
// decimal separator and headings of the import, and the field separator, decimal separator,
// significant digits and encoding of the save. The save's field separator is the program's
// CSVSeparator.
#pragma once

#include "datatable/csvimport.h"

#include <QChar>
#include <QString>

struct TCSVSaveChoice {
  int Separator = 2;  // a TCSVDelimiters code from blank (1) to tab (5)
  QChar DecimalSeparator = u'.';
  int Digits = 6;     // significant digits, in the range of the export precision
  bool Utf8 = false;  // UTF-8 with a byte-order mark, else Windows-1252
};

// "." unless "," was remembered.
QChar RememberedCSVImportDecimal();
void RememberCSVImportDecimal(QChar Decimal);

// The last import's choice; before the first, CSVSeparator and both headings. Values out of
// range give those.
TCSVImportChoice RememberedCSVImportChoice();
// A settings store that cannot be written keeps the choice for this run.
void RememberCSVImportChoice(const TCSVImportChoice &Choice);
// The CSV file last read and the choice it was read with, whatever its extension: Revert reads
// it so again while it is RevertFileName. The other loaders forget it.
struct TCSVRevert {
  QString FileName;
  TCSVImportChoice Choice;
};
inline TCSVRevert CSVRevert;

// What was remembered; the digits are the export precision until a save chose them. Values out
// of range give their defaults.
TCSVSaveChoice RememberedCSVSaveChoice();
// Sets CSVSeparator too. A settings store that cannot be written keeps the choice for this run.
void RememberCSVSaveChoice(const TCSVSaveChoice &Choice);
