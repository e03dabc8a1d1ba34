/*
 * Connects the window command to the shell by filling gui_cmd_hooks with functions that forward to
 * the shell's shared objects. Menu requests go to OVUserMenuController, with menus and items
 * travelling as void pointers; manage handles window, preference and script editor requests and
 * answers with a status code. The shared objects are looked up on each call and tested for null,
 * so a hook called before they exist does nothing or reports failure. gui_translate_dialog works
 * the other way: it turns a dialog's fields into a command line and submits it.
 * shell_window_cmd_install has to run before the hooks lead here.
 */
#include <QFileInfo>

#include "gui/shell/shell_window_cmd.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QWidget>

#include "core/settings.h"
#include "core/strutil.h"
#include "gui/cmd/hooks.h"
#include "gui/cmd/window_cmd.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_keys.h"
#include "gui/kit/kit_modal.h"
#include "gui/kit/kit_notify.h"
#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/shell/document_controller.h"
#include "gui/shell/prefs_sets.h"
#include "gui/shell/prefs_object.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_panels.h"
#include "gui/shell/shell_string.h"
#include "gui/shell/shell_user_menu.h"
#include "gui/shell/window_menu.h"

const kit_modal_window swc_translate_modal{"translateDialog", {"okButton", "cancelButton", "Escape", "manager-close"}};

namespace {

int file_panel(const gui_panel_request& rq, std::string* path)
{
    // The File menu's panels with their accessory, given the window
    // command's forms: "label|patterns|..." and the macro's folder and name.
    std::string bars;
    // Filters are joined into one string: "Text|*.txt" and "All|*.*" become "Text|*.txt|All|*.*".
    for (const std::string& f : rq.filters) bars += (bars.empty() ? "" : "|") + f;
    std::string current = rq.directory;
    // The slash goes in just when both parts exist: "/data" and "a.txt" give "/data/a.txt", while
    // a name alone stays relative and a folder alone gets no slash.
    if (!current.empty() && !rq.name.empty()) current += "/";
    current += rq.name;
    char buf[PATH_MAX_ORVEL];
    // On a 0 answer the caller's path is left untouched; it is written after the panel succeeds.
    if (!gui_window_file_panel(rq.save ? 1 : 0, rq.title.c_str(), bars.c_str(), current.c_str(), buf)) return 0;
    *path = buf;
    return 1;
}

void* menu_find_user(const char* key)
{
    OVUserMenuController* c = OVUserMenuController::sharedInstance();
    return c ? c->searchUsermenuWithCString(key) : nullptr;
}

void menu_clear_user()
{
    if (OVUserMenuController* c = OVUserMenuController::sharedInstance()) c->clearUserMenu();
}

void* menu_add_submenu(const char* title, const char* name, void* parent)
{
    OVUserMenuController* c = OVUserMenuController::sharedInstance();
    return c ? c->gui_menu_add_submenu(title, name, parent) : nullptr;
}

void* menu_add_item(const char* title, const char* name, const char* action, void* menu)
{
    OVUserMenuController* c = OVUserMenuController::sharedInstance();
    // The handle is cast straight back to QMenu, so it must have begun as a QMenu pointer, as the
    // one from menu_find_user does.
    return c ? c->addItem(title, name, action, static_cast<QMenu*>(menu)) : nullptr;
}

void menu_set_checked(void* item, int on)
{
    auto* a = static_cast<QAction*>(item);
    // A check mark shows only on a checkable action, so this comes first. The action stays
    // checkable when the mark is turned off.
    a->setCheckable(true);
    a->setChecked(on != 0);
}

QWidget* main_window() { return kit_window_front("main"); }

// Answers 0 when the request was carried out and also when there was nothing to act on. The
// preference load and save requests are the ones that can answer otherwise.
int manage(int op, const char* arg)
{
    QWidget* main = main_window();
    switch (op) {
    case GUI_MANAGE_FORWARD_RESULTS: OVWindowMenuDelegate::showResults(); return 0;
    case GUI_MANAGE_FORWARD_COMMAND:
        kit_bring_front(main);
        return 0;
    case GUI_MANAGE_MINIMIZE:
        if (main) main->showMinimized();
        return 0;
    case GUI_MANAGE_RESTORE:
        kit_bring_front(main);
        return 0;
    case GUI_MANAGE_UPDATE_VARIABLES: kit_post("OVVariablesViewUpdateNotification"); return 0;
    case GUI_MANAGE_PREFS_LOAD:
    case GUI_MANAGE_PREFS_SAVE: {
        OVPreferences* p = OVPreferences::sharedInstance();
        if (!p) return 1;
        const QString name = stringWithOrvelString(arg, false);
        const bool ok = op == GUI_MANAGE_PREFS_LOAD ? p->readPreferenceFile(name) : p->savePreferenceFile(name);
        if (ok) return 0;
        // A set that is there but cannot be read is damaged, not missing.
        const QString path = OVPrefsSetDelegate::pathForSetName(name);
        // A failed load gives 2 when the set's file exists and 1 when it does not; a failed save
        // gives 1 in either case.
        return op == GUI_MANAGE_PREFS_LOAD && !path.isEmpty() && QFileInfo(path).isFile() ? 2 : 1;
    }
    case GUI_MANAGE_PREFS_DEFAULT:
        if (OVPreferences* p = OVPreferences::sharedInstance()) p->restoreDefaults();
        return 0;
    case GUI_MANAGE_DOCKLABEL:
        if (OVAppDelegate* d = OVAppDelegate::sharedInstance()) d->setBadge(stringWithOrvelString(arg, false));
        return 0;
    case GUI_MANAGE_FORWARD_DOEDITOR:
        if (OVDocumentController* dc = OVDocumentController::sharedDocumentController())
            if (OVEditorDocument* d = dc->findFirstDocument()) d->showFront();
        return 0;
    case GUI_MANAGE_CLOSE_DOEDITOR:
        // The key window's script, when it is one, goes without a question.
        if (OVDocumentController* dc = OVDocumentController::sharedDocumentController())
            if (OVEditorDocument* d = dc->currentDocument ? dc->currentDocument() : nullptr)
                for (OVEditorWindowController* c : dc->windowControllers())
                    if (c->currentDocument() == d) {
                        // The loop ends right after this call, so neither d nor the list of
                        // controllers is used once the document has been destroyed.
                        c->destroyDocument(d);
                        break;
                    }
        return 0;
    // The graph and Viewer windows and printing answer when they come;
    // until then these change nothing.
    default: return 0;
    }
}

}  // namespace

