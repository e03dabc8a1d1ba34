#include "gui/main/main_window.h"
#include "gui/main/variables_pane.h"
#include "gui/main/viewer_registry.h"

#include <unistd.h>

#include <QAbstractScrollArea>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cstring>

#include "core/events.h"
#include "core/hooks.h"
#include "core/key_ring.h"
#include "data/dataset.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_frame.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/main/print_entry.h"
#include "gui/main/front_items.h"
#include "gui/main/command_view.h"
#include "gui/main/latency_probe.h"
#include "gui/main/pane_layout.h"
#include "gui/main/results_pane.h"
#include "gui/main/review_pane.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/recent_files.h"
#include "gui/cmd/vars_cmd_hooks.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_windows.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/path_bar.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/view_menu.h"
#include "gui/shell/shell_app.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/window_menu.h"
#include "interp/exec/exec_ctx.h"
#include "unicode/loc_tables.h"

namespace {

OVMainWindowController* window_shared = nullptr;
constexpr int kStatusBarHeight = 20;

struct toolbar_item {
    const char* id;
    bool popup;
    const char* tooltip;
    const char* label;  // null: the tooltip's text
    QStyle::StandardPixmap image;  // the image named like the identifier
};

const toolbar_item k_items[] = {
    {"Open", true, "TB_FILE_OPEN", nullptr, QStyle::SP_DialogOpenButton},
    {"Save", false, "TB_FILE_SAVE", nullptr, QStyle::SP_DialogSaveButton},
    {"Print", true, "TB_FILE_PRINT", nullptr, QStyle::SP_FileIcon},
    {"Log", true, "TB_MAIN_LOG", "TB_MAIN_LOG.MAC", QStyle::SP_FileDialogDetailedView},
    {"Viewer", true, "TB_MAIN_NEW_VIEWER", "TB_MAIN_VIEWER.MAC", QStyle::SP_FileDialogInfoView},
    {"Graph", true, "TB_MAIN_GRAPH_TO_FRONT", "TB_MAIN_GRAPH.MAC", QStyle::SP_ComputerIcon},
    {"Do-file Editor", true, "TB_MAIN_NEW_DOFILE_EDITOR", "TB_MAIN_DOFILE_EDITOR.MAC", QStyle::SP_FileDialogContentsView},
    {"Data Editor", false, "TB_MAIN_DATA_EDITOR_EDIT", "TB_MAIN_DATA_EDITOR.MAC", QStyle::SP_FileDialogListView},
    {"Data Browser", false, "TB_MAIN_DATA_EDITOR_BROWSE", "TB_MAIN_DATA_EDITOR_BROWSER.MAC", QStyle::SP_FileDialogToParent},
    {"Variables Manager", false, "TB_MANAGE_VARIABLES", nullptr, QStyle::SP_DirIcon},
    {"Search Help", false, "TB_MAIN_SEARCH", "TB_MAIN_SEARCH_HELP", QStyle::SP_CustomBase},
    {"More", false, "TB_MAIN_CLEAR_MORE", "TB_MAIN_MORE.MAC", QStyle::SP_ArrowDown},
    {"Break", false, "TB_MAIN_BREAK", nullptr, QStyle::SP_BrowserStop},
};

// The identifiers of the spacers; they may stand more than once.
constexpr const char* kSpace = "Space";
constexpr const char* kFlexibleSpace = "FlexibleSpace";
constexpr const char* kSeparator = "Separator";
// The toolbar's items as the user arranged them, by identifier, joined by commas.
constexpr const char* kToolbarKey = "TB Item Identifiers";

const char* const k_default_items[] = {"Open", "Save", "Print", kFlexibleSpace, "Log", "Viewer", "Graph", kSeparator,
                                       "Do-file Editor", "Data Editor", "Data Browser", kFlexibleSpace, "More", "Break",
                                       "Search Help"};

bool toolbar_spacer(const QString& id) { return id == kSpace || id == kFlexibleSpace || id == kSeparator; }

bool toolbar_known(const QString& id)
{
    if (toolbar_spacer(id)) return true;
    for (const toolbar_item& t : k_items)
        if (id == QLatin1String(t.id)) return true;
    return false;
}

// Runs when the user could not have meant to run it: an executable or a
// desktop entry picked in the path bar is never handed to the opener.
bool may_open_file(const QString& path)
{
    const QFileInfo fi(path);
    if (!fi.isFile()) return false;
    if (fi.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0) return false;
    return access(QFile::encodeName(path).constData(), X_OK) != 0;
}

class OVHelpSearchField : public QLineEdit {
public:
    explicit OVHelpSearchField(QWidget* parent) : QLineEdit(parent) { setObjectName("toolbar/searchField"); }

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // Enter is taken even with nothing to search for.
            if (OVMainWindowController* c = OVMainWindowController::sharedInstance()) c->helpSearch(text());
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

constexpr const char* kFrameKey = "NSWindow Frame Main Window";

// Saves the frame and the split sizes when the window closes.
class frame_keeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Close)
            if (OVMainWindowController* c = OVMainWindowController::sharedInstance()) c->saveWindowSettings();
        return QObject::eventFilter(o, e);
    }
};

