// The Window menu's items that bring the program's main windows forward:
// the Results, the Command pane, the Data Editor (edit or browse), the
// Variables Manager and the script editor; the item of the window in front
// is checked.
#pragma once
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;

// What the Data Editor tells the menu, filled when that window comes: its
// mode (-1 not open, 0 browsing, 1 editing), how it is brought forward and
// its window's title.
struct shell_data_editor {
    std::function<int()> mode;
    std::function<void()> front;
    std::function<bool()> is_front;  // its window is the key one
    std::function<QString()> title;
};
void shell_set_data_editor(shell_data_editor de);

// One open Viewer page as the Window menu lists it: its title, whether it
// is the page in front (the selected tab of the key window), and what
// brings it forward. The Viewer windows hand in the lister.
struct shell_window_entry {
    QString title;
    bool front = false;
    std::function<void()> bring;
};
void shell_set_viewer_lister(std::function<std::vector<shell_window_entry>()> list);
// The open Viewers as the lister gives them (none without one).
std::vector<shell_window_entry> shell_viewer_entries();

// The graph windows tell the menu their graphs (listed after "Close All
// Graphs", each bringing its tab forward), how the front graph comes
// forward (Graph) and how all close (Close All Graphs).
struct shell_graph_windows {
    std::function<std::vector<shell_window_entry>()> list;
    std::function<void()> front;
    std::function<bool()> close_all;
    // Whether a graph has its editor on (Break is then not offered).
    std::function<bool()> editor_active;
};
void shell_set_graph_windows(shell_graph_windows g);
const shell_graph_windows& shell_graph_windows_of();

class OVWindowMenuDelegate {
public:
    static OVWindowMenuDelegate* sharedInstance();
    OVWindowMenuDelegate();
    ~OVWindowMenuDelegate();
    OVWindowMenuDelegate(const OVWindowMenuDelegate&) = delete;
    OVWindowMenuDelegate& operator=(const OVWindowMenuDelegate&) = delete;

    // Puts the items at the top of the Window menu.
    void awakeFromNib(QMenu* windowMenu);
    static void showResults();
    static void showCommand();
    static void dataEditorWindowAction();
    // Brings the Data Editor forward when it is open in that mode, else
    // types the command that opens it so.
    static void showDataEditor();
    static void showDataBrowser();
    static void SelectTopDofile();
    bool validateMenuItem(QAction* a) const;
    // Lists the open Viewers after "Close All Viewers", each item
    // (tabbedWindowAction, tagged by its place) bringing its page forward.
    void menuNeedsUpdate(QMenu* windowMenu);
    // The main window's two layout items, shown in the menu too.
    QAction* widescreenViewMenuItem() const { return widescreen_; }
    QAction* combinedViewMenuItem() const { return combined_; }

private:
    QAction* widescreen_ = nullptr;
    QAction* combined_ = nullptr;
};
