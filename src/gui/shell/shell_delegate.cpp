#include "gui/shell/shell_user_menu.h"
#include "gui/shell/shell_window_cmd.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/window_menu.h"
#include "gui/shell/prefs_window.h"

#include <pwd.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QFileInfo>
#include <QPainter>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QThread>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>

#include "core/events.h"
#include "core/temp_names.h"
#include "unicode/loc_tables.h"
#include "core/prefs.h"
#include "help/viewer/view_links.h"
#include "help/viewer/view_topics.h"
#include "help/viewer/view_windows.h"
#include "gui/kit/kit_fronts.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_keys.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/print_target.h"
#include "help/win_copy.h"
#include "trelm/front/tlf_front.h"
#include "core/settings.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "data/cells.h"
#include "data/dataset.h"
#include "gui/cmd/vars_cmd_hooks.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_delay.h"
#include "gui/kit/kit_main_call.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/menu_delegates.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/recent_files.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_log_menu.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/shell_util.h"

const kit_modal_window sd_about_modal{"About", {"Escape", "manager-close"}};
const kit_modal_window sd_tabcopy_modal{"tableCopyWindow", {"okButton", "cancelButton", "Escape", "manager-close"}};

namespace {

OVAppDelegate* the_delegate = nullptr;

// A stand-in for a later subsystem's window: a save from the quit prompt
// is not possible yet.
bool save_as_from_quit() { return false; }

bool data_changed() { return ds_change_count != 0; }

// Files handed over before the engine is ready, and whether it is.
struct launch_files {
    QStringList held;
    bool ready = false;
};
launch_files& launch()
{
    static launch_files l;
    return l;
}

// The command that opens a file by its kind, submitted as typed (the
// Command pane's file opener until that pane comes): 1 when a command went,
// 0 when the user kept the data, -1 when the file went to the editor
// rather than being run.
int output_filename(const QString& path)
{
    const QString ext = QFileInfo(path).suffix().toLower();
    QString command, suffix;
    int result = 1;
    if (ext == "dta") {
        if (data_changed()) {
            const int a = gui_save_changes_alert(localizedUIEXStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_SAVE_1"),
                                                 localizedUIEXStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_SAVE_2"));
            if (a == 0) return 0;
            if (a == 1) return (save_as_from_quit(), 0);  // saved first, nothing opened
            suffix = ", clear";
        }
        command = "use";
    } else if (ext == "gph") {
        command = "graph use";
    } else if (ext == "ovsem") {
        command = "sembuilder";
    } else if (ext == "ovpr") {
        command = "projmanager";
    } else if (ext == "do") {
        const bool editor = kit_pref_bool("openInsteadOfDo") && QFileInfo(path).fileName().toLower() != "orvel.do";
        command = editor ? "doedit" : "do";
        if (editor) result = -1;
    } else if (ext == "log" || ext == "ovtx" || ext == "ovhlp" || ext == "hlp" || ext == "ihlp") {
        command = "view";
    } else {
        command = "doedit";
    }
    char fs[ORVEL_PATH_BUFFER];
    if (!getOrvelFileSystemRepresentation(path, fs)) return -1;
    submitCStringCommand((command + " " + orvelQuotedString(path) + suffix).toUtf8().constData());
    return result;
}

// The maker's addresses, one "tag address" a line in the installation's
// gui/urls; a tag without one gives the home page (tag 0).
QString maker_url(int tag)
{
    QFile f(QString::fromUtf8(install_dir) + "gui/urls");
    QString home, found;
    if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!f.atEnd()) {
            const QStringList w = QString::fromUtf8(f.readLine()).trimmed().split(' ', Qt::SkipEmptyParts);
            if (w.size() != 2) continue;
            if (w[0] == "0") home = w[1];
            if (w[0].toInt() == tag) found = w[1];
        }
    }
    return found.isEmpty() ? home : found;
}

// The general rule of menu validation: enabled unless the graph editor
// locks the interface.
bool general_rule() { return gui_state == 0; }

struct menu_item {
    const char* name;  // the action's object name
    const char* key;   // its "menu" text key
    int tag;           // -1 for none
};

