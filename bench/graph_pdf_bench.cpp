// Save As PDF of a graph of 10^6 markers (the graph window's PDF export:
// two passes, the first only sizing the page, the second drawing every
// marker into a Cairo PDF page written beside its file and renamed), against
// a plain Cairo loop drawing the same 10^6 circles onto a PDF page of the
// same size in one pass.
#include <benchmark/benchmark.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/temp_names.h"
#include "graph/devices/gdev_pdf.h"
#include "graph/gr_settings.h"
#include "graph/record/rec_layer.h"
#include "graph/record/rec_prim.h"
#include "graph/record/rec_record.h"

namespace {

constexpr int32_t GPB_N = 1000000;

std::vector<double>& gpb_points()
{
    static std::vector<double> v;
    return v;
}

ginfodf* gpb_graph()
{
    static ginfodf* c = nullptr;
    if (c) return c;
    snprintf(tmpdir_path, sizeof tmpdir_path, "/tmp");
    process_number = getpid() % 100000;
    gr_settings_defaults();
    gr_init();
    if (gr_open_graph(255, 255, 255, 0, 1, 6, 4, "") != 0) return nullptr;
    c = gr_cur_ctx;
    // Hollow-edged filled circles, as a scatter's default marker.
    gr_set_linergb(c, 26, 51, 102);
    gr_penchange(c);
    gr_set_shadergb(c, 26, 51, 102);
    gr_set_shadepattern(c, 9);
    gr_shadechange(c);
    gr_set_symbol(c, 0);
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> u(500, 20000);
    for (int32_t i = 0; i < GPB_N; ++i) {
        const double x = u(rng) * 1.5, y = u(rng);
        gc_point(x, y);
        gpb_points().push_back(x / 32000 * 432);
        gpb_points().push_back(288 - y / 21333 * 288);
    }
    gr_close_current();
    return c;
}

std::string gpb_path(const char* name) { return std::string("/tmp/orvel-bench-") + std::to_string(getpid()) + name; }

void BM_gw_save_as_pdf_1e6(benchmark::State& state)
{
    ginfodf* c = gpb_graph();
    if (!c) {
        state.SkipWithError("no graph");
        return;
    }
    const std::string path = gpb_path("-graph.pdf");
    for (auto _ : state)
        if (gw_write_pdf_path(c, &c->stream, path.c_str()) != 0) state.SkipWithError("not written");
    // ORVEL_GPB_KEEP names where to keep the file written, to look at it.
    const char* keep = getenv("ORVEL_GPB_KEEP");
    if (!keep || rename(path.c_str(), keep) != 0) unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * GPB_N);
}
BENCHMARK(BM_gw_save_as_pdf_1e6)->Unit(benchmark::kMillisecond)->Iterations(1);

cairo_status_t gpb_to_file(void* closure, const unsigned char* data, unsigned int n)
{
    return fwrite(data, 1, n, static_cast<FILE*>(closure)) == n ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

void BM_cairo_pdf_plain_loop_1e6(benchmark::State& state)
{
    if (!gpb_graph()) {
        state.SkipWithError("no graph");
        return;
    }
    const std::vector<double>& v = gpb_points();
    const std::string path = gpb_path("-plain.pdf");
    for (auto _ : state) {
        FILE* f = fopen(path.c_str(), "wb");
        cairo_surface_t* s = cairo_pdf_surface_create_for_stream(gpb_to_file, f, 432, 288);
        cairo_t* cr = cairo_create(s);
        cairo_set_line_width(cr, 0.5);
        for (int32_t i = 0; i < GPB_N; ++i) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, v[2 * i], v[2 * i + 1], 1.8, 0, 6.283185307179586);
            cairo_set_source_rgb(cr, 0.1, 0.2, 0.4);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        }
        cairo_show_page(cr);
        cairo_destroy(cr);
        cairo_surface_finish(s);
        cairo_surface_destroy(s);
        fclose(f);
    }
    unlink(path.c_str());
    state.SetItemsProcessed(state.iterations() * GPB_N);
}
BENCHMARK(BM_cairo_pdf_plain_loop_1e6)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
