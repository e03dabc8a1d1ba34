/*
 * Keeps project trees in memory and serves them through a table of plain functions that take a
 * project id and a node's list index. Each call looks up the project, turns the index into a node
 * pointer, reads or edits the node, and answers with a value, a new index or a negative code.
 * Indexes come from a cached pre-order list that is dropped whenever the tree changes shape, so an
 * index a caller holds may name another node after an edit. Projects, the next id and the call
 * counter are globals shared by all users, so a test resets them before it starts. A second table
 * fails every call with the same code.
 */
#include "proj_fake_store.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace proj_fake_impl {

// A node owns its children and points back to its parent without owning it. The children are held
// by unique_ptr, so a node keeps its address when a vector grows or when it moves to another
// parent; the cached list and f_move rely on that.
struct fnode {
    std::string name, path;
    // 0 is a file, 1 a group and 2 the project node. Code that asks whether a node can hold
    // children tests for nonzero.
    int32_t type = 0;
    bool collapsed = false, rel = false;
    fnode* parent = nullptr;
    std::vector<std::unique_ptr<fnode>> children;
};

struct fproject {
    std::unique_ptr<fnode> root;
    // These pointers do not own their nodes and hold only until the next change of the tree.
    // Emptiness can serve as the mark because a finished list has at least the root.
    std::vector<fnode*> order;  // empty: to be made again
    bool dirty = false;
    const std::vector<fnode*>& list()
    {
        if (order.empty()) walk(root.get());
        return order;
    }
    void walk(fnode* n)
    {
        order.push_back(n);
        for (auto& c : n->children) walk(c.get());
    }
    // An index outside the list, -1 included, gives null, which the callers turn into their
    // failure code.
    fnode* at(int32_t k)
    {
        const auto& l = list();
        return k >= 0 && k < static_cast<int32_t>(l.size()) ? l[static_cast<size_t>(k)] : nullptr;
    }
    int32_t index_of(const fnode* n)
    {
        const auto& l = list();
        auto it = std::find(l.begin(), l.end(), n);
        return it == l.end() ? -1 : static_cast<int32_t>(it - l.begin());
    }
    // Must follow every insertion, removal or move, and come before the next index lookup. Without
    // it the list would keep old positions and pointers to freed nodes.
    void changed()
    {
        order.clear();
        dirty = true;
    }
};

std::map<int32_t, fproject> projects;
int32_t next_id = 0;
int64_t calls = 0;

fproject* proj(int32_t id)
{
    // Operations that look up a project are counted here; f_new, f_open and f_close do not come
    // this way and count themselves. A successful f_group counts three, as it also runs
    // f_can_group and f_move.
    ++calls;
    auto it = projects.find(id);
    return it == projects.end() ? nullptr : &it->second;
}
fnode* node(int32_t id, int32_t k)
{
    fproject* p = proj(id);
    return p ? p->at(k) : nullptr;
}

