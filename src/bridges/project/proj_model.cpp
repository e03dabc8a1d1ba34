/*
 * Turns the project pane's reads and edits into calls through a proj_store_ops table and keeps two
 * outline trees built from the answers. One of the init methods must first obtain a project id;
 * populate_tree_node then walks the store from the top down, and the filtered tree is picked out
 * of that tree, sharing its items. The store addresses nodes by list index, so edits pass an index
 * down and translate the one that comes back into an index path. Edits leave both trees, and the
 * indexes their items hold, as they were until the trees are populated again.
 */
#include "bridges/project/proj_model.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Shortens s to at most PROJ_TEXT_MAX bytes without splitting a UTF-8 character. s[n] is the first
// byte to be dropped; while it is a continuation byte (10xxxxxx) the cut would fall inside a
// character, so n steps back to the lead byte. A three-byte character starting at PROJ_TEXT_MAX -
// 1 is dropped whole, leaving PROJ_TEXT_MAX - 1 bytes.
std::string cut(const std::string& s)
{
    if (s.size() <= static_cast<size_t>(PROJ_TEXT_MAX)) return s;
    size_t n = PROJ_TEXT_MAX;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// Full Unicode case folding rather than lower-casing, so the length may change: "Straße" and
// "STRASSE" both become "strasse". Name and search text must both go through it before they are
// compared.
std::string folded(const std::string& s)
{
    std::string out;
    icu::UnicodeString::fromUTF8(s).foldCase().toUTF8String(out);
    return out;
}

// Bytes from 0x80 up belong to UTF-8 sequences and count as parts of a word, so "caf" is not a
// whole word in "café". The unsigned parameter keeps isalnum within its defined range.
bool word_byte(unsigned char c) { return c >= 0x80 || std::isalnum(c) || c == '_'; }

// One word (or the whole text) against a name already folded as needed.
bool matches_one(const std::string& name, const std::string& word, int type)
{
    // An empty word would otherwise be found in any name.
    if (word.empty()) return false;
    switch (type) {
    // compare clamps its range to the name's length, so a name shorter than the word is simply
    // unequal.
    case 1: return name.compare(0, word.size(), word) == 0;
    case 3: return name.size() >= word.size() && name.compare(name.size() - word.size(), word.size(), word) == 0;
    case 2:
        // Retries one byte further on, since an early hit may sit inside a longer word: for "cat"
        // in "concat cat.txt" the hit at 3 follows an "n" and fails, while the one at 7 lies
        // between a blank and a dot and matches.
        for (size_t at = name.find(word); at != std::string::npos; at = name.find(word, at + 1)) {
            const size_t end = at + word.size();
            const bool open = at == 0 || !word_byte(static_cast<unsigned char>(name[at - 1]));
            const bool close = end == name.size() || !word_byte(static_cast<unsigned char>(name[end]));
            if (open && close) return true;
        }
        return false;
    default: return name.find(word) != std::string::npos;
    }
}

}  // namespace

// ---- items ------------------------------------------------------------------

int32_t proj_item::index_from_index_path(const proj_store_ops& ops, const proj_path& path, int32_t project_id)
{
    if (path.empty()) return -1;
    return ops.get_list_index(project_id, path.data(), static_cast<int32_t>(path.size()));
}

void proj_item::set_index_from_index_path(const proj_path& path)
{
    // Cleared first, so an empty path leaves the item without a node instead of on its former one.
    index_ = -1;
    if (!path.empty()) index_ = index_from_index_path(*ops_, path, project_id_);
}

// Shared reader behind the three text getters: a negative form asks for the name, 0 for the stored
// path and 1 for the absolute path. buf is used only when the store reports success.
std::string proj_item::text(int32_t form) const
{
    if (index_ < 0) return "";
    char buf[PROJ_TEXT_BUF] = "";
    const int32_t rc = form < 0 ? ops_->get_node_name(project_id_, index_, buf)
                                : ops_->get_node_path(project_id_, index_, form, buf);
    return rc < 0 ? "" : buf;
}

std::string proj_item::name() const { return text(-1); }
std::string proj_item::file_path() const { return text(0); }
std::string proj_item::absolute_file_path() const { return text(1); }

int32_t proj_item::number_of_children() const
{
    if (index_ < 0) return 0;
    const int32_t n = ops_->get_node_no_of_child(project_id_, index_);
    return n < 0 ? 0 : n;
}

