// The screen device's share of a large scatter: 10^6 point ops of one
// symbol and size replayed through gdev_screen_op onto a view that only
// takes the markers in (what the device costs a window before anything is
// painted), against a plain loop mapping the same points to pixels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "graph/devices/gdev_screen.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_opcodes.h"

namespace {

constexpr int32_t GMB_N = 1000000;

// Takes markers in and draws nothing; the sum keeps them from being
// optimised away.
struct gmb_view final : gw_recording_view {
    double sum = 0;
    void marker(const gw_marker& m) override { sum += m.v[0] + m.v[1] + m.v[2]; }
    void flush() override {}
};

const std::vector<int32_t>& gmb_points()
{
    static std::vector<int32_t> v;
    if (v.empty()) {
        std::mt19937_64 rng(3);
        std::uniform_int_distribution<int32_t> ux(2000, 30000), uy(1500, 20000);
        for (int32_t i = 0; i < GMB_N; ++i) {
            v.push_back(ux(rng));
            v.push_back(uy(rng));
        }
    }
    return v;
}

void gmb_run(benchmark::State& state, uint8_t symbol)
{
    const std::vector<int32_t>& pts = gmb_points();
    gr_settings_defaults();
    ginfodf ctx;
    ctx.opt.xmetric = ctx.regs.xmetric = 32000;
    ctx.opt.ymetric = ctx.regs.ymetric = 21333;
    ctx.regs.symbol = symbol;
    gmb_view view;
    gdev_screen dev;
    dev.ctx = &ctx;
    dev.view = &view;
    dev.right = 600;
    dev.bottom = 400;
    for (auto _ : state) {
        for (int32_t i = 0; i < GMB_N; ++i) {
            ctx.opt.x1 = pts[2 * static_cast<size_t>(i)];
            ctx.opt.y1 = pts[2 * static_cast<size_t>(i) + 1];
            gdev_screen_op(&dev, GR_OP_POINT);
        }
    }
    benchmark::DoNotOptimize(view.sum);
    state.SetItemsProcessed(state.iterations() * GMB_N);
}

void BM_gdev_marker_circle_1e6(benchmark::State& state) { gmb_run(state, 1); }
BENCHMARK(BM_gdev_marker_circle_1e6)->Unit(benchmark::kMillisecond);
void BM_gdev_marker_square_1e6(benchmark::State& state) { gmb_run(state, 2); }
BENCHMARK(BM_gdev_marker_square_1e6)->Unit(benchmark::kMillisecond);
void BM_gdev_marker_plus_1e6(benchmark::State& state) { gmb_run(state, 6); }
BENCHMARK(BM_gdev_marker_plus_1e6)->Unit(benchmark::kMillisecond);

// The same points mapped to pixels and summed in a plain loop.
void BM_gdev_marker_plain_loop_1e6(benchmark::State& state)
{
    const std::vector<int32_t>& pts = gmb_points();
    double sum = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < GMB_N; ++i) {
            const double x = pts[2 * static_cast<size_t>(i)], y = pts[2 * static_cast<size_t>(i) + 1];
            sum += std::trunc(x * 599 / 32000 + 0.5 - 3) + std::trunc(400 - (y * 399 / 21333 + 0.5) - 3);
        }
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * GMB_N);
}
BENCHMARK(BM_gdev_marker_plain_loop_1e6)->Unit(benchmark::kMillisecond);

}  // namespace
