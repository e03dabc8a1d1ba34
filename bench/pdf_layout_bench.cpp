// A PDF table of 10,000 rows by 5 columns of short texts, laid out into a
// document and saved, against a plain loop that writes the same texts at
// fixed positions through the PDF library directly (pages of 48 rows): the
// figure to read is the ratio of the two times (goal: 3 or less).
#include <benchmark/benchmark.h>
#include <hpdf.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bridges/pdf/pdf_doc.h"
#include "bridges/pdf/pdf_table.h"

namespace {

constexpr int ROWS = 10000, COLS = 5;

std::string pdf_bench_path()
{
    const char* dir = getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/orvel-bench-" + std::to_string(getpid()) + ".pdf";
}

std::string cell_text(int r, int c)
{
    return "r" + std::to_string(r) + "c" + std::to_string(c);
}

void BM_PdfTableLayoutSave(benchmark::State& state)
{
    const std::string path = pdf_bench_path();
    for (auto _ : state) {
        const int32_t d = pdf_new(0);
        const int32_t t = pdf_table_new(ROWS, COLS);
        for (int r = 1; r <= ROWS; ++r)
            for (int c = 1; c <= COLS; ++c) pdf_table_set_cell_string(t, r, c, cell_text(r, c).c_str());
        if (d < 0 || t < 0 || pdf_add_table(d, t) || pdf_save(d, path.c_str())) {
            state.SkipWithError("the table was not written");
            break;
        }
        pdf_table_release(t);
        pdf_close(d);
    }
    remove(path.c_str());
}
BENCHMARK(BM_PdfTableLayoutSave)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_PdfTableLayoutSaveBaseline(benchmark::State& state)
{
    const std::string path = pdf_bench_path();
    for (auto _ : state) {
        HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
        HPDF_SetCompressionMode(pdf, HPDF_COMP_ALL);
        HPDF_Font font = HPDF_GetFont(pdf, "Helvetica", nullptr);
        HPDF_Page page = nullptr;
        for (int r = 1; r <= ROWS; ++r) {
            const int line = (r - 1) % 48;
            if (line == 0) {
                page = HPDF_AddPage(pdf);
                HPDF_Page_SetFontAndSize(page, font, 12);
            }
            HPDF_Page_BeginText(page);
            for (int c = 1; c <= COLS; ++c)
                HPDF_Page_TextOut(page, 40.0f + 100.0f * (c - 1), 800.0f - 16.0f * line, cell_text(r, c).c_str());
            HPDF_Page_EndText(page);
        }
        HPDF_SaveToFile(pdf, path.c_str());
        HPDF_Free(pdf);
    }
    remove(path.c_str());
}
BENCHMARK(BM_PdfTableLayoutSaveBaseline)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
