#include "gui/dataeditor/de_window.h"

#include <QActionGroup>
#include <QApplication>
#include <algorithm>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QToolBar>
#include <cstring>

#include "core/key_ring.h"
#include "data/cells.h"
#include "dataeditor/de_edit.h"
#include "dataeditor/de_grid.h"
#include "dataeditor/de_select.h"
#include "gui/dataeditor/de_controller.h"
#include "gui/dataeditor/de_filter_window.h"
#include "gui/dataeditor/de_findbar.h"
#include "gui/dataeditor/de_grid_view.h"
#include "gui/dataeditor/de_props.h"
#include "gui/dataeditor/de_snapshots.h"
#include "gui/dataeditor/de_toolbar.h"
#include "gui/dataeditor/de_var_panes.h"
#include "gui/dataeditor/de_vars_view.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/pane_layout.h"
#include "gui/main/print_entry.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/window_menu.h"
#include "interp/exec/dispatch.h"
#include "interp/macro/macro.h"
#include "unicode/loc_tables.h"

namespace {

QPointer<OVDataEditorWindowController> de_shared;

// What the dataset's change counters were when edit or browse last built
// or read the grid: a replacement seen by the refresh after that same
// command is the one the grid was already built for.
struct de_open_mark {
    bool set = false;
    int32_t counters[10] = {};
} de_mark;

constexpr int DE_WINDOW_W = 800, DE_WINDOW_H = 622;
constexpr int DE_SIDE_PANE_W = 250;
constexpr const char* DE_FRAME_NAME = "Data Editor";

struct de_open_timing {
    QElapsedTimer clock;
    double ms = -1;
} de_timing;

void de_time_first_paint(OVDataEditorGridView* v)
{
    de_timing.ms = -1;
    v->onNextPaint([] { de_timing.ms = static_cast<double>(de_timing.clock.nsecsElapsed()) / 1e6; });
}

void de_mark_now()
{
    const ds_change_state now = ds_change_state_get();
    static_assert(sizeof de_mark.counters == sizeof now.counters);
    memcpy(de_mark.counters, now.counters, sizeof de_mark.counters);
    de_mark.set = true;
}

// The window comes to the front and takes the keys at once, so that what
// is typed next goes to the grid; its small windows that are open
// (Snapshots, Filter Observations) come with it, in front of it.
void de_bring_front(OVDataEditorWindowController* w)
{
    kit_window_register("DataEditor", w);
    kit_bring_front(w);
    if (!w->gridView()->cellEditor()->isVisible()) w->gridView()->setFocus(Qt::OtherFocusReason);
}

QString de_core(const char* key) { return localizedUIStringForCKey(key); }
QString de_ex(const char* key) { return localizedUIEXStringForCKey(key); }

}  // namespace

OVDataEditorWindowController* OVDataEditorWindowController::sharedInstance() { return de_shared.data(); }

