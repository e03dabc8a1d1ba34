// The handlers of the Word document built-ins, each installed into the row
// of its name.
#include "bridges/docx/docx_builtins.h"

#include "trelm/builtins/tlb_served.h"

namespace {

// Pairs a built-in's name, as used in Trelm code, with the function that carries it out.
struct docx_handler {
    // The name starts with the underscore and has no parentheses, unlike the text that a handler
    // passes to docx_forward() or tl_bi_begin(), such as "_docx_new()". It points to a string
    // literal, which lives as long as the program, so a holder of the pointer need not copy it.
    const char* name;
    // The handler takes one integer, which it hands on to the functions that read its arguments
    // and set its result. It returns nothing itself: the user's result is set through those
    // functions.
    tl_builtin_fn fn;
};

// The C++ name of each handler is its built-in's name with tlb_ in front, so _docx_new is served
// by tlb__docx_new. A new built-in needs its function declared in docx_builtins.h and a row here;
// without the row, docx_install() does not connect the name to its function. The two names
// _docxrmrowborder and _docxgetcellwidth lack the inner underscores of the others and have to be
// written just so. The table is constant and built at compile time, so it needs no setup before
// docx_install() reads it.
constexpr docx_handler handlers[] = {
    {"_docx_new", tlb__docx_new},
    {"_docx_load", tlb__docx_load},
    {"_docx_save", tlb__docx_save},
    {"_docx_close", tlb__docx_close},
    {"_docx_closeall", tlb__docx_closeall},
    {"_docx_set_font", tlb__docx_set_font},
    {"_docx_set_size", tlb__docx_set_size},
    {"_docx_set_color", tlb__docx_set_color},
    {"_docx_set_papersize", tlb__docx_set_papersize},
    {"_docx_set_landscape", tlb__docx_set_landscape},
    {"_docx_add_pagebreak", tlb__docx_add_pagebreak},
    {"_docx_paragraph_new", tlb__docx_paragraph_new},
    {"_docx_paragraph_new_styledtext", tlb__docx_paragraph_new_styledtext},
    {"_docx_paragraph_add_text", tlb__docx_paragraph_add_text},
    {"_docx_paragraph_add_linebreak", tlb__docx_paragraph_add_linebreak},
    {"_docx_paragraph_apply_property", tlb__docx_paragraph_apply_property},
    {"_docx_paragraph_set_font", tlb__docx_paragraph_set_font},
    {"_docx_paragraph_set_textsize", tlb__docx_paragraph_set_textsize},
    {"_docx_paragraph_set_bold", tlb__docx_paragraph_set_bold},
    {"_docx_paragraph_set_italic", tlb__docx_paragraph_set_italic},
    {"_docx_paragraph_set_color", tlb__docx_paragraph_set_color},
    {"_docx_paragraph_set_halign", tlb__docx_paragraph_set_halign},
    {"_docx_paragraph_set_valign", tlb__docx_paragraph_set_valign},
    {"_docx_paragraph_set_ind", tlb__docx_paragraph_set_ind},
    {"_docx_paragraph_set_shading", tlb__docx_paragraph_set_shading},
    {"_docx_text_add_text", tlb__docx_text_add_text},
    {"_docx_text_add_tab", tlb__docx_text_add_tab},
    {"_docx_text_add_cr", tlb__docx_text_add_cr},
    {"_docx_text_add_symbol", tlb__docx_text_add_symbol},
    {"_docx_text_add_unicodechar", tlb__docx_text_add_unicodechar},
    {"_docx_text_set_font", tlb__docx_text_set_font},
    {"_docx_text_set_size", tlb__docx_text_set_size},
    {"_docx_text_set_bold", tlb__docx_text_set_bold},
    {"_docx_text_set_italic", tlb__docx_text_set_italic},
    {"_docx_text_set_color", tlb__docx_text_set_color},
    {"_docx_text_set_valign", tlb__docx_text_set_valign},
    {"_docx_text_set_shading", tlb__docx_text_set_shading},
    {"_docx_text_set_highlight", tlb__docx_text_set_highlight},
    {"_docx_query", tlb__docx_query},
    {"_docx_getmainbodyparts_num", tlb__docx_getmainbodyparts_num},
    {"_docx_getmainbodypart", tlb__docx_getmainbodypart},
    {"_docx_image_add", tlb__docx_image_add},
    {"_docx_new_table", tlb__docx_new_table},
    {"_docx_query_table", tlb__docx_query_table},
    {"_docx_table_query_row", tlb__docx_table_query_row},
    {"_docx_query_writablewidth", tlb__docx_query_writablewidth},
    {"_docx_table_set_width", tlb__docx_table_set_width},
    {"_docx_table_set_alignment", tlb__docx_table_set_alignment},
    {"_docx_table_set_ind", tlb__docx_table_set_ind},
    {"_docx_table_set_cellmargin", tlb__docx_table_set_cellmargin},
    {"_docx_table_set_cellspacing", tlb__docx_table_set_cellspacing},
    {"_docx_table_set_layout", tlb__docx_table_set_layout},
    {"_docx_table_set_border", tlb__docx_table_set_border},
    {"_docx_table_add_row", tlb__docx_table_add_row},
    {"_docx_table_addrow_before", tlb__docx_table_addrow_before},
    {"_docx_table_del_row", tlb__docx_table_del_row},
    {"_docx_row_set_cantsplit", tlb__docx_row_set_cantsplit},
    {"_docx_row_set_header", tlb__docx_row_set_header},
    {"_docx_row_set_halign", tlb__docx_row_set_halign},
    {"_docxrmrowborder", tlb__docxrmrowborder},
    {"_docx_table_add_cell", tlb__docx_table_add_cell},
    {"_docx_table_del_cell", tlb__docx_table_del_cell},
    {"_docx_table_mod_cell", tlb__docx_table_mod_cell},
    {"_docx_table_mod_cell_image", tlb__docx_table_mod_cell_image},
    {"_docx_table_mod_cell_table", tlb__docx_table_mod_cell_table},
    {"_docx_cell_set_colspan", tlb__docx_cell_set_colspan},
    {"_docx_cell_set_rowspan", tlb__docx_cell_set_rowspan},
    {"_docx_cell_set_width", tlb__docx_cell_set_width},
    {"_docxgetcellwidth", tlb__docxgetcellwidth},
    {"_docx_cell_set_shading", tlb__docx_cell_set_shading},
    {"_docx_cell_set_border", tlb__docx_cell_set_border},
    {"_docx_cell_set_valign", tlb__docx_cell_set_valign},
    {"_docx_cell_set_texthalign", tlb__docx_cell_set_texthalign},
    {"_docx_cell_set_textvalign", tlb__docx_cell_set_textvalign},
    {"_docx_cell_set_textfont", tlb__docx_cell_set_textfont},
    {"_docx_cell_set_textcolor", tlb__docx_cell_set_textcolor},
    {"_docx_cell_set_textsize", tlb__docx_cell_set_textsize},
    {"_docx_cell_set_textbold", tlb__docx_cell_set_textbold},
    {"_docx_cell_set_textitalic", tlb__docx_cell_set_textitalic},
    {"_docx_add_matrix", tlb__docx_add_matrix},
    {"_docx_add_trelm", tlb__docx_add_trelm},
    {"_docx_add_data", tlb__docx_add_data},
    {"_docx_table_fillmatrix", tlb__docx_table_fillmatrix},
};

}  // namespace

// Connects the whole family in one call. Until it has run, nothing in this table has been handed
// to tlb_serve(), so it belongs before the first use of a _docx_ built-in.
void docx_install()
{
    // The loop covers the array whatever its length, so there is no count to keep in step when a
    // row is added or removed. No result is checked here.
    for (const docx_handler& h : handlers) tlb_serve(h.name, h.fn);
}
