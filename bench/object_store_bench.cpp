// Lookups in the named-object store: every macro expansion and scalar or
// matrix reference is one. The baseline is a plain loop over the same names
// that only hashes them and compares one byte, so the figure to read is the
// ratio of the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/object_store.h"

namespace {

constexpr int N_OBJECTS = 4000;

// A store of a few thousand objects of mixed kinds, as a session with many
// macros and scalars has; returns the names looked up.
std::vector<std::string> fill_store()
{
    obj_store_init();
    std::vector<std::string> names;
    names.reserve(N_OBJECTS);
    for (int i = 0; i < N_OBJECTS; ++i) {
        char name[40];
        snprintf(name, sizeof name, "%s%d", i % 3 == 0 ? "__000" : (i % 3 == 1 ? "mymacro_" : "b"), i);
        obj_new(name, i % 2 ? OBJ_GLOBAL_MACRO : OBJ_SCALAR, 8, 16);
        names.emplace_back(name);
    }
    return names;
}

void empty_store()
{
    char name[OBJ_NAME_MAX + 1];
    int32_t kind = 0;
    while (obj_first_from_kind(0, name, &kind)) obj_free_type(kind);
}

// 10^7 successful finds (moving to the front every 11th hit included).
void BM_obj_find_hits(benchmark::State& state)
{
    std::vector<std::string> names = fill_store();
    const int64_t finds = state.range(0);
    for (auto _ : state) {
        int64_t found = 0;
        for (int64_t i = 0; i < finds; ++i) {
            // A stride through the names so that consecutive finds touch
            // different buckets.
            size_t k = static_cast<size_t>((i * 7919) % N_OBJECTS);
            int32_t ul = 0;
            found += obj_find(names[k].c_str(), k % 2 ? OBJ_GLOBAL_MACRO : OBJ_SCALAR, &ul) != nullptr;
        }
        if (found != finds) state.SkipWithError("a find missed");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * finds);
    empty_store();
}
BENCHMARK(BM_obj_find_hits)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// Baseline: the same walk over the names, hashing each and touching one byte.
void BM_hash_only_baseline(benchmark::State& state)
{
    std::vector<std::string> names = fill_store();
    empty_store();
    const int64_t finds = state.range(0);
    for (auto _ : state) {
        uint64_t acc = 0;
        for (int64_t i = 0; i < finds; ++i) {
            const std::string& s = names[static_cast<size_t>((i * 7919) % N_OBJECTS)];
            uint32_t h = 0;
            for (unsigned char c : s) h = h * 31u + c;
            acc += h % 1009 + static_cast<unsigned char>(s[0]);
        }
        benchmark::DoNotOptimize(acc);
    }
    state.SetItemsProcessed(state.iterations() * finds);
}
BENCHMARK(BM_hash_only_baseline)->Arg(10'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
