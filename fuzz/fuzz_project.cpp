// The bytes as a project file of the script editor's project manager
// (.ovpr, XML), opened by the project store and walked by the project
// model as the pane shows it: every row's name, paths, kind and state,
// each row's index path leading back to its node, the filtered tree and
// the search for a part of a name. A project that opens is saved under a
// new name and opened again, which must give as many nodes.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bridges/project/proj_model.h"
#include "core/sandbox.h"
#include "harness.h"

namespace {

[[noreturn]] void fault(const std::string& what)
{
    fprintf(stderr, "fuzz: %s\n", what.c_str());
    abort();
}

// In the full tree (not the filtered one, which holds the matches alone)
// a node has its item's children and its index path leads to it.
void walk(const proj_store_ops& ops, int32_t id, const proj_tree_node* node, bool full, std::string* first_name)
{
    for (const auto& child : node->children) {
        const proj_item& it = *child->item;
        const std::string name = it.name();
        if (first_name->empty()) *first_name = name;
        (void)it.file_path();
        (void)it.absolute_file_path();
        (void)it.is_expanded();
        (void)it.is_file_path_relative();
        const int32_t kids = it.number_of_children();
        if (full && it.is_container() && kids != static_cast<int32_t>(child->children.size()))
            fault("a row's children differ from its node's");
        if (full && proj_item::index_from_index_path(ops, child->index_path(), id) != it.index())
            fault("a row's index path leads to another node");
        walk(ops, id, child.get(), full, first_name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The one target that drives the Java bridge: the sandbox lets its
    // machine start.
    sandbox_java_allowed = true;
    fuzz_engine_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_input input;
    const std::string path = fuzz_write_file("fz.ovpr", data, size);
    fuzz_write_file("a.do", data, 0);
    const proj_store_ops& ops = proj_store_java();
    proj_manager m(ops);
    m.init_with_path(path);
    const int32_t id = m.project_id();
    if (id < 0) return 0;
    m.populate_tree_node();
    std::string first;
    walk(ops, id, m.tree_node(), true, &first);
    const std::string part = first.substr(0, 2);
    for (int type = 0; type < 4; ++type) {
        const proj_search_settings s{type % 2 == 1, type, type == 2};
        if (m.populate_filtered_node_with_string(part, s)) walk(ops, id, m.filtered_node(), false, &first);
        (void)m.search_tree_at_index(0, part, type % 2 == 0, s);
    }
    const int32_t nodes = ops.get_tree_size(id);
    const std::string again = path + ".again.ovpr";
    const bool saved = ops.save_project(id, again.c_str()) >= 0;
    ops.close_project(id);
    if (!saved) return 0;
    const int32_t back = ops.open_project(again.c_str(), 1);
    if (back < 0) fault("a saved project does not open again");
    if (ops.get_tree_size(back) != nodes) fault("a saved project opens with another number of nodes");
    ops.close_project(back);
    return 0;
}
