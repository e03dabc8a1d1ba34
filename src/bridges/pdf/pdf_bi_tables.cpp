// The _pdf_ built-ins of tables and their cells: each checks its
// arguments, makes one builder call and gives 0 (or the new handle) or its
// own failure code.
#include <cstdlib>

#include "bridges/pdf/pdf_bi_args.h"
#include "bridges/pdf/pdf_builtins.h"
#include "bridges/pdf/pdf_bi_fill.h"
#include "bridges/pdf/pdf_table.h"
#include "trelm/builtins/tlb_frame.h"

// Expects a negative rc: zero or a positive value would fall to the default and come out as the
// caller's failure code. The three fixed codes are the same for every caller, while other keeps
// the built-in apart. From pdf_table_new, a return of -3 gives -6074, but a return of -1 gives
// that built-in's own -6016.
int32_t pdf_bi_table_code(int32_t rc, int32_t other)
{
    // These three codes lie just past -6072, the code of the last row of the built-ins, so they
    // cannot be mistaken for a built-in's own failure.
    switch (rc) {
    case -2: return -6073;  // rows outside 1 to 65535
    case -3: return -6074;  // columns outside 1 to 50
    case -4: return -6075;  // the store could not make the table
    default: return other;
    }
}

// Tables.
void tlb__pdf_table_new(int32_t m)
{
    // The string has one letter for each argument, and the readers count from 0, so the letters
    // and the a.i, a.d and a.s calls below must be changed together.
    pdf_bi_args a(m, "_pdf_table_new()", "II");
    if (!a.ok()) return;
    const int32_t h = pdf_table_new(a.i(0), a.i(1));
    // Zero is a valid handle, so only a negative h is turned into a failure code.
    a.finish(h >= 0 ? h : pdf_bi_table_code(h, -6016));
}
void tlb__pdf_add_table(int32_t m)
{
    pdf_bi_args a(m, "_pdf_add_table()", "II");
    if (a.ok()) a.finish_rc(pdf_add_table(a.i(0), a.i(1)), -6017);
}
void tlb__pdf_table_set_totalwidth(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_totalwidth()", "ID");
    if (a.ok()) a.finish_rc(pdf_table_set_totalwidth(a.i(0), a.d(1)), -6018);
}
void tlb__pdf_table_set_widthpercent(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_widthpercent()", "ID");
    if (a.ok()) a.finish_rc(pdf_table_set_widthpercent(a.i(0), a.d(1)), -6019);
}
// Copies the vector into a work array before the builder sees it. The argument string covers only
// the table handle, so the widths are fetched and tested by hand. An argument that fails a test
// leaves without a.finish, whereas running out of memory does finish, with -3900.
void tlb__pdf_table_set_columnwidths(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_columnwidths()", "I");
    if (!a.ok()) return;
    // The number here counts from 1, unlike a.i(0), so 2 is the argument straight after the
    // handle.
    void* p = tl_arg_any(m, 2);
    // The widths must be an array: the view test comes first.
    if (!tl_is_function(p) && !tl_test_array(static_cast<tl_matrix*>(p))) return;
    // The order matters: p is used as a matrix, and its fields are read, only after this test has
    // passed.
    if (!tl_test_matrix(p)) return;
    auto* v = static_cast<tl_matrix*>(p);
    if (!tl_test_real(v) || !tl_test_rowvector(v)) return;
    const int32_t k = v->u2;
    // The size is worked out in 64 bits, so a long vector cannot overflow it. The extra 8 bytes
    // keep the request above zero: 3 widths ask for 32 bytes, none for 8.
    auto* widths = static_cast<double*>(tl_alloc_work(int64_t{k} * 8 + 8));
    if (!widths) {
        // tl_alloc_work has shown its message; the program goes on.
        tl_errcode = 0;
        // -3900 stands for lack of memory, so it stays distinct from -6020, the builder's refusal
        // of the widths.
        a.finish(-3900);
        return;
    }
    const auto* elems = static_cast<const double*>(v->data);
    for (int32_t c = 0; c < k; ++c) widths[c] = elems[c];
    const int rc = pdf_table_set_columnwidths(a.i(0), k, widths);
    // The result is held in rc so that the copy is freed on success and failure alike, before the
    // result is given.
    std::free(widths);
    a.finish_rc(rc, -6020);
}
void tlb__pdf_table_set_indentation(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_indentation()", "ID");
    if (a.ok()) a.finish_rc(pdf_table_set_indentation(a.i(0), a.d(1)), -6021);
}
void tlb__pdf_table_set_halignment(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_halignment()", "IS");
    if (a.ok()) a.finish_rc(pdf_table_set_halignment(a.i(0), a.s(1)), -6022);
}
// The W argument is read with a.d, just like the D of the width setters; the letter matters to the
// argument check, not to the reader.
void tlb__pdf_table_set_borderwidth(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_borderwidth()", "IW");
    if (a.ok()) a.finish_rc(pdf_table_set_borderwidth(a.i(0), a.d(1)), -6023);
}
void tlb__pdf_table_set_bordercolor(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_bordercolor()", "IIII");
    if (a.ok()) a.finish_rc(pdf_table_set_bordercolor(a.i(0), a.i(1), a.i(2), a.i(3)), -6024);
}
void tlb__pdf_table_set_topspacing(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_topspacing()", "IW");
    if (a.ok()) a.finish_rc(pdf_table_set_topspacing(a.i(0), a.d(1)), -6025);
}
void tlb__pdf_table_set_bottomspacing(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_bottomspacing()", "IW");
    if (a.ok()) a.finish_rc(pdf_table_set_bottomspacing(a.i(0), a.d(1)), -6026);
}
// The code follows the built-in's place in the rows, where this is number 72, and not its place
// among the table setters here.
void tlb__pdf_table_release(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_release()", "I");
    if (a.ok()) a.finish_rc(pdf_table_release(a.i(0)), -6072);
}

