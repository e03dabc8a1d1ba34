// The spreadsheet built-ins of cell formats and fonts: one setter a
// property, the getters of a cell's format and font, the report of a
// cell's style, and the translations between number formats and display
// formats.
#include <cstdint>
#include <string>

#include "fileio/xl/xl_book.h"
#include "fileio/xl/xl_cell.h"
#include "fileio/xl/xl_style.h"
#include "trelm/builtins/xl/tlb_xl_builtins.h"
#include "trelm/builtins/xl/tlb_xl_frame.h"

namespace {

using fm_setter = int32_t (*)(int32_t h, int32_t pos, int32_t value);

// A setter (book, format or font, value, status): status 10 when the layer
// refuses (no book, no such format or font) or the value is negative where
// it must not be, else 0.
void fm_set(int32_t m, const char* name, fm_setter set, bool nonnegative = false)
{
    if (tlx_enter(name)) return;
    // The four arguments are in the order given above. The second is a position in the book's
    // formats or in its fonts, depending on which setter was passed.
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    const int32_t value = tlx_int(tlx_arg(m, 2));
    // rc starts as a refusal, so a negative value under nonnegative ends as status 10 without a
    // call to the layer. With the flag, -5 gives 10 and 0 is passed on; without it, -5 goes to the
    // setter, which decides.
    int32_t rc = 1;
    if (!nonnegative || value >= 0) rc = set(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), value);
    tlx_report_void(m, tlx_arg(m, 3), rc ? 10 : 0);
}

using fm_side_setter = int32_t (*)(int32_t h, int32_t pos, int32_t side, int32_t value);

// (book, format, side, value, status)
void fm_set_side(int32_t m, const char* name, fm_side_setter set)
{
    if (tlx_enter(name)) return;
    TLX_CHECK(tlx_check_args(m, "rrrrr"));
    // No sign test is made here: side and value go to the layer as they are, and any nonzero
    // answer becomes status 10.
    const int32_t rc =
        set(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)), tlx_int(tlx_arg(m, 3)));
    tlx_report_void(m, tlx_arg(m, 4), rc ? 10 : 0);
}

// Gives xls_font_set_size the exact type fm_setter. A function pointer must match its signature,
// whereas the arguments of a call are converted, so the size can go through fm_set like the other
// properties.
int32_t fm_font_size(int32_t h, int32_t f, int32_t v) { return xls_font_set_size(h, f, v); }

// A cell getter (book, sheet, row, col) of a position.
using fm_cell_query = int32_t (*)(int32_t h, int32_t s, int32_t row, int32_t col);
// The query's answer is returned unchanged. There is no status argument, so a refusal by the layer
// can show only in that number.
void fm_cell_pos(int32_t m, const char* name, fm_cell_query query)
{
    if (tlx_enter(name)) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    tlx_return_real(m, query(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)),
                             tlx_int(tlx_arg(m, 3))));
}

}  // namespace