OVDataEditorWindowController::OVDataEditorWindowController()
    : frame_keeper_([this] { prefs_save_window_frame(DE_FRAME_NAME, this); })
{
    setObjectName("DataEditor");
    setAttribute(Qt::WA_DeleteOnClose);
    // The grid in a split view with the side pane on its right.
    split_ = new OVSplitView(Qt::Horizontal, QStringLiteral("Data Editor Split View"), this);
    split_->setObjectName("splitView");
    grid_ = new OVDataEditorGridView(split_);
    split_->addWidget(grid_->frame());
    side_ = new OVDEVariablesContainerViewController(split_);
    split_->addWidget(side_);
    split_->setStretchFactor(0, 1);
    split_->setStretchFactor(1, 0);
    split_->setCollapsible(0, false);
    split_->setSizes({DE_WINDOW_W - DE_SIDE_PANE_W, DE_SIDE_PANE_W});
    split_->restoreState_();
    connect(split_, &QSplitter::splitterMoved, this, [this] { split_->saveState_(); });
    // The properties pane takes the side pane's lower half.
    props_ = new OVDEPropertySheetController(side_);
    props_->outlineView()->setGridView(grid_);
    side_->setPropertySheet(props_, props_->splitViewThumb());
    if (OVDEVariablesView* list = side_->variablesViewController()->variablesView()) {
        props_->setVariablesView(list, [list] {
            const QSet<int> set = list->selectedVarnumIndexes();
            return std::vector<int32_t>(set.begin(), set.end());
        });
    }
    setCentralWidget(split_);

    toolbar_ = addToolBar(QStringLiteral("Data Editor Toolbar"));
    toolbar_->setObjectName("toolbar");
    toolbar_->setMovable(false);
    // Qt's own menu over a window's toolbars would hide this one with no
    // way to bring it back: the bar has none.
    toolbar_->setContextMenuPolicy(Qt::PreventContextMenu);
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    edit_ = toolbar_->addAction(de_core("DATA_EDITOR_TB_EDIT.MAC"));
    edit_->setObjectName("setEditAction");
    edit_->setToolTip(de_core("DATA_EDITOR_TB_EDIT_MODE"));
    edit_->setData(QStringLiteral("Edit"));
    browse_ = toolbar_->addAction(de_core("DATA_EDITOR_TB_BROWSE.MAC"));
    browse_->setObjectName("setReadOnlyAction");
    browse_->setToolTip(de_core("DATA_EDITOR_TB_BROWSE_MODE"));
    browse_->setData(QStringLiteral("Browse"));
    for (QAction* a : {edit_, browse_}) {
        a->setCheckable(true);
        modes->addAction(a);
    }
    connect(edit_, &QAction::triggered, this, [this] { setEditMode(true); });
    connect(browse_, &QAction::triggered, this, [this] { setEditMode(false); });

    auto* print = new QAction(localizedMenuStringForCKey("FILE_PRINT"), this);
    print->setObjectName("printDocument");
    print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    print->setShortcutContext(Qt::WindowShortcut);
    connect(print, &QAction::triggered, this, [this] { gui_print_view(grid_, PRINT_KIND_GRID); });
    addAction(print);
    auto* close_action = new QAction(de_core("FILE_CLOSE"), this);
    close_action->setObjectName("performClose");
    close_action->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
    close_action->setShortcutContext(Qt::WindowShortcut);
    connect(close_action, &QAction::triggered, this, [this] { close(); });
    addAction(close_action);

    connect(grid_, &OVDataEditorGridView::currentCellChanged, this, [this] { refreshTitle(); });
    controller_ = new OVDataEditorViewController(this);
    de_findbar_install_actions(this);
    de_filter_window_install_actions(this);
    de_snapshots_install_actions(this);
    de_toolbar_install(this);
    placeWindow(false);
    // Applying a preference set or the factory settings moves the window to
    // the frame stored, or back to its first size in the middle.
    kit_observe("OVApplyWindowSettingsNotification", this, [this] {
        frame_keeper_.flush();
        placeWindow(OVPreferences::applyWindowSettingsUseDefaults());
    });
    de_shared = this;
}

OVDataEditorWindowController::~OVDataEditorWindowController()
{
    kit_unobserve(this);
    if (de_shared == this) de_shared = nullptr;
}

void OVDataEditorWindowController::placeWindow(bool use_defaults)
{
    if (!use_defaults && prefs_restore_window_frame(DE_FRAME_NAME, this)) return;
    kit_default_frame(this, QSize(DE_WINDOW_W, DE_WINDOW_H));
}

void OVDataEditorWindowController::moveEvent(QMoveEvent* e)
{
    QMainWindow::moveEvent(e);
    if (isVisible()) frame_keeper_.schedule();
}

void OVDataEditorWindowController::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    if (isVisible()) frame_keeper_.schedule();
}