// The bar's own items that bring a window in front.
const kit_front_route sd_fronts[] = {
    {"DoEdit", {"menu/fileMenu/newDofile", "key Ctrl+N"}},
    {"Viewer", {"menu/windowMenu/handleViewerItem", "menu/helpMenu/handleHelpMenu"}},
    {"Graph", {"menu/windowMenu/selectTopGraphAction"}},
    {"SEM", {"menu/windowMenu/selectTopGraphAction"}},
    {"VariablesManager", {"menu/windowMenu/variablesManager"}},
};

}  // namespace

QString shell_maker_url(int tag) { return maker_url(tag); }

OVAppDelegate* OVAppDelegate::sharedInstance() { return the_delegate; }

OVAppDelegate::OVAppDelegate()
{
    the_delegate = this;
    prefs_register_defaults();
    OVPreferences::readPreferences();
    // The frames of the turning icon are drawn once; the animation only
    // switches between them.
    for (int i = 0; i < 24; ++i) frames_.emplace_back(QPixmap::fromImage(progressImageForIndex(i, 1.0)));
    noFilterResultsImage();
    app_ = new QWidget;
    app_->setObjectName("app");
    badge_ = new QLabel(app_);
    badge_->setObjectName("badge");
    kit_window_register("app", app_);
    kit_pref_observe("antialias", this, [this] { antialiasChanged(); });
    kit_pref_observe("showAppBusyIcon", this, [this] {
        kit_delay_cancel(this, "updateAppBusyIcon");
        showAppBusyIcon(kit_pref_bool("showAppBusyIcon") && break_state_);
    });
}

OVAppDelegate::~OVAppDelegate()
{
    kit_pref_unobserve(this);
    kit_delay_cancel(this);
    if (the_delegate == this) the_delegate = nullptr;
    delete app_;
}

void OVAppDelegate::applicationWillFinishLaunching() {}

const QImage& OVAppDelegate::noFilterResultsImage()
{
    // Made once, from the text of the language the program started in.
    static const QImage image = [] {
        QFont bold = QApplication::font();
        bold.setBold(true);
        bold.setPointSize(15);
        return gradientImageWithStartingColor(localizedUIStringForCKey("LBL_NO_FILTER_RESULTS"), QColor(96, 96, 96),
                                              QColor(192, 192, 192), bold);
    }();
    return image;
}

void OVAppDelegate::antialiasChanged()
{
    // The Results text follows at once; the other text windows read the
    // setting as they draw.
    auto* results = qobject_cast<QPlainTextEdit*>(kit_object_find("main/winInfoView", nullptr));
    if (!results) return;
    QFont f = results->font();
    f.setStyleStrategy(kit_pref_bool("antialias") ? QFont::PreferAntialias : QFont::NoAntialias);
    results->setFont(f);
    results->viewport()->update();
}

void OVAppDelegate::applicationOpenFiles(const QStringList& files)
{
    launch_files& l = launch();
    // A command line's command starts the session: what else comes during
    // start-up is acknowledged and left.
    if (launched_with_args) return;
    if (!l.ready) {
        l.held += files;
        return;
    }
    l.held.clear();
    for (const QString& f : files) applicationOpenFile(f);
}

void OVAppDelegate::openStartupFile()
{
    launch_files& l = launch();
    l.ready = true;
    if (!l.held.isEmpty()) applicationOpenFiles(QStringList(l.held));
}

bool OVAppDelegate::applicationOpenFile(const QString& path)
{
    const QString abs = QFileInfo(path).absoluteFilePath();
    if (output_filename(abs) == 1) {
        const QString dir = QFileInfo(abs).absolutePath();
        if (!dir.isEmpty()) (void)!chdir(dir.toLocal8Bit().constData());
    }
    return true;
}

