#include "gui/project/proj_edit.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <algorithm>

#include "gui/kit/kit_defaults.h"
#include "gui/project/proj_edit_rules.h"
#include "gui/project/proj_pane_port.h"
#include "gui/project/proj_trash.h"
#include "gui/shell/file_panels.h"
#include "gui/shell/shell_alerts.h"
#include "gui/shell/shell_loc.h"
#include "gui/shell/shell_string.h"
#include "unicode/loc_tables.h"

const char* const PROJ_ITEMS_MIME = "application/x-orvel-project-items";

namespace {

int last_filter = 0;

QString ex(const char* key) { return localizedUIEXStringForCKey(key); }

// A "ui_ex" message filled with texts or a number; a per-cent sign in an
// argument is only a character.
QString ex_fmt(const char* key, const std::string& a)
{
    char text[1024];
    const char* s = loc_format(text, sizeof text, "ui_ex", key, "%s", a.c_str());
    return stringWithOrvelString(s ? s : key);
}

QString ex_fmt(const char* key, const std::string& a, const std::string& b)
{
    char text[1024];
    const char* s = loc_format(text, sizeof text, "ui_ex", key, "%s %s", a.c_str(), b.c_str());
    return stringWithOrvelString(s ? s : key);
}

QString ex_count(const char* key, long n)
{
    char text[1024];
    const char* s = loc_format(text, sizeof text, "ui_ex", key, "%ld", n);
    return stringWithOrvelString(s ? s : key);
}

bool file_exists(const std::string& p) { return QFileInfo::exists(QString::fromStdString(p)); }

QWidget* window_of(OVProjectPanePort* pane)
{
    QTreeView* v = pane->portOutline();
    return v ? v->window() : nullptr;
}

// The local files a drag carries.
QStringList file_paths(const QMimeData* data)
{
    QStringList out;
    if (!data || !data->hasUrls()) return out;
    for (const QUrl& u : data->urls())
        if (u.isLocalFile() && !u.toLocalFile().isEmpty()) out << u.toLocalFile();
    return out;
}

}  // namespace

OVProjectEditor::OVProjectEditor(OVProjectPanePort* pane, QObject* parent) : QObject(parent), pane_(pane) {}

int OVProjectEditor::lastFilter() { return last_filter; }
void OVProjectEditor::setLastFilter(int k) { last_filter = k; }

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
    acc->setSelectedItem(last_filter);
}

// ---- renaming ---------------------------------------------------------------------------

