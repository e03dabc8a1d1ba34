/*
 * Decides names, targets and questions for the project pane's edits without changing the model or
 * showing anything. The name functions build on proj_name_extension, and the tree functions on the
 * item checks is_file and is_container. What depends on the disk or on translated text comes in as
 * a function argument.
 */
#include "gui/project/proj_edit_rules.h"

#include <algorithm>

std::string proj_name_extension(const std::string& name)
{
    // "a.tar.gz" gives "gz", while ".profile" and "a." give nothing, because a leading or final
    // dot starts no extension.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) return "";
    return name.substr(dot + 1);
}

std::string proj_name_stem(const std::string& name)
{
    const std::string ext = proj_name_extension(name);
    return ext.empty() ? name : name.substr(0, name.size() - ext.size() - 1);
}

std::string proj_path_extension(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return proj_name_extension(slash == std::string::npos ? path : path.substr(slash + 1));
}

proj_rename_question proj_rename_extension_question(const std::string& old_name, const std::string& new_name)
{
    proj_rename_question q;
    q.old_ext = proj_name_extension(old_name);
    q.new_ext = proj_name_extension(new_name);
    q.use_name = new_name;
    q.keep_name = new_name;
    // Adding or dropping an extension asks nothing; a change of case, "do" to "DO", does.
    if (q.old_ext.empty() || q.new_ext.empty() || q.old_ext == q.new_ext) return q;
    q.ask = true;
    q.keep_name = proj_name_stem(new_name) + "." + q.old_ext;
    return q;
}

std::string proj_rename_failure_name(const std::string& new_name, const std::string& file_path)
{
    // A failed rename of "a.do" to "b" is reported as "b.do".
    if (!proj_name_extension(new_name).empty()) return new_name;
    const std::string ext = proj_path_extension(file_path);
    return ext.empty() ? new_name : new_name + "." + ext;
}

std::string proj_new_group_name(const std::vector<std::string>& siblings, const std::string& plain,
                                const std::function<std::string(int)>& numbered)
{
    std::string candidate = plain;
    for (int n = 1;; ++n) {
        if (std::find(siblings.begin(), siblings.end(), candidate) == siblings.end()) return candidate;
        candidate = numbered(n);
        // Number 100 is returned unchecked, so the loop ends even if numbered keeps giving a name
        // already taken.
        if (n == 100) return candidate;
    }
}

// The tree's root has no item, and the project is a row directly below it.
bool proj_is_project_node(const proj_tree_node* n) { return n && n->item && n->parent && !n->parent->item; }

namespace {

bool is_file(const proj_tree_node* n) { return n && n->item && n->item->item_type() == 0; }
bool is_container(const proj_tree_node* n) { return n && n->item && n->item->is_container(); }

}  // namespace

const proj_tree_node* proj_insertion_target(const proj_tree_node* selected, const proj_tree_node* project)
{
    const proj_tree_node* n = selected ? selected : project;
    // A selected file stands for the container that holds it.
    if (is_file(n)) n = n->parent;
    return is_container(n) ? n : nullptr;
}

const proj_tree_node* proj_group_parent(const proj_tree_node* selected)
{
    // Unlike adding files, a new group does not fall back to the project when nothing is selected.
    if (!selected) return nullptr;
    return proj_insertion_target(selected, nullptr);
}

int proj_remove_weight(const std::vector<const proj_tree_node*>& selected,
                       const std::function<bool(const std::string&)>& exists)
{
    // Starts from the full count and takes off what has nothing to trash: an existing file, a
    // missing file and an empty type 1 item give 3 - 1 - 1 = 1. A file with an empty path still
    // counts.
    int n = static_cast<int>(selected.size());
    for (const proj_tree_node* s : selected) {
        if (!s || !s->item) continue;
        const int32_t t = s->item->item_type();
        if (t == 1 && s->item->number_of_children() == 0) --n;
        if (t == 0) {
            const std::string path = s->item->absolute_file_path();
            if (!path.empty() && !exists(path)) --n;
        }
    }
    return n;
}

bool proj_drop_accepted(const std::vector<const proj_tree_node*>& dragged, const proj_tree_node* proposed,
                        int child_index, bool local, bool has_files)
{
    if (std::any_of(dragged.begin(), dragged.end(), proj_is_project_node) && local) return false;
    if (!is_container(proposed) || child_index < 0) return false;
    if (!local) return has_files;
    const int32_t target = proposed->item->index();
    // One row from another parent is enough to accept the drop; proj_items_to_move later skips
    // those already in the target.
    return std::any_of(dragged.begin(), dragged.end(), [&](const proj_tree_node* d) {
        return d && d->parent && (!d->parent->item || d->parent->item->index() != target);
    });
}

std::vector<const proj_item*> proj_items_to_move(const std::vector<const proj_tree_node*>& dragged,
                                                 const proj_tree_node* target)
{
    std::vector<const proj_item*> out;
    if (!is_container(target)) return out;
    for (const proj_tree_node* d : dragged) {
        if (!d || !d->item || !d->parent) continue;
        if (d->parent->item && d->parent->item->index() == target->item->index()) continue;
        out.push_back(d->item.get());
    }
    return out;
}

namespace {

void collect_trash(const proj_tree_node* n, std::vector<std::string>& out)
{
    if (!n || !n->item) return;
    if (n->item->is_container()) {
        // A container adds only the files below it, never its own path.
        for (const auto& c : n->children) collect_trash(c.get(), out);
        return;
    }
    std::string path = n->item->absolute_file_path();
    if (!path.empty()) out.push_back(std::move(path));
}

}  // namespace

std::vector<std::string> proj_trash_paths(const proj_tree_node* n)
{
    std::vector<std::string> out;
    collect_trash(n, out);
    return out;
}
