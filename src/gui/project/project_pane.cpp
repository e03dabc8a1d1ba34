/*
 * Runs the project pane: it shows one project as a tree, narrows it by the typed text or searches
 * in it, and carries the selection across rebuilds. Changes of text or search settings lead to
 * populateFilteredNode(), which gives the outline model the full or the filtered tree of the
 * project manager. A rebuild frees nodes, so code that spans one keeps item list indexes and looks
 * the nodes up again. While is_expanding_ is set, opening and closing rows leaves the stored flags
 * alone.
 */
#include "gui/project/project_pane.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPalette>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/doedit/doedit_window.h"
#include "gui/kit/kit_icons.h"
#include "gui/kit/kit_defaults.h"
#include "gui/kit/kit_objects.h"
#include "gui/project/project_outline.h"
#include "gui/shell/prefs_defaults.h"
#include "gui/shell/shell_delegate.h"
#include "gui/shell/shell_loc.h"

// Static, so the panes share this one pointer, which starts out null.
const proj_store_ops* OVProjectManagerViewController::storeOps = nullptr;

namespace {

// The filter waits this long per row of the tree after the last key, so a
// quick word rebuilds a large tree once.
constexpr double PROJ_FILTER_SECONDS_PER_ROW = 0.1 / 5000;

// Follows child positions down from the root: {0, 2} is the third child of the root's first child.
// A position out of range gives null, and so does the empty path, although it would name the root
// itself.
const proj_tree_node* node_at_path(const proj_tree_node* root, const proj_path& path)
{
    const proj_tree_node* n = root;
    for (int32_t i : path) {
        if (!n || i < 0 || i >= static_cast<int32_t>(n->children.size())) return nullptr;
        n = n->children[static_cast<size_t>(i)].get();
    }
    return path.empty() ? nullptr : n;
}

// Searches depth first for an item's list index, which is not a row number. The same index finds
// an item in the full and in the filtered tree, and that is how a selection is carried from one to
// the other. No match gives null.
const proj_tree_node* node_with_index(const proj_tree_node* n, int32_t index)
{
    if (!n) return nullptr;
    if (n->item && n->item->index() == index) return n;
    for (const auto& c : n->children)
        if (const proj_tree_node* f = node_with_index(c.get(), index)) return f;
    return nullptr;
}

}  // namespace

