// The pane's opening of items (by type: the editor, a Viewer, a command,
// a project window, the registered application or the question about
// files without one), Execute, the project file's save and close, the
// class-level opening and creation of project files, the questions
// before quitting and the enabling of every pane action.
#include <QAction>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <algorithm>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_keywin.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_frame.h"
#include "gui/project/project_gio.h"
#include "gui/project/project_outline.h"
#include "gui/project/project_pane.h"
#include "gui/shell/file_menu.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/recent_files.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "unicode/loc_tables.h"

namespace {

// Suffixes that doubleClickAction sends to shell_output_filename ahead of its other rules. Case
// counts: "log" matches, "LOG" goes on to the later rules.
const QStringList& viewer_types()
{
    static const QStringList t = {"log", "ovtx", "ovhlp", "hlp", "ihlp"};
    return t;
}

QString formatted(const char* table, const char* key, const char* fmt, const QString& arg)
{
    char buf[1024];
    loc_format(buf, sizeof buf, table, key, fmt, arg.toUtf8().constData());
    return QString::fromUtf8(buf);
}

QString formatted_count(const char* table, const char* key, long n)
{
    char buf[1024];
    loc_format(buf, sizeof buf, table, key, "%ld", n);
    return QString::fromUtf8(buf);
}

// Files that run rather than open (programs, scripts, desktop entries)
// are never handed to an application from the tree.
bool proj_never_launch(const QString& path, const QMimeType& type)
{
    const QFileInfo fi(path);
    // A regular file the user may execute counts whatever its type; isFile keeps out folders,
    // which normally carry the execute bit too. A missing file comes with an invalid type and gets
    // false from the next line.
    if (fi.isFile() && fi.isExecutable()) return true;
    if (!type.isValid()) return false;
    static const char* const running[] = {
        "application/x-executable", "application/x-sharedlib", "application/x-shellscript",
        "application/x-desktop", "application/x-ms-dos-executable", "application/x-msdownload",
        "application/x-perl", "application/x-ruby", "application/x-php", "text/x-python", "text/x-python3",
        "application/x-python-code", "application/javascript", "text/javascript", "application/x-csh",
        "text/x-tcl", "text/x-lua", "application/x-java-archive", "application/vnd.appimage",
    };
    for (const char* r : running)
        if (type.inherits(QString::fromLatin1(r))) return true;
    return type.name().endsWith(QStringLiteral("script"));
}

bool proj_has_application(const QMimeType& type)
{
    return type.isValid() && project_gio_has_application(type.name().toUtf8().constData());
}

// toEncoded makes a proper URI of the path, with a blank written as %20, for instance. The result
// of the launch is not looked at.
void proj_launch(const QString& path) { project_gio_launch(QUrl::fromLocalFile(path).toEncoded().constData()); }

// The group a new item goes into: the first selected node, or its parent
// when that is a file.
const proj_tree_node* insertion_target(const std::vector<const proj_tree_node*>& sel)
{
    if (sel.empty() || !sel.front()) return nullptr;
    const proj_tree_node* n = sel.front();
    // A node without an item, or a file whose parent has none, gives no target, and the menu title
    // then falls back to its plain form.
    if (n->item && n->item->item_type() == 0) n = n->parent;
    return n && n->item ? n : nullptr;
}

void add_recent(const char* path) { gui_recent_files_add_qt(path, -1); }

// The question about a project's unsaved changes, the same whether the
// program quits, the window closes or the project alone does.
kit_alert save_changes_alert(const OVProjectManagerViewController* pane)
{
    // The button numbers are shared with askToCloseProject and projectManagersShouldTerminate:
    // 1000 saves, 1001 cancels, 1002 drops the changes. The name loses its last suffix only, so
    // a.b.ovpr is shown as a.b.
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    a.message = formatted("ui_ex", "PROJMAN_MSGBOX_CONFIRM_SAVE_CHANGES_FMT", "%s",
                          QFileInfo(QString::fromStdString(pane->projectManager()->project_path())).completeBaseName());
    a.informative = localizedUIEXStringForCKey("MSGBOX_CONFIRM_SAVE_CHANGES");
    a.buttons = {{localizedUIEXStringForCKey("BTN_SAVE"), 1000, QStringLiteral("Return")},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")},
                 {localizedUIEXStringForCKey("BTN_DISCARD_CHANGES"), 1002, QStringLiteral("Ctrl+D")}};
    return a;
}

}  // namespace

