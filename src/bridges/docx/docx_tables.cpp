// The _docx_ built-ins of tables, rows and cells: each checks its
// arguments, makes one call of the document class (the cell image two)
// and gives that call's integer.
#include "bridges/docx/docx_builtins.h"

#include "bridges/docx/docx_args.h"
#include "bridges/docx/docx_jni.h"

// Tables and queries.
void tlb__docx_new_table(int32_t m)
{
    // The flag reaches the class inverted: 1 is sent as 0, and 0 as 1. It is read with a.d, not
    // a.i, so that a fraction is still there to compare with 0. The -1 and the last 1 are fixed
    // here; a script cannot change them.
    docx_args a(m, "_docx_new_table()", "RRRF");
    // A flag of 0.5 is not 0: only an omitted or zero flag asks for 1.
    if (a.ok()) a.finish(docx_jni_newTable(a.i(0), a.i(1), a.i(2), -1, a.d(3, 0) == 0 ? 1 : 0, 1));
}
// Only the wrapper is handed over, so its parameter list sets what the script must pass and in
// which order: here document, then table. The row count and the negative failure codes share one
// result.
void tlb__docx_query_table(int32_t m) { docx_forward(m, "_docx_query_table()", docx_jni_getRowCount); }
// Columns are counted for one given row, so the row number is needed besides the document and the
// table.
void tlb__docx_table_query_row(int32_t m) { docx_forward(m, "_docx_table_query_row()", docx_jni_getColumnCount); }
void tlb__docx_query_writablewidth(int32_t m)
{
    docx_forward(m, "_docx_query_writablewidth()", docx_jni_getWritableWidthTwips);
}
// The wrappers for width, indent and cell spacing share one signature (two integers, a text, an
// integer), so naming the wrong one here would still compile.
void tlb__docx_table_set_width(int32_t m) { docx_forward(m, "_docx_table_set_width()", docx_jni_setTableWidth); }
void tlb__docx_table_set_alignment(int32_t m) { docx_forward(m, "_docx_table_set_alignment()", docx_jni_setJc); }
void tlb__docx_table_set_ind(int32_t m) { docx_forward(m, "_docx_table_set_ind()", docx_jni_setTblInd); }
void tlb__docx_table_set_cellmargin(int32_t m)
{
    docx_forward(m, "_docx_table_set_cellmargin()", docx_jni_setTblCellMargin);
}
void tlb__docx_table_set_cellspacing(int32_t m)
{
    docx_forward(m, "_docx_table_set_cellspacing()", docx_jni_setCellSpacing);
}
void tlb__docx_table_set_layout(int32_t m) { docx_forward(m, "_docx_table_set_layout()", docx_jni_setLayout); }
void tlb__docx_table_set_border(int32_t m)
{
    // With texts A, B, C and numbers 1, 2, 3 the wrapper gets A, C, 1, 2, 3, B. Left out, the
    // third text becomes empty and the numbers become 0, -1 and -1.
    docx_args a(m, "_docx_table_set_border()", "RRSSSRRR");
    // The second text goes last, after the three integers.
    if (a.ok())
        a.finish(docx_jni_setTableBorder(a.i(0), a.i(1), a.s(2), a.s(4, ""), a.i(5, 0), a.i(6, -1), a.i(7, -1),
                                         a.s(3)));
}

// Rows.
void tlb__docx_table_add_row(int32_t m) { docx_forward(m, "_docx_table_add_row()", docx_jni_addRowAfter); }
void tlb__docx_table_addrow_before(int32_t m) { docx_forward(m, "_docx_table_addrow_before()", docx_jni_addRowBefore); }
void tlb__docx_table_del_row(int32_t m) { docx_forward(m, "_docx_table_del_row()", docx_jni_rmRow); }
void tlb__docx_row_set_cantsplit(int32_t m) { docx_forward(m, "_docx_row_set_cantsplit()", docx_jni_setRowCantSplit); }
void tlb__docx_row_set_header(int32_t m) { docx_forward(m, "_docx_row_set_header()", docx_jni_setRowHeader); }
void tlb__docx_row_set_halign(int32_t m) { docx_forward(m, "_docx_row_set_halign()", docx_jni_setRowJc); }
void tlb__docxrmrowborder(int32_t m) { docx_forward(m, "_docxrmrowborder()", docx_jni_rmRowBorder); }