void OVAppDelegate::makeModal(bool modal, bool front)
{
    // The dialogs, the Variables Manager and the Data Editor join this
    // lock as they come.
    if (OVUserMenuController* menus = OVUserMenuController::sharedInstance()) menus->disableMenus(modal);
    auto* command = qobject_cast<QWidget*>(kit_object_find("main/commandView", nullptr));
    if (!command) return;
    // The command line is a line edit in the bootstrap window and an editor
    // view in the main window: each takes the lock its own way.
    if (command->metaObject()->indexOfProperty("readOnly") >= 0) command->setProperty("readOnly", modal);
    else QMetaObject::invokeMethod(command, "setReadOnly", Q_ARG(bool, modal));
    if (modal) {
        if (QObject* r = kit_object_find("main/winInfoView", nullptr)) qobject_cast<QWidget*>(r)->setFocus();
        return;
    }
    if (front) kit_bring_front(command);
    command->setFocus();
}

void OVAppDelegate::buildMenus(QMenuBar* bar)
{
    struct menu_def {
        const char* name;
        const char* key;
        std::vector<menu_item> items;  // a null name is a separator
    };
    const menu_def menus[] = {
        {"orvelMenu", "MENU_ORVEL",
         {{"aboutOrvel", "ORVEL_ABOUT", -1}, {nullptr, nullptr, -1}, {"openPreferences", "ORVEL_PREFERENCES", -1},
          {nullptr, nullptr, -1}, {"quitOrvel", "ORVEL_QUIT", -1}}},
        {"fileMenu", "MENU_FILE",
         {{"newDofile", "FILE_NEW_DOFILE", -1}, {"openDocument", "FILE_OPEN", -1}, {"saveDocument", "FILE_SAVE", -1},
          {"saveDocumentAs", "FILE_SAVE_AS", -1}, {nullptr, nullptr, -1}, {"performClose", "FILE_CLOSE", -1},
          {"performCloseTab", "FILE_CLOSE_TAB", -1}, {nullptr, nullptr, -1}, {"runPageLayout", "FILE_PAGE_SETUP", -1},
          {"printResults", "FILE_PRINT_RESULTS", -1}, {"translateAction", "FILE_TRANSLATE", -1}}},
        {"editMenu", "MENU_EDIT", {{"copyTableOptions", "EDIT_COPY_TABLE_OPTIONS", -1}}},
        {"windowMenu", "MENU_WINDOW",
         {{"handleViewerItem", "WINDOW_NEW_VIEWER", -1}, {"closeAllViewersAction", "WINDOW_CLOSE_ALL_VIEWERS", -1},
          {nullptr, nullptr, -1}, {"selectTopGraphAction", "WINDOW_GRAPH", -1},
          {"closeAllGraphsAction", "WINDOW_CLOSE_ALL_GRAPHS", -1}, {nullptr, nullptr, -1},
          {"variablesManager", "WINDOW_VARIABLES_MANAGER", -1},
          {"manageValueLabelAction", "WINDOW_VALUE_LABELS", -1}}},
        {"helpMenu", "MENU_HELP",
         {{"handleHelpMenu", "HELP_CONTENTS", 1002}, {"handleHelpMenu", "HELP_ADVICE", 1001},
          {"handleHelpMenu", "HELP_SEARCH", 1003}, {"handleHelpMenu", "HELP_COMMAND_LOOKUP", 1004},
          {"handleHelpMenu", "HELP_WHATS_NEW", 1006}, {"handleHelpMenu", "HELP_RESOURCES", 1050},
          {nullptr, nullptr, -1}, {"handleURL", "HELP_SUPPORT", 1}, {"handleURL", "HELP_FAQ", 2}, {"handleURL", "HELP_BLOG", 3},
          {"handleURL", "HELP_JOURNAL", 4}, {"handleURL", "HELP_PRESS", 5}, {nullptr, nullptr, -1},
          {"handleURL", "HELP_HOME", 0}}},
    };
    for (const menu_def& m : menus) {
        shell_menus_before(bar, m.name);
        QMenu* menu = bar->addMenu(actionTitle(localizedMacMenuStringForCKey(m.key)));
        menu->setObjectName(m.name);
        QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] { kit_menu_validate(menu); });
        for (const menu_item& it : m.items) {
            if (!it.name) {
                menu->addSeparator();
                continue;
            }
            QAction* a = menu->addAction(actionTitle(localizedMacMenuStringForCKey(it.key)));
            a->setObjectName(it.name);
            if (it.tag >= 0) a->setData(it.tag);
            kit_action_set_validator(a, [this](QAction* x) { return validateMenuItem(x); });
            const std::string name = it.name;
            const int tag = it.tag;
            QObject::connect(a, &QAction::triggered, a, [this, a, name, tag] {
                // A window in front that took the item over has run its own.
                if (kit_action_taken(a)) return;
                if (name == "quitOrvel") quitOrvel();
                else if (name == "aboutOrvel") aboutOrvel();
                else if (name == "handleURL") handleURL(tag);
                else if (name == "handleHelpMenu") view_open_topic(tag);
                else if (name == "runPageLayout") shell_page_setup_run(shell_main_window());
                // In front of the SEM builder the item is its New, which it runs.
                else if (name == "newDofile" && !(kit_key_window() && kit_key_window() == kit_window_front("SEM")))
                    newDofile();
                else if (name == "handleViewerItem") view_open_new("contents", VK_HELP);
                else if (name == "copyTableOptions") copyTableOptions();
                else if (name == "translateAction") gui_translate_dialog();
                else if (name == "openPreferences") OVPrefsWindowController::runWithPreferenceIndex(-1);
                // The variable windows belong to the main window, which fills these.
                else if (name == "variablesManager" && gui_vars_hooks.open_manager) gui_vars_hooks.open_manager();
                else if (name == "manageValueLabelAction" && gui_vars_hooks.open_label_manager)
                    gui_vars_hooks.open_label_manager();
                else if (name == "closeAllViewersAction") view_close_named("_all");
                else if (name == "selectTopGraphAction" && shell_graph_windows_of().front) shell_graph_windows_of().front();
                else if (name == "closeAllGraphsAction" && shell_graph_windows_of().close_all)
                    shell_graph_windows_of().close_all();
            });
            // The keys every desktop program gives its File items.
            static const struct {
                const char* name;
                const char* keys;
            } keys[] = {{"quitOrvel", "Ctrl+Q"},       {"openDocument", "Ctrl+O"}, {"saveDocument", "Ctrl+S"},
                        {"saveDocumentAs", "Ctrl+Shift+S"}, {"newDofile", "Ctrl+N"},    {"printResults", "Ctrl+P"}};
            for (const auto& k : keys)
                if (name == k.name) a->setShortcut(QKeySequence(QString::fromLatin1(k.keys)));
        }
        if (std::string(m.name) == "editMenu") {
            (new OVPreferences(bar))->awakeFromNib(menu);
            // The program menus and the User menu follow the Edit menu.
            new OVUserMenuController(bar);
            gui_build_sem_menu();
        }
        shell_menus_after(bar, menu, m.name);
        if (std::string(m.name) == "fileMenu") shell_install_print_log_menus(menu);
    }
}

