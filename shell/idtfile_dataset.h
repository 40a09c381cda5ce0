// Loading and saving the current data set as a native data file.
#pragma once

#include "shell/datafilepin.h"
#include "shell/idtfile.h"

#include <QString>

// idtOk, idtMissing, idtRefused (a link or no plain file at the name), idtTooOld, idtTooNew,
// idtBadSignature or idtDamaged (also when the data set cannot be taken over, for want of memory).
// The file is read as it was opened beneath its folder (TPinnedRead), never through a link at its
// name. The current data set, class colours and symbols, comment, chart states and the file names
// change only when the whole file read (idtOk, or idtTooNew with AcceptNewer); RowsCut (when given)
// then tells that the rows were cut to MaxDataCells. Failure (when given) tells where and why the
// file was refused. Never throws. RunRead (when set) runs the file's read, e.g. on a worker with a
// progress display; its progress stopping the read gives idtAborted. Read (when given) receives the
// file read when the data set was taken over; nothing pins it as the data file but the caller.
TIdtResult LoadVrloFile(const QString &FileName, int &Version, bool AcceptNewer,
                        bool *RowsCut = nullptr, TReadFailure *Failure = nullptr,
                        const TReadRunner &RunRead = {}, TReadFile *Read = nullptr);

// Writes the current data set and records its checksums; false with Error when the file cannot
// be written (the previous file then stays as it was).
bool SaveVrloFile(const QString &FileName, QString *Error = nullptr);
