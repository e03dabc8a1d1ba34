// The class system: objects made from a class and dropped again (the graph
// and dialog code makes thousands per graph), and appends to an array. The
// baselines are plain C++ loops doing the same allocations without the
// class system, so the figures to read are the ratios.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "interp/class/class_obj.h"
#include "interp/class/class_path.h"

namespace {

// A class of four members, as a small graph object has.
cls_key bench_class()
{
    static cls_key cls = CLS_NULL;
    if (cls_get(cls)) return cls;
    bench::engine_start();
    bench::must(cls_new_class(&cls, "benchpt") == 0, "class");
    cls_ref_inc(cls);  // kept for every run
    const char* names[] = {"x", "y", "label", "items"};
    for (int i = 0; i < 4; ++i) {
        cls_key v;
        cls_nest_scope nest;
        if (i < 2) cls_new_double(&v, nullptr, i);
        else if (i == 2) cls_new_string(&v, nullptr, "label");
        else cls_new_array(&v, nullptr);
        bench::must(cls_add_member(nullptr, cls, v, names[i], false) == 0, "member");
    }
    bench::must(cls_define_class_program("benchpt") == 0, "class program");
    return cls;
}

// 10^5 named objects made (running the class's new, which it lacks) and dropped.
void BM_class_objects_1e5(benchmark::State& state)
{
    bench_class();
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            cls_key k;
            if (cls_new_instance(&k, "bo", "benchpt", false) || cls_drop("bo", false)) {
                state.SkipWithError("an object failed");
                return;
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_class_objects_1e5)->Unit(benchmark::kMillisecond);

// The same count of records of the same shape made and freed with new/delete.
void BM_class_objects_plain_baseline(benchmark::State& state)
{
    struct member {
        std::string name;
        double d = 0;
        std::string s;
    };
    for (auto _ : state) {
        for (int i = 0; i < 100000; ++i) {
            auto obj = std::make_unique<std::vector<std::unique_ptr<member>>>();
            for (int m = 0; m < 4; ++m) obj->push_back(std::make_unique<member>());
            benchmark::DoNotOptimize(obj.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_class_objects_plain_baseline)->Unit(benchmark::kMillisecond);

// 10^6 doubles appended to one array, then the array released.
void BM_class_array_push_1e6(benchmark::State& state)
{
    bench::engine_start();
    for (auto _ : state) {
        cls_key arr;
        cls_new_array(&arr, nullptr);
        cls_ref_inc(arr);
        cls_nest_scope nest;
        for (int i = 0; i < 1000000; ++i) {
            cls_key v;
            cls_new_double(&v, nullptr, i);
            cls_array_push(arr, v);
        }
        if (cls_array_last(arr) != 999999) state.SkipWithError("an append was lost");
        cls_release(arr);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
// Several runs: the first pays for touching fresh memory, the later ones reuse
// the slots that the released nodes left.
BENCHMARK(BM_class_array_push_1e6)->Unit(benchmark::kMillisecond)->Iterations(4);

void BM_class_array_push_plain_baseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<std::unique_ptr<double>> v;
        for (int i = 0; i < 1000000; ++i) v.push_back(std::make_unique<double>(i));
        benchmark::DoNotOptimize(v.data());
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}
BENCHMARK(BM_class_array_push_plain_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
