// Spreadsheet layer: a column of 10^6 numbers in an .xlsx workbook, loaded
// into a handle and read as one column (the import's path), beside
// `unzip -p` of that sheet's XML to /dev/null (the baseline: only inflating
// the same bytes). Read the ratio of the pair. The workbook is written once
// by the layer's own writer; BM_xlsx_write_1e6 times that too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench_engine.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_column.h"

namespace {

using bench::must;

constexpr int32_t XL_NROWS = 1000000;

std::string xl_bench_path() { return "/tmp/orvel_bench_" + std::to_string(getpid()) + "_column.xlsx"; }

// Writes the workbook (a sheet "S" with 10^6 numbers in column A) once.
const std::string& xl_bench_workbook() {
    static std::string path;
    if (!path.empty()) return path;
    path = xl_bench_path();
    const int32_t h = xls_book_create(1);
    must(h >= 0 && xls_sheet_add(h, "S") == 0, "book");
    for (int32_t r = 0; r < XL_NROWS; ++r) must(xls_write_num(h, 0, r, 0, -1, r * 0.25 + 1.0 / 3) == 0, "cell");
    int32_t biff5;
    must(xls_book_save(h, path.c_str(), &biff5) == 0, "save");
    xls_book_release(h);
    std::atexit([] { unlink(xl_bench_path().c_str()); });
    return path;
}

void BM_xlsx_read_column_1e6(benchmark::State& state) {
    const std::string& path = xl_bench_workbook();
    std::vector<double> values(XL_NROWS);
    for (auto _ : state) {
        const int32_t h = xls_book_create(1);
        must(xls_book_load(h, path.c_str()) == 0, "load");
        must(xls_read_num_col(h, 0, 0, 0, XL_NROWS, values.data()) == 0, "read");
        benchmark::DoNotOptimize(values.data());
        xls_book_release(h);
    }
    must(values[XL_NROWS - 1] == (XL_NROWS - 1) * 0.25 + 1.0 / 3, "last value");
}
BENCHMARK(BM_xlsx_read_column_1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_baseline_unzip_sheet_1e6(benchmark::State& state) {
    const std::string cmd = "unzip -p '" + xl_bench_workbook() + "' xl/worksheets/sheet1.xml > /dev/null";
    for (auto _ : state) must(std::system(cmd.c_str()) == 0, "unzip -p");
}
BENCHMARK(BM_baseline_unzip_sheet_1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_xlsx_write_1e6(benchmark::State& state) {
    const int32_t h = xls_book_create(1);
    must(h >= 0 && xls_sheet_add(h, "S") == 0, "book");
    for (int32_t r = 0; r < XL_NROWS; ++r) xls_write_num(h, 0, r, 0, -1, r * 0.25);
    const std::string path = xl_bench_path() + ".w.xlsx";
    int32_t biff5;
    for (auto _ : state) must(xls_book_save(h, path.c_str(), &biff5) == 0, "save");
    xls_book_release(h);
    unlink(path.c_str());
}
BENCHMARK(BM_xlsx_write_1e6)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