void OVDataEditorWindowController::closeEvent(QCloseEvent* e)
{
    // A running search stops at its next cell; the grid outlives it.
    if (deGrid* g = grid_->grid(); g && g->find_busy) g->find_cancel = 1;
    frame_keeper_.flush();
    QMainWindow::closeEvent(e);
}

QAction* OVDataEditorWindowController::toolbarItem(const QString& id) const
{
    // Every item carries its identifier as its data.
    for (QAction* a : toolbar_->actions())
        if (a->data().toString() == id) return a;
    return nullptr;
}

void OVDataEditorWindowController::refreshTitle()
{
    const deGrid* g = grid_->grid();
    const bool editable = g && g->editable;
    int32_t len = 0;
    const char* fn = mac_find_len("S_FN", &len);
    // A macro's stored length counts its terminating zero, which is no part
    // of the file's name.
    const QString path = fn && len >= 1 && len <= 5286 ? QString::fromUtf8(fn, qstrnlen(fn, len)) : QString();
    QString name;
    if (!path.isEmpty()) name = QFileInfo(path).fileName();
    QString title;
    if (!name.isEmpty()) {
        char buf[1024];
        const QByteArray n = name.toUtf8();
        const char* t = loc_format(buf, sizeof buf, "ui_core",
                                   editable ? "DATA_EDITOR_LBL_WINDOW_EDIT_FMT.MAC" : "DATA_EDITOR_LBL_WINDOW_BROWSE_FMT.MAC",
                                   "%s", n.constData());
        title = t ? QString::fromUtf8(t) : name;
        setWindowFilePath(QFileInfo(path).absoluteFilePath());
    } else {
        setWindowFilePath(QString());
        title = de_core(editable ? "DATA_EDITOR_LBL_WINDOW_EDIT" : "DATA_EDITOR_LBL_WINDOW_BROWSE");
    }
    if (title != windowTitle()) setWindowTitle(title);
    (editable ? edit_ : browse_)->setChecked(true);
    if (props_ && props_->outlineView()->isEditable() != editable) props_->outlineView()->setEditable(editable);
}

void OVDataEditorWindowController::setEditMode(bool editable)
{
    deGrid* g = grid_->grid();
    if (!g) return;
    if (!deg_set_edit_mode(g, editable, false, kit_pref_bool("editModeWarning"))) {
        // The mode item shows browse mode until the user agrees.
        browse_->setChecked(true);
        kit_alert a;
        a.style = KIT_ALERT_CRITICAL;
        a.message = de_ex("DATA_EDITOR_MSGBOX_CONFIRM_CHANGE_MODE_TO_EDIT_1");
        a.informative = de_ex("DATA_EDITOR_MSGBOX_CONFIRM_CHANGE_MODE_TO_EDIT_2");
        a.buttons.push_back({de_ex("BTN_CHANGE_TO_EDIT_MODE"), 1000, QStringLiteral("Return")});
        a.buttons.push_back({de_ex("BTN_CANCEL"), 1001, QStringLiteral("Escape")});
        a.suppression = true;
        const QPointer<OVDataEditorWindowController> self(this);
        bool ticked = false;
        const int answer = kit_alert_run(a, &ticked);
        if (!self || !grid_->grid()) return;
        if (ticked) kit_pref_set_bool("editModeWarning", false);
        if (answer == 1000) deg_set_edit_mode(grid_->grid(), true, true, false);
    } else if (!editable) {
        // Browsing ends an edit in progress.
        grid_->cancelEdit();
    }
    refreshTitle();
    grid_->update();
}

