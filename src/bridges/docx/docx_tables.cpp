// The _docx_ built-ins of tables, rows and cells: each checks its
// arguments, makes one call of the document class (the cell image two)
// and gives that call's integer.
#include "bridges/docx/docx_builtins.h"

#include "bridges/docx/docx_args.h"
#include "bridges/docx/docx_jni.h"

// Tables and queries.
void tlb__docx_new_table(int32_t m)
{
    docx_args a(m, "_docx_new_table()", "RRRF");
    // A flag of 0.5 is not 0: only an omitted or zero flag asks for 1.
    if (a.ok()) a.finish(docx_jni_newTable(a.i(0), a.i(1), a.i(2), -1, a.d(3, 0) == 0 ? 1 : 0, 1));
}
void tlb__docx_query_table(int32_t m)
{
    docx_args a(m, "_docx_query_table()", "RR");
    if (a.ok()) a.finish(docx_jni_getRowCount(a.i(0), a.i(1)));
}
void tlb__docx_table_query_row(int32_t m)
{
    docx_args a(m, "_docx_table_query_row()", "RRR");
    if (a.ok()) a.finish(docx_jni_getColumnCount(a.i(0), a.i(1), a.i(2)));
}
void tlb__docx_query_writablewidth(int32_t m)
{
    docx_args a(m, "_docx_query_writablewidth()", "R");
    if (a.ok()) a.finish(docx_jni_getWritableWidthTwips(a.i(0)));
}
void tlb__docx_table_set_width(int32_t m)
{
    docx_args a(m, "_docx_table_set_width()", "RRSR");
    if (a.ok()) a.finish(docx_jni_setTableWidth(a.i(0), a.i(1), a.s(2), a.i(3)));
}
void tlb__docx_table_set_alignment(int32_t m)
{
    docx_args a(m, "_docx_table_set_alignment()", "RRS");
    if (a.ok()) a.finish(docx_jni_setJc(a.i(0), a.i(1), a.s(2)));
}
void tlb__docx_table_set_ind(int32_t m)
{
    docx_args a(m, "_docx_table_set_ind()", "RRSR");
    if (a.ok()) a.finish(docx_jni_setTblInd(a.i(0), a.i(1), a.s(2), a.i(3)));
}
void tlb__docx_table_set_cellmargin(int32_t m)
{
    docx_args a(m, "_docx_table_set_cellmargin()", "RRSSR");
    if (a.ok()) a.finish(docx_jni_setTblCellMargin(a.i(0), a.i(1), a.s(2), a.s(3), a.i(4)));
}
void tlb__docx_table_set_cellspacing(int32_t m)
{
    docx_args a(m, "_docx_table_set_cellspacing()", "RRSR");
    if (a.ok()) a.finish(docx_jni_setCellSpacing(a.i(0), a.i(1), a.s(2), a.i(3)));
}
void tlb__docx_table_set_layout(int32_t m)
{
    docx_args a(m, "_docx_table_set_layout()", "RRS");
    if (a.ok()) a.finish(docx_jni_setLayout(a.i(0), a.i(1), a.s(2)));
}
void tlb__docx_table_set_border(int32_t m)
{
    docx_args a(m, "_docx_table_set_border()", "RRSSSRRR");
    // The second text goes last, after the three integers.
    if (a.ok())
        a.finish(docx_jni_setTableBorder(a.i(0), a.i(1), a.s(2), a.s(4, ""), a.i(5, 0), a.i(6, -1), a.i(7, -1),
                                         a.s(3)));
}

// Rows.
void tlb__docx_table_add_row(int32_t m)
{
    docx_args a(m, "_docx_table_add_row()", "RRRR");
    if (a.ok()) a.finish(docx_jni_addRowAfter(a.i(0), a.i(1), a.i(2), a.i(3)));
}
void tlb__docx_table_addrow_before(int32_t m)
{
    docx_args a(m, "_docx_table_addrow_before()", "RRRR");
    if (a.ok()) a.finish(docx_jni_addRowBefore(a.i(0), a.i(1), a.i(2), a.i(3)));
}
void tlb__docx_table_del_row(int32_t m)
{
    docx_args a(m, "_docx_table_del_row()", "RRR");
    if (a.ok()) a.finish(docx_jni_rmRow(a.i(0), a.i(1), a.i(2)));
}
void tlb__docx_row_set_cantsplit(int32_t m)
{
    docx_args a(m, "_docx_row_set_cantsplit()", "RRRR");
    if (a.ok()) a.finish(docx_jni_setRowCantSplit(a.i(0), a.i(1), a.i(2), a.i(3)));
}
void tlb__docx_row_set_header(int32_t m)
{
    docx_args a(m, "_docx_row_set_header()", "RRRR");
    if (a.ok()) a.finish(docx_jni_setRowHeader(a.i(0), a.i(1), a.i(2), a.i(3)));
}
void tlb__docx_row_set_halign(int32_t m)
{
    docx_args a(m, "_docx_row_set_halign()", "RRRS");
    if (a.ok()) a.finish(docx_jni_setRowJc(a.i(0), a.i(1), a.i(2), a.s(3)));
}
void tlb__docxrmrowborder(int32_t m)
{
    docx_args a(m, "_docxrmrowborder()", "RRRS");
    if (a.ok()) a.finish(docx_jni_rmRowBorder(a.i(0), a.i(1), a.i(2), a.s(3)));
}