void OVProjectManagerViewController::installOpenActions()
{
    addPaneAction(QStringLiteral("doubleClickAction"), [this] { doubleClickAction(); });
    addPaneAction(QStringLiteral("openInDofileEditorAction"), [this] { openInDofileEditorAction(); });
    addPaneAction(QStringLiteral("executeDofileAction"), [this] { executeDofileAction(); });
    addPaneAction(QStringLiteral("saveProject"), [this] { saveProjectChecked(); });
    addPaneAction(QStringLiteral("closeProject"), [this] { closeProject(); });
}

void OVProjectManagerViewController::openInEditor(const QString& path)
{
    OVDoEditDocument::openAndShowDocumentWithFilename(path, OVDoEditDocument::defaultEncoding());
}

// Takes each selected file through a fixed order of rules, where the first that fits ends its
// turn: Viewer suffixes, native types and plain text for the editor, types without an application
// for the editor if the preference says so, the program's other types, then the default
// application. What is left is gathered in unclaimed and asked about once, after the loop.
void OVProjectManagerViewController::doubleClickAction()
{
    if (!project_manager_) return;
    static const QMimeDatabase db;
    QStringList unclaimed;
    for (const proj_tree_node* n : selectedNodes()) {
        if (!n || !n->item || n->item->item_type() != 0) continue;
        const QString abs = QString::fromStdString(n->item->absolute_file_path());
        if (abs.isEmpty()) continue;
        // Links are followed so that suffix and type are those of the real file. canonicalFilePath
        // is empty for a file that does not exist, and the stored path is used then.
        const QString canonical = QFileInfo(abs).canonicalFilePath();
        const QString p = canonical.isEmpty() ? abs : canonical;
        const QFileInfo fi(p);
        // A missing file gets an invalid type, which fails each rule below that needs one. With a
        // suffix the program does not know it ends in unclaimed; with a native suffix it still
        // goes to the editor.
        const QMimeType u = fi.exists() ? db.mimeTypeForFile(p) : QMimeType();
        if (u.isValid() && u.inherits(QStringLiteral("inode/directory"))) continue;
        const QString ext = fi.suffix();
        if (viewer_types().contains(ext)) {
            shell_output_filename(p, nullptr, nullptr);
            continue;
        }
        const bool never_launch = proj_never_launch(p, u);
        // The program's own types are never plain text and always have an
        // application (this one), so the rules for unclaimed files pass them.
        const bool known = OVDoEditDocument::knownOrvelTypes().contains(ext);
        // inherits takes in the types derived from plain text as well. With the text preference at
        // 0, notes.txt goes to the editor here; with 1 it goes on and is launched if its type has
        // an application.
        if (OVDoEditDocument::isNativeType(ext) || (ext.isEmpty() && kit_pref_bool("projmanOpenNoExtensions")) ||
            (!known && prefs_int("projmanOpenTextInDefaultApplication") == 0 && u.isValid() &&
             u.inherits(QStringLiteral("text/plain")))) {
            openInEditor(p);
            continue;
        }
        // A file that must not be launched is also kept from the rule for unknown extensions, so
        // it reaches the question even with that preference on.
        const bool has_app = !known && !never_launch && proj_has_application(u);
        if (!known && !never_launch && kit_pref_bool("projmanOpenUnknownExtensions") && u.isValid() && !has_app) {
            openInEditor(p);
            continue;
        }
        if (known) {
            if (ext == QStringLiteral("ovpr")) openProjectWithFileName(p);
            else shell_output_filename(p, nullptr, nullptr);
            continue;
        }
        if (has_app) {
            proj_launch(p);
            continue;
        }
        unclaimed << fi.fileName();
    }
    if (unclaimed.isEmpty()) return;
    kit_alert a;
    a.style = KIT_ALERT_WARNING;
    const bool one = unclaimed.size() == 1;
    a.message = one ? formatted("ui_ex", "PROJMAN_MSGBOX_NO_APP_ASSOCIATED_FMT", "%s", unclaimed.front())
                    : formatted_count("ui_ex", "PROJMAN_MSGBOX_NO_APPS_ASSOCIATED_FMT", static_cast<long>(unclaimed.size()));
    a.informative = localizedUIEXStringForCKey(one ? "PROJMAN_MSGBOX_CONFIRM_OPEN_IN_DO_FILE_EDITOR"
                                                   : "PROJMAN_MSGBOX_CONFIRM_OPEN_FILES_IN_DO_FILE_EDITOR");
    a.buttons = {{localizedUIEXStringForCKey("BTN_OPEN_IN_DOFILE_EDITOR"), 1000, QStringLiteral("Return")},
                 {localizedUIEXStringForCKey("BTN_CANCEL"), 1001, QStringLiteral("Escape")}};
    a.suppression = true;
    bool ticked = false;
    const int answer = kit_alert_run(a, &ticked);
    // This is the preference the loop reads, so later double clicks send files of a valid type
    // without an application to the editor unasked.
    if (ticked) kit_pref_set_bool("projmanOpenUnknownExtensions", true);
    if (answer != 1000) return;
    for (const proj_tree_node* n : selectedNodes())
        if (n && n->item && n->item->item_type() == 0 && !n->item->absolute_file_path().empty())
            openInEditor(QString::fromStdString(n->item->absolute_file_path()));
}

