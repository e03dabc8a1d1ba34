// The dialog engine's slots in the interpreter's hook tables.
#include "dialog/dlg_install.h"

#include <cstring>

#include "dialog/dlg_control.h"
#include "dialog/dlg_load.h"

namespace {

// One resolver per built-in dialog class that has engine functions; the
// classes without a row reach their parents' (every control class reaches
// d_control's).
const struct {
    const char* cls;
    dlg_member_fn (*resolve)(const char* member);
} dlg_class_resolvers[] = {
    {"d_control", dlg_control_resolve},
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
    cls_dialog_hooks.member = dlg_class_member;
    discard_hooks.dialogs_close = dlg_close_all;
}
