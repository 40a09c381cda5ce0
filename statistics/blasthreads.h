// How many threads OpenBLAS runs its calls on. Our work pools hold the cores; OpenBLAS's own
// threads spin (sched_yield) for a while after every call and take cores from them, while the
// solvers we call (dsyevr on a few hundred variables) gain little from them.
#pragma once

// Makes OpenBLAS run every call in the calling thread, once, before the first LAPACK call.
void KeepBlasInCallingThread();
// The number of threads OpenBLAS uses from now on (benchmarks compare the two policies).
void SetBlasThreads(int n);
