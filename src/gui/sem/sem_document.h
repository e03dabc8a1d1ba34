// A SEM diagram as a document: Save and Save As through the save panel
// (the diagram by the model's Save, a PDF, bitmaps at the workspace's size,
// PostScript and EPS by a typed "graph export"), printing, copying, and
// the question about unsaved changes when a tab or window closes or the
// program quits. The type rules are the Qt-free sem_files'.
#pragma once
#include <QString>
#include <functional>

class QMimeData;
class OVSEMTabItem;
class OVSEMWindowController;
struct ginfodf;
struct kit_alert;

// The save-changes question: Save 1000, Cancel 1001 (Escape), Don't Save
// 1002 (Ctrl+D), the message naming the diagram.
kit_alert sem_save_changes_alert(const ginfodf* c);

// Sheet form: false when the diagram has no unsaved changes; otherwise the
// question goes up as a sheet and true says the close must wait for it.
// Its answer: Cancel keeps all; Save saves a diagram that has a path and
// keeps it open, else asks for one with the panel and, once saved, goes on
// closing (the tab, or with window_closing the window's diagrams); Don't
// Save clears the changed mark and closes the tab again (and then the
// window's other diagrams).
bool sem_need_to_save_changes(OVSEMTabItem* it, bool window_closing);
// Modal form: 1002 for an unchanged diagram, else the window comes to the
// front and the button's answer.
int sem_need_to_save_changes_modal(OVSEMTabItem* it);
// Asks modally and closes the diagram: false when Cancel (or a failed
// save) keeps it.
bool sem_destroy_graph_modal(OVSEMTabItem* it);
// Quitting: every diagram in turn, stopping at the first kept.
bool sem_destroy_all_graphs();

// Save (save_as false: to the path the diagram is known by, unless it has
// none) and Save As; filter offers every type, else the diagram alone.
// Refused (false) while the graph editor is busy. Modal answers whether it
// saved; otherwise true once the panel was answered, and on_saved (when
// given) runs after a save from the panel.
bool sem_save_graph_as(OVSEMTabItem* it, bool save_as, bool filter, bool modal,
                       const std::function<void()>& on_saved = {});
// Writes path as the name's extension or pop-up item (0-based) says: false
// when nothing was written (a path that cannot be converted, or quoted
// for a typed command, which beeps; a failed diagram save; a failed PDF or
// bitmap write, which the alert reports).
bool sem_save_with_filename(OVSEMTabItem* it, const QString& path, int item);
// A bitmap of the diagram at the workspace's size in pixels (GW_IMAGE_
// format): 0 written, else non-zero with nothing in place.
int sem_save_bitmap(OVSEMTabItem* it, const char* path, int format, int quality);
// The workspace's size in pixels, as bitmaps are made.
void sem_workspace_size(OVSEMTabItem* it, int* w, int* h);

// Prints through the print panel (none without show_dialog): 0 printed,
// 1 cancelled, else an error.
int sem_print_document(OVSEMTabItem* it, bool show_dialog = true);
// What Copy puts on the clipboard: the PDF, and a PNG of the workspace's
// size when "includeBitmapInClipboard" is on.
QMimeData* sem_copy_data(OVSEMTabItem* it);
void sem_copy(OVSEMTabItem* it);

// The engine's copy and print of a graph (gr_ctx_copy, gr_ctx_print) take
// a diagram's canvas for a SEM diagram; other graphs go on as before.
void sem_document_install();

// The window's Save As, Print and Copy actions (for the File and Edit
// menus while it is key) working on its selected diagram.
void sem_document_actions(OVSEMWindowController* w);
