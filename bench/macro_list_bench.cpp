// The list functions of the extended macro functions (`: list uniq A' and
// the rest) on lists of 10,000 elements, each beside a baseline measured in
// the same run: cutting the same value into its words, the least any list
// function does before it compares anything.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "bench_engine.h"
#include "core/mem_alloc.h"
#include "core/tokenizer.h"
#include "interp/macro/macro.h"
#include "interp/macro/macro_ext.h"

namespace {

constexpr int ELEMENTS = 10000;

// Four-byte element names: a prefix letter and three of base 26.
std::string element(char prefix, int i)
{
    std::string s(1, prefix);
    s += static_cast<char>('a' + (i / 676) % 26);
    s += static_cast<char>('a' + (i / 26) % 26);
    s += static_cast<char>('a' + i % 26);
    return s;
}

std::string join(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty()) out += ' ';
        out += w;
    }
    return out;
}

// A: 10,000 distinct elements in shuffled order. B: A reshuffled with 300
// of its elements replaced by new ones (so A | B still fits a macro). D:
// 10,000 elements of which every one appears twice.
struct lists {
    std::string a, b, d;
    lists()
    {
        std::mt19937 rng(12345);
        std::vector<std::string> va, vb, vd;
        for (int i = 0; i < ELEMENTS; ++i) va.push_back(element('a', i));
        std::shuffle(va.begin(), va.end(), rng);
        vb = va;
        std::shuffle(vb.begin(), vb.end(), rng);
        for (int i = 0; i < 300; ++i) vb[static_cast<size_t>(i)] = element('b', i);
        for (int i = 0; i < ELEMENTS; ++i) vd.push_back(element('d', i / 2));
        std::shuffle(vd.begin(), vd.end(), rng);
        a = join(va);
        b = join(vb);
        d = join(vd);
    }
};

const lists& setup()
{
    static const lists l;
    static bool stored = false;
    if (!stored) {
        bench::engine_start();
        bench::must(mac_set("_A", l.a.c_str()) == 0, "storing A");
        bench::must(mac_set("_B", l.b.c_str()) == 0, "storing B");
        bench::must(mac_set("_D", l.d.c_str()) == 0, "storing D");
        stored = true;
    }
    return l;
}

void run_list(benchmark::State& state, const char* call)
{
    setup();
    std::vector<char> result(static_cast<size_t>(macrolen));
    for (auto _ : state) {
        tok_cursor cur;
        tok_init(&cur, call);
        bench::must(mac_ext_function(&cur, result.data()) == 0, call);
        benchmark::DoNotOptimize(result.data());
    }
    state.counters["elements_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ELEMENTS, benchmark::Counter::kIsRate);
}

void BM_list_uniq(benchmark::State& state) { run_list(state, "list uniq D"); }
void BM_list_dups(benchmark::State& state) { run_list(state, "list dups D"); }
void BM_list_sort(benchmark::State& state) { run_list(state, "list sort A"); }
void BM_list_union(benchmark::State& state) { run_list(state, "list A | B"); }
void BM_list_intersection(benchmark::State& state) { run_list(state, "list A & B"); }
void BM_list_difference(benchmark::State& state) { run_list(state, "list A - B"); }
void BM_list_in(benchmark::State& state) { run_list(state, "list A in B"); }
void BM_list_same(benchmark::State& state) { run_list(state, "list A === B"); }
BENCHMARK(BM_list_uniq);
BENCHMARK(BM_list_dups);
BENCHMARK(BM_list_sort);
BENCHMARK(BM_list_union);
BENCHMARK(BM_list_intersection);
BENCHMARK(BM_list_difference);
BENCHMARK(BM_list_in);
BENCHMARK(BM_list_same);

// The baseline: copying A's value and cutting it into words.
void BM_list_split_baseline(benchmark::State& state)
{
    const lists& l = setup();
    for (auto _ : state) {
        std::string copy = l.a;
        std::vector<std::string_view> words;
        const char* p = copy.c_str();
        while (*p) {
            while (*p == ' ') ++p;
            const char* s = p;
            while (*p && *p != ' ') ++p;
            if (p > s) words.emplace_back(s, static_cast<size_t>(p - s));
        }
        benchmark::DoNotOptimize(words.data());
    }
    state.counters["elements_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * ELEMENTS, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_list_split_baseline);

}  // namespace