// Cells.
void tlb__docx_table_add_cell(int32_t m) { docx_forward(m, "_docx_table_add_cell()", docx_jni_addCell); }
void tlb__docx_table_del_cell(int32_t m) { docx_forward(m, "_docx_table_del_cell()", docx_jni_rmCell); }
void tlb__docx_table_mod_cell(int32_t m)
{
    // The script gives text before number, the wrapper takes number before text: (1, 0, 2, 3, "x",
    // 7) calls docx_jni_modCell(1, 0, 2, 3, 7, "x"). An omitted number is sent as 0.
    docx_args a(m, "_docx_table_mod_cell()", "RRRRSR");
    if (a.ok()) a.finish(docx_jni_modCell(a.i(0), a.i(1), a.i(2), a.i(3), a.i(5, 0), a.s(4)));
}
void tlb__docx_table_mod_cell_image(int32_t m)
{
    // The two options cross over: (1, 0, 2, 3, "p", 5, 6, 70, 80) passes 6 as cellopt and 5 as
    // opt, then the file, 70 and 80. Omitted options become 0, the last two numbers -1.
    docx_args a(m, "_docx_table_mod_cell_image()", "RRRRSRRRR");
    if (a.ok())
        a.finish(docx_add_image_to_cell(a.i(0), a.i(1), a.i(2), a.i(3), a.i(6, 0), a.i(5, 0), a.s(4), a.i(7, -1),
                                        a.i(8, -1)));
}
void tlb__docx_table_mod_cell_table(int32_t m)
{
    // The inner table comes last in the script but before the flag in the wrapper: (1, 0, 2, 3, 0,
    // 4) sends 1, 0, 2, 3, 4, 1, 1.
    docx_args a(m, "_docx_table_mod_cell_table()", "RRRRRR");
    // Here the flag is truncated first: 0.5 counts as 0.
    if (a.ok()) a.finish(docx_jni_addTableToCell(a.i(0), a.i(1), a.i(2), a.i(3), a.i(5), a.i(4) == 0 ? 1 : 0, 1));
}
void tlb__docx_cell_set_colspan(int32_t m) { docx_forward(m, "_docx_cell_set_colspan()", docx_jni_setCellColSpan); }
void tlb__docx_cell_set_rowspan(int32_t m) { docx_forward(m, "_docx_cell_set_rowspan()", docx_jni_setCellRowSpan); }
void tlb__docx_cell_set_width(int32_t m) { docx_forward(m, "_docx_cell_set_width()", docx_jni_setCellWidth); }
void tlb__docxgetcellwidth(int32_t m) { docx_forward(m, "_docxgetcellwidth()", docx_jni_getCellWidth); }
void tlb__docx_cell_set_shading(int32_t m) { docx_forward(m, "_docx_cell_set_shading()", docx_jni_setCellShd); }
void tlb__docx_cell_set_border(int32_t m) { docx_forward(m, "_docx_cell_set_border()", docx_jni_setCellBorder); }
// This wrapper and those of the next two built-ins have the same signature, so a mix-up between
// cell and text alignment would compile unnoticed.
void tlb__docx_cell_set_valign(int32_t m) { docx_forward(m, "_docx_cell_set_valign()", docx_jni_setCellValign); }
void tlb__docx_cell_set_texthalign(int32_t m) { docx_forward(m, "_docx_cell_set_texthalign()", docx_jni_modCellPjc); }
void tlb__docx_cell_set_textvalign(int32_t m)
{
    docx_forward(m, "_docx_cell_set_textvalign()", docx_jni_setCellTextValign);
}
void tlb__docx_cell_set_textfont(int32_t m) { docx_forward(m, "_docx_cell_set_textfont()", docx_jni_setCellFont); }
void tlb__docx_cell_set_textcolor(int32_t m) { docx_forward(m, "_docx_cell_set_textcolor()", docx_jni_setCellColor); }
void tlb__docx_cell_set_textsize(int32_t m) { docx_forward(m, "_docx_cell_set_textsize()", docx_jni_setCellSize); }
void tlb__docx_cell_set_textbold(int32_t m) { docx_forward(m, "_docx_cell_set_textbold()", docx_jni_setCellBold); }
void tlb__docx_cell_set_textitalic(int32_t m)
{
    docx_forward(m, "_docx_cell_set_textitalic()", docx_jni_setCellItalic);
}
