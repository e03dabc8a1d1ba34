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
#include "dialog/dlg_install.h"
#include "dialog/dlg_load.h"
#include "interp/dofile.h"
#include "interp/input.h"
#include "interp/macro.h"

namespace {

// Removes the scratch folder when the run ends.
struct scratch_dir {
    std::string path;
    ~scratch_dir()
    {
        if (path.empty()) return;
        unlink((path + "/big.dlg").c_str());
        rmdir(path.c_str());
    }
};

// The folder holding big.dlg, made once and put on the ado-path.
const std::string& dialog_dir()
{
    static scratch_dir scratch;
    std::string& dir = scratch.path;
    if (!dir.empty()) return dir;
    bench::engine_start();
    // The controls' member functions, as the program has them.
    dialog_install();
    char tmpl[] = "/tmp/orvel-dlgbench-XXXXXX";
    bench::must(mkdtemp(tmpl) != nullptr, "scratch folder");
    dir = tmpl;
    FILE* f = fopen((dir + "/big.dlg").c_str(), "w");
    bench::must(f != nullptr, "big.dlg");
    fprintf(f, "VERSION 14.2\nPOSITION . . 400 200\nOK ok1\nCANCEL can1\n");
    for (int t = 0; t < 25; ++t) {
        fprintf(f, "DIALOG tab%d, title(\"Tab %d\")\nBEGIN\n", t, t);
        for (int c = 0; c < 500; ++c) {
            if (c % 2) fprintf(f, "  EDIT ed%d 10 +20 100 ., label(\"Field %d\") default(x%d) option(o%d)\n", c, c, c, c);
            else fprintf(f, "  CHECKBOX ck%d 10 +20 200 ., label(\"Check %d\") option(opt%d) default(1)\n", c, c, c);
        }
        fprintf(f, "END\n");
    }
    fclose(f);
    mac_set("S_ADO", dir.c_str());
    return dir;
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
