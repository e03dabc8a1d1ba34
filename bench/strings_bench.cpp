// The string functions in their common use: generate str20 t = substr(s, 2,
// 5) + strupper(s) over 10^6 observations of a str10 s, as typed, against a
// plain C++ loop building the same texts from fixed-width char arrays. The
// figure to read is the ratio of the two times. The replace benchmark runs
// the same expression into an existing variable and reports heap_bytes, the
// change of the allocator's bytes in use across the command (0: short
// strings take their blocks from the pool, nothing is allocated per
// observation).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstring>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t N = 1000000;
constexpr int S_WIDTH = 10, T_WIDTH = 20;

void text_of(uint32_t i, char* out)
{
    static const char* const words[] = {"alpha", "Beta", "gamma ray", "x", "Delta-9", "", "epsilonzz", "mixedCase"};
    std::strcpy(out, words[i % 8]);
}

dsadf* string_data()
{
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, static_cast<uint16_t>(S_WIDTH), "s", "%10s") == 0, "variable s");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    char text[S_WIDTH + 1];
    for (uint32_t o = 1; o <= N; ++o) {
        text_of(o, text);
        ds_set_str(ds, 1, o, text);
    }
    cmd_var_mark = 1;
    return ds;
}

void BM_strings_generate_1e6(benchmark::State& state)
{
    dsadf* ds = string_data();
    for (auto _ : state) {
        must(run("generate str20 t = substr(s, 2, 5) + strupper(s)") == 0, "generate");
        state.PauseTiming();
        char got[T_WIDTH + 1];
        ds_get_str(ds, 2, 2, got);
        must(std::strcmp(got, "amma GAMMA RAY") == 0, "the generated text");
        cmd_var_mark = 1;
        ds_trunc_vars(ds, 1, 1);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_strings_generate_1e6)->Unit(benchmark::kMillisecond);

void BM_strings_replace_1e6(benchmark::State& state)
{
    string_data();
    must(run("generate str20 t = \"\"") == 0, "generate t");
    size_t heap = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        must(run("replace t = substr(s, 2, 5) + strupper(s)") == 0, "replace");
        heap = mallinfo2().uordblks - before;
    }
    state.counters["heap_bytes"] = static_cast<double>(heap);
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_strings_replace_1e6)->Unit(benchmark::kMillisecond);

// The same texts from char arrays: substr(s, 2, 5), then s in upper case,
// cut to the width of t.
void BM_strings_plain_loop_baseline(benchmark::State& state)
{
    struct s_cell {
        char c[S_WIDTH + 1];
    };
    struct t_cell {
        char c[T_WIDTH + 1];
    };
    std::vector<s_cell> s(N);
    std::vector<t_cell> t(N);
    for (uint32_t i = 0; i < N; ++i) text_of(i + 1, s[i].c);
    for (auto _ : state) {
        for (uint32_t i = 0; i < N; ++i) {
            const char* in = s[i].c;
            char* out = t[i].c;
            const size_t n = std::strlen(in);
            size_t o = 0;
            for (size_t k = 1; k < n && k < 6; ++k) out[o++] = in[k];
            for (size_t k = 0; k < n && o < T_WIDTH; ++k) {
                const char c = in[k];
                out[o++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
            }
            out[o] = 0;
        }
        benchmark::DoNotOptimize(t.data());
        benchmark::ClobberMemory();
    }
    if (std::strcmp(t[1].c, "amma GAMMA RAY") != 0) state.SkipWithError("wrong result");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_strings_plain_loop_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
