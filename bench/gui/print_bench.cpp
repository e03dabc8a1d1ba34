// Printing, headless: 100,000 lines of a Viewer page to a PDF (the target:
// at most 20 s), and one page of a Data Editor grid of 1,000,000
// observations of 50 variables, a page far down and across (the target: at
// most 200 ms; a page asks the grid for its own cells only). Run by
// bench/scripts/gui_print.sh through orvel_gui_bench.
#include <benchmark/benchmark.h>

#include <QPainter>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "core/output_stream.h"
#include "core/strutil.h"
#include "gui/main/print_grid.h"
#include "gui/main/print_text.h"
#include "help/text_window.h"
#include "help/viewer_file.h"

namespace {

// Times two print paths into PDF files in temporary directories. For the Viewer, text goes through
// an out_stream whose sink, this function, stores each line it is handed in a wininfodf, taking
// the length from the line's first two bytes; printWork then prints that window. For the grid,
// fill_big_grid puts computed answers into the global de_grid_hooks, so a million rows exist only
// as arithmetic, and one page is drawn again and again. The hooks must be in place before the view
// measures its pages.
int32_t bench_keep_line(void* user, const uint8_t* data, int op)
{
    auto* w = static_cast<wininfodf*>(user);
    if (op == 1 && data)
        if (const int32_t n = win_store_line(w, data, static_cast<int32_t>(out_get16(data)), false)) w->nlines = n;
    return 0;
}

// A Viewer page of n lines rendered as its stream renders them.
wininfodf* viewer_of_lines(int n)
{
    wininfodf* w = view_new();
    w->filebuf = 1;
    w->buf = view_lf_new(4096);
    out_stream* s = out_stream_new(0);
    out_stream_set_sink(s, bench_keep_line, w);
    out_stream_set_more(s, 0);
    std::string text;
    for (int i = 1; i <= n; ++i) {
        text = "{txt}line " + std::to_string(i) + " of the page, {res}with a result{txt} and more text\n";
        out_stream_ovtx(s, text.data(), static_cast<long>(text.size()));
    }
    // Flushed while the sink is still attached, so that pending output reaches w; the sink is then
    // cleared before the stream goes, and w outlives both.
    out_stream_flush(s);
    out_stream_set_sink(s, nullptr, nullptr);
    out_stream_free(s);
    return w;
}

void viewer_to_pdf(benchmark::State& state)
{
    // The page is built outside the timed loop, so only the printing is measured. The caller owns
    // the window and its line buffer.
    wininfodf* w = viewer_of_lines(static_cast<int>(state.range(0)));
    QTemporaryDir dir;
    const std::string pdf = (dir.path() + "/v.pdf").toStdString();
    for (auto _ : state) {
        wiprinterdf p;
        print_settings_defaults(&p);
        str_lcopy(p.pdfpath, pdf.c_str(), sizeof p.pdfpath);
        if (OVWinInfoPrintView::printWork(w, true, &p, nullptr) != 0) state.SkipWithError("print failed");
    }
    // The count the window stored, not the number asked for, so lost or wrapped lines would show
    // here.
    state.counters["lines"] = static_cast<double>(w->nlines);
    view_lf_free(static_cast<infbufdf*>(w->buf));
    // The buffer is freed separately, so the pointer is cleared before view_free sees the window.
    w->buf = nullptr;
    view_free(w);
}
BENCHMARK(viewer_to_pdf)->Arg(100000)->Unit(benchmark::kSecond)->Iterations(1);

// The grid model of a large grid: 50 variables 12 characters wide.
struct big_grid {
    int64_t n = 1000000;
    int cols = 50;
};

// Characters left for cells at 7 units each, less 6: a width of 612 gives 87 - 6 = 81, room for 6
// columns of 12.
int big_blocks(double page_w) { return static_cast<int>(page_w / 7) - 6; }

void fill_big_grid()
{
    // The lambdas capture nothing: the grid comes in as the void* they cast to big_grid, and one
    // hook calls another through the global table.
    de_grid_hooks_t& h = de_grid_hooks;
    h.busy = [](void*) { return false; };
    h.has_selection = [](void*) { return false; };
    h.sel_rows = [](void*) { return int64_t(0); };
    h.sel_last_row = [](void*) { return int64_t(0); };
    h.rows_per_page = [](void*, double ph) { return std::max(1, static_cast<int>(ph / 18) - 1); };
    h.row_pages = [](void* g, double ph, bool) {
        const int per = de_grid_hooks.rows_per_page(g, ph);
        // Rounded up, so a partly filled last page counts: at height 792 a page holds 44 - 1 = 43
        // rows, which makes 23256 pages.
        return static_cast<int>((static_cast<big_grid*>(g)->n + per - 1) / per);
    };
    h.page_chars = [](void*, double pw) { return big_blocks(pw); };
    h.column_pages = [](void* g, double pw, bool, bool) {
        const int per = std::max(1, big_blocks(pw) / 12);
        return (static_cast<big_grid*>(g)->cols + per - 1) / per;
    };
    h.total_pages = [](void* g, double ph, double pw, bool s, bool o) {
        return de_grid_hooks.column_pages(g, pw, s, o) * de_grid_hooks.row_pages(g, ph, s);
    };
    h.page_columns = [](void* g, double pw, int page, char* buf, int size, bool, bool) {
        const int per = std::max(1, big_blocks(pw) / 12);
        std::string s;
        // Pages count from 1. With 6 columns a page, page 9 gives "_49_50", and page 10 starts
        // past column 50, leaving the text empty and the answer false.
        for (int c = (page - 1) * per + 1; c <= std::min(page * per, static_cast<big_grid*>(g)->cols); ++c)
            s += "_" + std::to_string(c);
        str_lcopy(buf, s.c_str(), static_cast<size_t>(size));
        return !s.empty();
    };
    h.cell_text = [](void*, int64_t row, int col, char* buf, int size, int64_t* obs, int* var) {
        // The value is made from its position, so no data is stored: row 10, column 3 gives 10 /
        // 4, "2.5000".
        snprintf(buf, static_cast<size_t>(size), "%.4f", static_cast<double>(row) / (col + 1));
        *obs = row;
        *var = col;
        return false;
    };
    h.fit_text = [](void*, double, char*) {};
    h.column_color = [](void*, int) { return qRgb(0, 0, 0); };
    h.line_color = [](void*) { return qRgb(160, 160, 160); };
    // These sizes must agree with the divisors above: 7 in big_blocks, 18 in rows_per_page, and 12
    // for the column width.
    h.char_width = [](void*) { return 7.0; };
    h.obs_column_width = [](void*) { return 49.0; };
    h.row_height = [](void*) { return 18; };
    h.text_offset = [](void*) { return 3; };
    h.observations = [](void* g) { return static_cast<big_grid*>(g)->n; };
    h.display_width = [](void*, int) { return 12; };
    h.column_name = [](void*, int c) { return QString("var%1").arg(c); };
}

void grid_page(benchmark::State& state)
{
    fill_big_grid();
    big_grid g;
    de_print_owner owner;
    owner.grid = &g;
    owner.font = QFont("monospace");
    owner.font.setPixelSize(10);
    OVDataEditorPrintGridView view(owner);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    // At 72 dots an inch one unit is a point, so a full Letter page is 612 by 792.
    printer.setResolution(72);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.path() + "/g.pdf");
    view.calculateSize(&printer);
    const int pages = view.pageCount();
    QPainter p(&printer);
    int n = pages - pages / 3;  // far down, in a late column block
    for (auto _ : state) {
        view.drawPage(p, n);
        // Each pass draws the same page number on a fresh sheet, and the sheet change is timed
        // with it.
        printer.newPage();
    }
    // Ending the painter finishes the PDF outside the timed loop, while the temporary directory
    // still exists.
    p.end();
    state.counters["pages"] = pages;
}
BENCHMARK(grid_page)->Unit(benchmark::kMillisecond);

}  // namespace
