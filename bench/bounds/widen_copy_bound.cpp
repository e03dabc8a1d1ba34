// The least work of a new double added to records that have no room for
// it, in the store's layout: 10^7 records of ten doubles x1 .. x10 and a
// y (old width bytes, the second argument, 88 when packed as a file's
// records), as many whole records to a segment of 2 MiB as fit, copied
// into records of the new width (the third argument) in segments of their
// own, the new cell x1 + x2 written at byte old width, by as many threads
// as orvel uses (the first argument), each a run of records of its own.
// Both the old and the new segments exist beforehand with their pages
// backed, so that only the copying is timed. Prints its seconds.
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bound_threads.h"

namespace {

constexpr size_t N = BOUND_RECORDS;
constexpr size_t BLOCK = BOUND_SEGMENT;

// Segments of 2 MiB holding records of width bytes, their pages backed.
struct layout {
    size_t width, per;
    char* base;
    explicit layout(size_t w) : width(w), per(BLOCK / w)
    {
        const size_t bytes = (N + per - 1) / per * BLOCK;
        base = static_cast<char*>(aligned_alloc(BLOCK, bytes));
        if (!base) exit(1);
        madvise(base, bytes, MADV_HUGEPAGE);
        memset(base, 0, bytes);
    }
    char* record(size_t i) const { return base + i / per * BLOCK + i % per * width; }
};

}  // namespace

int main(int argc, char** argv)
{
    const int threads = std::max(1, argc > 1 ? atoi(argv[1]) : 2);
    const size_t from = std::max<size_t>(88, argc > 2 ? strtoul(argv[2], nullptr, 10) : 88);
    const size_t to = std::max<size_t>(from + 8, argc > 3 ? strtoul(argv[3], nullptr, 10) : 109);
    const layout old_records(from), new_records(to);
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < 11; ++j) {
            const double v = static_cast<double>((i + 1) * (7919 + j) % 10007) / 97;
            memcpy(old_records.record(i) + j * 8, &v, 8);
        }

    const auto start = std::chrono::steady_clock::now();
    const auto work = [&](int t) {
        const size_t lo = N * static_cast<size_t>(t) / static_cast<size_t>(threads);
        const size_t hi = N * static_cast<size_t>(t + 1) / static_cast<size_t>(threads);
        for (size_t i = lo; i < hi; ++i) {
            const char* r = old_records.record(i);
            char* w = new_records.record(i);
            memcpy(w, r, from);
            const double v = load_double(r) + load_double(r + 8);
            memcpy(w + from, &v, 8);
        }
    };
    run_on_threads(threads, work);
    const double seconds = seconds_since(start);

    double check = 0;
    for (size_t i = 0; i < N; i += 4096) check += load_double(new_records.record(i) + from);
    printf("%.4f\n", check > 0 ? seconds : -1.0);
    return 0;
}
