// Creating the largest table the PDF builder allows, 65,535 rows of 50
// columns, in the PDF store: the figures to read are the time per table
// (goal: under a second) and the bytes one cell takes (goal: 400 or less).
// The baseline fills a plain array of the same number of doubles.
#include <benchmark/benchmark.h>

#include <vector>

#include "bridges/pdf/pdf_store_table.h"

namespace {

constexpr int32_t ROWS = 65535, COLS = 50;

void BM_PdfStoreTableNew(benchmark::State& state)
{
    for (auto _ : state) {
        const int32_t t = pdf_store_table_new(ROWS, COLS);
        if (t < 0) {
            state.SkipWithError("no room for the table");
            break;
        }
        benchmark::DoNotOptimize(pdf_store_cell_text(t, ROWS - 1, COLS - 1));
        pdf_store_table_release(t);
    }
    state.counters["bytes_per_cell"] = static_cast<double>(pdf_store_cell_bytes());
    state.counters["cells"] = double{ROWS} * COLS;
}
BENCHMARK(BM_PdfStoreTableNew)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PdfStoreTableNewBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> v(static_cast<size_t>(ROWS) * COLS, 1.0);
        benchmark::DoNotOptimize(v.data());
    }
}
BENCHMARK(BM_PdfStoreTableNewBaseline)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
