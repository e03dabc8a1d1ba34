// The BLAS library starts its worker threads when it is loaded, and an idle
// worker spins on sched_yield for about 2^28 cycles before it sleeps: each
// session burned a fraction of a second of processor time per core at start
// and after every threaded product, time taken from our own thread pool. A
// spin of 2^20 cycles (well under a millisecond) keeps back-to-back products
// fast and lets idle workers sleep. The library reads the setting while it
// loads, before main: so the setting is made here, the library reads its
// settings again, and the workers it started (spinning under the old
// setting) are stopped; the first threaded product starts them again under
// the new one. A value the user set stands, and a BLAS without these calls
// goes on as it is. Both programs' mains call it first.
#pragma once
#include <cstdlib>

extern "C" {
void openblas_read_env() __attribute__((weak));
int blas_thread_shutdown_() __attribute__((weak));
}

inline void layers_blas_spin_setting()
{
    if (getenv("OPENBLAS_THREAD_TIMEOUT")) return;
    if (setenv("OPENBLAS_THREAD_TIMEOUT", "20", 0) != 0) return;
    if (!openblas_read_env || !blas_thread_shutdown_) return;
    openblas_read_env();
    blas_thread_shutdown_();
}
