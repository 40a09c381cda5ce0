// The program-wide stopwatch, on a monotonic clock so that a run across midnight or a change of
// the system clock never gives a negative time. User-interface thread only.
#pragma once

// Restarts the stopwatch; it is started once at program start.
void StartStopwatch();

// Seconds since the last StartStopwatch.
double StopwatchSeconds();
