// The handlers of the PDF document built-ins, each installed into the row
// of its name; the builder is emptied as the language starts (and as a
// session is reset) and a level's documents closed when its environment is
// cleared.
#include "bridges/pdf/pdf_builtins.h"

#include "bridges/pdf/pdf_doc.h"
#include "bridges/pdf/pdf_paragraph.h"
#include "bridges/pdf/pdf_table.h"
#include "trelm/builtins/tlb_served.h"
#include "trelm/hooks.h"

namespace {

// One row of the handlers table below. It holds only pointers, to a string literal and to a
// function, so the whole table can be built at compile time and its names stay valid for the whole
// run.
struct pdf_handler {
    // The built-in's name with its leading underscore. It is the only link between a handler and
    // its row: no number or position is passed along with it.
    const char* name;
    // The function that serves the name. The type is the same for all rows, so a handler with
    // another signature does not compile here.
    tl_builtin_fn fn;
};

// Each handler is called like its built-in with tlb_ in front, hence the double underscore:
// _pdf_new is served by tlb__pdf_new. Two handlers swapped by mistake would still compile, since
// they share one type, so the pairing in a new row has to be checked by eye. Rows are installed by
// name, and their order is not a numbering.
constexpr pdf_handler handlers[] = {
    {"_pdf_new", tlb__pdf_new},
    {"_pdf_save", tlb__pdf_save},
    {"_pdf_close", tlb__pdf_close},
    {"_pdf_closeall", tlb__pdf_closeall},
    {"_pdf_set_pagesize", tlb__pdf_set_pagesize},
    {"_pdf_set_margins", tlb__pdf_set_margins},
    {"_pdf_set_bgcolor", tlb__pdf_set_bgcolor},
    {"_pdf_set_halignment", tlb__pdf_set_halignment},
    {"_pdf_set_linespace", tlb__pdf_set_linespace},
    {"_pdf_set_font", tlb__pdf_set_font},
    {"_pdf_set_fontsize", tlb__pdf_set_fontsize},
    {"_pdf_set_color", tlb__pdf_set_color},
    {"_pdf_add_newpage", tlb__pdf_add_newpage},
    {"_pdf_add_linebreak", tlb__pdf_add_linebreak},
    {"_pdf_add_image", tlb__pdf_add_image},
    {"_pdf_table_new", tlb__pdf_table_new},
    {"_pdf_add_table", tlb__pdf_add_table},
    {"_pdf_table_set_totalwidth", tlb__pdf_table_set_totalwidth},
    {"_pdf_table_set_widthpercent", tlb__pdf_table_set_widthpercent},
    {"_pdf_table_set_columnwidths", tlb__pdf_table_set_columnwidths},
    {"_pdf_table_set_indentation", tlb__pdf_table_set_indentation},
    {"_pdf_table_set_halignment", tlb__pdf_table_set_halignment},
    {"_pdf_table_set_borderwidth", tlb__pdf_table_set_borderwidth},
    {"_pdf_table_set_bordercolor", tlb__pdf_table_set_bordercolor},
    {"_pdf_table_set_topspacing", tlb__pdf_table_set_topspacing},
    {"_pdf_table_set_bottomspacing", tlb__pdf_table_set_bottomspacing},
    {"_pdf_table_set_cell_string", tlb__pdf_table_set_cell_string},
    {"_pdf_table_set_cell_image", tlb__pdf_table_set_cell_image},
    {"_pdf_table_set_cell_table", tlb__pdf_table_set_cell_table},
    {"_pdf_table_set_cell_rowspan", tlb__pdf_table_set_cell_rowspan},
    {"_pdf_table_set_cell_colspan", tlb__pdf_table_set_cell_colspan},
    {"_pdf_table_set_cell_span", tlb__pdf_table_set_cell_span},
    {"_pdf_table_set_cell_halignment", tlb__pdf_table_set_cell_halignment},
    {"_pdf_table_set_cell_bgcolor", tlb__pdf_table_set_cell_bgcolor},
    {"_pdf_table_set_cell_borderwidths", tlb__pdf_table_set_cell_borderwidths},
    {"_pdf_table_set_cell_lborderwidth", tlb__pdf_table_set_cell_lborderwidth},
    {"_pdf_table_set_cell_rborderwidth", tlb__pdf_table_set_cell_rborderwidth},
    {"_pdf_table_set_cell_tborderwidth", tlb__pdf_table_set_cell_tborderwidth},
    {"_pdf_table_set_cell_bborderwidth", tlb__pdf_table_set_cell_bborderwidth},
    {"_pdf_table_set_cell_margins", tlb__pdf_table_set_cell_margins},
    {"_pdf_table_set_cell_leftmargin", tlb__pdf_table_set_cell_leftmargin},
    {"_pdf_table_set_cell_rightmargin", tlb__pdf_table_set_cell_rightmargin},
    {"_pdf_table_set_cell_topmargin", tlb__pdf_table_set_cell_topmargin},
    {"_pdf_table_set_cell_bottommargin", tlb__pdf_table_set_cell_bottommargin},
    {"_pdf_table_set_cell_font", tlb__pdf_table_set_cell_font},
    {"_pdf_table_set_cell_fontsize", tlb__pdf_table_set_cell_fontsize},
    {"_pdf_table_set_cell_color", tlb__pdf_table_set_cell_color},
    {"_pdf_table_set_matrix", tlb__pdf_table_set_matrix},
    {"_pdf_table_set_trelm", tlb__pdf_table_set_trelm},
    {"_pdf_table_set_data", tlb__pdf_table_set_data},
    {"_pdf_paragraph_new", tlb__pdf_paragraph_new},
    {"_pdf_add_paragraph", tlb__pdf_add_paragraph},
    {"_pdf_paragraph_set_font", tlb__pdf_paragraph_set_font},
    {"_pdf_paragraph_set_fontsize", tlb__pdf_paragraph_set_fontsize},
    {"_pdf_paragraph_set_color", tlb__pdf_paragraph_set_color},
    {"_pdf_paragraph_set_underline", tlb__pdf_paragraph_set_underline},
    {"_pdf_paragraph_set_strikethru", tlb__pdf_paragraph_set_strikethru},
    {"_pdf_paragraph_set_bgcolor", tlb__pdf_paragraph_set_bgcolor},
    {"_pdf_paragraph_set_firstIndent", tlb__pdf_paragraph_set_firstIndent},
    {"_pdf_paragraph_set_leftIndent", tlb__pdf_paragraph_set_leftIndent},
    {"_pdf_paragraph_set_rightIndent", tlb__pdf_paragraph_set_rightIndent},
    {"_pdf_paragraph_set_linespace", tlb__pdf_paragraph_set_linespace},
    {"_pdf_paragraph_set_halignment", tlb__pdf_paragraph_set_halignment},
    {"_pdf_paragraph_set_topspacing", tlb__pdf_paragraph_set_topspacing},
    {"_pdf_paragraph_set_bottomspacing", tlb__pdf_paragraph_set_bottomspacing},
    {"_pdf_moveto", tlb__pdf_moveto},
    {"_pdf_table_set_cell_valignment", tlb__pdf_table_set_cell_valignment},
    {"_pdf_table_set_cell_paragraph", tlb__pdf_table_set_cell_paragraph},
    {"_pdf_paragraph_add_string", tlb__pdf_paragraph_add_string},
    {"_pdf_paragraph_clear_content", tlb__pdf_paragraph_clear_content},
    {"_pdf_paragraph_release", tlb__pdf_paragraph_release},
    {"_pdf_table_release", tlb__pdf_table_release},
};

// The builder as start-up has it: every document closed, every table and
// paragraph of the store released.
int pdf_start()
{
    // The result is not looked at, so a document that fails to close does not keep the tables and
    // paragraphs from being released.
    pdf_init();
    pdf_table_release(-1);
    // The -1 gets through because pdf_paragraph_release refuses only handles at or above its limit
    // and hands negative ones on to the store.
    pdf_paragraph_release(-1);
    // Success whatever the three calls gave, so a caller of the hook cannot learn from it that a
    // close failed.
    return 0;
}

}  // namespace

// Only registers functions: no document, table or paragraph is touched before a hook or a built-in
// runs.
void pdf_install()
{
    for (const pdf_handler& h : handlers) tlb_serve(h.name, h.fn);
    // The hook gets pdf_start and not pdf_init, which empties the document slots alone: tables and
    // paragraphs of an earlier session would then outlive a reset.
    trelm_hooks.pdf_init = pdf_start;
    // Takes the nesting level as its argument, so the documents of other levels stay open, whereas
    // pdf_start spares none.
    trelm_hooks.pdf_clear = pdf_clear;
}
