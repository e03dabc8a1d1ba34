// The graph list of a graph window: one row per tab, in the tabs' order,
// each the graph's thumbnail and title drawn by the thumbnail cell, the
// close button only in the row under the pointer; a click selects the
// tab. Rows are dragged to another place, into another window's list or
// out of every window (the graph then gets a window of its own); the
// context menu moves a graph out or closes it; typing goes to the
// Command pane.
#pragma once
#include <QListWidget>

class OVGraphTabItem;
class OVGraphWindowController;

class OVGraphTableView : public QListWidget {
    Q_OBJECT
public:
    explicit OVGraphTableView(OVGraphWindowController* owner, QWidget* parent);
    // The rows again from the window's tabs; the selected tab's row selected.
    void reloadData();
    // Rows that cannot be chosen are drawn faded (while an editor is on).
    void setRowsEnabled(bool on);
    bool rowsEnabled() const { return enabled_; }
    int mouseOverRow() const { return mouse_over_row_; }

    // A graph dropped into this list before row `row` (the count: at the
    // end); false when refused (the row it already holds, or no row).
    bool acceptDrop(OVGraphTabItem* item, int row);
    // Moves the graph into a new window of its own, brought forward when
    // show; the new window's controller, none when no window could be made.
    static OVGraphWindowController* moveGraphTabViewItemToNewWindow(OVGraphTabItem* item, bool show);
    // Takes the item out of its window: the list hides when at most one
    // graph stays (unless "gphListAlwaysVisible"), and the window goes
    // with its last graph.
    static void removeTabViewItem(OVGraphTabItem* item, OVGraphWindowController* from);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    // `index` is the row the drop fell on: the graph lands after it.
    bool dropMimeData(int index, const QMimeData* data, Qt::DropAction action) override;
    Qt::DropActions supportedDropActions() const override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    OVGraphTabItem* itemOfMime(const QMimeData* data) const;
    void setMouseOverRow(int row);

    OVGraphWindowController* owner_;
    bool enabled_ = true;
    bool reloading_ = false;
    int mouse_over_row_ = -1;
};
