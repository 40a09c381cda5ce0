// Scripts that run until they are aborted but end by themselves after a minute at the latest, so
// that an abort that fails fails its test instead of hanging it.
#pragma once

#include <QString>

// The loop is on line 3.
inline const QString LoopUntilAborted = QStringLiteral(
    "import time\n_end = time.monotonic() + 60\nwhile time.monotonic() < _end: pass\n");