bool OVAppDelegate::validateMenuItem(QAction* a)
{
    const std::string n = a->objectName().toStdString();
    if (n == "aboutOrvel" || n == "handleURL" || n == "handleHelpMenu" || n == "quitOrvel" || n == "copyTableOptions" ||
        n == "runPageLayout" || n == "printResults" || n == "handleViewerItem")
        return true;
    if (n == "performClose") {
        a->setShortcut(QKeySequence(QStringLiteral("Ctrl+W")));
        return false;  // the bootstrap window cannot be closed
    }
    if (n == "performCloseTab") {
        a->setShortcut(QKeySequence());
        return false;
    }
    if (n == "saveDocument") a->setText(actionTitle(localizedMacMenuStringForCKey("FILE_SAVE")));
    if (n == "newDofile") a->setText(actionTitle(localizedMacMenuStringForCKey("FILE_NEW_DOFILE")));
    // The windows these open come with later parts of the program.
    if (n == "closeAllViewersAction") return view_first() != nullptr;
    // The graph items while a graph is open.
    if (n == "selectTopGraphAction" || n == "closeAllGraphsAction") {
        const shell_graph_windows& g = shell_graph_windows_of();
        return g.list && !g.list().empty();
    }
    // Nothing to save without variables; and the items act on the window
    // in front, as the other File items do: a Viewer, which has nothing of
    // its own to save, does not save the data.
    if (n == "saveDocument" || n == "saveDocumentAs")
        return canSaveData() && !(kit_key_window() && kit_window_kind(kit_key_window()) == "Viewer");
    // Nothing to manage without variables; checked while it is in front.
    if (n == "variablesManager") {
        a->setCheckable(true);
        a->setChecked(kit_key_window() && kit_window_kind(kit_key_window()) == "VariablesManager");
        return ds_K > 0;
    }
    return general_rule();
}

