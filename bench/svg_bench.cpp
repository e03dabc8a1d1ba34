// A scatter of 10^6 points written as SVG: one op 147 over a serset through
// the SVG device, against matplotlib's scatter and savefig to SVG of the
// same points in the same run (when python3 has matplotlib).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>

#include "core/temp_names.h"
#include "data/dataset.h"
#include "graph/gr_settings.h"
#include "graph/serset/serset_store.h"
#include "graph/devices/gdev_svg.h"

namespace {

constexpr int32_t N = 1000000;
const char* const POINTS_FILE = "/tmp/orvel_svg_bench_points.bin";
const char* const SVG_FILE = "/tmp/orvel_svg_bench_orvel.svg";
const char* const MPL_FILE = "/tmp/orvel_svg_bench_mpl.svg";

// The serset of N (y, x) points, also written as doubles for python.
int32_t points()
{
    // -2 means not built yet, -1 that building failed, and 0 or more is the serset's id. Both
    // benchmarks share the result, and a failure is remembered rather than tried again.
    static int32_t id = -2;
    if (id != -2) return id;
    snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    process_number = getpid() % 100000;
    serset_table_init();
    gr_settings_defaults();
    serset_header_clear();
    serset_add_var("y", "%9.0g", ST_DOUBLE);
    serset_add_var("x", "%9.0g", ST_DOUBLE);
    if (serset_new() != 0) return id = -1;
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> u(0, 1);
    FILE* f = fopen(POINTS_FILE, "wb");
    for (int32_t i = 0; i < N; ++i) {
        // The braces fix the order of the draws: x first, then y. The file therefore holds x, y
        // pairs, which python reads back as columns 0 and 1.
        double xy[2] = {u(rng), u(rng)};
        uint8_t* row = serset_append_row();
        if (!row) return id = -1;
        // The serset has y as variable 0 and x as variable 1, the reverse of the pair in xy.
        serset_put_num(row, 0, xy[1]);
        serset_put_num(row, 1, xy[0]);
        if (f) fwrite(xy, sizeof xy, 1, f);
    }
    if (f) fclose(f);
    serset_finish_minmax();
    // The id is read before serset_release, while the new serset is still the current one.
    id = serset_current_id();
    serset_release();
    return id;
}

void BM_svg_scatter_1e6(benchmark::State& state)
{
    const int32_t id = points();
    if (id < 0) {
        state.SkipWithError("no serset");
        return;
    }
    auto out = std::make_unique<svg_out>();
    for (auto _ : state) {
        // The output buffer is reused from pass to pass, so its descriptor, failure flag and fill
        // count are set anew, and O_TRUNC makes each pass write the file from the start.
        out->fd = open(SVG_FILE, O_WRONLY | O_CREAT | O_TRUNC, 0600);
        out->failed = false;
        out->n = 0;
        ginfodf ctx;
        // 32000 by 21333 is a ratio of 3 to 2, the same shape as the 6 by 4 figure matplotlib
        // draws.
        ctx.opt.xmetric = 32000;
        ctx.opt.ymetric = 21333;
        ctx.regs.xbeta = 32000;
        ctx.regs.ybeta = 21333;
        ctx.regs.symbol = 1;
        svg_state s;
        svg_setup(&s, &ctx, out.get());
        svg_device_op(&s, 0);
        ctx.opt.serset = id;
        // These are the variable numbers given in points(): 1 is x and 0 is y.
        ctx.opt.xvar = 1;
        ctx.opt.yvar = 0;
        svg_device_op(&s, 147);
        svg_device_op(&s, 5001);
        // Must follow the last op and precede close, as what is still in the buffer goes out
        // through this descriptor.
        if (svg_flush(out.get())) state.SkipWithError("write failed");
        close(out->fd);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_svg_scatter_1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_svg_scatter_matplotlib_1e6(benchmark::State& state)
{
    // Called for the points file as much as for the id: the python script reads what points()
    // wrote.
    if (points() < 0) {
        state.SkipWithError("no serset");
        return;
    }
    const std::string cmd = std::string("/usr/bin/python3 -c \"import numpy as np, time, matplotlib\n"
                                        "matplotlib.use('svg')\n"
                                        "import matplotlib.pyplot as plt\n"
                                        "a = np.fromfile('") +
                            POINTS_FILE +
                            "', dtype=np.float64).reshape(-1, 2)\n"
                            "t = time.perf_counter()\n"
                            "fig, ax = plt.subplots(figsize=(6, 4))\n"
                            "ax.scatter(a[:, 0], a[:, 1])\n"
                            "fig.savefig('" +
                            MPL_FILE +
                            "', format='svg')\n"
                            "print(time.perf_counter() - t)\" 2>/dev/null";
    // Each pass starts a new python, but the time reported is the one the script prints. It covers
    // the figure, the scatter and savefig, and leaves out start-up, imports and loading the
    // points.
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        double secs = -1;
        // When python or matplotlib is missing, nothing reaches standard output, fscanf reads no
        // number and secs stays negative.
        if (!p || fscanf(p, "%lf", &secs) != 1) secs = -1;
        if (p) pclose(p);
        if (secs < 0) {
            state.SkipWithError("python3 with matplotlib is not available");
            // SkipWithError does not end a range-for loop by itself; without the break the
            // remaining passes would start python again.
            break;
        }
        state.SetIterationTime(secs);
    }
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_svg_scatter_matplotlib_1e6)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
