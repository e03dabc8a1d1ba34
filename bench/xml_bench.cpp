// xmlsave and xmluse of 10^5 observations of 10 doubles, beside save and
// use of the same data as a .dta file (the baseline); and the peak memory
// xmluse adds, beyond the dataset it builds, while it reads a dataset XML
// file of about 200 MB.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "bench_engine.h"
#include "data/cells.h"
#include "data/dataset.h"

namespace {

using bench::must;
using bench::run;

constexpr uint32_t XB_ROWS = 100000;
constexpr uint32_t XB_COLS = 10;

std::string xb_dir()
{
    const char* dir = getenv("TMPDIR");
    return dir && *dir ? dir : "/tmp";
}

// A fresh dataset of rows observations of 10 doubles.
void xb_make(uint32_t rows)
{
    bench::fresh_dataset();
    must(run(("set obs " + std::to_string(rows)).c_str()) == 0, "set obs");
    for (uint32_t c = 1; c <= XB_COLS; ++c)
        must(run(("generate double x" + std::to_string(c) + " = _n*" + std::to_string(c) + " + 0.25").c_str()) == 0,
             "generate");
}

struct xb_files {
    std::string xml, dta;
    xb_files()
    {
        const std::string stem = xb_dir() + "/orvel_xml_bench_" + std::to_string(getpid());
        xml = stem + ".xml";
        dta = stem + ".dta";
        xb_make(XB_ROWS);
        must(run(("xmlsave \"" + xml + "\", replace").c_str()) == 0, "xmlsave");
        must(run(("save \"" + dta + "\", replace").c_str()) == 0, "save");
    }
    ~xb_files()
    {
        unlink(xml.c_str());
        unlink(dta.c_str());
    }
};

const xb_files& xb_the_files()
{
    static const xb_files files;
    return files;
}

void xb_time_write(benchmark::State& state, const std::string& line)
{
    xb_the_files();
    xb_make(XB_ROWS);
    for (auto _ : state) must(run(line.c_str()) == 0, line.c_str());
}

void BM_xmlsave_1e5x10(benchmark::State& state) { xb_time_write(state, "xmlsave \"" + xb_the_files().xml + "\", replace"); }
BENCHMARK(BM_xmlsave_1e5x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_save_1e5x10(benchmark::State& state) { xb_time_write(state, "save \"" + xb_the_files().dta + "\", replace"); }
BENCHMARK(BM_save_1e5x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_xmluse_1e5x10(benchmark::State& state)
{
    bench::time_fresh_read(state, "xmluse \"" + xb_the_files().xml + "\", clear", "xmluse");
    must(ds_N == XB_ROWS && ds_K == XB_COLS && ds_get_num(ds_current, 3, 7) == 7 * 3 + 0.25, "the dataset read");
}
BENCHMARK(BM_xmluse_1e5x10)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_use_1e5x10(benchmark::State& state)
{
    bench::time_fresh_read(state, "use \"" + xb_the_files().dta + "\", clear", "use");
    must(ds_N == XB_ROWS && ds_K == XB_COLS, "the dataset read");
}
BENCHMARK(BM_use_1e5x10)->Unit(benchmark::kMillisecond)->Iterations(3);

// A line of /proc/self/status in kB.
double xb_status_kb(const char* key)
{
    FILE* f = fopen("/proc/self/status", "r");
    must(f != nullptr, "/proc/self/status");
    char line[256];
    double kb = -1;
    const size_t n = strlen(key);
    while (fgets(line, sizeof line, f))
        if (strncmp(line, key, n) == 0) kb = atof(line + n + 1);
    fclose(f);
    return kb;
}

// The peak resident memory during xmluse above the resident memory before
// it, less the bytes of the observations it built (records times N): what
// the reader itself holds at most besides the data.
void BM_xmluse_200MB_peak(benchmark::State& state)
{
    constexpr uint32_t rows = 500000;
    const std::string path = xb_dir() + "/orvel_xml_bench_big_" + std::to_string(getpid()) + ".xml";
    xb_make(rows);
    must(run(("xmlsave \"" + path + "\", replace").c_str()) == 0, "xmlsave");
    struct stat st {};
    must(stat(path.c_str(), &st) == 0, "the file");
    double added = 0, dataset = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench::fresh_dataset();
        // Resets the peak to the current resident size.
        FILE* f = fopen("/proc/self/clear_refs", "w");
        must(f != nullptr && fputs("5", f) >= 0, "resetting the peak");
        fclose(f);
        const double before = xb_status_kb("VmRSS:");
        state.ResumeTiming();
        must(run(("xmluse \"" + path + "\", clear").c_str()) == 0, "xmluse");
        state.PauseTiming();
        dataset = static_cast<double>(ds_current->obs.lrec) * ds_N / 1024.0;
        added = xb_status_kb("VmHWM:") - before - dataset;
        state.ResumeTiming();
    }
    unlink(path.c_str());
    state.counters["file_MB"] = static_cast<double>(st.st_size) / 1e6;
    state.counters["dataset_MB"] = dataset / 1024.0;
    state.counters["added_peak_MB"] = added / 1024.0;
}
BENCHMARK(BM_xmluse_200MB_peak)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
