// The least work of a new double written in place into records that have
// room for it, in the store's layout: 10^7 records of width bytes (the
// second argument) holding ten doubles x1 .. x10 from byte 0, as many
// whole records to a segment of 2 MiB as fit, the new cell at byte 88 (or
// the fourth argument, kept inside the record), written by as many threads
// as orvel uses (the first argument), each a run of records of its own. The third argument names
// the work: "xb", the ten doubles times ten coefficients added up, or
// "add", x1 + x2. Prints the seconds of the writing (the records exist
// beforehand, their pages backed).
#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bound_threads.h"

namespace {

constexpr size_t N = BOUND_RECORDS;
constexpr size_t BLOCK = BOUND_SEGMENT;

}  // namespace

int main(int argc, char** argv)
{
    const int threads = std::max(1, argc > 1 ? atoi(argv[1]) : 2);
    const size_t width = std::max<size_t>(96, argc > 2 ? strtoul(argv[2], nullptr, 10) : 96);
    const bool xb = argc > 3 && strcmp(argv[3], "xb") == 0;
    const size_t OUT = std::clamp<size_t>(argc > 4 ? strtoul(argv[4], nullptr, 10) : 88, 80, width - 8);
    const size_t per = BLOCK / width;  // records of a segment
    const size_t bytes = (N + per - 1) / per * BLOCK;
    auto* records = static_cast<char*>(aligned_alloc(BLOCK, bytes));
    if (!records) return 1;
    madvise(records, bytes, MADV_HUGEPAGE);
    const auto record = [records, per, width](size_t i) { return records + i / per * BLOCK + i % per * width; };
    for (size_t i = 0; i < N; ++i)
        for (size_t j = 0; j < 10; ++j) {
            const double v = static_cast<double>((i + 1) * (7919 + j) % 10007) / 97;
            memcpy(record(i) + j * 8, &v, 8);
        }
    double b[10];
    for (int j = 0; j < 10; ++j) b[j] = (j + 1) / 3.0;

    const auto start = std::chrono::steady_clock::now();
    const auto work = [&](int t) {
        const size_t lo = N * static_cast<size_t>(t) / static_cast<size_t>(threads);
        const size_t hi = N * static_cast<size_t>(t + 1) / static_cast<size_t>(threads);
        // A segment's run of records at a time, stepping by the width.
        for (size_t i = lo; i < hi;) {
            const size_t end = std::min(hi, (i / per + 1) * per);
            char* r = record(i);
            for (; i < end; ++i, r += width) {
                double v;
                if (xb) {
                    v = 0;
                    for (int j = 0; j < 10; ++j) v += b[j] * load_double(r + 8 * j);
                } else {
                    v = load_double(r) + load_double(r + 8);
                }
                memcpy(r + OUT, &v, 8);
            }
        }
    };
    run_on_threads(threads, work);
    const double seconds = seconds_since(start);

    double check = 0;
    for (size_t i = 0; i < N; i += 4096) check += load_double(record(i) + OUT);
    printf("%.4f\n", check > 0 ? seconds : -1.0);
    return 0;
}
