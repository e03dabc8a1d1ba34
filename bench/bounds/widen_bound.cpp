// The least work of generate double y = 2*x + 1 into a new variable of a
// dataset that holds x alone, in the store's layout: 10^7 doubles read and
// 10^7 records of two doubles (x, 2x + 1) written into fresh memory of
// 2 MB blocks that the kernel may back with huge pages, by as many threads
// as orvel uses (the first argument). Prints the seconds of the part that
// orvel's timer sees (the values exist beforehand).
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

constexpr size_t N = 10000000;
constexpr size_t BLOCK = size_t{2} << 20;

char* fresh(size_t bytes)
{
    bytes = (bytes + BLOCK - 1) / BLOCK * BLOCK;
    void* p = aligned_alloc(BLOCK, bytes);
    if (!p) exit(1);
    madvise(p, bytes, MADV_HUGEPAGE);
    return static_cast<char*>(p);
}

}  // namespace

int main(int argc, char** argv)
{
    const int threads = std::max(1, argc > 1 ? atoi(argv[1]) : 2);
    auto* x = reinterpret_cast<double*>(fresh(N * sizeof(double)));
    for (size_t i = 0; i < N; ++i) x[i] = static_cast<double>((i + 1) * 7919 % 10007) / 3;

    const auto start = std::chrono::steady_clock::now();
    char* records = fresh(N * 16);
    // Each thread writes whole blocks of its own, from their start on.
    const auto work = [&](int t) {
        constexpr size_t per = BLOCK / 16;
        for (size_t lo = static_cast<size_t>(t) * per; lo < N; lo += static_cast<size_t>(threads) * per) {
            const size_t hi = std::min(N, lo + per);
            for (size_t i = lo; i < hi; ++i) {
                const double r[2] = {x[i], 2 * x[i] + 1};
                memcpy(records + i * 16, r, 16);
            }
        }
    };
    run_on_threads(threads, work);
    const double seconds = seconds_since(start);

    double check = 0;
    for (size_t i = 0; i < N; i += 4096) check += reinterpret_cast<const double*>(records + i * 16)[1];
    printf("%.4f\n", check > 0 ? seconds : -1.0);
    return 0;
}