// Cells: every one starts with the table, the row and the column.
void tlb__pdf_table_set_cell_string(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_string()", "IIIS");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_string(a.i(0), a.i(1), a.i(2), a.s(3)), -6027);
}
void tlb__pdf_table_set_cell_image(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_image()", "IIIS");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_image(a.i(0), a.i(1), a.i(2), a.s(3)), -6028);
}
void tlb__pdf_table_set_cell_table(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_table()", "IIII");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_table(a.i(0), a.i(1), a.i(2), a.i(3)), -6029);
}
// Its row comes late in the list, at 68, hence a code far from those of its neighbours.
void tlb__pdf_table_set_cell_paragraph(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_paragraph()", "IIII");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_paragraph(a.i(0), a.i(1), a.i(2), a.i(3)), -6068);
}
void tlb__pdf_table_set_cell_rowspan(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_rowspan()", "IIII");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_rowspan(a.i(0), a.i(1), a.i(2), a.i(3)), -6030);
}
void tlb__pdf_table_set_cell_colspan(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_colspan()", "IIII");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_colspan(a.i(0), a.i(1), a.i(2), a.i(3)), -6031);
}
// Sets both spans with one builder call, so a refusal gives the single code -6032 and not those of
// the separate row and column built-ins.
void tlb__pdf_table_set_cell_span(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_span()", "IIIII");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_span(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4)), -6032);
}
void tlb__pdf_table_set_cell_halignment(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_halignment()", "IIIS");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_halignment(a.i(0), a.i(1), a.i(2), a.s(3)), -6033);
}
// Number 67 in the rows, so the code does not follow the -6033 of the horizontal alignment.
void tlb__pdf_table_set_cell_valignment(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_valignment()", "IIIS");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_valignment(a.i(0), a.i(1), a.i(2), a.s(3)), -6067);
}
void tlb__pdf_table_set_cell_bgcolor(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_bgcolor()", "IIIIII");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_bgcolor(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5)), -6034);
}
void tlb__pdf_table_set_cell_color(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_color()", "IIIIII");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_color(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4), a.i(5)), -6047);
}
// The second string is the only one in these handlers read with an explicit nullptr beside its
// position.
void tlb__pdf_table_set_cell_font(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_font()", "IIISS");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_font(a.i(0), a.i(1), a.i(2), a.s(3), a.s(4, nullptr)), -6045);
}
void tlb__pdf_table_set_cell_fontsize(int32_t m)
{
    pdf_bi_args a(m, "_pdf_table_set_cell_fontsize()", "IIIW");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_fontsize(a.i(0), a.i(1), a.i(2), a.d(3)), -6046);
}

namespace {

// The border and margin built-ins: one operation each, the side supplied.
void cell_border(int32_t m, const char* name, const char* side, int32_t failure)
{
    pdf_bi_args a(m, name, "IIIW");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_borderwidth(a.i(0), a.i(1), a.i(2), side, a.d(3)), failure);
}
// Twin of cell_border with the same argument layout; only the builder operation differs.
void cell_margin(int32_t m, const char* name, const char* side, int32_t failure)
{
    pdf_bi_args a(m, name, "IIIW");
    if (a.ok()) a.finish_rc(pdf_table_set_cell_margin(a.i(0), a.i(1), a.i(2), side, a.d(3)), failure);
}

}  // namespace

// The side "all" goes to the builder as one request, so there is one result and no loop over the
// four sides here.
void tlb__pdf_table_set_cell_borderwidths(int32_t m)
{
    cell_border(m, "_pdf_table_set_cell_borderwidths()", "all", -6035);
}
void tlb__pdf_table_set_cell_lborderwidth(int32_t m)
{
    cell_border(m, "_pdf_table_set_cell_lborderwidth()", "left", -6036);
}
void tlb__pdf_table_set_cell_rborderwidth(int32_t m)
{
    cell_border(m, "_pdf_table_set_cell_rborderwidth()", "right", -6037);
}
void tlb__pdf_table_set_cell_tborderwidth(int32_t m)
{
    cell_border(m, "_pdf_table_set_cell_tborderwidth()", "top", -6038);
}
void tlb__pdf_table_set_cell_bborderwidth(int32_t m)
{
    cell_border(m, "_pdf_table_set_cell_bborderwidth()", "bottom", -6039);
}
// As with the borders, "all" is a single builder call with its own code, -6040.
void tlb__pdf_table_set_cell_margins(int32_t m)
{
    cell_margin(m, "_pdf_table_set_cell_margins()", "all", -6040);
}
void tlb__pdf_table_set_cell_leftmargin(int32_t m)
{
    cell_margin(m, "_pdf_table_set_cell_leftmargin()", "left", -6041);
}
void tlb__pdf_table_set_cell_rightmargin(int32_t m)
{
    cell_margin(m, "_pdf_table_set_cell_rightmargin()", "right", -6042);
}
void tlb__pdf_table_set_cell_topmargin(int32_t m)
{
    cell_margin(m, "_pdf_table_set_cell_topmargin()", "top", -6043);
}
void tlb__pdf_table_set_cell_bottommargin(int32_t m)
{
    cell_margin(m, "_pdf_table_set_cell_bottommargin()", "bottom", -6044);
}