// The held menu of a pop-up toolbar item, filled as it opens: Open the
// recent files, Log and Print the File menu's, Viewer, Graph and Do-file
// Editor the windows and documents open now (a menu that would be empty
// says nothing and is not shown).
void fillToolbarMenu(QMenu* menu, const std::string& id)
{
    menu->clear();
    const auto copy_of = [menu](QMenu* from) {
        if (!from) return;
        // The source menu brings its items up to date as when it opens.
        emit from->aboutToShow();
        for (QAction* a : from->actions()) {
            if (a->isSeparator()) menu->addSeparator();
            else if (a->menu()) menu->addMenu(a->menu());
            else {
                kit_action_validate(a);
                menu->addAction(a);
            }
        }
    };
    const auto bar_menu = [](const char* name) -> QMenu* {
        return qobject_cast<QMenu*>(kit_object_find(std::string("menu/") + name, nullptr));
    };
    const auto entries = [menu](const std::vector<shell_window_entry>& list) {
        for (const shell_window_entry& e : list) {
            QAction* a = menu->addAction(e.title);
            a->setCheckable(true);
            a->setChecked(e.front);
            const std::function<void()> bring = e.bring;
            QObject::connect(a, &QAction::triggered, a, [bring] {
                if (bring) bring();
            });
        }
    };
    if (id == "Open") copy_of(gui_recent_files_menu());
    else if (id == "Log") copy_of(bar_menu("logMenu"));
    else if (id == "Print") copy_of(bar_menu("printMenu"));
    else if (id == "Viewer") entries(shell_viewer_entries());
    else if (id == "Graph" && shell_graph_windows_of().list) entries(shell_graph_windows_of().list());
    else if (id == "Do-file Editor")
        if (OVDocumentController* dc = OVDocumentController::sharedDocumentController())
            for (OVEditorDocument* d : dc->documents()) {
                QAction* a = menu->addAction(d->displayName());
                QObject::connect(a, &QAction::triggered, a, [dc, d] {
                    // The document may be gone since the menu opened.
                    for (OVEditorDocument* x : dc->documents())
                        if (x == d) return d->showFront();
                });
            }
    // A menu with nothing in it is not shown.
    if (menu->actions().isEmpty()) QMetaObject::invokeMethod(menu, &QMenu::close, Qt::QueuedConnection);
}

// Whether the pop-up of a toolbar item that lists open windows has any.
bool toolbarListHasItems(const std::string& id)
{
    if (id == "Viewer") return !shell_viewer_entries().empty();
    if (id == "Graph") return shell_graph_windows_of().list && !shell_graph_windows_of().list().empty();
    if (id == "Do-file Editor") {
        OVDocumentController* dc = OVDocumentController::sharedDocumentController();
        return dc && !dc->documents().empty();
    }
    return true;
}

// A button whose list is empty has no pop-up: holding it does what a click
// does, instead of opening a menu with nothing in it. Run as the item is
// validated, so the button has its menu again once a window opens.
void toolbarMenuFollowsList(QAction* a, const std::string& id)
{
    auto* b = qobject_cast<QToolButton*>(a->parent());
    if (!b) return;
    QMenu* m = b->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
    const bool has = toolbarListHasItems(id);
    if (has != (b->menu() != nullptr)) b->setMenu(has ? m : nullptr);
}

// The default toolbar's buttons that bring a window in front (the
// Variables Manager's, which a user adds, opens it as the Window menu's
// item does).
const kit_front_route mw_fronts[] = {
    {"DoEdit", {"main/toolbar/Do-file Editor"}},
    {"Viewer", {"main/toolbar/Viewer"}},
    {"Graph", {"main/toolbar/Graph"}},
    {"SEM", {"main/toolbar/Graph"}},
    {"DataEditor", {"main/toolbar/Data Editor", "main/toolbar/Data Browser"}},
};

}  // namespace