int32_t proj_item::item_type() const
{
    if (index_ < 0) return -1;
    const int32_t t = ops_->get_node_type(project_id_, index_);
    return t < 0 ? -1 : t;
}

bool proj_item::is_container() const
{
    const int32_t t = item_type();
    return t == 1 || t == 2;
}

bool proj_item::is_expanded() const
{
    // Tests for exactly 0, so a failed read counts as not expanded, just like a missing node.
    return index_ >= 0 && ops_->get_node_is_collapsed(project_id_, index_) == 0;
}

bool proj_item::is_file_path_relative() const
{
    return index_ >= 0 && ops_->get_node_path_is_rel(project_id_, index_) == 1;
}

// The store's answer goes to the caller alone; index_ keeps its old value even if the rename gave
// the node another place in the list.
int32_t proj_item::set_name(const std::string& name)
{
    if (index_ < 0) return -1;
    return ops_->chg_node_name(project_id_, index_, cut(name).c_str());
}

int32_t proj_item::set_file_path(const std::string& path)
{
    if (index_ < 0) return -1;
    std::string p = path;
    std::replace(p.begin(), p.end(), '\\', '/');
    return ops_->chg_node_path(project_id_, index_, cut(p).c_str());
}

void proj_item::set_file_path_relative(bool relative)
{
    // Asks for the present state first, so the store is not told to convert a path that already
    // has the wanted form.
    if (index_ < 0 || is_file_path_relative() == relative) return;
    if (relative)
        ops_->set_node_path_to_rel(project_id_, index_);
    else
        ops_->set_node_path_to_full(project_id_, index_);
}

void proj_item::toggle_expanded_state()
{
    if (index_ >= 0) ops_->chg_node_collapsed(project_id_, index_);
}

// ---- tree nodes ---------------------------------------------------------------

proj_tree_node* proj_tree_node::append(std::shared_ptr<proj_item> it)
{
    auto n = std::make_unique<proj_tree_node>();
    n->item = std::move(it);
    n->parent = this;
    children.push_back(std::move(n));
    // The pointer stays good while more siblings are added: the vector owns the nodes through
    // unique_ptr, so growing it moves the pointers and not the nodes.
    return children.back().get();
}

