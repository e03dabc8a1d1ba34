// The baseline the variable searches are held against: a plain loop
// finding the word in n names v1 ... vn, case-folded, the word changing
// between "v12" and "v1" from one iteration to the next as the panes'
// searches do.
#pragma once
#include <benchmark/benchmark.h>
#include <cctype>
#include <string>
#include <vector>

inline void gui_bench_plain_filter(benchmark::State& state, int n)
{
    std::vector<std::string> names;
    for (int i = 1; i <= n; ++i) names.push_back("v" + std::to_string(i));
    int i = 0;
    for (auto _ : state) {
        const std::string word = ++i % 2 ? "v12" : "v1";
        int kept = 0;
        for (const std::string& name : names) {
            std::string low = name;
            for (char& c : low) c = static_cast<char>(tolower(c));
            kept += low.find(word) != std::string::npos;
        }
        benchmark::DoNotOptimize(kept);
    }
}
