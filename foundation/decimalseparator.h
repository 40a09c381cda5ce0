// The program-wide decimal separator of the exchange formats that follow the user's choice
// (the CSV files); "." unless the settings say otherwise. No code reads the process locale.
#pragma once

#include <QChar>

QChar DecimalSeparator();
// Only "." and "," are taken; other characters leave the setting unchanged.
void SetDecimalSeparator(QChar Value);
