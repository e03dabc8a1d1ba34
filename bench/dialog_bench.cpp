// Loading a large dialog: a definition file of 25 tabs of 500 controls each
// parsed and built into its objects, against reading the same file's lines
// with the command-file reader alone (the baseline every load pays); the
// parse alone shows what the objects cost on top of it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench_engine.h"
#include "dialog_file.h"
#include "dialog/dlg_install.h"
#include "dialog/dlg_load.h"
#include "interp/exec/dofile.h"
#include "interp/exec/input.h"
#include "interp/macro/macro.h"

namespace {

// The folder holding big.dlg, made once and put on the ado-path.
const std::string& dialog_dir()
{
    bench::engine_start();
    // The controls' member functions, as the program has them.
    static const bool installed = (dialog_install(), true);
    (void)installed;
    static const bench::dialog_file file("big", 25, 500, "OK ok1\nCANCEL can1\n", "");
    return file.dir;
}

void BM_dialog_create_25x500(benchmark::State& state)
{
    dialog_dir();
    for (auto _ : state) {
        dlg_rsrc r;
        r.rsrc_name = "big";
        r.obj_name = "big_dlg";
        if (dlg_load(r, {})) {
            state.SkipWithError("the load failed");
            return;
        }
    }
}
BENCHMARK(BM_dialog_create_25x500)->Unit(benchmark::kMillisecond);

// The parse alone, without the objects.
void BM_dialog_parse_25x500(benchmark::State& state)
{
    dialog_dir();
    for (auto _ : state) {
        dlg_rsrc r;
        r.rsrc_name = "big";
        r.obj_name = "big_dlg";
        if (dlg_parse(r)) {
            state.SkipWithError("the parse failed");
            return;
        }
        dlg_rsrc_free(r);
    }
}
BENCHMARK(BM_dialog_parse_25x500)->Unit(benchmark::kMillisecond);

void BM_dialog_lines_baseline(benchmark::State& state)
{
    const std::string path = dialog_dir() + "/big.dlg";
    std::vector<char> line(static_cast<size_t>(cmd_line_max) + 1);
    for (auto _ : state) {
        int32_t rc = 0;
        exec_file_reader* f = exec_file_reader_open(path.c_str(), &rc);
        if (!f) {
            state.SkipWithError("open");
            return;
        }
        uint8_t end = 0;
        long n = 0;
        while (!end) n += input_read_dofile_line(line.data(), f, static_cast<int>(line.size()), 0, &end);
        exec_file_reader_close(f);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_dialog_lines_baseline)->Unit(benchmark::kMillisecond);

}  // namespace
