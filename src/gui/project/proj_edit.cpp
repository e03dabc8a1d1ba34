/*
 * Turns the pane's editing actions into calls on the project model and then brings the tree in
 * line with it. The functions of proj_edit_rules decide whether and where an action applies; the
 * alerts and panels here ask the user. A rebuild replaces the tree's nodes, so rows are carried
 * across rebuilds, panels and timers as list indexes or index paths. A drop inside the tree goes
 * through dragged_: acceptDrop fills it, and performDragOperationForProjectItems, run by a zero
 * timer, uses and empties it. Chosen files and outside drops meet in addChosen.
 */
#include "gui/project/proj_edit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "gui/doedit/doedit_document.h"
#include "gui/doedit/doedit_tabs.h"
#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_alert.h"
#include "gui/kit/kit_defaults.h"
#include "gui/project/proj_edit_rules.h"
#include "gui/project/proj_pane_port.h"
#include "gui/project/project_gio.h"
#include "gui/project/project_outline.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

namespace {

int pe_last_filter = 0;

QString pe_ex(const char* key) { return localizedUIEXStringForCKey(key); }

// A "ui_ex" message filled with texts or a number; a per-cent sign in an
// argument is only a character.
QString pe_fmt(const char* key, const std::string& a)
{
    char text[1024];
    // A null result leaves the key itself as the text, so the alert or button is not blank.
    const char* s = loc_format(text, sizeof text, "ui_ex", key, "%s", a.c_str());
    return stringWithOrvelString(s ? s : key);
}

QString pe_fmt(const char* key, const std::string& a, const std::string& b)
{
    char text[1024];
    const char* s = loc_format(text, sizeof text, "ui_ex", key, "%s %s", a.c_str(), b.c_str());
    return stringWithOrvelString(s ? s : key);
}

QString pe_count(const char* key, long n)
{
    char text[1024];
    const char* s = loc_format(text, sizeof text, "ui_ex", key, "%ld", n);
    return stringWithOrvelString(s ? s : key);
}

bool pe_file_exists(const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); }

// Gives the rename failure alert its parent window; null when the pane has no outline.
QWidget* pe_window_of(OVProjectPanePort* pane)
{
    QTreeView* v = pane->portOutline();
    return v ? v->window() : nullptr;
}

// The local files a drag carries.
QStringList pe_file_paths(const QMimeData* data)
{
    QStringList out;
    if (!data || !data->hasUrls()) return out;
    // Links that are not local files, such as web addresses, are skipped, so the list can be empty
    // although the drag has URLs.
    for (const QUrl& u : data->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty()) out << u.toLocalFile();
    return out;
}

}  // namespace

OVProjectEditor::OVProjectEditor(OVProjectPanePort* pane, QObject* parent) : QObject(parent), pane_(pane) {}

int OVProjectEditor::lastFilter() { return pe_last_filter; }
void OVProjectEditor::setLastFilter(int k) { pe_last_filter = k; }

void OVProjectEditor::addPanelFilters(OVAccessoryViewController* acc)
{
    static const struct {
        const char* key;
        const char* pattern;
    } filters[] = {
        {"FILE_TYPE_ALL_ORVEL_FILES", "*.**"}, {"FILE_TYPE_DO_FILES", "*.do"},     {"FILE_TYPE_ADO_FILES", "*.ado"},
        {"FILE_TYPE_DTA_FILES", "*.dta"},      {"FILE_TYPE_GPH_FILES", "*.gph"},   {"FILE_TYPE_TRELM_FILES", "*.trelm"},
        {"FILE_TYPE_OVSEM_FILES", "*.ovsem"},  {"FILE_TYPE_OVPR_FILES", "*.ovpr"}, {"FILE_TYPE_ALL_FILES", "*.*"},
    };
    ov_filter_list list;
    for (const auto& f : filters) list.push_back({QString::fromLatin1(f.key), QString::fromLatin1(f.pattern)});
    acc->addFilters(list);
    // The remembered choice is a plain number, so the filters are added first and in a fixed order
    // for it to mean the same entry each time.
    acc->setSelectedItem(pe_last_filter);
}

// ---- renaming ---------------------------------------------------------------------------

