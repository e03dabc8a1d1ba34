// Column work split over threads.
//
// A loop over n items is cut into slices of `grain` items (the last one
// shorter). The cuts depend only on n and the grain, never on how many
// threads run them, so a result that is built slice by slice and combined in
// slice order (a compensated sum, a count, a first error) is the same bit for
// bit on one thread or on eight.
//
// The threads are started once, on the first loop that can use them, and
// wait between loops; the calling thread takes slices too, so a loop with a
// single slice, or a loop started from inside another one, runs where it was
// called with no hand-over at all. Slices are handed out in order from a
// shared counter, which balances uneven slices. A slice must not throw, write
// output, poll events or touch anything another slice writes; it may read
// the data and write the cells of its own observations.
#pragma once
#include <cstdint>
#include <type_traits>
#include <utility>

// Threads that column work may use (at least 1). Defaults to the
// processors the process may run on, at most 8 (past that, memory rather
// than arithmetic bounds a column loop); ORVEL_THREADS in the environment
// sets it at start-up.
unsigned par_threads();

// Sets the threads for the loops that follow (0: the default). Tests use it
// to check that a result does not depend on the count.
void par_set_threads(unsigned n);

// The number of slices of a loop over n items in slices of grain.
inline int64_t par_slices(int64_t n, int64_t grain)
{
    return n <= 0 ? 0 : (n + grain - 1) / grain;
}

// A callable by reference: what a slice runs.
class par_body {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, par_body>>>
    par_body(F&& f) : obj_(const_cast<void*>(static_cast<const void*>(&f))),  // NOLINT: a view for the call's length
                      call_([](void* o, int64_t slice, int64_t lo, int64_t hi) {
                          (*static_cast<std::remove_reference_t<F>*>(o))(slice, lo, hi);
                      })
    {
    }
    void operator()(int64_t slice, int64_t lo, int64_t hi) const { call_(obj_, slice, lo, hi); }

private:
    void* obj_;
    void (*call_)(void*, int64_t, int64_t, int64_t);
};

// Runs body(slice, lo, hi) for every slice of [0, n): slice k covers
// [k*grain, min(n, (k+1)*grain)). Returns when every slice has run. With
// one slice, one thread, or when called from inside a slice, the slices run
// in order on the calling thread.
void par_for(int64_t n, int64_t grain, par_body body);
