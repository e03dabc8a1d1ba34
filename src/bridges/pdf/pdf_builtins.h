// The handlers of the _pdf_ built-ins of Trelm (their rows are the
// language's, trelm/builtins/tlb_served.h), each a thin adapter over one
// builder operation, and the install that hands them to the language at
// start-up. The result is 0, or for the creators the new handle; a
// failure of the builder gives -6000 less the built-in's place in the
// rows (-6002 for _pdf_save), never a run-time error.
#pragma once
#include <cstdint>

// Installs every handler below into its row and the builder's start and
// clean-up into the language's slots; called by bridges_install.
void pdf_install();

void tlb__pdf_new(int32_t m);
void tlb__pdf_save(int32_t m);
void tlb__pdf_close(int32_t m);
void tlb__pdf_closeall(int32_t m);
void tlb__pdf_set_pagesize(int32_t m);
void tlb__pdf_set_margins(int32_t m);
void tlb__pdf_set_bgcolor(int32_t m);
void tlb__pdf_set_halignment(int32_t m);
void tlb__pdf_set_linespace(int32_t m);
void tlb__pdf_set_font(int32_t m);
void tlb__pdf_set_fontsize(int32_t m);
void tlb__pdf_set_color(int32_t m);
void tlb__pdf_add_newpage(int32_t m);
void tlb__pdf_add_linebreak(int32_t m);
void tlb__pdf_add_image(int32_t m);
void tlb__pdf_table_new(int32_t m);
void tlb__pdf_add_table(int32_t m);
void tlb__pdf_table_set_totalwidth(int32_t m);
void tlb__pdf_table_set_widthpercent(int32_t m);
void tlb__pdf_table_set_columnwidths(int32_t m);
void tlb__pdf_table_set_indentation(int32_t m);
void tlb__pdf_table_set_halignment(int32_t m);
void tlb__pdf_table_set_borderwidth(int32_t m);
void tlb__pdf_table_set_bordercolor(int32_t m);
void tlb__pdf_table_set_topspacing(int32_t m);
void tlb__pdf_table_set_bottomspacing(int32_t m);
void tlb__pdf_table_set_cell_string(int32_t m);
void tlb__pdf_table_set_cell_image(int32_t m);
void tlb__pdf_table_set_cell_table(int32_t m);
void tlb__pdf_table_set_cell_rowspan(int32_t m);
void tlb__pdf_table_set_cell_colspan(int32_t m);
void tlb__pdf_table_set_cell_span(int32_t m);
void tlb__pdf_table_set_cell_halignment(int32_t m);
void tlb__pdf_table_set_cell_bgcolor(int32_t m);
void tlb__pdf_table_set_cell_borderwidths(int32_t m);
void tlb__pdf_table_set_cell_lborderwidth(int32_t m);
void tlb__pdf_table_set_cell_rborderwidth(int32_t m);
void tlb__pdf_table_set_cell_tborderwidth(int32_t m);
void tlb__pdf_table_set_cell_bborderwidth(int32_t m);
void tlb__pdf_table_set_cell_margins(int32_t m);
void tlb__pdf_table_set_cell_leftmargin(int32_t m);
void tlb__pdf_table_set_cell_rightmargin(int32_t m);
void tlb__pdf_table_set_cell_topmargin(int32_t m);
void tlb__pdf_table_set_cell_bottommargin(int32_t m);
void tlb__pdf_table_set_cell_font(int32_t m);
void tlb__pdf_table_set_cell_fontsize(int32_t m);
void tlb__pdf_table_set_cell_color(int32_t m);
void tlb__pdf_table_set_matrix(int32_t m);
void tlb__pdf_table_set_trelm(int32_t m);
void tlb__pdf_table_set_data(int32_t m);
void tlb__pdf_paragraph_new(int32_t m);
void tlb__pdf_add_paragraph(int32_t m);
void tlb__pdf_paragraph_set_font(int32_t m);
void tlb__pdf_paragraph_set_fontsize(int32_t m);
void tlb__pdf_paragraph_set_color(int32_t m);
void tlb__pdf_paragraph_set_underline(int32_t m);
void tlb__pdf_paragraph_set_strikethru(int32_t m);
void tlb__pdf_paragraph_set_bgcolor(int32_t m);
void tlb__pdf_paragraph_set_firstIndent(int32_t m);
void tlb__pdf_paragraph_set_leftIndent(int32_t m);
void tlb__pdf_paragraph_set_rightIndent(int32_t m);
void tlb__pdf_paragraph_set_linespace(int32_t m);
void tlb__pdf_paragraph_set_halignment(int32_t m);
void tlb__pdf_paragraph_set_topspacing(int32_t m);
void tlb__pdf_paragraph_set_bottomspacing(int32_t m);
void tlb__pdf_moveto(int32_t m);
void tlb__pdf_table_set_cell_valignment(int32_t m);
void tlb__pdf_table_set_cell_paragraph(int32_t m);
void tlb__pdf_paragraph_add_string(int32_t m);
void tlb__pdf_paragraph_clear_content(int32_t m);
void tlb__pdf_paragraph_release(int32_t m);
void tlb__pdf_table_release(int32_t m);