OVProjectManagerViewController::OVProjectManagerViewController(OVDoEditWindowController* wc, QWidget* parent)
    : QWidget(parent), wc_(wc)
{
    setObjectName("project");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    filter_box_ = new QWidget(this);
    filter_box_->setObjectName("filterBox");
    filter_box_->setAutoFillBackground(true);
    auto* bar = new QHBoxLayout(filter_box_);
    bar->setContentsMargins(4, 3, 4, 3);
    bar->setSpacing(2);
    search_menu_button_ = new QToolButton(filter_box_);
    search_menu_button_->setObjectName("searchMenuButton");
    search_menu_button_->setPopupMode(QToolButton::InstantPopup);
    search_menu_button_->setIcon(kit_standard_icon(QStyle::SP_FileDialogContentsView));
    search_field_ = new QLineEdit(filter_box_);
    search_field_->setObjectName("searchField");
    search_field_->setClearButtonEnabled(true);
    search_field_->setPlaceholderText(localizedUIStringForCKey("LBL_ENTER_FILTER_TEXT_HERE"));
    // Lets eventFilter() see Return before the line edit acts on it.
    search_field_->installEventFilter(this);
    bar->addWidget(search_menu_button_);
    bar->addWidget(search_field_, 1);
    layout->addWidget(filter_box_);

    outline_view_ = new OVProjectManagerOutlineView(this, this);
    model_ = new OVProjectTreeModel(this);
    outline_view_->setModel(model_);
    layout->addWidget(outline_view_, 1);

    properties_container_ = new QWidget(this);
    properties_container_->setObjectName("propertiesContainer");
    new QVBoxLayout(properties_container_);
    properties_container_->hide();
    layout->addWidget(properties_container_);

    // Stays out of the layout so that it can float over the outline; showNoFilterResults() places
    // it by hand.
    no_filter_results_view_ = new QLabel(this);
    no_filter_results_view_->setObjectName("noFilterResultsView");
    no_filter_results_view_->setPixmap(QPixmap::fromImage(OVAppDelegate::noFilterResultsImage()));
    no_filter_results_view_->setAlignment(Qt::AlignCenter);
    no_filter_results_view_->adjustSize();
    no_filter_results_view_->hide();

    filter_timer_ = new QTimer(this);
    filter_timer_->setSingleShot(true);
    connect(filter_timer_, &QTimer::timeout, this, [this] { populateFilteredNode(); });
    connect(search_field_, &QLineEdit::textChanged, this, [this] { searchTextChanged(); });
    connect(outline_view_, &QAbstractItemView::doubleClicked, this, [this] { doubleClickAction(); });
    // Must come after setModel(), which gives the view a new selection model; a connection to the
    // earlier one would stay silent.
    connect(outline_view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { selectionChanged(); });
    // The stored flags follow the user's expanding and collapsing only.
    connect(outline_view_, &QTreeView::expanded, this, [this](const QModelIndex& i) {
        // The flag can only be flipped, so it is checked first, or an open group would be stored
        // as closed. selectTreeNode() opens rows without setting is_expanding_, so the groups it
        // opens are stored as open.
        if (is_expanding_) return;
        if (const proj_tree_node* n = model_->nodeAt(i); n && n->item && !n->item->is_expanded()) n->item->toggle_expanded_state();
    });
    connect(outline_view_, &QTreeView::collapsed, this, [this](const QModelIndex& i) {
        if (is_expanding_) return;
        const proj_tree_node* n = model_->nodeAt(i);
        if (!n || !n->item) return;
        if (QApplication::keyboardModifiers() & Qt::AltModifier) {
            // Alt closes the open subgroups with their flags too.
            std::function<void(const proj_tree_node*)> close = [&](const proj_tree_node* c) {
                if (c->item && c->item->is_expanded()) c->item->toggle_expanded_state();
                for (const auto& k : c->children) {
                    if (!k->item || !k->item->is_container()) continue;
                    close(k.get());
                    // Collapsing the subgroup sends the collapsed signal again. With the guard up
                    // that nested call returns at once and does not handle a group that close()
                    // has already dealt with.
                    is_expanding_ = true;
                    outline_view_->collapse(model_->indexOf(k.get()));
                    is_expanding_ = false;
                }
            };
            close(n);
            return;
        }
        // A group closed with a closed ancestor keeps its own flag.
        for (const proj_tree_node* a = n->parent; a; a = a->parent)
            if (a->item && !a->item->is_expanded()) return;
        if (n->item->is_expanded()) n->item->toggle_expanded_state();
    });

    buildSearchMenu();
    updateSearchToolTip();
    // The menu's switches just write preferences, and tool tip and tree follow through these
    // observers. They are tied to this pane, and the destructor takes them off again.
    kit_pref_observe("projectManagerFilterOrSearch", this, [this] {
        updateSearchToolTip();
        populateFilteredNode();
    });
    kit_pref_observe("projmanMatchCase", this, [this] { populateFilteredNode(); });
    kit_pref_observe("projmanMatchAny", this, [this] { populateFilteredNode(); });
    installOpenActions();
    installEditActions();
    // The window's title follows the project while the keys are in the pane.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now)) syncProjectState();
    });
    // Starts with the dimmer colours; showEvent() sets the right ones once the pane sits in a
    // window.
    windowDidChangeKey(false);
}

void OVProjectManagerViewController::windowDidChangeKey(bool key)
{
    // The tree, the filter bar and the properties box share one colour,
    // brighter while the window has the keys.
    const QColor c = key ? QColor(228, 232, 237) : QColor(237, 237, 237);
    for (QWidget* w : {static_cast<QWidget*>(outline_view_), filter_box_, properties_container_}) {
        // Base fills the background of the tree and Window that of plain widgets, so setting both
        // gives them the same look.
        QPalette pal = w->palette();
        pal.setColor(QPalette::Base, c);
        pal.setColor(QPalette::Window, c);
        w->setPalette(pal);
    }
}

