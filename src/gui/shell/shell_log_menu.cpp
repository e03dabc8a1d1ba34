/*
 * Builds the File menu's Print and Log submenus and carries out their items. The Results' print
 * item must already be in the File menu at installation if it is to be moved, while the listers
 * and the printer may be set before or after, because they are kept in sources and read when the
 * submenu opens or an item is chosen. Opening Print rebuilds its variable part and moves the
 * displayed shortcut for as long as the submenu shows. Log items read the unnamed log's state,
 * then submit a command rather than changing that state themselves.
 */
#include "gui/shell/shell_log_menu.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <string>

#include "core/settings.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_bootstrap.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "help/log.h"

namespace {

// One set for the whole program, shared by all menu actions. An unset group is skipped, and
// without a printer an item that relies on it does nothing.
struct print_menu_sources {
    shell_print_lister groups[3];
    std::function<void(QObject*, int)> print;
} sources;

// menuNeedsUpdate tells fixed items from variable ones by position alone, so this must equal the
// number of items the installation puts first.
constexpr int kFixedPrintItems = 3;

// The keys of Print: the Results' item holds them in the main window; in
// another the window's own Print takes them.
QKeySequence print_keys() { return QKeySequence(QStringLiteral("Ctrl+P")); }

// While the submenu shows, the keys stand beside the item that prints the
// key window, which is what they run there; they go back to the Results'
// item when it closes.
void show_print_keys(QMenu* menu, QAction* mine)
{
    QAction* results = nullptr;
    for (QAction* a : menu->actions())
        if (a->objectName() == QLatin1String("printResults")) results = a;
    if (!results || !mine || mine == results) return;
    // The key window's own Print, which the keys run there: while it is
    // off, they run the Results' item.
    QAction* own = nullptr;
    // The entries of the Print submenu carry the name printDocument too, so actions whose parent
    // is a menu are passed over; what remains is the window's own action, and it must hold the
    // keys.
    if (QWidget* key = kit_key_window())
        for (QAction* a : key->findChildren<QAction*>(QStringLiteral("printDocument")))
            if (a != mine && !qobject_cast<QMenu*>(a->parent()) && a->shortcuts().contains(print_keys())) own = a;
    if (!own || !kit_action_validate(own)) return;
    // The keys leave one action before the other gets them, because Qt treats a shortcut held by
    // two active actions as ambiguous and triggers neither.
    results->setShortcut(QKeySequence());
    mine->setShortcutContext(Qt::WidgetShortcut);
    mine->setShortcut(print_keys());
    // Guarded pointers, since either action may be gone by the time the menu hides. The connection
    // fires once; each opening that moves the keys makes a new one.
    QPointer<QAction> back(results), moved(mine);
    QObject::connect(menu, &QMenu::aboutToHide, results, [back, moved] {
        if (moved) moved->setShortcut(QKeySequence());
        if (back) back->setShortcut(print_keys());
    }, Qt::SingleShotConnection);
}

// The path the user picks, absolute; empty when the panel is cancelled.
// A name without an extension takes the one of the file type chosen.
QString pick_path(bool save, const char* title_key, const QStringList& types, int selected)
{
    const QString title = localizedUIEXStringForCKey(title_key);
    QStringList filters;
    for (const QString& t : types) filters << QStringLiteral("*.%1").arg(t);
    // Goes in as the preselected file type and is read back after the panel as an index into
    // types, hence the range check below.
    int filter = selected;
    const QString path =
        ov_panel_path(save, title, save ? localizedUIStringForCKey("FN_UNTITLED") : QString(), filters, &filter);
    if (path.isEmpty()) return QString();
    QFileInfo fi(path);
    // Only a saved name without a suffix is completed: "run1" with type 0 of ovtx and log becomes
    // "run1.ovtx", while "run.v2" already counts as having a suffix and stays.
    if (save && fi.suffix().isEmpty() && filter >= 0 && filter < types.size()) fi.setFile(path + '.' + types[filter]);
    return fi.absoluteFilePath();
}

// "log using "PATH"" and the tail, in the engine's quoting; false when the
// path has no form the command line takes.
bool submit_log_using(const QString& path, const char* tail)
{
    char fs[ORVEL_PATH_BUFFER];
    QString quoted;
    // Both conversions must succeed before anything is submitted, so a path that cannot be
    // expressed never reaches the engine as a partial command.
    if (!getOrvelFileSystemRepresentation(path, fs) || !orvelQuotedCommandText(QString::fromUtf8(fs), &quoted))
        return false;
    // The tail follows the quoted path directly and so brings its own comma, as in ", append".
    submitCStringCommand(orvelString(QStringLiteral("log using ") + quoted + QString::fromUtf8(tail)).constData());
    return true;
}

void log_message(const char* key)
{
    gui_msgbox(3, nullptr, localizedUIEXStringForCKey(key).toUtf8().constData(), nullptr);
}

// A descriptor of 0 means no log. With the flag read below this gives three states: closed, open
// and recording, open but suspended.
bool log_open() { return log_unnamed()->fd != 0; }
bool log_on() { return log_open() && log_unnamed()->on; }

void add_log_item(QMenu* m, const char* name, const char* key, void (*fn)())
{
    QAction* a = m->addAction(actionTitle(localizedMacMenuStringForCKey(key)));
    a->setObjectName(name);
    kit_action_set_validator(a, [](QAction* x) { return OVLogMenuDelegate::validateMenuItem(x); });
    QObject::connect(a, &QAction::triggered, a, [fn] { fn(); });
}

// A fixed Print item for a window the shell does not know: it prints the
// front window of that kind, and waits for one. The print kinds are the
// printing door's (0 a text window, 1 the Data Editor's grid, 2 a table).
void add_fixed_print_item(QMenu* m, const char* name, const char* key, const char* kind, int print_kind)
{
    QAction* a = m->addAction(actionTitle(localizedMacMenuStringForCKey(key)));
    a->setObjectName(name);
    // The lambdas outlive this call, so they hold their own copy of the kind.
    const std::string k = kind;
    kit_action_set_validator(a, [k](QAction*) { return kit_window_front(k.c_str()) != nullptr && gui_interface_locked() == 0; });
    // With its window the key window, the item is that window's own Print
    // (the one its Ctrl+P runs).
    kit_action_takeover(a, [k]() -> QAction* {
        QWidget* key = kit_key_window();
        if (!key || kit_window_kind(key) != k) return nullptr;
        for (QAction* own : key->findChildren<QAction*>(QStringLiteral("printDocument")))
            if (!qobject_cast<QMenu*>(own->parent()) && own->shortcuts().contains(print_keys())) return own;
        return nullptr;
    });
    QObject::connect(a, &QAction::triggered, a, [a, k, print_kind] {
        // When the window's own Print has taken the item over, that action does the printing;
        // going on here would print a second time.
        if (kit_action_taken(a)) return;
        if (QWidget* w = kit_window_front(k.c_str()); w && sources.print) sources.print(w, print_kind);
    });
}

}  // namespace