void OVProjectEditor::renameItem(const proj_tree_node* node, const QString& text)
{
    proj_manager* pm = pane_->portManager();
    if (!pm || !node || !node->item) return;
    std::string name = text.toStdString();
    const std::string old = node->item->name();
    if (name.empty()) {
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    if (name == old) return;
    const bool project = proj_is_project_node(node);
    if (project && gui_alert_warning(ex("PROJMAN_MSGBOX_CONFIRM_RENAME_PROJECT_1"),
                                     ex("PROJMAN_MSGBOX_CONFIRM_RENAME_PROJECT_2"), ex("BTN_RENAME"),
                                     ex("BTN_CANCEL")) != 1000) {
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    const proj_rename_question q = proj_rename_extension_question(old, name);
    if (q.ask) {
        const int answer = gui_alert_warning(ex_fmt("PROJECT_MSGBOX_CHANGE_EXTENSION_MSGFMT", q.old_ext, q.new_ext),
                                             ex("PROJMAN_MSGBOX_DOCUMENT_MAY_OPEN_IN_DIFFERENT_APP"),
                                             ex_fmt("BTN_KEEP_EXTENSION_FMT", q.old_ext),
                                             ex_fmt("BTN_USE_EXTENSION_FMT", q.new_ext));
        name = answer == 1000 ? q.keep_name : q.use_name;
    }
    // The node goes with the rebuild below: what is needed of it is taken now.
    proj_item item = *node->item;
    const std::string file = item.absolute_file_path();
    const proj_path path = pm->rename_project_item(item, name);
    if (path.empty()) {
        gui_sheet_alert_critical(ex("MSGBOX_UNABLE_TO_RENAME_FILE"), {}, {}, {}, window_of(pane_), nullptr,
                                 ex_fmt("MSGBOX_FILE_EXISTS_CANT_RENAME_FMT", proj_rename_failure_name(name, file)));
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    if (project) {
        pane_->portSaveProject();
        pane_->portRedrawNode(node);
        pane_->portPostSelectionChanged();
        return;
    }
    pane_->portRefilterItem(node);
    pane_->portReloadData();
    pane_->portPostSelectionChanged();
    pane_->portSelectIndexPaths({path}, false);
}

// ---- dragging ---------------------------------------------------------------------------

QMimeData* OVProjectEditor::writeItems(const std::vector<const proj_tree_node*>& nodes)
{
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(PROJ_ITEMS_MIME), QByteArray());
    QList<QUrl> urls;
    dragged_.clear();
    for (const proj_tree_node* n : nodes) {
        if (!n || !n->item) continue;
        dragged_.push_back(n->item->index());
        const std::string p = n->item->absolute_file_path();
        if (!p.empty()) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    }
    if (!urls.isEmpty()) data->setUrls(urls);
    return data;
}

bool OVProjectEditor::dragIsLocal(const QMimeData* data, bool from_this_outline)
{
    return from_this_outline && data && data->hasFormat(QString::fromLatin1(PROJ_ITEMS_MIME));
}

std::vector<const proj_tree_node*> OVProjectEditor::draggedNodes() const
{
    std::vector<const proj_tree_node*> out;
    proj_manager* pm = pane_->portManager();
    if (!pm) return out;
    for (int32_t k : dragged_)
        if (const proj_tree_node* n = pm->tree_node_with_index(k)) out.push_back(n);
    return out;
}

bool OVProjectEditor::validateDrop(const QMimeData* data, bool local, const proj_tree_node* proposed, int child) const
{
    if (!pane_->portManager()) return false;
    return proj_drop_accepted(local ? draggedNodes() : std::vector<const proj_tree_node*>{}, proposed, child, local,
                              !file_paths(data).isEmpty());
}

bool OVProjectEditor::acceptDrop(const QMimeData* data, bool local, const proj_tree_node* target)
{
    if (!target || !target->item) return false;
    const int32_t index = target->item->index();
    if (local) {
        QTimer::singleShot(0, this, [this, index] { performDragOperationForProjectItems(index); });
        return true;
    }
    if (!data || !data->hasUrls()) return false;
    const QStringList paths = file_paths(data);
    QTimer::singleShot(0, this, [this, paths, index] { performURLBasedDrops(paths, index); });
    return true;
}

bool OVProjectEditor::performDragOperationForProjectItems(int32_t target_index)
{
    proj_manager* pm = pane_->portManager();
    const proj_tree_node* target = pm ? pm->tree_node_with_index(target_index) : nullptr;
    std::vector<proj_path> paths;
    if (target) {
        const std::vector<const proj_item*> items = proj_items_to_move(draggedNodes(), target);
        if (!items.empty()) paths = pm->move_project_items(items, *target->item);
    }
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
    const QString resolved = canonical.isEmpty() ? fi.absoluteFilePath() : canonical;
    // No folder counts as a package: every folder becomes a group.
    if (QFileInfo(resolved).isDir())
        return pm->add_folder(resolved.toStdString(), target_index, kit_pref_bool("projmanIgnoreHiddenFiles"));
    return pm->add_file_path(resolved.toStdString(), true, target_index);
}

bool OVProjectEditor::addChosen(const QStringList& paths, int32_t target_index)
{
    std::vector<proj_path> added;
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

const proj_tree_node* first_selected(OVProjectPanePort* pane)
{
    const auto sel = pane->portSelectedNodes();
    return sel.empty() ? nullptr : sel.front();
}

}  // namespace

void OVProjectEditor::addFilesAction()
{
    const proj_tree_node* target = proj_insertion_target(first_selected(pane_), pane_->portProjectNode());
    if (!target || !pane_->portManager()) return;
    const int32_t index = target->item->index();
    QFileDialog* panel = ov_file_panel(false, ex("PROJMAN_TITLE_ADD_EXISTING_FILES"));
    panel->setFileMode(QFileDialog::ExistingFiles);
    panel->setLabelText(QFileDialog::Accept, ex("BTN_ADD"));
    auto* acc = new OVAccessoryViewController(panel);
    addPanelFilters(acc);
    ov_panel_set_accessory(panel, acc);
    QStringList paths;
    if (!ov_run_panel(panel, acc, &paths)) return;
    last_filter = acc->selectedItem();
    addChosen(paths, index);
}

void OVProjectEditor::addDirectoryAction()
{
    const proj_tree_node* target = proj_insertion_target(first_selected(pane_), pane_->portProjectNode());
    if (!target || !pane_->portManager()) return;
    const int32_t index = target->item->index();
    QFileDialog* panel = ov_file_panel(false, ex("PROJMAN_TITLE_ADD_DIRECTORY"));
    panel->setFileMode(QFileDialog::Directory);
    panel->setOption(QFileDialog::ShowDirsOnly, true);
    panel->setLabelText(QFileDialog::Accept, ex("BTN_ADD"));
    // The panel's one control: whether hidden files are left out.
    auto* hidden = new QCheckBox(localizedUIStringForCKey("PROJMAN_LBL_IGNORE_HIDDEN_FILES"));
    hidden->setObjectName("ignoreHiddenFiles");
    hidden->setChecked(kit_pref_bool("projmanIgnoreHiddenFiles"));
    QObject::connect(hidden, &QCheckBox::toggled, [](bool on) { kit_pref_set_bool("projmanIgnoreHiddenFiles", on); });
    ov_panel_set_accessory(panel, hidden);
    QStringList paths;
    if (!ov_run_panel(panel, nullptr, &paths)) return;
    addChosen(paths, index);
}

std::string OVProjectEditor::groupNameForParent(const proj_tree_node* parent) const
{
    std::vector<std::string> names;
    if (parent)
        for (const auto& c : parent->children)
            if (c->item) names.push_back(c->item->name());
    return proj_new_group_name(names, ex("PROJMAN_LBL_NEW_GROUP").toStdString(),
                               [](int n) { return ex_count("PROJMAN_LBL_NEW_GROUP_FMT", n).toStdString(); });
}

void OVProjectEditor::newGroupAction()
{
    proj_manager* pm = pane_->portManager();
    const proj_tree_node* parent = proj_group_parent(first_selected(pane_));
    if (!pm || !parent) return;
    const proj_path path = pm->add_group(groupNameForParent(parent), parent->item->index());
    if (path.empty()) return;
    std::vector<proj_path> noted;
    for (const proj_tree_node* n : pane_->portSelectedNodes()) noted.push_back(n->index_path());
    pane_->portReloadData();
    if (!pane_->portEditIndexPath(path)) pane_->portSelectIndexPaths(noted, false);
}

void OVProjectEditor::newGroupFromSelectionAction()
{
    proj_manager* pm = pane_->portManager();
    const auto sel = pane_->portSelectedNodes();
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
    if (!pm || sel.empty() || std::any_of(sel.begin(), sel.end(), proj_is_project_node)) return;
    bool trash = false;
    if (proj_remove_weight(sel, file_exists) > 0) {
        QString message;
        if (sel.size() > 1)
            message = ex_count("PROJMAN_MSGBOX_MOVE_SELECTED_FILES_TO_TRASH_OR_REMOVE_REFERENCES_FMT",
                               static_cast<long>(sel.size()));
        else if (sel.front()->item->is_container())
            message = ex_fmt("PROJMAN_MSGBOX_MOVE_FILES_IN_GROUP_TO_TRASH_OR_REMOVE_REFERENCES_FMT",
                             sel.front()->item->name());
        else
            message = ex_fmt("PROJMAN_MSGBOX_MOVE_FILE_TO_TRASH_OR_REMOVE_REFERENCE_FMT", sel.front()->item->name());
        const int answer = gui_alert_info(message, QString(), ex("BTN_REMOVE_FROM_PROJECT"), ex("BTN_CANCEL"),
                                          ex("BTN_MOVE_TO_TRASH"));
        if (answer == 1001) return;
        trash = answer == 1002;
    }
    // From the last row up, so that the list indexes of the rows above
    // stay what they were.
    bool removed = false;
    for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
        if (trash) moveItemToTrash(*it);
        if (pm->remove_project_item((*it)->item.get())) removed = true;
    }
    if (removed) pane_->portReloadData();
}

void OVProjectEditor::moveItemToTrash(const proj_tree_node* node)
{
    for (const std::string& p : proj_trash_paths(node)) proj_trash_file(p);
}
