// The spreadsheet built-ins that read cells and runs of cells down a
// column: numbers, texts, dates and their parts, number formats, cell
// types, column types and variable names from a row of headings. A run is
// read with one call of the spreadsheet layer straight into the result.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/missing.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_column.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"
#include "trelm/builtins/xl/tlb_xl_frame.h"

namespace {

// Book, sheet, row and column of a cell built-in.
struct rd_cell {
    int32_t h, s, row, col;
};
rd_cell rd_cell_args(int32_t m)
{
    return {tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)), tlx_int(tlx_arg(m, 3))};
}

// A run's checks: 0, or 3001 for a negative index or an empty run.
int32_t rd_run_check(const rd_cell& c, int32_t n) { return c.row < 0 || c.col < 0 || n < 1 ? 3001 : 0; }

// The n x 1 result of a run reader, or null (3900).
tl_matrix* rd_run_result(int32_t n) { return tl_new_matrix(TL_REAL, n, 1); }

// Which layer reader fills a real run.
enum class rd_kind { num, date, dtparts, numfmt };

// Fills a new result for the run; null when the layer failed (*layer_failed
// set) or memory ran out (3900 set).
tl_matrix* rd_run(rd_kind kind, const rd_cell& c, int32_t n, bool* layer_failed)
{
    *layer_failed = false;
    tl_matrix* r = tl_new_matrix(TL_REAL, n, kind == rd_kind::dtparts ? 7 : 1);
    if (!r) return nullptr;
    auto* out = static_cast<double*>(r->data);
    int32_t rc = 1;
    switch (kind) {
    case rd_kind::num: rc = xls_read_num_col(c.h, c.s, c.row, c.col, n, out); break;
    case rd_kind::date: rc = xls_read_date_col(c.h, c.s, c.row, c.col, n, xls_book_is1904(c.h), out); break;
    case rd_kind::dtparts: rc = xls_read_date_parts_col(c.h, c.s, c.row, c.col, n, out); break;
    case rd_kind::numfmt:
    {
        auto* ids = static_cast<int32_t*>(calloc(static_cast<size_t>(n), sizeof(int32_t)));
        if (!ids) {
            tl_free_matrix(r);
            tl_errcode = 3900;
            return nullptr;
        }
        rc = xls_read_numfmt_col(c.h, c.s, c.row, c.col, n, ids);
        for (int32_t i = 0; i < n; ++i) out[i] = ids[i];
        free(ids);
        break;
    }
    }
    if (rc) {
        tl_free_matrix(r);
        *layer_failed = true;
        return nullptr;
    }
    return r;
}

// The raising form of a real run reader with arguments (h, s, row, col, n).
void rd_run_raising(int32_t m, const char* name, rd_kind kind)
{
    if (tlx_enter(name)) return;
    TLX_CHECK(tlx_check_args(m, "rrrrr"));
    const rd_cell c = rd_cell_args(m);
    const int32_t n = tlx_int(tlx_arg(m, 4));
    TLX_CHECK(rd_run_check(c, n));
    bool layer_failed = false;
    tl_matrix* r = rd_run(kind, c, n, &layer_failed);
    TLX_CHECK(layer_failed ? TLX_KIT_FAILED : 0);
    if (r) tlx_return(m, r);
}

// The reporting form: (h, s, row, col, n, status); a 0 x 1 result on failure.
void rd_run_reporting(int32_t m, const char* name, rd_kind kind, int32_t nomem_status)
{
    if (tlx_enter(name)) return;
    tl_matrix* st = tlx_status_arg(m, "rrrrr");
    if (tlx_chk_real(st)) return tlx_report(m, nullptr, 0, rd_run_result(0));
    if (tlx_check_args(m, "rrrrr")) return tlx_report(m, st, 1, rd_run_result(0));
    const rd_cell c = rd_cell_args(m);
    const int32_t n = tlx_int(tlx_arg(m, 4));
    if (rd_run_check(c, n)) return tlx_report(m, st, 1, rd_run_result(0));
    bool layer_failed = false;
    tl_matrix* r = rd_run(kind, c, n, &layer_failed);
    if (!r) return tlx_report(m, st, layer_failed ? 8 : nomem_status, rd_run_result(0));
    tlx_report(m, st, 0, r);
}

