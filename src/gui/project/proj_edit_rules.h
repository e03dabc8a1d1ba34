// The rules of the project pane's edits that need no window: a name's
// extension and the question a rename asks when it changes one, the name
// a rename failure reports, the name of a new group among its siblings,
// where added files go, which selected items still have something to
// lose, and which drops the tree takes.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "bridges/project/proj_model.h"

// The text after a name's last dot: none when there is no dot, when the
// dot starts the name (a hidden file's name is all stem) or ends it.
std::string proj_name_extension(const std::string& name);
// The name without its extension and the dot before it.
std::string proj_name_stem(const std::string& name);
// The extension of a path's last component.
std::string proj_path_extension(const std::string& path);

// What a rename asks before it goes to the store. A name that gains or
// loses an extension is not questioned; one whose extension changes is,
// and the answer picks keep_name (the new stem with the old extension) or
// use_name (the new name as typed).
struct proj_rename_question {
    bool ask = false;
    std::string old_ext, new_ext;
    std::string keep_name, use_name;
};
proj_rename_question proj_rename_extension_question(const std::string& old_name, const std::string& new_name);

// The name a refused rename reports: the new name, given the extension of
// the item's file when it has none of its own.
std::string proj_rename_failure_name(const std::string& new_name, const std::string& file_path);

// A new group's name among the names of its parent's children: plain, or
// else numbered(n) for the first n = 1, 2, ... that no child bears
// (compared exactly, case included); numbered(100) is taken unchecked.
std::string proj_new_group_name(const std::vector<std::string>& siblings, const std::string& plain,
                                const std::function<std::string(int)>& numbered);

// Whether the node is a project node (the one child of a tree's root).
bool proj_is_project_node(const proj_tree_node* n);
// The container that added files go into: the node, its parent group when
// it is a file, the project node when nothing is selected; null without
// either.
const proj_tree_node* proj_insertion_target(const proj_tree_node* selected, const proj_tree_node* project);
// The container a new group goes into: the node, or its parent when it is
// a file; null without a node.
const proj_tree_node* proj_group_parent(const proj_tree_node* selected);

// How many of the selected nodes still have something to lose when they
// leave the project: every one but empty groups and files whose path
// names no existing file (a file without path counts).
int proj_remove_weight(const std::vector<const proj_tree_node*>& selected,
                       const std::function<bool(const std::string&)>& exists);

// Whether a drop between the children of proposed (child index >= 0; -1
// is a drop onto the row) is taken: never with the project node dragged,
// only into a container, for a drag from this tree only when some dragged
// node leaves another parent, for others only with files to add.
bool proj_drop_accepted(const std::vector<const proj_tree_node*>& dragged, const proj_tree_node* proposed,
                        int child_index, bool local, bool has_files);
// The items a drop onto target moves, in drag order: those not already
// its children.
std::vector<const proj_item*> proj_items_to_move(const std::vector<const proj_tree_node*>& dragged,
                                                 const proj_tree_node* target);

// The files a Move to Trash of the node takes, in tree order: a file's
// absolute path, or every file below a group or the project.
std::vector<std::string> proj_trash_paths(const proj_tree_node* n);