// Cells.
void tlb__docx_table_add_cell(int32_t m)
{
    docx_args a(m, "_docx_table_add_cell()", "RRRRS");
    if (a.ok()) a.finish(docx_jni_addCell(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4, "")));
}
void tlb__docx_table_del_cell(int32_t m)
{
    docx_args a(m, "_docx_table_del_cell()", "RRRR");
    if (a.ok()) a.finish(docx_jni_rmCell(a.i(0), a.i(1), a.i(2), a.i(3)));
}
void tlb__docx_table_mod_cell(int32_t m)
{
    docx_args a(m, "_docx_table_mod_cell()", "RRRRSR");
    if (a.ok()) a.finish(docx_jni_modCell(a.i(0), a.i(1), a.i(2), a.i(3), a.i(5, 0), a.s(4)));
}
void tlb__docx_table_mod_cell_image(int32_t m)
{
    docx_args a(m, "_docx_table_mod_cell_image()", "RRRRSRRRR");
    if (a.ok())
        a.finish(docx_add_image_to_cell(a.i(0), a.i(1), a.i(2), a.i(3), a.i(6, 0), a.i(5, 0), a.s(4), a.i(7, -1),
                                        a.i(8, -1)));
}
void tlb__docx_table_mod_cell_table(int32_t m)
{
    docx_args a(m, "_docx_table_mod_cell_table()", "RRRRRR");
    // Here the flag is truncated first: 0.5 counts as 0.
    if (a.ok()) a.finish(docx_jni_addTableToCell(a.i(0), a.i(1), a.i(2), a.i(3), a.i(5), a.i(4) == 0 ? 1 : 0, 1));
}
void tlb__docx_cell_set_colspan(int32_t m)
{
    docx_args a(m, "_docx_cell_set_colspan()", "RRRRR");
    if (a.ok()) a.finish(docx_jni_setCellColSpan(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4)));
}
void tlb__docx_cell_set_rowspan(int32_t m)
{
    docx_args a(m, "_docx_cell_set_rowspan()", "RRRRR");
    if (a.ok()) a.finish(docx_jni_setCellRowSpan(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4)));
}
void tlb__docx_cell_set_width(int32_t m)
{
    docx_args a(m, "_docx_cell_set_width()", "RRRRSR");
    if (a.ok()) a.finish(docx_jni_setCellWidth(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4), a.i(5)));
}
void tlb__docxgetcellwidth(int32_t m)
{
    docx_args a(m, "_docxgetcellwidth()", "RRRR");
    if (a.ok()) a.finish(docx_jni_getCellWidth(a.i(0), a.i(1), a.i(2), a.i(3)));
}
void tlb__docx_cell_set_shading(int32_t m)
{
    docx_args a(m, "_docx_cell_set_shading()", "RRRRSSS");
    if (a.ok()) a.finish(docx_jni_setCellShd(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4), a.s(5), a.s(6)));
}
void tlb__docx_cell_set_border(int32_t m)
{
    docx_args a(m, "_docx_cell_set_border()", "RRRRSSS");
    if (a.ok()) a.finish(docx_jni_setCellBorder(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4), a.s(5), a.s(6)));
}
void tlb__docx_cell_set_valign(int32_t m)
{
    docx_args a(m, "_docx_cell_set_valign()", "RRRRS");
    if (a.ok()) a.finish(docx_jni_setCellValign(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4)));
}
void tlb__docx_cell_set_texthalign(int32_t m)
{
    docx_args a(m, "_docx_cell_set_texthalign()", "RRRRS");
    if (a.ok()) a.finish(docx_jni_modCellPjc(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4)));
}
void tlb__docx_cell_set_textvalign(int32_t m)
{
    docx_args a(m, "_docx_cell_set_textvalign()", "RRRRS");
    if (a.ok()) a.finish(docx_jni_setCellTextValign(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4)));
}
void tlb__docx_cell_set_textfont(int32_t m)
{
    docx_args a(m, "_docx_cell_set_textfont()", "RRRRS");
    if (a.ok()) a.finish(docx_jni_setCellFont(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4)));
}
void tlb__docx_cell_set_textcolor(int32_t m)
{
    docx_args a(m, "_docx_cell_set_textcolor()", "RRRRS");
    if (a.ok()) a.finish(docx_jni_setCellColor(a.i(0), a.i(1), a.i(2), a.i(3), a.s(4)));
}
void tlb__docx_cell_set_textsize(int32_t m)
{
    docx_args a(m, "_docx_cell_set_textsize()", "RRRRR");
    if (a.ok()) a.finish(docx_jni_setCellSize(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4)));
}
void tlb__docx_cell_set_textbold(int32_t m)
{
    docx_args a(m, "_docx_cell_set_textbold()", "RRRRR");
    if (a.ok()) a.finish(docx_jni_setCellBold(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4)));
}
void tlb__docx_cell_set_textitalic(int32_t m)
{
    docx_args a(m, "_docx_cell_set_textitalic()", "RRRRR");
    if (a.ok()) a.finish(docx_jni_setCellItalic(a.i(0), a.i(1), a.i(2), a.i(3), a.i(4)));
}
