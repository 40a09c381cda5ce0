// The formula history file "VARELO.FMH" of the work directory and the ring it fills.
#pragma once

#include <QString>

inline const QString FormulaHistoryFileName = QStringLiteral("VARELO.FMH");

// Empties the ring, then reads the file's lines into entries 1, 2, ... wrapping from 16 to 1, so
// that a longer file leaves its last 16 lines; FormulaHistoryIndex points at the newest. A missing
// file leaves the ring empty with index 1.
void LoadFormulaHistory(const QString &FileName);
// Writes the entries oldest to newest (the one after FormulaHistoryIndex first), skipping empty
// ones; false when the file cannot be written.
bool SaveFormulaHistory(const QString &FileName);
