// What the bound programs share: their work run on a number of threads
// (the caller taking share 0) and the seconds it took; the number of
// records and the size of the store's segments of those that lay records
// out as the store does, and a double read from any address.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

constexpr size_t BOUND_RECORDS = 10000000;
constexpr size_t BOUND_SEGMENT = size_t{2} << 20;

inline double load_double(const char* p)
{
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class F>
void run_on_threads(int threads, const F& work)
{
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work, t);
    work(0);
    for (std::thread& th : pool) th.join();
}

inline double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