bool OVAppDelegate::canSaveData() { return ds_K > 0 && general_rule(); }

shell_quit_hooks_t shell_quit_hooks;

void OVAppDelegate::quitOrvel()
{
    if (gui_state == 3) {
        gui_msgbox(3, nullptr, localizedUIEXStringForCKey("ALERT_UNABLE_TO_EXIT_ORVEL").toUtf8().constData(),
                   localizedUIEXStringForCKey("ALERT_CLOSE_GRAPH_EDITOR_BEFORE_EXIT").toUtf8().constData());
        return;
    }
    // Edited projects are asked about first; the quit goes on once every
    // question is answered.
    if (shell_quit_hooks.projects_should_terminate &&
        !shell_quit_hooks.projects_should_terminate([](bool go_on) {
            if (go_on)
                if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->quitOrvel();
        }))
        return;
    if (shell_quit_hooks.sem_destroy_all_graphs && !shell_quit_hooks.sem_destroy_all_graphs()) return;
    int answer = 1002;  // unchanged data count as Don't Save
    if (data_changed()) {
        answer = gui_save_changes_alert(localizedUIEXStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_EXIT_1"),
                                        localizedUIEXStringForCKey("MSGBOX_DATA_HAVE_CHANGED_CONFIRM_EXIT_2.MAC"));
        if (answer == 0) return;
    }
    util_break_request();
    if (tl_interactive > 0) submitCStringCommand("end");
    if (answer == 1 && !save_as_from_quit()) return;
    if (QWidget* f = shell_command_view()) f->setFocus();
    // After a save the data may still count as changed until the queued
    // save has run: exit alone then stops at r(4) if the save failed.
    submitCStringCommand(answer == 1002 && data_changed() ? "exit, clear" : "exit");
}

void OVAppDelegate::aboutOrvel()
{
    auto* d = new QDialog;
    d->setObjectName("About");
    d->setWindowTitle(localizedUIStringForCKey("ABOUT_TITLE"));
    auto* layout = new QVBoxLayout(d);
    auto* version = new QLabel(QStringLiteral("Orvel\nVersion %1\nRevision %2").arg(QStringLiteral("14.2"), QStringLiteral("1")), d);
    version->setObjectName("version");
    auto* banner = new QLabel(maker_url(0), d);
    banner->setObjectName("banner");
    setAsHyperlinkWithURL(banner, maker_url(0), true);
    layout->addWidget(version);
    layout->addWidget(banner);
    kit_window_register("About", d);
    kit_modal_run(d);
    d->deleteLater();
}

void OVAppDelegate::copyTableOptions()
{
    auto* d = new QDialog;
    d->setObjectName("tableCopyWindow");
    d->setWindowTitle(localizedUIStringForCKey("COPYTABLE_TITLE"));
    auto* layout = new QVBoxLayout(d);
    auto* rows = new QButtonGroup(d);
    const char* keys[3] = {"COPYTABLE_RAD_DROP_RULES", "COPYTABLE_RAD_KEEP_RULES", "COPYTABLE_RAD_RULES_AS_BLANKS"};
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(localizedUIStringForCKey(keys[i]), d);
        r->setObjectName(QStringLiteral("row%1").arg(i));
        rows->addButton(r, i);
        layout->addWidget(r);
    }
    // The mode is 1-based; the rows count from 0.
    const int mode = win_tabcopy();
    rows->button(mode - 1)->setChecked(true);
    auto* ok = new QPushButton(localizedUIEXStringForCKey("BTN_OK"), d);
    ok->setObjectName("okButton");
    auto* cancel = new QPushButton(localizedUIEXStringForCKey("BTN_CANCEL"), d);
    cancel->setObjectName("cancelButton");
    layout->addWidget(ok);
    layout->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
    QObject::connect(cancel, &QPushButton::clicked, d, [d] { d->done(0); });
    QObject::connect(d, &QDialog::finished, d, [d, rows](int code) {
        if (code == 1) set_pref_put_int("general", "tabcopy", rows->checkedId() + 1);
        d->deleteLater();
    });
    kit_window_register("tableCopyWindow", d);
    kit_modal_run(d);
}

