// A rate limiter that lets a loop act at most once per interval, on a monotonic clock.
// User-interface thread only.
#pragma once

// True, and the interval starts again, when more than |Seconds| have passed since the last true
// answer; the first call after program start gives true.
bool IntervalElapsed(double Seconds);