void gui_translate_dialog()
{
    OVAlertPanels* panels = OVAlertPanels::sharedInstance();
    if (!panels) return;
    QDialog* d = panels->translateDialog();
    auto* linesize = d->findChild<QLineEdit*>("lineSizeField");
    linesize->setText(QString::number(set_linesize));
    // Drops every listener of finished. If the panels hand back the same dialog each time, a
    // handler left from an earlier run would submit the command again. It must come before the
    // connect below.
    QObject::disconnect(d, &QDialog::finished, nullptr, nullptr);
    // The command is built as the window closes.
    QObject::connect(d, &QDialog::finished, d, [d, linesize](int code) {
        // 1 is QDialog's accepted code; closing the dialog with any other code submits nothing.
        if (code != 1) return;
        bool ok = false;
        const int size = linesize->text().toInt(&ok);
        // Text that is not a whole number, such as "80x" or an empty field, falls back to the
        // current setting.
        const int chosen = ok ? size : set_linesize;
        const QString in = d->findChild<QLineEdit*>("inputField")->text();
        const QString out = d->findChild<QLineEdit*>("outputField")->text();
        QString qin, qout;
        // A name the command line could not read back is not submitted.
        if (in.isEmpty() || out.isEmpty() || !orvelQuotedCommandText(in, &qin) || !orvelQuotedCommandText(out, &qout))
            return;
        // The names are converted to engine bytes for building the command, and the finished
        // command is converted back to a QString for execution.
        const std::string cmd =
            gui_translate_command(orvelString(qin).toStdString(), orvelString(qout).toStdString(), chosen);
        execStringAndEcho(stringWithOrvelString(cmd.c_str(), false), true);
    });
    d->findChild<QLineEdit*>("inputField")->setFocus();
    // The handler is connected and the focus set before this call, so both are in place when the
    // user answers.
    kit_modal_run(d);
}

void shell_window_cmd_install()
{
    gui_cmd_hooks.stopbox = gui_stopbox_alert;
    gui_cmd_hooks.file_panel = file_panel;
    gui_cmd_hooks.menu_find_user = menu_find_user;
    gui_cmd_hooks.menu_clear_user = menu_clear_user;
    gui_cmd_hooks.menu_add_submenu = menu_add_submenu;
    gui_cmd_hooks.menu_add_item = menu_add_item;
    gui_cmd_hooks.menu_set_checked = menu_set_checked;
    gui_cmd_hooks.manage = manage;
}