void OVProjectManagerViewController::openInDofileEditorAction()
{
    // Both preferences are forced on while the files open and then put back to the values read
    // here. A return added inside the loop would leave the user's settings changed.
    const bool instead = kit_pref_bool("openInsteadOfDo"), tabbed = kit_pref_bool("doeditOpenTabbed");
    kit_pref_set_bool("openInsteadOfDo", true);
    kit_pref_set_bool("doeditOpenTabbed", true);
    for (const proj_tree_node* n : selectedNodes())
        if (n && n->item && !n->item->absolute_file_path().empty())
            openInEditor(QString::fromStdString(n->item->absolute_file_path()));
    kit_pref_set_bool("doeditOpenTabbed", tabbed);
    kit_pref_set_bool("openInsteadOfDo", instead);
}

void OVProjectManagerViewController::executeDofileAction()
{
    // Only the first selected item is run, and an empty selection or path does nothing. Whether
    // the suffix fits is tested in validateAction, not here.
    const std::vector<const proj_tree_node*> sel = selectedNodes();
    if (sel.empty() || !sel.front()->item) return;
    const std::string path = sel.front()->item->absolute_file_path();
    // The path as stored, links unresolved, quoted as the Command pane quotes.
    if (!path.empty()) shell_output_filename(QString::fromStdString(path), "do", nullptr);
}

bool OVProjectManagerViewController::isDocumentEdited() const
{
    // A negative answer from the store counts as not edited, like 0 and like having no project.
    return project_manager_ && project_manager_->ops().is_dirty(project_manager_->project_id()) > 0;
}

bool OVProjectManagerViewController::saveProject()
{
    // Writes without comparing the file on disk first; saveProjectChecked is the way in that does.
    if (!project_manager_) return false;
    const proj_store_ops& ops = project_manager_->ops();
    const int32_t id = project_manager_->project_id();
    const bool saved = ops.save_project(id, "") >= 0;
    char buf[PROJ_TEXT_BUF];
    if (ops.get_node_path(id, 0, 0, buf) == 0) gui_recent_files_add_qt(buf, -1);
    // The stamp is renewed only after a save that worked, so the next checkDisk starts from the
    // file as this save left it. After a failure the old stamp stays.
    if (saved) noteDisk();
    syncProjectState();
    outline_view_->viewport()->update();
    return saved;
}

void OVProjectManagerViewController::noteDisk()
{
    // Records the path and stamp that checkDisk later hands over for comparison. disk_was_there_
    // is set here and not cleared, so a file that has vanished can be told from one that has not
    // been seen yet. Without a project both path and stamp are emptied, and checkDisk then has
    // nothing to compare.
    disk_path_ = project_manager_ ? QString::fromStdString(project_manager_->project_path()) : QString();
    disk_ = disk_path_.isEmpty() ? file_disk_stamp{} : file_disk_stamp_of(disk_path_);
    if (disk_.exists) disk_was_there_ = true;
}

