// The graph list of a graph window: one row per tab, in the tabs' order,
// each the graph's thumbnail and title drawn by the thumbnail cell; a click
// selects the tab, a row's close button closes it.
#pragma once
#include <QListWidget>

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

private:
    OVGraphWindowController* owner_;
    bool enabled_ = true;
    bool reloading_ = false;
};
