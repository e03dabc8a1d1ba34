// The spreadsheet utility built-ins: dates from spreadsheet parts, column
// letters and cell labels, and file sizes.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/missing.h"
#include "data/dates.h"
#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_column.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"
#include "trelm/builtins/xl/tlb_xl_frame.h"

namespace {

// One row of spreadsheet parts as a value of the unit ('d', 'c', 'C');
// missing when the date does not exist or the time of day is out of range.
double ut_pack(char unit, const int32_t p[7])
{
    if (p[3] < 0 || p[3] >= 24 || p[4] < 0 || p[4] >= 60 || p[5] < 0 || p[5] > 60) return MV_SYS;
    // A seconds value of 60 passes the range test above but is accepted only for unit 'C':
    // 23:59:60 goes on to dt_pack there and is missing for 'd' and 'c'.
    if (p[5] == 60 && unit != 'C') return MV_SYS;
    return dt_pack(unit, p[0], p[1], p[2], p[3], p[4], p[5], p[6]);
}

}  // namespace

// Takes the unit, an n by 7 matrix of parts, a flag and three base numbers, and returns an n by 1
// column. A row with a bad time is missing in its own place and does not stop the others.
void tlb_orveldatepack(int32_t m)
{
    if (tlx_enter("orveldatepack()")) return;
    TLX_CHECK(tlx_check_args(m, "sRrR"));
    const tl_matrix* parts = tlx_arg(m, 1);
    const tl_matrix* base = tlx_arg(m, 3);
    TLX_CHECK(parts->u2 != 7 || parts->u1 < 1 ? 3200 : 0);
    const std::string unit_text = tlx_text(tlx_arg(m, 0));
    // Only the first character counts, and its case matters, since 'c' and 'C' are different
    // units. Empty text becomes '\0', which the next check turns into 3001.
    const char unit = unit_text.empty() ? '\0' : unit_text[0];
    TLX_CHECK(unit == 'd' || unit == 'c' || unit == 'C' ? 0 : 3001);
    TLX_CHECK(base->u2 != 3 ? 3200 : 0);

    int32_t by = 1899, bm = 12, bd = 31;
    if (tlx_int(tlx_arg(m, 2)) != 0) {
        const int32_t y = tlx_trunc(tlx_real_at(base, 0)), mo = tlx_trunc(tlx_real_at(base, 1)),
                      d = tlx_trunc(tlx_real_at(base, 2));
        char text[48];
        snprintf(text, sizeof text, "%i %i %i", d, mo, y);
        // A base that does not parse as a date is ignored and 31 December 1899 stays. The base
        // comes as year, month, day but is parsed as day, month, year: 1904, 1, 1 becomes "1 1
        // 1904".
        if (!mv_is_missing(dt_date_parse(text, "dmy", 0))) by = y, bm = mo, bd = d;
    }
    tl_matrix* r = tl_new_matrix(TL_REAL, parts->u1, 1);
    if (!r) return;
    auto* out = static_cast<double*>(r->data);
    for (int32_t i = 0; i < parts->u1; ++i) {
        int32_t p[7];
        for (int k = 0; k < 7; ++k) p[k] = tlx_trunc(tlx_real_at(parts, int64_t(i) * 7 + k));
        // Year, month and day all zero mean a time without a date: 0, 0, 0, 13, 30, 0, 0 becomes
        // 13:30 on the base date.
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[0] = by, p[1] = bm, p[2] = bd;
        out[i] = ut_pack(unit, p);
    }
    tlx_return(m, r);
}

void tlb_numtobase26(int32_t m)
{
    if (tlx_enter("numtobase26()")) return;
    TLX_CHECK(tlx_check_args(m, "R"));
    const tl_matrix* v = tlx_arg(m, 0);
    tl_matrix* r = tlx_new_str(v->u1, v->u2);
    if (!r) return;
    char buf[129];
    for (int64_t k = 0; k < int64_t(v->u1) * v->u2; ++k) {
        if (tlx_put_str(r, k, xls_col_letters(tlx_trunc(tlx_real_at(v, k)), buf, sizeof buf))) {
            // r has not been returned yet, so it must be freed here when an element cannot be
            // stored.
            tl_free_matrix(r);
            return;
        }
    }
    tlx_return(m, r);
}

void tlb__xlformcolrowlbl(int32_t m)
{
    if (tlx_enter("_xlformcolrowlbl()")) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    const int32_t col = tlx_int(tlx_arg(m, 0)), row = tlx_int(tlx_arg(m, 1));
    TLX_CHECK(col < 0 || row < 0 ? 3001 : 0);
    char buf[48];
    tlx_return_str(m, xls_cell_label(col, row, buf));
}

void tlb__xlgetcolrowfromlbl(int32_t m)
{
    if (tlx_enter("_xlgetcolrowfromlbl()")) return;
    TLX_CHECK(tlx_check_args(m, "s"));
    int32_t col = 0, row = 0;
    const bool ok = xls_parse_label(tlx_text(tlx_arg(m, 0)).c_str(), &col, &row) == 0;
    tl_matrix* r = tl_new_matrix(TL_REAL, 2, 1);
    if (!r) return;
    // A label that does not parse raises no error: both elements, column first and then row, come
    // back missing.
    static_cast<double*>(r->data)[0] = ok ? col : MV_SYS;
    static_cast<double*>(r->data)[1] = ok ? row : MV_SYS;
    tlx_return(m, r);
}

// Sizes are counted in 64 bits, so a file of 4 GiB or more is never taken
// for a small one.
void tlb_fsize(int32_t m)
{
    if (tlx_enter("fsize()")) return;
    TLX_CHECK(tlx_check_args(m, "s"));
    const int64_t size = xls_file_size(tlx_text(tlx_arg(m, 0)).c_str());
    TLX_CHECK(size < 0 ? static_cast<int32_t>(-size) : 0);
    tlx_return_real(m, static_cast<double>(size));
}

// Where fsize() raises an error, this form returns it as a negative value: -3254 for an argument
// that is not a string, -3204 for one that is not 1 by 1, and otherwise the negative code of
// xls_file_size.
void tlb__fsize(int32_t m)
{
    if (tlx_enter("_fsize()")) return;
    const tl_matrix* v = tlx_arg(m, 0);
    if (tlx_chk_str_any(v)) return tlx_return_real(m, -3254);
    if (v->u1 != 1 || v->u2 != 1) return tlx_return_real(m, -3204);
    tlx_return_real(m, static_cast<double>(xls_file_size(tlx_text(v).c_str())));
}