void OVProjectManagerViewController::checkDisk(bool before_save, std::function<void(bool go_on)> then)
{
    // One question at a time: a call while one is up is answered false, so a save asked for
    // meanwhile is not made. With no project or no path there is nothing to compare and the answer
    // is true.
    if (disk_asking_ || !project_manager_ || disk_path_.isEmpty()) {
        if (then) then(!disk_asking_);
        return;
    }
    file_disk_check c;
    c.path = disk_path_;
    c.stamp = disk_;
    c.was_there = disk_was_there_;
    c.before_save = before_save;
    c.keep_key = "BTN_KEEP_MY_PROJECT";
    c.window = wc_ ? static_cast<QWidget*>(wc_->window()) : window();
    c.aside = disk_aside_;
    // Set before the check runs, since activating the window while the question is up leads back
    // into checkDisk.
    disk_asking_ = true;
    QPointer<OVProjectManagerViewController> guard(this);
    file_disk_check_run(c, [guard, then](file_disk_outcome o, const file_disk_stamp& now) {
        if (!guard) return;
        guard->disk_asking_ = false;
        // After a reload the answer is false, as the project that was to be saved has been
        // replaced. guard is tested again because the pane may be deleted during the reload.
        if (o == FILE_DISK_RELOAD) {
            if (!guard->reloadProjectFromDisk() && guard) guard->disk_ = now;
            if (then) then(false);
            return;
        }
        // Here disk_ keeps its old stamp and the one just seen goes to disk_aside_, which the next
        // check is given as well.
        if (o == FILE_DISK_ASIDE) {
            guard->disk_aside_ = now;
            if (then) then(false);
            return;
        }
        // The stamp just seen becomes the one to compare with, even on cancel; cancel differs only
        // in telling the caller to stop.
        if (o != FILE_DISK_UNCHANGED) guard->disk_ = now;
        if (then) then(o != FILE_DISK_CANCEL);
    });
}

void OVProjectManagerViewController::checkDiskOnActivation() { checkDisk(false, {}); }

void OVProjectManagerViewController::saveProjectChecked(std::function<void(bool saved)> done)
{
    QPointer<OVProjectManagerViewController> guard(this);
    checkDisk(true, [guard, done](bool go_on) {
        // A false for done covers a check that stopped the save, a pane that is gone and a save
        // that failed; the caller cannot tell them apart.
        const bool saved = guard && go_on && guard->saveProject();
        if (done) done(saved);
    });
}

bool OVProjectManagerViewController::reloadProjectFromDisk()
{
    if (!project_manager_ || disk_path_.isEmpty()) return false;
    // The path is copied because disk_path_ need not outlast the project: noteDisk empties it when
    // there is no manager.
    const QString path = disk_path_;
    // The store holds a project once: the old one goes before it is read again.
    setProjectManager(nullptr);
    auto m = std::make_shared<proj_manager>(storeOps ? *storeOps : proj_store_java());
    m->init_with_path(path.toStdString(), nullptr);
    // The old project has been let go by now, so a failed read leaves the pane without a project
    // instead of going back to the old one.
    if (m->project_id() == -1) {
        closeProjectNow();
        char message[1024];
        loc_format(message, sizeof message, "ui_ex", "MSGBOX_DOCUMENT_COULD_NOT_BE_OPENED_FMT", "%s",
                   QFileInfo(path).fileName().toUtf8().constData());
        gui_alert_critical(QString::fromUtf8(message), QString());
        return false;
    }
    setProjectManager(std::move(m));
    expandItemWithoutToggle(projectManager() ? projectManager()->tree_node() : nullptr, false);
    return true;
}

bool OVProjectManagerViewController::askToCloseProject(std::function<void(bool)> done)
{
    // True means there is nothing to ask and done is not called; false means the sheet is up and
    // done gets the answer later. Callers have to handle both.
    if (!isDocumentEdited()) return true;
    QPointer<OVProjectManagerViewController> guard(this);
    kit_alert_sheet(save_changes_alert(this), wc_ ? wc_->window() : window(), [guard, done](int button) {
        // A save that fails keeps the project, as Cancel does: its
        // changes are nowhere else.
        if (guard && button == 1000) return guard->saveProjectChecked([done](bool saved) {
            if (done) done(saved);
        });
        if (done) done(guard && button == 1002);
    });
    return false;
}

void OVProjectManagerViewController::closeProject()
{
    QPointer<OVProjectManagerViewController> guard(this);
    // An unedited project is closed through the return value, an edited one from the callback once
    // the user agrees, so the closing happens once.
    if (askToCloseProject([guard](bool go) {
            if (go && guard) guard->closeProjectNow();
        }))
        closeProjectNow();
}

void OVProjectManagerViewController::closeProjectNow()
{
    if (wc_) wc_->showProjectManager(false);
    setProjectManager(nullptr);
}

