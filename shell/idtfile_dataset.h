// Loading and saving the current data set as a native data file.
#pragma once

#include <QString>

// idtOk, idtMissing, idtTooOld, idtTooNew, idtBadSignature or idtDamaged. The current data
// set, class colours and symbols, comment, chart states and the file names change only when
// the whole file read (idtOk, or idtTooNew with AcceptNewer); RowsCut (when given) tells that
// the rows were cut to MaxDataCells.
int LoadVrloFile(const QString &FileName, int &Version, bool AcceptNewer, bool *RowsCut = nullptr);

// Writes the current data set and records its checksums; false with Error when the file cannot
// be written (the previous file then stays as it was).
bool SaveVrloFile(const QString &FileName, QString *Error = nullptr);