// The setters below hold no logic of their own: each gives its name for tlx_enter and the layer
// function to call. A new property needs one such line and a row in TLX_BUILTIN_LIST, whose
// argument count must fit the helper: 4 for fm_set, 5 for fm_set_side.
void tlb__xlfmtsetnumfmt(int32_t m) { fm_set(m, "_xlfmtsetnumfmt()", xls_fmt_set_numfmt); }
void tlb__xlfmtsethalignfmt(int32_t m) { fm_set(m, "_xlfmtsethalignfmt()", xls_fmt_set_halign); }
void tlb__xlfmtsetvalignfmt(int32_t m) { fm_set(m, "_xlfmtsetvalignfmt()", xls_fmt_set_valign); }
void tlb__xlfmtsettxtwrapfmt(int32_t m) { fm_set(m, "_xlfmtsettxtwrapfmt()", xls_fmt_set_wrap); }
// Rotation and indent are the two properties that pass true, so a negative value is status 10
// before the layer sees it.
void tlb__xlfmtsettxtrotatefmt(int32_t m) { fm_set(m, "_xlfmtsettxtrotatefmt()", xls_fmt_set_rotation, true); }
void tlb__xlfmtsettxtindentfmt(int32_t m) { fm_set(m, "_xlfmtsettxtindentfmt()", xls_fmt_set_indent, true); }
void tlb__xlfmtsetshrinktofitfmt(int32_t m) { fm_set(m, "_xlfmtsetshrinktofitfmt()", xls_fmt_set_shrink); }
// Border style and border colour are set for one side at a time, hence the helper with the extra
// argument.
void tlb__xlfmtsetborderfmt(int32_t m) { fm_set_side(m, "_xlfmtsetborderfmt()", xls_fmt_set_border); }
void tlb__xlfmtsetbordercolorfmt(int32_t m)
{
    fm_set_side(m, "_xlfmtsetbordercolorfmt()", xls_fmt_set_border_color);
}
void tlb__xlfmtsetborderdiagonalstylefmt(int32_t m)
{
    fm_set(m, "_xlfmtsetborderdiagonalstylefmt()", xls_fmt_set_diag_style);
}
void tlb__xlfmtsetborderdiagonalfmt(int32_t m) { fm_set(m, "_xlfmtsetborderdiagonalfmt()", xls_fmt_set_diag); }
void tlb__xlfmtsetborderdiagonalcolorfmt(int32_t m)
{
    fm_set(m, "_xlfmtsetborderdiagonalcolorfmt()", xls_fmt_set_diag_color);
}
void tlb__xlfmtsetfillpatternfmt(int32_t m) { fm_set(m, "_xlfmtsetfillpatternfmt()", xls_fmt_set_fill); }
void tlb__xlfmtsetpatternbgcolorfmt(int32_t m)
{
    fm_set(m, "_xlfmtsetpatternbgcolorfmt()", xls_fmt_set_pattern_bg);
}
void tlb__xlfmtsetpatternfgcolorfmt(int32_t m)
{
    fm_set(m, "_xlfmtsetpatternfgcolorfmt()", xls_fmt_set_pattern_fg);
}
void tlb__xlfmtsetlockedfmt(int32_t m) { fm_set(m, "_xlfmtsetlockedfmt()", xls_fmt_set_locked); }
void tlb__xlfmtsethiddenfmt(int32_t m) { fm_set(m, "_xlfmtsethiddenfmt()", xls_fmt_set_hidden); }
void tlb__xlfmtsetfontfmt(int32_t m) { fm_set(m, "_xlfmtsetfontfmt()", xls_fmt_set_font); }
// From here to the underline setter the second argument is the position of a font, not of a
// format.
void tlb__xlfmtsetfontsizefmt(int32_t m) { fm_set(m, "_xlfmtsetfontsizefmt()", fm_font_size); }
void tlb__xlfmtsetfontcolorfmt(int32_t m) { fm_set(m, "_xlfmtsetfontcolorfmt()", xls_font_set_color); }
void tlb__xlfmtsetfontitalicfmt(int32_t m) { fm_set(m, "_xlfmtsetfontitalicfmt()", xls_font_set_italic); }
void tlb__xlfmtsetfontstrikeoutfmt(int32_t m)
{
    fm_set(m, "_xlfmtsetfontstrikeoutfmt()", xls_font_set_strikeout);
}
void tlb__xlfmtsetfontboldfmt(int32_t m) { fm_set(m, "_xlfmtsetfontboldfmt()", xls_font_set_bold); }
void tlb__xlfmtsetfontscriptfmt(int32_t m) { fm_set(m, "_xlfmtsetfontscriptfmt()", xls_font_set_script); }
void tlb__xlfmtsetfontunderlinefmt(int32_t m)
{
    fm_set(m, "_xlfmtsetfontunderlinefmt()", xls_font_set_underline);
}

