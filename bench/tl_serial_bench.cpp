// A 1 x 10^7 real value written to a file with tl_fputmatrix and read back
// with tl_fgetmatrix, next to `cat` of the same file to /dev/null and
// numpy's save and load of the same doubles in the system Python 3, all in
// the same run (wall-clock seconds; the ratios between them are the
// figures to read). numpy is skipped when it cannot be imported.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/object_store.h"
#include "trelm/builtins/files/tlb_handles.h"
#include "trelm/vm/tlv_value.h"
#include "trelm/vm/tlv_vmstate.h"

namespace {

constexpr int32_t N = 10000000;

std::string bench_path(const char* ext)
{
    return "/tmp/orvel_serial_bench_" + std::to_string(getpid()) + ext;
}

tl_matrix* big_vector()
{
    tl_matrix* v = tl_new_matrix(TL_REAL, 1, N);
    auto* d = static_cast<double*>(v->data);
    for (int32_t k = 0; k < N; ++k) d[k] = 0.5 + k;
    v->lc = 1;
    return v;
}

void write_file(benchmark::State& state, const std::string& path, const tl_matrix* v)
{
    unlink(path.c_str());
    const int32_t h = tl_fopen(path.c_str(), "w", 0, 1);
    if (h < 0 || tl_fputmatrix(h, v) != 0) state.SkipWithError("the value was not written");
    tl_fclose(h);
}

void BM_tl_serial_put(benchmark::State& state)
{
    obj_store_init();
    tl_heap_init();
    tl_files_init();
    tl_call_depth = -1;
    tl_matrix* v = big_vector();
    const std::string path = bench_path(".val");
    for (auto _ : state) write_file(state, path, v);
    unlink(path.c_str());
    tl_release(v);
}
BENCHMARK(BM_tl_serial_put)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_tl_serial_get(benchmark::State& state)
{
    tl_files_init();
    tl_call_depth = -1;
    tl_matrix* v = big_vector();
    const std::string path = bench_path(".val");
    write_file(state, path, v);
    for (auto _ : state) {
        const int32_t h = tl_fopen(path.c_str(), "r", 0, 1);
        tl_matrix* w = nullptr;
        if (tl_fgetmatrix(h, &w, 0) != 0 || static_cast<double*>(w->data)[N - 1] != N - 0.5)
            state.SkipWithError("the value did not read back");
        tl_fclose(h);
        if (w) tl_free_matrix(w);
    }
    unlink(path.c_str());
    tl_release(v);
}
BENCHMARK(BM_tl_serial_get)->UseRealTime()->Unit(benchmark::kMillisecond);

// cat of the same file: reading the bytes and nothing else.
void BM_tl_serial_cat(benchmark::State& state)
{
    tl_files_init();
    tl_call_depth = -1;
    tl_matrix* v = big_vector();
    const std::string path = bench_path(".val");
    write_file(state, path, v);
    const std::string cmd = "cat " + path + " > /dev/null";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0) state.SkipWithError("cat failed");
    unlink(path.c_str());
    tl_release(v);
}
BENCHMARK(BM_tl_serial_cat)->UseRealTime()->Unit(benchmark::kMillisecond);

// numpy times its own save and load of 10^7 doubles; seconds each.
void BM_tl_serial_numpy(benchmark::State& state)
{
    const std::string path = bench_path(".npy");
    const std::string cmd =
        "/usr/bin/python3 -c '\n"
        "import time\n"
        "import numpy as np\n"
        "x = np.arange(0.5, 10000000.0)\n"
        "s = l = 0.0\n"
        "for _ in range(5):\n"
        "    t = time.perf_counter()\n"
        "    np.save(\"" + path + "\", x)\n"
        "    s += time.perf_counter() - t\n"
        "    t = time.perf_counter()\n"
        "    y = np.load(\"" + path + "\")\n"
        "    l += time.perf_counter() - t\n"
        "print(s / 5, l / 5)' 2>/dev/null";
    double save = -1, load = -1;
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        char buf[200] = "";
        const bool got = p && fgets(buf, sizeof buf, p) != nullptr;
        const int rc = p ? pclose(p) : -1;
        if (got && rc == 0 && sscanf(buf, "%lf %lf", &save, &load) != 2) save = load = -1;
    }
    unlink(path.c_str());
    if (save < 0) {
        state.SkipWithError("numpy is not importable by /usr/bin/python3");
        return;
    }
    state.counters["save_s"] = save;
    state.counters["load_s"] = load;
}
BENCHMARK(BM_tl_serial_numpy)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
