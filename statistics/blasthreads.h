// How many threads OpenBLAS runs its calls on. Our work pools hold the cores; OpenBLAS's own
// threads spin (sched_yield) for a while after every call and take cores from them, and on a
// busy machine they wait for each other: the PCA's dsyevd steps of 500 variables took 20 times
// as long on eight OpenBLAS threads as on one.
#pragma once

// Makes OpenBLAS run every call in the calling thread, once, before the first LAPACK call, and
// ends the threads it started with the program, which spin for a while before they sleep and
// look like busy cores to IdleCores.
void KeepBlasInCallingThread();
// The number of threads OpenBLAS uses from now on (benchmarks compare the two policies).
void SetBlasThreads(int n);
