// The spreadsheet built-ins of sheet structure: the name and used extent,
// clearing blocks, removing rows and columns, gridlines, merged blocks and
// the settings of columns and rows.
#include <cstdint>
#include <string>

#include "fileio/xl/xl_book.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"
#include "trelm/builtins/xl/tlb_xl_frame.h"

namespace {

using sh_extent = int32_t (*)(int32_t h, int32_t s);

// (book, sheet) -> an index, -1 when there is no sheet.
void sh_query(int32_t m, const char* name, sh_extent query)
{
    if (tlx_enter(name)) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    tlx_return_real(m, query(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1))));
}

using sh_remover = int32_t (*)(int32_t h, int32_t s, int32_t first, int32_t last);

// (book, sheet, first, last): 3001 for a negative index, 9901 when refused.
void sh_remove(int32_t m, const char* name, sh_remover remove)
{
    if (tlx_enter(name)) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const int32_t first = tlx_int(tlx_arg(m, 2)), last = tlx_int(tlx_arg(m, 3));
    TLX_CHECK(first < 0 || last < 0 ? 3001 : 0);
    TLX_CHECK(remove(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), first, last) ? TLX_KIT_FAILED : 0);
    tlx_return_void(m);
}

}  // namespace

void tlb__xlshname(int32_t m)
{
    if (tlx_enter("_xlshname()")) return;
    TLX_CHECK(tlx_check_args(m, "rr"));
    std::string buf(32768, '\0');
    const char* name = xls_sheet_name(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), buf.data());
    TLX_CHECK(name ? 0 : TLX_KIT_FAILED);
    tlx_return_str(m, name);
}

void tlb__xlshfirstrow(int32_t m) { sh_query(m, "_xlshfirstrow()", xls_sheet_first_row); }
void tlb__xlshlastrow(int32_t m) { sh_query(m, "_xlshlastrow()", xls_sheet_last_row); }
void tlb__xlshfirstcol(int32_t m) { sh_query(m, "_xlshfirstcol()", xls_sheet_first_col); }
void tlb__xlshlastcol(int32_t m) { sh_query(m, "_xlshlastcol()", xls_sheet_last_col); }
void tlb__xlshdisplaygridlines(int32_t m) { sh_query(m, "_xlshdisplaygridlines()", xls_gridlines_get); }

// (book, sheet, first row, last row, first col, last col)
void tlb__xlshclear(int32_t m)
{
    if (tlx_enter("_xlshclear()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrr"));
    const int32_t r0 = tlx_int(tlx_arg(m, 2)), r1 = tlx_int(tlx_arg(m, 3));
    const int32_t c0 = tlx_int(tlx_arg(m, 4)), c1 = tlx_int(tlx_arg(m, 5));
    TLX_CHECK(r0 < 0 || c0 < 0 || r1 < 0 || c1 < 0 ? 3001 : 0);
    TLX_CHECK(xls_clear(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), r0, r1, c0, c1) ? TLX_KIT_FAILED : 0);
    tlx_return_void(m);
}

void tlb__xlshremoverow(int32_t m) { sh_remove(m, "_xlshremoverow()", xls_remove_rows); }
void tlb__xlshremovecol(int32_t m) { sh_remove(m, "_xlshremovecol()", xls_remove_cols); }

// (book, sheet, flag, status)
void tlb__xlshsetdisplaygridlines(int32_t m)
{
    if (tlx_enter("_xlshsetdisplaygridlines()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const int32_t rc = xls_gridlines_set(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)) != 0);
    tlx_report_void(m, tlx_arg(m, 3), rc ? 7 : 0);
}

// (book, sheet, row, col): 4 x 2 pairs, or a 0 x 1 vector without an error.
void tlb__xlshgetmerge(int32_t m)
{
    if (tlx_enter("_xlshgetmerge()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    std::string pairs[4][2];
    tl_matrix* r = nullptr;
    if (!xls_merge_get(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)), tlx_int(tlx_arg(m, 3)),
                       pairs)) {
        r = tlx_new_str(4, 2);
        for (int k = 0; r && k < 8; ++k) {
            if (tlx_put_str(r, k, pairs[k / 2][k % 2])) {
                tl_free_matrix(r);
                r = nullptr;
            }
        }
    }
    tl_errcode = 0;
    if (!r) return tlx_return_empty_str(m);
    tlx_return(m, r);
}

// (book, sheet, first row, last row, first col, last col, status)
void tlb__xlshsetmerge(int32_t m)
{
    if (tlx_enter("_xlshsetmerge()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrrr"));
    const int32_t rc = xls_merge_set(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)),
                                     tlx_int(tlx_arg(m, 3)), tlx_int(tlx_arg(m, 4)), tlx_int(tlx_arg(m, 5)));
    tlx_report_void(m, tlx_arg(m, 6), rc ? 7 : 0);
}

// (book, sheet, row, col, status)
void tlb__xlshdeletemerge(int32_t m)
{
    if (tlx_enter("_xlshdeletemerge()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrr"));
    const int32_t rc = xls_merge_delete(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)),
                                        tlx_int(tlx_arg(m, 3)));
    tlx_report_void(m, tlx_arg(m, 4), rc ? 7 : 0);
}

// (book, sheet, format, first col, last col, width, hidden, status)
void tlb__xlshsetcol(int32_t m)
{
    if (tlx_enter("_xlshsetcol()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrrrr"));
    const int32_t rc = xls_col_set(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)),
                                   tlx_int(tlx_arg(m, 3)), tlx_int(tlx_arg(m, 4)), tlx_int(tlx_arg(m, 6)),
                                   tlx_real(tlx_arg(m, 5)));
    tlx_report_void(m, tlx_arg(m, 7), rc ? 10 : 0);
}

// (book, sheet, format, row, height, hidden, status)
void tlb__xlshsetrow(int32_t m)
{
    if (tlx_enter("_xlshsetrow()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrrr"));
    const int32_t rc = xls_row_set(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)),
                                   tlx_int(tlx_arg(m, 3)), tlx_int(tlx_arg(m, 5)), tlx_real(tlx_arg(m, 4)));
    tlx_report_void(m, tlx_arg(m, 6), rc ? 10 : 0);
}

// (book, sheet, col or row, status): -1 with status 10 when there is no sheet.
void tlb__xlshcolwidth(int32_t m)
{
    if (tlx_enter("_xlshcolwidth()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const int32_t h = tlx_int(tlx_arg(m, 0)), s = tlx_int(tlx_arg(m, 1));
    if (!xls_sheet_get(h, s)) return tlx_report_real(m, tlx_arg(m, 3), 10, -1);
    tlx_report_real(m, tlx_arg(m, 3), 0, xls_col_width(h, s, tlx_int(tlx_arg(m, 2))));
}

void tlb__xlshrowheight(int32_t m)
{
    if (tlx_enter("_xlshrowheight()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const int32_t h = tlx_int(tlx_arg(m, 0)), s = tlx_int(tlx_arg(m, 1));
    if (!xls_sheet_get(h, s)) return tlx_report_real(m, tlx_arg(m, 3), 10, -1);
    tlx_report_real(m, tlx_arg(m, 3), 0, xls_row_height(h, s, tlx_int(tlx_arg(m, 2))));
}