// Text renderings of a run (h, s, row, col, n, width): 0, or a run-time
// code (3001, 3200), or -1 when the layer failed; texts in *out.
int32_t rd_text_run(int32_t m, std::vector<std::string>* out)
{
    const rd_cell c = rd_cell_args(m);
    const int32_t n = tlx_int(tlx_arg(m, 4)), width = tlx_int(tlx_arg(m, 5));
    if (c.row < 0 || c.col < 0) return 3001;
    if (n < 1 || width < 1) return 3200;
    const int32_t size = width >= 32767 ? 32768 : width + 1;
    return xls_read_text_col(c.h, c.s, c.row, c.col, n, size, out) ? -1 : 0;
}

tl_matrix* rd_str_column(const std::vector<std::string>& texts)
{
    tl_matrix* r = tlx_new_str(static_cast<int32_t>(texts.size()), 1);
    if (!r) return nullptr;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (tlx_put_str(r, static_cast<int64_t>(i), texts[i])) {
            tl_free_matrix(r);
            return nullptr;
        }
    }
    return r;
}

// Rows and column ranges of the heading built-ins: 0 or 3001.
int32_t rd_heading_check(int32_t row, int32_t first, int32_t last)
{
    return row < 0 || first < 0 || last < 0 || last < first ? 3001 : 0;
}

}  // namespace

