// What the variable panes keep between sessions in the interface's store:
// a table's column order, widths and visibility (one key per table) and the
// Variables Manager's frame.
#pragma once
#include <QTimer>
#include <functional>

class QHeaderView;
class QWidget;

// The keys of the two tables' column layouts.
inline constexpr const char* kVariablesViewColumnsKey = "OVVariablesView Columns";
inline constexpr const char* kVariablesEditorColumnsKey = "OVVariablesEditorView Columns";
// The Manager's frame name ("NSWindow Frame Variables Manager").
inline constexpr const char* kVariablesManagerFrameName = "Variables Manager";

void vars_save_columns(const char* key, const QHeaderView* h);
// Takes the stored layout when it keeps `shown` visible and, when `first` is
// not −1, that column first; otherwise the header stays as it was and the
// answer is false.
bool vars_restore_columns(const char* key, QHeaderView* h, int shown, int first);

// The Manager's frame: stored unless the preferences are being reset;
// restored when a stored frame is there (false otherwise).
void vars_save_manager_frame(const QWidget* w);
bool vars_restore_manager_frame(QWidget* w);

// Stores a layout a moment after the last change, so that dragging a column
// or the window writes the store once, not at every step; what is pending
// is stored at once when the keeper ends (keep it a member of the widget
// whose layout it stores, so that it ends before that widget's parts).
class vars_layout_keeper {
public:
    explicit vars_layout_keeper(std::function<void()> save);
    ~vars_layout_keeper();
    vars_layout_keeper(const vars_layout_keeper&) = delete;
    vars_layout_keeper& operator=(const vars_layout_keeper&) = delete;
    void schedule();
    void flush();

private:
    std::function<void()> save_;
    QTimer timer_;
    bool pending_ = false;
};
