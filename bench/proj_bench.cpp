// The project model over the Java project store, beside the same calls
// into a C++ stand-in of the store in the same run: building the outline
// tree of a 5,000-node project with the attributes a row shows (about six
// store calls a node: its list index, type, children, name, expansion and
// path), and a search by text that walks every name to find the one match
// just behind its start. The ratio of the two is the bridge's price per
// call; the goals are a tree in at most 1 s and a search in at most
// 100 ms through the Java store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "bench_engine.h"
#include "bench_proj.h"
#include "bridges/java_host.h"
#include "bridges/project/proj_model.h"
#include "interp/macro/macro.h"
#include "../tests/unit/bridges/proj_fake_store.h"

namespace {

std::string scratch()
{
    static std::string dir = [] {
        char t[] = "/tmp/orvel-proj-bench-XXXXXX";
        return std::string(mkdtemp(t) ? t : "/tmp");
    }();
    return dir;
}

// A manager over a new project of 5,001 nodes; the last file is the one
// name holding "needle".
proj_manager& project(const proj_store_ops& ops, const char* file)
{
    auto* pm = new proj_manager(ops);
    pm->init_new_project_with_path(scratch() + "/" + file);
    bench_proj_fill(*pm, ops);
    return *pm;
}

proj_manager& java_project()
{
    static proj_manager& pm = [] () -> proj_manager& {
        bench::engine_start();
        mac_set("S_ADO", ORVEL_BENCH_JAR_DIR);
        return project(proj_store_java(), "java.ovpr");
    }();
    return pm;
}

proj_manager& fake_project()
{
    static proj_manager& pm = project(proj_fake_store(), "fake.ovpr");
    return pm;
}

// What the pane reads for each row after building the tree.
int64_t read_rows(const proj_tree_node* n)
{
    int64_t bytes = 0;
    for (const auto& c : n->children) {
        bytes += static_cast<int64_t>(c->item->name().size() + c->item->absolute_file_path().size());
        bytes += c->item->is_expanded();
        bytes += read_rows(c.get());
    }
    return bytes;
}

void tree(benchmark::State& state, proj_manager& pm)
{
    if (pm.project_id() < 0) {
        state.SkipWithError("no project");
        return;
    }
    const int64_t calls = proj_fake_calls();
    for (auto _ : state) {
        pm.populate_tree_node();
        benchmark::DoNotOptimize(read_rows(pm.tree_node()));
    }
    const int32_t size = pm.ops().get_tree_size(pm.project_id());
    state.counters["nodes"] = size;
    if (&pm.ops() == &proj_fake_store())
        state.counters["calls/node"] =
            static_cast<double>(proj_fake_calls() - calls - 1) / static_cast<double>(state.iterations()) / size;
}

void search(benchmark::State& state, proj_manager& pm)
{
    const proj_search_settings s;
    const int32_t last = pm.ops().get_tree_size(pm.project_id()) - 1;
    for (auto _ : state) {
        // From the last node forwards: every name but the start, the match
        // found at the very end.
        const proj_path p = pm.search_tree_at_index(last, "needle", true, s);
        if (!p.empty()) state.SkipWithError("the start was tested");
        const proj_path q = pm.search_tree_at_index(0, "needle", true, s);
        if (q.empty()) state.SkipWithError("no match");
    }
}

void BM_ProjTreeJava(benchmark::State& state) { tree(state, java_project()); }
void BM_ProjTreeFake(benchmark::State& state) { tree(state, fake_project()); }
void BM_ProjSearchJava(benchmark::State& state) { search(state, java_project()); }
void BM_ProjSearchFake(benchmark::State& state) { search(state, fake_project()); }
BENCHMARK(BM_ProjTreeJava)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProjTreeFake)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProjSearchJava)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ProjSearchFake)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
