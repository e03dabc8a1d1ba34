// The graph editor's object browser: the graph's objects as a tree (name
// and locked columns) that the graph's class programs fill through the
// engine; selecting, right-clicking and double-clicking an object become
// commands for those programs, typed into the command queue.
#pragma once
#include <QAbstractItemModel>
#include <QPointer>
#include <QString>
#include <QTreeView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QToolBar>
#include <QDockWidget>
class OVGraphWindowController;
struct ginfodf;

class OVGraphBrowserObject {
public:
    // With a parent that has a child of the same label, that child is
    // answered and nothing is made; otherwise the new object is the
    // parent's last child (the parent owns it) or, without one, a root the
    // caller owns.
    static OVGraphBrowserObject* make(const QString& label, const QString& objname, int hide, int lock,
                                      OVGraphBrowserObject* parent);
    OVGraphBrowserObject(const QString& label, const QString& objname, int hide, int lock);

    // The lock and hide in effect: 1 when the object or any ancestor has 1.
    void getRelativeLockState(int* lock, int* hide) const;
    // The object when it has children, else its parent.
    OVGraphBrowserObject* rootObject();
    // The object or one of its direct children by label.
    OVGraphBrowserObject* findName(const QString& label);
    // Depth first by object name.
    OVGraphBrowserObject* findObjname(const QString& objname);

    const QString& name() const { return name_; }
    const QString& objname() const { return objname_; }
    int hide() const { return hide_; }
    int lock() const { return lock_; }
    void setHide(int v) { hide_ = v; }
    void setLock(int v) { lock_ = v; }
    OVGraphBrowserObject* parent() const { return parent_; }
    bool hasChildren() const { return children_ != nullptr; }
    int childCount() const { return children_ ? static_cast<int>(children_->size()) : 0; }
    OVGraphBrowserObject* child(int i) const { return (*children_)[static_cast<size_t>(i)].get(); }
    int indexInParent() const;
    // Removes a child; the last one gone leaves the object without children.
    void removeChild(OVGraphBrowserObject* o);

private:
    QString name_, objname_;
    int hide_, lock_;
    OVGraphBrowserObject* parent_ = nullptr;
    std::unique_ptr<std::vector<std::unique_ptr<OVGraphBrowserObject>>> children_;
};

class OVGraphBrowserModel;

class OVGraphBrowser : public QTreeView {
    Q_OBJECT
public:
    explicit OVGraphBrowser(OVGraphWindowController* w, QWidget* parent = nullptr);
    ~OVGraphBrowser() override;

    OVGraphWindowController* parentWindowController() const;
    OVGraphBrowserObject* rootObject() const;

    // The engine's entry points (object names as the engine gives them).
    bool appendName(const QByteArray& path, const QByteArray& objname, int hide, int lock);
    bool modifyWithObjname(const QString& objname, const QString& action, int value);
    void deleteWithObjname(const QString& objname);
    // The label path, root first, joined by "."; empty when absent.
    QString getFullNamePathWithObjname(const QString& objname) const;
    // Selects and shows an object; nothing is sent.
    void selectWithObjname(const QString& objname);
    void reinitWithValue(ginfodf* c);
    void refresh();
    void releaseRootObject();

    // The rows, one a line: label path, then "locked" and "hidden" for
    // the effective states (the lock glyph: "lock" or "faded").
    QString describe() const;
    // The lock glyph of an object's row: 2 its own lock, 1 the faded lock
    // of a locked ancestor, 0 none.
    static int lockGlyph(const OVGraphBrowserObject* o);

    // The editor mode's entry points: the browser goes beside the graph
    // (a pane at the window's right) or comes out of it.
    void attachToWindow(OVGraphWindowController* w);
    void detach();
    QDockWidget* dock() const { return dock_; }

    // The browser of a graph's window, null when its editor shows none.
    static OVGraphBrowser* of(const ginfodf* c);
    static OVGraphBrowser* ofWindow(const OVGraphWindowController* w);

    // The user's clicks as a scripted session gives them.
    void userSelect(const QModelIndex& i);
    // A right click (at global, where the editor's menu shows) prepares the
    // editor's context menu, which the graph's programs fill and show.
    void userRightClick(const QModelIndex& i, QPoint global = QPoint());
    void userDoubleClick(const QModelIndex& i);
    QModelIndex indexOfObject(const OVGraphBrowserObject* o) const;
    // The row of a label path ("g.a.b"), expanding its parents; invalid
    // when the tree has no such path.
    QModelIndex indexOfPath(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void selectionDidChange();
    ginfodf* selectedGInfo() const;

    QPointer<OVGraphWindowController> window_;
    OVGraphBrowserModel* model_;
    OVGraphBrowserObject* lastExpandedParent_ = nullptr;
    QString selectedObjectName_;
    bool mouseClicked_ = false;
    QPointer<QDockWidget> dock_;
};

// Fills the browser and palette slots of the graph engine's window table
// and the scripted session's objects of the editor panes
// ("Graph/geToolbar/<outlet>", "Graph/tbtToolbar", "Graph/browser").
void ge_panes_install();
// What graph_script_find answers for a pane of the window (null: none):
// "geToolbar/<outlet>", "tbtToolbar" (and "tbtToolbar/<tag>", a control),
// "browser"; and the pick of a toolbar pop-up's or cell menu's item.
QObject* ge_panes_script_find(OVGraphWindowController* w, const std::string& rest);
bool ge_panes_script_pick(QObject* o, int n, std::string* why);
// The editor mode's one call: the palette, the contextual toolbar of the
// graph and the browser go into the window (and come out of it).
void ge_panes_attach(OVGraphWindowController* w, ginfodf* c);
void ge_panes_detach(OVGraphWindowController* w);
