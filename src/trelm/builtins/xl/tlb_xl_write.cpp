// The spreadsheet built-ins that write cells: texts and numbers into one
// cell, columns of texts, numbers or dates, matrices, formulas and
// pictures. The writes go in element order and the first that fails stops
// the built-in; what was written before it stays.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/missing.h"
#include "core/strutil.h"
#include "data/bcal.h"
#include "data/dates.h"
#include "data/datefmt.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"
#include "trelm/builtins/tlb_frame.h"
#include "trelm/builtins/xl/tlb_xl_frame.h"

namespace {

// The value's shape as a column writer needs it: 0, 3203 (not one column)
// or 3001 (row or column negative, no rows).
int32_t wr_col_check(int32_t row, int32_t col, const tl_matrix* v)
{
    if (v->u2 != 1) return 3203;
    return row < 0 || col < 0 || v->u1 < 1 ? 3001 : 0;
}

int32_t wr_mat_check(int32_t row, int32_t col, const tl_matrix* v)
{
    return row < 0 || col < 0 || v->u1 < 1 || v->u2 < 1 ? 3001 : 0;
}

// Writes the string elements of v from (row, col), row by row: 0, or 5 when
// there is no sheet, 9 when a cell could not be written.
int32_t wr_strings(int32_t h, int32_t s, int32_t row, int32_t col, const tl_matrix* v)
{
    xlk_sheet* sheet = xls_sheet_get(h, s);
    if (!sheet) return 5;
    for (int32_t i = 0; i < v->u1; ++i)
        for (int32_t j = 0; j < v->u2; ++j)
            if (xls_sheet_write_str(sheet, row + i, col + j, tlx_cell_text_at(v, int64_t(i) * v->u2 + j)))
                return 9;
    return 0;
}

// How missing values are written: the mode, text and value arguments.
struct wr_missing {
    int32_t mode;
    std::string text;
    double value;
};

// Writes the real elements of v from (row, col): 0, or 1 on the first
// failed write. blank_fmt is the number format of blank cells (mode 0).
int32_t wr_numbers(int32_t h, int32_t s, int32_t row, int32_t col, const tl_matrix* v, int32_t numfmt,
                   int32_t blank_fmt, const wr_missing& mv)
{
    for (int32_t i = 0; i < v->u1; ++i) {
        for (int32_t j = 0; j < v->u2; ++j) {
            const double x = tlx_real_at(v, int64_t(i) * v->u2 + j);
            const int32_t r = row + i, c = col + j;
            int32_t rc;
            if (!mv_is_missing(x))
                rc = xls_write_num(h, s, r, c, numfmt, x);
            else if (mv.mode == 0)
                rc = xls_write_blank(h, s, r, c, blank_fmt);
            else if (mv.mode == 1)
                rc = xls_write_str(h, s, r, c, mv.text);
            else
                rc = xls_write_num(h, s, r, c, 0, mv.value);
            if (rc) return 1;
        }
    }
    return 0;
}

// A value of a date format's unit as a day of that unit: weeks, months,
// quarters, half-years and years become the first day of their period,
// business dates calendar days; days and clock values stay.
double wr_period_to_day(const char* format, double x)
{
    dt_fmt_spec parsed;
    if (dt_fmt_parse(&parsed, format)) return x;
    switch (parsed.kind) {
    case 'w': return dt_dofw(x);
    case 'm': return dt_dofm(x);
    case 'q': return dt_dofq(x);
    case 'h': return dt_dofh(x);
    case 'y': return dt_mdy(1, 1, x);
    case 'b': return parsed.calendar ? bcal_dofb(parsed.calendar, x) : MV_SYS;
    default: return x;
    }
}

std::string wr_render(const std::string& format, double x)
{
    std::string buf(5300, '\0');
    dt_fmt_value(buf.data(), format.c_str(), x);
    return str_trim(buf.data());
}

// Arguments of a date column writer after (h, s, row, col, values).
struct wr_date_args {
    int32_t numfmt;
    bool as_text;
    std::string format;
    wr_missing mv;
};

// Writes a date column: 0, or 1 on the first failed write. days_for_none:
// number format -1 means days (the reporting form) rather than milliseconds.
int32_t wr_dates(int32_t h, int32_t s, int32_t row, int32_t col, const tl_matrix* v, const wr_date_args& a,
                 bool days_for_none)
{
    const bool days = a.numfmt == 14 || (days_for_none && a.numfmt == -1);
    const int32_t unit = days ? 14 : 0;
    const int32_t is1904 = xls_book_is1904(h) == 1 ? 1 : 0;
    const double missing_serial = xls_date_to_serial(unit, is1904, a.mv.value);
    const std::string missing_text = wr_render(a.format, a.mv.value);
    for (int32_t i = 0; i < v->u1; ++i) {
        const double x = tlx_real_at(v, i);
        const int32_t r = row + i;
        int32_t rc;
        if (!mv_is_missing(x)) {
            if (a.as_text) {
                rc = xls_write_str(h, s, r, col, wr_render(a.format, x).c_str());
            } else {
                const double day = a.format.empty() ? x : wr_period_to_day(a.format.c_str(), x);
                rc = xls_write_num(h, s, r, col, a.numfmt, xls_date_to_serial(unit, is1904, day));
            }
        } else if (a.mv.mode == 1) {
            rc = xls_write_str(h, s, r, col, a.mv.text);
        } else if (a.mv.mode == 0) {
            rc = xls_write_blank(h, s, r, col, a.numfmt);
        } else if (a.as_text) {
            rc = xls_write_str(h, s, r, col, missing_text.c_str());
        } else {
            rc = xls_write_num(h, s, r, col, a.numfmt, missing_serial);
        }
        if (rc) return 1;
    }
    return 0;
}

wr_date_args wr_date_args_of(int32_t m)
{
    return {tlx_int(tlx_arg(m, 5)),
            tlx_int(tlx_arg(m, 6)) != 0,
            tlx_text(tlx_arg(m, 7)),
            {tlx_int(tlx_arg(m, 8)), tlx_cell_text_at(tlx_arg(m, 9), 0), tlx_real(tlx_arg(m, 10))}};
}

wr_missing wr_missing_of(int32_t m)
{
    return {tlx_int(tlx_arg(m, 6)), tlx_cell_text_at(tlx_arg(m, 7), 0), tlx_real(tlx_arg(m, 8))};
}

// The start of a write reporting form whose other arguments kinds checks:
// a status that is not a real scalar (or a pending error) pops the
// arguments, pushes nothing of use and raises 9901. Returns the status, or
// null when the built-in is over.
tl_matrix* wr_status(int32_t m, const char* kinds, const char* name)
{
    const bool pending = tlx_enter(name);
    tl_matrix* st = tlx_status_arg(m, kinds);
    if (pending || tlx_chk_real(st)) {
        tlx_return_void(m);
        tl_regs.bi_name = name;
        tl_errcode = TLX_KIT_FAILED;
        return nullptr;
    }
    return st;
}

}  // namespace

