// The orvel-gui executable: the engine in a Qt window. It connects the
// layers as the terminal program does, with the desktop's interface in the
// core's slots; "-script FILE" runs a scripted headless session (taken out
// of the options before the engine reads them).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/hooks.h"
#include "core/startup.h"
#include "gui/cmd/sem/sem_install.h"
#include "gui/dialog/dw_install.h"
#include "gui/dialog/expb_window.h"
#include "gui/doedit/doedit_install.h"
#include "gui/dataeditor/de_filter_window.h"
#include "gui/project/project_install.h"
#include "gui/dataeditor/de_install.h"
#include "gui/graphwindow/graph_view.h"
#include "gui/graphwindow/graph_registry.h"
#include "gui/graphwindow/graph_window.h"
#include "gui/graphwindow/ge_browser.h"
#include "gui/sem/sem_collection.h"
#include "gui/importdialogs/imp_install.h"
#include "gui/kit/kit_beep.h"
#include "gui/kit/kit_dialog_files.h"
#include "gui/kit/kit_pump.h"
#include "gui/kit/kit_script.h"
#include "gui/kit/kit_script_rows.h"
#include "gui/main/results_pane.h"
#include "gui/main/review_pane.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/recent_files.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_window_cmd.h"
#include "gui/shell/shell_script.h"
#include "gui/main/main_window.h"
#include "gui/main/manage_windows.h"
#include "gui/main/vars_refresh.h"
#include "gui/main/results_pane.h"
#include "ui/blas_spin.h"
#include "ui/layers.h"

namespace {

// Adds the program's name and a line end, while gui_usage writes its text exactly as given.
void gui_startup_alert(const char* text) { fprintf(stderr, "orvel: %s\n", text); }
void gui_usage(const char* text) { fputs(text, stderr); }

// Fills the slots through which the core reaches the desktop and lets each part of the interface
// install itself. It has to run before orvel_main, which starts the engine that uses them. Should
// an install call write a slot that is also assigned here, the later write wins, so moving a line
// can change which function stays in place.
void gui_install()
{
    gui_hooks.run_app = gui_run_app_qt;
    gui_hooks.pump_events = gui_pump_events_qt;
    gui_hooks.msgbox = gui_msgbox_engine;
    gui_hooks.terminate = gui_terminate_qt;
    gui_hooks.beep = gui_kit_beep;
    gui_hooks.startup_alert = gui_startup_alert;
    gui_hooks.usage = gui_usage;
    gui_hooks.ui_set_text = shell_set_command_text;
    gui_hooks.submit_command = shell_submit_command;
    gui_hooks.results_sink = shell_results_sink;
    gui_hooks.set_busy = gui_set_busy_qt;
    gui_hooks.notify_user = gui_notify_user_qt;
    gui_hooks.pump_java_events = gui_pump_java_events_qt;
    gui_hooks.pump_waiting = gui_pump_waiting_qt;
    gui_hooks.pump_idle = gui_pump_idle_qt;
    gui_hooks.java_register_resource = gui_java_register_resource_slot;
    gui_hooks.save_prefs_close = gui_save_prefs_close_qt;
    gui_hooks.open_startup_file = gui_open_startup_file;
    gui_hooks.pref_open_not_do = gui_pref_open_not_do;
    gui_hooks.locale_id = gui_locale_id;
    gui_hooks.update_check_prompt = gui_update_check_prompt_engine;
    gui_hooks.review_push = mw_review_append;
    gui_hooks.review_record_rc = mw_review_record_rc;
    gui_hooks.review_set_max = mw_review_set_max;
    gui_hooks.set_linegap = mw_set_linegap;
    gui_hooks.set_status_text = mw_set_status_text;
    gui_hooks.set_title_path = mw_set_window_title;
    gui_hooks.data_changed = mw_data_changed;
    // Commands run over the bus change the data as typed ones do.
    script_data_changed_hook = mw_data_changed;
    gui_hooks.varprops_changed = mw_varprops_changed;
    mw_install_main_window();
    expb_install();
    dw_install();
    doedit_install();
    project_install();
    de_install();
    imp_install();
    // Gives the filter window its way to open the expression builder over itself for one field.
    // Going through a slot, the connection is made here. The lambda captures nothing and works
    // only on the two pointers it receives.
    de_filter_expr_builder = [](QWidget* window, QLineEdit* field) { OVExpressionBuilder::openOver(window, field, {}, nullptr, nullptr); };
    graphwindow_install();
    gw_graph_windows_install();
    gw_graph_script_install();
    sem_window_install();
    ge_panes_install();
    gui_hooks.restore_last_cwd = gui_restore_last_cwd_qt;
    shell_window_cmd_install();
    mw_manage_install();
    gw_graph_manage_install();
    gui_hooks.recent_files_add = gui_recent_files_add_qt;
    gui_hooks.open_panel_path = gui_open_panel_path_qt;
    sem_gui_install();
    kit_dialog_files_install();
    kit_script_rows_install();
}

}  // namespace

// Returns 3 when the script cannot be loaded, before any slot is filled; otherwise the result is
// that of orvel_main.
int main(int argc, char** argv)
{
    layers_blas_spin_setting();
    // Holds the pointers from argv, not copies of the strings. The vector lives in main, so the
    // array passed on stays valid until orvel_main returns.
    std::vector<char*> args;
    const char* script = nullptr;
    for (int i = 0; i < argc; ++i) {
        // Index 0 is the program's name and is not examined. A -script at the very end has no file
        // after it and stays in args like an ordinary argument. If the option is repeated, the
        // last file is used: "-script a -script b c" leaves the program's name and c, with script
        // pointing at b.
        if (i > 0 && strcmp(argv[i], "-script") == 0 && i + 1 < argc) {
            script = argv[++i];
            continue;
        }
        args.push_back(argv[i]);
    }
    // Called before the null is appended, so it sees real arguments only.
    shell_take_launch_files(args);
    // Ends the array with a null pointer, as C's argv does. The count passed to orvel_main
    // subtracts it again: two arguments make a size of 3 and a count of 2.
    args.push_back(nullptr);
    if (script) {
        std::string why;
        if (kit_script_load(script, &why)) {
            fprintf(stderr, "orvel-gui: %s\n", why.c_str());
            return 3;
        }
        // Headless, with the installation's texts as a user sees them,
        // unless the caller names a platform: its offscreen settings (such
        // as the screen's size), or a real X server, which paints where the
        // offscreen platform does not.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // The hook is set only for a scripted run, so an ordinary session keeps the pump without
        // it. The platform variable above has to be in place before Qt's application object is
        // created, as Qt reads it then.
        kit_set_pump_hook(kit_script_pump, kit_script_stepping);
    }
    gui_install();
    layers_install();
    return orvel_main(static_cast<int>(args.size()) - 1, args.data());
}