void shell_print_menu_set_group(int group, shell_print_lister list)
{
    // A group outside 0 to 2 is ignored; a second call for the same group replaces its lister.
    if (group >= 0 && group < 3) sources.groups[group] = std::move(list);
}

void shell_print_menu_set_printer(std::function<void(QObject*, int)> print) { sources.print = std::move(print); }

void shell_install_print_log_menus(QMenu* file_menu)
{
    QAction* results = nullptr;
    for (QAction* a : file_menu->actions())
        if (a->objectName() == QLatin1String("printResults")) results = a;
    auto* print = new QMenu(actionTitle(localizedMacMenuStringForCKey("FILE_PRINT")), file_menu);
    print->setObjectName("printMenu");
    if (results) {
        // The submenu is inserted while the Results' item still marks the place; only then is that
        // item taken out. removeAction does not delete it, so the same action, with its
        // connections and keys, goes on in the submenu.
        file_menu->insertMenu(results, print);
        file_menu->removeAction(results);
        print->addAction(results);
    } else {
        file_menu->addMenu(print);
        // Without an existing item a fixed one takes its name and first position, so the
        // three-item layout holds either way.
        add_fixed_print_item(print, "printResults", "FILE_PRINT_RESULTS", "main", 0);
    }
    add_fixed_print_item(print, "printDataEditor", "FILE_PRINT_DATA_EDITOR", "DataEditor", 1);
    add_fixed_print_item(print, "printVariablesManager", "FILE_PRINT_VARIABLES_MANAGER", "VariablesManager", 2);
    QObject::connect(print, &QMenu::aboutToShow, print, [print] { OVPrintMenuDelegate::menuNeedsUpdate(print); });

    auto* log = new QMenu(actionTitle(localizedMacMenuStringForCKey("FILE_LOG")), file_menu);
    log->setObjectName("logMenu");
    // Read again here because the Print submenu has just changed the File menu. Log goes before
    // whatever follows Print, or to the end when Print is last.
    const QList<QAction*> after = file_menu->actions();
    const qsizetype at = after.indexOf(print->menuAction());
    if (at >= 0 && at + 1 < after.size()) file_menu->insertMenu(after[at + 1], log);
    else file_menu->addMenu(log);
    add_log_item(log, "logBegin", "FILE_LOG_BEGIN", OVLogMenuDelegate::logBegin);
    add_log_item(log, "logAppend", "FILE_LOG_APPEND", OVLogMenuDelegate::logAppend);
    add_log_item(log, "logClose", "FILE_LOG_CLOSE", OVLogMenuDelegate::logClose);
    log->addSeparator();
    add_log_item(log, "logSuspend", "FILE_LOG_SUSPEND", OVLogMenuDelegate::logSuspend);
    add_log_item(log, "logResume", "FILE_LOG_RESUME", OVLogMenuDelegate::logResume);
    log->addSeparator();
    add_log_item(log, "logTranslate", "FILE_LOG_TRANSLATE", OVLogMenuDelegate::logTranslate);
}

// ---- Print -----------------------------------------------------------------------------

