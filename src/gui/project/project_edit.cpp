// The pane's editing: renaming items, drops from the tree and from
// outside, adding files, folders and groups, removing items; and the
// properties box. Their actions are made in installEditActions.
#include <QMimeData>

#include "gui/project/project_outline.h"
#include "gui/project/project_pane.h"

void OVProjectManagerViewController::installEditActions() {}

bool OVProjectManagerViewController::acceptDrop(const QMimeData*, const proj_tree_node*, int)
{
    dragged_items_.clear();
    return false;
}

void OVProjectManagerViewController::renameItem(const proj_tree_node*, const QString&) {}
