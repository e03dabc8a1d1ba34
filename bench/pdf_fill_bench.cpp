// A PDF table of 10,000 observations by 5 variables filled in one call of
// _pdf_table_set_data(), laid out into a document and saved, all as one
// typed trelm line; beside it, a plain loop that writes the same texts
// (each value in the variable's display format) at fixed positions through
// the PDF library directly, pages of 48 rows. The figure to read is the
// ratio of the two times (goal: 3 or less, and 5 s at most).
#include <benchmark/benchmark.h>
#include <hpdf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_engine.h"
#include "bridges/pdf/pdf_builtins.h"
#include "core/fmt.h"
#include "data/cells.h"
#include "trelm/builtins/tlb_table.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/trelm_install.h"
#include "trelm/vm/tlv_value.h"

namespace {

constexpr uint32_t OBS = 10000;
constexpr int32_t NVARS = 5;
constexpr char FORMAT[] = "%9.0g";

std::string bench_path()
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/orvel-fill-bench-" + std::to_string(getpid()) + ".pdf";
}

// The current dataset: x1 .. x5 over 10,000 observations, made once.
void data_once()
{
    static bool made = false;
    if (made) return;
    made = true;
    bench::engine_start();
    trelm_install();
    pdf_install();
    bench::add_commands("src/trelm/cmd", trelm_cmd_rows());
    tl_heap_init();
    bench::must(tlc_builtins_init() == 0, "the built-in table");
    dsadf* ds = bench::fresh_dataset();
    for (int32_t j = 1; j <= NVARS; ++j) {
        char name[8];
        snprintf(name, sizeof name, "x%d", j);
        bench::must(ds_add_var(ds, ST_DOUBLE, name, FORMAT) == 0, "a variable");
    }
    bench::must(ds_add_obs(ds, OBS, 0) == 0, "the observations");
    for (uint32_t o = 1; o <= OBS; ++o)
        for (int32_t j = 1; j <= NVARS; ++j) ds_set_num(ds, static_cast<uint32_t>(j), o, o * 0.25 + j);
}

void BM_PdfTableSetDataLayoutSave(benchmark::State& state)
{
    data_once();
    const std::string path = bench_path();
    const std::string line = "trelm: r = _pdf_table_set_data(-1, 0, 0, ., .); d = _pdf_new(); "
                             "_pdf_add_table(d, r[1]) + _pdf_save(d, \"" + path + "\") + _pdf_close(d) + "
                             "_pdf_table_release(r[1])";
    for (auto _ : state) bench::must(bench::run(line.c_str()) == 0, "the filled table");
    remove(path.c_str());
}
BENCHMARK(BM_PdfTableSetDataLayoutSave)->Unit(benchmark::kMillisecond)->Iterations(3);

// The fill alone, without layout or saving: its share of the whole.
void BM_PdfTableSetDataFill(benchmark::State& state)
{
    data_once();
    for (auto _ : state)
        bench::must(bench::run("trelm: _pdf_table_release(_pdf_table_set_data(-1, 0, 0, ., .)[1])") == 0, "the fill");
}
BENCHMARK(BM_PdfTableSetDataFill)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdfTableSetDataBaseline(benchmark::State& state)
{
    data_once();
    const std::string path = bench_path();
    char text[64];
    for (auto _ : state) {
        HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
        HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
        HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", nullptr);
        HPDF_Page page = nullptr;
        for (uint32_t o = 1; o <= OBS; ++o) {
            const uint32_t line = (o - 1) % 48;
            if (line == 0) {
                page = HPDF_AddPage(pdf);
                HPDF_Page_SetFontAndSize(page, font, 12);
            }
            HPDF_Page_BeginText(page);
            for (int32_t j = 1; j <= NVARS; ++j) {
                fmt_to_str_n(text, sizeof text, FORMAT, ds_get_num(ds_current, static_cast<uint32_t>(j), o));
                HPDF_Page_TextOut(page, 40.0f + 100.0f * (j - 1), 800.0f - 16.0f * line, text);
            }
            HPDF_Page_EndText(page);
        }
        HPDF_SaveToFile(pdf, path.c_str());
        HPDF_Free(pdf);
    }
    remove(path.c_str());
}
BENCHMARK(BM_PdfTableSetDataBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
