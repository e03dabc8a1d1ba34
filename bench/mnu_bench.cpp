// The menu-file loader over a 5,000-line orvel.mnu (50 submenu blocks of
// items, separators and a guarded pair, one include), into a sink that
// only counts, against reading the same lines with the text-file reader
// alone (the baseline). The goal is a whole load within 50 ms.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench_engine.h"
#include "core/file_txt.h"
#include "dialog/dlg_mnu.h"
#include "interp/macro/macro.h"

namespace {

// Stands in for a real menu: each callback only bumps a counter, so the timed load carries almost
// no cost from the receiving side.
class counting_sink : public gui_menu_sink {
public:
    long calls = 0;
    void* gui_menu_add_submenu(const char*, const char*, void*) override
    {
        ++calls;
        // A member's address gives the caller a non-null submenu handle without allocating
        // anything.
        return &menu_;
    }
    int gui_menu_add_item(const char*, const char*, void*) override
    {
        ++calls;
        return 0;
    }

private:
    int menu_ = 0;
};

// Writes the menu files on the first call and returns the same directory afterwards, so both
// benchmarks read identical input.
const std::string& mnu_dir()
{
    static std::string dir = [] {
        std::string d = "/tmp/orvel_mnu_bench_" + std::to_string(getpid());
        mkdir(d.c_str(), 0700);
        FILE* f = fopen((d + "/orvel.mnu").c_str(), "wb");
        int lines = 0;
        fputs("* the program's menus\n", f);
        ++lines;
        // A full block takes 99 lines (header, 90 items, 8 closing lines), so 50 of them bring the
        // count to 4951. The next block stops at 38 items, and its closing lines end at 4998.
        for (int b = 0; lines < 4998; ++b) {
            fprintf(f, "\"Block %d\" ovStatistics {\n", b);
            ++lines;
            for (int i = 0; i < 90 && lines < 4990; ++i, ++lines)
                fprintf(f, "\t\"Item %d of %d\" \"summarize x%d if y > %d, detail\"\n", i, b, i, b);
            fputs("  --\n  #if UNIX {\n    \"Here\" \"display 1\"\n  }\n  #if WINDOWS {\n    \"There\" \"display 2\"\n  }\n}\n",
                  f);
            // Must equal the number of newlines in the string above, or the line limits drift.
            lines += 8;
        }
        fputs("#include [extra]\n", f);
        fclose(f);
        f = fopen((d + "/extra.mnu").c_str(), "wb");
        fputs("\"Data\" ovData {\n\"Extra\" \"display 3\"\n}\n", f);
        fclose(f);
        std::atexit([] {
            unlink((mnu_dir() + "/orvel.mnu").c_str());
            unlink((mnu_dir() + "/extra.mnu").c_str());
            rmdir(mnu_dir().c_str());
        });
        return d;
    }();
    return dir;
}

void BM_mnu_load(benchmark::State& state)
{
    bench::engine_start();
    // The loader is passed only the sink, so the directory reaches it through this macro. Building
    // the files here also keeps that work out of the timing.
    mac_set("S_ADO", (mnu_dir() + "/").c_str());
    for (auto _ : state) {
        counting_sink sink;
        if (dlg_mnu_load(sink) != 0) state.SkipWithError("load");
        benchmark::DoNotOptimize(sink.calls);
    }
}
BENCHMARK(BM_mnu_load)->Unit(benchmark::kMillisecond);

// Reads orvel.mnu alone, without following its include. Opening and closing stay inside the timed
// loop.
void BM_mnu_lines_read(benchmark::State& state)
{
    const std::string path = mnu_dir() + "/orvel.mnu";
    for (auto _ : state) {
        file_txt s;
        if (file_txt_open(&s, path.c_str(), FTXT_READ, 0)) state.SkipWithError("open");
        static char buf[DLG_MNU_LINE_MAX + 1];
        long lines = 0;
        while (file_txt_getline(&s, buf, sizeof buf) > 0) ++lines;
        benchmark::DoNotOptimize(lines);
        file_txt_close(&s);
    }
}
BENCHMARK(BM_mnu_lines_read)->Unit(benchmark::kMillisecond);

}  // namespace
