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

class OVProjectEditor : public QObject {
public:
    explicit OVProjectEditor(OVProjectPanePort* pane, QObject* parent = nullptr);

    // Renaming.
    void renameItem(const proj_tree_node* node, const QString& name);

    // Dragging. A drag from this tree carries the project-items type and
    // the tree's dragged nodes (given here as they were when it started).
    static bool dragIsLocal(const QMimeData* data, const std::vector<const proj_tree_node*>& dragged);
    // Whether the drop between proposed's children (child >= 0) is taken;
    // it then lands on proposed itself.
    bool validateDrop(const QMimeData* data, const std::vector<const proj_tree_node*>& dragged,
                      const proj_tree_node* proposed, int child) const;
    // Takes a valid drop; the work is done on the next turn of the event
    // loop, after the drag has ended, on the rows the drag held.
    bool acceptDrop(const QMimeData* data, const std::vector<const proj_tree_node*>& dragged,
                    const proj_tree_node* proposed, int child);
    bool performDragOperationForProjectItems(int32_t target_index);
    bool performURLBasedDrops(const QStringList& paths, int32_t target_index);
    // One file or folder into the container of list index target: the
    // index path of its row, or none.
    proj_path addURL(const QString& path, int32_t target_index);
    const std::vector<int32_t>& draggedItems() const { return dragged_; }

    // Adding and grouping.
    void addFilesAction();
    void addDirectoryAction();
    // A new untitled script, saved at once (its save panel asks the name)
    // and added where the selection then says; cancelled, its tab closes.
    void addNewFileAction();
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
