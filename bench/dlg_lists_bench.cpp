// A dialog's matrix list over 10,000 matrices of the named-object store,
// filled into a resource object's arrays, against the bare walk of the
// store over the same matrices (the baseline). The goal is at most twice
// the walk.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_engine.h"
#include "core/object_store.h"
#include "dialog/dlg_lists.h"
#include "interp/class/class_obj.h"
#include "matrix/matrix.h"

namespace {

constexpr int k_matrices = 10000;

void make_matrices()
{
    static bool made = false;
    if (made) return;
    made = true;
    bench::engine_start();
    for (int i = 0; i < k_matrices; ++i) {
        mat_handle h;
        mat_define(&h, ("M" + std::to_string(i)).c_str(), MAT_DENSE, 1 + i % 5, 1 + i % 3);
    }
}

void BM_dlg_list_matrix(benchmark::State& state)
{
    make_matrices();
    cls_key owner = CLS_NULL;
    if (cls_new_instance(&owner, "bench_dlg", "d_resource", true)) state.SkipWithError("resource");
    cls_deref(&owner);
    cls_add_double(owner, "_dlg_version", 1400);
    std::string contents = "matrix", values;
    if (cr_lists(owner, contents, values, DLG_LISTS_CREATE, "", "")) state.SkipWithError("list");
    for (auto _ : state) {
        std::string c = "matrix", v;
        // Refilled in place, as a list control asks.
        if (cr_lists(owner, c, v, DLG_LISTS_REFRESH, contents.c_str(), values.c_str())) state.SkipWithError("list");
        benchmark::DoNotOptimize(c);
    }
    cls_drop("bench_dlg", false);
}
BENCHMARK(BM_dlg_list_matrix)->Unit(benchmark::kMillisecond);

void BM_dlg_list_store_walk(benchmark::State& state)
{
    make_matrices();
    char name[OBJ_NAME_MAX + 1];
    for (auto _ : state) {
        long cells = 0;
        for (void* p = obj_next(nullptr, name, OBJ_MATRIX, nullptr); p; p = obj_next(p, name, OBJ_MATRIX, nullptr)) {
            const auto* h = static_cast<const mat_head*>(p);
            cells += h->rows * h->cols;
        }
        benchmark::DoNotOptimize(cells);
    }
}
BENCHMARK(BM_dlg_list_store_walk)->Unit(benchmark::kMillisecond);

}  // namespace
