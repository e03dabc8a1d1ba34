// The pane's editing: renaming items, drops from the tree and from
// outside, adding files, folders and groups, removing items; and the
// properties box. Their actions are made in installEditActions; the work
// is OVProjectEditor's and OVProjectProperties', which reach the pane
// through the port below.
#include <QAction>
#include <QLayout>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>

#include "gui/kit/kit_objects.h"
#include "gui/kit/kit_script.h"
#include "gui/project/proj_edit.h"
#include "gui/project/proj_edit_rules.h"
#include "gui/project/proj_pane_port.h"
#include "gui/project/proj_props.h"
#include "gui/project/project_outline.h"
#include "gui/project/project_pane.h"

namespace {

// Gives the editor and the properties box the pane's tree, selection and project through the
// port's interface alone. As a QObject it is a child of the pane and is deleted with it, so pane_
// is borrowed. The project is asked of the pane at each call and not kept here, since it can be
// replaced or closed between calls.
class pane_port final : public QObject, public OVProjectPanePort {
public:
    explicit pane_port(OVProjectManagerViewController* pane) : QObject(pane), pane_(pane) {}
    QTreeView* portOutline() const override { return pane_->outlineView(); }
    proj_manager* portManager() const override { return pane_->projectManager(); }
    const proj_tree_node* portProjectNode() const override { return pane_->projectNode(); }
    bool portIsFiltered() const override { return pane_->isFiltered(); }
    std::vector<const proj_tree_node*> portSelectedNodes() const override
    {
        // Without a project the answer is an empty list and the pane's selectedNodes is not asked,
        // the same guard as in validateAction.
        return pane_->projectManager() ? pane_->selectedNodes() : std::vector<const proj_tree_node*>{};
    }
    void portReloadData() override { pane_->reloadData(); }
    void portSelectIndexPaths(const std::vector<proj_path>& paths, bool extend) override
    {
        pane_->selectIndexPaths(paths, extend);
    }
    void portRefilterItem(const proj_tree_node* node) override { pane_->refilterItem(node); }
    void portRedrawNode(const proj_tree_node* node) override
    {
        const QModelIndex i = pane_->treeModel()->indexOf(node);
        if (i.isValid()) pane_->outlineView()->update(i);
        pane_->outlineView()->viewport()->update();
    }
    // This is the pane's own signal, so the properties box refreshes through the connection made
    // in installEditActions.
    void portPostSelectionChanged() override { emit pane_->selectionDidChange(); }
    void portSaveProject() override { pane_->saveProject(); }
    bool portEditIndexPath(const proj_path& path) override
    {
        // The selection serves as the test: the path is selected alone and read back, and unless
        // exactly that node comes back there is no row to edit and the answer is false. The row is
        // scrolled into view before its editor opens.
        pane_->selectIndexPaths({path}, false);
        const std::vector<const proj_tree_node*> sel = pane_->selectedNodes();
        if (sel.size() != 1 || sel.front()->index_path() != path) return false;
        const QModelIndex i = pane_->treeModel()->indexOf(sel.front());
        pane_->outlineView()->scrollTo(i);
        pane_->outlineView()->edit(i);
        return true;
    }

private:
    OVProjectManagerViewController* pane_;
};

// rows OBJECT ROWS: the shown rows ROWS of a tree (numbers joined by
// commas, counted down the expanded tree from 0) selected, as clicks with
// Ctrl held select them.
void rows_verb(const std::vector<std::string>& w)
{
    if (w.size() != 2) kit_script_fail("rows needs a tree and rows");
    std::string why;
    auto* v = qobject_cast<QTreeView*>(kit_object_find(w[0], &why));
    if (!v || !v->model()) kit_script_fail(w[0] + " is no tree");
    std::vector<int> rows;
    // The loop also runs with from at the very end of the text, so that an empty last piece is
    // seen: "0,2" gives 0 and 2 and ends with from at 4, while "0," comes round once more with an
    // empty piece and fails, as an empty argument does.
    for (size_t from = 0; from <= w[1].size();) {
        const size_t comma = std::min(w[1].find(',', from), w[1].size());
        char* end = nullptr;
        const std::string one = w[1].substr(from, comma - from);
        rows.push_back(static_cast<int>(strtol(one.c_str(), &end, 10)));
        if (one.empty() || *end) kit_script_fail("rows: rows are numbers, not " + w[1]);
        from = comma + 1;
    }
    QItemSelection selection;
    QModelIndex first;
    for (int r : rows) {
        QModelIndex i = v->model()->index(0, 0);
        // Row r lies r steps of indexBelow under the first row, so the children of closed
        // containers are not counted. Running off the end leaves i invalid, which stops the steps
        // and fails below, as a negative number does.
        for (int k = 0; k < r && i.isValid(); ++k) i = v->indexBelow(i);
        if (r < 0 || !i.isValid()) kit_script_fail("rows: no row " + std::to_string(r));
        if (!first.isValid()) first = i;
        selection.select(i, i);
    }
    // The rows are gathered first and selected in one call, so a later row does not clear an
    // earlier one. The current index then moves with NoUpdate, which leaves that selection as it
    // is.
    v->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    v->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
}

}  // namespace

