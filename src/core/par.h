// Column work split over threads.
//
// A loop over n items is cut into pieces of `grain` items (the last one
// shorter). The cuts depend only on n and the grain, never on how many
// threads run them, so a result that is built piece by piece and combined in
// piece order (a compensated sum, a count, a first error) is the same bit for
// bit on one thread or on eight.
//
// The threads are started once, on the first loop that can use them, and
// wait between loops; the calling thread takes pieces too, so a loop with a
// single piece, or a loop started from inside another one, runs where it was
// called with no hand-over at all. Pieces are handed out in order from a
// shared counter, which balances uneven pieces. A piece must not throw, write
// output, poll events or touch anything another piece writes; it may read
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

// The number of pieces of a loop over n items in pieces of grain.
inline int64_t par_pieces(int64_t n, int64_t grain)
{
    return n <= 0 ? 0 : (n + grain - 1) / grain;
}

// A callable by reference: what a piece runs.
class par_body {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, par_body>>>
    par_body(F&& f) : obj_(const_cast<void*>(static_cast<const void*>(&f))),  // NOLINT: a view for the call's length
                      call_([](void* o, int64_t piece, int64_t lo, int64_t hi) {
                          (*static_cast<std::remove_reference_t<F>*>(o))(piece, lo, hi);
                      })
    {
    }
    void operator()(int64_t piece, int64_t lo, int64_t hi) const { call_(obj_, piece, lo, hi); }

private:
    void* obj_;
    void (*call_)(void*, int64_t, int64_t, int64_t);
};

// Runs body(piece, lo, hi) for every piece of [0, n): piece k covers
// [k*grain, min(n, (k+1)*grain)). Returns when every piece has run. With
// one piece, one thread, or when called from inside a piece, the pieces run
// in order on the calling thread.
void par_for(int64_t n, int64_t grain, par_body body);
