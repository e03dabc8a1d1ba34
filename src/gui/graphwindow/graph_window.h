// One graph window: the graph list (140 points, collapsible) beside a
// stack of tabs, one graph each, with no tab strip; the "Graph Toolbar"
// (Open, Save, Print, Copy, Rename Graph, Graph Editor); the frame kept as
// "NSWindow Frame Graph" in the interface preferences, the first window
// 680 x 500 and centred, later ones cascading from a point all graph
// windows share; Close Tab and the tab-stepping actions; the question
// before a window with several graphs closes.
#pragma once
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPoint>
#include <functional>

#include "gui/kit/kit_frame.h"

class QAction;
class QKeyEvent;
class QSplitter;
class QStackedWidget;
class QToolBar;
class OVGraphTabItem;
class OVGraphTableView;
class OVGraphWindowController;
struct ginfodf;

class OVGraphWindow : public OVFramedWindow {
    Q_OBJECT
public:
    explicit OVGraphWindow(OVGraphWindowController* c);
    OVGraphWindowController* controller() const { return c_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void becameKey() override;
    void frameChanged() override;
    void keyPressEvent(QKeyEvent* e) override;
    // A tab dragged from a graph view moves here when its graph is ready.
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    OVGraphWindowController* c_;
};

class OVGraphWindowController : public QObject {
    Q_OBJECT
public:
    OVGraphWindowController();
    ~OVGraphWindowController() override;

    static const char* preferenceName() { return "Graph"; }
    // Lays every graph window out again: from the saved frame, or (reset)
    // at 680 x 500 with the first centred; each cascades from the one before.
    static void applyWindowSettings(bool reset);
    // The windows that asked to come forward while the program was hidden
    // come forward now, cascaded in the order they asked.
    static void showHiddenGraphs();
    // Whether the program counts as hidden (a unit sets it; the desktop
    // never hides the whole program).
    static void setApplicationHidden(bool hidden);
    static bool applicationHidden();

    OVGraphWindow* window() const { return window_; }
    QSplitter* splitView() const { return split_; }
    QStackedWidget* tabView() const { return tabs_; }
    OVGraphTableView* tableView() const { return list_; }
    QWidget* listSubview() const;
    QToolBar* toolbar() const { return toolbar_; }
    // A toolbar item by its identifier ("Open", "Save", "Print", "Copy",
    // "Rename Graph", "Graph Editor").
    QAction* toolbarItem(const QString& id) const;
    QAction* action(const char* name) const;

    // Tabs.
    void addTab(OVGraphTabItem* item);
    // The tab placed at that index (out of range: at the end).
    void insertTab(OVGraphTabItem* item, int index);
    void removeTab(OVGraphTabItem* item);
    int tabCount() const;
    int indexOfTab(const OVGraphTabItem* item) const;
    QList<OVGraphTabItem*> items() const;
    OVGraphTabItem* selectedItem() const;
    ginfodf* selectedGInfo() const;
    void selectTab(OVGraphTabItem* item);
    // The tab's graph was renamed: the window title follows the selected one.
    void tabTitleChanged(OVGraphTabItem* item);

    void showGraphList(bool show);
    bool graphListShown() const;
    void showFront();
    // Brings the window forward, unless the interface is locked; while the
    // program is hidden it waits among the hidden windows instead.
    void focusWindow();
    // A key typed over the graph goes to the Command pane (true when it did).
    bool forwardKey(QKeyEvent* e);

    // Actions.
    void performCloseTab();
    void performCloseTabViewItem(OVGraphTabItem* item);
    void selectNextTabItem();
    void selectPreviousTabItem();
    bool validateAction(QAction* a);
    // Close Tab takes Ctrl+W and Close Ctrl+Shift+W while there are several tabs.
    void validateCloseItems();

    // Closing.
    bool windowShouldClose();
    void windowWillClose();
    void windowDidBecomeKey();
    // Ends a question shown on the window; false when none was.
    bool endSheet() { return false; }
    // The last tab went: the window closes without asking.
    void closeEmptyWindow();
    bool closeWindow() const { return close_window_; }
    void setCloseWindow(bool on) { close_window_ = on; }

    void saveFrame();

private:
    bool restoreFrame();
    void buildToolbar();
    QAction* addWindowAction(const char* name, const QKeySequence& keys, std::function<void()> fn);
    void selectedChanged();

    OVGraphWindow* window_;
    QSplitter* split_;
    OVGraphTableView* list_;
    QStackedWidget* tabs_;
    QToolBar* toolbar_ = nullptr;
    bool close_window_ = false;
    bool closing_ = false;
};

// A graph window's title: the localised graph (or SEM builder) label, and
// " — name" for a named graph.
QString gw_window_title(const ginfodf* c);
// The graph window that shows a graph of that name (the tab label: "Graph"
// for an unnamed one), or none.
OVGraphWindowController* gw_window_showing(const QString& name);
// The scripted session's objects of the graph windows ("Graph",
// "Graph:NAME", "Graph/view", "Graph/tableView", "Graph/toolbar/<id>").
void gw_graph_script_install();
