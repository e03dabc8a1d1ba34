// The registry of every Viewer text view and Viewer window, both kept in
// most-recently-used order: it makes the view of a Viewer record in a tab
// of a window (or of a new one), removes views and the windows they leave
// empty, and answers every tab strip's questions (select, close, drag,
// drop, tear off). The records are the back end's; destroying one
// (view_destroy) calls back here to take its view away.
#pragma once
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

#include "help/text_window.h"

class QWidget;
class OVTextWindowView;
class OVViewerTabBar;
class OVViewerWindowController;

class OVViewerArrayController : public QObject {
    Q_OBJECT
public:
    static OVViewerArrayController* sharedInstance();
    static QList<OVTextWindowView*>& viewers();
    static QList<OVViewerWindowController*>& windowControllers();

    // The view of a record in a new tab of the front Viewer window that is
    // not minimised, or in a new window; set up for the record.
    static OVTextWindowView* viewerWithWinInfo(wininfodf* w, bool newWindow);
    // A view bound to the record that no window shows (a page laid out
    // before its window exists): sized as a Viewer tab's page.
    static OVTextWindowView* viewerViewWithWinInfo(wininfodf* w, QSize size);
    // Takes the view out of its tab (its window goes with its last tab).
    static void destroyViewer(OVTextWindowView* v);
    // Every record of the window's tabs is destroyed (the window closes).
    static void destroyViewersInWindow(QWidget* window);
    static void redrawWindows();
    static void prependSelectedViewerForWindow(QWidget* window);
    void prependSelectedView(OVTextWindowView* v);

    // The tab strips' delegate.
    bool shouldSelectTab() const;
    void didSelectTab(OVViewerTabBar* bar, int index);
    // Destroys the record (which removes the tab); always false.
    bool shouldCloseTab(OVViewerTabBar* bar, int index);
    bool shouldDragTab() const;
    // Whether a tab may be dropped in that window: only a Viewer window,
    // and not while a page is loading.
    bool validateDrop(QWidget* window) const;
    // Moves the tab into the destination window; the source window goes
    // when it has no tab left.
    void dropTab(OVViewerWindowController* from, int index, OVViewerWindowController* to);
    // A new Viewer window for the tab, its top-left corner under the drop
    // point (global coordinates).
    OVViewerWindowController* tearOffTab(OVViewerWindowController* from, int index, QPoint drop);

    // The size a page of a Viewer tab takes (for views made before their window).
    static QSize pageSize();

private:
    static OVViewerWindowController* newWindowController();
    static void forgetController(OVViewerWindowController* c);
    QList<OVTextWindowView*> viewers_;
    QList<OVViewerWindowController*> controllers_;
};

// The window under a graph tab's drag (the graph window sets it); it does
// not own the window.
class OVGraphDragAssistant {
public:
    static OVGraphDragAssistant* sharedInstance();
    QWidget* draggingDestinationWindow() const { return window_; }
    void setDraggingDestinationWindow(QWidget* w) { window_ = w; }

private:
    QPointer<QWidget> window_;
};

// The desktop's Viewer requests of the text-window port.
textwin_view* ov_viewer_open(wininfodf* w, int newWindow);
void ov_viewer_destroy(wininfodf* w);
void ov_viewer_toolbar(wininfodf* w, int tag, int enabled);
void ov_viewer_label(wininfodf* w, const char* label);
void ov_viewer_command_field(wininfodf* w, const char* text);
void ov_viewer_show(wininfodf* w, bool onlyIfHidden);
bool ov_viewer_measuring_view(wininfodf* w);
void ov_viewer_needs_refresh(wininfodf* w, int on);

// A log, ovtx or help file shown in a new Viewer: 1, or -1 when the path
// has no form the engine takes.
int ov_viewer_view_file(const QString& path);
// A help search of the text by the search fields' scope, shown in the
// front Viewer (a new one when none is open).
void ov_viewer_help_search(const char* text);

// Hands the Print submenu the open Viewers and the printer of views.
void ov_viewer_install();

// The window command's entries: the front Viewer window closed (as its
// close button does) or brought forward; 0 when there was one, else 1
// (nothing done).
int ov_viewer_manage_front(int forward);