int32_t de_open_from_command(const char* rest, bool editable)
{
    de_timing.clock.start();
    if (OVDataEditorWindowController* w = de_shared.data()) {
        OVDataEditorGridView* v = w->gridView();
        de_time_first_paint(v);
        int32_t rc = 0;
        if (deGrid* g = v->grid()) {
            rc = deg_parse_edit_command(g, rest);
            de_mark_now();
            const QPointer<OVDataEditorWindowController> self(w);
            if (rc != 0) {
                // A refused line changes nothing, not even the mode: the
                // grid is shown afresh as it was.
                if (!v->updateDataInfo(true, true) || !self) return rc;
            } else {
                v->refreshAfterParse();
                w->setEditMode(editable);
                if (!self) return rc;
                OVFilterObsWindowController::update();
            }
        }
        // A refused line leaves the keyboard where the user typed it: the
        // next command must not land in the grid.
        if (rc == 0) de_bring_front(w);
        return rc;
    }
    auto* w = new OVDataEditorWindowController;
    if (int32_t rc = w->gridView()->createGrid(editable, rest)) {
        delete w;
        return rc;
    }
    de_mark_now();
    de_time_first_paint(w->gridView());
    w->refreshTitle();
    de_bring_front(w);
    w->gridView()->refreshAfterParse();
    return 0;
}

void de_after_command(bool data_changed, bool vars_changed)
{
    OVDataEditorWindowController* w = de_shared.data();
    if (!w) return;
    OVDataEditorGridView* v = w->gridView();
    deGrid* g = v->grid();
    if (!g) return;
    const QPointer<OVDataEditorWindowController> self(w);
    bool sheet = false;
    // The command that failed is the grid's own only when its line was the
    // one run: one the user ran before the grid's lines (a Break of it
    // included) is not the grid's to report.
    if (cmd_rc != 0 && g->needs_reload && key_ring_line_owner() == v->owner()) {
        if (!v->updateDataInfo(true, false) || !self) return;
        g = v->grid();
        gui_sheet_alert_critical(de_ex("DATA_EDITOR_MSGBOX_ERROR_PROCESS_COMMAND_1"), de_ex("BTN_OK"), {}, {}, w, nullptr,
                                 de_ex("DATA_EDITOR_MSGBOX_ERROR_PROCESS_COMMAND_2"));
        sheet = true;
    }
    g->needs_reload = 0;
    const ds_change_state now = ds_change_state_get();
    const bool built_for_it = de_mark.set && memcmp(de_mark.counters, now.counters, sizeof de_mark.counters) == 0;
    de_mark.set = false;
    if (now.new_dataset && !built_for_it) {
        v->resetData();
        w->refreshTitle();
    } else if (!sheet) {
        if (!v->updateDataInfo(data_changed, vars_changed) || !self) return;
    }
    w->refreshTitle();
    // What the find bar last said of the data ("Not found", "wrapped")
    // no longer holds once they changed.
    if (data_changed || vars_changed || now.new_dataset)
        if (OVDataEditorFindViewController* bar = OVDataEditorFindViewController::of(w, false)) bar->clearStatus();
    if (w->variablesPane()) w->variablesPane()->afterCommand(data_changed, vars_changed || now.new_dataset);
    // A new dataset moves no current cell, yet every counter changed.
    if (w->controller()) w->controller()->refreshStatus();
    OVSnapshotsWindowController::reloadData();
}

bool de_is_open() { return de_shared != nullptr; }

void de_tool_window_install(QWidget* window)
{
    // The application gives the keys back to the window served when one
    // that had them closes (src/gui/shell's window watcher).
    window->setProperty("servedWindow", QVariant::fromValue<QObject*>(de_shared.data()));
    QAction* a = kit_window_action(window, window, "performClose", QKeySequence(), [](QAction*) { return true; },
                                   [window] { window->close(); });
    a->setShortcuts({QKeySequence(QStringLiteral("Ctrl+W")), QKeySequence(Qt::Key_Escape)});
}

double de_open_to_paint_ms() { return de_timing.ms; }

void de_refresh_title()
{
    if (de_shared) de_shared->refreshTitle();
}

void de_window_front()
{
    if (OVDataEditorWindowController* w = de_shared.data()) {
        de_bring_front(w);
        return;
    }
    kit_push_command("edit", false);
}

void de_mark_command_pending()
{
    if (de_shared && de_shared->gridView()->grid()) de_shared->gridView()->grid()->needs_reload = 1;
}
