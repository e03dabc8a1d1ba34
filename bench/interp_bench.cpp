// The interpreter's hot paths, each beside a plain C++ baseline measured in
// the same run: the tokenizer over a long command line, wildcard expansion
// and abbreviation look-ups over many variables, the lag operator and
// markout over long datasets, run as typed commands.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "interp/exec/dispatch.h"
#include "data/chars.h"
#include "data/dataset.h"
#include "interp/syntax/syntax.h"
#include "interp/syntax/varlist.h"

namespace {

// ---- tokenizer ------------------------------------------------------------------------------

std::string token_line()
{
    std::string line;
    for (int i = 0; i < 2000; ++i) line += (i % 4 == 0) ? "price " : (i % 4 == 1) ? "12.5 " : (i % 4 == 2) ? ", " : "w(3) ";
    return line;
}

void BM_tokenizer(benchmark::State& state)
{
    const std::string line = token_line();
    int64_t tokens = 0;
    for (auto _ : state) {
        tok_cursor cur;
        tok_init(&cur, line.c_str());
        for (;;) {
            const char* t = tok_next(&cur, tok_delims_std);
            if (!*t) break;
            ++tokens;
        }
    }
    state.counters["tokens_per_s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_tokenizer);

// Splitting the same line at blanks into a word buffer: the least a tokenizer can do.
void BM_tokenizer_split_baseline(benchmark::State& state)
{
    const std::string line = token_line();
    int64_t tokens = 0;
    char word[512];
    for (auto _ : state) {
        const char* p = line.c_str();
        for (;;) {
            while (*p == ' ') ++p;
            if (!*p) break;
            size_t n = 0;
            while (p[n] && p[n] != ' ') ++n;
            memcpy(word, p, n);
            word[n] = 0;
            benchmark::DoNotOptimize(word);
            p += n;
            ++tokens;
        }
    }
    state.counters["tokens_per_s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_tokenizer_split_baseline);

using bench::fresh_dataset;
using bench::must;
using bench::run;

// ---- wildcards and abbreviations over many variables --------------------------------------------

// A new current dataset of count byte variables named by the printf pattern.
dsadf* many_variables(int count, const char* pattern)
{
    dsadf* ds = fresh_dataset();
    char name[32];
    for (int v = 1; v <= count; ++v) {
        snprintf(name, sizeof name, pattern, v);
        must(ds_add_var(ds, ST_BYTE, name, "%8.0g") == 0, "adding variables");
    }
    return ds;
}

void BM_wildcard_32767_vars(benchmark::State& state)
{
    many_variables(32767, "v%d");
    std::vector<int32_t> out(40000);
    int32_t count = 0;
    for (auto _ : state) {
        tok_cursor cur;
        tok_init(&cur, "v*");
        count = 0;
        must(syn_varlist_into(&cur, out.data(), &count, static_cast<int32_t>(out.size()), 0) == 0, "v*");
    }
    if (count != 32767) state.SkipWithError("wrong count");
}
BENCHMARK(BM_wildcard_32767_vars)->Unit(benchmark::kMillisecond);

// The same names matched against the pattern in a plain loop.
void BM_wildcard_plain_baseline(benchmark::State& state)
{
    std::vector<std::string> names;
    for (int v = 1; v <= 32767; ++v) names.push_back("v" + std::to_string(v));
    for (auto _ : state) {
        int32_t count = 0;
        for (const auto& n : names) count += n[0] == 'v';
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_wildcard_plain_baseline)->Unit(benchmark::kMillisecond);

// 10,000 look-ups of unique abbreviations among 5,000 variables.
void BM_abbrev_10000_lookups(benchmark::State& state)
{
    many_variables(5000, "income%05dx");
    std::vector<std::string> abbrevs;
    for (int i = 0; i < 10000; ++i) abbrevs.push_back("income" + std::string(5 - std::to_string(i % 5000 + 1).size(), '0') + std::to_string(i % 5000 + 1));
    for (auto _ : state) {
        int64_t sum = 0;
        for (const auto& a : abbrevs) sum += syn_var_lookup(a.c_str());
        if (sum <= 0) state.SkipWithError("a look-up failed");
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_abbrev_10000_lookups)->Unit(benchmark::kMillisecond);

// ---- L.x and markout as typed commands ----------------------------------------------------------

void BM_lag_1e6_obs(benchmark::State& state)
{
    constexpr uint32_t N = 1000000;
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, ST_LONG, "t", "%12.0g") == 0 && ds_add_var(ds, ST_DOUBLE, "x", "%10.0g") == 0, "variables");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    for (uint32_t o = 1; o <= N; ++o) {
        ds_set_num(ds, 1, o, o);
        ds_set_num(ds, 2, o, o * 0.5);
    }
    ds->var.srt.p[0] = 1;  // sorted by t
    ds->var.srt.p[1] = 0;
    dm_char_set("_dta", "_TStvar", "t");
    for (auto _ : state) {
        must(run("tsrevar L.x") == 0, "tsrevar L.x");
        cmd_var_mark = 2;
        ds_trunc_vars(ds, 2, 1);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_lag_1e6_obs)->Unit(benchmark::kMillisecond);

void BM_markout_1e7_obs_5_vars(benchmark::State& state)
{
    constexpr uint32_t N = 10000000;
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, ST_BYTE, "m", "%8.0g") == 0, "marker");
    for (const char* v : {"a", "b", "c", "d", "e"}) must(ds_add_var(ds, ST_DOUBLE, v, "%10.0g") == 0, "variables");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    for (uint32_t o = 1; o <= N; ++o) {
        ds_set_num(ds, 1, o, 1);
        for (uint32_t v = 2; v <= 6; ++v) ds_set_num(ds, v, o, (o % 97 == v) ? MV_SYS : o);
    }
    cmd_var_mark = 6;
    for (auto _ : state) must(run("markout m a b c d e") == 0, "markout");
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_markout_1e7_obs_5_vars)->Unit(benchmark::kMillisecond);

// Reading the five columns and clearing the marker in a plain loop over std::vectors.
void BM_markout_plain_baseline(benchmark::State& state)
{
    constexpr uint32_t N = 10000000;
    std::vector<double> cols[5];
    for (auto& c : cols) c.assign(N, 1.0);
    std::vector<uint8_t> m(N, 1);
    for (auto _ : state) {
        for (uint32_t o = 0; o < N; ++o) {
            bool miss = false;
            for (const auto& c : cols) miss |= c[o] >= 8.988465674311579e307;
            if (miss) m[o] = 0;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_markout_plain_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
