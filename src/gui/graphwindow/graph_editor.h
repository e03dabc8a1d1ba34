// The graph editor in a graph window: turning it on and off (the editor
// size, the locked interface, the title, the question about unsaved
// changes), its context menu and the Graph menu's Object submenu, Undo and
// Redo, the Graph, Object and Play menus (OVGraphMenuDelegate), the
// editor's actions, and recordings (their folder, saving and playing).
#pragma once
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>
#include <string>

class OVGraphView;
class OVGraphWindowController;
class QAction;
struct ginfodf;

// The shared Graph, Object and Play menus with the Undo, Redo and editor
// items; made at the first use.
class OVGraphMenuDelegate : public QObject {
    Q_OBJECT
public:
    static OVGraphMenuDelegate* sharedInstance();
    // The bar shows the Graph menu while a graph window is open (shown or
    // hidden with the program), and not after the last one closed.
    static void followGraphWindows();
    QMenu* graphMenu() const { return graph_; }
    QMenu* objectMenu() const { return object_; }
    QMenu* playMenu() const { return play_; }
    QAction* undoMenuItem() const { return undo_; }
    QAction* redoMenuItem() const { return redo_; }
    QAction* graphEditorMenuItem() const { return editor_; }
    QAction* renameGraphMenuItem() const { return rename_; }
    // The Object menu is about to open: its titles, then the graph's
    // programs set it up for the selection.
    void menuNeedsUpdate();

private:
    OVGraphMenuDelegate();
    QMenu* graph_;
    QMenu* object_;
    QMenu* play_;
    QAction* undo_;
    QAction* redo_;
    QAction* editor_;
    QAction* rename_;
};

// What starting the editor on a graph needs: a graph drawn by the graph
// commands' programs (a graph with a name, the object the editor's events
// go to), which graphs drawn by gr7 or gdi and graphs read from files are
// not. The need is named "live-graph"; nothing for no graph.
struct kit_need;
kit_need ge_edit_need(const ginfodf* c);

// The window's size before the graph's editor gave it the editor's size;
// invalid when the editor is off (or was started in full screen).
QSize ge_size_without_editor(const ginfodf* c);
// Starts (on) or stops the editor of the graph: true when it switched.
bool ge_setup_graph_editor(bool on, ginfodf* c);
void ge_toggle_graph_editor(OVGraphWindowController* w);
// The graph view's editor hooks (toggle, stop before a close).
void ge_view_made(OVGraphView* v);

// The context menu of the editor.
bool ge_context_menu_creating(const ginfodf* c);
void ge_set_context_menu_creating(const ginfodf* c, bool on);
void ge_create_context_menu(ginfodf* c, QWidget* view, QPoint global);
QMenu* ge_context_menu(const ginfodf* c);

// The editor's actions on the graph: the Graph menu's modes (0 title,
// 1 size, 2 aspect, 3 region, 4 organization).
void ge_graph_menu_action(ginfodf* c, int tag);
// The Graph menu's object items by action name and tag (the plot region or
// a reference line, the x or y axis, the legend, a new scheme, deselect,
// unlock all), and whether the graph has what each acts on.
void ge_graph_object_action(ginfodf* c, const std::string& action, int tag);
bool ge_graph_object_enabled(const ginfodf* c, const std::string& action, int tag);
// The dialog file an object item opens ("" for the items that open none).
std::string ge_object_dialog(const ginfodf* c, const std::string& action);

// Recordings: the folder (PERSONAL followed by "grec/", "~" expanded; made
// when create); a name or path typed into the save sheet as the file it
// names; the save (RecorderEnd) and playing (RecorderPlay) of one.
std::string gw_recordings_dir(bool create);
QString ge_recording_path(const QString& typed);
// The graph's recording saved to path: the programs' return code, 603
// when the path cannot be put on a command line.
int32_t ge_save_recording(ginfodf* c, const QString& path);
// false when the path cannot be put on a command line (nothing played).
bool ge_play_recording(ginfodf* c, const QString& path);
void ge_populate_play_menu();
// The save-recording sheet's Save with the text typed (overwrite: the
// save panel already asked about replacing): the return code, -1 when
// declined.
int32_t ge_save_recording_typed(ginfodf* c, const QString& typed, bool overwrite);
// The palette's record and pause buttons show the graph's recorder.
void ge_sync_record_button(const ginfodf* c);
// The record button's stop: ends an empty recording, else asks for a name.
void ge_stop_recording(ginfodf* c);

// The sessions' objects and verbs of the editor: the overlay's state,
// `mouse OBJECT press|drag|move|release|dclick|rclick X Y [shift] [alt]`
// and `fire OBJECT busy|shift` (one tick of a running timer).
void ge_editor_script_install();

// Fills the editor's slots of the graph window hooks and the sessions' objects.
void graph_editor_install();