OVMainWindowController* OVMainWindowController::sharedInstance() { return window_shared; }

QSize OVMainWindowController::defaultSize()
{
    const int s = window_shared && window_shared->status_bar_ ? window_shared->status_bar_->height() : kStatusBarHeight;
    const QSize r = mw_results_default_size();
    const int h = r.height() + 8 + mw_command_default_height() + s;
    const int layout = OVInterfaceLayoutController::interfaceLayout();
    int w = r.width();
    if (layout == 1) w += MW_PANE_DEFAULT_WIDTH + 1 + 3;
    else if (layout == 0) w += MW_PANE_DEFAULT_WIDTH + MW_PANE_DEFAULT_WIDTH + 1 + 1;
    return {w, h};
}

OVMainWindowController::OVMainWindowController(KBResponderNotifyingWindow* window) : window_(window)
{
    window_shared = this;
    openFile = [](const QString& p) { QDesktopServices::openUrl(QUrl::fromLocalFile(p)); };
    showHelpSearch = ov_viewer_help_search;
    setupToolbar();

    results_ = new OVResultsPane(nullptr);
    command_ = new OVCommandView(nullptr);
    review_ = new OVReviewPane(nullptr);
    variables_ = mw_variables_container_new();
    command_->recall = [](long n) {
        QByteArray text;
        return mw_review_rollout(static_cast<int>(n), &text) ? stringWithOrvelString(text.constData(), false) : QString();
    };
    command_->openElsewhere = [](const QString&, const QString&) { return -1; };

    auto* centre_column = new QWidget;
    centre_column->setObjectName("centerView");
    auto* cl = new QVBoxLayout(centre_column);
    cl->setContentsMargins(0, 0, 0, 0);
    cl->setSpacing(0);
    centre_ = std::make_unique<OVCenterSplitViewController>(results_, command_, centre_column);
    cl->addWidget(centre_->view(), 1);
    buildStatusBar();
    cl->addWidget(status_bar_);

    main_split_ = std::make_unique<OVMainInterfaceSplitViewController>(review_, variables_, centre_column, window_);
    window_->setCentralWidget(main_split_->view());
    applyWindowSettings(!restoreWindowFrame());
    main_split_->finalizeSettings();
    centre_->finalizeSettings();

    addLayoutActions();
    window_->installEventFilter(new frame_keeper(window_));
    // Applying a set or the factory settings lays the window and its panes out again.
    kit_observe("OVApplyWindowSettingsNotification", this,
                [] { OVInterfaceLayoutController::applyWindowSettings(OVPreferences::applyWindowSettingsUseDefaults()); });
    // A set saved now carries the frame and the split sizes as they are.
    OVPreferences::addWindowSaver(this, [this] { saveWindowSettings(); });
    kit_observe("OVOrvelIsBusyNotification", this, [this] { setBusy(true); });
    kit_observe("OVOrvelNotBusyNotification", this, [this] {
        setBusy(false);
        // A command may have changed the working folder (cd, use of a file elsewhere).
        if (!curstat_[0]) drawStatus(nullptr);
    });
    kit_pref_observe("showCWDAsText", this, [this] { drawStatus(nullptr); });
    drawStatus(nullptr);
    mw_set_window_title(nullptr);
}

OVMainWindowController::~OVMainWindowController()
{
    kit_unobserve(this);
    kit_pref_unobserve(this);
    OVCommandView::heldLinesChanged = nullptr;
    kit_on_engine_turned(nullptr);
    OVPreferences::removeWindowSaver(this);
    if (window_shared == this) window_shared = nullptr;
}