int32_t f_new(const char* name, const char* path, int32_t)
{
    ++calls;
    fproject p;
    p.root = std::make_unique<fnode>();
    p.root->name = name;
    p.root->path = path;
    p.root->type = 2;
    projects[next_id] = std::move(p);
    // Ids rise by one and are not given out again after a close, only after a reset.
    return next_id++;
}
int32_t f_open(const char*, int32_t)
{
    ++calls;
    // Nothing is read from disk, so opening fails whatever the path.
    return -1;
}
int32_t f_save(int32_t id, const char*)
{
    fproject* p = proj(id);
    if (!p) return -1;
    // Saving only clears the changed mark; the path argument is ignored.
    p->dirty = false;
    return 0;
}
int32_t f_close(int32_t id)
{
    ++calls;
    // Erasing the map entry destroys the root and with it the whole tree. The erased count, 1 or
    // 0, tells a known id from an unknown one.
    return projects.erase(id) ? 0 : -1;
}
int32_t f_depth(int32_t id) { return proj(id) ? 0 : -1; }
int32_t f_size(int32_t id)
{
    fproject* p = proj(id);
    return p ? static_cast<int32_t>(p->list().size()) : -1;
}
int32_t f_dirty(int32_t id)
{
    fproject* p = proj(id);
    return p ? p->dirty : -1;
}
int32_t f_type(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    return n ? n->type : -1;
}
int32_t f_collapsed(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    return n ? n->collapsed : -1;
}
int32_t f_nchild(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    return n ? static_cast<int32_t>(n->children.size()) : -1;
}
int32_t f_level(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    if (!n) return -1;
    int32_t l = 0;
    // Counts the steps up to the root, so the project node is at level 0 and its direct children
    // at 1.
    for (fnode* q = n->parent; q; q = q->parent) ++l;
    return l;
}
int32_t f_isrel(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    return n ? n->rel : -1;
}
int32_t f_remove(int32_t id, int32_t k)
{
    fproject* p = proj(id);
    fnode* n = p ? p->at(k) : nullptr;
    // The project node has no parent and cannot be removed.
    if (!n || !n->parent) return -1;
    // The parent is noted first, because the erase below frees n together with its subtree.
    fnode* parent = n->parent;
    std::erase_if(parent->children, [n](const auto& c) { return c.get() == n; });
    p->changed();
    // Answers with the parent's index: with p, code, a.do, deep, notes, c.log at 0 to 5, removing
    // deep (3) gives 1.
    return p->index_of(parent);
}
int32_t f_toggle(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    if (!n) return -1;
    n->collapsed = !n->collapsed;
    // The new state is the answer: 1 for collapsed, 0 for expanded.
    return n->collapsed;
}
int32_t f_full(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    if (!n) return -1;
    n->rel = false;
    return 0;
}
int32_t f_rel(int32_t id, int32_t k)
{
    fnode* n = node(id, k);
    if (!n) return -1;
    n->rel = true;
    return 0;
}
int32_t f_rename(int32_t id, int32_t k, const char* name)
{
    fproject* p = proj(id);
    fnode* n = p ? p->at(k) : nullptr;
    if (!n || !*name) return -1;
    n->name = name;
    // A new name does not alter the order, so the cached list stays valid and the index is the one
    // passed in.
    return p->index_of(n);
}
int32_t f_repath(int32_t id, int32_t k, const char* path)
{
    fproject* p = proj(id);
    fnode* n = p ? p->at(k) : nullptr;
    // Only files take a new path; groups and the project node are refused.
    if (!n || n->type != 0) return -1;
    n->path = path;
    return p->index_of(n);
}
int32_t copy_text(const std::string& s, char* buf)
{
    // A longer text is cut to fit and still ends in a zero. The caller's buffer must hold
    // PROJ_TEXT_BUF bytes.
    snprintf(buf, PROJ_TEXT_BUF, "%s", s.c_str());
    return 0;
}
int32_t f_name(int32_t id, int32_t k, char* buf)
{
    fnode* n = node(id, k);
    return n ? copy_text(n->name, buf) : -1;
}
int32_t f_path(int32_t id, int32_t k, int32_t, char* buf)
{
    fnode* n = node(id, k);
    return n ? copy_text(n->path, buf) : -1;
}
// Puts a node at the end of a container, or right after the target if that is a file. Adding at
// a.do (2) in the tree p, code, a.do, deep therefore gives the new node index 3. A file always has
// a parent, since the root is a container.
fnode* add_under(fproject* p, fnode* target, std::unique_ptr<fnode> child)
{
    fnode* parent = target->type != 0 ? target : target->parent;
    child->parent = parent;
    // The plain pointer is taken before ownership moves into the vector, where the node keeps its
    // address.
    fnode* c = child.get();
    if (parent == target) {
        parent->children.push_back(std::move(child));
    } else {
        auto at = std::find_if(parent->children.begin(), parent->children.end(),
                               [target](const auto& x) { return x.get() == target; });
        parent->children.insert(at + 1, std::move(child));
    }
    p->changed();
    return c;
}
int32_t f_add_dir(int32_t id, int32_t k, const char* dir, int32_t, int32_t)
{
    fproject* p = proj(id);
    fnode* t = p ? p->at(k) : nullptr;
    if (!t) return -1;
    auto g = std::make_unique<fnode>();
    g->name = dir;
    g->type = 1;
    return p->index_of(add_under(p, t, std::move(g)));
}
int32_t f_add(int32_t id, int32_t k, const char* name, int32_t type, const char* path, int32_t rel, int32_t)
{
    fproject* p = proj(id);
    fnode* t = p ? p->at(k) : nullptr;
    // Type 2 is refused, so a project keeps its single root.
    if (!t || (type != 0 && type != 1)) return -1;
    auto n = std::make_unique<fnode>();
    n->name = name;
    n->type = type;
    n->path = path;
    n->rel = rel != 0;
    return p->index_of(add_under(p, t, std::move(n)));
}
int32_t f_list_index(int32_t id, const int32_t* path, int32_t n)
{
    fproject* p = proj(id);
    // A path starts with 0 for the project node, and each later number picks a child of the node
    // reached so far. {0, 0, 1, 0} goes from the root to its first child, that one's second child,
    // then its first.
    if (!p || n < 1 || path[0] != 0) return -1;
    fnode* it = p->root.get();
    for (int32_t k = 1; k < n; ++k) {
        if (path[k] < 0 || path[k] >= static_cast<int32_t>(it->children.size())) return -1;
        it = it->children[static_cast<size_t>(path[k])].get();
    }
    return p->index_of(it);
}
int32_t f_can_group(int32_t id, const int32_t* idx, int32_t n)
{
    fproject* p = proj(id);
    if (!p || n < 1) return 0;
    fnode* first = p->at(idx[0]);
    // Only nodes with the same parent can be grouped. The project node has none, so it is ruled
    // out here.
    if (!first || !first->parent) return 0;
    for (int32_t k = 0; k < n; ++k) {
        fnode* x = p->at(idx[k]);
        if (!x || x->parent != first->parent) return 0;
    }
    return 1;
}
int32_t f_index_path(int32_t id, int32_t k, int32_t* buf, int32_t cap)
{
    fnode* n = node(id, k);
    if (!n) return -1;
    std::vector<int32_t> path;
    // Walks upwards, so the positions come out deepest first and are reversed at the end. The root
    // adds no position of its own; the 0 pushed after the loop stands for it.
    for (fnode* q = n; q->parent; q = q->parent) {
        const auto& sib = q->parent->children;
        for (size_t i = 0; i < sib.size(); ++i)
            if (sib[i].get() == q) path.push_back(static_cast<int32_t>(i));
    }
    path.push_back(0);
    // A path too long for the buffer fails before anything is written to it.
    if (static_cast<int32_t>(path.size()) > cap) return -1;
    std::reverse(path.begin(), path.end());
    std::copy(path.begin(), path.end(), buf);
    return static_cast<int32_t>(path.size());
}
int32_t f_move(int32_t id, int32_t* idx, int32_t n, int32_t target)
{
    fproject* p = proj(id);
    fnode* t = p ? p->at(target) : nullptr;
    if (!t || n < 1 || t->type == 0) return -1;
    // All indexes become pointers before the first move, because each move shifts the positions
    // after it. A bad index is also refused here, while the tree is still unchanged.
    std::vector<fnode*> items;
    for (int32_t k = 0; k < n; ++k) {
        fnode* x = p->at(idx[k]);
        if (!x || !x->parent) return -1;
        items.push_back(x);
    }
    for (fnode* x : items) {
        auto& sib = x->parent->children;
        auto at = std::find_if(sib.begin(), sib.end(), [x](const auto& c) { return c.get() == x; });
        // Ownership is taken out before the erase, which would otherwise destroy the node.
        std::unique_ptr<fnode> own = std::move(*at);
        sib.erase(at);
        own->parent = t;
        t->children.push_back(std::move(own));
    }
    p->changed();
    // The caller's array is overwritten with the new indexes, in the order the items were given.
    // Moving a.do (2) out of code to the root of a six-node tree turns its 2 into 5.
    for (int32_t k = 0; k < n; ++k) idx[k] = p->index_of(items[static_cast<size_t>(k)]);
    return n;
}
int32_t f_group(int32_t id, const int32_t* idx, int32_t n, const char* name)
{
    if (f_can_group(id, idx, n) != 1) return -1;
    fproject* p = proj(id);
    fnode* parent = p->at(idx[0])->parent;
    auto g = std::make_unique<fnode>();
    g->name = name;
    g->type = 1;
    // The new group goes last among the siblings, so it follows all their subtrees in pre-order
    // and the indexes in idx still name the same nodes.
    fnode* group = add_under(p, parent, std::move(g));
    // f_move writes new indexes into its array, so it gets a copy of the constant one.
    std::vector<int32_t> moved(idx, idx + n);
    f_move(id, moved.data(), n, p->index_of(group));
    return p->index_of(group);
}
int32_t f_exists(int32_t id, int32_t k, const char* path, const char*)
{
    fproject* p = proj(id);
    fnode* g = p ? p->at(k) : nullptr;
    if (!g) return -1;
    fnode* parent = g->type != 0 ? g : g->parent;
    // Only direct children are searched, by exact path. -2 says the file is not there, which keeps
    // it apart from -1 for a bad project or index.
    for (auto& c : parent->children)
        if (c->type == 0 && c->path == path) return p->index_of(c.get());
    return -2;
}

