// The data matrix and its class numbers as a MATLAB script that defines VRLODAT and CLASSINFO and
// says so when run.
#pragma once

#include <QString>
#include <QStringList>

class TDataTable;

// The script's lines: values right-aligned in fields of Precision + 6 with Precision decimals
// (exponent form when they do not fit), cells without a number written as Indef, a continuation
// after the value that brings a line's count past 80.
QStringList MatlabScriptLines(const TDataTable &Data, int Precision, double Indef);

// Writes the current data set's script with ExportPrecision and IndefValue; false with Error
// when the file cannot be written (a previous file is kept).
bool ExportMatlabText(const QString &FileName, QString &Error);
