// Reading work of the import windows and the file loaders on a worker thread: the progress window
// shows what the work reports, the busy flag is set and the user interface keeps running; Abort
// sets CalcAbort.
#pragma once

#include "foundation/readprogress.h"

#include <QString>

#include <cstdint>
#include <functional>

// Report receives percentages (0..100) and answers false once Abort was pressed. Returns when
// Work has ended.
void RunWithProgress(const std::function<void(const std::function<bool(int)> &Report)> &Work);

// Files from this size on are read as below; smaller ones are read too quickly for a display.
inline constexpr int64_t ProgressReadBytes = int64_t(1) << 20;

// The read of FileName: for a file of ProgressReadBytes or more run as above, its progress shown
// as the percentage of the file's bytes read; else run at once without progress.
void RunFileRead(const QString &FileName,
                 const std::function<void(const TReadProgressEvent &Progress)> &Read);

// Tables from this many cells on are written as below.
inline constexpr int64_t ProgressWriteCells = int64_t(1) << 17;

// The write of a table of Cells cells: from ProgressWriteCells on run as above, Progress taking
// the percentage written (false once Abort was pressed); else run at once with an empty Progress.
void RunTableWrite(int64_t Cells,
                   const std::function<void(const std::function<bool(int)> &Progress)> &Write);