void OVMainWindowController::setupToolbar()
{
    toolbar_ = new QToolBar(QStringLiteral("Main Toolbar"), window_);
    toolbar_->setObjectName("toolbar");
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    toolbar_->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(toolbar_, &QWidget::customContextMenuRequested, toolbar_, [this](const QPoint& at) {
        // Shown without a loop of its own, as the other windows' are.
        auto* menu = new QMenu(toolbar_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->setObjectName("mainToolbarMenu");
        customizeMenu(menu);
        menu->popup(toolbar_->mapToGlobal(at));
    });
    window_->addToolBar(toolbar_);
    kit_toolbar_keep_validated(toolbar_);
    QStringList ids = QString::fromStdString(kit_pref_text(kToolbarKey)).split(',', Qt::SkipEmptyParts);
    // A stored list of nothing the toolbar knows is no list.
    if (std::none_of(ids.begin(), ids.end(), [](const QString& i) { return toolbar_known(i); }))
        ids = toolbarDefaultItemIdentifiers();
    fillToolbar(ids);
}

QStringList OVMainWindowController::toolbarDefaultItemIdentifiers()
{
    QStringList ids;
    for (const char* id : k_default_items) ids << id;
    return ids;
}

QStringList OVMainWindowController::toolbarAllowedItemIdentifiers()
{
    QStringList ids;
    for (const toolbar_item& t : k_items) ids << t.id;
    ids << kSpace << kFlexibleSpace << kSeparator;
    return ids;
}

QStringList OVMainWindowController::toolbarItemIdentifiers() const { return shown_ids_; }

void OVMainWindowController::setToolbarItemIdentifiers(const QStringList& ids)
{
    fillToolbar(ids);
    kit_pref_set_text(kToolbarKey, shown_ids_.join(',').toUtf8().constData());
}

void OVMainWindowController::customizeMenu(QMenu* menu)
{
    // One check item per item the toolbar may hold; a checked one shows.
    for (const toolbar_item& t : k_items) {
        const QString id = QString::fromLatin1(t.id);
        QAction* a = menu->addAction(localizedUIStringForCKey(t.label ? t.label : t.tooltip));
        a->setObjectName(QStringLiteral("toolbar/customize/") + id);
        a->setCheckable(true);
        a->setChecked(shown_ids_.contains(id));
        QObject::connect(a, &QAction::toggled, toolbar_, [this, id](bool on) {
            QStringList ids = shown_ids_;
            if (on && !ids.contains(id)) ids << id;
            if (!on) ids.removeAll(id);
            setToolbarItemIdentifiers(ids);
        });
    }
}

void OVMainWindowController::fillToolbar(const QStringList& wanted)
{
    for (QAction* a : toolbar_->actions()) {
        toolbar_->removeAction(a);
        delete a;  // a widget's action takes its widget with it
    }
    more_ = nullptr;
    break_ = nullptr;
    search_field_ = nullptr;
    shown_ids_.clear();
    for (const QString& wanted_id : wanted) {
        const QByteArray id_bytes = wanted_id.toUtf8();
        const char* id = id_bytes.constData();
        if (!toolbar_known(wanted_id)) continue;  // an unknown identifier yields no item
        // Each item once; spaces and separators as often as they are asked for.
        if (shown_ids_.contains(wanted_id) && !toolbar_spacer(wanted_id)) continue;
        shown_ids_ << wanted_id;
        if (wanted_id == kSeparator) {
            toolbar_->addSeparator();
            continue;
        }
        if (wanted_id == kSpace) {
            auto* gap = new QWidget(toolbar_);
            gap->setFixedWidth(16);
            toolbar_->addWidget(gap);
            continue;
        }
        if (wanted_id == kFlexibleSpace) {
            auto* spring = new QWidget(toolbar_);
            spring->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
            toolbar_->addWidget(spring);
            continue;
        }
        const toolbar_item* it = nullptr;
        for (const toolbar_item& t : k_items)
            if (!strcmp(t.id, id)) it = &t;
        if (!it) continue;
        const QString tip = localizedUIStringForCKey(it->tooltip);
        const QString label = it->label ? localizedUIStringForCKey(it->label) : tip;
        const QString name = QStringLiteral("toolbar/") + it->id;
        if (!strcmp(id, "Search Help")) {
            search_field_ = new OVHelpSearchField(toolbar_);
            search_field_->setToolTip(tip);
            search_field_->setPlaceholderText(label);
            search_field_->setFixedWidth(160);
            QAction* a = toolbar_->addWidget(search_field_);
            a->setObjectName(name);
            continue;
        }
        // A pop-up item's action lives with its button, so that taking the
        // item out takes both.
        auto* b = it->popup ? new QToolButton(toolbar_) : nullptr;
        auto* a = new QAction(label, b ? static_cast<QObject*>(b) : toolbar_);
        a->setObjectName(name);
        a->setToolTip(tip);
        a->setIcon(kit_standard_icon(it->image));
        if (b) {
            // A pop-up item: a click runs it, holding it opens its menu.
            b->setObjectName(name + "/button");
            // Log and Print have nothing to do but their menus: a click opens them.
            const bool menu_only = !strcmp(id, "Log") || !strcmp(id, "Print");
            b->setPopupMode(menu_only ? QToolButton::InstantPopup : QToolButton::DelayedPopup);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            auto* menu = new QMenu(b);
            menu->setObjectName(name + "/menu");
            const std::string which = id;
            QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, which] { fillToolbarMenu(menu, which); });
            b->setMenu(menu);
            b->setDefaultAction(a);
            toolbar_->addWidget(b);
        } else {
            toolbar_->addAction(a);
        }
        if (!strcmp(id, "More") || !strcmp(id, "Break")) {
            // Enabled by the busy state and the -more- pause, not by validation.
            a->setEnabled(false);
            if (!strcmp(id, "More")) {
                more_ = a;
                // Releases a -more- pause as a key does.
                QObject::connect(a, &QAction::triggered, [] { OVViewMenuDelegate::handleMore(); });
            } else {
                break_ = a;
                QObject::connect(a, &QAction::triggered, [] { OVViewMenuDelegate::handleBreak(); });
            }
        } else if (!strcmp(id, "Open")) {
            kit_action_set_validator(a, [](QAction*) { return !gui_interface_locked(); });
            QObject::connect(a, &QAction::triggered, [] { OVFileMenuDelegate::openAndOutputFilename(QString(), QString(), nullptr); });
        } else if (!strcmp(id, "Save")) {
            // As the File menu's Save, through its panel and question, and
            // enabled as it is (nothing to save without variables).
            kit_action_set_validator(a, [](QAction*) { return !gui_interface_locked() && OVAppDelegate::canSaveData(); });
            QObject::connect(a, &QAction::triggered, [] { OVFileMenuDelegate::saveAndOutputFilename(false); });
        } else if (!strcmp(id, "Viewer")) {
            kit_action_set_validator(a, [](QAction* x) {
                toolbarMenuFollowsList(x, "Viewer");
                return !gui_interface_locked();
            });
            QObject::connect(a, &QAction::triggered, [] { view_open_new("contents", VK_HELP); });
        } else if (!strcmp(id, "Do-file Editor")) {
            kit_action_set_validator(a, [](QAction* x) {
                toolbarMenuFollowsList(x, "Do-file Editor");
                return !gui_interface_locked();
            });
            QObject::connect(a, &QAction::triggered, [] {
                if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->newDofile();
            });
        } else if (!strcmp(id, "Graph")) {
            // Enabled exactly while a graph window exists.
            kit_action_set_validator(a, [](QAction* x) {
                toolbarMenuFollowsList(x, "Graph");
                const shell_graph_windows& g = shell_graph_windows_of();
                return !gui_interface_locked() && g.list && !g.list().empty();
            });
            QObject::connect(a, &QAction::triggered, [] {
                if (shell_graph_windows_of().front) shell_graph_windows_of().front();
            });
        } else if (!strcmp(id, "Variables Manager")) {
            kit_action_set_validator(a, [](QAction*) { return ds_K > 0 && !gui_interface_locked(); });
            QObject::connect(a, &QAction::triggered, [] {
                if (gui_vars_hooks.open_manager) gui_vars_hooks.open_manager();
            });
        } else if (!strcmp(id, "Data Editor") || !strcmp(id, "Data Browser")) {
            const bool edit = !strcmp(id, "Data Editor");
            kit_action_set_validator(a, [](QAction*) { return !gui_interface_locked(); });
            QObject::connect(a, &QAction::triggered, [edit] {
                if (edit) OVWindowMenuDelegate::showDataEditor();
                else OVWindowMenuDelegate::showDataBrowser();
            });
        } else {
            kit_action_set_validator(a, [](QAction*) { return !gui_interface_locked(); });
        }
    }
    // The items show their state from the start, not from the first tick of
    // the toolbar's validation.
    for (QAction* a : toolbar_->actions()) {
        if (auto* b = qobject_cast<QToolButton*>(toolbar_->widgetForAction(a)); b && b->defaultAction())
            kit_action_validate(b->defaultAction());
        else if (!a->isSeparator() && a != more_ && a != break_) kit_action_validate(a);
    }
}

