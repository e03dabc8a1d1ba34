// The cross-product accumulation:
// - the moment matrix of x1-x10 i.g over 10^7 observations, g of 1,000
//   levels against g of 10 levels in the same run (only each observation's
//   active cell is touched, so the two should cost about the same; matsize
//   is raised past the 100 of matrix accum to hold 1,011 columns);
// - matrix opaccum over 10^6 observations in groups of 10 with 10 columns,
//   against a plain C++ loop forming the same group sums and outer
//   products over contiguous columns.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "core/mem_alloc.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "interp/exec/dispatch.h"
#include "interp/syntax/obs_values.h"
#include "interp/syntax/syntax.h"
#include "matrix/accum/acc_engine.h"
#include "matrix/cmd/install.h"
#include "matrix/fv/fv_toc.h"
#include "matrix/fv/fv_varlist.h"
#include "matrix/matrix.h"
#include "stats/cmd/stats_install.h"

namespace {

using bench::fresh_dataset;
using bench::must;
using bench::run;

void install()
{
    static bool done = false;
    if (done) return;
    done = true;
    bench::engine_start();
    matrix_install();
    stats_install();
    bench::add_commands("src/matrix/cmd", matrix_cmd_rows());
}

// x1 .. xk uniform, g1000 and g10 the codes of two factors, m all 1 (the
// sample marker); opaccum's data add e and the group number grp.
void fv_data()
{
    static bool made = false;
    if (made && ds_N == 10000000) return;
    made = true;
    install();
    dsadf* ds = fresh_dataset();
    constexpr uint32_t N = 10000000;
    for (int k = 1; k <= 10; ++k)
        must(ds_add_var(ds, ST_DOUBLE, ("x" + std::to_string(k)).c_str(), "%10.0g") == 0, "variables");
    must(ds_add_var(ds, ST_LONG, "g1000", "%10.0g") == 0, "g1000");
    must(ds_add_var(ds, ST_LONG, "g10", "%10.0g") == 0, "g10");
    must(ds_add_var(ds, ST_BYTE, "m", "%8.0g") == 0, "m");
    must(ds_add_obs(ds, N, 0) == 0, "observations");
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    for (uint32_t o = 1; o <= N; ++o) {
        for (uint32_t k = 1; k <= 10; ++k) ds_set_num(ds, k, o, u(rng));
        ds_set_num(ds, 11, o, static_cast<double>(rng() % 1000 + 1));
        ds_set_num(ds, 12, o, static_cast<double>(rng() % 10 + 1));
        ds_set_num(ds, 13, o, 1);
    }
    cmd_var_mark = 13;
}

double fv_moments(const char* varlist)
{
    syn_local_block b;
    b->sp_fv = 1;
    b->sp_opts = SYN_REFUSED;
    tok_cursor cur;
    tok_init(&cur, varlist);
    must(syn_parse(&cur, b.get()) == 0, "parse");
    must(fvl::fv_varlist_expand(b.get(), 0, 0, 0) == 0, "expand");
    const int32_t saved = matsize;
    matsize = 1100;
    std::vector<double> out(static_cast<size_t>(matsize + 1) * (matsize + 1));
    stat_moments_req req;
    stat_moments_init(&req);
    req.outcome_marker = 13;
    const auto t0 = std::chrono::steady_clock::now();
    acc_moments_range range{1, static_cast<int64_t>(ds_N), 0, 1};
    must(acc_moments(var_cols_of(b.get()), range, &req, out.data(), nullptr, nullptr) == 0, "acc_moments");
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    matsize = saved;
    fvl::fv_free_level(b.get(), 0);
    benchmark::DoNotOptimize(out.data());
    return s;
}

void BM_accum_fv_1e7_obs_1000_levels(benchmark::State& state)
{
    fv_data();
    double best = 1e9, best10 = 1e9;
    for (auto _ : state) {
        best = std::min(best, fv_moments("x1-x10 i.g1000"));
        state.PauseTiming();
        best10 = std::min(best10, fv_moments("x1-x10 i.g10"));
        state.ResumeTiming();
    }
    state.counters["best_1000_s"] = best;
    state.counters["best_10_s"] = best10;
    state.counters["ratio_to_10_levels"] = best / best10;
}
BENCHMARK(BM_accum_fv_1e7_obs_1000_levels)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr uint32_t NOP = 1000000;

void op_data()
{
    install();
    dsadf* ds = fresh_dataset();
    for (int k = 1; k <= 10; ++k)
        must(ds_add_var(ds, ST_DOUBLE, ("x" + std::to_string(k)).c_str(), "%10.0g") == 0, "variables");
    must(ds_add_var(ds, ST_DOUBLE, "e", "%10.0g") == 0, "e");
    must(ds_add_var(ds, ST_LONG, "grp", "%10.0g") == 0, "grp");
    must(ds_add_obs(ds, NOP, 0) == 0, "observations");
    std::mt19937_64 rng(11);
    std::normal_distribution<double> z(0, 1);
    for (uint32_t o = 1; o <= NOP; ++o) {
        for (uint32_t k = 1; k <= 11; ++k) ds_set_num(ds, k, o, z(rng));
        ds_set_num(ds, 12, o, static_cast<double>((o - 1) / 10 + 1));
    }
    cmd_var_mark = 12;
    must(run("sort grp") == 0, "sort");
}

// The floor: the group totals of e x (x with the constant) and their outer
// products over contiguous columns.
double op_plain_loop()
{
    std::vector<double> x(static_cast<size_t>(NOP) * 10), e(NOP), g(NOP);
    for (uint32_t o = 1; o <= NOP; ++o) {
        for (uint32_t k = 0; k < 10; ++k) x[(o - 1) * 10 + k] = ds_get_num(ds_current, k + 1, o);
        e[o - 1] = ds_get_num(ds_current, 11, o);
        g[o - 1] = ds_get_num(ds_current, 12, o);
    }
    const auto t0 = std::chrono::steady_clock::now();
    constexpr int m = 11;
    std::vector<double> A(m * m, 0.0), t(m, 0.0);
    auto flush = [&] {
        for (int i = 0; i < m; ++i)
            for (int j = 0; j <= i; ++j) A[i * m + j] += t[i] * t[j];
        std::fill(t.begin(), t.end(), 0.0);
    };
    for (uint32_t r = 0; r < NOP; ++r) {
        if (r > 0 && g[r] != g[r - 1]) flush();
        for (int k = 0; k < 10; ++k) t[k] += e[r] * x[r * 10 + k];
        t[10] += e[r];
    }
    flush();
    benchmark::DoNotOptimize(A.data());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_opaccum_1e6_obs_groups_of_10(benchmark::State& state)
{
    op_data();
    double best = 1e9, plain = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        must(run("quietly matrix opaccum A = x1-x10, group(grp) opvar(e)") == 0, "opaccum");
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        state.PauseTiming();
        plain = std::min(plain, op_plain_loop());
        state.ResumeTiming();
    }
    state.counters["best_s"] = best;
    state.counters["plain_loop_s"] = plain;
    state.counters["ratio_to_plain_loop"] = best / plain;
}
BENCHMARK(BM_opaccum_1e6_obs_groups_of_10)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
