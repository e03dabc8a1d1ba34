// The parsed resource's lifetime.
#include "dialog/dlg_rsrc.h"

#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"

dlg_pos dlg_last_pos;

namespace {

int find_resource_file(const char* name, char* out) { return path_find_ado(name, nullptr, 1, out); }

}  // namespace

std::string dlg_resource_text(const char* key)
{
    char buf[1024];
    const char* t = loc_lookup("dlg", key, buf, sizeof buf, find_resource_file);
    return t ? t : key;
}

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
