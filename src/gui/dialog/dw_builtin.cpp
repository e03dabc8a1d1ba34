// The interface's own dialogs opened by name (about_dlg ... use_dlg): most
// are actions of the desktop's menus, triggered as the user would; the
// value-label manager, the Viewer's search page, the workbook and
// delimited-text import dialogs and the power chooser are opened directly.
#include "gui/dialog/dw_install.h"

#include <QAction>
#include <cstring>

#include "dialog/dlg_open.h"
#include "gui/importdialogs/imd_window.h"
#include "gui/importdialogs/imp_workbook.h"
#include "gui/importdialogs/pw_window.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/label_dialog.h"
#include "help/viewer/view_topics.h"

namespace {

struct builtin_row {
    const char* name;
    const char* action;  // the menu action's object name, or null
    void (*open)();      // else what opens the window, or null
};
const builtin_row kBuiltins[] = {
    {"about_dlg", "aboutOrvel", nullptr},
    {"do_dlg", "doFile", nullptr},
    // The Viewer's search page.
    {"search_dlg", nullptr, [] { view_open_topic(1003); }},
    {"labeldefine_dlg", nullptr, mw_open_label_dialog},
    {"label_manage_dlg", nullptr, mw_open_label_dialog},
    {"import_workbook_dlg", nullptr, [] { de_import_workbook_dialog(nullptr, nullptr); }},
    {"import_delimited_dlg", nullptr, OVImportDelimitedViewController::open},
    {"power_dlg", nullptr, OVPowerDialogViewController::open},
    // The Log submenu's first item: begin a log through its save panel.
    {"log_dlg", "logBegin", nullptr},
    {"save_dlg", "saveDocumentAs", nullptr},
    {"use_dlg", "openDocument", nullptr},
};

void open_builtin(const char* name)
{
    for (const builtin_row& r : kBuiltins) {
        if (std::strcmp(r.name, name) != 0) continue;
        if (r.open) r.open();
        else if (!r.action) return;
        else if (QAction* a = kit_action_find(r.action, nullptr); a && kit_action_validate(a)) a->trigger();
        return;
    }
}

}  // namespace

void dw_builtin_install() { dlg_set_builtin_opener(open_builtin); }
