// What the bound programs share: their work run on a number of threads
// (the caller taking share 0) and the seconds it took.
#pragma once
#include <chrono>
#include <thread>
#include <vector>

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