void tlb__xlshreadstr(int32_t m)
{
    if (tlx_enter("_xlshreadstr()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const rd_cell c = rd_cell_args(m);
    TLX_CHECK(c.row < 0 || c.col < 0 ? 3001 : 0);
    // The whole text: other writers than the workbook programs put longer
    // texts than 32,767 characters into a cell.
    std::string text;
    xls_read_str(c.h, c.s, c.row, c.col, &text);
    tlx_return_str(m, text);
}

void tlb__xlshreadnum(int32_t m)
{
    if (tlx_enter("_xlshreadnum()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const rd_cell c = rd_cell_args(m);
    TLX_CHECK(c.row < 0 || c.col < 0 ? 3001 : 0);
    double x = MV_SYS;
    if (xls_read_num(c.h, c.s, c.row, c.col, &x)) x = MV_SYS;
    tlx_return_real(m, x);
}

void tlb__xlshreadnumcol(int32_t m) { rd_run_raising(m, "_xlshreadnumcol()", rd_kind::num); }
void tlb__xlshreadnumcolex(int32_t m) { rd_run_reporting(m, "_xlshreadnumcolex()", rd_kind::num, 1); }
void tlb__xlshreaddtcol(int32_t m) { rd_run_raising(m, "_xlshreaddtcol()", rd_kind::dtparts); }
void tlb__xlshreadcolovfmt(int32_t m) { rd_run_raising(m, "_xlshreadcolovfmt()", rd_kind::numfmt); }
void tlb__xlshreadcolasdate(int32_t m) { rd_run_raising(m, "_xlshreadcolasdate()", rd_kind::date); }
void tlb__xlshreadcolasdateex(int32_t m) { rd_run_reporting(m, "_xlshreadcolasdateex()", rd_kind::date, 8); }

void tlb__xlshreadnumcolforce(int32_t m)
{
    if (tlx_enter("_xlshreadnumcolforce()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrrrr"));
    const rd_cell c = rd_cell_args(m);
    const int32_t n = tlx_int(tlx_arg(m, 4));
    TLX_CHECK(rd_run_check(c, n));
    tl_matrix* r = rd_run_result(n);
    if (!r) return;
    if (xls_read_num_col_force(c.h, c.s, c.row, c.col, n, tlx_flag(tlx_arg(m, 5)), tlx_real(tlx_arg(m, 7)),
                               tlx_flag(tlx_arg(m, 6)), static_cast<double*>(r->data))) {
        tl_free_matrix(r);
        tl_errcode = TLX_KIT_FAILED;
        return;
    }
    tlx_return(m, r);
}

void tlb__xlshreadstringcolforce(int32_t m)
{
    if (tlx_enter("_xlshreadstringcolforce()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrr"));
    std::vector<std::string> texts;
    const int32_t rc = rd_text_run(m, &texts);
    TLX_CHECK(rc < 0 ? TLX_KIT_FAILED : rc);
    if (tl_matrix* r = rd_str_column(texts)) tlx_return(m, r);
}

void tlb__xlshreadstringcolforceex(int32_t m)
{
    if (tlx_enter("_xlshreadstringcolforceex()")) return;
    tl_matrix* st = tlx_status_arg(m, "rrrrrr");
    if (tlx_chk_real(st)) return tlx_report(m, nullptr, 0, tlx_new_str(0, 1));
    if (tlx_check_args(m, "rrrrrr")) return tlx_report(m, st, 1, tlx_new_str(0, 1));
    std::vector<std::string> texts;
    const int32_t rc = rd_text_run(m, &texts);
    if (rc) return tlx_report(m, st, rc < 0 ? 8 : 1, tlx_new_str(0, 1));
    tl_matrix* r = rd_str_column(texts);
    if (!r) return tlx_report(m, st, 8, tlx_new_str(0, 1));
    tlx_report(m, st, 0, r);
}

void tlb__xlshcelltype(int32_t m)
{
    if (tlx_enter("_xlshcelltype()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const rd_cell c = rd_cell_args(m);
    TLX_CHECK(c.row < 0 || c.col < 0 ? 3001 : 0);
    tlx_return_real(m, xls_cell_type(c.h, c.s, c.row, c.col));
}

void tlb__xlshisdate(int32_t m)
{
    if (tlx_enter("_xlshisdate()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const rd_cell c = rd_cell_args(m);
    TLX_CHECK(c.row < 0 || c.col < 0 ? 3001 : 0);
    tlx_return_real(m, xls_cell_is_date(c.h, c.s, c.row, c.col) ? 1 : 0);
}

// (h, s, first row, last row, col, numbers only, all text, format)
void tlb__xlshcoltype(int32_t m)
{
    if (tlx_enter("_xlshcoltype()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrrrs"));
    const int32_t h = tlx_int(tlx_arg(m, 0)), s = tlx_int(tlx_arg(m, 1));
    const int32_t first = tlx_int(tlx_arg(m, 2)), last = tlx_int(tlx_arg(m, 3)), col = tlx_int(tlx_arg(m, 4));
    TLX_CHECK(col < 0 || first < 0 || last < 0 || first > last ? 3001 : 0);
    char fmt[64] = "";
    const int32_t code =
        xls_col_type_range(h, s, first, last, col, tlx_flag(tlx_arg(m, 6)), tlx_flag(tlx_arg(m, 5)), fmt);
    tlx_set_str(tlx_arg(m, 7), fmt);
    const bool text = (code >= 1 && code <= 2045) || code == 32767;
    tlx_return_real(m, code < 0 ? -1 : text ? 1 : 0);
}


void tlb__xlshrowasvars(int32_t m)
{
    if (tlx_enter("_xlshrowasvars()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrr"));
    const rd_cell c = rd_cell_args(m);
    const int32_t last = tlx_int(tlx_arg(m, 4));
    TLX_CHECK(rd_heading_check(c.row, c.col, last));
    tlx_return_real(m, xls_row_names_ok(c.h, c.s, c.row, c.col, last) == 1 ? 1 : 0);
}

void tlb__xlshvarnamesforrow(int32_t m)
{
    if (tlx_enter("_xlshvarnamesforrow()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrr"));
    const rd_cell c = rd_cell_args(m);
    const int32_t last = tlx_int(tlx_arg(m, 4));
    TLX_CHECK(rd_heading_check(c.row, c.col, last));
    const int64_t n = int64_t(last) - c.col + 1;
    auto* slots = static_cast<char(*)[XLS_NAME_SLOT]>(calloc(static_cast<size_t>(n), XLS_NAME_SLOT));
    TLX_CHECK(slots ? 0 : 3900);
    xls_row_varnames_get(c.h, c.s, c.row, c.col, last, slots, static_cast<int32_t>(n));
    tl_matrix* r = tlx_new_str(static_cast<int32_t>(n), 1);
    for (int64_t i = 0; r && i < n; ++i) {
        slots[i][XLS_NAME_SLOT - 1] = '\0';
        if (tlx_put_str(r, i, slots[i])) {
            tl_free_matrix(r);
            r = nullptr;
        }
    }
    free(slots);
    if (r) tlx_return(m, r);
}
