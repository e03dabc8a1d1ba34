/*
 * Closes and renames graphs by name, with an empty name to close standing for the current graph.
 */
#include "gui/cmd/manage_graph.h"

#include "graph/gr_ctx.h"

void wcmd_close_graph(const std::string& name)
{
    std::string target = name;
    if (target.empty()) {
        // An empty name would close every graph.
        ginfodf* g = gr_cur_graph(1);
        // Without a current graph, or with a nameless one, the target would stay empty.
        if (!g || !g->name[0]) return;
        target = g->name;
    }
    gr_close_graph(target.c_str(), 1);
}

void wcmd_rename_graph(const std::string& from, const std::string& to) { gr_rename_graph(from.c_str(), to.c_str(), 1); }
