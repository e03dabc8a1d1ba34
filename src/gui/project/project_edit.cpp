// The pane's editing: renaming items, drops from the tree and from
// outside, adding files, folders and groups, removing items; and the
// properties box. Their actions are made in installEditActions.
#include <QMimeData>

#include "gui/project/project_outline.h"
#include "gui/project/project_pane.h"

void OVProjectManagerViewController::installEditActions()
{
    addPaneAction(QStringLiteral("addFilesAction"), [this] { addFilesAction(); });
    addPaneAction(QStringLiteral("addDirectoryAction"), [this] { addDirectoryAction(); });
    addPaneAction(QStringLiteral("addNewFileAction"), [this] { addNewFileAction(); });
    addPaneAction(QStringLiteral("newGroupAction"), [this] { newGroupAction(); });
    addPaneAction(QStringLiteral("newGroupFromSelectionAction"), [this] { newGroupFromSelectionAction(); });
    addPaneAction(QStringLiteral("removeFilesAction"), [this] { removeFilesAction(); });
    addPaneAction(QStringLiteral("relinkAction"), [this] { relinkAction(); });
    addPaneAction(QStringLiteral("showInFinderAction"), [this] { showInFinderAction(); });
}

void OVProjectManagerViewController::addFilesAction() {}
void OVProjectManagerViewController::addDirectoryAction() {}
void OVProjectManagerViewController::addNewFileAction() {}
void OVProjectManagerViewController::newGroupAction() {}
void OVProjectManagerViewController::newGroupFromSelectionAction() {}
void OVProjectManagerViewController::removeFilesAction() {}
void OVProjectManagerViewController::relinkAction() {}
void OVProjectManagerViewController::showInFinderAction() {}

bool OVProjectManagerViewController::acceptDrop(const QMimeData*, const proj_tree_node*, int)
{
    dragged_items_.clear();
    return false;
}

void OVProjectManagerViewController::renameItem(const proj_tree_node*, const QString&) {}
