// The dialog engine's slots in the interpreter's hook tables.
#include "dialog/dlg_install.h"

#include <cstring>

#include "core/hooks.h"
#include "dialog/dlg_child.h"
#include "dialog/dlg_control.h"
#include "dialog/dlg_dialog_members.h"
#include "dialog/dlg_load.h"
#include "dialog/dlg_members.h"
#include "dialog/dlg_open.h"
#include "dialog/dlg_submit.h"

namespace {

// One resolver per built-in dialog class that has engine functions; the
// classes without a row (d_psvector, every control class but d_control)
// reach their parents' functions through inheritance.
const struct {
    const char* cls;
    cls_engine_fn (*resolve)(const char* member);
} dlg_class_resolvers[] = {
    {"d_control", dlg_control_resolve},  {"d_resource", dlg_dialog_resolve}, {"d_dialog", dlg_dialog_resolve},
    {"d_boolean", dlg_boolean_resolve},  {"d_pboolean", dlg_boolean_resolve}, {"d_double", dlg_double_resolve},
    {"d_pdouble", dlg_double_resolve},   {"d_string", dlg_string_resolve},   {"d_pstring", dlg_string_resolve},
    {"d_svector", dlg_svector_resolve},  {"d_child", dlg_child_resolve},     {"d_parent", dlg_parent_resolve},
};

}  // namespace

cls_engine_fn dlg_class_member(const char* class_name, const char* member)
{
    for (const auto& r : dlg_class_resolvers)
        if (strcmp(class_name, r.cls) == 0) return r.resolve(member);
    return nullptr;
}

void dialog_install()
{
    interp_hooks.dialog_member = dlg_class_member;
    discard_hooks.dialogs_close = dlg_close_all;
    engine_hooks.at_prompt = dlg_at_prompt;
}
