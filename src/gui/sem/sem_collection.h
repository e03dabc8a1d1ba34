// The SEM windows and their diagrams: a new diagram opens as a tab of the
// most recent SEM window ("semOpenTabbed", the default) or in a window of
// its own; a tab closes only once its diagram is drawn, idle and saved or
// given up; the last tab closes its window. SEM diagrams share the graph
// registry's list of graphs, so the engine finds the most recent graph of
// either kind; the graph registry hands SEM contexts to this collection.
#pragma once
#include <QByteArray>
#include <QList>
#include <QPoint>

#include "gui/graphwindow/graph_registry.h"

class QDragEnterEvent;
class QDropEvent;
class QWidget;
class OVSEMWindowController;
struct ginfodf;

class OVSEMArrayController : public OVBaseGraphArrayController {
    Q_OBJECT
public:
    static OVSEMArrayController* sharedInstance();
    static bool exists();
    static QList<OVSEMWindowController*>& windowControllers();

    // A new window controller at the front of the list.
    OVSEMWindowController* getWindowController();
    // The diagram's tab: in the most recent SEM window unless newWindow
    // (or there is none), selected, its window brought forward.
    OVGraphTabItem* graphWithGInfo(ginfodf* c, const QString& title, bool newWindow) override;
    // The engine frees the diagram: its tab goes (the one before it is
    // selected) and, with the last, its window and controller.
    void destroyGraph(OVGraphTabItem* item) override;
    void titleChanged(OVGraphTabItem* item) override;
    void focusGraph(OVGraphTabItem* item) override;

    // The window controller showing the item, or none.
    static OVSEMWindowController* controllerOf(const OVGraphTabItem* item);
    // The close request of a tab: silently refused while the diagram is
    // not completely drawn, the builder or editor is busy, or it has
    // unsaved changes that the save question keeps; else the diagram goes.
    bool shouldCloseTab(OVGraphTabItem* item);
    // Has the engine free the diagram (which comes back through destroyGraph).
    void destroyItem(OVGraphTabItem* item);
    // Saves the diagram at once; false when it could not be saved.
    static bool saveItem(OVGraphTabItem* item);
    // Asks once about every unsaved diagram before the program quits:
    // false when the user keeps them.
    static bool canSemClose();

    // A SEM tab dragged over or dropped on a window: only SEM windows take it.
    static void dragEnter(QWidget* window, QDragEnterEvent* e);
    static void drop(QWidget* window, QDropEvent* e);
    // A tab dropped outside every window: its own new window, the tab
    // strip's start under the point.
    static OVSEMWindowController* tearOff(OVGraphTabItem* item, QPoint at);
    // Moves a tab into another SEM window (false when refused).
    static bool moveTab(OVGraphTabItem* item, OVSEMWindowController* to);

private:
    QList<OVSEMWindowController*> controllers_;
};

// Fills the SEM slots of the graph engine's window hooks, the registry's
// SEM collection, the quit question and the session's "SEM" objects.
void sem_window_install();
