// The Data Editor grid's page: the texts of the visible cells of a grid
// over 10^6 observations of 50 variables (40 float, 10 str12), with the view
// at the top, deep inside the data and under a filter. Only the visible
// cells may be read, so a page costs the same wherever it lies; the
// baseline renders as many doubles with snprintf("%9.0g") from a plain
// array. The filter's map of `if v1 > 0.5` over the 10^6 observations is
// set beside counting the same condition, the work count does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/tokenizer.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "data/install.h"
#include "data/strl.h"
#include "dataeditor/de_cells.h"
#include "dataeditor/de_filter.h"
#include "dataeditor/de_geometry.h"
#include "dataeditor/de_grid.h"
#include "interp/exec/dispatch.h"
#include "interp/expr/expr_block.h"
#include "interp/syntax/syntax.h"

namespace {

constexpr uint32_t DEB_NOBS = 1000000;
constexpr int DEB_NUM = 40, DEB_STR = 10;

void deb_dataset()
{
    static bool made = false;
    if (made) return;
    made = true;
    data_install();
    interp_install();
    if (!strl_igso_empty && (strl_store_init() || strl_pool_init(1) || strl_empty_init())) exit(1);
    dsadf* ds = ds_new(true, true);
    if (!ds || ds_start(ds)) exit(1);
    for (int i = 1; i <= DEB_NUM; ++i)
        if (ds_add_var(ds, ST_FLOAT, ("v" + std::to_string(i)).c_str(), "%9.0g")) exit(1);
    for (int i = 1; i <= DEB_STR; ++i)
        if (ds_add_var(ds, 12, ("s" + std::to_string(i)).c_str(), "%12s")) exit(1);
    if (ds_add_obs(ds, DEB_NOBS, 1)) exit(1);
    uint64_t seed = 1;
    for (uint32_t o = 1; o <= DEB_NOBS; ++o) {
        for (int v = 1; v <= DEB_NUM; ++v) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            ds_set_num(ds, v, o, static_cast<double>(seed >> 11) / 9007199254740992.0);
        }
        for (int v = DEB_NUM + 1; v <= DEB_NUM + DEB_STR; ++v) ds_set_str(ds, v, o, "text of cell");
    }
}

// A grid over the dataset in a 1600 x 900 view with a 7-point character.
deGrid& deb_grid()
{
    static deGrid g;
    static bool ready = false;
    if (!ready) {
        deb_dataset();
        g.view_width = 1600;
        g.view_height = 900;
        if (deg_init(&g, false)) exit(1);
        ready = true;
    }
    return g;
}

void deb_page(benchmark::State& state, int32_t top, const char* filter)
{
    deGrid& g = deb_grid();
    deg_set_qualifiers(&g, filter, "");
    g.top_row = top;
    deg_layout(&g);
    std::vector<deg_cell_out> page;
    for (auto _ : state) {
        g.cells_read = 0;
        deg_page_texts(&g, &page);
        benchmark::DoNotOptimize(page.data());
    }
    const int64_t visible = static_cast<int64_t>(g.vis_rows) * g.vis_cols;
    if (g.cells_read != visible) state.SkipWithError("the page read cells it does not show");
    state.counters["cells"] = static_cast<double>(visible);
    state.SetItemsProcessed(state.iterations() * visible);
}

void BM_de_page_top(benchmark::State& state) { deb_page(state, 1, ""); }
void BM_de_page_deep(benchmark::State& state) { deb_page(state, DEB_NOBS - 100, ""); }
void BM_de_page_filtered(benchmark::State& state) { deb_page(state, 200000, "if v1 > 0.5"); }

void BM_de_page_baseline(benchmark::State& state)
{
    deGrid& g = deb_grid();
    deg_set_qualifiers(&g, "", "");
    deg_layout(&g);
    const int64_t visible = static_cast<int64_t>(g.vis_rows) * g.vis_cols;
    std::vector<double> values(static_cast<size_t>(visible));
    for (size_t i = 0; i < values.size(); ++i) values[i] = 0.001 * static_cast<double>(i);
    std::vector<std::string> texts(values.size());
    for (auto _ : state) {
        char buf[32];
        for (size_t i = 0; i < values.size(); ++i) {
            snprintf(buf, sizeof buf, "%9.3g", values[i]);
            texts[i] = buf;
        }
        benchmark::DoNotOptimize(texts.data());
    }
    state.SetItemsProcessed(state.iterations() * visible);
}

void BM_de_filter_map(benchmark::State& state)
{
    deGrid& g = deb_grid();
    for (auto _ : state) {
        g.filter_title.clear();
        deg_set_qualifiers(&g, "if v1 > 0.5", "");
        benchmark::DoNotOptimize(g.obs_map.data());
    }
    state.SetItemsProcessed(state.iterations() * DEB_NOBS);
}

// What count does with the same condition: parse it and add up its truth.
void BM_de_filter_count_baseline(benchmark::State& state)
{
    deb_grid();
    cmd_var_mark = static_cast<int32_t>(ds_K);
    for (auto _ : state) {
        syn_local_block b;
        tok_cursor cur;
        tok_init(&cur, "if v1 > 0.5");
        if (syn_parse(&cur, b.get())) state.SkipWithError("the condition did not parse");
        int64_t n = 0;
        uint8_t cond[EXPR_BLOCK_OBS];
        for (int64_t o = 1; o <= DEB_NOBS;) {
            const int32_t k = expr_block_length(o, DEB_NOBS);
            util_if_true_block(b.get(), o, k, cond);
            for (int32_t i = 0; i < k; ++i) n += cond[i];
            o += k;
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * DEB_NOBS);
}

}  // namespace

BENCHMARK(BM_de_page_top);
BENCHMARK(BM_de_page_deep);
BENCHMARK(BM_de_page_filtered);
BENCHMARK(BM_de_page_baseline);
BENCHMARK(BM_de_filter_map)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_de_filter_count_baseline)->Unit(benchmark::kMillisecond);
