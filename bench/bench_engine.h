// An engine for command benchmarks: the layers installed, a current dataset
// with the limits lifted, and command lines run as typed.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/cmd/install.h"
#include "core/key_ring.h"
#include "core/object_store.h"
#include "data/cmd/install.h"
#include "data/dataset.h"
#include "data/install.h"
#include "data/strl.h"
#include "fileio/cmd/install.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"

namespace bench {

// Adds a layer's rows to the dispatcher's table, once however often a
// benchmark's set-up asks; a fault ends the run.
inline void add_commands(const char* owner, std::span<const cmd_row> rows)
{
    static std::set<std::string> added;
    if (!added.insert(owner).second) return;
    std::string why;
    if (exec_table_add(cmd_builtins, owner, rows, &why)) {
        fprintf(stderr, "the command table: %s\n", why.c_str());
        exit(1);
    }
}

inline void engine_start()
{
    static bool started = false;
    if (started) return;
    started = true;
    obj_store_init();
    data_install();
    interp_install();
    data_cmd_install();
    fileio_cmd_install();
    add_commands("src/interp", interp_rows());
    add_commands("src/core/cmd", core_cmd_rows());
    add_commands("src/data/cmd", data_cmd_rows());
    add_commands("src/fileio/cmd", fileio_cmd_rows());
    if (exec_line_alloc() || key_ring_alloc(nullptr) || strl_store_init() || strl_pool_init(1) || strl_empty_init()) {
        fprintf(stderr, "the engine did not start\n");
        exit(1);
    }
}

// A new current dataset with the limits lifted.
inline dsadf* fresh_dataset()
{
    engine_start();
    if (ds_current) ds_free(ds_current);
    dsadf* ds = ds_new(true, false);
    if (!ds) exit(1);
    ds_tune_set_u32(ds, &ds->tune.dta.K_max, 32767);
    ds_tune_set_u32(ds, &ds->tune.dta.N_max, 2147483621);
    ds_tune_set_u64(ds, &ds->tune.seg.seg_size_suggested, 64u << 20);
    if (ds_start(ds)) exit(1);
    return ds;
}

inline void must(bool ok, const char* what)
{
    if (ok) return;
    fprintf(stderr, "%s failed\n", what);
    exit(1);
}

// Runs a command line as typed; its return code.
inline int32_t run(const char* line)
{
    exec_line_set(line);
    exec_command();
    return cmd_rc;
}

// Times a command line that reads a file into a new current dataset, the
// emptying of the dataset before each run left out of the time.
inline void time_fresh_read(benchmark::State& state, const std::string& line, const char* what)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh_dataset();
        state.ResumeTiming();
        must(run(line.c_str()) == 0, what);
    }
}

// The least any text reader does: one pass over the file, each of ncols
// numbers a line converted once into its column (a comma after a number is
// passed over). With headings the first line is skipped.
inline void time_baseline_read(benchmark::State& state, const std::string& path, int ncols, size_t nrows,
                               bool headings)
{
    for (auto _ : state) {
        std::vector<std::vector<double>> cols(static_cast<size_t>(ncols));
        for (auto& c : cols) c.reserve(nrows);
        FILE* f = fopen(path.c_str(), "r");
        must(f != nullptr, "opening the file");
        char buf[4096];
        if (headings) must(fgets(buf, sizeof buf, f) != nullptr, "the headings");
        while (fgets(buf, sizeof buf, f)) {
            char* p = buf;
            for (int c = 0; c < ncols; ++c) {
                cols[static_cast<size_t>(c)].push_back(strtod(p, &p));
                if (*p == ',') ++p;
            }
        }
        fclose(f);
        benchmark::DoNotOptimize(cols.data());
    }
}

// A fresh dataset of 10^6 observations and ten variables of every storage
// kind (byte, int, long, float, double, str6): what the text writers and
// the Data Editor's copy are measured on.
inline void mixed_dataset_1e6()
{
    fresh_dataset();
    must(run("set obs 1000000") == 0, "set obs");
    must(run("gen byte b = mod(_n, 100)") == 0, "b");
    must(run("gen int i = mod(_n, 30000)") == 0, "i");
    must(run("gen long l = _n * 7") == 0, "l");
    must(run("gen float f = _n / 8") == 0, "f");
    must(run("gen double d = _n * 0.25") == 0, "d");
    must(run("gen double e = (mod(_n, 997) - 500) / 3") == 0, "e");
    must(run("gen long m = 1000000 - _n") == 0, "m");
    must(run("gen float g = mod(_n, 120) / 7") == 0, "g");
    must(run("gen double h = _n") == 0, "h");
    must(run("gen str6 s = \"abc\" + string(mod(_n, 1000))") == 0, "s");
}

}  // namespace bench