void OVProjectManagerViewController::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // The pane may have been put into another window since it was built, so the filter is
    // installed on showing. Removing it first leaves a single one however often the pane is shown.
    // A pane that is its own window gets none.
    if (QWidget* w = window(); w != this) {
        w->removeEventFilter(this);
        w->installEventFilter(this);
        windowDidChangeKey(w->isActiveWindow());
    }
}

OVProjectManagerViewController::~OVProjectManagerViewController()
{
    // The child widgets live on until the base destructor runs, so whatever could call back into
    // this pane is cut off first: preferences, timer and selection signal. The model then lets go
    // of the nodes before their manager leaves the registry.
    kit_pref_unobserve(this);
    filter_timer_->stop();
    disconnect(outline_view_->selectionModel(), nullptr, this, nullptr);
    model_->setRoot(nullptr);
    if (project_manager_) proj_manager_registry::shared().remove(project_manager_);
    dragged_items_.clear();
}

void OVProjectManagerViewController::buildSearchMenu()
{
    search_menu_ = new QMenu(this);
    search_menu_->setObjectName("searchMenu");
    // The position in this table is the tag, and the tag is the number stored as
    // projmanSearchType, so reordering the entries would change what a stored setting means.
    static const char* const type_keys[] = {"LBL_CONTAINS", "LBL_BEGINS_WITH", "LBL_WHOLE_WORDS", "LBL_ENDS_WITH"};
    for (int tag = 0; tag < 4; ++tag) {
        QAction* a = search_menu_->addAction(localizedUIStringForCKey(type_keys[tag]));
        a->setObjectName("searchTypeAction");
        a->setData(tag);
        a->setCheckable(true);
        kit_action_set_validator(a, [this, tag](QAction* x) {
            // The mark is read from the preference each time the menu is about to open, so exactly
            // the stored type is checked and the action's own toggling does not matter.
            x->setChecked(prefs_int("projmanSearchType") == tag);
            return validateAction(QStringLiteral("searchTypeAction"), tag, nullptr);
        });
        connect(a, &QAction::triggered, this, [this, tag] { searchTypeAction(tag); });
    }
    search_menu_->addSeparator();
    static const std::pair<const char*, const char*> switches[] = {
        {"projmanMatchCase", "LBL_MATCH_CASE"},
        {"projmanMatchAny", "LBL_MATCH_ANY_WORD"},
        {"projectManagerFilterOrSearch", "LBL_SEARCH_INSTEAD_OF_FILTER"},
    };
    for (const auto& [key, title] : switches) {
        QAction* a = search_menu_->addAction(localizedUIStringForCKey(title));
        a->setObjectName(QString::fromLatin1(key));
        a->setCheckable(true);
        // A plain copy for the lambdas, since C++17 does not let them capture a structured
        // binding. It points to a string literal and so outlives them.
        const char* k = key;
        kit_action_set_validator(a, [k](QAction* x) {
            x->setChecked(kit_pref_bool(k));
            return true;
        });
        connect(a, &QAction::triggered, this, [k](bool on) { kit_pref_set_bool(k, on); });
    }
    connect(search_menu_, &QMenu::aboutToShow, this, [this] { kit_menu_validate(search_menu_); });
    search_menu_button_->setMenu(search_menu_);
}

void OVProjectManagerViewController::updateSearchToolTip()
{
    search_field_->setToolTip(localizedUIStringForCKey(kit_pref_bool("projectManagerFilterOrSearch") ? "LBL_ENTER_SEARCH_TEXT_HERE"
                                                                                                    : "LBL_ENTER_FILTER_TEXT_HERE"));
}

// ---- the project -------------------------------------------------------------------