void OVMainWindowController::addLayoutActions()
{
    // The Window menu's layout items; kept on the window so that they work
    // from the keyboard and from scripts wherever the menu lists them.
    for (int layout : {0, 1}) {
        auto* a = new QAction(localizedUIStringForCKey(layout == 0 ? "WINDOW_LAYOUT_WIDESCREEN" : "WINDOW_LAYOUT_COMBINED"), window_);
        a->setObjectName("setInterfaceLayoutAction");
        a->setData(layout);
        a->setCheckable(true);
        kit_action_set_validator(a, [layout](QAction* x) {
            x->setChecked(OVInterfaceLayoutController::interfaceLayout() == layout);
            return !gui_interface_locked();
        });
        QObject::connect(a, &QAction::triggered, [layout] { OVInterfaceLayoutController::setInterfaceLayout(layout); });
        window_->addAction(a);
    }
    for (bool forward : {true, false}) {
        auto* a = new QAction(localizedMacMenuStringForCKey(forward ? "WINDOW_SELECT_NEXT_VIEW.MAC" : "WINDOW_SELECT_PREVIOUS_VIEW.MAC"),
                              window_);
        a->setObjectName(forward ? "selectNextTabItem" : "selectPreviousTabItem");
        a->setShortcut(forward ? QKeySequence(Qt::CTRL | Qt::Key_Tab) : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
        QObject::connect(a, &QAction::triggered, [this, forward] { selectKeyView(forward); });
        window_->addAction(a);
    }
    const struct {
        const char* name;
        const char* title;
        void (*run)();
    } swaps[] = {
        {"swapResultsAndCommandAction", "WINDOW_SWAP_RESULTS_COMMAND", OVInterfaceLayoutController::swapResultsAndCommand},
        {"swapReviewAndVariablesAction", "WINDOW_SWAP_REVIEW_VARIABLES", OVInterfaceLayoutController::swapReviewAndVariables},
    };
    for (const auto& s : swaps) {
        auto* a = new QAction(localizedUIStringForCKey(s.title), window_);
        a->setObjectName(s.name);
        kit_action_set_validator(a, [](QAction*) { return !gui_interface_locked(); });
        QObject::connect(a, &QAction::triggered, s.run);
        window_->addAction(a);
    }
    // The item is checked while its pane shows. Chosen in the main window
    // it hides a pane that shows; elsewhere, or for a hidden pane, it
    // brings the pane forward, opening it when it was collapsed.
    const struct {
        const char* name;
        const char* title;
        const char* table;
        void (*run)();
    } shows[] = {
        {"showReview", "WINDOW_REVIEW", "reviewView", OVInterfaceLayoutController::showReview},
        {"showVariables", "WINDOW_VARIABLES", "variablesView", OVInterfaceLayoutController::showVariables},
        {"showVariablesProperties", "WINDOW_PROPERTIES", "propertiesPane", OVInterfaceLayoutController::showVariablesProperties},
    };
    for (const auto& s : shows) {
        auto* a = new QAction(localizedUIStringForCKey(s.title), window_);
        a->setObjectName(s.name);
        a->setCheckable(true);
        const char* table = s.table;
        kit_action_set_validator(a, [table](QAction* act) {
            act->setChecked(OVInterfaceLayoutController::paneShows(table));
            return true;
        });
        QObject::connect(a, &QAction::triggered, a, [this, table, run = s.run] {
            if (kit_key_window() == window_ && OVInterfaceLayoutController::paneShows(table))
                OVInterfaceLayoutController::hidePane(table);
            else run();
        });
        window_->addAction(a);
    }
}

void OVMainWindowController::buildStatusBar()
{
    status_bar_ = new QWidget;
    status_bar_->setObjectName("statusBar");
    status_bar_->setFixedHeight(kStatusBarHeight);
    auto* l = new QHBoxLayout(status_bar_);
    l->setContentsMargins(4, 0, 4, 0);
    path_text_ = new QLabel(status_bar_);
    path_text_->setObjectName("pathTextField");
    QFont small = path_text_->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    path_text_->setFont(small);
    path_bar_ = new OVJumpBar(status_bar_);
    path_bar_->setFont(small);
    path_bar_->setAllowedFileTypes(readableTypes());
    path_bar_->menuAction = [this](const QString& p) { pathMenuAction(p); };
    progress_ = new QProgressBar(status_bar_);
    progress_->setObjectName("progressIndicator");
    progress_->setRange(0, 100);
    progress_->hide();
    busy_indicator_ = new QProgressBar(status_bar_);
    busy_indicator_->setObjectName("busyIndicator");
    busy_indicator_->setRange(0, 0);
    busy_indicator_->setFixedWidth(16);
    busy_indicator_->setTextVisible(false);
    busy_indicator_->hide();
    l->addWidget(path_text_, 1);
    l->addWidget(path_bar_, 1);
    l->addWidget(progress_, 1);
    held_ = new QLabel(status_bar_);
    held_->setObjectName("heldLines");
    held_->setFont(small);
    held_->setTextFormat(Qt::PlainText);
    held_->hide();
    l->addWidget(held_, 1);
    l->addWidget(busy_indicator_);
    // Lines typed while the engine cannot take them (a command runs, a
    // question waits for its answer) show until it has: each would
    // otherwise vanish from the pane and show nowhere for that time.
    OVCommandView::heldLinesChanged = [this] { showHeldLines(); };
    kit_on_engine_turned([this] { showHeldLines(); });
    status_timer_ = new QTimer(status_bar_);
    status_timer_->setSingleShot(true);
    status_timer_->setInterval(100);
    QObject::connect(status_timer_, &QTimer::timeout, status_bar_, [this] { drawStatus(nullptr); });
}

void OVMainWindowController::showHeldLines()
{
    const std::vector<std::string> lines = command_ ? command_->heldLines() : std::vector<std::string>();
    if (lines.empty()) {
        held_->hide();
        held_->clear();
        return;
    }
    QStringList all;
    for (const std::string& line : lines) all << QString::fromUtf8(line.c_str());
    char buf[2048];
    const QByteArray joined = all.join(QStringLiteral("; ")).toUtf8();
    const char* t = loc_format(buf, sizeof buf, "ui_ex", "MAIN_HELD_LINES_FMT", "%s", joined.constData());
    held_->setText(QString::fromUtf8(t ? t : joined.constData()));
    held_->setToolTip(all.join(QLatin1Char('\n')));
    held_->show();
}

void OVMainWindowController::selectKeyView(bool forward)
{
    QWidget* start = window_->focusWidget();
    if (!start || start == window_) {
        command_->setFocus();
        return;
    }
    static const char* const panes[] = {"winInfoView", "variablesView", "propertiesView", "reviewView"};
    for (QWidget* r = start;;) {
        QWidget* n = forward ? r->nextInFocusChain() : r->previousInFocusChain();
        if (!n || n == r || n == start) break;
        const bool shows = n->isVisible() && !n->visibleRegion().isEmpty();
        if (shows && n == command_) break;
        if (shows && n->focusPolicy() != Qt::NoFocus && n->isEnabled())
            for (const char* name : panes)
                if (n->objectName() == QLatin1String(name)) {
                    n->setFocus();
                    return;
                }
        r = n;
    }
    command_->setFocus();
}


void OVMainWindowController::saveWindowSettings()
{
    if (OVPreferences::resetting()) return;  // the settings being applied are the ones to keep
    const QRect f = window_->geometry();
    const QRect sc = window_->screen() ? window_->screen()->availableGeometry() : QRect();
    const QString v = QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 ")
                          .arg(f.x()).arg(f.y()).arg(f.width()).arg(f.height())
                          .arg(sc.x()).arg(sc.y()).arg(sc.width()).arg(sc.height());
    kit_pref_set_text(kFrameKey, v.toUtf8().constData());
    OVInterfaceLayoutController::saveWindowSettings();
}

bool OVMainWindowController::restoreWindowFrame()
{
    // A frame too small to hold the panes is no frame; the screen's room
    // kept after it is not read back.
    if (!kit_restore_frame(window_, kFrameKey, QSize(200, 150), true)) return false;
    kit_fit_frame(window_);
    return true;
}

void OVMainWindowController::applyWindowSettings(bool useDefaults)
{
    if (!useDefaults) {
        // An applied set brings its toolbar along with its frame.
        restoreWindowFrame();
        QStringList ids = QString::fromStdString(kit_pref_text(kToolbarKey)).split(',', Qt::SkipEmptyParts);
        if (std::any_of(ids.begin(), ids.end(), [](const QString& i) { return toolbar_known(i); })) fillToolbar(ids);
        return;
    }
    setToolbarItemIdentifiers(toolbarDefaultItemIdentifiers());
    {
        window_->resize(defaultSize());
        if (const QScreen* s = window_->screen()) window_->move(s->availableGeometry().center() - window_->rect().center());
        kit_fit_frame(window_);
    }
}

void OVMainWindowController::drawStatus(const char* text)
{
    const bool as_text = kit_pref_bool("showCWDAsText");
    if (text) {
        snprintf(curstat_, sizeof curstat_, "%s", text);
        path_text_->setText(stringWithOrvelString(curstat_, false));
        path_text_->setVisible(as_text);
        path_bar_->setVisible(!as_text);
    } else {
        const QString cwd = QDir::currentPath();
        if (as_text) {
            path_text_->setText(cwd);
            path_text_->show();
            path_bar_->hide();
        } else if (!cwd.isEmpty()) {
            path_bar_->setURL(cwd);
            path_bar_->setToolTip(cwd);
            path_bar_->show();
            path_text_->hide();
        } else {
            path_text_->hide();
        }
    }
    if (progress_->isVisible()) path_text_->hide(), path_bar_->hide();
    status_timer_->stop();
}

void OVMainWindowController::drawStatusWithCString(const char* text)
{
    if (text || !exec_current_reader()) return drawStatus(text);
    // While a do-file runs, the folder is drawn once things settle.
    if (!status_timer_->isActive()) status_timer_->start();
}

bool OVMainWindowController::statusRedrawPending() const { return status_timer_->isActive(); }

void OVMainWindowController::showProgress(bool indeterminate)
{
    if (progress_->isVisible()) return;
    path_text_->hide();
    path_bar_->hide();
    progress_->setRange(0, indeterminate ? 0 : 100);
    progress_->show();
}

void OVMainWindowController::hideProgress()
{
    progress_->hide();
    const bool as_text = kit_pref_bool("showCWDAsText");
    path_text_->setVisible(as_text);
    path_bar_->setVisible(!as_text);
}

void OVMainWindowController::setProgressValue(double v) { progress_->setValue(static_cast<int>(v)); }

void OVMainWindowController::setBusy(bool busy)
{
    busy_ = busy;
    busy_indicator_->setVisible(busy);
    path_bar_->setEnabled(!busy);
    // Break and More work only while a command runs (a -more- pause is one).
    if (break_) break_->setEnabled(busy && !gui_interface_locked());
    if (more_) more_->setEnabled(busy);
    if (!busy && window_->isVisible()) {
        // Back at the prompt: the command's output is painted now, not at
        // the next tick of the window system's frame clock.
        if (QWidget* v = results_->findChild<QWidget*>("winInfoView")) {
            auto* area = qobject_cast<QAbstractScrollArea*>(v);
            (area ? area->viewport() : v)->repaint();
        }
    }
}

bool OVMainWindowController::pathMenuAction(const QString& path)
{
    const QFileInfo fi(path);
    if (fi.isDir()) {
        command_->outputFilename(fi.absoluteFilePath(), "cd", nullptr);
        return true;
    }
    if (may_open_file(path) && openFile) openFile(fi.absoluteFilePath());
    return false;
}

void OVMainWindowController::helpSearch(const QString& text)
{
    QByteArray b = text.toUtf8();
    if (b.isEmpty()) return;
    // The Viewer takes 254 bytes; a longer text is cut between characters.
    if (b.size() > MW_HELP_SEARCH_MAX - 1) {
        qsizetype cut = MW_HELP_SEARCH_MAX - 1;
        while (cut > 0 && (static_cast<unsigned char>(b[cut]) & 0xC0) == 0x80) --cut;
        b.truncate(cut);
    }
    memcpy(help_text_, b.constData(), static_cast<size_t>(b.size()));
    help_text_[b.size()] = 0;
    if (showHelpSearch) showHelpSearch(help_text_);
}

void mw_get_status_text(char* buf)
{
    if (!buf) return;
    if (!window_shared) {
        buf[0] = 0;
        return;
    }
    memcpy(buf, window_shared->curstat(), strlen(window_shared->curstat()) + 1);
}

void mw_set_status_text(const char* text)
{
    if (window_shared) window_shared->drawStatusWithCString(text);
}

void mw_install_main_window()
{
    ov_viewer_install();
    // Once every window folder has put its items in the bar (the Data
    // Editor's find items among them).
    kit_menu_bar_observe([](QMenuBar* bar) {
        QMetaObject::invokeMethod(bar, [bar] { mw_front_items_install(bar); }, Qt::QueuedConnection);
    });
    shell_set_main_builder([](KBResponderNotifyingWindow* window) {
        auto* c = new OVMainWindowController(window);
        mw_probe_install(c->resultsPane()->findChild<QWidget*>("winInfoView"));
        print_install_actions();
        shell_main_parts p;
        p.command = c->commandView();
        p.set_text = [](const char* t) {
            if (OVCommandView* v = OVCommandView::sharedInstance()) v->enterCommandAsCString(t, false);
        };
        p.submit = [] {
            if (OVCommandView* v = OVCommandView::sharedInstance()) v->submit();
        };
        shell_command_pane pane;
        pane.output_filename = [](const QString& path, const char* prefix, const char* suffix) {
            OVCommandView* v = OVCommandView::sharedInstance();
            return v ? v->outputFilename(path, prefix, suffix) : 0;
        };
        pane.smart_insert = [](const QString& text) {
            if (OVCommandView* v = OVCommandView::sharedInstance()) v->smartInsertString(text);
        };
        pane.show = [] { mw_cmd_show(1); };
        shell_set_command_pane(std::move(pane));
        return p;
    });
}