bool OVProjectManagerViewController::validateAction(const QString& name, int, QString* title) const
{
    // selectedNodes is asked only with a project. Without one any is false and each branch below
    // refuses; a name with no branch of its own needs just a selection.
    const std::vector<const proj_tree_node*> sel = project_manager_ ? selectedNodes() : std::vector<const proj_tree_node*>{};
    const bool any = !sel.empty();
    static const std::pair<const char*, std::pair<const char*, const char*>> adders[] = {
        {"addFilesAction", {"PROJECT_ADD_EXISTING_FILES_TO_FMT", "PROJECT_ADD_EXISTING_FILES"}},
        {"addDirectoryAction", {"PROJECT_ADD_DIRECTORY_TO_FMT", "PROJECT_ADD_DIRECTORY"}},
        {"addNewFileAction", {"PROJECT_ADD_NEW_FILE_TO_FMT", "PROJECT_ADD_NEW_FILE"}},
    };
    for (const auto& [action, keys] : adders) {
        if (name != QLatin1String(action)) continue;
        if (title) {
            // The name is cut to 256 UTF-16 units, at most 768 bytes as UTF-8, which leaves 256 of
            // the 1024 bytes in formatted for the words around it and the closing null.
            const proj_tree_node* target = insertion_target(sel);
            *title = any && target ? formatted("menu", keys.first, "%s", QString::fromStdString(target->item->name()).left(256))
                                   : menuTextWithoutMarks(localizedMenuStringForCKey(keys.second));
        }
        return any;
    }
    if (name == QLatin1String("removeFilesAction")) {
        // The project's own node cannot be removed, so having it in the selection disables the
        // whole command.
        for (const proj_tree_node* n : sel)
            if (isItemProjectNode(n)) return false;
        return any;
    }
    // A single container is refused; in a larger selection the command stays on, and
    // doubleClickAction passes over whatever is not a file.
    if (name == QLatin1String("doubleClickAction") || name == QLatin1String("openInDofileEditorAction"))
        return any && !(sel.size() == 1 && sel.front()->item && sel.front()->item->is_container());
    if (name == QLatin1String("executeDofileAction")) {
        if (sel.size() != 1 || !sel.front()->item) return false;
        const QString ext = QFileInfo(QString::fromStdString(sel.front()->item->absolute_file_path())).suffix();
        // Case counts, and only the last suffix is looked at: run.v2.do can be executed, run.DO
        // cannot.
        return ext == QLatin1String("do") || ext == QLatin1String("ado") || ext == QLatin1String("trelm");
    }
    if (name == QLatin1String("relinkAction")) return sel.size() == 1 && sel.front()->item && sel.front()->item->item_type() == 0;
    if (name == QLatin1String("newGroupAction")) return !isFiltered() && any;
    if (name == QLatin1String("newGroupFromSelectionAction")) {
        if (isFiltered() || !any) return false;
        std::vector<int32_t> indexes;
        // Items with a negative index are left out, and the store decides about the rest, with 1
        // as its only yes.
        for (const proj_tree_node* n : sel)
            if (n->item && n->item->index() >= 0) indexes.push_back(n->item->index());
        if (indexes.empty()) return false;
        return project_manager_->ops().can_add_new_group_with_selection(project_manager_->project_id(), indexes.data(),
                                                                         static_cast<int32_t>(indexes.size())) == 1;
    }
    return any;
}

// ---- project windows ---------------------------------------------------------------

OVProjectManagerViewController* OVProjectManagerViewController::paneShowing(const QString& project_path)
{
    for (OVDoEditWindowController* wc : OVDoEditWindowController::all()) {
        auto* pane = qobject_cast<OVProjectManagerViewController*>(wc->projectController());
        // Paths are compared as text, so the caller has to pass an absolute one, as both openers
        // do.
        if (pane && pane->projectManager() && QString::fromStdString(pane->projectManager()->project_path()) == project_path)
            return pane;
    }
    return nullptr;
}

namespace {

void bring_forward(OVDoEditWindowController* wc) { kit_bring_front(wc->window()); }

}  // namespace