proj_path proj_tree_node::index_path() const
{
    proj_path path;
    // Climbs to the root, noting each node's place among its siblings, so the positions come out
    // deepest first and are reversed below. The root has no parent and adds nothing, which makes
    // its own path empty. For a filtered node these are places in the filtered tree, not in the
    // store.
    for (const proj_tree_node* n = this; n->parent; n = n->parent) {
        const auto& sib = n->parent->children;
        for (size_t k = 0; k < sib.size(); ++k)
            if (sib[k].get() == n) {
                path.push_back(static_cast<int32_t>(k));
                break;
            }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

// ---- matching -------------------------------------------------------------------

bool proj_name_matches(const std::string& name, const std::string& text, const proj_search_settings& s)
{
    const std::string n = s.match_case ? name : folded(name);
    const std::string t = s.match_case ? text : folded(text);
    // Without match_any the text is matched as one piece, blanks included.
    if (!s.match_any) return matches_one(n, t, s.search_type);
    size_t at = 0;
    while (at < t.size()) {
        // With no further blank, find gives npos and min turns it into the end of the text.
        // Doubled blanks make empty words, which are skipped: "foo  bar" gives 0 to 3, the empty 4
        // to 4, then 5 to 8.
        const size_t end = std::min(t.find(' ', at), t.size());
        if (end > at && matches_one(n, t.substr(at, end - at), s.search_type)) return true;
        at = end + 1;
    }
    return false;
}

// ---- the manager ------------------------------------------------------------------

void proj_manager::init_with_path(const std::string& path, void (*recent)(const char*))
{
    project_id_ = ops_->open_project(cut(path).c_str(), 1);
    // recent gets the path uncut, unlike the store.
    if (project_id_ != -1 && recent) recent(path.c_str());
    ops_->get_tree_depth_list(project_id_);
}

void proj_manager::init_new_project_with_path(const std::string& path, void (*recent)(const char*))
{
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    // The directory is already stripped, so a dot in a folder name does not count: "/a.b/demo.prj"
    // gives "demo". A leading dot is kept as part of the name, so ".prj" stays ".prj".
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    project_id_ = ops_->new_project(cut(name).c_str(), cut(path).c_str(), 1);
    if (project_id_ != -1 && recent) recent(path.c_str());
    ops_->get_tree_depth_list(project_id_);
}

std::string proj_manager::project_path() const
{
    if (project_id_ == -1) return "";
    char buf[PROJ_TEXT_BUF] = "";
    return ops_->get_node_path(project_id_, 0, 0, buf) < 0 ? "" : buf;
}

void proj_manager::populate_tree_node()
{
    tree_ = std::make_unique<proj_tree_node>();
    populate_node(tree_.get());
}

void proj_manager::populate_node(proj_tree_node* node)
{
    int32_t n = 1;
    // The root has no item and gets exactly one child, the project node at {0}. Below it the
    // recursion ends at files, at empty containers and at items whose type cannot be read.
    if (node->item) {
        if (!node->item->is_container()) return;
        n = node->item->number_of_children();
        if (n < 1) return;
    }
    node->children.reserve(static_cast<size_t>(n));
    // The path of each child is its parent's and its own place, so that
    // building the tree asks the store nothing for it.
    const proj_path base = node->item ? node->index_path() : proj_path{};
    proj_path path = base;
    path.push_back(0);
    for (int32_t k = 0; k < n; ++k) {
        proj_tree_node* child = node->append(std::make_shared<proj_item>(*ops_, project_id_));
        path.back() = k;
        // The index must be set before the recursion, which reads the child's type and number of
        // children through it.
        child->item->set_index_from_index_path(path);
        populate_node(child);
    }
}

bool proj_manager::populate_filtered_node_with_string(const std::string& text, const proj_search_settings& s)
{
    // Replaced before the early returns, so results of an earlier search do not linger; pointers
    // into the old filtered tree end here.
    filtered_ = std::make_unique<proj_tree_node>();
    if (text.empty()) return false;
    // True with an empty filtered tree: there was a search text, but nothing to search.
    if (!tree_ || tree_->children.empty()) return true;
    const proj_tree_node* project = tree_->children.front().get();
    auto copy = std::make_unique<proj_tree_node>();
    copy->item = project->item;
    if (populate_filtered(project, copy.get(), text, s)) {
        copy->parent = filtered_.get();
        filtered_->children.push_back(std::move(copy));
    }
    return true;
}

bool proj_manager::populate_filtered(const proj_tree_node* p, proj_tree_node* n, const std::string& text,
                                     const proj_search_settings& s)
{
    // Works from the leaves up: a child is copied into n only when it or something beneath it
    // matches. The parent link can be set after the child's own subtree is built because m's node
    // keeps its address when the unique_ptr is moved.
    for (const auto& k : p->children) {
        if (!k->item) continue;
        auto m = std::make_unique<proj_tree_node>();
        m->item = k->item;
        if (populate_filtered(k.get(), m.get(), text, s)) {
            m->parent = n;
            n->children.push_back(std::move(m));
        }
    }
    // A container with a surviving descendant is kept whatever its own name. Otherwise its name
    // decides, and a container that matches by name alone appears without children.
    if (!p->children.empty() && !n->children.empty()) return true;
    return proj_name_matches(p->item->name(), text, s);
}

namespace {

// Depth first, a node before its children; the first item holding the index wins.
const proj_tree_node* find_index(const proj_tree_node* n, int32_t index)
{
    if (n->item && n->item->index() == index) return n;
    for (const auto& c : n->children)
        if (const proj_tree_node* f = find_index(c.get(), index)) return f;
    return nullptr;
}

}  // namespace

const proj_tree_node* proj_manager::tree_node_with_index(int32_t index) const
{
    if (!tree_ || tree_->children.empty()) return nullptr;
    return find_index(tree_->children.front().get(), index);
}

proj_path proj_manager::index_path_for_row(int32_t row) const
{
    if (row < 0) return {};
    int32_t buf[PROJ_PATH_CAP];
    const int32_t n = ops_->get_index_path(project_id_, row, buf, PROJ_PATH_CAP);
    // A failure and an empty answer both become the empty path, which callers read as no row to
    // select.
    if (n <= 0) return {};
    return proj_path(buf, buf + n);
}

proj_path proj_manager::search_tree_at_index(int32_t start, const std::string& text, bool forwards,
                                             const proj_search_settings& s) const
{
    const int32_t size = ops_->get_tree_size(project_id_);
    if (size <= 0) return {};
    char buf[PROJ_TEXT_BUF];
    // size - 1 steps from the start, wrapping: every index but the start.
    for (int32_t step = 1; step < size; ++step) {
        int32_t k = forwards ? start + step : start - step;
        // C++'s remainder takes the sign of the dividend, so size is added before the second one.
        // With size 5, start 1 and two steps backwards, k is -1 and becomes 4.
        k = ((k % size) + size) % size;
        if (k == start) continue;
        buf[0] = 0;
        // A node whose name cannot be read is passed over and the search goes on.
        if (ops_->get_node_name(project_id_, k, buf) < 0) continue;
        if (proj_name_matches(buf, text, s)) return index_path_for_row(k);
    }
    return {};
}

proj_path proj_manager::add_file_path(const std::string& path, bool relative, int32_t row)
{
    if (row < 0) return {};
    // Cut before the name is taken from it, so name and path agree and the name needs no cut of
    // its own.
    const std::string p = cut(path);
    const size_t slash = p.rfind('/');
    const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    int32_t index = ops_->is_file_exist_in_group(project_id_, row, p.c_str(), "");
    // A file the group holds already is selected, not added again.
    if (index == -2) index = ops_->add_node_at(project_id_, row, name.c_str(), 0, p.c_str(), relative ? 1 : 0, 0);
    return index < 0 ? proj_path{} : index_path_for_row(index);
}

proj_path proj_manager::add_folder(const std::string& folder, int32_t row, bool ignore_hidden)
{
    if (row < 0) return {};
    const int32_t index = ops_->add_dir(project_id_, row, cut(folder).c_str(), ignore_hidden ? 1 : 0, -1);
    return index < 0 ? proj_path{} : index_path_for_row(index);
}

proj_path proj_manager::add_group(const std::string& name, int32_t row)
{
    if (row < 0) return {};
    const int32_t index = ops_->add_node_at(project_id_, row, cut(name).c_str(), 1, "", 1, 0);
    return index < 0 ? proj_path{} : index_path_for_row(index);
}

proj_path proj_manager::add_group_from_indexes(const std::string& name, const std::vector<int32_t>& indexes)
{
    if (indexes.empty()) return {};
    const int32_t index = ops_->add_new_group_with_selection(project_id_, indexes.data(),
                                                             static_cast<int32_t>(indexes.size()), cut(name).c_str());
    return index < 0 ? proj_path{} : index_path_for_row(index);
}

proj_path proj_manager::rename_project_item(proj_item& item, const std::string& name)
{
    const int32_t index = item.set_name(name);
    return index < 0 ? proj_path{} : index_path_for_row(index);
}

proj_path proj_manager::set_file_path_for_project_item(proj_item& item, const std::string& path)
{
    const int32_t index = item.set_file_path(path);
    return index < 0 ? proj_path{} : index_path_for_row(index);
}

std::vector<proj_path> proj_manager::move_project_items(const std::vector<const proj_item*>& items,
                                                        const proj_item& target)
{
    if (target.index() < 0 || items.empty()) return {};
    // A copy, because move_nodes is given the array for its answer as well as its input. The
    // pointers in items are read unchecked and must not be null.
    std::vector<int32_t> indexes;
    indexes.reserve(items.size());
    for (const proj_item* it : items) indexes.push_back(it->index());
    const auto n = static_cast<int32_t>(indexes.size());
    const int32_t got = ops_->move_nodes(project_id_, indexes.data(), n, target.index());
    // The loop below reads got entries of an array of n, so a larger count is refused. The paths
    // are looked up after the move and describe the new places.
    if (got <= 0 || got > n) return {};
    std::vector<proj_path> paths;
    for (int32_t k = 0; k < got; ++k) paths.push_back(index_path_for_row(indexes[static_cast<size_t>(k)]));
    return paths;
}

bool proj_manager::remove_project_item(const proj_item* item)
{
    // An item without a node is refused here, before the store is asked.
    if (!item || item->index() < 0) return false;
    return ops_->remove_node(project_id_, item->index()) >= 0;
}

// ---- the registry -------------------------------------------------------------------

proj_manager_registry& proj_manager_registry::shared()
{
    static proj_manager_registry r;
    return r;
}

void proj_manager_registry::add(std::shared_ptr<proj_manager> m)
{
    if (m) managers_.push_back(std::move(m));
}

void proj_manager_registry::remove(const std::shared_ptr<proj_manager>& m)
{
    if (!m) return;
    // The project is closed whether or not m is in the list, and the manager is dropped whatever
    // the store answers. A manager that got no project has nothing to close.
    if (m->project_id() != -1) m->ops().close_project(m->project_id());
    std::erase(managers_, m);
}
