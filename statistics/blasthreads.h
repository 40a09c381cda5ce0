// How many threads OpenBLAS runs its calls on. Our work pools hold the cores; OpenBLAS's own
// threads spin (sched_yield) for a while after every call and take cores from them, and on a
// busy machine they wait for each other: the PCA's dsyevd steps of 500 variables took 20 times
// as long on eight OpenBLAS threads as on one. OpenBLAS also cuts a call's matrices by the number
// of its threads, and where the cuts fall changes the last bits of its sums.
#pragma once

// Makes OpenBLAS run its calls in the calling thread: every routine that calls BLAS or LAPACK
// calls this first, so that a call's bits never depend on a thread count set elsewhere. The
// first call also ends the threads OpenBLAS started with the program, which spin for a while
// before they sleep and look like busy cores to IdleCores.
void KeepBlasInCallingThread();
