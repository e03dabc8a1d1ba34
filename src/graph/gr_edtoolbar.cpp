/*
 * Records which object the toolbar describes in the context's editor state, deriving its kind from
 * the type word, then calls gr_tbt_rebuild.
 */
#include "graph/gr_edtoolbar.h"

#include "graph/gr_ctx.h"
#include "graph/gr_editor.h"

void gr_ed_set_toolbar_object(ginfodf* c, const char* type, const char* obj, int32_t index)
{
    gedidf& e = c->ed;
    gr_ed_copy(e.tb_type, type, GR_ED_WORD_BYTES);
    e.tb_kind = gr_ed_toolbar_kind(type);
    gr_ed_copy(e.tb_obj, obj, GR_ED_OBJ_BYTES);
    e.tb_index = index;
    gr_tbt_rebuild(c);
}

void gr_tbt_rebuild(ginfodf*) {}