void OVProjectManagerViewController::setProjectManager(std::shared_ptr<proj_manager> m)
{
    // Leaving the registry closes a project in the store: the same one
    // again stays as it is.
    if (m && m == project_manager_) return;
    // The order matters: the outline lets go of the nodes, the member is emptied, and only then
    // does the manager leave the registry, kept alive by old until the end of this block.
    if (project_manager_) {
        model_->setRoot(nullptr);
        dragged_items_.clear();
        std::shared_ptr<proj_manager> old = std::move(project_manager_);
        proj_manager_registry::shared().remove(old);
    }
    project_manager_ = std::move(m);
    if (!project_manager_) {
        disk_path_.clear();
        disk_ = {};
        model_->setRoot(nullptr);
        showNoFilterResults(false);
        // A model reset clears the selection without a selection signal, so the pane reports the
        // change itself.
        emit selectionDidChange();
        return;
    }
    proj_manager_registry::shared().add(project_manager_);
    disk_was_there_ = false;
    noteDisk();
    outline_view_->setFocus();
    // populateFilteredNode() shows and reads the manager's tree, so the tree has to be built
    // before it.
    project_manager_->populate_tree_node();
    populateFilteredNode();
    syncProjectState();
    if (rowCount() > 0) selectTreeNode(nodeAtRow(0));
}

void OVProjectManagerViewController::reloadData()
{
    if (!project_manager_) return;
    // The rebuild frees the nodes the outline shows: the selection is kept
    // by list index and the outline lets go of the old tree first.
    std::vector<int32_t> kept;
    for (const proj_tree_node* n : selectedNodes())
        if (n && n->item) kept.push_back(n->item->index());
    model_->setRoot(nullptr);
    project_manager_->populate_tree_node();
    populateFilteredNode();
    // populateFilteredNode() met an empty outline and so fell back to the first row; the old
    // selection replaces that here. Items that are gone or lie in a closed group drop out, and if
    // none is left the first row stays selected.
    std::vector<proj_path> paths;
    for (int32_t idx : kept)
        if (const proj_tree_node* n = node_with_index(rootNode(), idx)) paths.push_back(n->index_path());
    if (!paths.empty()) selectIndexPaths(paths, false);
    syncProjectState();
}

void OVProjectManagerViewController::syncProjectState()
{
    if (!project_manager_ || !wc_) return;
    // The project titles its window while its pane has the keys, and
    // always in a window that holds no script.
    QWidget* focus = QApplication::focusWidget();
    // With the focus in an editor and two tabs open the title is left alone; with no tabs the
    // project's name is set wherever the focus is.
    if ((!focus || !isAncestorOf(focus)) && wc_->tabCount() > 0) return;
    QWidget* w = window();
    // Qt draws its mark for unsaved changes in place of [*], and setWindowModified() needs that
    // placeholder in the title.
    w->setWindowTitle(QFileInfo(QString::fromStdString(project_manager_->project_path())).fileName() + QStringLiteral("[*]"));
    w->setWindowModified(isDocumentEdited());
}

// ---- tree --------------------------------------------------------------------------

const proj_tree_node* OVProjectManagerViewController::rootNode() const
{
    // isFiltered() turns true with the first character typed, before the timer has had a filtered
    // tree built, so the full tree stands in while there is none.
    if (!project_manager_) return nullptr;
    return isFiltered() && project_manager_->filtered_node() ? project_manager_->filtered_node() : project_manager_->tree_node();
}

const proj_tree_node* OVProjectManagerViewController::projectNode() const
{
    // The project is the root's first child, not the root itself. Null means an empty tree, which
    // is how populateFilteredNode() notices that nothing matched.
    const proj_tree_node* r = rootNode();
    return r && !r->children.empty() ? r->children.front().get() : nullptr;
}

bool OVProjectManagerViewController::isItemProjectNode(const proj_tree_node* n) const
{
    // Compared by path and not by pointer, so the project's node from the full tree is still
    // recognised while the filtered tree is shown.
    const proj_tree_node* p = projectNode();
    return n && p && n->index_path() == p->index_path();
}