void OVAppDelegate::handleURL(int tag)
{
    const QString url = maker_url(tag);
    if (url.isEmpty()) return;
    // A link no program opens is said so, not dropped without a word.
    if (QDesktopServices::openUrl(QUrl(url))) return;
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = localizedUIEXStringForCKey("ALERT_NO_PROGRAM_OPENS_LINK");
    a.informative = url;
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 1000, "Return"});
    kit_alert_run(a);
}

void OVAppDelegate::newDofile()
{
    // An empty untitled document in the script editor, once the item's other
    // handlers are done: the editor window it opens would otherwise be in
    // front for them and take the item over as well.
    QMetaObject::invokeMethod(
        app_,
        [] {
            if (OVDocumentController::newDocumentWithText) OVDocumentController::newDocumentWithText(QByteArray());
            else kit_push_command("doedit", false);
        },
        Qt::QueuedConnection);
}

// ---- entry points --------------------------------------------------------------------

void gui_terminate_qt()
{
    OVAppDelegate* d = OVAppDelegate::sharedInstance();
    if (!d || d->terminating()) return;
    d->setTerminating(true);
}

void gui_save_prefs_close_qt()
{
    // The interface's own preferences are stored as they change; the
    // engine settings it shows are saved now, and the window goes.
    if (init_stage >= 18 && batch_mode == 0) {
        gui_recent_files_save(gui_recent_files_menu(), GUI_RECENT_FILES_GROUP);
        OVPreferences::savePreferences();
        if (QWidget* w = shell_main_window()) w->close();
    }
    char name[4400];
    util_tmpfile_name(name, 'D', 0);
    unlink(name);
}

int gui_update_check_prompt(int days, bool* always_prompt, bool checked_before)
{
    kit_alert a;
    a.style = KIT_ALERT_INFORMATIONAL;
    char buf[1024];
    a.message = checked_before ? stringWithOrvelString(loc_format(buf, sizeof buf, "ui_ex",
                                                                  "UPDATE_MSGBOX_DAYS_SINCE_LAST_CHECKED_UPDATES_FMT", "%d", days))
                               : localizedUIEXStringForCKey("UPDATE_MSGBOX_NOT_CHECKED_YET");
    a.informative = localizedUIEXStringForCKey("UPDATE_MSGBOX_WOULD_YOU_LIKE_TO_CHECK_NOW");
    a.buttons.push_back({localizedUIEXStringForCKey("BTN_OK"), 1000, "Return"});
    // The accessory: the prompt switch over four choices, the first chosen.
    auto* accessory = new QWidget;
    accessory->setObjectName("updateAccessory");
    auto* layout = new QVBoxLayout(accessory);
    layout->setSpacing(7);
    auto* prompt = new QCheckBox(localizedUIEXStringForCKey("UPDATE_CHK_ALWAYS_PROMPT_BEFORE_CHECK"), accessory);
    prompt->setObjectName("alwaysPrompt");
    prompt->setChecked(*always_prompt);
    layout->addWidget(prompt);
    auto* rows = new QButtonGroup(accessory);
    char days_text[1024];
    const QString texts[4] = {
        localizedUIEXStringForCKey("UPDATE_RAD_CHECK_NOW"), localizedUIEXStringForCKey("UPDATE_RAD_CHECK_NEXT_LAUNCH"),
        stringWithOrvelString(loc_format(days_text, sizeof days_text, "ui_ex", "UPDATE_RAD_CHECK_IN_DAYS_FMT", "%d", days)),
        localizedUIEXStringForCKey("UPDATE_RAD_DISABLE_CHECK")};
    for (int i = 0; i < 4; ++i) {
        auto* r = new QRadioButton(texts[i], accessory);
        r->setObjectName(QStringLiteral("row%1").arg(i));
        rows->addButton(r, i);
        layout->addWidget(r);
    }
    rows->button(0)->setChecked(true);
    a.accessory = accessory;
    // Asked at start-up, while the user may already type commands: the keys
    // stay in the Command pane, and the commands run once start-up is over.
    a.keys_elsewhere = true;
    kit_alert_run(a);
    *always_prompt = prompt->isChecked();
    const int row = rows->checkedId();
    delete accessory;
    return row < 0 ? 0 : row;
}

