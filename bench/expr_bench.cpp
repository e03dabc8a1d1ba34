// The expression evaluator in its hottest use: generate y = (x^2+z^2)*(w>0)
// over 10^7 observations, one expr_eval_num and one ds_set_num per
// observation, against a plain loop computing the same over std::vectors.
// The figure to read is the ratio of the two times. heap_bytes is the
// change of the allocator's bytes in use across the evaluation loop (0:
// nothing is kept per observation; the machine allocates nothing for
// numbers at all).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/missing.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/strl.h"
#include "interp/expr/expr_eval.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr uint32_t NOBS = 10000000;

double x_of(uint32_t i) { return (i % 1000) * 0.25 - 100; }
double z_of(uint32_t i) { return (i % 777) * 0.5; }
double w_of(uint32_t i) { return static_cast<double>(i % 3) - 1; }

// The current dataset with the doubles x, z, w and the result y.
dsadf* expr_dataset()
{
    static dsadf* ds = nullptr;
    if (ds) return ds;
    if (!strl_igso_empty && (strl_store_init() || strl_pool_init(1) || strl_empty_init())) {
        fprintf(stderr, "the long-string store did not start\n");
        exit(1);
    }
    ds = ds_new(true, true);
    if (!ds) exit(1);
    ds_tune_set_u32(ds, &ds->tune.dta.K_max, 32767);
    ds_tune_set_u32(ds, &ds->tune.dta.N_max, 2147483621);
    if (ds_start(ds) || ds_add_var(ds, ST_DOUBLE, "x", "%10.0g") || ds_add_var(ds, ST_DOUBLE, "z", "%10.0g") ||
        ds_add_var(ds, ST_DOUBLE, "w", "%10.0g") || ds_add_var(ds, ST_DOUBLE, "y", "%10.0g") ||
        ds_add_obs(ds, NOBS, 0)) {
        fprintf(stderr, "no room for the data\n");
        exit(1);
    }
    for (uint32_t o = 1; o <= NOBS; ++o) {
        ds_set_num(ds, 1, o, x_of(o));
        ds_set_num(ds, 2, o, z_of(o));
        ds_set_num(ds, 3, o, w_of(o));
    }
    return ds;
}

// (x^2+z^2)*(w>0) as the compiler lays it out.
void assemble(expr_prog* p)
{
    p->num_pool[0] = 2;
    p->num_pool[1] = 0;
    p->num_count = 2;
    const int16_t code[] = {OP_VAR, 1, OP_NUM, 0, OP_POW, OP_VAR, 2, OP_NUM, 0, OP_POW, OP_ADD,
                            OP_VAR, 3, OP_NUM, 1, OP_GT, OP_MUL};
    int32_t n = 0;
    for (int16_t w : code) p->code[n++] = w;
    p->code_last = n - 1;
    p->result_kind = EXPR_NUMERIC;
}

void BM_expr_generate(benchmark::State& state)
{
    dsadf* ds = expr_dataset();
    auto prog = std::make_unique<expr_prog>();
    assemble(prog.get());
    auto b = std::make_unique<syn_block>();
    size_t heap = 0;
    for (auto _ : state) {
        const size_t before = mallinfo2().uordblks;
        for (uint32_t o = 1; o <= NOBS; ++o) ds_set_num(ds, 4, o, expr_eval_num(b.get(), prog.get(), o));
        heap = mallinfo2().uordblks - before;
        benchmark::ClobberMemory();
    }
    const uint32_t probe = 12345;
    const double want = (x_of(probe) * x_of(probe) + z_of(probe) * z_of(probe)) * (w_of(probe) > 0);
    if (ds_get_num(ds, 4, probe) != want || prog->rc) state.SkipWithError("wrong result");
    state.counters["heap_bytes"] = static_cast<double>(heap);
    state.SetItemsProcessed(state.iterations() * NOBS);
}
BENCHMARK(BM_expr_generate)->Unit(benchmark::kMillisecond);

void BM_expr_plain_loop_baseline(benchmark::State& state)
{
    std::vector<double> x(NOBS), z(NOBS), w(NOBS), y(NOBS);
    for (uint32_t i = 0; i < NOBS; ++i) {
        x[i] = x_of(i + 1);
        z[i] = z_of(i + 1);
        w[i] = w_of(i + 1);
    }
    for (auto _ : state) {
        double* out = y.data();
        benchmark::DoNotOptimize(out);
        for (uint32_t i = 0; i < NOBS; ++i) out[i] = (x[i] * x[i] + z[i] * z[i]) * (w[i] > 0);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * NOBS);
}
BENCHMARK(BM_expr_plain_loop_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