const proj_tree_node* OVProjectManagerViewController::nodeAtRow(int row) const
{
    // Rows count what is visible from top to bottom, so items in closed groups have none. Row 2
    // lies two steps below the project row; a negative row or one past the end gives null.
    if (row < 0) return nullptr;
    QModelIndex i = model_->index(0, 0);
    for (int r = 0; r < row && i.isValid(); ++r) i = outline_view_->indexBelow(i);
    return i.isValid() ? model_->nodeAt(i) : nullptr;
}

int OVProjectManagerViewController::rowOfNode(const proj_tree_node* n) const
{
    // -1 stands for a node without an index and also for one in a closed group, which indexBelow()
    // does not visit.
    const QModelIndex target = model_->indexOf(n);
    if (!target.isValid()) return -1;
    int row = 0;
    for (QModelIndex i = model_->index(0, 0); i.isValid(); i = outline_view_->indexBelow(i), ++row)
        if (i == target) return row;
    return -1;
}

int OVProjectManagerViewController::rowCount() const
{
    int rows = 0;
    for (QModelIndex i = model_->index(0, 0); i.isValid(); i = outline_view_->indexBelow(i)) ++rows;
    return rows;
}

std::vector<int> OVProjectManagerViewController::selectedRows() const
{
    std::vector<int> rows;
    int row = 0;
    QItemSelectionModel* sel = outline_view_->selectionModel();
    // The walk follows the screen, so the numbers come out in rising order whatever order the rows
    // were selected in.
    for (QModelIndex i = model_->index(0, 0); i.isValid(); i = outline_view_->indexBelow(i), ++row)
        if (sel->isSelected(i)) rows.push_back(row);
    return rows;
}

std::vector<const proj_tree_node*> OVProjectManagerViewController::selectedNodes() const
{
    // Gives the nodes from top to bottom, and callers rely on the front one being the topmost.
    // Selected items inside closed groups are left out.
    std::vector<const proj_tree_node*> out;
    QItemSelectionModel* sel = outline_view_->selectionModel();
    for (QModelIndex i = model_->index(0, 0); i.isValid(); i = outline_view_->indexBelow(i))
        if (sel->isSelected(i)) out.push_back(model_->nodeAt(i));
    return out;
}

// ---- expansion ---------------------------------------------------------------------

void OVProjectManagerViewController::expandItemWithoutToggle(const proj_tree_node* n, bool expand_children)
{
    // A null node with expand_children opens everything. A node without expand_children gets its
    // stored state back through expandItem(). The root has no index, so with expand_children it
    // also ends in expandAll(). The guard stays up throughout, so that none of this is stored as
    // the user's doing.
    is_expanding_ = true;
    if (!n || expand_children) {
        const QModelIndex i = model_->indexOf(n);
        if (!i.isValid()) {
            if (expand_children) outline_view_->expandAll();
        } else {
            outline_view_->expand(i);
            if (expand_children) outline_view_->expandRecursively(i);
        }
    } else {
        expandItem(n);
    }
    is_expanding_ = false;
}

// Opens the whole subtree and then closes the groups whose stored flag says closed. The caller
// must have set is_expanding_, or the signal handlers would write this passing state into the
// flags. The root has no index, so only its children are opened.
void OVProjectManagerViewController::expandItem(const proj_tree_node* n)
{
    if (!n) return;
    if (n->item && n->item->item_type() == 0) return;
    const QModelIndex i = model_->indexOf(n);
    if (i.isValid()) outline_view_->expand(i);
    for (const auto& c : n->children) expandItem(c.get());
    // Children first, so a reopened group shows its subgroups as stored.
    if (i.isValid() && n->item && !n->item->is_expanded()) outline_view_->collapse(i);
}

// ---- filter and search -------------------------------------------------------------

