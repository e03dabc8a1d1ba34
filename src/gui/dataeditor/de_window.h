// The Data Editor window: one at most, opened by edit and browse, with the
// grid in a split view and a toolbar whose Edit and Browse items show and
// switch the mode; and the entry points through which the engine's commands
// reach it (opening, the refresh after every command, the title).
#pragma once
#include <QMainWindow>
#include <cstdint>

#include "gui/main/vars_layout.h"

class OVDataEditorGridView;
class OVDEPropertySheetController;
class OVDataEditorViewController;
class OVDEVariablesContainerViewController;
class OVSplitView;
class QAction;
class QToolBar;

class OVDataEditorWindowController : public QMainWindow {
    Q_OBJECT
public:
    // The open Data Editor, or null.
    static OVDataEditorWindowController* sharedInstance();
    OVDataEditorWindowController();
    ~OVDataEditorWindowController() override;

    OVDataEditorGridView* gridView() const { return grid_; }
    // The menus, the data dialogs and the status bar.
    OVDataEditorViewController* controller() const { return controller_; }
    QToolBar* toolbar() const { return toolbar_; }
    // The side pane: the variables list above the properties pane.
    OVDEVariablesContainerViewController* variablesPane() const { return side_; }
    // The properties pane beside the grid.
    OVDEPropertySheetController* propertiesPane() const { return props_; }
    // The split view of the grid (0) and the side pane (1).
    OVSplitView* splitView() const { return split_; }
    // A toolbar item by its identifier ("Edit", "Browse"), or null.
    QAction* toolbarItem(const QString& id) const;
    // Title and the selected mode item from the dataset's file name and the
    // grid's mode.
    void refreshTitle();
    // Switches the grid's mode; edit from browse asks first while
    // "editModeWarning" is on, and Cancel stays in browse mode.
    void setEditMode(bool editable);

protected:
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // The stored frame, or the first size in the middle of the screen.
    void placeWindow(bool use_defaults);

    OVDataEditorGridView* grid_ = nullptr;
    OVSplitView* split_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QAction* edit_ = nullptr;
    QAction* browse_ = nullptr;
    OVDataEditorViewController* controller_ = nullptr;
    OVDEVariablesContainerViewController* side_ = nullptr;
    OVDEPropertySheetController* props_ = nullptr;
    vars_layout_keeper frame_keeper_;
};

// edit and browse: opens the Data Editor on the rest of the line, or reads
// the line into the open one and switches its mode. The parser's code; a
// Data Editor that was closed stays closed when it is not 0.
int32_t de_open_from_command(const char* rest, bool editable);
// After every command: the grid follows the data (a new dataset rebuilds
// it), and a failed command the editor itself submitted shows the error
// sheet.
void de_after_command(bool data_changed, bool vars_changed);
bool de_is_open();
void de_refresh_title();
// Brings the window forward, or opens it by typing "edit".
void de_window_front();
// A small window of the Data Editor (Filter Observations, Snapshots):
// Ctrl+W and Escape close it as its close button does, and once it closes
// with the keys the Data Editor has them again, in front.
void de_tool_window_install(QWidget* window);
// The next command counts as submitted by the editor (a dialog's).
void de_mark_command_pending();
// Milliseconds from the last edit or browse to the grid's first paint
// after it (the filter's evaluation included); -1 before one painted.
double de_open_to_paint_ms();