int gui_update_check_prompt_engine()
{
    bool prompt = set_update_prompt != 0;
    // The date of the last check, empty in a new home.
    char checked[128] = "";
    set_pref_get_str("set_w", "update_query_date", "", checked, sizeof checked);
    const int row = gui_update_check_prompt(set_update_interval, &prompt, checked[0] != 0);
    set_update_prompt = prompt ? 1 : 0;
    set_pref_put_int("set_w", "update_prompt", set_update_prompt);
    return row;
}

void gui_request_quit()
{
    if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->quitOrvel();
}

void gui_close_dialogs_terminate() { gui_terminate_qt(); }

int gui_interface_locked()
{
    // The graph editor's debug level: the editor comes with a later part.
    const int gr_editor_debug = 0;
    return gui_state != 0 && gr_editor_debug == 0 ? 1 : 0;
}

void gui_full_user_name(char* buf)
{
    buf[0] = 0;
    const struct passwd* pw = getpwuid(getuid());
    if (!pw) return;
    std::string name = pw->pw_gecos ? pw->pw_gecos : "";
    name = name.substr(0, name.find(','));
    if (name.empty()) name = pw->pw_name ? pw->pw_name : "";
    getOrvelString(QString::fromUtf8(name.c_str()), buf, 256);
}

int gui_http_proxy(char* buf, int size, int* port)
{
    if (size > 0) buf[0] = 0;
    *port = 0;
    const char* p = getenv("http_proxy");
    if (!p || !*p || size < 6) return 0;
    const QUrl u(QString::fromUtf8(p).contains("://") ? QString::fromUtf8(p) : "http://" + QString::fromUtf8(p));
    if (!u.isValid() || u.host().isEmpty() || u.port() <= 0) return 0;
    const QByteArray host = u.host().toLatin1();
    if (host.size() > size - 5) return 0;
    memcpy(buf, host.constData(), static_cast<size_t>(host.size()));
    buf[host.size()] = 0;
    *port = u.port();
    return 1;
}

int shell_take_launch_files(std::vector<char*>& args)
{
    size_t first = 1;
    for (; first < args.size() && args[first] && args[first][0] == '-'; ++first) {
        const char o = static_cast<char>(tolower(static_cast<unsigned char>(args[first][1])));
        if (o == 'b' || o == 'e' || o == 's') return 0;  // a batch run's do-file is its command
    }
    QStringList files;
    size_t end = first;
    for (; end < args.size() && args[end]; ++end) {
        const QFileInfo f(QString::fromLocal8Bit(args[end]));
        if (!f.isFile()) return 0;  // a command, not files
        files << f.absoluteFilePath();
    }
    if (files.isEmpty()) return 0;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(first), args.begin() + static_cast<std::ptrdiff_t>(end));
    launch().held += files;
    return static_cast<int>(files.size());
}

void gui_open_startup_file()
{
    if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->openStartupFile();
}

int gui_pref_open_not_do() { return kit_pref_bool("openInsteadOfDo") ? 1 : 0; }

int gui_is_main_thread() { return kit_is_main_thread() ? 1 : 0; }

const char* gui_locale_id()
{
    // The C locale names no language: the engine then asks the system itself.
    static char id[64];
    const QLocale system = QLocale::system();
    str_lcopy(id, system.language() == QLocale::C ? "" : system.name().toUtf8().constData(), sizeof id);
    return id;
}

int gui_set_window_lang(const char* text)
{
    if (!text || !*text) {
        kit_pref_remove("localizedWindowString");
        return 0;
    }
    return kit_pref_set_text("localizedWindowString", text) ? 198 : 0;
}

const char* gui_get_window_lang()
{
    static char lang[ORVEL_PATH_BUFFER];
    str_lcopy(lang, kit_pref_text("localizedWindowString").c_str(), sizeof lang);
    return lang;
}
