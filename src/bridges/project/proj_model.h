// The project model the project manager pane shows, with no window code:
// items (a handle on one node of one project, every attribute read from
// the store on each access), the manager of one open project (the outline
// tree of items in the store's child order, the filtered tree for a search
// text, the search by text, and the pane's edits turned into store calls
// that answer with the index path of the row to select) and the registry
// of open managers, whose removal closes a project.
//
// An index path is the node's child positions from the top ({0} the
// project node); an empty path stands for none. Store failures turn into
// neutral values: "" for texts, 0 children, type -1, false, no path.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bridges/project/proj_store.h"

using proj_path = std::vector<int32_t>;

class proj_item {
public:
    proj_item(const proj_store_ops& ops, int32_t project_id) : ops_(&ops), project_id_(project_id) {}

    // The list index of an index path; -1 for an empty path or none.
    static int32_t index_from_index_path(const proj_store_ops& ops, const proj_path& path, int32_t project_id);
    void set_index_from_index_path(const proj_path& path);

    int32_t index() const { return index_; }
    void set_index(int32_t index) { index_ = index; }
    int32_t project_id() const { return project_id_; }

    std::string name() const;
    std::string file_path() const;           // as stored
    std::string absolute_file_path() const;  // made absolute
    int32_t number_of_children() const;
    int32_t item_type() const;  // 0 file, 1 group, 2 project; -1 unknown
    bool is_container() const;
    bool is_expanded() const;
    bool is_file_path_relative() const;

    // The node's new list index, or -1 (also when the item has none).
    int32_t set_name(const std::string& name);
    // Backslashes become slashes first.
    int32_t set_file_path(const std::string& path);
    void set_file_path_relative(bool relative);
    void toggle_expanded_state();

    bool operator==(const proj_item& o) const { return project_id_ == o.project_id_ && index_ == o.index_; }

private:
    std::string text(int32_t form) const;
    const proj_store_ops* ops_;
    int32_t project_id_;
    int32_t index_ = -1;
};

// A node of an outline tree: the root represents nothing, every other node
// an item (shared between the full and the filtered tree).
struct proj_tree_node {
    std::shared_ptr<proj_item> item;
    proj_tree_node* parent = nullptr;
    std::vector<std::unique_ptr<proj_tree_node>> children;

    proj_tree_node* append(std::shared_ptr<proj_item> it);
    // The child positions from the root's first child down ({0} for it).
    proj_path index_path() const;
};

// How names are matched against a search text (the pane reads them from
// its preferences on every use).
struct proj_search_settings {
    bool match_case = false;
    int search_type = 0;  // 0 contains, 1 begins with, 2 whole words, 3 ends with
    bool match_any = false;
};

// Whether name matches text under the settings; with match_any the text is
// split at blanks and any one word may match.
bool proj_name_matches(const std::string& name, const std::string& text, const proj_search_settings& s);

class proj_manager {
public:
    explicit proj_manager(const proj_store_ops& ops) : ops_(&ops) {}

    // Opens an existing project file, or makes a new one there (named for
    // the file without its extension); the store's id is kept as it is, -1
    // meaning none. recent (may be null) gets the path unless the id is -1.
    void init_with_path(const std::string& path, void (*recent)(const char*) = nullptr);
    void init_new_project_with_path(const std::string& path, void (*recent)(const char*) = nullptr);

    int32_t project_id() const { return project_id_; }
    std::string project_path() const;
    const proj_tree_node* tree_node() const { return tree_.get(); }
    const proj_tree_node* filtered_node() const { return filtered_.get(); }
    const proj_store_ops& ops() const { return *ops_; }

    void populate_tree_node();
    // False for an empty text (the pane then shows the full tree).
    bool populate_filtered_node_with_string(const std::string& text, const proj_search_settings& s);

    const proj_tree_node* tree_node_with_index(int32_t index) const;
    proj_path index_path_for_row(int32_t row) const;
    // The next name after (or before) list index start that matches,
    // wrapping; the start itself is never tested.
    proj_path search_tree_at_index(int32_t start, const std::string& text, bool forwards,
                                   const proj_search_settings& s) const;

    // Edits: the index path of the row to select, or none.
    proj_path add_file_path(const std::string& path, bool relative, int32_t row);
    proj_path add_folder(const std::string& folder, int32_t row, bool ignore_hidden);
    proj_path add_group(const std::string& name, int32_t row);
    proj_path add_group_from_indexes(const std::string& name, const std::vector<int32_t>& indexes);
    proj_path rename_project_item(proj_item& item, const std::string& name);
    proj_path set_file_path_for_project_item(proj_item& item, const std::string& path);
    // The moved rows' index paths in the order the store gives; empty on
    // failure.
    std::vector<proj_path> move_project_items(const std::vector<const proj_item*>& items, const proj_item& target);
    bool remove_project_item(const proj_item* item);

private:
    void populate_node(proj_tree_node* node);
    bool populate_filtered(const proj_tree_node* p, proj_tree_node* n, const std::string& text,
                           const proj_search_settings& s);
    const proj_store_ops* ops_;
    int32_t project_id_ = -1;
    std::unique_ptr<proj_tree_node> tree_;
    std::unique_ptr<proj_tree_node> filtered_;
};

// The open managers; removing one closes its project in the store.
class proj_manager_registry {
public:
    static proj_manager_registry& shared();
    void add(std::shared_ptr<proj_manager> m);
    void remove(const std::shared_ptr<proj_manager>& m);
    const std::vector<std::shared_ptr<proj_manager>>& managers() const { return managers_; }

private:
    std::vector<std::shared_ptr<proj_manager>> managers_;
};
