#include "gui/main/manage_windows.h"

#include <QList>

#include "gui/cmd/hooks.h"
#include "gui/kit/kit_keywin.h"
#include "gui/main/command_view.h"
#include "gui/main/pane_layout.h"
#include "gui/main/print_entry.h"
#include "gui/main/text_window_view.h"
#include "gui/main/viewer_registry.h"
#include "gui/main/viewer_window.h"
#include "help/text_window.h"
#include "help/viewer/view_windows.h"

namespace {

int (*manage_shell_answers)(int op, const char* arg) = nullptr;

OVTextWindowView* manage_view_of(wininfodf* w) { return w ? reinterpret_cast<OVTextWindowView*>(w->view) : nullptr; }

// The Viewer a print request means: the selected tab of the front Viewer
// window.
OVTextWindowView* manage_front_viewer()
{
    const QList<OVViewerWindowController*>& all = OVViewerArrayController::windowControllers();
    return all.isEmpty() ? nullptr : all.front()->selectedViewer();
}

int manage_answer(int op, const char* arg)
{
    switch (op) {
    // The main window becomes the key one at once, as a Viewer does, so
    // that the keys that follow are its pane's.
    case GUI_MANAGE_FORWARD_RESULTS:
        if (OVTextWindowView* r = manage_view_of(win_results())) {
            kit_bring_front(r->window());
            r->setFocus();
        }
        return 0;
    case GUI_MANAGE_FORWARD_COMMAND:
        mw_cmd_show_front();
        if (OVCommandView* c = OVCommandView::sharedInstance()) {
            kit_bring_front(c->window());
            c->setFocus();
        }
        return 0;
    case GUI_MANAGE_FORWARD_REVIEW: OVInterfaceLayoutController::showReview(); return 0;
    case GUI_MANAGE_FORWARD_VARIABLES: OVInterfaceLayoutController::showVariables(); return 0;
    case GUI_MANAGE_FORWARD_VIEWER:
        // A name no Viewer has, or no Viewer at all, is not an error.
        if (arg && arg[0]) {
            if (wininfodf* w = view_find_named(arg)) ov_viewer_show(w, false);
        } else {
            ov_viewer_manage_front(1);
        }
        return 0;
    case GUI_MANAGE_PRINT_VIEWER:
        if (OVTextWindowView* v = manage_front_viewer()) gui_print_view(v, PRINT_KIND_TEXT);
        return 0;
    case GUI_MANAGE_PRINT_RESULTS:
        if (OVTextWindowView* v = manage_view_of(win_results())) gui_print_view(v, PRINT_KIND_TEXT);
        return 0;
    case GUI_MANAGE_RESTORE:
        if (manage_shell_answers) manage_shell_answers(op, arg);
        mw_cmd_show_front();
        return 0;
    default: return manage_shell_answers ? manage_shell_answers(op, arg) : 0;
    }
}

}  // namespace

void mw_manage_install()
{
    if (gui_cmd_hooks.manage == manage_answer) return;
    manage_shell_answers = gui_cmd_hooks.manage;
    gui_cmd_hooks.manage = manage_answer;
}
