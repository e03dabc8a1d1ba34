// The bytes as an .xlsx package: loaded into a workbook handle, and by
// expat alone into a second book, which must hold the same cells and texts
// (or fail with the same message); when the load works, every sheet's used
// area is read as the import does (column types, texts, numbers, dates,
// names from the first row, a preview dataset), and the book is saved and
// loaded again.
//
// ORVEL_XLSX_SEEDS=DIR makes the target write its seed workbooks (made by
// the layer's own writer) into DIR and stop, for fuzz/make-seeds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_column.h"
#include "fileio/xl/xl_style.h"
#include "harness.h"

namespace {

// Builds two workbooks one after the other through the handle calls, releasing the first handle
// before the variable is used for the second. It needs no engine, because LLVMFuzzerInitialize
// calls it before fuzz_engine_start.
void fuzz_xlsx_seeds(const std::string& dir) {
    int32_t biff5;
    // Numbers, strings, booleans, dates and a formula.
    int32_t h = xls_book_create(1);
    xls_sheet_add(h, "data");
    xls_write_str(h, 0, 0, 0, "id");
    xls_write_str(h, 0, 0, 1, "when");
    xls_write_str(h, 0, 0, 2, "note & <more>");
    for (int32_t r = 1; r <= 5; ++r) {
        xls_write_num(h, 0, r, 0, -1, r * 1.5);
        xls_write_num(h, 0, r, 1, r % 2 ? 14 : 22, 21916 + r);
        xls_write_str(h, 0, r, 2, r % 2 ? "odd" : "even");
    }
    xls_book(h)->sheet(0)->write_bool(6, 0, true, nullptr);
    // A2:A6 counts rows from 1 while the loop counts from 0, so the sum covers the loop's rows 1
    // to 5: 1.5 + 3 + 4.5 + 6 + 7.5 = 22.5.
    xls_write_formula(h, 0, 0, 7, 0, "SUM(A2:A6)");
    xls_book_save(h, (dir + "/plain.xlsx").c_str(), &biff5);
    xls_book_release(h);

    // Styles, custom number formats, merged cells, two sheets, 1904 dates.
    h = xls_book_create(1);
    xls_sheet_add(h, "styled");
    xls_sheet_add(h, "second");
    const int32_t font = xls_font_add(h, 0);
    xls_font_set_bold(h, font, 1);
    xls_font_set_underline(h, font, 2);
    xls_font_set_color(h, font, xls_color_pack(h, 200, 10, 10));
    const int32_t f = xls_format_add(h, 0);
    xls_fmt_set_font(h, f, font);
    // After C unescaping the format has two sections, elapsed time and a number between literals.
    // The 0.75 written below is positive and takes the first one: 0.75 of a day shows as 18:00.
    xls_fmt_set_numfmt(h, f, xls_numfmt_add(h, "[h]:mm;\"x\"0.0\\m"));
    xls_fmt_set_border(h, f, 0, 2);
    xls_fmt_set_fill(h, f, 1);
    xls_fmt_set_halign(h, f, 2);
    xls_write_num(h, 0, 0, 0, -1, 0.75);
    xls_cell_set_format(h, 0, 0, 0, f);
    xls_merge_set(h, 1, 0, 1, 0, 1);
    xls_write_str(h, 1, 0, 0, "merged");
    xls_col_set(h, 1, 0, 0, 2, 0, 20);
    xls_row_set(h, 1, 0, 3, 1, 25);
    xls_gridlines_set(h, 1, 0);
    // The date base belongs to the whole workbook, so it is set on the book, and before the save
    // so that it reaches the file.
    xls_book(h)->set_date_1904(true);
    xls_book_save(h, (dir + "/styled.xlsx").c_str(), &biff5);
    xls_book_release(h);
}

// The quick scan's book against expat's: the same sheets, cells and texts.
bool fuzz_xlsx_same(const xlk_book& a, const xlk_book& b) {
    // Equal counts are required first, since the loops below index both books with the bounds of
    // the first.
    if (a.sheet_count() != b.sheet_count() || a.text_count() != b.text_count()) return false;
    // Texts are matched by index, so both readers must store them in the same order, not just hold
    // the same set.
    for (size_t i = 0; i < a.text_count(); ++i)
        if (a.text((uint32_t)i) != b.text((uint32_t)i)) return false;
    for (int32_t s = 0; s < a.sheet_count(); ++s) {
        const xlk_sheet* x = a.sheet(s);
        const xlk_sheet* y = b.sheet(s);
        // Formulas are compared by value, merged areas by their number alone.
        if (x->name() != y->name() || x->rows().size() != y->rows().size() || x->formulas() != y->formulas() ||
            x->merges().size() != y->merges().size() || x->gridlines() != y->gridlines())
            return false;
        for (size_t r = 0; r < x->rows().size(); ++r) {
            const std::vector<xlk_cell>& p = x->rows()[r].cells;
            const std::vector<xlk_cell>& q = y->rows()[r].cells;
            if (p.size() != q.size() || x->rows()[r].height != y->rows()[r].height) return false;
            // The numbers are compared bit by bit: two NaNs with the same bits are equal, while
            // 0.0 and -0.0 differ.
            for (size_t i = 0; i < p.size(); ++i)
                if (p[i].col != q[i].col || p[i].type != q[i].type || p[i].str != q[i].str ||
                    p[i].formula != q[i].formula || std::memcmp(&p[i].num, &q[i].num, sizeof(double)) != 0)
                    return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Seeds are written before the engine starts, so the sandbox that confines writes to the
    // scratch folder is not yet set and DIR can lie anywhere. The exit keeps libFuzzer from going
    // on to run inputs.
    if (const char* dir = std::getenv("ORVEL_XLSX_SEEDS")) {
        fuzz_xlsx_seeds(dir);
        std::exit(0);
    }
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Must come before the file is written, because its constructor empties the scratch folder. It
    // also makes that folder the working one, which is where the relative name copy.xlsx below
    // lands.
    fuzz_input input;
    const std::string path = fuzz_write_file("input.xlsx", data, size);
    const int32_t h = xls_book_create(1);
    if (h < 0) return 0;
    const bool loaded = xls_book_load(h, path.c_str()) == 0;
    // The length test guards the two byte reads. Input without the zip signature skips the
    // comparison but is still read below if it loaded.
    if (size >= 4 && data[0] == 'P' && data[1] == 'K') {
        xlk_book plain(true);
        const bool plain_loaded = xlk_read_xlsx(&plain, path.c_str(), false);
        // The outcomes are compared first, so the later tests know that both loads worked or both
        // failed: contents are compared in the first case, messages in the second. The abort is
        // what libFuzzer records as a finding.
        if (plain_loaded != loaded || (loaded && !fuzz_xlsx_same(*xls_book(h), plain)) ||
            (!loaded && plain.error_message() != xls_book(h)->error_message()))
            std::abort();
    }
    if (loaded) {
        const xlk_book* b = xls_book(h);
        std::vector<char> text(32768);
        for (int32_t s = 0; s < xls_sheet_count(h) && s < 4; ++s) {
            const xlk_sheet* sh = xls_sheet_get(h, s);
            const int32_t r0 = xls_sheet_first_row(h, s);
            // The end row is exclusive, and the cap bounds the work on a sheet with a huge used
            // area: first row 3 and last row 200 give rows 3 to 52, so n is 50.
            const int32_t r1 = std::min(xls_sheet_last_row(h, s), r0 + 50);
            const int32_t c0 = xls_sheet_first_col(h, s);
            const int32_t c1 = std::min(xls_sheet_last_col(h, s), c0 + 20);
            const int32_t n = r1 - r0;
            for (int32_t c = c0; c < c1; ++c) {
                char fmt[64];
                xls_col_type(b, sh, c, r0, r1, 0, 0, fmt);
                if (n > 0) {
                    // Seven doubles per row, 350 for a full 50 rows. The three numeric reads share
                    // the buffer, each free to overwrite the one before, as the values are not
                    // checked.
                    std::vector<double> v((size_t)n * 7);
                    std::vector<std::string> texts;
                    xls_read_num_col_force(h, s, r0, c, n, 1, 0, 1, v.data());
                    xls_read_date_col(h, s, r0, c, n, 0, v.data());
                    xls_read_date_parts_col(h, s, r0, c, n, v.data());
                    xls_read_text_col(h, s, r0, c, n, 100, &texts);
                }
                for (int32_t r = r0; r < r1; ++r) {
                    xls_cell_text(b, sh, r, c, text.data(), text.size());
                    xls_cell_is_date(h, s, r, c);
                    std::string style[32][2];
                    xls_cell_format_info(h, s, r, c, style);
                }
            }
            xls_row_names_ok(h, s, r0, c0, c1);
            xls_sheet_preview(b, sh, r0, r1, 20, c0, c1, ds_current, 0, 0, 1);
        }
        int32_t biff5;
        // A save that fails is accepted. Once it succeeds, the copy must load and have as many
        // sheets, but its cells are not compared.
        if (xls_book_save(h, "copy.xlsx", &biff5) == 0) {
            const int32_t g = xls_book_create(1);
            if (g >= 0) {
                if (xls_book_load(g, "copy.xlsx") != 0 || xls_sheet_count(g) != xls_sheet_count(h)) std::abort();
                xls_book_release(g);
            }
        }
    }
    // Reached after a failed load too, so the handle does not leak from one input to the next.
    xls_book_release(h);
    return 0;
}
