// Reading work of the import windows on a worker thread: the progress window shows what the work
// reports, the busy flag is set and the user interface keeps running; Abort sets CalcAbort.
#pragma once

#include <functional>

// Report receives percentages (0..100) and answers false once Abort was pressed. Returns when
// Work has ended.
void RunWithProgress(const std::function<void(const std::function<bool(int)> &Report)> &Work);
