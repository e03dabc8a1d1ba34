// The member functions of the built-in dialog classes, by class.
#include "dialog/dlg_install.h"

#include <cstring>

#include "dialog/dlg_dialog_members.h"
#include "dialog/dlg_members.h"
#include "interp/hooks.h"

namespace {

// Classes missing here (d_psvector among them) reach their parents'
// functions through inheritance.
cls_engine_fn class_member(const char* class_name, const char* member)
{
    static const struct {
        const char* cls;
        cls_engine_fn (*resolve)(const char*);
    } classes[] = {
        {"d_resource", dlg_dialog_resolve}, {"d_dialog", dlg_dialog_resolve},  {"d_boolean", dlg_boolean_resolve},
        {"d_pboolean", dlg_boolean_resolve}, {"d_double", dlg_double_resolve}, {"d_pdouble", dlg_double_resolve},
        {"d_string", dlg_string_resolve},   {"d_pstring", dlg_string_resolve}, {"d_svector", dlg_svector_resolve},
    };
    for (const auto& c : classes)
        if (strcmp(c.cls, class_name) == 0) return c.resolve(member);
    return nullptr;
}

}  // namespace

void dialog_install() { interp_hooks.dialog_member = class_member; }