void OVPrintMenuDelegate::menuNeedsUpdate(QMenu* menu)
{
    // A copy of the list, so removing actions from the menu does not shift the indexes of this
    // loop. Separators are actions as well and go with the rest.
    const QList<QAction*> items = menu->actions();
    for (qsizetype i = kFixedPrintItems; i < items.size(); ++i) {
        menu->removeAction(items[i]);
        // Deletion waits for the event loop, so an action that is still delivering a signal is not
        // destroyed under it.
        items[i]->deleteLater();
    }
    QWidget* key = kit_key_window();
    const std::string kind = key ? kit_window_kind(key) : std::string();
    // The item that stands for the key window. A fixed item is matched by window kind first; only
    // if none fits can an entry below take the role, and the first that fits keeps it.
    QAction* mine = nullptr;
    for (qsizetype i = 0; i < kFixedPrintItems && i < items.size(); ++i)
        if (items[i]->objectName() == QLatin1String(kind == "main"                ? "printResults"
                                                    : kind == "DataEditor"       ? "printDataEditor"
                                                    : kind == "VariablesManager" ? "printVariablesManager"
                                                                                 : ""))
            mine = items[i];
    for (const shell_print_lister& list : sources.groups) {
        if (!list) continue;
        const std::vector<shell_print_entry> entries = list();
        // Tested before the separator is added, so an empty group leaves no stray line.
        if (entries.empty()) continue;
        menu->addSeparator();
        for (const shell_print_entry& e : entries) {
            QAction* a = menu->addAction(e.title);
            a->setObjectName("printDocument");
            // The shown entry of the key window's tab (or its document).
            auto* view = qobject_cast<QWidget*>(e.target);
            // The visibility test matters for windows with tabs: several entries can share the key
            // window, but a hidden tab's view is not the one its keys would print.
            if (!mine && key && (e.key_window || (view && view->window() == key && view->isVisible()))) mine = a;
            // The entry lives only as long as this group's list, so the action gets copies of what
            // it needs.
            QObject* target = e.target;
            const int kind = e.kind;
            const std::function<void()> run = e.run;
            QObject::connect(a, &QAction::triggered, a, [target, kind, run] {
                if (run) run();
                else if (sources.print) sources.print(target, kind);
            });
        }
    }
    // Comes last, because it searches the finished menu and needs mine settled.
    show_print_keys(menu, mine);
}

// ---- Log -------------------------------------------------------------------------------

void OVLogMenuDelegate::logBegin()
{
    // The menu item is disabled in this state, but the check also covers calls that do not come
    // through the menu.
    if (log_open()) return log_message("LOG_MSGBOX_LOGGING_ALREADY_ON");
    const QString path = pick_path(true, "LOG_TITLE_CREATE_NEW_LOG", {QStringLiteral("ovtx"), QStringLiteral("log")},
                                   set_logtype == 1 ? 1 : 0);
    if (path.isEmpty()) return;
    // Replace is added only for a file that exists at this moment; a new name is submitted without
    // options.
    submit_log_using(path, QFileInfo::exists(path) ? ", replace" : "");
}

// Picks an existing file through the open panel, so no extension is added to the name.
// validateMenuItem keeps the item off while a log is open.
void OVLogMenuDelegate::logAppend()
{
    const QString path = pick_path(false, "LOG_TITLE_APPEND_TO_LOG", {QStringLiteral("ovtx"), QStringLiteral("log")}, 0);
    if (path.isEmpty()) return;
    submit_log_using(path, ", append");
}

void OVLogMenuDelegate::logClose()
{
    // A suspended log is still open, so it can be closed without being resumed first.
    if (!log_open()) return log_message("LOG_MSGBOX_NO_LOG_TO_CLOSE");
    submitCStringCommand("log close");
}

void OVLogMenuDelegate::logSuspend()
{
    // The open test has to come first: log_on is also false with no log at all, and the message
    // would then speak of a suspended one.
    if (!log_open()) return log_message("LOG_MSGBOX_NO_LOG_TO_SUSPEND");
    if (!log_on()) return log_message("LOG_MSGBOX_ALREADY_SUSPENDED");
    submitCStringCommand("log off");
}

void OVLogMenuDelegate::logResume()
{
    if (!log_open()) return log_message("LOG_MSGBOX_NO_LOG_TO_RESUME");
    if (log_on()) return log_message("LOG_MSGBOX_LOGGING_NOT_SUSPENDED");
    submitCStringCommand("log on");
}

void OVLogMenuDelegate::logTranslate()
{
    // The Translate dialog is the File menu's.
    if (QAction* a = kit_action_find("translateAction", nullptr); a && kit_action_validate(a)) a->trigger();
}

bool OVLogMenuDelegate::validateMenuItem(QAction* a)
{
    // The lock outranks the log's state, so every Log item is off while the interface is locked.
    if (gui_interface_locked()) return false;
    const QString n = a->objectName();
    // Without a log, Begin and Append are on; while recording, Close and Suspend; while suspended,
    // Close and Resume. Names not listed, such as logTranslate, depend on the lock alone.
    if (n == "logBegin" || n == "logAppend") return !log_open();
    if (n == "logClose") return log_open();
    if (n == "logSuspend") return log_on();
    if (n == "logResume") return log_open() && !log_on();
    return true;
}
