// The parsed resource's lifetime.
#include "dialog/dlg_rsrc.h"

dlg_pos dlg_last_pos;

void dlg_rsrc_clear_parse(dlg_rsrc& r)
{
    r.dialogs.clear();
    r.scripts.clear();
    r.lists.clear();
    r.programs.clear();
    r.position = {};
    r.position_defined = false;
    for (auto& b : r.buttons) b = {};
    r.version = 0;
}

void dlg_rsrc_free(dlg_rsrc& r)
{
    r.rsrc_name.clear();
    r.obj_name.clear();
    dlg_rsrc_clear_parse(r);
    r.state = 0;
}
