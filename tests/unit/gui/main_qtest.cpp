// One QApplication for every test class of the desktop program's units,
// run in a home of their own (support/sealed_home.h) however they are
// started, removed when they end.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/strutil.h"
#include "core/temp_names.h"
#include "support/sealed_home.h"

#include "gui/kit/kit_alert.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui_units.h"

namespace {
[[noreturn]] void unit_alert_failed(const std::string& why)
{
    fprintf(stderr, "unexpected alert: %s\n", why.c_str());
    std::abort();
}
}  // namespace

int main(int argc, char** argv)
{
    // Screenshots for a reviewer go where ORVEL_SHOTS names, when the units
    // are run by hand with it (the seal drops what the caller set).
    const char* shots_env = getenv("ORVEL_SHOTS");
    const std::string shots = shots_env ? shots_env : "";
    const std::string home = sealed_home_make("unit-gui");
    if (!shots.empty()) setenv("ORVEL_SHOTS", shots.c_str(), 1);
    if (home.empty()) {
        perror("no scratch home could be made");
        return 2;
    }
    str_lcopy(tmpdir_path, sealed_home_tmp(home).c_str(), sizeof tmpdir_path);
    // The sessions' screen, with room for the main window's default frame.
    setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + ORVEL_SOURCE_SHARE + "../tests/unit/gui/screen.json").c_str(), 0);
    int failed = 0;
    {
        QApplication app(argc, argv);
        OVApplication application(&app);
        OVAppDelegate delegate;
        // Texts are their keys and alerts take queued answers, as in a
        // scripted session.
        shell_loc_tables(false);
        kit_script_answers_on(unit_alert_failed);
        failed += run_pump_units(argc, argv);
        failed += run_frame_units(argc, argv);
        failed += run_string_units(argc, argv);
        failed += run_alert_units(argc, argv);
        failed += run_busy_units(argc, argv);
        failed += run_script_units(argc, argv);
        failed += run_pane_units(argc, argv);
        failed += run_mainwin_units(argc, argv);
        failed += run_prefs_units(argc, argv);
        failed += run_expb_units(argc, argv);
        failed += run_scripting_units(argc, argv);
        failed += run_menus_units(argc, argv);
        failed += run_file_menus_units(argc, argv);
        failed += run_dialog_units(argc, argv);
        failed += run_print_units(argc, argv);
        failed += run_print_graph_units(argc, argv);
        failed += run_graph_save_units(argc, argv);
        failed += run_varstore_units(argc, argv);
        failed += run_vars_units(argc, argv);
        failed += run_viewer_units(argc, argv);
        failed += run_doedit_units(argc, argv);
        failed += run_doedit_document_units(argc, argv);
        failed += run_dataeditor_units(argc, argv);
        failed += run_graphview_units(argc, argv);
        failed += run_graphwindow_units(argc, argv);
        failed += run_doedit_window_units(argc, argv);
        failed += run_grapheditor_units(argc, argv);
        failed += run_doedit_edit_units(argc, argv);
        failed += run_graphoverlay_units(argc, argv);
        failed += run_doedit_find_units(argc, argv);
        failed += run_importdelim_units(argc, argv);
        failed += run_importdialogs_units(argc, argv);
        failed += run_var_search_units(argc, argv);
        failed += run_deprops_units(argc, argv);
        failed += run_project_units(argc, argv);
        failed += run_projedit_units(argc, argv);
        failed += run_semcanvas_units(argc, argv);
        failed += run_semhit_units(argc, argv);
        failed += run_semwindow_units(argc, argv);
        failed += run_semdocument_units(argc, argv);
    }
    sealed_home_remove(home);
    return failed ? 1 : 0;
}