proj_search_settings OVProjectManagerViewController::searchSettings() const
{
    proj_search_settings s;
    s.match_case = kit_pref_bool("projmanMatchCase");
    s.search_type = prefs_int("projmanSearchType");
    s.match_any = kit_pref_bool("projmanMatchAny");
    return s;
}

bool OVProjectManagerViewController::isFiltered() const
{
    // The preference is true in search mode, where the text does not narrow the tree.
    return !kit_pref_bool("projectManagerFilterOrSearch") && !search_field_->text().isEmpty();
}

void OVProjectManagerViewController::searchTextChanged()
{
    filter_timer_->stop();
    if (kit_pref_bool("projectManagerFilterOrSearch")) return;
    // The wait grows with the visible rows: 5000 rows give about 100 ms, while 40 rows give 0.8,
    // cut to 0, which fires as soon as the event loop is free again.
    filter_timer_->start(static_cast<int>(rowCount() * PROJ_FILTER_SECONDS_PER_ROW * 1000));
}

void OVProjectManagerViewController::populateFilteredNode()
{
    // The rebuild happens now, so a wait still running from typing is no longer needed.
    filter_timer_->stop();
    // Noted before setRoot(), whose reset clears the selection.
    std::vector<int32_t> kept;
    for (const proj_tree_node* n : selectedNodes())
        if (n && n->item) kept.push_back(n->item->index());
    // If the manager answers false, the full tree below is shown, just as for an empty field or in
    // search mode.
    if (project_manager_ && isFiltered() &&
        project_manager_->populate_filtered_node_with_string(search_field_->text().toStdString(), searchSettings())) {
        ++filter_rebuilds_;
        model_->setRoot(project_manager_->filtered_node());
        // Matches could lie inside closed groups, so everything is opened; the stored flags stay
        // as they were for the return to the full tree.
        expandItemWithoutToggle(nullptr, true);
        showNoFilterResults(projectNode() == nullptr);
        was_filtered_ = true;
        // What was selected stays selected where the filter keeps it.
        std::vector<proj_path> paths;
        for (int32_t idx : kept)
            if (const proj_tree_node* n = node_with_index(project_manager_->filtered_node(), idx)) paths.push_back(n->index_path());
        selectIndexPaths(paths, false);
        if (outline_view_->selectionModel()->selectedRows().isEmpty() && rowCount() > 0) selectTreeNode(nodeAtRow(0));
        return;
    }
    int32_t remembered = -1;
    // Coming out of a filter, only the topmost selected item is carried over: with item 4 selected
    // above item 9, clearing the text leaves 4 selected.
    if (was_filtered_ && !kept.empty()) remembered = kept.front();
    model_->setRoot(project_manager_ ? project_manager_->tree_node() : nullptr);
    expandItemWithoutToggle(project_manager_ ? project_manager_->tree_node() : nullptr, false);
    showNoFilterResults(false);
    const bool left_filter = was_filtered_;
    was_filtered_ = false;
    if (!project_manager_) return;
    // Going from full tree to full tree, the selection comes back as a set and no group is opened
    // for it. After a filter the item may lie in a closed group, so selectTreeNode() is used,
    // which opens the way to it.
    if (!left_filter) {
        std::vector<proj_path> paths;
        for (int32_t idx : kept)
            if (const proj_tree_node* n = node_with_index(project_manager_->tree_node(), idx)) paths.push_back(n->index_path());
        selectIndexPaths(paths, false);
    } else if (remembered >= 0) {
        if (const proj_tree_node* n = project_manager_->tree_node_with_index(remembered))
            if (selectTreeNode(n) < 0) selectTreeNode(n);
    }
    // Reached with nothing selected when the kept items are gone or hidden, or when there were
    // none.
    if (outline_view_->selectionModel()->selectedRows().isEmpty() && rowCount() > 0) selectTreeNode(nodeAtRow(0));
}

bool OVProjectManagerViewController::refilterChildren(const proj_tree_node* n) const
{
    if (!n) return false;
    const proj_search_settings s = searchSettings();
    const std::string text = search_field_->text().toStdString();
    // The node itself counts as well as those below it, and the first match ends the walk.
    if (n->item && proj_name_matches(n->item->name(), text, s)) return true;
    for (const auto& c : n->children)
        if (refilterChildren(c.get())) return true;
    return false;
}