void tlb__xlshwritestr(int32_t m)
{
    if (tlx_enter("_xlshwritestr()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrs"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(row < 0 || col < 0 ? 3001 : 0);
    TLX_CHECK(xls_write_str(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_cell_text_at(tlx_arg(m, 4), 0))
                  ? TLX_KIT_FAILED
                  : 0);
    tlx_return_void(m);
}

void tlb__xlshwritestrcol(int32_t m)
{
    if (tlx_enter("_xlshwritestrcol()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrS"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(wr_col_check(row, col, tlx_arg(m, 4)));
    TLX_CHECK(wr_strings(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4)) ? TLX_KIT_FAILED
                                                                                                 : 0);
    tlx_return_void(m);
}

void tlb__xlshwritestrcolex(int32_t m)
{
    tl_matrix* st = wr_status(m, "rrrrS", "_xlshwritestrcolex()");
    if (!st) return;
    if (tlx_check_args(m, "rrrrS")) return tlx_report_void(m, st, 1);
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    if (wr_col_check(row, col, tlx_arg(m, 4))) return tlx_report_void(m, st, 1);
    tlx_report_void(m, st, wr_strings(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4)));
}

void tlb__xlshwritestrmat(int32_t m)
{
    if (tlx_enter("_xlshwritestrmat()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrS"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(wr_mat_check(row, col, tlx_arg(m, 4)));
    TLX_CHECK(wr_strings(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4)) ? TLX_KIT_FAILED
                                                                                                 : 0);
    tlx_return_void(m);
}

// (h, s, row, col, value [, number format]); without the sixth argument the
// cell gets no format.
void tlb__xlshwritenum(int32_t m)
{
    if (tlx_enter("_xlshwritenum()")) return;
    TLX_CHECK(tlx_check_args(m, tl_arg_given(m, 6) ? "rrrrrr" : "rrrrr"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(row < 0 || col < 0 ? 3001 : 0);
    const int32_t numfmt = tl_arg_given(m, 6) ? tlx_int(tlx_arg(m, 5)) : -1;
    TLX_CHECK(xls_write_num(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, numfmt, tlx_real(tlx_arg(m, 4)))
                  ? TLX_KIT_FAILED
                  : 0);
    tlx_return_void(m);
}

// (h, s, row, col, values, number format, missing mode, missing text, missing value)
void tlb__xlshwritenumcol(int32_t m)
{
    if (tlx_enter("_xlshwritenumcol()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrRrrsr"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(wr_col_check(row, col, tlx_arg(m, 4)));
    const int32_t numfmt = tlx_int(tlx_arg(m, 5));
    TLX_CHECK(wr_numbers(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4), numfmt, numfmt,
                         wr_missing_of(m))
                  ? TLX_KIT_FAILED
                  : 0);
    tlx_return_void(m);
}

void tlb__xlshwritenumcolex(int32_t m)
{
    tl_matrix* st = wr_status(m, "rrrrRrrsr", "_xlshwritenumcolex()");
    if (!st) return;
    if (tlx_check_args(m, "rrrrRrrsr")) return tlx_report_void(m, st, 1);
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    if (wr_col_check(row, col, tlx_arg(m, 4))) return tlx_report_void(m, st, 1);
    const int32_t numfmt = tlx_int(tlx_arg(m, 5));
    const int32_t rc = wr_numbers(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4), numfmt,
                                  numfmt, wr_missing_of(m));
    tlx_report_void(m, st, rc ? 9 : 0);
}

// As the column writer, but blanks always get the general format.
void tlb__xlshwritenummat(int32_t m)
{
    if (tlx_enter("_xlshwritenummat()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrRrrsr"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(wr_mat_check(row, col, tlx_arg(m, 4)));
    TLX_CHECK(wr_numbers(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4),
                         tlx_int(tlx_arg(m, 5)), 0, wr_missing_of(m))
                  ? TLX_KIT_FAILED
                  : 0);
    tlx_return_void(m);
}

// (h, s, row, col, values, number format, as text, date format, missing
// mode, missing text, missing value)
void tlb__xlshwritedatecol(int32_t m)
{
    if (tlx_enter("_xlshwritedatecol()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrRrrsrsr"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(wr_col_check(row, col, tlx_arg(m, 4)));
    TLX_CHECK(wr_dates(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4), wr_date_args_of(m),
                       false)
                  ? TLX_KIT_FAILED
                  : 0);
    tlx_return_void(m);
}

void tlb__xlshwritedatecolex(int32_t m)
{
    tl_matrix* st = wr_status(m, "rrrrRrrsrsr", "_xlshwritedatecolex()");
    if (!st) return;
    if (tlx_check_args(m, "rrrrRrrsrsr")) return tlx_report_void(m, st, 1);
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    if (wr_col_check(row, col, tlx_arg(m, 4))) return tlx_report_void(m, st, 1);
    const int32_t rc =
        wr_dates(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_arg(m, 4), wr_date_args_of(m), true);
    tlx_report_void(m, st, rc ? 9 : 0);
}

// (h, s, format position, row, col, formula, status); the indexes go to the
// layer unchecked.
void tlb__xlshwriteformula(int32_t m)
{
    if (tlx_enter("_xlshwriteformula()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrsr"));
    const std::string formula = tlx_text(tlx_arg(m, 5));
    const int32_t rc = xls_write_formula(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)),
                                         tlx_int(tlx_arg(m, 3)), tlx_int(tlx_arg(m, 4)), formula.c_str());
    tlx_report_void(m, tlx_arg(m, 6), rc ? 10 : 0);
}

// (h, s, row, col, picture, scale, status)
void tlb__xlshsetpicture(int32_t m)
{
    if (tlx_enter("_xlshsetpicture()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrrr"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(row < 0 || col < 0 ? 3001 : 0);
    const int32_t rc = xls_picture_place(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col,
                                         tlx_int(tlx_arg(m, 4)), tlx_real(tlx_arg(m, 5)));
    tlx_report_void(m, tlx_arg(m, 6), rc ? 9 : 0);
}
