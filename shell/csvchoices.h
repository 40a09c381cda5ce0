// The CSV choices the program remembers between uses, in its settings: the decimal separator of
// the import and the field separator, decimal separator, significant digits and encoding of the
// save. The field separator is the program's CSVSeparator.
#pragma once

#include <QChar>

struct TCSVSaveChoice {
  int Separator = 2;  // a TCSVDelimiters code from blank (1) to tab (5)
  QChar DecimalSeparator = u'.';
  int Digits = 6;     // significant digits, in the range of the export precision
  bool Utf8 = false;  // UTF-8 with a byte-order mark, else Windows-1252
};

// "." unless "," was remembered.
QChar RememberedCSVImportDecimal();
void RememberCSVImportDecimal(QChar Decimal);

// What was remembered; the digits are the export precision until a save chose them. Values out
// of range give their defaults.
TCSVSaveChoice RememberedCSVSaveChoice();
// Sets CSVSeparator too. A settings store that cannot be written keeps the choice for this run.
void RememberCSVSaveChoice(const TCSVSaveChoice &Choice);
