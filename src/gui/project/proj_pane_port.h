// What the project pane's edits and its properties box need of the pane:
// its outline, its project, the tree it shows and the selection. The pane
// implements it; the edits keep no node across a rebuild of the tree.
#pragma once
#include <vector>

#include "bridges/project/proj_model.h"

class QTreeView;

class OVProjectPanePort {
public:
    virtual ~OVProjectPanePort() = default;
    virtual QTreeView* portOutline() const = 0;
    // The open project, or null.
    virtual proj_manager* portManager() const = 0;
    // The project node of the tree shown (full or filtered), or null.
    virtual const proj_tree_node* portProjectNode() const = 0;
    virtual bool portIsFiltered() const = 0;
    // The nodes of the selected rows in row order.
    virtual std::vector<const proj_tree_node*> portSelectedNodes() const = 0;
    // Rebuilds the tree from the store and refreshes the outline.
    virtual void portReloadData() = 0;
    virtual void portSelectIndexPaths(const std::vector<proj_path>& paths, bool extend) = 0;
    // Leaves the filtered tree when the node no longer matches.
    virtual void portRefilterItem(const proj_tree_node* node) = 0;
    // Repaints the node's row (a name put back, a path changed).
    virtual void portRedrawNode(const proj_tree_node* node) = 0;
    // Tells the properties box the selection or a selected item changed.
    virtual void portPostSelectionChanged() = 0;
    virtual void portSaveProject() = 0;
    // Selects the row of the path alone, scrolls to it and opens its name
    // for editing: false when it has no row (a collapsed parent).
    virtual bool portEditIndexPath(const proj_path& path) = 0;
};
