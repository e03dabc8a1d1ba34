// Connects the engine's layers, in the order they build on each other: the
// store, the text layer and the interpreter first, then every command
// layer, and builds the dispatcher's table from every layer's rows. The
// program and every harness that runs the engine in-process call this one
// list, so that a new command layer reaches them all.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "bridges/cmd/install.h"
#include "bridges/hooks.h"
#include "core/cmd/install.h"
#include "data/cmd/install.h"
#include "data/install.h"
#include "dialog/cmd/dialog_cmd.h"
#include "dialog/cmd/install.h"
#include "dialog/dlg_install.h"
#include "dialog/hooks.h"
#include "fileio/cmd/install.h"
#include "graph/cmd/install.h"
#include "graph/graph_install.h"
#include "gui/cmd/install.h"
#include "help/cmd/install.h"
#include "help/install.h"
#include "interp/cmd/install.h"
#include "interp/exec/dispatch.h"
#include "matrix/cmd/estimates_cmd.h"
#include "matrix/cmd/install.h"
#include "matrix/matrix.h"
#include "stats/cmd/install.h"
#include "stats/cmd/stats_install.h"
#include "trelm/cmd/trelm_cmd.h"
#include "trelm/trelm_install.h"
#include "unicode/unicode_install.h"

// Adds every layer's rows to the command table t and checks that every
// command word has its row; 0, or 1 with the fault in why.
inline int layers_build_commands(exec_table& t, std::string* why)
{
    const struct {
        const char* owner;
        std::span<const cmd_row> rows;
    } layers[] = {
        {"src/interp", interp_rows()},
        {"src/interp/cmd", interp_cmd_rows()},
        {"src/core/cmd", core_cmd_rows()},
        {"src/data/cmd", data_cmd_rows()},
        {"src/fileio/cmd", fileio_cmd_rows()},
        {"src/help/cmd", help_cmd_rows()},
        {"src/matrix/cmd", matrix_cmd_rows()},
        {"src/trelm/cmd", trelm_cmd_rows()},
        {"src/stats/cmd", stats_cmd_rows()},
        {"src/graph/cmd", graph_cmd_rows()},
        {"src/bridges/cmd", bridges_cmd_rows()},
        {"src/dialog/cmd", dialog_cmd_rows()},
        {"src/gui/cmd", gui_cmd_rows()},
    };
    for (const auto& l : layers)
        if (exec_table_add(t, l.owner, l.rows, why)) return 1;
    return exec_table_check_whole(t, why);
}

inline void layers_install()
{
    data_install();
    unicode_install();
    interp_install();
    data_cmd_install();
    fileio_cmd_install();
    help_install();
    matrix_install();
    matrix_cmd_install();
    stats_install();
    trelm_install();
    graph_install();
    bridges_cmd_install();
    dialog_install();
    // The dialogs' estimates list names the stores that the estimation
    // commands keep.
    dlg_list_hooks.est_store_name = est_hold_name;
    // Java code opens dialogs through the dialog commands' loader.
    bridges_hooks.open_dialog = dialog_open_named;
    // A fault in the table is the developer's: it stops the program here,
    // before anything runs.
    std::string why;
    if (layers_build_commands(cmd_builtins, &why)) {
        fprintf(stderr, "orvel: internal error in the command table: %s\n", why.c_str());
        std::abort();
    }
}