void OVProjectEditor::renameItem(const proj_tree_node* node, const QString& text)
{
    // The checks run from cheap to final: empty text, unchanged name, the project's confirmation,
    // the extension question, then the model. Nothing is changed before rename_project_item, so
    // each earlier way out leaves the item as it was.
    proj_manager* pm = pane_->portManager();
    if (!pm || !node || !node->item) return;
    std::string name = text.toStdString();
    const std::string old = node->item->name();
    if (name.empty()) {
        // The row still holds the typed text, so giving up redraws it from the item; the later
        // refusals do the same.
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    if (name == old) return;
    const bool project = proj_is_project_node(node);
    // 1000 is the answer of the first button, Rename; any other answer keeps the old project name.
    if (project && gui_alert_warning(pe_ex("PROJMAN_MSGBOX_CONFIRM_RENAME_PROJECT_1"),
                                     pe_ex("PROJMAN_MSGBOX_CONFIRM_RENAME_PROJECT_2"), pe_ex("BTN_RENAME"),
                                     pe_ex("BTN_CANCEL")) != 1000) {
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    // From "a.do" to "b.ado" the question is asked: answer 1000 renames to "b.do", 1001 to
    // "b.ado", and 1002 (Escape) leaves "a.do".
    const proj_rename_question q = proj_rename_extension_question(old, name);
    if (q.ask) {
        // Both buttons rename the file: Escape renames nothing.
        kit_alert a;
        a.style = KIT_ALERT_WARNING;
        a.message = pe_fmt("PROJECT_MSGBOX_CHANGE_EXTENSION_MSGFMT", q.old_ext, q.new_ext);
        a.informative = pe_ex("PROJMAN_MSGBOX_DOCUMENT_MAY_OPEN_IN_DIFFERENT_APP");
        a.buttons = {{pe_fmt("BTN_KEEP_EXTENSION_FMT", q.old_ext), 1000, QStringLiteral("Return")},
                     {pe_fmt("BTN_USE_EXTENSION_FMT", q.new_ext), 1001, QString()}};
        a.escape_answer = 1002;
        const int answer = kit_alert_run(a);
        if (answer == 1002) {
            pane_->portRedrawNode(node);
            pane_->portPostSelectionChanged();
            return;
        }
        name = answer == 1000 ? q.keep_name : q.use_name;
    }
    // The node goes with the rebuild below: what is needed of it is taken now.
    proj_item item = *node->item;
    // Read before the rename, because the failure message may need the extension of the file's
    // present name.
    const std::string file = item.absolute_file_path();
    const proj_path path = pm->rename_project_item(item, name);
    if (path.empty()) {
        gui_sheet_alert_critical(pe_ex("MSGBOX_UNABLE_TO_RENAME_FILE"), {}, {}, {}, pe_window_of(pane_), nullptr,
                                 pe_fmt("MSGBOX_FILE_EXISTS_CANT_RENAME_FMT", proj_rename_failure_name(name, file)));
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    // A renamed project is saved at once. Its row keeps its place, so there is no reload here and
    // node can still be used.
    if (project) {
        pane_->portSaveProject();
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    // This is the last use of node: the reload below replaces the tree, and the renamed row is
    // then found by the index path the model returned.
    pane_->portRefilterItem(node);
    pane_->portReloadData();
    pane_->portPostSelectionChanged();
    pane_->portSelectIndexPaths({path}, false);
}

// ---- dragging ---------------------------------------------------------------------------

bool OVProjectEditor::dragIsLocal(const QMimeData* data, const std::vector<const proj_tree_node*>& dragged)
{
    // The project-items type alone is not enough: with no dragged nodes the drag is treated as one
    // from outside and needs local files.
    return data && data->hasFormat(QString::fromLatin1(PROJ_ITEMS_MIME)) && !dragged.empty();
}

// Looks up the stored list indexes in the tree as it is now. An index that no longer has a node is
// left out, so the result can be shorter than dragged_.
std::vector<const proj_tree_node*> OVProjectEditor::draggedNodes() const
{
    std::vector<const proj_tree_node*> out;
    proj_manager* pm = pane_->portManager();
    if (!pm) return out;
    for (int32_t k : dragged_)
        if (const proj_tree_node* n = pm->tree_node_with_index(k)) out.push_back(n);
    return out;
}

bool OVProjectEditor::validateDrop(const QMimeData* data, const std::vector<const proj_tree_node*>& dragged,
                                   const proj_tree_node* proposed, int child) const
{
    if (!pane_->portManager()) return false;
    const bool local = dragIsLocal(data, dragged);
    // For a drag from outside the node list is passed empty, so the answer depends on the target
    // and on whether a local file came along.
    return proj_drop_accepted(local ? dragged : std::vector<const proj_tree_node*>{}, proposed, child, local,
                              !pe_file_paths(data).isEmpty());
}

bool OVProjectEditor::acceptDrop(const QMimeData* data, const std::vector<const proj_tree_node*>& dragged,
                                 const proj_tree_node* proposed, int child)
{
    const bool local = dragIsLocal(data, dragged);
    // An accepted drop also means that proposed has an item, since the rules demand a container;
    // the index read below relies on this. A refused local drop forgets rows kept from an earlier
    // one.
    if (!validateDrop(data, dragged, proposed, child)) {
        if (local) dragged_.clear();
        return false;
    }
    // The index, not the node, goes into the timer calls, as the tree may be rebuilt before they
    // run.
    const int32_t index = proposed->item->index();
    if (local) {
        // The tree forgets its dragged rows when the drag ends; the move
        // after it works on their list indexes.
        dragged_.clear();
        for (const proj_tree_node* n : dragged)
            if (n && n->item) dragged_.push_back(n->item->index());
        // Passing this as the timer's context means that the call is dropped if the editor is
        // destroyed first.
        QTimer::singleShot(0, this, [this, index] { performDragOperationForProjectItems(index); });
        return true;
    }
    if (!data || !data->hasUrls()) return false;
    // The paths are copied out now, because the mime data belongs to the drag and may be gone when
    // the timer fires.
    const QStringList paths = pe_file_paths(data);
    QTimer::singleShot(0, this, [this, paths, index] { performURLBasedDrops(paths, index); });
    return true;
}

// Finds target and rows afresh from their indexes. When the target has gone, no row needs moving
// or the model returns no paths, it gives false without a reload.
bool OVProjectEditor::performDragOperationForProjectItems(int32_t target_index)
{
    proj_manager* pm = pane_->portManager();
    const proj_tree_node* target = pm ? pm->tree_node_with_index(target_index) : nullptr;
    std::vector<proj_path> paths;
    if (target) {
        const std::vector<const proj_item*> items = proj_items_to_move(draggedNodes(), target);
        if (!items.empty()) paths = pm->move_project_items(items, *target->item);
    }
    // Emptied after draggedNodes has read it and whatever the outcome, so that a later call cannot
    // move the same rows again.
    dragged_.clear();
    if (paths.empty()) return false;
    pane_->portReloadData();
    pane_->portSelectIndexPaths(paths, false);
    return true;
}

proj_path OVProjectEditor::addURL(const QString& path, int32_t target_index)
{
    proj_manager* pm = pane_->portManager();
    if (!pm || path.isEmpty()) return {};
    // An alias is a symbolic link: the project keeps what it points to.
    const QFileInfo fi(path);
    const QString canonical = fi.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist; the absolute path then stands in.
    // A link b.do pointing to /data/a.do is added as /data/a.do.
    const QString resolved = canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
    // No folder counts as a package: every folder becomes a group.
    if (QFileInfo(resolved).isDir())
        return pm->add_folder(resolved.toStdString(), target_index, kit_pref_bool("projmanIgnoreHiddenFiles"));
    return pm->add_file_path(resolved.toStdString(), true, target_index);
}

bool OVProjectEditor::addChosen(const QStringList& paths, int32_t target_index)
{
    std::vector<proj_path> added;
    // A path that yields no row does not stop the others: with three paths and the second refused,
    // two rows are selected after a single reload.
    for (const QString& p : paths) {
        proj_path got = addURL(p, target_index);
        if (!got.empty()) added.push_back(std::move(got));
    }
    if (added.empty()) return false;
    pane_->portReloadData();
    pane_->portSelectIndexPaths(added, false);
    return true;
}

bool OVProjectEditor::performURLBasedDrops(const QStringList& paths, int32_t target_index)
{
    return !paths.isEmpty() && addChosen(paths, target_index);
}

// ---- adding and grouping ------------------------------------------------------------------

namespace {

// With several rows selected, the first alone decides where new items go.
const proj_tree_node* pe_first_selected(OVProjectPanePort* pane)
{
    const auto sel = pane->portSelectedNodes();
    return sel.empty() ? nullptr : sel.front();
}

}  // namespace

void OVProjectEditor::addFilesAction()
{
    const proj_tree_node* target = proj_insertion_target(pe_first_selected(pane_), pane_->portProjectNode());
    if (!target || !pane_->portManager()) return;
    // Taken before the panel opens: a node pointer might not outlast a rebuild while the panel is
    // up, and addChosen needs just the index.
    const int32_t index = target->item->index();
    QFileDialog* panel = ov_file_panel(false, pe_ex("PROJMAN_TITLE_ADD_EXISTING_FILES"));
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setLabelText(QFileDialog::Accept, pe_ex("BTN_ADD"));
    auto* acc = new OVAccessoryViewController(panel);
    addPanelFilters(acc);
    ov_panel_set_accessory(panel, acc);
    QStringList paths;
    if (!ov_run_panel(panel, &paths)) return;
    pe_last_filter = acc->selectedItem();
    addChosen(paths, index);
}

void OVProjectEditor::addDirectoryAction()
{
    const proj_tree_node* target = proj_insertion_target(pe_first_selected(pane_), pane_->portProjectNode());
    if (!target || !pane_->portManager()) return;
    const int32_t index = target->item->index();
    QFileDialog* panel = ov_file_panel(false, pe_ex("PROJMAN_TITLE_ADD_DIRECTORY"));
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    panel->setLabelText(QFileDialog::Accept, pe_ex("BTN_ADD"));
    // The panel's one control: whether hidden files are left out.
    auto* hidden = new QCheckBox(localizedUIStringForCKey("PROJMAN_LBL_IGNORE_HIDDEN_FILES"));
    hidden->setObjectName("ignoreHiddenFiles");
    hidden->setChecked(kit_pref_bool("projmanIgnoreHiddenFiles"));
    // The preference is written at each toggle, so it stays changed even if the panel is
    // cancelled. addURL reads it when the folder is added.
    QObject::connect(hidden, &QCheckBox::toggled, [](bool on) { kit_pref_set_bool("projmanIgnoreHiddenFiles", on); });
    ov_panel_set_accessory(panel, hidden);
    QStringList paths;
    if (!ov_run_panel(panel, &paths)) return;
    addChosen(paths, index);
}

void OVProjectEditor::addNewFileAction()
{
    // Checked before the script is created, so that no untitled tab opens when there is nowhere to
    // add the file.
    if (!proj_insertion_target(pe_first_selected(pane_), pane_->portProjectNode()) || !pane_->portManager()) return;
    OVDoEditDocument* d = OVDoEditDocument::createNewDocumentWithPath(QString(), OVDoEditDocument::defaultEncoding());
    if (!d) return;
    // An unsaved script has no file to add, so the action ends here. The tab is found through the
    // document's page, and it is destroyed only once canCloseDocument reports true.
    if (!d->saveDocument()) {
        if (OVDoEditPage* page = OVDoEditWindowController::pageOf(d))
            if (OVDoEditWindowController* wc = page->windowController())
                // The new script's own tab goes, as Close Tab closes it.
                d->canCloseDocument([wc, d](bool ok) {
                    if (ok) wc->destroyDocument(d);
                });
        return;
    }
    // The selection may have changed while the panel was open.
    const proj_tree_node* target = proj_insertion_target(pe_first_selected(pane_), pane_->portProjectNode());
    if (target) addChosen({d->filePath()}, target->item->index());
}

// Files count as well as groups among the names to avoid. With a child called "New Group" the
// result is the numbered form for 1; without a parent there is nothing to avoid and the plain name
// is returned.
std::string OVProjectEditor::groupNameForParent(const proj_tree_node* parent) const
{
    std::vector<std::string> names;
    if (parent)
        for (const auto& c : parent->children)
            if (c->item) names.push_back(c->item->name());
    // The name is written into the project file: it is a text, never the key
    // (as it would read without the installation's tables).
    std::string plain = pe_ex("PROJMAN_LBL_NEW_GROUP").toStdString();
    if (plain == "PROJMAN_LBL_NEW_GROUP") plain = "New Group";
    return proj_new_group_name(names, plain, [](int n) {
        const std::string t = pe_count("PROJMAN_LBL_NEW_GROUP_FMT", n).toStdString();
        // rfind from position 0 tests whether the text begins with the key, which means that no
        // message was found; number 2 then gives "New Group 2".
        return t.rfind("PROJMAN_LBL_NEW_GROUP_FMT", 0) == 0 ? "New Group " + std::to_string(n) : t;
    });
}

void OVProjectEditor::newGroupAction()
{
    proj_manager* pm = pane_->portManager();
    const proj_tree_node* parent = proj_group_parent(pe_first_selected(pane_));
    if (!pm || !parent) return;
    const proj_path path = pm->add_group(groupNameForParent(parent), parent->item->index());
    if (path.empty()) return;
    // The selection is saved as index paths before the reload replaces its nodes. It is put back
    // only if the new row cannot be opened for editing.
    std::vector<proj_path> noted;
    for (const proj_tree_node* n : pane_->portSelectedNodes()) noted.push_back(n->index_path());
    pane_->portReloadData();
    if (!pane_->portEditIndexPath(path)) pane_->portSelectIndexPaths(noted, false);
}

void OVProjectEditor::newGroupFromSelectionAction()
{
    proj_manager* pm = pane_->portManager();
    const auto sel = pane_->portSelectedNodes();
    // The parent must have an item of its own. The project node's parent has none, so a selection
    // that starts with the project makes no group.
    if (!pm || sel.empty() || !sel.front()->parent || !sel.front()->parent->item) return;
    std::vector<int32_t> indexes;
    for (const proj_tree_node* n : sel)
        if (n->item) indexes.push_back(n->item->index());
    const proj_path path = pm->add_group_from_indexes(groupNameForParent(sel.front()->parent), indexes);
    if (path.empty()) return;
    pane_->portReloadData();
    pane_->portEditIndexPath(path);
}

// ---- removing ------------------------------------------------------------------------------

void OVProjectEditor::removeFilesAction()
{
    proj_manager* pm = pane_->portManager();
    const auto sel = pane_->portSelectedNodes();
    // One project node in the selection stops the whole removal, even if other rows could go.
    if (!pm || sel.empty() || std::any_of(sel.begin(), sel.end(), proj_is_project_node)) return;
    bool trash = false;
    // A weight of zero means that only empty groups or files already missing are selected; they
    // are removed without a question and nothing goes to the Trash.
    if (proj_remove_weight(sel, pe_file_exists) > 0) {
        QString message;
        if (sel.size() > 1)
            message = pe_count("PROJMAN_MSGBOX_MOVE_SELECTED_FILES_TO_TRASH_OR_REMOVE_REFERENCES_FMT",
                               static_cast<long>(sel.size()));
        else if (sel.front()->item->is_container())
            message = pe_fmt("PROJMAN_MSGBOX_MOVE_FILES_IN_GROUP_TO_TRASH_OR_REMOVE_REFERENCES_FMT",
                             sel.front()->item->name());
        else
            message = pe_fmt("PROJMAN_MSGBOX_MOVE_FILE_TO_TRASH_OR_REMOVE_REFERENCE_FMT", sel.front()->item->name());
        const int answer = gui_alert_info(message, QString(), pe_ex("BTN_REMOVE_FROM_PROJECT"), pe_ex("BTN_CANCEL"),
                                          pe_ex("BTN_MOVE_TO_TRASH"));
        // 1001 is Cancel and 1002 is Move to Trash; any other answer removes the items from the
        // project and leaves their files on disk.
        if (answer == 1001) return;
        trash = answer == 1002;
    }
    // From the last row up, so that the list indexes of the rows above
    // stay what they were.
    bool removed = false;
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
        // The files go first, as their paths are read from the node's items, which the next step
        // takes out of the project.
        if (trash) moveItemToTrash(*it);
        if (pm->remove_project_item((*it)->item.get())) removed = true;
    }
    if (removed) pane_->portReloadData();
}

// For a group this covers the files at every depth below it. The model is not changed here; the
// caller removes the item itself.
void OVProjectEditor::moveItemToTrash(const proj_tree_node* node)
{
    for (const std::string& p : proj_trash_paths(node)) project_gio_trash(p.c_str());
}
