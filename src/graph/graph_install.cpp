/*
 * Connects the graph engine to the interpreter: graph_install sets up the tables and settings,
 * then fills the handler and hook slots through which later calls arrive. The two expression
 * handlers take their arguments off the machine's number stack and read the value from a serset.
 * One drop function serves both discard and exit.
 */
#include "graph/graph_install.h"

#include <cmath>
#include <cstring>

#include "core/hooks.h"
#include "core/missing.h"
#include "graph/gr_ctx.h"
#include "graph/record/rec_layer.h"
#include "graph/gr_settings.h"
#include "graph/text/text_directives.h"
#include "graph/serset/serset_query.h"
#include "graph/serset/serset_store.h"
#include "interp/expr/expr_eval.h"
#include "interp/expr/expr_opcodes.h"
#include "interp/expr/expr_strings.h"
#include "interp/hooks.h"
#include "graph/translate/tr_settings.h"

namespace {

// An argument taken to the nearest integer and counted from 0; -1 when missing.
int64_t arg_index(double x)
{
    // A NaN compares false with MV_SYS, so the finite test is needed as well.
    if (x >= MV_SYS || !std::isfinite(x)) return -1;
    // 2.6 gives 2 and 0.2 gives -1, which the callers treat as out of range.
    const double r = std::floor(x + 0.5) - 1;
    if (r < -1 || r > 4e9) return -1;
    return static_cast<int64_t>(r);
}

// serset(#var, #obs): the first argument lies on top.
int32_t op_serset(expr_machine* m)
{
    const int64_t var = arg_index(m->num[-1]), obs = arg_index(m->num[-2]);
    double x = MV_SYS;
    if (var >= 0 && obs >= 0 && var < SERSET_MAXVAR) x = serset_get_num(static_cast<int>(var), obs);
    // Two numbers come off and one goes on; a bad index leaves the missing value.
    m->num -= 2;
    *m->num++ = x;
    return 0;
}

int32_t op_strserset(expr_machine* m)
{
    const int64_t var = arg_index(m->num[-1]), obs = arg_index(m->num[-2]);
    // Zeroed, so a bad index gives an empty string.
    char buf[260] = {};
    if (var >= 0 && obs >= 0 && var < SERSET_MAXVAR) serset_get_str(static_cast<int>(var), obs, buf);
    m->num -= 2;
    // The numbers are already popped when this fails; the result goes on the separate string
    // stack.
    strl_gso* s = expr_str_make(false, buf, static_cast<int64_t>(strlen(buf)));
    if (!s) return 1;
    *m->str++ = s;
    return 0;
}

void graph_macro_value(const char* fn, const char* args, char* out, int cap)
{
    // An unknown fn leaves the value empty.
    out[0] = 0;
    if (strcmp(fn, "gdi") == 0) gr_gdi_value(args, out, cap);
    else if (strcmp(fn, "_gedi") == 0) gr_gedi_value(args, out, cap);
    else if (strcmp(fn, "_sedi") == 0) gr_sedi_value(args, out, cap);
}

// Discarding and shutdown: the sersets go, and so does the built-in
// graph's record file.
void graph_drop_all()
{
    serset_drop_all();
    gr_rec_close(&gr_builtin_ctx.stream);
}

}  // namespace

void graph_install()
{
    serset_table_init();
    gr_init();
    gr_settings_defaults();
    gr_settings_load();
    tr_settings_install();
    expr_set_handler(OP_SERSET, op_serset);
    expr_set_handler(OP_STRSERSET, op_strserset);
    interp_hooks.serset_macro = serset_macro;
    interp_hooks.graph_text_width = tr_graph_text_width;
    interp_hooks.graph_pdf_windowfont = gr_pdf_windowfont;
    interp_hooks.graph_macro_value = graph_macro_value;
    discard_hooks.graph_discard = graph_drop_all;
    engine_hooks.graph_at_exit = graph_drop_all;
    engine_hooks.graph_reset = gr_init;
}
