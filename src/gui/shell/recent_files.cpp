/*
 * Keeps the list of recent files in the menu itself: the entries' texts are the paths, newest
 * first, followed by a separator and the Clear item, or Clear alone while there are none. Loading
 * fills it from the preferences, adding a file moves or inserts it at the top, and saving reads
 * the texts back. Adding and clearing count on Clear being the last action.
 */
#include "gui/shell/recent_files.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <cstring>
#include <string>

#include "core/prefs.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "core/window_title.h"
#include "gui/kit/kit_objects.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "interp/exec/exec_ctx.h"
#include "interp/sys/searchpath.h"
#include "unicode/loc_tables.h"

namespace {

constexpr const char* rf_entry_name = "openRecentFilesAction";
constexpr const char* rf_clear_name = "clearRecentFilesMenuAction";

// Becomes null by itself when the menu is destroyed; adding, loading and saving accept a null
// menu.
QPointer<QMenu> rf_menu;

bool rf_is_entry(const QAction* a) { return a->objectName() == QLatin1String(rf_entry_name); }

// The entries are numbered in order, so that a script can pick one.
void rf_renumber(QMenu* m)
{
    int i = 0;
    for (QAction* a : m->actions())
        if (rf_is_entry(a)) a->setData(i++);
}

QAction* rf_new_entry(QMenu* m, const QString& path)
{
    auto* a = new QAction(path, m);
    a->setObjectName(rf_entry_name);
    QObject::connect(a, &QAction::triggered, a, [a] { openRecentFilesAction(a); });
    return a;
}

// A separator goes on top of a menu that held only its Clear item.
void rf_insert_first(QMenu* m, const QString& path)
{
    const QList<QAction*> items = m->actions();
    // The count is 1 with Clear alone and at least 3 with an entry, so only one separator is made.
    // The actions are read again below because a new separator is now first, and the entry must go
    // above it.
    if (items.size() <= 1) m->insertSeparator(items.value(0));
    m->insertAction(m->actions().value(0), rf_new_entry(m, path));
    rf_renumber(m);
}

}  // namespace

QMenu* gui_recent_files_make_menu(QWidget* parent)
{
    auto* m = new QMenu(actionTitle(localizedMacMenuStringForCKey("FILE_OPEN_RECENT")), parent);
    m->setObjectName("OpenRecent");
    QAction* clear = m->addAction(actionTitle(localizedMacMenuStringForCKey("FILE_CLEAR_MENU")));
    clear->setObjectName(rf_clear_name);
    kit_action_set_validator(clear, [m](QAction*) { return m->actions().size() > 1; });
    QObject::connect(clear, &QAction::triggered, m, [m] { clearRecentFilesMenuAction(m); });
    rf_menu = m;
    return m;
}

QMenu* gui_recent_files_menu() { return rf_menu; }

void gui_recent_path_normalize(char* dst, const char* path)
{
    // The title keeps paths by the same rule.
    str_lcopy(dst, gui_recent_path_normalize(path).c_str(), ORVEL_PATH_BUFFER);
}

void gui_recent_files_add(QMenu* m, const char* path, int level)
{
    // A level of -1 skips the next test, so it is accepted even while a do-file runs; a level of 0
    // or more is refused when below the current depth, as 0 is at depth 1.
    if (!m || batch_mode != 0 || level == -2) return;
    // What a do-file or a program opens is not the user's choice of file.
    if (level >= 0 && (exec_current_reader() || level < exec_depth)) return;
    char norm[ORVEL_PATH_BUFFER];
    gui_recent_path_normalize(norm, path);
    const QString p = stringWithOrvelString(norm);
    QList<QAction*> items = m->actions();
    if (items.size() > 1) {
        bool removed = false;
        int entries = 0;
        // Stops short of the separator and Clear: with 3 entries the menu has 5 actions and i runs
        // from 0 to 2.
        for (qsizetype i = 0; i + 2 < items.size(); ++i) {
            if (!rf_is_entry(items[i])) continue;
            ++entries;
            if (items[i]->text() != p) continue;
            if (i == 0) return;  // already the newest
            // Never the sole entry, since index 0 has returned above, so the separator stays in
            // use and the path comes back at the top.
            m->removeAction(items[i]);
            delete items[i];
            removed = true;
            break;
        }
        if (!removed && entries >= GUI_RECENT_FILES_MAX) {
            // A full list loses its twentieth entry.
            int n = 0;
            for (QAction* a : items)
                if (rf_is_entry(a) && ++n == GUI_RECENT_FILES_MAX) {
                    m->removeAction(a);
                    delete a;
                    break;
                }
        }
    }
    rf_insert_first(m, p);
}

void gui_recent_files_load(QMenu* m, const char* group)
{
    if (!m) return;
    // Goes from the oldest key to the newest, as each insertion lands on top: key 0 ends first.
    // Empty values are skipped.
    for (int k = GUI_RECENT_FILES_MAX - 1; k >= 0; --k) {
        char key[4], value[5290];
        snprintf(key, sizeof key, "%d", k);
        set_pref_get_str(group, key, "", value, static_cast<int>(sizeof value - 1));
        std::string v = value;
        if (!v.empty() && v.back() == '"') v.pop_back();
        if (!v.empty() && v.front() == '"') v.erase(0, 1);
        if (v.empty()) continue;
        rf_insert_first(m, stringWithOrvelString(v.c_str()));
    }
}

void gui_recent_files_save(QMenu* m, const char* group)
{
    // All the keys go first, so that a shorter list leaves no old paths behind; a null menu just
    // empties them.
    for (int k = 0; k < GUI_RECENT_FILES_MAX; ++k) {
        char key[4];
        snprintf(key, sizeof key, "%d", k);
        set_pref_remove(group, key);
    }
    if (!m) return;
    int k = 0;
    for (QAction* a : m->actions()) {
        if (!rf_is_entry(a) || a->text().isEmpty()) continue;
        if (k >= GUI_RECENT_FILES_MAX) break;
        char key[4];
        snprintf(key, sizeof key, "%d", k++);
        const std::string v = "\"" + std::string(orvelString(a->text()).constData()) + "\"";
        set_pref_put_str(group, key, v.c_str());
    }
}

void gui_init_recent_files() { gui_recent_files_load(rf_menu, GUI_RECENT_FILES_GROUP); }

void gui_recent_files_add_qt(const char* path, int level) { gui_recent_files_add(rf_menu, path, level); }

void openRecentFilesAction(QAction* item)
{
    const QString path = item->text();
    if (QFileInfo(path).isFile()) {
        shell_output_filename(path, nullptr, nullptr);
        return;
    }
    char informative[1024];
    loc_format(informative, sizeof informative, "ui_ex", "RECENT_MSGBOX_FILE_NO_LONGER_EXISTS_CANT_BE_OPENED_FMT", "%s",
               orvelString(path).constData());
    gui_alert_critical(localizedUIEXStringForCKey("MSGBOX_FILE_NOT_FOUND"), stringWithOrvelString(informative));
}

void clearRecentFilesMenuAction(QMenu* m)
{
    // A copy of the list, so deleting does not upset the loop. The separator goes with the
    // entries, and the next insertion makes a new one; the stored keys stay until the next save.
    const QList<QAction*> items = m->actions();
    for (qsizetype i = 0; i + 1 < items.size(); ++i) {
        m->removeAction(items[i]);
        delete items[i];
    }
}
