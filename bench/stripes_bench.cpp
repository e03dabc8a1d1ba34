// Stripe interning: 10,000 distinct names appended to one stripe and then
// looked up exactly, beside a std::unordered_map<std::string, int> that
// inserts and finds the same names (the baseline: read the ratio of the
// two); 1,000 levels of one factor appended (the level arrays grow as
// they fill); and 10,000 element texts of the common forms parsed,
// appended and written back as full names.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/object_store.h"
#include "matrix/stripes/stripes.h"

namespace {

constexpr int N_NAMES = 10000;

const std::vector<std::string>& names()
{
    // The static local builds the list on the first call and hands the same vector to both lookup
    // benchmarks, so they work on the same names in the same order. Both call it before their
    // loops, which keeps the building out of the timing.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v;
        // Multiplying by 7919 modulo 100003 keeps the names from arriving in sorted order. The two
        // numbers share no factor and i stays below 100003, so no name repeats. For i = 13 the
        // product 102947 leaves 2944, giving var_2944.
        for (int i = 0; i < N_NAMES; ++i) v.push_back("var_" + std::to_string(i * 7919 % 100003));
        return v;
    }();
    return all;
}

void BM_stripe_append_find_10k(benchmark::State& state)
{
    obj_store_init();
    const auto& v = names();
    for (auto _ : state) {
        // Made and freed inside the loop, so no pass finds names left by the one before, and
        // set-up and release count in the time.
        ms_stripe* s = ms_new(nullptr, 11, N_NAMES);
        for (const std::string& n : v)
            if (ms_append(s, nullptr, 0, nullptr, n.c_str())) state.SkipWithError("append");
        int64_t found = 0;
        for (const std::string& n : v) found += ms_find_sterm(s, nullptr, n.c_str()) >= 0;
        // A negative index counts as a miss, so a single lost name leaves the sum below 10000 and
        // marks the run as failed.
        if (found != N_NAMES) state.SkipWithError("lookup");
        benchmark::DoNotOptimize(found);
        ms_free(s);
    }
    state.SetItemsProcessed(state.iterations() * N_NAMES);
}
BENCHMARK(BM_stripe_append_find_10k)->Unit(benchmark::kMillisecond);

void BM_unordered_map_insert_find_10k(benchmark::State& state)
{
    const auto& v = names();
    for (auto _ : state) {
        // The map also lives for one pass only, so its growth and destruction are timed like those
        // of the stripe.
        std::unordered_map<std::string, int> m;
        int k = 0;
        for (const std::string& n : v) m.emplace(n, k++);
        int64_t found = 0;
        for (const std::string& n : v) found += m.find(n) != m.end();
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * N_NAMES);
}
BENCHMARK(BM_unordered_map_insert_find_10k)->Unit(benchmark::kMillisecond);

void BM_stripe_factor_levels_1000(benchmark::State& state)
{
    obj_store_init();
    auto spec = std::make_unique<ms_spec>();
    // Parsed once, outside the timing. The loop only rewrites the level in this one spec, from 1
    // to 1000, and appends it again.
    if (ms_parse_spec(nullptr, spec.get(), "1.group", MS_SYNTAX_LEVEL, 1, 0, 1)) state.SkipWithError("parse");
    for (auto _ : state) {
        ms_stripe* s = ms_new(nullptr, 11, 1000);
        for (int k = 1; k <= 1000; ++k) {
            spec->factor[0].level = k;
            if (ms_append_spec(s, spec.get())) state.SkipWithError("append");
        }
        benchmark::DoNotOptimize(s->n_elem);
        ms_free(s);
    }
}
BENCHMARK(BM_stripe_factor_levels_1000)->Unit(benchmark::kMillisecond);

void BM_stripe_parse_write_10k(benchmark::State& state)
{
    obj_store_init();
    static const char* const forms[] = {"x%d", "L2D.x%d", "%do.g", "%d.a#c.x", "eq%d:y", "y*%d.a@2.b", "r%dvs0.h",
                                        "i%d.a#L.z"};
    std::vector<std::string> texts;
    char t[64];
    for (int i = 0; i < N_NAMES; ++i) {
        // i % 8 picks the form and i / 8 + 1 the number, so each form occurs with 1 to 1250 and no
        // text repeats. i = 19 takes forms[3] with 3, giving 3.a#c.x.
        std::snprintf(t, sizeof t, forms[i % 8], i / 8 + 1);
        texts.emplace_back(t);
    }
    auto spec = std::make_unique<ms_spec>();
    std::string buf(1024, '\0');
    for (auto _ : state) {
        ms_stripe* s = ms_new(nullptr, 11, N_NAMES);
        for (const std::string& x : texts)
            if (ms_parse_spec(nullptr, spec.get(), x.c_str(), MS_SYNTAX_LEVEL, 1, 0, 1) ||
                ms_append_spec(s, spec.get()))
                state.SkipWithError("parse");
        // Comes after the last append and before the elements are counted and written.
        ms_finish(s);
        int64_t bytes = 0;
        for (int32_t i = 0; i < ms_count(s); ++i) {
            if (ms_elem_text(s, i, 3, 0, 1, 1, buf.data(), buf.size())) state.SkipWithError("write");
            // buf keeps its size of 1024, so the length of each name is read up to the terminating
            // zero.
            bytes += static_cast<int64_t>(std::strlen(buf.c_str()));
        }
        benchmark::DoNotOptimize(bytes);
        ms_free(s);
    }
    state.SetItemsProcessed(state.iterations() * N_NAMES);
}
BENCHMARK(BM_stripe_parse_write_10k)->Unit(benchmark::kMillisecond);

}  // namespace
