// The project pane's edits: renaming items (with the questions about a
// changed extension and the project's own name), moving them by dragging
// inside the tree, adding files and folders dropped from outside or chosen
// in open panels, new groups (empty or around the selection) and removing
// items, their files optionally moved to the Trash. Every change goes to
// the project model, whose answer (the index path of the changed row)
// the pane selects after it rebuilt its tree.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <vector>

#include "bridges/project/proj_model.h"

class OVProjectPanePort;
class QMimeData;

// The drag type of rows dragged inside a project tree; it carries no data,
// the rows stay with the editor.
extern const char* const PROJ_ITEMS_MIME;

class OVProjectEditor : public QObject {
public:
    explicit OVProjectEditor(OVProjectPanePort* pane, QObject* parent = nullptr);

    // Renaming.
    void renameItem(const proj_tree_node* node, const QString& name);

    // Dragging. The drag of the nodes: the project-items type and the URLs
    // of their files; the nodes are held until the drop ends.
    QMimeData* writeItems(const std::vector<const proj_tree_node*>& nodes);
    // A drag whose data carries the project-items type from this tree.
    static bool dragIsLocal(const QMimeData* data, bool from_this_outline);
    // Whether the drop between proposed's children (child >= 0) is taken;
    // it then lands on proposed itself.
    bool validateDrop(const QMimeData* data, bool local, const proj_tree_node* proposed, int child) const;
    // Takes the drop onto target; the work is done on the next turn of the
    // event loop, after the drag has ended.
    bool acceptDrop(const QMimeData* data, bool local, const proj_tree_node* target);
    bool performDragOperationForProjectItems(int32_t target_index);
    bool performURLBasedDrops(const QStringList& paths, int32_t target_index);
    // One file or folder into the container of list index target: the
    // index path of its row, or none.
    proj_path addURL(const QString& path, int32_t target_index);
    const std::vector<int32_t>& draggedItems() const { return dragged_; }

    // Adding and grouping.
    void addFilesAction();
    void addDirectoryAction();
    void newGroupAction();
    void newGroupFromSelectionAction();
    std::string groupNameForParent(const proj_tree_node* parent) const;

    // Removing.
    void removeFilesAction();
    void moveItemToTrash(const proj_tree_node* node);

    // The filter chosen when an Add Files or Relink panel was last
    // confirmed, one for the whole process.
    static int lastFilter();
    static void setLastFilter(int k);
    // The filters of those panels.
    static void addPanelFilters(class OVAccessoryViewController* acc);

private:
    // Adds each path into the container; true when any was added.
    bool addChosen(const QStringList& paths, int32_t target_index);
    std::vector<const proj_tree_node*> draggedNodes() const;
    OVProjectPanePort* pane_;
    std::vector<int32_t> dragged_;
};