OVDoEditWindowController* OVProjectManagerViewController::controllerForProjectManager(std::shared_ptr<proj_manager> m)
{
    std::vector<OVDoEditWindowController*> windows = OVDoEditWindowController::all();
    OVDoEditWindowController* wc = windows.empty() ? nullptr : windows.front();
    auto pane_of = [](OVDoEditWindowController* c) { return c ? qobject_cast<OVProjectManagerViewController*>(c->projectController()) : nullptr; };
    // The first window is reused only when it has a document and its pane holds no project yet, so
    // an open project is not pushed out by another.
    if (!wc || !wc->document() || (pane_of(wc) && pane_of(wc)->projectManager())) {
        // A window of its own, which shows the project alone: no script
        // comes with it (what the user opens from the project joins it).
        wc = OVDoEditWindowController::newWindow();
    }
    OVProjectManagerViewController* pane = pane_of(wc);
    if (!pane) return nullptr;
    // m is empty after the move, so the lines below ask the pane for the manager.
    pane->setProjectManager(std::move(m));
    wc->showProjectManager(true);
    pane->expandItemWithoutToggle(pane->projectManager() ? pane->projectManager()->tree_node() : nullptr, false);
    bring_forward(wc);
    return wc;
}

bool OVProjectManagerViewController::openProjectWithFileName(const QString& given)
{
    const QString path = QFileInfo(given).absoluteFilePath();
    // A project already on show is brought forward and not read a second time.
    if (OVProjectManagerViewController* open = paneShowing(path)) {
        bring_forward(open->windowController());
        return true;
    }
    auto m = std::make_shared<proj_manager>(storeOps ? *storeOps : proj_store_java());
    m->init_with_path(path.toStdString(), add_recent);
    // A file the store refused (damaged, unreadable) opens no window: the
    // caller reports it as a file that could not be opened.
    if (m->project_id() == -1) return false;
    return controllerForProjectManager(std::move(m)) != nullptr;
}

bool OVProjectManagerViewController::newProjectWithFileName(const QString& given)
{
    const QString path = QFileInfo(given).absoluteFilePath();
    if (OVProjectManagerViewController* open = paneShowing(path)) {
        bring_forward(open->windowController());
        // The answer is true although nothing was created: the user is told here, so the caller
        // has no failure to report.
        gui_alert_info(localizedUIEXStringForCKey("PROJMAN_MSGBOX_PROJECT_ALREADY_OPEN"),
                       formatted("ui_ex", "PROJMAN_MSGBOX_PROJECT_CANNOT_BE_REPLACED_WHILE_OPEN", "%s", path),
                       localizedUIEXStringForCKey("BTN_OK"));
        return true;
    }
    auto m = std::make_shared<proj_manager>(storeOps ? *storeOps : proj_store_java());
    m->init_new_project_with_path(path.toStdString(), add_recent);
    // Nothing could be written there: no window, a write error for the caller.
    if (m->project_id() == -1) return false;
    return controllerForProjectManager(std::move(m)) != nullptr;
}

bool OVProjectManagerViewController::projectManagersShouldTerminate(bool reply, std::function<void(bool)> answer)
{
    // The windows in the order they were opened, so the first project
    // opened is asked about first.
    std::vector<OVDoEditWindowController*> windows = OVDoEditWindowController::all();
    std::reverse(windows.begin(), windows.end());
    // Each call asks about one project at most. The first edited one puts up its sheet and the
    // call returns false; the answer then calls the function again for the next. With A and B
    // edited, saving A leads to B's sheet, and discarding B finds nothing left, so answer gets
    // true once.
    for (OVDoEditWindowController* wc : windows) {
        auto* pane = qobject_cast<OVProjectManagerViewController*>(wc->projectController());
        if (!pane || !pane->isDocumentEdited()) continue;
        QPointer<OVProjectManagerViewController> guard(pane);
        kit_alert_sheet(save_changes_alert(pane), wc->window(), [guard, answer](int button) {
            // Cancel, or a pane that went away meanwhile, ends the whole chain with false.
            if (button == 1001 || !guard) {
                if (answer) answer(false);
                return;
            }
            auto go_on = [answer] {
                // A false from the inner call means another sheet is up and now holds answer. Only
                // when nothing is left to ask is true sent from here.
                if (projectManagersShouldTerminate(true, answer) && answer) answer(true);
            };
            // The result of the save is not used: a project still edited after a failed save is
            // found by the next call and asked about again.
            if (button == 1000) return guard->saveProjectChecked([go_on](bool) { go_on(); });
            // Closing takes the project out of the pane, so the next call does not find it edited
            // and goes on to the others.
            guard->closeProjectNow();
            go_on();
        });
        return false;
    }
    (void)reply;
    return true;
}
