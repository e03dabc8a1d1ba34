// The dialog window's controller and the window layer over Qt.
#pragma once
#include <string>

class QFileDialog;
class dlg_window_layer;
class dw_node;

// Installs the Qt window layer in the dialog engine.
void dw_install_layer();
dlg_window_layer* dw_layer();
// Shows a window: raised and made key, modal ones over their parent (a
// child dialog) or the application, without waiting.
void dw_window_show(dw_node* window);
// A window moved: the dialog's position, and for a top-level dialog the
// dialog point.
void dw_window_moved(dw_node* window);
// Where the next dialog's window is made before it is placed.
void dw_dialog_point(double* x, double* y);
// Restores the dialog point when the window layout goes back to its defaults.
void dw_apply_window_settings(bool use_defaults);
// A file panel, run modally (Qt's own panel, known as "filePanel"); the
// chosen path, the quoted paths of a multiple selection, or "".
std::string dw_run_file_panel(bool save, const std::string& filter, const std::string& defext, bool multiselect,
                              bool directory);
// The last panel made, until the next one.
QFileDialog* dw_last_file_panel();
bool dw_node_alive(const dw_node* n);
bool dw_node_in_window(const dw_node* n, const dw_node* window);