// The entries are matched by position, so their order must follow the members of proj_store_ops.
// Many share a signature, and two swapped entries would still compile.
constexpr proj_store_ops fake{
    f_new,    f_open,     f_save,      f_close,   f_depth,    f_size,       f_dirty,        f_type,
    f_collapsed, f_nchild, f_level,    f_isrel,   f_remove,   f_toggle,     f_full,         f_rel,
    f_rename, f_repath,   f_name,      f_path,    f_add_dir,  f_add,        f_list_index,   f_can_group,
    f_index_path, f_move, f_group,     f_exists,
};

// The arguments are deduced from the function pointer each table entry fills, so one template fits
// every signature that returns int32_t.
template <class... A>
int32_t no_runtime(A...)
{
    return -5004;
}

constexpr proj_store_ops failing{
    no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime,
    no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime,
    no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime,
    no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime, no_runtime,
};

}  // namespace proj_fake_impl


const proj_store_ops& proj_fake_store() { return proj_fake_impl::fake; }
const proj_store_ops& proj_failing_store() { return proj_fake_impl::failing; }
void proj_fake_reset()
{
    proj_fake_impl::projects.clear();
    // Numbering starts again at 0, so ids do not depend on the tests run before.
    proj_fake_impl::next_id = 0;
    proj_fake_impl::calls = 0;
}
int64_t proj_fake_calls() { return proj_fake_impl::calls; }