void OVProjectManagerViewController::refilterItem(const proj_tree_node* n)
{
    // A rebuild is needed only when neither the node nor anything below it matches any longer;
    // otherwise the filtered tree stays as it is.
    if (isFiltered() && !refilterChildren(n)) populateFilteredNode();
}

void OVProjectManagerViewController::performSearch(bool forwards)
{
    if (!project_manager_ || !kit_pref_bool("projectManagerFilterOrSearch") || search_field_->text().isEmpty()) return;
    const std::vector<const proj_tree_node*> sel = selectedNodes();
    // The search starts from the topmost selected item, or from list index 0 when nothing is
    // selected.
    const int32_t start = !sel.empty() && sel.front()->item ? sel.front()->item->index() : 0;
    const proj_path path = project_manager_->search_tree_at_index(start, search_field_->text().toStdString(), forwards, searchSettings());
    if (path.empty()) return;
    // In search mode isFiltered() is false, so rootNode() gives the full tree and the path is
    // followed there.
    if (const proj_tree_node* n = node_at_path(rootNode(), path))
        if (selectTreeNode(n) < 0) selectTreeNode(n);
}

void OVProjectManagerViewController::showNoFilterResults(bool show)
{
    if (!show) {
        no_filter_results_view_->hide();
        return;
    }
    // The place is worked out only on the way from hidden to shown. In an outline 300 wide, a
    // label 100 wide starts (300 - 100) / 2 = 100 from its left edge.
    if (no_filter_results_view_->isHidden()) {
        const QRect area = outline_view_->geometry();
        const QSize size = no_filter_results_view_->size();
        no_filter_results_view_->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }
    no_filter_results_view_->show();
    no_filter_results_view_->raise();
}

void OVProjectManagerViewController::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Hidden first because showNoFilterResults() does not move a label that is already showing.
    if (!no_filter_results_view_->isHidden()) {
        no_filter_results_view_->hide();
        showNoFilterResults(true);
    }
}

void OVProjectManagerViewController::searchTypeAction(int type)
{
    kit_pref_set_int("projmanSearchType", type);
    // The constructor sets no observer on this preference, unlike the menu's switches, so the
    // rebuild is called directly.
    populateFilteredNode();
}

