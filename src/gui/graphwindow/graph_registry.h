// The registry of every graph on screen: one tab item per graph context,
// kept most recently selected first, and the graph windows, newest first.
// The engine asks it for a graph's view when the graph first draws, finds
// its current graph through it (the front item of a kind), and tells it
// when a context is freed; the windows ask it to close tabs, to destroy a
// closing window's graphs and to put a selected graph first.
#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

struct ginfodf;
class OVBaseGraphArrayController;
class OVGraphWindowController;

// A tab of a graph window: the page the window's tab stack shows, holding
// the graph's view, linked both ways with its context. The label is the
// graph's name ("Graph" when unnamed).
class OVGraphTabItem : public QWidget {
    Q_OBJECT
public:
    explicit OVGraphTabItem(ginfodf* c);
    ~OVGraphTabItem() override;
    ginfodf* ginfo() const { return c_; }
    // Attaches the context to the item and its view (null detaches).
    virtual void setGInfo(ginfodf* c);
    // Has the engine free the graph, as the tab's close does (false when
    // the graph stays, its editor refusing to stop).
    virtual bool destroyGraph();
    // The graph view (an OVGraphView), kept in the graph's aspect inside
    // the item.
    QWidget* view() const { return view_; }
    // The graph's name, empty when unnamed; the tab's label ("Graph" for
    // an unnamed graph).
    QString label() const { return label_; }
    QString tabLabel() const;
    void setLabel(const QString& l);
    // The small picture the graph list shows.
    virtual QImage thumbnail() const;
    // What identifies the item in a drag: a number that names no memory,
    // looked up among the live items when the drag is dropped.
    QByteArray token() const;
    OVGraphWindowController* controller() const;
    // Repaints the view from the graph's records.
    virtual void refreshImage();
    // The collection whose windows show the item: none for a graph
    // window's tab, the SEM collection for a diagram's.
    OVBaseGraphArrayController* collection() const { return collection_; }
    void setCollection(OVBaseGraphArrayController* c) { collection_ = c; }

protected:
    // An item whose view is another kind of drawing view (a SEM diagram's
    // canvas), made by the caller and placed by the subclass.
    OVGraphTabItem(ginfodf* c, QWidget* view);
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    ginfodf* c_;
    QWidget* view_;
    QString label_;
    OVBaseGraphArrayController* collection_ = nullptr;
};

// What a tabbed collection of windows other than the graph windows (the
// SEM builder's) answers for the tabs it shows. Its tabs are among the
// registry's graphs, most recently selected first, so the engine finds the
// current graph of any kind; the registry hands it the contexts of its
// kind and the calls about its tabs.
class OVBaseGraphArrayController : public QObject {
    Q_OBJECT
public:
    static QList<OVGraphTabItem*>& graphs();
    void prependSelectedView(OVGraphTabItem* item);
    // Whether the item's graph is finished and no editor is on.
    static bool isTabViewItemReady(const OVGraphTabItem* item);

    virtual OVGraphTabItem* graphWithGInfo(ginfodf* c, const QString& title, bool newWindow) = 0;
    virtual void destroyGraph(OVGraphTabItem* item) = 0;
    virtual void titleChanged(OVGraphTabItem* item) { (void)item; }
    virtual void focusGraph(OVGraphTabItem* item) { (void)item; }
};

// The collection that shows SEM diagrams (kind 3), or none: until one is
// set they open as graph windows' tabs.
void gw_set_sem_collection(OVBaseGraphArrayController* c);
OVBaseGraphArrayController* gw_sem_collection();

class OVGraphArrayController : public QObject {
    Q_OBJECT
public:
    static OVGraphArrayController* sharedInstance();
    // Whether the shared instance exists (a graph was shown).
    static bool exists();
    static QList<OVGraphTabItem*>& graphs();
    static QList<OVGraphWindowController*>& windowControllers();
    static QList<OVGraphWindowController*>& hiddenWindowControllers();

    // A new window controller, at the front of the list.
    static OVGraphWindowController* graphWindowController();
    // The tab of a new graph: in a tab of the front window unless
    // newWindow (or no window exists), selected, its window in front.
    static OVGraphTabItem* graphWithGInfo(ginfodf* c, const QString& title, bool newWindow);
    // The item showing the context, or none.
    static OVGraphTabItem* itemOf(const ginfodf* c);
    // Takes a freed context's item out: its tab (the one before it is
    // selected first), and its window with its last tab.
    static void destroyGraph(OVGraphTabItem* item);
    // Has the engine free every graph of the window (each comes back
    // through destroyGraph).
    static void destroyGraphsInWindow(QWidget* window);
    static void prependSelectedGraphForWindow(QWidget* window);
    void prependSelectedView(OVGraphTabItem* item);
    // Closes every graph: false (nothing closed, a beep) when a graph
    // window showed a question, which is dismissed; true with none open.
    static bool closeAllGraphs();
    // Whether the item's graph is finished and no editor is on.
    static bool isTabViewItemReady(const OVGraphTabItem* item);
    // The close request of a tab: refused while its graph is drawing,
    // else the graph is destroyed.
    bool shouldCloseTab(OVGraphTabItem* item);
    // A tab dragged onto a window: the live item its token names, when
    // the window is a graph window and the item is ready; else none.
    static OVGraphTabItem* validateDrop(const QByteArray& token, QWidget* target);
    // Moves a dropped tab into the controller's window; false when refused.
    static bool dropTab(const QByteArray& token, OVGraphWindowController* to);

private:
    QList<OVGraphTabItem*> graphs_;
    QList<OVGraphWindowController*> controllers_;
    QList<OVGraphWindowController*> hidden_;
};

// 1 while some graph has its editor on, else 0 (also before any graph).
int gw_any_editor_active();
// Fills the graph engine's window hooks with the graph windows.
void gw_graph_windows_install();
// The window command's graph requests (bring forward, print), ahead of
// the answers installed before it.
void gw_graph_manage_install();
