// The interface's own dialogs opened by name (about_dlg ... use_dlg): each
// is an action of the desktop's menus, triggered as the user would; a
// window whose action is not there yet opens nothing.
#include "gui/dialog/dw_install.h"

#include <QAction>
#include <cstring>

#include "dialog/dlg_open.h"
#include "gui/kit/kit_objects.h"

namespace {

struct builtin_row {
    const char* name;
    const char* action;
};
const builtin_row kBuiltins[] = {
    {"about_dlg", "aboutOrvel"},
    {"do_dlg", "doFile"},
    {"search_dlg", "searchHelp"},
    {"labeldefine_dlg", "manageValueLabelAction"},
    {"label_manage_dlg", "manageValueLabelAction"},
    {"import_workbook_dlg", "de_import_workbook_dialog"},
    {"import_delimited_dlg", "import_delimited_dialog"},
    {"power_dlg", "power_dialog"},
    {"log_dlg", "logButton"},
    {"save_dlg", "saveDocumentAs"},
    {"use_dlg", "openDocument"},
};

void open_builtin(const char* name)
{
    for (const builtin_row& r : kBuiltins) {
        if (std::strcmp(r.name, name) != 0) continue;
        if (QAction* a = kit_action_find(r.action, nullptr); a && kit_action_validate(a)) a->trigger();
        return;
    }
}

}  // namespace

void dw_builtin_install() { dlg_set_builtin_opener(open_builtin); }