bool OVProjectManagerViewController::eventFilter(QObject* o, QEvent* e)
{
    // showEvent() put this filter on the window to follow its activation; the event itself still
    // goes on to the window.
    if (o == window() && e->type() == QEvent::ActivationChange) windowDidChangeKey(window()->isActiveWindow());
    if (o == search_field_ && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Shift turns the search backwards.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter searches in search mode and goes no further in either mode.
            if (!search_field_->text().isEmpty() && kit_pref_bool("projectManagerFilterOrSearch"))
                performSearch(!(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ---- selection ---------------------------------------------------------------------

int OVProjectManagerViewController::selectTreeNode(const proj_tree_node* n)
{
    if (!n) return -1;
    std::vector<const proj_tree_node*> chain;
    // Collected from the parent up and then walked in reverse, so the outermost group opens first.
    // The root has no index and is passed over.
    for (const proj_tree_node* a = n->parent; a; a = a->parent) chain.push_back(a);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const QModelIndex i = model_->indexOf(*it); i.isValid()) outline_view_->expand(i);
    // Asked only after the ancestors are open, since a node in a closed group has no row. If there
    // is still none, the selection stays untouched and the caller gets -1.
    const int row = rowOfNode(n);
    if (row < 0) return row;
    const QModelIndex i = model_->indexOf(n);
    outline_view_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    outline_view_->scrollTo(i);
    return row;
}

void OVProjectManagerViewController::selectIndexPaths(const std::vector<proj_path>& paths, bool extend)
{
    QItemSelection selection;
    QModelIndex first;
    for (const proj_path& p : paths) {
        const proj_tree_node* n = node_at_path(rootNode(), p);
        // Nodes that are gone or hidden in a closed group are passed over; unlike
        // selectTreeNode(), this opens nothing.
        if (!n || rowOfNode(n) < 0) continue;
        const QModelIndex i = model_->indexOf(n);
        if (!first.isValid()) first = i;
        selection.select(i, i);
    }
    // With no node left to select, the old selection stays, even when extend is false.
    if (!first.isValid()) return;
    QItemSelectionModel* sel = outline_view_->selectionModel();
    const auto flags = (extend ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) | QItemSelectionModel::Rows;
    sel->select(selection, flags);
    // NoUpdate moves the current row alone; a selecting flag here would undo the selection of
    // several rows just made.
    sel->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    outline_view_->scrollTo(first);
}

void OVProjectManagerViewController::selectionChanged()
{
    syncProjectState();
    emit selectionDidChange();
}

QAction* OVProjectManagerViewController::addPaneAction(const QString& name, std::function<void()> fn, int tag)
{
    auto* a = new QAction(this);
    // The name is the key under which paneAction() finds the action and validateAction() judges
    // it.
    a->setObjectName(name);
    if (tag >= 0) a->setData(tag);
    // A separator entry has a null action name, which must be ruled out before the comparison. A
    // command outside the table gets no text here.
    for (const auto& [key, action] : contextMenuItems())
        if (action && name == QLatin1String(action)) a->setText(menuTextWithoutMarks(localizedMacMenuStringForCKey(key)));
    kit_action_set_validator(a, [this, name, tag](QAction* x) {
        QString title;
        const bool on = validateAction(name, tag, &title);
        // An empty title means no change, so the text set before stays.
        if (!title.isEmpty()) x->setText(title);
        return on;
    });
    connect(a, &QAction::triggered, this, std::move(fn));
    // Enters the action in the widget's own list, which paneAction() goes through.
    addAction(a);
    return a;
}

QAction* OVProjectManagerViewController::paneAction(const QString& name, int tag) const
{
    // A negative tag takes the first action of that name. An action without data reads as 0, so
    // tag 0 fits it too.
    for (QAction* a : actions())
        if (a->objectName() == name && (tag < 0 || a->data().toInt() == tag)) return a;
    return nullptr;
}

const std::vector<std::pair<const char*, const char*>>& OVProjectManagerViewController::contextMenuItems()
{
    // Pairs of text key and action name in menu order, with a null pair for a separator. The
    // outline builds its menu from this table and addPaneAction() takes its texts from it, so a
    // name here must equal the one the action was added under.
    static const std::vector<std::pair<const char*, const char*>> items = {
        {"PROJECT_OPEN", "doubleClickAction"},
        {"PROJECT_OPEN_IN_DOEDIT", "openInDofileEditorAction"},
        {"PROJECT_EXECUTE_DO", "executeDofileAction"},
        {nullptr, nullptr},
        {"PROJECT_ADD_NEW_GROUP", "newGroupAction"},
        {"PROJECT_ADD_NEW_GROUP_FROM_SELECTION", "newGroupFromSelectionAction"},
        {nullptr, nullptr},
        {"PROJECT_ADD_EXISTING_FILES", "addFilesAction"},
        {"PROJECT_ADD_DIRECTORY", "addDirectoryAction"},
        {nullptr, nullptr},
        {"PROJECT_ADD_NEW_FILE", "addNewFileAction"},
        {nullptr, nullptr},
        {"PROJECT_REMOVE_FROM_PROJECT", "removeFilesAction"},
        {nullptr, nullptr},
        {"PROJECT_RELINK", "relinkAction"},
        {"PROJECT_OPEN_CONTAINING_FOLDER", "showInFinderAction"},
        {nullptr, nullptr},
        {"FILE_CLOSE_PROJECT", "closeProject"},
        {"FILE_SAVE_PROJECT.MAC", "saveProject"},
    };
    return items;
}
