// Regular expressions over a dataset: generate byte m =
// regexm(s, "^[a-z]+-([0-9]+)$") over 10^6 observations of a str20 (the
// pattern compiled once and reused), beside generate byte m = s == "x"
// over the same data (the machine and the command alone); and the matcher
// alone (ovregexec on the 10^6 texts) beside a hand-written loop that makes
// the same test. Read the ratios; the aim is the generate well within a
// second.
#include <benchmark/benchmark.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "data/cells.h"
#include "interp/exec/dispatch.h"
#include "interp/text/regex.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

constexpr uint32_t NTEXTS = 1000000;
constexpr const char* PATTERN = "^[a-z]+-([0-9]+)$";

// Names with numbers; every seventh has a trailing letter and fails.
const std::vector<std::string>& texts()
{
    static std::vector<std::string> t;
    if (!t.empty()) return t;
    static const char* const words[] = {"item", "order", "lot", "batch", "unit", "case", "box"};
    t.reserve(NTEXTS);
    char buf[64];
    for (uint32_t i = 0; i < NTEXTS; ++i) {
        snprintf(buf, sizeof buf, "%s-%u%s", words[i % 7], i * 7919u % 1000003u, i % 7 == 3 ? "x" : "");
        t.emplace_back(buf);
    }
    return t;
}

bool hand_test(const char* s)
{
    const char* p = s;
    while (*p >= 'a' && *p <= 'z') ++p;
    if (p == s || *p != '-') return false;
    const char* d = ++p;
    while (*p >= '0' && *p <= '9') ++p;
    return p != d && *p == '\0';
}

void BM_regex_engine(benchmark::State& state)
{
    regex_prog* prog = ovregcomp(PATTERN);
    must(prog != nullptr, "compile");
    int64_t hits = 0;
    for (auto _ : state) {
        for (const std::string& t : texts()) hits += ovregexec(prog, t.c_str());
        benchmark::DoNotOptimize(hits);
    }
    ovregfree(prog);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * NTEXTS);
}
BENCHMARK(BM_regex_engine)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_regex_hand_loop_baseline(benchmark::State& state)
{
    int64_t hits = 0;
    for (auto _ : state) {
        for (const std::string& t : texts()) hits += hand_test(t.c_str());
        benchmark::DoNotOptimize(hits);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * NTEXTS);
}
BENCHMARK(BM_regex_hand_loop_baseline)->Unit(benchmark::kMillisecond)->Iterations(5);

void text_dataset()
{
    dsadf* ds = fresh_dataset();
    must(ds_add_var(ds, 20, "s", "%20s") == 0, "variable");
    must(ds_add_obs(ds, NTEXTS, 0) == 0, "observations");
    for (uint32_t o = 1; o <= NTEXTS; ++o) ds_set_str(ds, 1, o, texts()[o - 1].c_str());
    cmd_var_mark = 1;
}

void generate(benchmark::State& state, const char* line)
{
    text_dataset();
    for (auto _ : state) {
        must(run(line) == 0, "generate");
        state.PauseTiming();
        must(run("drop m") == 0, "drop");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * NTEXTS);
}

void BM_generate_regexm(benchmark::State& state)
{
    generate(state, "generate byte m = regexm(s, \"^[a-z]+-([0-9]+)$\")");
}
BENCHMARK(BM_generate_regexm)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_generate_compare_baseline(benchmark::State& state) { generate(state, "generate byte m = s == \"x\""); }
BENCHMARK(BM_generate_compare_baseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
