// The graph commands: their rows of the dispatcher's table.
#include "graph/cmd/install.h"

#include "graph/cmd/gdi_cmd.h"
#include "graph/cmd/gedi_cmd.h"
#include "graph/cmd/gph_cmd.h"
#include "graph/cmd/graph7_cmd.h"
#include "graph/cmd/gprefs_cmd.h"
#include "graph/cmd/natscale_cmd.h"
#include "graph/cmd/sedi_cmd.h"
#include "graph/cmd/serset_cmd.h"
#include "graph/cmd/stypop_cmd.h"
#include "graph/cmd/translate_cmd.h"
#include "graph/cmd/translator_cmd.h"
#include "interp/exec/cmd_ctx.h"
#include "interp/exec/cmd_table.h"
#include "interp/exec/dispatch.h"

// The names graph, graph7, gr7 and plot all lead to cmd_graph7, so a change there reaches all
// four. Only graph and gph carry CMD_BEFORE_V8; graph7 and gr7 reach the same handler without that
// flag. CMD_READS and CMD_WRITES are set for graph, graph7, gr7 and translate.
const cmd_row graph_cmd_row_table[] = {
    {"_asis", 5, 0, cmd__asis},
    {"gdi", 3, 0, cmd_gdi},
    {"_gedi", 5, 0, cmd__gedi},
    {"gph", 3, CMD_BEFORE_V8, cmd_gph},
    {"gprefs", 6, 0, cmd_gprefs},
    {"graph", 2, CMD_BEFORE_V8, cmd_graph7, CMD_READS | CMD_WRITES},
    {"graph7", 6, 0, cmd_graph7, CMD_READS | CMD_WRITES},
    {"gr7", 3, 0, cmd_graph7, CMD_READS | CMD_WRITES},
    {"plot", 2, 0, cmd_graph7},
    {"_natscale", 9, 0, cmd__natscale},
    {"_tsnatscale", 9, 0, cmd__tsnatscale},
    {"_sedi", 5, 0, cmd__sedi},
    {"serset", 6, 0, cmd_serset},
    {"stypop", 6, 0, cmd_stypop},
    {"translate", 5, 0, cmd_translate, CMD_READS | CMD_WRITES},
    {"translator", 10, 0, cmd_translator},
    {"transmap", 8, 0, cmd_transmap},
};

// The span points straight at the static table, so it stays valid for the whole run and the caller
// owns nothing.
std::span<const cmd_row> graph_cmd_rows() { return graph_cmd_row_table; }
