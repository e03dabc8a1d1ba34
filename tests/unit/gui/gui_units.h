// The test classes of unit_gui, run one after another by its main.
#pragma once
#include <QImage>
#include <QObject>
#include <string>
#include <vector>

class QWidget;

int run_pump_units(int argc, char** argv);
int run_frame_units(int argc, char** argv);
int run_string_units(int argc, char** argv);
int run_alert_units(int argc, char** argv);
int run_busy_units(int argc, char** argv);
int run_script_units(int argc, char** argv);
int run_pane_units(int argc, char** argv);
int run_mainwin_units(int argc, char** argv);
int run_prefs_units(int argc, char** argv);
int run_expb_units(int argc, char** argv);
int run_scripting_units(int argc, char** argv);
int run_menus_units(int argc, char** argv);
int run_file_menus_units(int argc, char** argv);
int run_dialog_units(int argc, char** argv);
int run_print_units(int argc, char** argv);
int run_print_graph_units(int argc, char** argv);
int run_graph_save_units(int argc, char** argv);
int run_varstore_units(int argc, char** argv);
int run_vars_units(int argc, char** argv);
int run_viewer_units(int argc, char** argv);
int run_doedit_units(int argc, char** argv);
int run_doedit_document_units(int argc, char** argv);
int run_dataeditor_units(int argc, char** argv);
int run_graphview_units(int argc, char** argv);
int run_graphwindow_units(int argc, char** argv);
int run_doedit_window_units(int argc, char** argv);
int run_grapheditor_units(int argc, char** argv);
int run_doedit_edit_units(int argc, char** argv);
int run_graphoverlay_units(int argc, char** argv);
int run_doedit_find_units(int argc, char** argv);
int run_importdelim_units(int argc, char** argv);
int run_importdialogs_units(int argc, char** argv);
int run_var_search_units(int argc, char** argv);
int run_deprops_units(int argc, char** argv);
int run_project_units(int argc, char** argv);
int run_projedit_units(int argc, char** argv);
int run_semcanvas_units(int argc, char** argv);
int run_semhit_units(int argc, char** argv);
// The engine's layers and command line, installed once for the units that
// run commands (false when the line cannot be had).
bool gui_units_engine();
// The graph engine set up afresh for a SEM diagram drawn on the built-in
// context at 100 % (false without the engine).
bool gui_units_sem_setup();
// Runs the lines as commands in turn; true when every one ran and the
// built-in context's drawing is complete.
bool gui_units_draw(const std::vector<std::string>& lines);
// What a paint of the whole widget puts over a magenta ground.
QImage gui_units_render(QWidget* w);
int run_semwindow_units(int argc, char** argv);
int run_semdocument_units(int argc, char** argv);