// (book, font, name, status): the name goes to the layer without a length check.
void tlb__xlfmtsetfontnamefmt(int32_t m)
{
    if (tlx_enter("_xlfmtsetfontnamefmt()")) return;
    // The value is text here, so fm_set, which reads it as a number, cannot serve; the status rule
    // is the same.
    TLX_CHECK(tlx_check_args(m, "rrsr"));
    const std::string name = tlx_text(tlx_arg(m, 2));
    const int32_t rc = xls_font_set_name(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), name.c_str());
    tlx_report_void(m, tlx_arg(m, 3), rc ? 10 : 0);
}

void tlb__xlfmtgetnumfmt(int32_t m)
{
    if (tlx_enter("_xlfmtgetnumfmt()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    tlx_return_real(m, xls_fmt_current_numfmt(tlx_int(tlx_arg(m, 0))));
}

void tlb__xlshgetcellfmt(int32_t m) { fm_cell_pos(m, "_xlshgetcellfmt()", xls_cell_format_pos); }
void tlb__xlshgetcellfont(int32_t m) { fm_cell_pos(m, "_xlshgetcellfont()", xls_cell_font_pos); }

// The 32 (name, value) rows of a cell's style; a 0 x 1 string vector when
// the book, sheet, format or font cannot be had.
void tlb__xlshcellfmt(int32_t m)
{
    if (tlx_enter("_xlshcellfmt()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrr"));
    std::string rows[32][2];
    // The strings are collected before the matrix is made, so a refusal by the layer leaves
    // nothing to free.
    if (xls_cell_format_info(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), tlx_int(tlx_arg(m, 2)),
                             tlx_int(tlx_arg(m, 3)), rows))
        return tlx_return_empty_str(m);
    tl_matrix* r = tlx_new_str(32, 2);
    // Running out of memory is answered like a cell without a style. tl_errcode must be cleared,
    // or the empty vector would be returned with an error still pending.
    if (!r) {
        tl_errcode = 0;
        return tlx_return_empty_str(m);
    }
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 2; ++j) {
            // Elements are numbered row by row: the name of row 3 is element 6 and its value 7,
            // and the last value is 31 * 2 + 1 = 63.
            if (tlx_put_str(r, i * 2 + j, rows[i][j])) {
                // The partly filled matrix is freed first, since the empty vector is returned in
                // its place.
                tl_free_matrix(r);
                tl_errcode = 0;
                return tlx_return_empty_str(m);
            }
        }
    }
    tlx_return(m, r);
}

// (book, sheet, row, col, format, status)
void tlb__xlshsetcellfmt(int32_t m)
{
    if (tlx_enter("_xlshsetcellfmt()")) return;
    TLX_CHECK(tlx_check_args(m, "rrrrrr"));
    const int32_t row = tlx_int(tlx_arg(m, 2)), col = tlx_int(tlx_arg(m, 3));
    // A negative row or column is an error that stops the call, and the status is not written.
    // Other refusals, such as those for the book, sheet or format, come from the layer and give
    // status 10.
    TLX_CHECK(row < 0 || col < 0 ? 3001 : 0);
    const int32_t rc =
        xls_cell_set_format(tlx_int(tlx_arg(m, 0)), tlx_int(tlx_arg(m, 1)), row, col, tlx_int(tlx_arg(m, 4)));
    tlx_report_void(m, tlx_arg(m, 5), rc ? 10 : 0);
}

void tlb__xlgetovformat(int32_t m)
{
    if (tlx_enter("_xlgetovformat()")) return;
    TLX_CHECK(tlx_check_args(m, "r"));
    // The buffer starts as an empty text, so a number for which the layer writes nothing returns
    // "".
    char buf[64] = "";
    xls_numfmt_to_display(nullptr, tlx_int(tlx_arg(m, 0)), buf);
    tlx_return_str(m, buf);
}

void tlb__xlgetxlformat(int32_t m)
{
    if (tlx_enter("_xlgetxlformat()")) return;
    TLX_CHECK(tlx_check_args(m, "s"));
    // The opposite direction to _xlgetovformat: a display format goes in as text, and the layer's
    // number is returned unchanged.
    tlx_return_real(m, xls_display_to_numfmt(tlx_text(tlx_arg(m, 0)).c_str()));
}