void OVProjectManagerViewController::installEditActions()
{
    // This method runs for each pane, but the static's initialiser runs once in the program, so
    // the verb is registered a single time.
    static const bool verbs = [] {
        kit_script_add_verb("rows", rows_verb);
        return true;
    }();
    (void)verbs;
    // One port serves both the editor and the properties box. The editor is made first because the
    // box takes it in its constructor.
    auto* port = new pane_port(this);
    editor_ = new OVProjectEditor(port, this);
    addPaneAction(QStringLiteral("addFilesAction"), [this] { addFilesAction(); });
    addPaneAction(QStringLiteral("addDirectoryAction"), [this] { addDirectoryAction(); });
    addPaneAction(QStringLiteral("addNewFileAction"), [this] { addNewFileAction(); });
    addPaneAction(QStringLiteral("newGroupAction"), [this] { newGroupAction(); });
    addPaneAction(QStringLiteral("newGroupFromSelectionAction"), [this] { newGroupFromSelectionAction(); });
    addPaneAction(QStringLiteral("removeFilesAction"), [this] { removeFilesAction(); });

    properties_ = new OVProjectProperties(port, editor_, properties_container_);
    properties_container_->layout()->setContentsMargins(0, 0, 0, 0);
    properties_container_->layout()->addWidget(properties_);
    OVProjectProperties* p = properties_;
    addPaneAction(QStringLiteral("relinkAction"), [this] { relinkAction(); });
    addPaneAction(QStringLiteral("showInFinderAction"), [this] { showInFinderAction(); });
    addPaneAction(QStringLiteral("togglePropertiesAction"), [p] { p->togglePropertiesAction(); });
    // The location pop-up's two items, also as actions (tag 0 relative, 1
    // absolute) for a session to choose.
    for (int tag : {0, 1})
        addPaneAction(QStringLiteral("locationPopupAction"), [p, tag] { p->locationPopupAction(tag); }, tag);
    connect(this, &OVProjectManagerViewController::selectionDidChange, p, [p] { p->refresh(); });
    auto* toggle = new QToolButton(filter_box_);
    filter_box_->layout()->addWidget(toggle);
    p->setToggleButton(toggle);
}

// These forwarders use editor_ and properties_ without a test, so installEditActions must have run
// before them.
void OVProjectManagerViewController::addFilesAction() { editor_->addFilesAction(); }
void OVProjectManagerViewController::addDirectoryAction() { editor_->addDirectoryAction(); }
void OVProjectManagerViewController::addNewFileAction() { editor_->addNewFileAction(); }
void OVProjectManagerViewController::newGroupAction() { editor_->newGroupAction(); }
void OVProjectManagerViewController::newGroupFromSelectionAction() { editor_->newGroupFromSelectionAction(); }
void OVProjectManagerViewController::removeFilesAction() { editor_->removeFilesAction(); }
void OVProjectManagerViewController::relinkAction() { properties_->relinkAction(); }
void OVProjectManagerViewController::showInFinderAction() { properties_->showInFinderAction(); }

bool OVProjectManagerViewController::acceptDrop(const QMimeData* data, const proj_tree_node* parent, int child_index)
{
    // The dragged nodes are copied out and the member emptied before the editor works, so whether
    // the drop succeeds or fails, no pointers from this drag are left for the next one.
    // validateDrop leaves the member alone because the drag is still going on.
    const std::vector<const proj_tree_node*> dragged = dragged_items_;
    dragged_items_.clear();
    return editor_ && editor_->acceptDrop(data, dragged, parent, child_index);
}

bool OVProjectManagerViewController::validateDrop(const QMimeData* data, const proj_tree_node* parent,
                                                  int child_index) const
{
    return editor_ && editor_->validateDrop(data, dragged_items_, parent, child_index);
}

void OVProjectManagerViewController::renameItem(const proj_tree_node* n, const QString& name)
{
    // The outline's editor hands the name over while it closes: the rename
    // (which rebuilds the tree under it) waits for the next turn of the
    // event loop and finds its row again by list index.
    if (!editor_ || !n || !n->item) return;
    const int32_t index = n->item->index();
    // With editor_ as its context the call is dropped if the editor is deleted first. If the
    // project has been closed meanwhile, or the index has no node any more, nothing is renamed.
    QTimer::singleShot(0, editor_, [this, index, name] {
        if (!project_manager_) return;
        if (const proj_tree_node* node = project_manager_->tree_node_with_index(index)) editor_->renameItem(node, name);
    });
}
