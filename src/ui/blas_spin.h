// The BLAS library starts its worker threads when it is loaded, and an idle
// worker spins on sched_yield for about 2^28 cycles before it sleeps: each
// session burned a fraction of a second of processor time per core at start
// and after every threaded product, time taken from our own thread pool. A
// spin of 2^20 cycles (well under a millisecond) keeps back-to-back products
// fast and lets idle workers sleep. The library reads the setting while it
// loads, before main, so the first start sets it and runs the program again;
// a value the user set stands, and if the program cannot be run again it
// goes on as it is. Both programs' mains call it first.
#pragma once
#include <unistd.h>

#include <cstdlib>

inline void layers_blas_spin_setting(char** argv)
{
    if (getenv("OPENBLAS_THREAD_TIMEOUT")) return;
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return;
    self[n] = 0;
    if (setenv("OPENBLAS_THREAD_TIMEOUT", "20", 0) != 0) return;
    execv(self, argv);
}
